// The securing chain on virtual time: the cycle from the prime to the LED
// switched off, the after-securing sub modes, a start without a prime, a
// cancel in each state, the backward search for the securing link, the
// restart, the LED of the last prime, duplicate requests and the close that
// restores only what its own opening changed.
#include "sewing/execution/swc/swc_function_chain_securing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sewing/execution/swc/swc_function_chain_fixture.h"

namespace swc_function_chain_securing_test {
namespace {

using swcchaintest::SwcFunctionChains;
using TLines = std::vector<std::string>;

// The number in each name is the one the recorded call texts carry for its id, so "write 56=true
// p2" is a write of k56 into the link of pattern 2. The expected texts spell the numbers out, so
// an id that changes its number breaks them.
constexpr std::int32_t k56 = PARI::SEW_INSERT_SECURING_STITCHES;
constexpr std::int32_t k297 = PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE;
constexpr std::int32_t k298 = PARI::SEW_PRESSER_FOOT_RAISING_AFTER_SECURING_ACTIVE;

// The enumerators stand in the order in which an undisturbed cycle passes them, starting from
// idle. Failure messages print them as plain numbers, so 3 in such a message means finishPending.
enum class EState { idle, triggerPending, runningSWCPart, finishPending, stopPending };

class SwcFunctionChainSecuring : public SwcFunctionChains {
 protected:
  // The first query that answers yes decides. Idle is the fallback, but it is checked too: a chain
  // that claims none of the five states fails the test here instead of passing for an idle one.
  EState state() const {
    if (securing->isInTriggerPending()) return EState::triggerPending;
    if (securing->isInRunningSWCPart()) return EState::runningSWCPart;
    if (securing->isInFinishPending()) return EState::finishPending;
    if (securing->isInStopPending()) return EState::stopPending;
    EXPECT_TRUE(securing->isInIdle());
    return EState::idle;
  }
  // Primes with the LED, starts with the index and walks on to the state;
  // then forgets what that did.
  void bringInto(EState target, std::int32_t led = 2, std::int32_t start = -1) {
    // Idle needs no request, so the helper leaves before it checks the state or forgets anything.
    // A caller that asks for idle must have brought the chain there itself.
    if (target == EState::idle) return;
    // Each request goes out in its own onSwc call, so the chain has dealt with it before the next
    // one is made. Put into one call they would be outstanding together, which is the case that
    // ARequestIsDroppedWhileOneOfItsClassIsOutstanding tests.
    onSwc([&] { securing->receiveEvSWCPrimeFunctionChain(led); });
    if (target != EState::triggerPending) onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(start); });
    // Both waiting states lie behind the finished SWC part. Stop pending takes one step more, the
    // stop position reached, which follows below.
    if (target == EState::finishPending || target == EState::stopPending) {
      onSwc([&] { securing->receiveEvSwcFunctionChainSecuringSWCPartFinished(); });
    }
    if (target == EState::stopPending) onSwc([&] { securing->receiveEvSwcFunctionChainStopPositionReached(); });
    // A failed ASSERT leaves this helper but not the test that called it, so the test runs on in
    // the wrong state with the records of the way there still in place.
    ASSERT_EQ(state(), target);
    forget();
  }
};

TEST_F(SwcFunctionChainSecuring, StartsIdleWithTheLedOfNoPrimeSwitchedOff) {
  onSwc([&] { ASSERT_TRUE(securing->startBehavior()); });
  EXPECT_EQ(state(), EState::idle);
  EXPECT_TRUE(securing->getIsIdle());
  EXPECT_FALSE(securing->getIsTriggerPending());
  // The LED id is 0 until a prime brings one, and entering idle switches off the LED of the id
  // held at that moment.
  EXPECT_EQ(messages.take(), TLines{"led 0 off"});
  EXPECT_TRUE(calls.take().empty());
}

