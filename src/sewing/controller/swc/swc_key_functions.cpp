/*
 * Switches sewing functions on and off for numbered key codes by registering operation adapters
 * with the key code handler, driven by a table that holds the codes, trace texts and side effects.
 * startBehavior fills the adapter slots first, because a function whose slot is empty cannot be
 * switched. After that, mode changes, parameter ids and the head frame button all end in the same
 * activate step, which compares the request with a stored flag and registers or removes only on a
 * change. The flags are static and shared by all instances, while the adapters belong to one
 * object. At the end, a function has to be switched off before its adapter is released.
 */
#include "sewing/controller/swc/swc_key_functions.h"

#include <optional>
#include <string>

#include "machine/vfm/key_code_handler.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "sewing/controller/swc/sewing_controller.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_operations.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/operation_adapter.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcKeyFunctionsSource = "swc/defaultconfig/csewingcontroller";
// The German part says that the existing back stepping with history is used as long as there is no
// reverse stepping.
constexpr const char* kBackSteppingNote =
    "CSewingController::setHeadFrameButtonMode() --> activateVFBackSteppingPressedReleased() ----> "
    "solange wir kein ReverseStepping haben...werden wir das bisherige BackStepping mit History "
    "verwenden, ";

// One set of flags for the process, all false at first. It outlives any single CSwcKeyFunctions
// object, so a new object starts with whatever flags the previous one left unless
// resetActivationStates runs.
std::array<bool, kKeyFunctionCount>& activationStates() {
  static std::array<bool, kKeyFunctionCount> states{};
  return states;
}

bool& stateOf(EKeyFunction function) {
  return activationStates()[static_cast<std::size_t>(function)];
}

const char* boolText(bool value) { return value ? "true" : "false"; }

// Whether the processor has the control input of the id.
bool processorHasControlInput(std::int32_t id) {
  USPI::IUniversalSewingProcessor* processor = getUniversalSewingProcessor();
  // Without a processor the answer is false, which makes switchForMode switch the temporary break
  // off.
  return processor != nullptr && hasValue(processor->getControlInputParameter(id));
}

}  // namespace

// One key function: its adapters with their codes, its trace text and
// kinds, and the extra work of switching it off.
struct CSwcKeyFunctions::CFunction {
  // Ends with an open bracket so that activate can append the state, for example
  // "activateVFSegmentChange( " plus "true" plus " )".
  const char* trace;
  EKeyAdapter first;
  std::uint16_t firstCode;
  // When false, activate reads neither the second adapter nor the second code; such rows repeat
  // the first adapter and put 0 as filler.
  bool paired;
  EKeyAdapter second;
  std::uint16_t secondCode;
  std::int32_t noteKind;    // of the "und  activated" lines
  std::int32_t resultKind;  // of the closing line
  // The controller's function chains are disabled while the adapter is still registered, and only
  // on a real change from on to off.
  bool disableChainsFirst;
  // Runs the stop operation once after removal, since the key release that would have triggered it
  // no longer reaches the adapter.
  bool stopReverseSewingAfter;
};

