// The securing keys over a started securing chain on the controller's
// thread: the securing key arms an idle chain and opens it unless a
// repetition is still to come, cancels where securing is already on and
// only stops the chains while its chain runs; the break key opens the chain
// at the current pattern, which the chain keeps for its opening and its
// restart, where the securing key lets the chain find the pattern itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/execution/swc/in_op_key_functions.h"
#include "sewing/execution/swc/swc_function_chain_fixture.h"

namespace in_op_function_chain_keys_test {
namespace {

using TLines = std::vector<std::string>;

// The expected texts below show this parameter as 56, as in "write 56=true".
constexpr std::int32_t k56 = PARI::SEW_INSERT_SECURING_STITCHES;

enum class EState { idle, triggerPending, runningSWCPart };

// Both keys work on the one securing chain of the base fixture. The controller and the processor
// are mocks whose calls are logged or answered from tables, while the chain really changes its
// state.
class SecuringKeysOnAStartedChain : public swcchaintest::SwcFunctionChains {
 protected:
  void SetUp() override {
    SwcFunctionChains::SetUp();
    using ::testing::_;
    ON_CALL(controller, isSewingModeActive()).WillByDefault(::testing::Return(true));
    // The disabling is only logged and does not touch the chain. A chain that runs when it is
    // called therefore still runs afterwards, unless the key itself cancels it.
    ON_CALL(controller, disableFunctionChains()).WillByDefault([this] { calls.add("disableFunctionChains"); });
    ON_CALL(controller, disableInsertSecuringStitchesInSingleMode()).WillByDefault([this] {
      calls.add("single off");
      return true;
    });
    // The table is looked up at each call, so a test may fill `remainders` after SetUp. An id that
    // is not in it gives a null parameter, which is not the same as a parameter holding 0.
    ON_CALL(processor, getStateOutputParameter(_, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
          const auto found = remainders.find(id);
          return found == remainders.end()
                     ? PARI::TParameterPtr()
                     : PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(found->second)));
        });
    securingKey = std::make_unique<SWC::CInOpFunctionChainSecuring>(&controller, securing.get());
    breakKey = std::make_unique<SWC::CInOpFunctionChainPatternTemporaryBreakAtEnd>(&controller, securing.get());
    startChains();
  }

  // Folds the chain's separate state queries into one value. A chain in none of the three states
  // fails the expectation and is reported as idle; an ASSERT cannot stand here because the method
  // returns a value.
  EState state() const {
    if (securing->isInTriggerPending()) return EState::triggerPending;
    if (securing->isInRunningSWCPart()) return EState::runningSWCPart;
    EXPECT_TRUE(securing->isInIdle());
    return EState::idle;
  }
  // The key runs through `onSwc`, like the events the helpers below send to the chain.
  void press(SWC::CInOperation& key) {
    onSwc([&] { key.executeVirtualFunction(); });
  }
  // The chain back to idle, and everything forgotten.
  void reset() {
    // Cancelling leaves records of its own, so they are forgotten last. The ASSERT leaves only
    // this helper: when it fails, `forget` is skipped but the calling test goes on.
    onSwc([&] { securing->receiveEvSwcCancelFunctionChainSecuring(); });
    ASSERT_EQ(state(), EState::idle);
    forget();
  }
  // The chain runs its securing to the machine's stop.
  void runToTheStop() {
    // The order is that of a real stop: the part is finished, the stop position is reached, the
    // machine stands. Only after the third event do the tests expect the chain to be idle.
    onSwc([&] { securing->receiveEvSwcFunctionChainSecuringSWCPartFinished(); });
    onSwc([&] { securing->receiveEvSwcFunctionChainStopPositionReached(); });
    onSwc([&] { securing->receivEevSwcFunctionChainMachineStopped(); });
  }

  // Values of the state output parameters by id; while it is empty, each remainder query gets a
  // null parameter.
  std::map<std::int32_t, std::int32_t> remainders;
  std::unique_ptr<SWC::CInOpFunctionChainSecuring> securingKey;
  std::unique_ptr<SWC::CInOpFunctionChainPatternTemporaryBreakAtEnd> breakKey;
};

