// The embroidery stitch processor subsystem: its manager's phases, and its
// bus client's queue of recalculation requests served one at a time with a
// scripted module (arrival order, several requests in one message, aborts
// of the served and of a waiting request, the length factor).
#include "designs/esp/esp_msg_bus_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/msb/msb_trace.h"
#include "core/msgi/channel_fixture.h"
#include "designs/esp/embroidery_stitch_processor_mgr.h"
#include "recalculation_bus.h"
#include "scripted_module.h"
#include "support/phase_recorder.h"

namespace esp_msg_bus_client_test {
namespace {

using Lines = std::vector<std::string>;

class RecalculationQueue : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    bus_.start();
    listener_.subscribe(0);
    manager_ = std::make_unique<ESP::CEmbroideryStitchProcessorMGR>();
    manager_->registerWithThreadManager();
    runner_ = std::make_unique<vyxtest::CRunner>(manager_->getThread());
    runner_->run([this] { manager_->doCreateSubSystem(); });
    runner_->run([this] { manager_->doInitialize(phase_.token()); });
  }
  void TearDown() override {
    if (manager_->getBusClient() != nullptr) {
      runner_->run([this] { manager_->doPrepareTerminate(phase_.token()); });
      runner_->run([this] { manager_->doTerminate(); });
    }
    runner_.reset();
    manager_.reset();
    listener_.unsubscribe();
    bus_.stop();
    capture_.reset();
    ChannelRuntime::TearDown();
  }

  ESP::CESPMsgBusClient& client() { return *manager_->getBusClient(); }
  // One message with a request of `records` running stitches for each id.
  void request(std::initializer_list<std::int32_t> ids, int records = 9, float lengthDivisor = 1.0f,
               float maximumLength = 0.0f) {
    auto* msg = new MSBI::CMsgEbyRecalculateStitchData();
    for (const std::int32_t id : ids) {
      msg->append(id, vyxtest::makeStitchData(vyxtest::runningStitches(records)), 1.0f, 1.0f, maximumLength,
                  lengthDivisor);
    }
    ESP::sendOnBus(msg);
    oxf::VirtualClock::drain();
  }
  void abort(std::int32_t id) {
    ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataAbort(id));
    oxf::VirtualClock::drain();
  }
  // Lets the client's waits for its processors run out.
  void settle() {
    for (int i = 0; i < 5; ++i) oxf::VirtualClock::advance(ESP::CESPMsgBusClient::kStopPollMs);
  }
  // The results and the first progress of each request, in order.
  Lines milestones() {
    Lines kept;
    for (std::string& line : listener_.take()) {
      const bool first = line.size() > 2 && line.rfind("progress ", 0) == 0 && line.compare(line.size() - 2, 2, " 0") == 0;
      if (line.rfind("result ", 0) == 0 || first) kept.push_back(std::move(line));
    }
    return kept;
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRecalculationListener listener_;
  vyxtest::CPhaseRecorder phase_;
  std::unique_ptr<ESP::CEmbroideryStitchProcessorMGR> manager_;
  std::unique_ptr<vyxtest::CRunner> runner_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
};

// --- the queue

TEST_F(RecalculationQueue, TwoMessagesAreServedInArrivalOrderTheSecondAfterTheFirstsResult) {
  vyxtest::CScriptedModule module(&vyxtest::gatedModule);
  request({1});
  request({2});
  EXPECT_EQ(client().getServedRequestId(), 1);
  EXPECT_EQ(client().getPendingCount(), 2U);
  EXPECT_EQ(module.passes().size(), 1U) << "the second waits";
  module.openGate();
  settle();
  EXPECT_EQ(client().getServedRequestId(), 2);
  EXPECT_EQ(client().getPendingCount(), 1U);
  module.openGate();
  settle();
  EXPECT_EQ(client().getServedRequestId(), 0);
  EXPECT_EQ(client().getPendingCount(), 0U);
  EXPECT_EQ(milestones(), (Lines{"progress 1 0", "result 1 10", "progress 2 0", "result 2 10"}));
}

TEST_F(RecalculationQueue, ThreeRequestsInOneMessageGiveThreeResultsInTheirOrder) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  request({7, 5, 6});
  settle();
  EXPECT_EQ(milestones(), (Lines{"progress 7 0", "result 7 10", "progress 5 0", "result 5 10", "progress 6 0",
                                 "result 6 10"}));
  EXPECT_EQ(client().getPendingCount(), 0U);
}

TEST_F(RecalculationQueue, AbortingTheServedRequestStopsItWithoutAResultAndStartsTheNext) {
  vyxtest::CScriptedModule module(&vyxtest::gatedModule);
  request({1, 2});
  abort(1);
  // The client waits for the processor, which waits for its gate.
  EXPECT_EQ(client().getServedRequestId(), 1);
  module.openGate();
  settle();
  EXPECT_EQ(client().getServedRequestId(), 2);
  module.openGate();
  settle();
  const Lines lines = listener_.take();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "result 1 10"), 0);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "abort 1"), lines.end());
  EXPECT_EQ(lines.back(), "result 2 10");
  EXPECT_EQ(client().getPendingCount(), 0U);
}

TEST_F(RecalculationQueue, AbortingAWaitingRequestRemovesItAndLeavesTheServedOneAlone) {
  vyxtest::CScriptedModule module(&vyxtest::gatedModule);
  request({1, 2, 3});
  abort(2);
  EXPECT_EQ(client().getServedRequestId(), 1);
  EXPECT_EQ(client().getPendingCount(), 2U);
  module.openGate();
  settle();
  EXPECT_EQ(client().getServedRequestId(), 3);
  module.openGate();
  settle();
  EXPECT_EQ(milestones(), (Lines{"progress 1 0", "result 1 10", "progress 3 0", "result 3 10"}));
}