const CSwcKeyFunctions::CFunction& CSwcKeyFunctions::functionOf(EKeyFunction function) {
  using A = EKeyAdapter;
  constexpr std::int32_t kMaster = TCSI::eKindMaster;
  constexpr std::int32_t kSlave = TCSI::eKindSlave;
  // In the order of EKeyFunction.
  static constexpr CFunction kFunctions[kKeyFunctionCount] = {
      {"CSewingController::activateVFActionTemporaryImmediatelyInsertSecuringStitches( ",
       A::ActionTemporaryImmediatelyInsertSecuringStitches, 48, false, A::ActionTemporaryImmediatelyInsertSecuringStitches, 0,
       kMaster, kSlave, false, false},
      {"CSewingController::activateVFBackSteppingPressedReleased( ", A::BackSteppingPressed, 2, true,
       A::BackSteppingReleased, 3, kMaster, kMaster, false, false},
      {"CSewingController::activateVFFunctionChainFootControllerBackKick( ",
       A::FunctionChainFootControllerBackKick, 49, false, A::FunctionChainFootControllerBackKick, 0,
       kMaster, kSlave, true, false},
      {"CSewingController::activateVFFunctionChainSecuring( ", A::FunctionChainSecuring, 42, false,
       A::FunctionChainSecuring, 0, kMaster, kSlave, true, false},
      {"CSewingController::activateVFFunctionChainTemporaryBreakAtEnd( ",
       A::FunctionChainPatternTemporaryBreakAtEnd, 47, false, A::FunctionChainPatternTemporaryBreakAtEnd, 0,
       kMaster, kSlave, true, false},
      {"CSewingController::activateVFPatternRewind( ", A::PatternRewind, 16, false, A::PatternRewind, 0,
       kMaster, kSlave, false, false},
      {"CSewingController::activateVFPatternTemporaryBreakAtEnd( ", A::PatternTemporaryBreakAtEnd, 12, false,
       A::PatternTemporaryBreakAtEnd, 0, kMaster, kSlave, false, false},
      {"CSewingController::activateVFReverseSewingStartStop( ", A::ReverseSewingStart, 2, true,
       A::ReverseSewingStop, 3, kMaster, kMaster, false, true},
      {"CSewingController::activateVFReverseSteppingPressedReleased( ", A::ReverseSteppingPressed, 2, true,
       A::ReverseSteppingReleased, 3, kMaster, kMaster, false, false},
      {"CSewingController::activateVFSegmentChange( ", A::SegmentChange, 1, false, A::SegmentChange, 0, kSlave,
       kSlave, false, false},
  };
  // The enum value is the row index, unchecked, so a new function needs its row at the same
  // position. Three rows use the codes 2 and 3: back stepping, reverse sewing and reverse
  // stepping.
  return kFunctions[static_cast<std::size_t>(function)];
}

CSwcKeyFunctions::CSwcKeyFunctions(ISewingController* sewingController,
                                   VFM::CKeyCodeHandler* keyCodeHandler)
    : itsCSewingController(sewingController), itsCKeyCodeHandler(keyCodeHandler) {
  // The sewing controller is required because later calls use it without a check. The key code
  // handler may be null; register_ and remove then do nothing.
  TCSI::assertThat(itsCSewingController != nullptr, kSwcKeyFunctionsSource);
}

CSwcKeyFunctions::~CSwcKeyFunctions() = default;

void CSwcKeyFunctions::startBehavior(CSwcOperations& operations) {
  // The position in this list decides the slot: entry i becomes adapter i and gets name i in
  // createAdapters. Changing the order here alone would bind a key to another operation.
  createAdapters({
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
  });
  itsCSewingController->doDisableStart();
  // Has to follow createAdapters; with an empty slot activate would return false and register
  // nothing.
  activateVFFunctionChainSecuring(true);
}

void CSwcKeyFunctions::createAdapters(const TAdapterTargets& targets) {
  static constexpr const char* kNames[kFilledKeyAdapterCount] = {
      "ReverseSewing Start",
      "ReverseSewing Stop",
      "BackStepping Pressed",
      "BackStepping Released",
      "SegmentChange",
      "PatternTemporaryBreakAtEnd",
      "FunctionChainSecuring",
      "FunctionChainPatternTemporaryBreakAtEnd",
      "ActionTemporaryImmediatelyInsertSecuringStitches",
      "FunctionChainFootControllerBackKick",
  };
  for (std::size_t i = 0; i < kFilledKeyAdapterCount; ++i) {
    // A filled slot keeps its adapter, so a repeated call leaves pointers already handed to the
    // key code handler valid and ignores the new target.
    if (myAdapters[i] == nullptr) myAdapters[i] = std::make_unique<COperationAdapter>(targets[i], kNames[i]);
  }
}

COperationAdapter* CSwcKeyFunctions::getAdapter(EKeyAdapter slot) const {
  return myAdapters[static_cast<std::size_t>(slot)].get();
}

bool CSwcKeyFunctions::isActivated(EKeyFunction function) { return stateOf(function); }

// Clears only the flags and removes no callback from the handler.
void CSwcKeyFunctions::resetActivationStates() { activationStates().fill(false); }

void CSwcKeyFunctions::register_(EKeyAdapter slot, std::uint16_t code) {
  // The handler gets a plain pointer; ownership stays with myAdapters.
  if (itsCKeyCodeHandler != nullptr) itsCKeyCodeHandler->addVirtualFunctionCB(code, getAdapter(slot));
}