// A remainder of 1 is the last repetition, so the chain opens at 0 and 1 and waits as soon as
// either count is above 1. With pattern 1 and combination 2 it stays armed; with 1 and 1 it runs.
TEST_F(SecuringKeysOnAStartedChain, TheSecuringKeyArmsAnIdleChainAndOpensItUnlessARepetitionIsToCome) {
  struct SCase {
    const char* what;
    bool securingOn;
    std::int32_t patternRemainder;
    std::int32_t combinationRemainder;
    EState state;
    TLines calls;
    TLines messages;
  };
  // An opening switches single mode off, prepares, and then writes the two parameters to pattern
  // 2, the pattern linked in the loop. An armed chain stops after "single off".
  const TLines opened{"single off", "prepare", "write 56=true p2 ttf L2", "write 499=true p2 ttf L2"};
  const SCase cases[] = {
      {"no repetition", false, 0, 0, EState::runningSWCPart, opened, {"led 2 on"}},
      {"the last repetition", false, 1, 1, EState::runningSWCPart, opened, {"led 2 on"}},
      {"a pattern repetition", false, 3, 0, EState::triggerPending, {"single off"}, {"led 2 on"}},
      {"a combination repetition", false, 1, 2, EState::triggerPending, {"single off"}, {"led 2 on"}},
      {"securing already on", true, 0, 0, EState::idle, {"disableFunctionChains"}, {}},
  };
  for (const SCase& c : cases) {
    links.clear();
    // The link at -1 tells the key whether securing is already on; the pattern's own link at 2
    // stays false in each case.
    link(k56, -1, c.securingOn);
    link(k56, 2, false);
    remainders = {{PARI::SEW_PATTERN_REPEAT_REMAINDER, c.patternRemainder},
                  {PARI::SEW_COMBINATION_REPEAT_REMAINDER, c.combinationRemainder}};
    // A chain left over from the case before would change what the key does, so the case starts
    // only from idle.
    ASSERT_TRUE(securing->getIsIdle()) << c.what;
    press(*securingKey);
    EXPECT_EQ(state(), c.state) << c.what;
    EXPECT_EQ(calls.take(), c.calls) << c.what;
    EXPECT_EQ(messages.take(), c.messages) << c.what;
    reset();
  }
}

TEST_F(SecuringKeysOnAStartedChain, WhereSecuringIsOnTheSecuringKeyCancelsTheChainAndDisablesTheChains) {
  link(k56, -1, true);
  press(*securingKey);
  EXPECT_EQ(state(), EState::idle);
  EXPECT_EQ(calls.take(), TLines{"disableFunctionChains"});
  // The chain is idle before and after the press, so its state cannot show the cancelling. The
  // traced event does, and the missing prime event shows that the key did not arm the chain first.
  EXPECT_TRUE(lines.has("SWC/Info/Processing>  /-/ CSwcFunctionChainSecuring::receiveEvSwcCancelFunctionChainSecuring()"));
  EXPECT_FALSE(lines.has("CSwcFunctionChainSecuring::receiveEvSWCPrimeFunctionChain()")) << "not armed";
}

TEST_F(SecuringKeysOnAStartedChain, WhileItsChainIsArmedOrRunsTheSecuringKeyOnlyDisablesTheChains) {
  link(k56, -1, false);
  link(k56, 2, false);
  // The two remainders lead to the two busy states: 3 leaves the chain armed, 0 lets it run at
  // once.
  for (const std::int32_t remainder : {3, 0}) {
    remainders = {{PARI::SEW_PATTERN_REPEAT_REMAINDER, remainder}};
    press(*securingKey);
    const EState reached = remainder > 1 ? EState::triggerPending : EState::runningSWCPart;
    ASSERT_EQ(state(), reached);
    // Drops what the first press recorded, so that the expectations below judge the second press
    // alone.
    forget();
    press(*securingKey);
    EXPECT_EQ(calls.take(), TLines{"disableFunctionChains"}) << remainder;
    EXPECT_TRUE(messages.take().empty()) << remainder;
    EXPECT_TRUE(chainLines().empty()) << "the chain is asked nothing";
    EXPECT_EQ(state(), reached) << "the controller stops the chains";
    reset();
  }
}

