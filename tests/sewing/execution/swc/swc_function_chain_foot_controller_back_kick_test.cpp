// The back-kick chain on virtual time: with and without securing stitches,
// its own report that the stitch part finished, the after-back-kick sub
// modes, a start while working, a cancel, and the close that clears the
// securing link of the current element.
#include "sewing/execution/swc/swc_function_chain_foot_controller_back_kick.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sewing/execution/swc/swc_function_chain_fixture.h"

namespace swc_function_chain_foot_controller_back_kick_test {
namespace {

using swcchaintest::SwcFunctionChains;
using TLines = std::vector<std::string>;

constexpr std::int32_t k620 = PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS;
constexpr std::int32_t k623 = PARI::SEW_THREAD_CUTTER_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE;
constexpr std::int32_t k624 = PARI::SEW_PRESSER_FOOT_RAISING_ON_FOOT_CONTROLLER_BACKWARD_ACTIVE;

class SwcFunctionChainFootControllerBackKick : public SwcFunctionChains {
 protected:
  // The index is that of the start element. The links of these tests are stored under -1 all the
  // same, since the chain asks for those of the current element.
  void start(std::int32_t patternIndex = 3) {
    onSwc([&] { backKick->receiveEvSwcStartFunctionChainFootControllerBackKick(patternIndex); });
  }
};

TEST_F(SwcFunctionChainFootControllerBackKick, WithSecuringItFadesAtOnceAndReportsItsOwnPartFinished) {
  link(k620, -1, std::int32_t{2});
  link(PARI::SEW_INSERT_SECURING_STITCHES, -1, true);
  link(k623, -1, true);
  startChains();
  // With run mode 0 reported, the closing request is "mode 0/149"; the test that reports no mode
  // sees run mode 8 in its requests.
  reportSystemMode(0, 4);
  EXPECT_TRUE(backKick->getIsIdle());
  start();
  EXPECT_TRUE(backKick->isInFinishPending()) << "runningSWCPart queued its own part finished";
  EXPECT_FALSE(backKick->getIsIdle());
  EXPECT_EQ(backKick->getStartPatternIndex(), 3);
  // take() empties the log, so the later check sees only what the close adds.
  EXPECT_EQ(calls.take(), (TLines{"securing 620=2 true", "fade"}));
  EXPECT_EQ(chainLines(),
            (TLines{"SWC/Info/Processing>  /-/ CSwcFunctionChainFootControllerBackKick::"
                    "receiveEvSwcStartFunctionChainFootControllerBackKick()",
                    "SWC/Info/Slave> CSwcFunctionChainFootControllerBackKick: transition 1  idle --> working",
                    "SWC/Warning/Processing>  enter   runningSWCPart",
                    "SWC/Info/Processing>  /-/ CSwcFunctionChainFootControllerBackKick::"
                    "receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished()",
                    "SWC/Warning/Processing>  exit    runningSWCPart",
                    "SWC/Warning/Processing>  enter   finishPending"}));
  lines.clear();

  // Finishing needs both events in this order: the stop position leads to stopPending, and the
  // machine stop closes the chain. The sub mode is requested only at the close, hence no message
  // in between.
  onSwc([&] { backKick->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached(); });
  EXPECT_TRUE(backKick->isInStopPending());
  EXPECT_TRUE(messages.take().empty());
  onSwc([&] { backKick->receivEevSwcFunctionChainMachineStopped(); });
  EXPECT_TRUE(backKick->isInIdle());
  EXPECT_EQ(messages.take(), TLines{"mode 0/149"});
  // The link is written as false for the current element, p-1, while the published parameter still
  // reads true, as the test had set it. The tests that set no such link see the write without a
  // publish.
  EXPECT_EQ(calls.take(), (TLines{"end", "write 56=false p-1 ttf L2", "publish 56=true"}))
      << "no rewind and no forced processing";
  EXPECT_TRUE(lines.has("SWC/Info/Slave> CSwcFunctionChainFootControllerBackKick: transition 2  working --> idle"));
}

TEST_F(SwcFunctionChainFootControllerBackKick, WithoutASecuringModeTheSubModeIsAskedForAtOnce) {
  struct SCase {
    bool hasMode;
    bool cut;
    bool raise;
    TLines messages;
  };
  // In the first row both follow-ups are on and the cutter wins, giving 150. In the second only
  // the presser foot is on, giving 152. In the third neither is, so no mode is requested. A
  // missing securing mode and a mode of 0 both count as no securing.
  const SCase cases[] = {
      {false, true, true, {"mode 8/150"}},
      {true, false, true, {"mode 8/152"}},
      {true, false, false, {}},
  };
  startChains();
  // The chain runs through to idle within one job, so the next case can start it again without a
  // new startBehavior(). The lines are cleared at the end of each round, or the transition of an
  // earlier case would satisfy the check.
  for (const SCase& c : cases) {
    links.clear();
    if (c.hasMode) link(k620, -1, std::int32_t{0});
    link(k623, -1, c.cut);
    link(k624, -1, c.raise);
    start();
    EXPECT_TRUE(backKick->isInIdle());
    EXPECT_EQ(messages.take(), c.messages) << c.hasMode << c.cut << c.raise;
    EXPECT_EQ(calls.take(), (TLines{"end", "write 56=false p-1 ttf L2"})) << "no securing and no fading";
    EXPECT_TRUE(lines.has("CSwcFunctionChainFootControllerBackKick: transition 1  idle --> working"));
    lines.clear();
  }
}

TEST_F(SwcFunctionChainFootControllerBackKick, AStartWhileWorkingCancelsAndClosesTheChain) {
  // Any run with mode 1 stops in finishPending and waits there, which gives the second start a
  // working chain to meet.
  link(k620, -1, std::int32_t{1});
  startChains();
  start();
  ASSERT_TRUE(backKick->isInFinishPending());
  forget();
  // The second start is not taken as a new run: the chain traces an error, sends itself a cancel
  // and closes. After forget(), the log shows just the close, without a second securing or fading.
  start(5);
  EXPECT_TRUE(backKick->isInIdle());
  EXPECT_TRUE(lines.has("SWC/Error/Default> couldn't handle StartFunctionChainFootControllerBackKick  ===> P2 S0 A5"));
  EXPECT_TRUE(lines.has(" /-/ CSwcFunctionChainFootControllerBackKick::"
                        "receiveEvSwcCancelFunctionChainFootControllerBackKick()"));
  EXPECT_EQ(calls.take(), (TLines{"end", "write 56=false p-1 ttf L2"}));
  EXPECT_TRUE(messages.take().empty());
}

TEST_F(SwcFunctionChainFootControllerBackKick, ACancelWhileWorkingClosesWithoutAModeChange) {
  link(k620, -1, std::int32_t{1});
  link(k623, -1, true);
  startChains();
  // Cancels once in finishPending and once in stopPending; the assertion on isInStopPending()
  // proves that the two rounds really differ.
  for (const bool atStop : {false, true}) {
    start();
    if (atStop) onSwc([&] { backKick->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached(); });
    ASSERT_EQ(backKick->isInStopPending(), atStop);
    forget();
    onSwc([&] { backKick->receiveEvSwcCancelFunctionChainFootControllerBackKick(); });
    EXPECT_TRUE(backKick->isInIdle());
    EXPECT_TRUE(lines.has("SWC/Info/Slave> CSwcFunctionChainFootControllerBackKick: transition 3  working --> idle"));
    EXPECT_EQ(calls.take(), (TLines{"end", "write 56=false p-1 ttf L2"}));
    // The thread cutter link is on, so a normal close would have requested a mode; the empty log
    // shows that a cancel skips this.
    EXPECT_TRUE(messages.take().empty());
  }
  onSwc([&] { backKick->receiveEvSwcCancelFunctionChainFootControllerBackKick(); });
  EXPECT_TRUE(calls.take().empty()) << "a cancel in idle is consumed";
}

TEST_F(SwcFunctionChainFootControllerBackKick, EventsForAnotherStateAreConsumedWithoutEffect) {
  startChains();
  // All three are queued while the chain is idle. None of them may lead to the closing calls, so
  // both logs stay empty.
  onSwc([&] {
    backKick->receiveEvSwcFunctionChainFootControllerBackKickStopPositionReached();
    backKick->receivEevSwcFunctionChainMachineStopped();
    backKick->receiveEvSwcFunctionChainFootControllerBackKickSWCPartFinished();
  });
  EXPECT_TRUE(backKick->isInIdle());
  EXPECT_TRUE(calls.take().empty());
  EXPECT_TRUE(messages.take().empty());
}

}  // namespace
}  // namespace swc_function_chain_foot_controller_back_kick_test