TEST_F(SwcFunctionChainSecuring, OneCycleRunsFromThePrimeToTheLedSwitchedOffInOrder) {
  // Pattern 2 and the index -1 both have a securing link. The writes expected below carry p2, so
  // the link of the pattern itself is the one used. Its false is what the close has to bring back.
  link(k56, 2, false);
  link(k56, -1, false);
  link(k297, -1, true);
  link(k298, -1, true);
  startChains();
  // The close keeps the main mode reported here and replaces the sub mode: 1/12 becomes 1/150.
  // Without a report, TheSubModeAfterSecuringFollowsTheCutterAndThePresserFoot gets main mode 8.
  reportSystemMode(1, 12);

  onSwc([&] { securing->receiveEvSWCPrimeFunctionChain(2); });
  EXPECT_EQ(state(), EState::triggerPending);
  EXPECT_TRUE(securing->getIsTriggerPending());
  EXPECT_FALSE(securing->getIsIdle());
  EXPECT_EQ(messages.take(), TLines{"led 2 on"});

  // The index -1 names no start pattern, so the restart at the end goes back to the current
  // pattern 2. Any LED or mode message would show up later, since messages are not taken again
  // before the close.
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(state(), EState::runningSWCPart);
  EXPECT_FALSE(securing->getIsTriggerPending());
  EXPECT_EQ(calls.take(), (TLines{"prepare", "write 56=true p2 ttf L2", "write 499=true p2 ttf L2"}));

  onSwc([&] { securing->receiveEvSwcFunctionChainSecuringSWCPartFinished(); });
  EXPECT_EQ(state(), EState::finishPending);
  onSwc([&] { securing->receiveEvSwcFunctionChainStopPositionReached(); });
  EXPECT_EQ(state(), EState::stopPending);
  EXPECT_TRUE(calls.take().empty()) << "waiting changes nothing";

  // Drops the trace of the steps so far, so that the comparison below sees the lines of the close
  // alone.
  lines.clear();
  onSwc([&] { securing->receivEevSwcFunctionChainMachineStopped(); });
  EXPECT_EQ(state(), EState::idle);
  // The order matters: the chain ends first, then the link gets back the false it held before the
  // opening wrote true, and the rewind and the forced restart come last, when the pattern is sewn
  // with its own value again.
  EXPECT_EQ(calls.take(), (TLines{"end", "write 56=false p2 ttf L2", "publish 56=false", "rewind 2 -1 -1", "force"}));
  EXPECT_EQ(messages.take(), (TLines{"mode 1/150", "led 2 off"}));
  EXPECT_EQ(chainLines(),
            (TLines{"SWC/Info/Processing>  /-/ CSwcFunctionChainSecuring::receivEevSwcFunctionChainMachineStopped()",
                    "SWC/Info/Slave> CSwcFunctionChainSecuring: transition   working --> idle"}));
}

// The prime brings no transition line, because waiting for the trigger does not count as working.
// The warning follows the transition, so the opening runs after the chain has entered its working
// state.
TEST_F(SwcFunctionChainSecuring, TheRequestsAndTheOpeningAreTraced) {
  startChains();
  onSwc([&] { securing->receiveEvSWCPrimeFunctionChain(2); });
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(chainLines(),
            (TLines{"SWC/Info/Processing>  /-/ CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain()",
                    "SWC/Info/Processing>  /-/ CSwcFunctionChainSecuring::receiveEvSwcStartFunctionChainSecuring()",
                    "SWC/Info/Slave> CSwcFunctionChainSecuring: transition   idle --> working",
                    "SWC/Warning/Default> CSwcFunctionChainSecuring::openFunctionChain()  --->  could not securing "
                    "stitches - no controlLink available on this pattern"}));
}