void CSwcKeyFunctions::remove(EKeyAdapter slot) {
  if (itsCKeyCodeHandler != nullptr) itsCKeyCodeHandler->removeVirtualFunctionCB(getAdapter(slot));
}

// Returns whether the needed adapters exist, not whether anything changed: a repeated request is
// only traced and still answers true. The flag follows the request even when there is no key code
// handler.
bool CSwcKeyFunctions::activate(EKeyFunction which, bool activate) {
  const CFunction& function = functionOf(which);
  // A pair is switched as a whole, so one missing adapter refuses both before any flag or
  // registration is touched.
  if (getAdapter(function.first) == nullptr ||
      (function.paired && getAdapter(function.second) == nullptr)) {
    return false;
  }
  const std::string head = function.trace;
  bool& state = stateOf(which);
  if (activate) {
    if (state) {
      traceLine(TCSI::eTraceInfo, function.noteKind, head + "true )  und  activated = true");
    } else {
      register_(function.first, function.firstCode);
      if (function.paired) register_(function.second, function.secondCode);
    }
  } else if (state) {
    if (function.disableChainsFirst) itsCSewingController->disableFunctionChains();
    remove(function.first);
    if (function.paired) remove(function.second);
    // The stop adapter is the second of this row's pair, so the check at the top has already
    // covered it.
    if (function.stopReverseSewingAfter) getAdapter(EKeyAdapter::ReverseSewingStop)->onVirtualFunction();
  } else {
    traceLine(TCSI::eTraceInfo, function.noteKind, head + "false )  und  activated = false");
  }
  traceLine(TCSI::eTraceInfo, function.resultKind, head + boolText(activate) + " )");
  state = activate;
  return true;
}

bool CSwcKeyFunctions::activateVFActionTemporaryImmediatelyInsertSecuringStitches(bool on) {
  return activate(EKeyFunction::ActionTemporaryImmediatelyInsertSecuringStitches, on);
}
bool CSwcKeyFunctions::activateVFBackSteppingPressedReleased(bool on) {
  return activate(EKeyFunction::BackSteppingPressedReleased, on);
}
bool CSwcKeyFunctions::activateVFFunctionChainFootControllerBackKick(bool on) {
  return activate(EKeyFunction::FunctionChainFootControllerBackKick, on);
}
bool CSwcKeyFunctions::activateVFFunctionChainSecuring(bool on) {
  return activate(EKeyFunction::FunctionChainSecuring, on);
}
bool CSwcKeyFunctions::activateVFFunctionChainTemporaryBreakAtEnd(bool on) {
  return activate(EKeyFunction::FunctionChainTemporaryBreakAtEnd, on);
}
bool CSwcKeyFunctions::activateVFPatternRewind(bool on) {
  return activate(EKeyFunction::PatternRewind, on);
}
bool CSwcKeyFunctions::activateVFPatternTemporaryBreakAtEnd(bool on) {
  // In KLV mode a request to switch on is skipped but reported as success. A function that is
  // already on, a missing adapter and every request to switch off take the normal path through
  // activate.
  if (on && myKlvModeActive && !isActivated(EKeyFunction::PatternTemporaryBreakAtEnd) &&
      getAdapter(EKeyAdapter::PatternTemporaryBreakAtEnd) != nullptr) {
    traceLine(TCSI::eTraceInfo, TCSI::eKindMaster,
              "CSewingController::activateVFPatternTemporaryBreakAtEnd( true )  wird nicht ausgeführt, da im "
              "KLV-Mode");
    return true;
  }
  return activate(EKeyFunction::PatternTemporaryBreakAtEnd, on);
}
bool CSwcKeyFunctions::activateVFReverseSewingStartStop(bool on) {
  return activate(EKeyFunction::ReverseSewingStartStop, on);
}
bool CSwcKeyFunctions::activateVFReverseSteppingPressedReleased(bool on) {
  return activate(EKeyFunction::ReverseSteppingPressedReleased, on);
}
bool CSwcKeyFunctions::activateVFSegmentChange(bool on) {
  return activate(EKeyFunction::SegmentChange, on);
}

