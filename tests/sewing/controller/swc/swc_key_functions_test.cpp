// The sewing controller's key functions over the key-code handler: switching
// on twice and off while off, the two functions that can never be switched
// on, the KLV guard, the sets of each sewing mode, the head-frame button
// modes, the switching by parameter id (by model without a head-frame
// button mode), and what is left after the clean-up before termination.
#include "sewing/controller/swc/swc_key_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/vfm/key_code_handler.h"
#include "machine/vfm/vfm_fixture.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/in_operation.h"
#include "sewing/execution/swc/operation_adapter.h"
#include "support/sewing_controller_mock.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace swc_key_functions_test {
namespace {

using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;
using SWC::CSwcKeyFunctions;
using SWC::EKeyAdapter;
using SWC::EKeyFunction;

// An in-operation that counts how often its key function ran it.
class CCountingInOperation final : public SWC::CInOperation {
 public:
  using SWC::CInOperation::CInOperation;
  // Counts instead of acting, so a test can tell which slot a key reached without any sewing being
  // started.
  void executeVirtualFunction() override { ++runs; }
  int runs = 0;
};

using TSwitch = bool (CSwcKeyFunctions::*)(bool);

struct CFunctionCase {
  EKeyFunction function;
  TSwitch switchOp;
  // Ends after the opening bracket, so a test can append "true )" or "false )" and, for a repeated
  // request, the note that follows it.
  const char* trace;
  std::array<std::uint16_t, 2> codes;  // 0: none
  // The in-operation slots that the codes run, in code order.
  std::array<EKeyAdapter, 2> adapters;
};

constexpr std::uint16_t kNone = 0;
// Back-stepping and reverse sewing share the codes 2 and 3, so a test must switch one off before
// it counts the callbacks of the other. Entries with a single code repeat their slot, but the
// loops stop at kNone and do not read the second one.
constexpr CFunctionCase kSwitchable[] = {
    {EKeyFunction::ActionTemporaryImmediatelyInsertSecuringStitches,
     &CSwcKeyFunctions::activateVFActionTemporaryImmediatelyInsertSecuringStitches,
     "CSewingController::activateVFActionTemporaryImmediatelyInsertSecuringStitches( ", {48, kNone},
     {EKeyAdapter::ActionTemporaryImmediatelyInsertSecuringStitches, EKeyAdapter::ActionTemporaryImmediatelyInsertSecuringStitches}},
    {EKeyFunction::BackSteppingPressedReleased, &CSwcKeyFunctions::activateVFBackSteppingPressedReleased,
     "CSewingController::activateVFBackSteppingPressedReleased( ", {2, 3},
     {EKeyAdapter::BackSteppingPressed, EKeyAdapter::BackSteppingReleased}},
    {EKeyFunction::FunctionChainFootControllerBackKick,
     &CSwcKeyFunctions::activateVFFunctionChainFootControllerBackKick,
     "CSewingController::activateVFFunctionChainFootControllerBackKick( ", {49, kNone},
     {EKeyAdapter::FunctionChainFootControllerBackKick, EKeyAdapter::FunctionChainFootControllerBackKick}},
    {EKeyFunction::FunctionChainSecuring, &CSwcKeyFunctions::activateVFFunctionChainSecuring,
     "CSewingController::activateVFFunctionChainSecuring( ", {42, kNone},
     {EKeyAdapter::FunctionChainSecuring, EKeyAdapter::FunctionChainSecuring}},
    {EKeyFunction::FunctionChainTemporaryBreakAtEnd, &CSwcKeyFunctions::activateVFFunctionChainTemporaryBreakAtEnd,
     "CSewingController::activateVFFunctionChainTemporaryBreakAtEnd( ", {47, kNone},
     {EKeyAdapter::FunctionChainPatternTemporaryBreakAtEnd, EKeyAdapter::FunctionChainPatternTemporaryBreakAtEnd}},
    {EKeyFunction::PatternTemporaryBreakAtEnd, &CSwcKeyFunctions::activateVFPatternTemporaryBreakAtEnd,
     "CSewingController::activateVFPatternTemporaryBreakAtEnd( ", {12, kNone},
     {EKeyAdapter::PatternTemporaryBreakAtEnd, EKeyAdapter::PatternTemporaryBreakAtEnd}},
    {EKeyFunction::ReverseSewingStartStop, &CSwcKeyFunctions::activateVFReverseSewingStartStop,
     "CSewingController::activateVFReverseSewingStartStop( ", {2, 3},
     {EKeyAdapter::ReverseSewingStart, EKeyAdapter::ReverseSewingStop}},
    {EKeyFunction::SegmentChange, &CSwcKeyFunctions::activateVFSegmentChange,
     "CSewingController::activateVFSegmentChange( ", {1, kNone},
     {EKeyAdapter::SegmentChange, EKeyAdapter::SegmentChange}},
};

// The key of each key function in the tests' map: its press fires the
// function (a release for 3, reverse sewing's and back-stepping's second
// code).
struct SKeyOfFunction {
  std::uint16_t function;
  std::uint16_t key;
  bool onPressed;
};
// Key 6 serves two functions: its press fires 2 and its release fires 3. Function 16 has a key
// although pattern rewind refuses to be switched on. Key numbers and function codes are separate,
// for example function 12 is on key 4.
constexpr SKeyOfFunction kKeysOfFunctions[] = {{1, 1, true},  {2, 6, true},  {3, 6, false}, {12, 4, true}, {16, 3, true},
                                               {42, 7, true}, {47, 9, true}, {48, 10, true}, {49, 11, true}};

// The controller and the processor as mocks, a real key-code handler on its
// own thread with the map above, the ten adapters over counting
// in-operations, every key function off and the cache of published values
// empty.
class KeyFunctions : public vyxtest::KeyCodeHandlerRuntime {
 protected:
  KeyFunctions() {
    for (std::size_t i = 0; i < SWC::kFilledKeyAdapterCount; ++i) {
      // The loop index is also the EKeyAdapter value, which runsOf() depends on. The raw pointers
      // in targets stay valid while the vector grows, because growth moves the unique_ptrs and not
      // the objects they own.
      inOperations.emplace_back(std::make_unique<CCountingInOperation>(&controller));
      targets[i] = inOperations.back().get();
    }
  }
  void SetUp() override {
    KeyCodeHandlerRuntime::SetUp();
    std::vector<vyxtest::SKeyMapEntry> entries;
    for (const SKeyOfFunction& k : kKeysOfFunctions) {
      entries.push_back({.function = k.function, .keys = {k.key}, .onPressed = k.onPressed});
    }
    // The key map is loaded before any key function is registered, so that the messages sent by
    // fire() find their functions.
    map(entries);
    // The qualified name is needed: the fixture's own member called handler hides the function of
    // the base class.
    handler = &KeyCodeHandlerRuntime::handler();
    keys = std::make_unique<CSwcKeyFunctions>(&controller, handler);
    // The activation states are static and survive the object, so a state left on by an earlier
    // test would turn the first switching on into a repeated one.
    CSwcKeyFunctions::resetActivationStates();
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    // The adapters come last and are required: without its adapter a function refuses to be
    // switched, as the tests after the clean-up show.
    keys->createAdapters(targets);
  }
  void TearDown() override {
    // The key functions hold a plain pointer to the handler, so they are destroyed before the base
    // class takes its runtime down at the end.
    keys.reset();
    SWC::traceSource().resetLevel();
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    CSwcKeyFunctions::resetActivationStates();
    KeyCodeHandlerRuntime::TearDown();
  }