TEST_F(SwcFunctionChainSecuring, TheSubModeAfterSecuringFollowsTheCutterAndThePresserFoot) {
  struct SCase {
    bool cut;
    bool raise;
    TLines messages;
  };
  // The cutter alone gives 149, the presser foot alone 152 and both together 150. With neither, no
  // mode is requested and just the LED goes off.
  const SCase cases[] = {
      {false, false, {"led 2 off"}},
      {true, false, {"mode 8/149", "led 2 off"}},
      {false, true, {"mode 8/152", "led 2 off"}},
      {true, true, {"mode 8/150", "led 2 off"}},
  };
  startChains();
  for (const SCase& c : cases) {
    link(k297, -1, c.cut);
    link(k298, -1, c.raise);
    // There is no securing link in this test. The chain still walks through its states, so the sub
    // mode and the restart do not depend on stitches having been secured.
    bringInto(EState::stopPending);
    onSwc([&] { securing->receivEevSwcFunctionChainMachineStopped(); });
    EXPECT_EQ(messages.take(), c.messages) << c.cut << c.raise;
    const TLines done = calls.take();
    // Guards the index size() - 2 below, which would wrap around on a shorter list.
    ASSERT_GE(done.size(), 2U);
    EXPECT_EQ(done[done.size() - 2], "rewind 2 -1 -1") << "restarted also without a mode change";
    EXPECT_EQ(done.back(), "force");
  }
}

TEST_F(SwcFunctionChainSecuring, AStartWithoutAPrimeIsRefusedAndLeavesTheChainIdle) {
  link(k56, 2, false);
  startChains();
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(state(), EState::idle);
  EXPECT_TRUE(lines.has("SWC/Error/Default> couldn't handle StartFunctionChainSecuring  ===> P2 S0 A5"));
  EXPECT_TRUE(lines.has(" /-/ CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()"))
      << "the refusal cancels the chain";
  EXPECT_EQ(calls.take(), TLines{"end"}) << "nothing was opened, so nothing is written back";
  EXPECT_EQ(messages.take(), (TLines{"led 0 on", "led 0 off"})) << "main is left and entered again";

  // The refusal must leave nothing behind that blocks the chain, so the regular order has to work
  // directly after it.
  onSwc([&] { securing->receiveEvSWCPrimeFunctionChain(2); });
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(state(), EState::runningSWCPart) << "a prime, then a start, opens the chain";
}

TEST_F(SwcFunctionChainSecuring, AStartWhileWorkingClosesTheChainAndRestoresItsOwnLink) {
  // The link holds true, the same value the opening writes. The expected "write 56=true" therefore
  // shows that the close writes the saved value back even where it equals the current one.
  link(k56, 2, true);
  startChains();
  bringInto(EState::finishPending);
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(state(), EState::idle);
  EXPECT_TRUE(lines.has("couldn't handle StartFunctionChainSecuring  ===> P2 S0 A5"));
  EXPECT_EQ(calls.take(), (TLines{"end", "write 56=true p2 ttf L2"}));
  EXPECT_EQ(messages.take(), (TLines{"led 2 off"}));
}

TEST_F(SwcFunctionChainSecuring, ACancelInEachStateClosesWithoutModeChangeOrRestart) {
  struct SCase {
    EState from;
    TLines calls;
    bool traced;
  };
  // The call lists are compared whole, so a "rewind" or "force" after a cancel would fail. From
  // triggerPending nothing was opened yet, hence "end" without a write and no transition out of
  // working.
  const SCase cases[] = {
      {EState::idle, {}, false},
      {EState::triggerPending, {"end"}, false},
      {EState::runningSWCPart, {"end", "write 56=false p2 ttf L2"}, true},
      {EState::finishPending, {"end", "write 56=false p2 ttf L2"}, true},
      {EState::stopPending, {"end", "write 56=false p2 ttf L2"}, true},
  };
  link(k56, 2, false);
  // With the cutter active a regular close would request sub mode 149. This makes the check for
  // missing mode messages below mean something.
  link(k297, -1, true);
  startChains();
  for (const SCase& c : cases) {
    bringInto(c.from);
    onSwc([&] { securing->receiveEvSwcCancelFunctionChainSecuring(); });
    EXPECT_EQ(state(), EState::idle) << static_cast<int>(c.from);
    EXPECT_EQ(calls.take(), c.calls) << static_cast<int>(c.from);
    EXPECT_EQ(lines.has("CSwcFunctionChainSecuring: transition   working --> idle"), c.traced);
    const TLines sent = messages.take();
    // rfind with position 0 finds the word at the start of the message or not at all, so npos says
    // that the message is no mode request.
    for (const std::string& m : sent) EXPECT_EQ(m.rfind("mode", 0), std::string::npos) << m;
  }
}

