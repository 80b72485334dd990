// The sewing controller's parameter-changed queue on virtual time (10 ms
// ticks): one message per parameter and period carrying the latest value,
// in id order, a silent tick when nothing is queued, and what stop, restart
// and a new period do.
#include "sewing/controller/swc/swc_msg_parameter_changed_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/pari_test_support.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/string_log.h"

namespace swc_msg_parameter_changed_queue_test {
namespace {

using PARI::CMsgPARParameterChanged;
using oxf::VirtualClock;
using TQueue = SWC::CSewingController::CSwcMsgParameterChangedQueue;

// Notes "time:id=value" for every parameter-changed message.
class CWatcher final : public CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CWatcher() { setAllParamFilters(true); }
  void onMessage(CMsgPARParameterChanged& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    std::string text;
    // The text from toString ends in a blank, so the expected entries do too: id 22 with value 3
    // at 100 ms is noted as "100:22=3 ".
    parameter->getValue(PARI::TEMP, true)->toString(text);
    seen.add(std::to_string(VirtualClock::nowMs()) + ":" + std::to_string(parameter->getId()) + "=" +
             text);
  }
  vyxtest::CStringLog seen;
};

class SwcParameterQueue : public paritest::ParameterChannels {
 protected:
  void SetUp() override {
    ParameterChannels::SetUp();
    lines_ = std::make_unique<vyxtest::CLineCapture>();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    swc_ = &thread("SWC", 13);
    watcher_ = makeOn<CWatcher>(thread("GUI", 20));
    MSGI::startMessageDelivery();
    // Built at virtual time 0 with a period of 100 ms, so ticks fall on 100, 200, 300 and so on
    // until a test stops the queue or changes its period.
    queue_ = makeOn<TQueue>(*swc_, std::uint16_t{100});
  }
  void TearDown() override {
    // The queue is destroyed through the runner it was made on, before the watcher, the line
    // capture and the base fixture go.
    swc_->run([&] { queue_.reset(); });
    watcher_.reset();
    SWC::traceSource().resetLevel();
    lines_.reset();
    ParameterChannels::TearDown();
  }
  // Queues the parameter on the controller's thread.
  void add(std::int32_t id, std::int32_t value) {
    swc_->run([&] { queue_->add(paritest::longParameter(id, value)); });
  }
  // Keeps just the queue's own summary lines, so other output captured at Info level cannot
  // disturb a comparison.
  std::vector<std::string> published() {
    std::vector<std::string> lines;
    for (const std::string& line : lines_->lines()) {
      if (line.find("parameter queue published") != std::string::npos) lines.push_back(line);
    }
    return lines;
  }

  vyxtest::CRunner* swc_ = nullptr;
  std::unique_ptr<CWatcher> watcher_;
  std::unique_ptr<TQueue> queue_;
  std::unique_ptr<vyxtest::CLineCapture> lines_;
};

// The id of a long parameter of the catalogue (SEW_PATTERN_TYPE) and two
// more, for the id order.
constexpr std::int32_t kPatternType = 59;
constexpr std::int32_t kLower = 22;
constexpr std::int32_t kHigher = 82;

TEST_F(SwcParameterQueue, OneMessagePerParameterAndPeriodCarriesTheLaterValueInIdOrder) {
  // All four adds happen at 30 ms, inside the first period. Id 59 is queued twice but sent once
  // with its later value 2, hence three elements and not four. Id 22 was added last and still
  // comes first.
  VirtualClock::advance(30);
  add(kPatternType, 1);
  add(kHigher, 7);
  add(kPatternType, 2);
  add(kLower, 3);
  VirtualClock::advance(70);
  EXPECT_EQ(watcher_->seen.entries(), (std::vector<std::string>{"100:22=3 ", "100:59=2 ", "100:82=7 "}));
  EXPECT_EQ(queue_->getQueuedCount(), 0);
  EXPECT_EQ(published(), std::vector<std::string>{
                             "SWC/Info/Default> CMsgPARParameterChanged ---> parameter queue "
                             "published with 3 elements"});
}

TEST_F(SwcParameterQueue, ATickWithNothingQueuedSendsAndTracesNothing) {
  // Three whole periods pass empty. The timer keeps running through them, so the value added at
  // 300 ms leaves with the tick at 400 ms.
  VirtualClock::advance(300);
  EXPECT_TRUE(watcher_->seen.entries().empty());
  EXPECT_TRUE(published().empty());
  add(kPatternType, 4);
  VirtualClock::advance(100);
  EXPECT_EQ(watcher_->seen.entries(), std::vector<std::string>{"400:59=4 "});
}

TEST_F(SwcParameterQueue, AfterStopTheQueuedParametersWaitForRestartAndTheNextTick) {
  add(kPatternType, 5);
  swc_->run([&] { queue_->stop(); });
  // Five periods pass without a tick, yet the entry stays queued. Restart at 500 ms begins a full
  // period, which puts the message at 600 ms.
  VirtualClock::advance(500);
  EXPECT_TRUE(watcher_->seen.entries().empty());
  EXPECT_EQ(queue_->getQueuedCount(), 1);
  swc_->run([&] { queue_->restart(); });
  VirtualClock::advance(100);
  EXPECT_EQ(watcher_->seen.entries(), std::vector<std::string>{"600:59=5 "});
}

TEST_F(SwcParameterQueue, ANewPeriodStartsTheTimerAnewWithIt) {
  EXPECT_EQ(queue_->getPeriod(), 100);
  VirtualClock::advance(50);
  // Set at 50 ms, the new period counts from there: 50 + 250 = 300. At 290 ms nothing has been
  // sent, although the old period would have ticked at 100 and 200 ms.
  swc_->run([&] { queue_->setPeriod(250); });
  add(kPatternType, 6);
  VirtualClock::advance(240);
  EXPECT_TRUE(watcher_->seen.entries().empty()) << "the old period is gone";
  VirtualClock::advance(10);
  EXPECT_EQ(watcher_->seen.entries(), std::vector<std::string>{"300:59=6 "});
  EXPECT_EQ(queue_->getPeriod(), 250);
}

}  // namespace
}  // namespace swc_msg_parameter_changed_queue_test