TEST_F(RecalculationQueue, AnAbortOrAResultOfAnUnknownIdChangesNothing) {
  vyxtest::CScriptedModule module(&vyxtest::gatedModule);
  request({1, 2});
  abort(9);
  ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataResult(8, {}));
  oxf::VirtualClock::drain();
  EXPECT_EQ(client().getServedRequestId(), 1);
  EXPECT_EQ(client().getPendingCount(), 2U);
  module.openGate();
  settle();
  module.openGate();
  settle();
  // The listener hears the test's own result of id 8 too.
  EXPECT_EQ(milestones(), (Lines{"progress 1 0", "result 8 none", "result 1 10", "progress 2 0", "result 2 10"}));
}

TEST_F(RecalculationQueue, AWaitForAProcessorOfASecondOrMoreIsTracedOnce) {
  vyxtest::CScriptedModule module(&vyxtest::gatedModule);
  request({1});
  abort(1);
  oxf::VirtualClock::advance(990);
  const std::string line =
      "ESP/Warning/Default> Waiting for the stitch processor of request 1 to stop for 1000 ms";
  EXPECT_FALSE(capture_->has(line));
  oxf::VirtualClock::advance(2000);
  module.openGate();
  settle();
  EXPECT_EQ(client().getServedRequestId(), 0);
  std::size_t count = 0;
  for (const std::string& l : capture_->lines()) count += l == line ? 1 : 0;
  EXPECT_EQ(count, 1U);
}

TEST_F(RecalculationQueue, TheLengthDivisorBecomesTheModulesLengthFactor) {
  struct SCase {
    float divisor;
    float factor;
  };
  const std::array<SCase, 3> kCases{{{0.0f, 1.0f}, {2.0f, 0.5f}, {1.0f, 1.0f}}};
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  std::int32_t id = 1;
  for (const SCase& c : kCases) request({id++}, 9, c.divisor, 8.0f);
  settle();
  EXPECT_EQ(module.lengths(), (std::vector<std::pair<float, float>>{{1.0f, 8.0f}, {0.5f, 8.0f}, {1.0f, 8.0f}}));
}

TEST_F(RecalculationQueue, ARequestWithoutStitchDataIsEndedByItsEmptyResult) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  ESP::sendOnBus(new MSBI::CMsgEbyRecalculateStitchData(4, {}, 1.0f, 1.0f, 0.0f, 1.0f));
  oxf::VirtualClock::drain();
  request({5});
  settle();
  EXPECT_EQ(milestones(), (Lines{"result 4 none", "progress 5 0", "result 5 10"}));
  EXPECT_EQ(client().getPendingCount(), 0U);
}

// --- the phases

TEST_F(RecalculationQueue, ItTakesRequestsAbortsAndResultsButNotProgressOrLoads) {
  const std::array<std::pair<std::int32_t, bool>, 6> kTypes{{{MSBI::eMsgEbyLoadStitchData, false},
                                                             {MSBI::eMsgEbyRecalculateStitchData, true},
                                                             {MSBI::eMsgEbyRecalculateStitchDataResult, true},
                                                             {MSBI::eMsgEbyRecalculateStitchDataProgress, false},
                                                             {MSBI::eMsgEbyRecalculateStitchDataAbort, true},
                                                             {MSBI::eMsgAnyType, false}}};
  for (const auto& [type, enabled] : kTypes) EXPECT_EQ(client().isMsgTypeEnabled(type), enabled) << type;
  EXPECT_EQ(phase_.done, 1);
  EXPECT_EQ(phase_.fatal, 0);
  EXPECT_STREQ(manager_->getName(), "ESP");
  EXPECT_EQ(manager_->getDefaultPriority(), 20U);
}

TEST_F(RecalculationQueue, ItIsOfferedMessagesBetweenHandlersOfPriorityTwoAndZero) {
  vyxtest::CRecalculationListener high;
  high.subscribe(2);
  MSB::traceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  request({1});
  settle();
  MSB::traceSource().resetLevel();
  high.unsubscribe();
  const std::string head = ">>> CMsgBus::dispatchMsg(MsgEbyRecalculateStitchData) to ";
  Lines order;
  for (const std::string& line : capture_->lines()) {
    const std::size_t at = line.find(head);
    if (at != std::string::npos) order.push_back(line.substr(at + head.size()));
  }
  EXPECT_EQ(order, (Lines{"recalculation listener", "ESP", "recalculation listener"}));
}

TEST_F(RecalculationQueue, ASecondStartOfItsStatechartFailsThePhase) {
  vyxtest::CPhaseRecorder second;
  runner_->run([&] { manager_->doInitialize(second.token()); });
  EXPECT_EQ(second.fatal, 1);
  EXPECT_EQ(second.done, 0);
}

TEST_F(RecalculationQueue, AfterPrepareTerminateRequestsAreNotReceived) {
  vyxtest::CScriptedModule module(&vyxtest::echoModule);
  vyxtest::CPhaseRecorder prepare;
  runner_->run([&] { manager_->doPrepareTerminate(prepare.token()); });
  EXPECT_EQ(prepare.done, 1);
  EXPECT_FALSE(client().isSubscribed());
  request({1});
  settle();
  EXPECT_EQ(client().getPendingCount(), 0U);
  EXPECT_TRUE(module.passes().empty());
  runner_->run([this] { manager_->doTerminate(); });
  EXPECT_EQ(manager_->getBusClient(), nullptr);
}

}  // namespace
}  // namespace esp_msg_bus_client_test