TEST_F(SwcFunctionChainSecuring, TheOpeningSearchesBackwardsForThePatternWithTheSecuringLink) {
  // The current pattern is 2 and the link sits at pattern 0, so the search goes down from 2 until
  // it finds it. The securing value and the chain mark 499 then both go to p0, not to the current
  // pattern.
  link(k56, 0, true);
  startChains();
  bringInto(EState::triggerPending);
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(calls.take(), (TLines{"prepare", "write 56=true p0 ttf L2", "write 499=true p0 ttf L2"}));
  EXPECT_EQ(securing->getSecuredPatternIndex(), 0);
  EXPECT_TRUE(securing->getSavedInsertSecuringStitches());
  EXPECT_FALSE(lines.has("no controlLink available on this pattern"));

  onSwc([&] {
    securing->receiveEvSwcFunctionChainSecuringSWCPartFinished();
  });
  onSwc([&] { securing->receiveEvSwcFunctionChainStopPositionReached(); });
  onSwc([&] { securing->receivEevSwcFunctionChainMachineStopped(); });
  // The first entry is "end" and the second the restoring write. It must go to the pattern found
  // at the opening, because the current pattern has no such link.
  const TLines done = calls.take();
  ASSERT_GE(done.size(), 2U);
  EXPECT_EQ(done[1], "write 56=true p0 ttf L2") << "pattern 0's own value comes back";
}

TEST_F(SwcFunctionChainSecuring, WithoutAnySecuringLinkOnlyTheChainMarkIsWrittenAndNothingComesBack) {
  // No link exists, so the search runs out at -1. The chain mark is written with that index, and
  // as no value was saved, the close has none to write back.
  startChains();
  bringInto(EState::triggerPending);
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(calls.take(), (TLines{"prepare", "write 499=true p-1 ttf L2"}));
  EXPECT_TRUE(lines.has("SWC/Warning/Default> CSwcFunctionChainSecuring::openFunctionChain()  --->  could not "
                        "securing stitches - no controlLink available on this pattern"));
  EXPECT_EQ(state(), EState::runningSWCPart) << "the chain runs on";
  onSwc([&] { securing->receiveEvSwcCancelFunctionChainSecuring(); });
  EXPECT_EQ(calls.take(), TLines{"end"}) << "no stale value is written into a stale pattern";
}

TEST_F(SwcFunctionChainSecuring, TheRestartRewindsToTheStartPatternOrFollowsTheCombination) {
  struct SCase {
    bool combination;
    std::int32_t start;
    std::int32_t current;
    TLines opening;
    TLines restart;
  };
  // Without a combination the restart rewinds to the start index, else to the current pattern,
  // else to 0: 4 wins over 2, and -1 with -1 gives 0. The securing write does not follow the start
  // index, it stays at p2. In a combination the restart asks for the bounds, and the opening does
  // so just when no start index is given.
  const SCase cases[] = {
      {false, -1, 2, {"prepare", "write 56=true p2 ttf L2", "write 499=true p2 ttf L2"}, {"rewind 2 -1 -1", "force"}},
      {false, 4, 2, {"prepare", "write 56=true p2 ttf L2", "write 499=true p2 ttf L2"}, {"rewind 4 -1 -1", "force"}},
      {false, -1, -1, {"prepare", "write 56=true p-1 ttf L2", "write 499=true p-1 ttf L2"}, {"rewind 0 -1 -1", "force"}},
      {true, -1, 2, {"prepare", "bounds 2 2 2", "write 56=true p7 ttf L2", "write 499=true p7 ttf L2"},
       {"bounds 2 2 2", "force"}},
      {true, 3, 2, {"prepare", "write 56=true p2 ttf L2", "write 499=true p2 ttf L2"}, {"bounds 2 2 2", "force"}},
  };
  startChains();
  for (const SCase& c : cases) {
    // A link left from the case before could be found by the backward search and would hide that
    // the current one is missing.
    links.clear();
    link(k56, c.current, false);
    // In a combination started with -1 the opening writes to pattern 7, the one it gets through
    // the bounds, so that pattern needs a link of its own.
    link(k56, 7, false);
    link(k56, -1, false);
    combinationMode = c.combination;
    currentPattern = c.current;
    bringInto(EState::triggerPending);
    onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(c.start); });
    EXPECT_EQ(calls.take(), c.opening) << c.combination << c.start << c.current;
    EXPECT_EQ(securing->getStartPatternIndex(), c.start);
    onSwc([&] { securing->receiveEvSwcFunctionChainSecuringSWCPartFinished(); });
    onSwc([&] { securing->receiveEvSwcFunctionChainStopPositionReached(); });
    onSwc([&] { securing->receivEevSwcFunctionChainMachineStopped(); });
    TLines done = calls.take();
    ASSERT_GE(done.size(), 2U);
    EXPECT_EQ(TLines(done.end() - 2, done.end()), c.restart) << c.combination << c.start << c.current;
  }
}