  // How many callbacks the handler stacks for the function.
  std::size_t stacked(std::uint16_t function) {
    // The handler numbers its delegators from 1, hence the inclusive upper end. A code without a
    // delegator gives 0, the same as one whose callbacks have all been removed.
    for (std::size_t i = 1; i <= handler->getDelegatorCount(); ++i) {
      const VFM::CVirtualFunctionDelegator* d = handler->getDelegator(static_cast<std::int32_t>(i));
      if (d->getEntry()->getVirtualFunctionCode() == function) return d->getCallbackCount();
    }
    return 0;
  }
  // Sends the key message that fires the function.
  void fire(std::uint16_t function) {
    for (const SKeyOfFunction& k : kKeysOfFunctions) {
      // The flag chooses between a press and a release. A function code missing from the table
      // sends nothing, so a test that adds a code must add its key as well.
      if (k.function == function) key(k.key, k.onPressed);
    }
  }

  int runsOf(EKeyAdapter slot) { return inOperations[static_cast<std::size_t>(slot)]->runs; }
  // How many lines of the key functions were traced so far.
  std::size_t keyFunctionLines() {
    std::size_t count = 0;
    for (const std::string& line : lines.lines()) {
      // Counts any line that names a key function, plain or with the note on its state; 0
      // therefore means that a request was turned away before it was traced.
      if (line.find("CSewingController::") != std::string::npos) ++count;
    }
    return count;
  }
  void publish(std::int32_t id, std::int32_t value) {
    PARI::detail::rememberLastParameterValue(
        PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
  }
  void patternEndPresent(bool present) {
    // Present is a parameter with the value 1, absent a null pointer. The answer holds until the
    // next call, so a test can change it between two modes.
    ON_CALL(processor, getControlInputParameter(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END))
        .WillByDefault(Return(present ? PARI::TParameterConstPtr(new PARI::CParameter(
                                            PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, new PARI::CVariant(1)))
                                      : PARI::TParameterConstPtr()));
  }
  // Asks the static state, which can differ from what the handler has registered. That is why many
  // tests check stacked() as well.
  bool on(EKeyFunction function) { return CSwcKeyFunctions::isActivated(function); }

  NiceMock<vyxtest::CSewingControllerMock> controller;
  NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  std::vector<std::unique_ptr<CCountingInOperation>> inOperations;
  CSwcKeyFunctions::TAdapterTargets targets{};
  VFM::CKeyCodeHandler* handler = nullptr;
  std::unique_ptr<CSwcKeyFunctions> keys;
  vyxtest::CLineCapture lines;
};

// ---- switching one key function ----

TEST_F(KeyFunctions, SwitchingOnTwiceRegistersOnceAndNotesTheSecondTime) {
  for (const CFunctionCase& c : kSwitchable) {
    SCOPED_TRACE(c.trace);
    EXPECT_TRUE(((*keys).*c.switchOp)(true));
    // A repeated request succeeds too and leaves the state on. It differs from the first by the
    // extra note in the trace, and the handler must not get a second callback.
    EXPECT_TRUE(((*keys).*c.switchOp)(true));
    EXPECT_TRUE(on(c.function));
    EXPECT_TRUE(lines.has(std::string(c.trace) + "true )  und  activated = true"));
    EXPECT_TRUE(lines.has(std::string(c.trace) + "true )"));
    for (std::size_t i = 0; i < 2 && c.codes[i] != kNone; ++i) {
      EXPECT_EQ(stacked(c.codes[i]), 1U);
      // Measured as a difference around one key message: a callback registered twice would raise
      // the count by 2.
      const int before = runsOf(c.adapters[i]);
      fire(c.codes[i]);
      EXPECT_EQ(runsOf(c.adapters[i]), before + 1);
    }
    // Also clears the codes for the next case; without it, reverse sewing would find the callbacks
    // of back-stepping still on 2 and 3.
    EXPECT_TRUE(((*keys).*c.switchOp)(false));
    for (std::size_t i = 0; i < 2 && c.codes[i] != kNone; ++i) EXPECT_EQ(stacked(c.codes[i]), 0U);
  }
}

TEST_F(KeyFunctions, SwitchingOffWhileOffNotesItAndRemovesNothing) {
  // The chains may be disabled when a chain function really goes from on to off, not when it was
  // off already.
  EXPECT_CALL(controller, disableFunctionChains()).Times(0);
  for (const CFunctionCase& c : kSwitchable) {
    SCOPED_TRACE(c.trace);
    // Switching reverse sewing off can run its stop operation directly. The count is taken before
    // the call to show that this does not happen when the function was not on.
    const int stops = runsOf(EKeyAdapter::ReverseSewingStop);
    // Being off already counts as success, so the result does not tell whether anything changed.
    EXPECT_TRUE(((*keys).*c.switchOp)(false));
    EXPECT_FALSE(on(c.function));
    EXPECT_TRUE(lines.has(std::string(c.trace) + "false )  und  activated = false"));
    EXPECT_TRUE(lines.has(std::string(c.trace) + "false )"));
    EXPECT_EQ(runsOf(EKeyAdapter::ReverseSewingStop), stops);
  }
}

TEST_F(KeyFunctions, TheLinesOfSegmentChangeAreSlaveAndThoseOfTheKeyPairsMaster) {
  struct CKindCase {
    TSwitch switchOp;
    const char* closing;
  };
  constexpr CKindCase kCases[] = {
      {&CSwcKeyFunctions::activateVFSegmentChange, "/Slave> CSewingController::activateVFSegmentChange( false )"},
      {&CSwcKeyFunctions::activateVFFunctionChainSecuring,
       "/Slave> CSewingController::activateVFFunctionChainSecuring( false )"},
      {&CSwcKeyFunctions::activateVFReverseSewingStartStop,
       "/Master> CSewingController::activateVFReverseSewingStartStop( false )"},
      {&CSwcKeyFunctions::activateVFBackSteppingPressedReleased,
       "/Master> CSewingController::activateVFBackSteppingPressedReleased( false )"},
  };
  // Everything is off here, so one call writes both the plain line and the note on the state, and
  // the checks after the loop can use the same calls.
  for (const CKindCase& c : kCases) {
    ((*keys).*c.switchOp)(false);
    EXPECT_TRUE(lines.has(c.closing)) << c.closing;
  }
  // Master or Slave belongs to the single line and not to the function: segment change writes both
  // lines as Slave, while the securing chain writes its plain line as Slave and its note as
  // Master.
  EXPECT_TRUE(lines.has("/Slave> CSewingController::activateVFSegmentChange( false )  und  activated = false"));
  EXPECT_TRUE(
      lines.has("/Master> CSewingController::activateVFFunctionChainSecuring( false )  und  activated = false"));
}

TEST_F(KeyFunctions, TheChainsAreDisabledBeforeAChainFunctionLeavesTheHandler) {
  struct CChainCase {
    TSwitch switchOp;
    std::uint16_t code;
  };
  constexpr CChainCase kChains[] = {
      {&CSwcKeyFunctions::activateVFFunctionChainFootControllerBackKick, 49},
      {&CSwcKeyFunctions::activateVFFunctionChainSecuring, 42},
      {&CSwcKeyFunctions::activateVFFunctionChainTemporaryBreakAtEnd, 47},
  };
  for (const CChainCase& c : kChains) {
    ((*keys).*c.switchOp)(true);
    // 99 is a value the count cannot reach here, so it would reveal that the lambda did not run.
    std::size_t registeredWhenDisabled = 99;
    // The lambda looks at the handler at the moment the chains are disabled. It must still find
    // one callback; with the order reversed it would find 0. The expectation is verified and
    // cleared in each round so that the next chain starts with its own.
    EXPECT_CALL(controller, disableFunctionChains()).WillOnce([&] {
      registeredWhenDisabled = stacked(c.code);
    });
    ((*keys).*c.switchOp)(false);
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    EXPECT_EQ(registeredWhenDisabled, 1U) << c.code;
    EXPECT_EQ(stacked(c.code), 0U);
  }
}

TEST_F(KeyFunctions, SwitchingReverseSewingOffEndsAReverseSewingInProgressAfterTheRemoval) {
  keys->activateVFReverseSewingStartStop(true);
  // The stop operation runs once although no key was released: switching off stands in for the
  // release that can no longer arrive. The start operation is not involved and stays at 0.
  keys->activateVFReverseSewingStartStop(false);
  EXPECT_EQ(runsOf(EKeyAdapter::ReverseSewingStop), 1);
  EXPECT_EQ(runsOf(EKeyAdapter::ReverseSewingStart), 0);
  // Code 3 has left the handler, so the release of key 6 reaches nothing and the count stays at 1.
  fire(3);
  EXPECT_EQ(runsOf(EKeyAdapter::ReverseSewingStop), 1);
}

TEST_F(KeyFunctions, PatternRewindAndReverseSteppingCanNeverBeSwitched) {
  constexpr TSwitch kRefusing[] = {&CSwcKeyFunctions::activateVFPatternRewind,
                                   &CSwcKeyFunctions::activateVFReverseSteppingPressedReleased};
  for (TSwitch switchOp : kRefusing) {
    // Both directions return false, unlike the other functions, for which switching off while off
    // succeeds. The refusal leaves no trace line and no callback on the codes 16 and 2.
    EXPECT_FALSE(((*keys).*switchOp)(true));
    EXPECT_FALSE(((*keys).*switchOp)(false));
  }
  EXPECT_FALSE(on(EKeyFunction::PatternRewind));
  EXPECT_FALSE(on(EKeyFunction::ReverseSteppingPressedReleased));
  EXPECT_EQ(keyFunctionLines(), 0U);
  EXPECT_EQ(stacked(16), 0U);
  EXPECT_EQ(stacked(2), 0U);
}

// ---- sewing modes and the KLV guard ----

TEST_F(KeyFunctions, EachSewingModeSwitchesItsSet) {
  using TEnter = void (CSwcKeyFunctions::*)();
  struct CModeCase {
    TEnter enter;
    bool klv;
    // PatternTemporaryBreakAtEnd (its control input present), the securing
    // chain, the pattern-end chain, the back-kick chain, the immediate
    // securing stitches, each from all off.
    std::array<bool, 5> states;
  };
  // Plain sewing switches all five on. KLV sewing leaves them off, and KLV free-hand sewing
  // differs from it by the immediate securing stitches alone.
  constexpr CModeCase kModes[] = {
      {&CSwcKeyFunctions::enterSewingMode, false, {true, true, true, true, true}},
      {&CSwcKeyFunctions::enterKlvSewingMode, true, {false, false, false, false, false}},
      {&CSwcKeyFunctions::enterKlvFreeHandSewingMode, true, {false, false, false, false, true}},
  };
  // With the control input present, pattern end would be switched on, so the two false entries of
  // the KLV modes come from the guard and not from a missing input.
  patternEndPresent(true);
  for (const CModeCase& c : kModes) {
    // Makes each mode begin with all states off. Just the states are compared here; callbacks
    // registered by an earlier mode are not looked at.
    CSwcKeyFunctions::resetActivationStates();
    ((*keys).*c.enter)();
    EXPECT_EQ(keys->isKlvModeActive(), c.klv);
    const std::array<bool, 5> states = {
        on(EKeyFunction::PatternTemporaryBreakAtEnd), on(EKeyFunction::FunctionChainSecuring),
        on(EKeyFunction::FunctionChainTemporaryBreakAtEnd), on(EKeyFunction::FunctionChainFootControllerBackKick),
        on(EKeyFunction::ActionTemporaryImmediatelyInsertSecuringStitches)};
    EXPECT_EQ(states, c.states) << "klv " << c.klv;
  }
}

TEST_F(KeyFunctions, KlvSewingKeepsTheBackKickChainAsItWas) {
  // The back-kick chain has to be on before KLV sewing begins. The table test starts from off and
  // could not tell "left alone" from "switched off".
  keys->enterSewingMode();
  keys->enterKlvSewingMode();
  EXPECT_TRUE(on(EKeyFunction::FunctionChainFootControllerBackKick));
  EXPECT_FALSE(on(EKeyFunction::FunctionChainSecuring));
}

TEST_F(KeyFunctions, TheKlvGuardRefusesPatternEndUnlessItWasAlreadyOn) {
  patternEndPresent(true);
  keys->enterKlvSewingMode();
  // The German note says that the call is not carried out because of the KLV mode. It is written
  // while the mode is being entered, so KLV sewing itself asks for pattern end and is stopped by
  // the guard.
  EXPECT_TRUE(lines.has(
      "CSewingController::activateVFPatternTemporaryBreakAtEnd( true )  wird nicht ausgeführt, da im KLV-Mode"));
  EXPECT_FALSE(on(EKeyFunction::PatternTemporaryBreakAtEnd));
  EXPECT_EQ(stacked(12), 0U);
  // The refusal still returns true, so a caller who needs to know whether the function is on has
  // to ask isActivated().
  EXPECT_TRUE(keys->activateVFPatternTemporaryBreakAtEnd(true));
  EXPECT_FALSE(on(EKeyFunction::PatternTemporaryBreakAtEnd));

  keys->enterSewingMode();
  EXPECT_TRUE(on(EKeyFunction::PatternTemporaryBreakAtEnd));
  // The guard does not switch off what is on already: entering a KLV mode from plain sewing keeps
  // pattern end active, with its single callback on code 12.
  keys->enterKlvFreeHandSewingMode();
  EXPECT_TRUE(on(EKeyFunction::PatternTemporaryBreakAtEnd));
  EXPECT_EQ(stacked(12), 1U);
}

TEST_F(KeyFunctions, WithoutItsControlInputPatternEndIsSwitchedOffByEveryMode) {
  // Switched on by hand first, so that off at the end proves the mode removed it rather than
  // merely not adding it.
  keys->activateVFPatternTemporaryBreakAtEnd(true);
  patternEndPresent(false);
  keys->enterSewingMode();
  EXPECT_FALSE(on(EKeyFunction::PatternTemporaryBreakAtEnd));
}

// ---- head-frame button modes and parameter ids ----

TEST_F(KeyFunctions, HeadFrameButtonModeOneChoosesBackSteppingAnyOtherReverseSewing) {
  struct CModeCase {
    std::int32_t mode;
    bool backStepping;
  };
  // 7 stands for a mode other than 0 and 1 and is treated like 0. Returning to 1 at the end covers
  // the change in both directions.
  constexpr CModeCase kModes[] = {{1, true}, {0, false}, {7, false}, {1, true}};
  for (const CModeCase& c : kModes) {
    bool ok = true;
    EXPECT_TRUE(keys->setHeadFrameButtonMode(c.mode, &ok));
    EXPECT_TRUE(ok);
    EXPECT_EQ(on(EKeyFunction::BackSteppingPressedReleased), c.backStepping) << c.mode;
    EXPECT_EQ(on(EKeyFunction::ReverseSewingStartStop), !c.backStepping) << c.mode;
    // Both functions use code 2, so exactly one callback means that the function given up was
    // removed before or after the other was added.
    EXPECT_EQ(stacked(2), 1U);
    fire(2);
  }
  // Four presses in all: the two rounds with mode 1 reach back-stepping, the rounds with 0 and 7
  // reach reverse sewing. A press that reached both would raise one of the counts above 2.
  EXPECT_EQ(runsOf(EKeyAdapter::BackSteppingPressed), 2);
  EXPECT_EQ(runsOf(EKeyAdapter::ReverseSewingStart), 2);
  EXPECT_TRUE(lines.has(
      "CSewingController::setHeadFrameButtonMode() --> activateVFBackSteppingPressedReleased() ----> solange wir "
      "kein ReverseStepping haben...werden wir das bisherige BackStepping mit History verwenden, "));
}

TEST_F(KeyFunctions, TheHeadFrameFlagCollectsBothResults) {
  keys->cleanUpBeforeTerminate();  // the reverse-sewing adapters are gone
  bool ok = true;
  // The result speaks for the function the mode chooses, the flag for both. Back-stepping
  // succeeds, hence true, while the refusal of reverse sewing clears the flag.
  EXPECT_TRUE(keys->setHeadFrameButtonMode(1, &ok));  // back-stepping on, reverse sewing refused
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_FALSE(keys->setHeadFrameButtonMode(0, &ok));
  EXPECT_FALSE(ok);
  // The flag is optional; with a null pointer the result alone reports the failure.
  EXPECT_FALSE(keys->setHeadFrameButtonMode(0, nullptr));
}

TEST_F(KeyFunctions, ParameterIdsSwitchTheirKeyFunction) {
  struct CIdCase {
    std::int32_t id;
    std::int32_t headFrameMode;  // -1: none published
    std::int32_t model;          // -1: none published
    bool result;
    EKeyFunction switched;       // on afterwards
  };
  // With no head-frame button mode published the model decides: 2 and 3 take back-stepping, 0 and
  // 4 reverse sewing, whichever of the two reverse ids was asked for. A published mode outranks
  // the model: mode 0 on model 2 gives reverse sewing, mode 1 on model 4 back-stepping.
  constexpr CIdCase kIds[] = {
      {PARI::SEW_SEGMENT_CHANGE, -1, -1, true, EKeyFunction::SegmentChange},
      {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, -1, -1, true, EKeyFunction::PatternTemporaryBreakAtEnd},
      {PARI::SEW_BACK_STEPPING, -1, 2, true, EKeyFunction::BackSteppingPressedReleased},
      {PARI::SEW_BACK_STEPPING, -1, 3, true, EKeyFunction::BackSteppingPressedReleased},
      {PARI::SEW_BACK_STEPPING, -1, 4, true, EKeyFunction::ReverseSewingStartStop},
      {PARI::SEW_TEMPORARY_REVERSE_Y, -1, 2, true, EKeyFunction::BackSteppingPressedReleased},
      {PARI::SEW_TEMPORARY_REVERSE_Y, -1, 0, true, EKeyFunction::ReverseSewingStartStop},
      {PARI::SEW_BACK_STEPPING, 0, 2, true, EKeyFunction::ReverseSewingStartStop},
      {PARI::SEW_TEMPORARY_REVERSE_Y, 1, 4, true, EKeyFunction::BackSteppingPressedReleased},
      {PARI::SEW_TEMPORARY_REVERSE_ITERATION, -1, -1, false, EKeyFunction::ReverseSteppingPressedReleased},
  };
  for (const CIdCase& c : kIds) {
    CSwcKeyFunctions::resetActivationStates();
    // Values published for an earlier case would otherwise still decide this one; the entries with
    // -1 depend on an empty cache.
    PARI::detail::forgetLastParameterValues();
    if (c.headFrameMode >= 0) publish(PARI::SEW_HEAD_FRAME_BUTTON_MODE, c.headFrameMode);
    if (c.model >= 0) publish(PARI::VYX_MODEL, c.model);
    EXPECT_EQ(keys->activateKeyFunctionForParameter(c.id, true), c.result) << c.id;
    // The expected result doubles as the expected state, which works because the one refused id
    // also leaves its function off.
    EXPECT_EQ(on(c.switched), c.result) << c.id << " model " << c.model;
  }
}

TEST_F(KeyFunctions, TheHeadFrameButtonModeHoldsWhateverTheParameterAsks) {
  publish(PARI::SEW_HEAD_FRAME_BUTTON_MODE, 1);
  // The request is to switch off, yet back-stepping is on afterwards: with a mode published, the
  // mode is applied and the wish of the parameter has no effect.
  EXPECT_TRUE(keys->activateKeyFunctionForParameter(PARI::SEW_BACK_STEPPING, false));
  EXPECT_TRUE(on(EKeyFunction::BackSteppingPressedReleased));
}

TEST_F(KeyFunctions, ReverseKeysWithoutModelOrHeadFrameModeAndOtherIdsSwitchNothing) {
  constexpr std::int32_t kIds[] = {PARI::SEW_BACK_STEPPING, PARI::SEW_TEMPORARY_REVERSE_Y, PARI::SEW_BALANCE_X};
  // True here does not mean that something was switched. Without a model or a mode there is no
  // basis for a choice, and SEW_BALANCE_X belongs to no key function; both count as handled.
  for (std::int32_t id : kIds) EXPECT_TRUE(keys->activateKeyFunctionForParameter(id, true)) << id;
  EXPECT_EQ(keyFunctionLines(), 0U);
  EXPECT_EQ(stacked(2), 0U);
}

// ---- start and clean-up ----

TEST_F(KeyFunctions, TheStartMakesTheAdaptersOverTheRegistryThenDisablesTheStartAndSwitchesSecuringOn) {
  SWC::CSwcOperations operations(&controller);
  CSwcKeyFunctions started(&controller, handler);
  // Listed in the order of the EKeyAdapter values, because the loop below turns its index into a
  // slot. A new slot has to be added at the matching place.
  const SWC::CInOperation* const kTargets[] = {
      operations.getItsCInOpTemporaryReverseSewingStart(),
      operations.getItsCInOpTemporaryReverseSewingStop(),
      operations.getItsCInOpBackSteppingPressed(),
      operations.getItsCInOpBackSteppingReleased(),
      operations.getItsCInOpSegmentChange(),
      operations.getItsCInOpPatternTemporaryBreakAtEnd(),
      operations.getItsCInOpFunctionChainSecuring(),
      operations.getItsCInOpFunctionChainPatternTemporaryBreakAtEnd(),
      operations.getItsCInOpActionTemporaryImmediatelyInsertSecuringStitches(),
      operations.getItsCInOpFunctionChainFootControllerBackKick(),
  };
  // The checks inside the lambda fix the order: when the start is disabled, the last adapter of
  // the table already exists and the securing chain is still off. Switching it on any earlier
  // would fail here.
  EXPECT_CALL(controller, doDisableStart()).WillOnce([&] {
    EXPECT_NE(started.getAdapter(EKeyAdapter::FunctionChainFootControllerBackKick), nullptr);
    EXPECT_FALSE(on(EKeyFunction::FunctionChainSecuring));
    return true;
  });
  started.startBehavior(operations);
  for (std::size_t i = 0; i < SWC::kFilledKeyAdapterCount; ++i) {
    EXPECT_EQ(started.getAdapter(static_cast<EKeyAdapter>(i))->getInOperation(), kTargets[i]) << i;
  }
  EXPECT_TRUE(on(EKeyFunction::FunctionChainSecuring));
  EXPECT_EQ(stacked(42), 1U);
  // Ends the use of the handler by this second object before it is destroyed; the fixture's own
  // key functions keep using the same handler.
  started.detachKeyCodeHandler();
}

TEST_F(KeyFunctions, AfterTheCleanUpOnlyBackSteppingTheBackKickAndSecuringCanBeSwitched) {
  keys->activateVFReverseSewingStartStop(true);
  keys->activateVFSegmentChange(true);
  keys->activateVFFunctionChainSecuring(true);
  // Three functions are on at this point. Reverse sewing is switched off, which runs its stop
  // operation once, segment change is removed, and the securing chain stays registered.
  keys->cleanUpBeforeTerminate();
  EXPECT_EQ(runsOf(EKeyAdapter::ReverseSewingStop), 1);
  EXPECT_EQ(stacked(2), 0U);
  EXPECT_EQ(stacked(1), 0U);
  EXPECT_EQ(stacked(42), 1U);
  struct CAfterCase {
    TSwitch switchOp;
    bool result;
  };
  // False marks the functions that lost their adapters in the clean-up. Securing is still on, so
  // its true is that of a repeated request, while back-stepping and the back-kick are switched on
  // anew.
  constexpr CAfterCase kAfter[] = {
      {&CSwcKeyFunctions::activateVFReverseSewingStartStop, false},
      {&CSwcKeyFunctions::activateVFSegmentChange, false},
      {&CSwcKeyFunctions::activateVFPatternTemporaryBreakAtEnd, false},
      {&CSwcKeyFunctions::activateVFFunctionChainTemporaryBreakAtEnd, false},
      {&CSwcKeyFunctions::activateVFActionTemporaryImmediatelyInsertSecuringStitches, false},
      {&CSwcKeyFunctions::activateVFBackSteppingPressedReleased, true},
      {&CSwcKeyFunctions::activateVFFunctionChainFootControllerBackKick, true},
      {&CSwcKeyFunctions::activateVFFunctionChainSecuring, true},
  };
  for (const CAfterCase& c : kAfter) EXPECT_EQ(((*keys).*c.switchOp)(true), c.result);
  // A refused request must not leave the state on, or a later call would be taken for a repeated
  // one.
  EXPECT_FALSE(on(EKeyFunction::SegmentChange));
}

TEST_F(KeyFunctions, TheAdaptersCarryTheirNamesInTableOrder) {
  // The position is the slot number, so the names and the targets are checked with the same index.
  // Changing the order of the slots means changing this table too.
  constexpr const char* kNames[] = {"ReverseSewing Start",
                                    "ReverseSewing Stop",
                                    "BackStepping Pressed",
                                    "BackStepping Released",
                                    "SegmentChange",
                                    "PatternTemporaryBreakAtEnd",
                                    "FunctionChainSecuring",
                                    "FunctionChainPatternTemporaryBreakAtEnd",
                                    "ActionTemporaryImmediatelyInsertSecuringStitches",
                                    "FunctionChainFootControllerBackKick"};
  for (std::size_t i = 0; i < SWC::kFilledKeyAdapterCount; ++i) {
    const SWC::COperationAdapter* adapter = keys->getAdapter(static_cast<EKeyAdapter>(i));
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(adapter->getName(), kNames[i]);
    EXPECT_EQ(adapter->getInOperation(), targets[i]);
  }
  // Pattern rewind has a slot value but no adapter, so whoever asks for an adapter by slot must
  // expect null.
  EXPECT_EQ(keys->getAdapter(EKeyAdapter::PatternRewind), nullptr);
}

TEST_F(KeyFunctions, AKeyCodeHandlerDetachedIsNoLongerTouched) {
  keys->activateVFSegmentChange(true);
  // From here on state and handler go separate ways: switching off succeeds and clears the state,
  // but the callback stays stacked because the handler is no longer told.
  keys->detachKeyCodeHandler();
  EXPECT_TRUE(keys->activateVFSegmentChange(false));
  EXPECT_EQ(stacked(1), 1U);
  EXPECT_FALSE(on(EKeyFunction::SegmentChange));
}

}  // namespace
}  // namespace swc_key_functions_test