// Mode 1 selects back stepping, any other value reverse sewing. The old pair goes off first so
// that the two are not registered for codes 2 and 3 together.
bool CSwcKeyFunctions::setHeadFrameButtonMode(std::int32_t mode, bool* ok) {
  bool off = false;
  bool on = false;
  if (mode == 1) {
    traceLine(TCSI::eTraceInfo, TCSI::eKindMaster, kBackSteppingNote);
    off = activateVFReverseSewingStartStop(false);
    on = activateVFBackSteppingPressedReleased(true);
  } else {
    off = activateVFBackSteppingPressedReleased(false);
    on = activateVFReverseSewingStartStop(true);
  }
  // The result is combined with what the caller already has, so *ok must be initialised. The
  // return value covers only the switching on.
  if (ok != nullptr) *ok = *ok && off && on;
  return on;
}

bool CSwcKeyFunctions::activateKeyFunctionForParameter(std::int32_t id, bool activate) {
  bool result = true;
  switch (id) {
    case PARI::SEW_SEGMENT_CHANGE:
      result = activateVFSegmentChange(activate);
      break;
    case PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END:
      result = activateVFPatternTemporaryBreakAtEnd(activate);
      break;
    case PARI::SEW_TEMPORARY_REVERSE_Y:
    case PARI::SEW_BACK_STEPPING: {
      // A published head frame button mode decides alone, whatever activate says. Otherwise the
      // model chooses the pair: 2 or 3 gives back stepping, for example 4 gives reverse sewing.
      // With neither published nothing is switched and the result stays true.
      if (const std::optional<std::int32_t> mode = PARI::getLastPublishedLong(PARI::SEW_HEAD_FRAME_BUTTON_MODE)) {
        setHeadFrameButtonMode(*mode, &result);
      } else if (const std::optional<std::int32_t> model = PARI::getLastPublishedLong(PARI::VYX_MODEL)) {
        result = (*model == 2 || *model == 3) ? activateVFBackSteppingPressedReleased(activate)
                                              : activateVFReverseSewingStartStop(activate);
      }
      break;
    }
    case PARI::SEW_TEMPORARY_REVERSE_ITERATION:
      result = activateVFReverseSteppingPressedReleased(activate);
      break;
    default:
      break;
  }
  return result;
}

void CSwcKeyFunctions::switchForMode(bool klv, bool insertSecuringStitches) {
  // Set before the next call, which reads it to decide whether the temporary break may be switched
  // on.
  myKlvModeActive = klv;
  activateVFPatternTemporaryBreakAtEnd(processorHasControlInput(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END));
  activateVFFunctionChainSecuring(!klv);
  activateVFFunctionChainTemporaryBreakAtEnd(!klv);
  // Only switched on here; entering a KLV mode leaves its state unchanged.
  if (!klv) activateVFFunctionChainFootControllerBackKick(true);
  activateVFActionTemporaryImmediatelyInsertSecuringStitches(insertSecuringStitches);
}

void CSwcKeyFunctions::enterKlvFreeHandSewingMode() { switchForMode(true, true); }
void CSwcKeyFunctions::enterKlvSewingMode() { switchForMode(true, false); }
void CSwcKeyFunctions::enterSewingMode() { switchForMode(false, true); }

void CSwcKeyFunctions::release(EKeyAdapter slot) { myAdapters[static_cast<std::size_t>(slot)].reset(); }

void CSwcKeyFunctions::cleanUpBeforeTerminate() {
  // Switching off comes before the release: activate returns early on an empty slot, so the
  // handler would keep a pointer to a destroyed adapter. Here the stop adapter is also still
  // needed to end reverse sewing.
  activateVFReverseSewingStartStop(false);
  release(EKeyAdapter::ReverseSewingStart);
  release(EKeyAdapter::ReverseSewingStop);
  activateVFSegmentChange(false);
  release(EKeyAdapter::SegmentChange);
  activateVFPatternTemporaryBreakAtEnd(false);
  release(EKeyAdapter::PatternTemporaryBreakAtEnd);
  activateVFFunctionChainTemporaryBreakAtEnd(false);
  release(EKeyAdapter::FunctionChainPatternTemporaryBreakAtEnd);
  activateVFActionTemporaryImmediatelyInsertSecuringStitches(false);
  release(EKeyAdapter::ActionTemporaryImmediatelyInsertSecuringStitches);
}

}  // namespace SWC