TEST_F(SwcFunctionChainSecuring, TheLedSwitchedOffIsTheOneOfTheLastPrime) {
  link(k56, 2, false);
  startChains();
  bringInto(EState::runningSWCPart, 2);
  // The id is stored when the request is made, whatever state the chain is in. The running chain
  // ignores the event, so no "led 7 on" is sent, and the close switches off 7 and not 2.
  onSwc([&] { securing->receiveEvSWCPrimeFunctionChain(7); });
  EXPECT_EQ(securing->getLedId(), 7) << "taken at once";
  EXPECT_EQ(state(), EState::runningSWCPart) << "the event itself is consumed";
  onSwc([&] { securing->receiveEvSwcCancelFunctionChainSecuring(); });
  EXPECT_EQ(messages.take(), TLines{"led 7 off"});
}

TEST_F(SwcFunctionChainSecuring, ARequestIsDroppedWhileOneOfItsClassIsOutstanding) {
  startChains();
  // All four requests are made inside one onSwc call, so none is handled before the last is made.
  // The second prime and the second cancel find one of their kind waiting and are dropped, while
  // the cancel is not held up by the prime.
  onSwc([&] {
    securing->receiveEvSWCPrimeFunctionChain(2);
    securing->receiveEvSWCPrimeFunctionChain(5);
    securing->receiveEvSwcCancelFunctionChainSecuring();
    securing->receiveEvSwcCancelFunctionChainSecuring();
  });
  EXPECT_EQ(securing->getLedId(), 2) << "the second prime kept nothing";
  const TLines traced = chainLines();
  EXPECT_EQ(std::count(traced.begin(), traced.end(),
                       "SWC/Info/Processing>  /-/ CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain()"),
            1);
  EXPECT_EQ(std::count(traced.begin(), traced.end(),
                       "SWC/Info/Processing>  /-/ CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()"),
            1);
  EXPECT_EQ(state(), EState::idle) << "primed, then cancelled";
  EXPECT_EQ(messages.take(), (TLines{"led 2 on", "led 2 off"}));
}

TEST_F(SwcFunctionChainSecuring, WithoutAProcessorTheChainOpensAndClosesWithoutWriting) {
  startChains();
  SWC::setUniversalSewingProcessor(nullptr);
  bringInto(EState::triggerPending);
  onSwc([&] { securing->receiveEvSwcStartFunctionChainSecuring(-1); });
  EXPECT_EQ(state(), EState::runningSWCPart);
  onSwc([&] { securing->receiveEvSwcCancelFunctionChainSecuring(); });
  // Even "prepare" is missing, which
  // WithoutAnySecuringLinkOnlyTheChainMarkIsWrittenAndNothingComesBack still sees: there the link
  // is missing, here the processor itself. "end" does not depend on it.
  EXPECT_EQ(calls.take(), TLines{"end"});
  // The processor pointer is global to SWC and not part of this object, so the test puts back what
  // it took away.
  SWC::setUniversalSewingProcessor(&processor);
}

}  // namespace
}  // namespace swc_function_chain_securing_test