TEST_F(SecuringKeysOnAStartedChain, TheBreakKeyCancelsAnArmedChainWhereSecuringIsOn) {
  link(k56, -1, false);
  remainders = {{PARI::SEW_PATTERN_REPEAT_REMAINDER, 2}};
  press(*securingKey);
  ASSERT_EQ(state(), EState::triggerPending);
  forget();
  // Securing is switched on only after the chain was armed; had it been on before, the securing
  // key would have cancelled instead of arming.
  link(k56, -1, true);
  press(*breakKey);
  EXPECT_EQ(state(), EState::idle);
  // Cancelling an armed chain does more than cancelling an idle one: besides disabling the chains
  // it ends the chain and publishes the link's present value, here true, and the LED goes off.
  EXPECT_EQ(calls.take(), (TLines{"disableFunctionChains", "end", "publish 56=true"}));
  EXPECT_EQ(messages.take(), TLines{"led 2 off"});
}

TEST_F(SecuringKeysOnAStartedChain, TheBreakKeyOpensAtTheCurrentPatternWhereTheSecuringKeyLetsTheChainChoose) {
  // In a combination the securing key's chain secures the pattern group's
  // pattern; the break secures the pattern it stands on.
  struct SCase {
    bool breakKeyPressed;
    TLines opening;
  };
  // With the break key the chain writes straight to pattern 3, the current one. With the securing
  // key it first asks for the bounds and then writes to pattern 7.
  const SCase cases[] = {
      {true, {"single off", "prepare", "write 56=true p3 ttf L2", "write 499=true p3 ttf L2"}},
      {false, {"single off", "prepare", "bounds 3 3 3", "write 56=true p7 ttf L2", "write 499=true p7 ttf L2"}},
  };
  combinationMode = true;
  currentPattern = 3;
  link(k56, -1, false);
  link(k56, 3, false);
  link(k56, 7, false);
  for (const SCase& c : cases) {
    // The cast gives both branches the common type `CInOperation&`, which the conditional operator
    // needs.
    press(c.breakKeyPressed ? static_cast<SWC::CInOperation&>(*breakKey) : *securingKey);
    EXPECT_EQ(state(), EState::runningSWCPart);
    EXPECT_EQ(calls.take(), c.opening) << c.breakKeyPressed;
    EXPECT_EQ(messages.take(), TLines{"led 2 on"});
    reset();
  }
}

TEST_F(SecuringKeysOnAStartedChain, AfterTheBreakTheChainRestartsAtThePatternOfTheBreak) {
  // The machine stops on a later pattern than the one the key was pressed on.
  struct SCase {
    bool breakKeyPressed;
    std::string rewind;
  };
  // The break key's chain rewinds to 3, the pattern it was given at the press; the securing key's
  // chain rewinds to 4, the pattern current at the stop.
  const SCase cases[] = {{true, "rewind 3 -1 -1"}, {false, "rewind 4 -1 -1"}};
  link(k56, -1, false);
  link(k56, 3, false);
  for (const SCase& c : cases) {
    currentPattern = 3;
    press(c.breakKeyPressed ? static_cast<SWC::CInOperation&>(*breakKey) : *securingKey);
    ASSERT_EQ(state(), EState::runningSWCPart);
    // Moved on while the chain runs, so that the pattern of the press and that of the stop can be
    // told apart.
    currentPattern = 4;
    forget();
    runToTheStop();
    EXPECT_EQ(state(), EState::idle);
    // Securing is switched off on pattern 3 in both cases, because that is where the chain opened;
    // only the rewind depends on the key.
    EXPECT_EQ(calls.take(), (TLines{"end", "write 56=false p3 ttf L2", "publish 56=false", c.rewind, "force"}))
        << c.breakKeyPressed;
    EXPECT_EQ(messages.take(), TLines{"led 2 off"});
  }
}

}  // namespace
}  // namespace in_op_function_chain_keys_test
