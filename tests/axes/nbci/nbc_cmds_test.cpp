// The needle-bar clutch's wait for a state and what its messages keep.
#include "axes/nbci/nbc_cmds.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "axes/axis_script_fixture.h"

namespace nbc_cmds_test {
namespace {

using NBCI::CMsgNBCStateChanged;
using oxf::VirtualClock;
using vyxtest::eCmdFailed;
using vyxtest::eCmdRunning;
using vyxtest::eCmdSucceeded;

// Plays both sides of the wait. SetUp makes a state sender on the axis, publish() sends a state
// through it, and command() makes a CCmdNBCState whose result the tests read with run() and
// outcome().
class NbcCommands : public vyxtest::AxisScripts {
 protected:
  void SetUp() override {
    AxisScripts::SetUp();
    states = &onAxisMake<CMsgNBCStateChanged::CMsgNBCStateChangedSender>();
  }
  void publish(bool clutched) {
    onAxis([&] { (void)states->send(clutched); });
  }
  NBCI::CCmdNBCState& command(bool clutched, std::int32_t timeoutMs) {
    auto& made = keep(new NBCI::CCmdNBCState());
    made.Clutched = clutched;
    made.TimeoutMs = timeoutMs;
    return made;
  }

  CMsgNBCStateChanged::CMsgNBCStateChangedSender* states = nullptr;
};

// Waiting for clutched succeeds even with a time-out of 0. Waiting for declutched fails at once
// with 0 and keeps running with 100 or -1.
TEST_F(NbcCommands, WithoutAnyStateTheClutchCountsAsClutched) {
  struct SCase {
    bool clutched;
    std::int32_t timeoutMs;
    vyxtest::ECmdOutcome outcome;
  };
  constexpr std::array kCases{SCase{true, 0, eCmdSucceeded}, SCase{true, 100, eCmdSucceeded},
                              SCase{false, 0, eCmdFailed}, SCase{false, 100, eCmdRunning},
                              SCase{false, -1, eCmdRunning}};
  for (const SCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.clutched) + " " + std::to_string(c.timeoutMs));
    auto& waiting = command(c.clutched, c.timeoutMs);
    EXPECT_EQ(run(waiting), c.outcome);
    // A command still waiting is aborted before the next case. The receiver count of 0 after the
    // loop shows that neither a finished nor an aborted wait stays registered.
    if (c.outcome == eCmdRunning) abortOnSession(waiting);
  }
  EXPECT_EQ(CMsgNBCStateChanged::getReceiverCount(), 0u);
}

TEST_F(NbcCommands, AWaitEndsOnTheMatchingStateOnly) {
  auto& waiting = command(false, -1);
  EXPECT_EQ(run(waiting), eCmdRunning);
  // The state does not match the wanted one, so it must not end the wait.
  publish(true);
  VirtualClock::advance(60000);
  EXPECT_EQ(outcome(), eCmdRunning) << "a negative time-out waits without limit";
  publish(false);
  EXPECT_EQ(outcome(), eCmdSucceeded);
  EXPECT_EQ(CMsgNBCStateChanged::getReceiverCount(), 0u);
  // The last state is now declutched.
  EXPECT_EQ(run(command(false, 0)), eCmdSucceeded);
}

// The limit of 200 ms is approached from both sides: still running at 190, failed at 210.
TEST_F(NbcCommands, APositiveTimeOutFailsTheWaitWithoutAText) {
  auto& waiting = command(false, 200);
  EXPECT_EQ(run(waiting), eCmdRunning);
  VirtualClock::advance(190);
  EXPECT_EQ(outcome(), eCmdRunning);
  VirtualClock::advance(20);
  EXPECT_EQ(outcome(), eCmdFailed);
  EXPECT_TRUE(errorLines().empty());
  // This state would have matched. The count of one outcome shows that it no longer reaches the
  // command.
  publish(false);
  EXPECT_EQ(recorder().outcomes().size(), 1u) << "the receiver left with the time-out";
}

TEST_F(NbcCommands, TheMessagesKeepWhatTheyCarryAlsoWithoutReceivers) {
  // These checks must come before the first send, because the kept values are static to their
  // message classes.
  EXPECT_EQ(NBCI::CMsgNBCSetBastingMagnet::getLastBastingMagnetOn(), -1);
  EXPECT_TRUE(NBCI::CMsgNBCSetNeedleBarClutch::getLastMessage().isNull());
  EXPECT_TRUE(CMsgNBCStateChanged::getLastMessage().isNull());
  auto& magnet = onAxisMake<NBCI::CMsgNBCSetBastingMagnet::CMsgNBCSetBastingMagnetSender>();
  auto& clutch = onAxisMake<NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender>();
  auto& declutch = onAxisMake<NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender>();
  // Starts as true, so that the false checked below can only have been written by the send.
  bool taken = true;
  onAxis([&] {
    (void)magnet.send(1);
    (void)clutch.send(1);
    (void)clutch.send(0);
    (void)declutch.send(new NBCI::CMsgNBCEnableDeclutch(true), nullptr, &taken);
  });
  publish(false);
  EXPECT_FALSE(taken) << "nobody receives the requests";
  EXPECT_EQ(NBCI::CMsgNBCSetNeedleBarClutch::getReceiverCount(), 0u);
  EXPECT_EQ(NBCI::CMsgNBCSetBastingMagnet::getLastBastingMagnetOn(), 1);
  // The clutch was sent 1 and then 0, and only the later command is kept.
  EXPECT_EQ(NBCI::CMsgNBCSetNeedleBarClutch::getLastMessage()->getCommand(), 0);
  EXPECT_FALSE(CMsgNBCStateChanged::getLastMessage()->isClutched());
}

}  // namespace
}  // namespace nbc_cmds_test
