/*
 * Checks that a user confirmation makes the handler request mode 2,1 after 150 ms, unless another
 * mode request arrives first. The tests send confirmations and mode requests as messages, move the
 * virtual clock and compare the text lines that a receiver noted. Receiver, sender and handler are
 * created and destroyed inside onUi, while the tests mark and take the notes from outside it,
 * which is why the receiver locks.
 */
#include "ui/service/uicsrc/test_mode_handler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "machine/maci/mode_msgs.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "service_test_runtime.h"

namespace test_mode_handler_test {
namespace {

using Handler = UICSrc::CUICSrcApp::CTestModeHandler;

// Notes every system-mode request as "<run>,<sub>@<ms since the mark>", on
// the screen thread.
class CModeRequests final : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeReceiver {
 public:
  // Notes requests from the handler and from the test alike. Run mode 2 with sub mode 1, seen 150
  // ms after the mark, becomes "2,1@150".
  void onCMsgMACChangeSystemMode(MACI::CMsgMACChangeSystemMode& message) override {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::to_string(message.getRunMode()) + "," + std::to_string(message.getSubMode()) + "@" +
                     std::to_string(oxf::VirtualClock::nowMs() - mark_));
  }
  // Sets the zero point for the times noted later; lines already noted keep their old times.
  void mark() {
    std::lock_guard lock(mutex_);
    mark_ = oxf::VirtualClock::nowMs();
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    // The exchange empties the list, so each take returns just what came in since the one before.
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::uint64_t mark_ = 0;
  std::vector<std::string> lines_;
};

class CModeSender final : public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender {};

class ServiceTestModeHandler : public uicsrctest::ServiceRuntime {
 protected:
  void SetUp() override {
    ServiceRuntime::SetUp();
    onUi([&] {
      // The receiver exists before the handler, so no request of the handler can go unnoticed.
      // TearDown destroys them in the reverse order.
      requests_ = std::make_unique<CModeRequests>();
      sender_ = std::make_unique<CModeSender>();
      // The handler is given the thread it is made on, so it has to be created inside onUi.
      handler_ = std::make_unique<Handler>(oxf::OMThread::getCurrentThread());
    });
  }
  void TearDown() override {
    onUi([&] {
      // Does nothing when a test has already destroyed the handler.
      handler_.reset();
      sender_.reset();
      requests_.reset();
    });
    ServiceRuntime::TearDown();
  }
  // The qualified name picks the send of this one base class of the senders object.
  void confirm(std::int32_t code) { onUi([&] { (void)senders_->CMsgSRCTestUserConfirmedSender::send(code); }); }
  // Plays the part of somebody else who changes the mode.
  void request(std::int32_t runMode, std::int32_t subMode) {
    onUi([&] { (void)sender_->send(runMode, subMode); });
  }

  std::unique_ptr<CModeRequests> requests_;
  std::unique_ptr<CModeSender> sender_;
  std::unique_ptr<Handler> handler_;
};

TEST_F(ServiceTestModeHandler, OneConfirmationAloneBringsServiceIdleOnceAfter150ms) {
  EXPECT_TRUE(handler_->isWaitingForUserConfirmation());
  requests_->mark();
  confirm(0);
  EXPECT_TRUE(handler_->isUserConfirmed());
  EXPECT_TRUE(handler_->hasPendingTimeout());
  // 140 ms is still short of the timeout and the next 10 ms reach it exactly, so the delay is
  // pinned down from both sides.
  advance(140);
  EXPECT_TRUE(requests_->take().empty());
  advance(10);
  EXPECT_EQ(requests_->take(), std::vector<std::string>{"2,1@150"});
  // Its own request came back to it and changed nothing.
  EXPECT_TRUE(handler_->isWaitingForUserConfirmation());
  EXPECT_FALSE(handler_->hasPendingTimeout());
  // A long further wait shows that the timeout does not repeat.
  advance(1000);
  EXPECT_TRUE(requests_->take().empty());
}

// Each row: what follows a confirmation at 0 (a second confirmation or a
// mode request of somebody else, at the given time) and the requests seen
// in the next second.
struct FollowUp {
  const char* name;
  bool modeRequest;
  std::uint32_t at;
  std::vector<std::string> seen;
};
// Found by GoogleTest through argument-dependent lookup; a failing row is then printed by its name
// instead of its bytes.
void PrintTo(const FollowUp& row, std::ostream* os) { *os << row.name; }

class ServiceTestModeHandlerFollowUp : public ServiceTestModeHandler,
                                       public ::testing::WithParamInterface<FollowUp> {};

// Example: a request 3,7 at 140 ms cancels the timeout 10 ms before its end, so "3,7@140" is the
// one line seen. A second confirmation at 100 ms does not start the time anew: the request comes
// at 150, not at 250.
TEST_P(ServiceTestModeHandlerFollowUp, OnlyAConfirmationNobodyFollowsUpReturnsToIdle) {
  const FollowUp& row = GetParam();
  requests_->mark();
  confirm(1);
  advance(row.at);
  if (row.modeRequest) {
    request(3, 7);
  } else {
    confirm(0);
  }
  advance(1000);
  EXPECT_EQ(requests_->take(), row.seen);
  EXPECT_TRUE(handler_->isWaitingForUserConfirmation());
  EXPECT_FALSE(handler_->hasPendingTimeout());
}

// The last argument names the tests after the rows, so the names must differ and hold no
// characters that GoogleTest forbids there.
INSTANTIATE_TEST_SUITE_P(
    Rows, ServiceTestModeHandlerFollowUp,
    ::testing::Values(FollowUp{"ModeRequestAt10", true, 10, {"3,7@10"}},
                      FollowUp{"ModeRequestAt140", true, 140, {"3,7@140"}},
                      FollowUp{"SecondConfirmationAt100", false, 100, {"2,1@150"}},
                      FollowUp{"SecondConfirmationAt0", false, 0, {"2,1@150"}}),
    [](const ::testing::TestParamInfo<FollowUp>& info) { return std::string(info.param.name); });

TEST_F(ServiceTestModeHandler, AModeRequestBeforeAConfirmationChangesNothingAndTheCycleRepeats) {
  requests_->mark();
  request(2, 5);
  EXPECT_TRUE(handler_->isWaitingForUserConfirmation());
  EXPECT_FALSE(handler_->hasPendingTimeout());
  advance(500);
  // The line is the test's own request; the handler has added nothing to it in 500 ms.
  EXPECT_EQ(requests_->take(), std::vector<std::string>{"2,5@0"});
  for (int round = 0; round < 2; ++round) {
    // Marked anew in each round, because the clock runs on: without it the second round would read
    // 1150 instead of 150.
    requests_->mark();
    confirm(round);
    advance(1000);
    EXPECT_EQ(requests_->take(), std::vector<std::string>{"2,1@150"}) << "round " << round;
  }
}

TEST_F(ServiceTestModeHandler, AHandlerDestroyedWhileWaitingSendsNothing) {
  requests_->mark();
  confirm(0);
  advance(50);
  // Destroys the handler with 100 ms of its timeout left. The wait that follows goes well past
  // that point, so a timeout that survived the handler would show up.
  onUi([&] { handler_.reset(); });
  advance(1000);
  EXPECT_TRUE(requests_->take().empty());
}

}  // namespace
}  // namespace test_mode_handler_test
