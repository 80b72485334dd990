/*
 * Supplies stitch commands one at a time, taken from whichever of three generators (regular,
 * add-on, tie-up) current_ points to. Each request turns the executing dual-layered command into a
 * CCommand for the generator and converts its answer back; the results stay in last_, previous_
 * and waiting_, so a stitch can be updated or handed out a second time. Securing and tie-up
 * requests first load a compiled pattern into their generator, then activate it, make it current
 * and anchor it at the command to resume from. Selecting the regular generator leads back, and may
 * save the one it replaces. The generators report through this object, which passes their
 * notifications on to the user callback.
 */
#include "stitchprogram/supply/rez/rez_command_supplier.h"

#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "stitchprogram/supply/rez/rez_stitch_manager.h"
#include "stitchprogram/supply/rez/swc_command_supplier.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/rez/utility_stitch_generators.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

CRez2003CommandSupplier* gInstance = nullptr;

// The X range of the commands the supplier makes from dual-layered ones.
constexpr double kSupplyMinX = -4.5;
constexpr double kSupplyMaxX = 4.5;

// The break modes that travel with a stitch; any other counts as none.
std::int32_t carriedBreakMode(std::int32_t mode) { return mode >= 1 && mode <= 3 ? mode : 0; }

// Every type other than eMoveDualLayered becomes eSewDualLayered, so both conversion directions
// yield just these two types.
std::int32_t dualLayeredType(std::int32_t type) {
  return type == eMoveDualLayered ? eMoveDualLayered : eSewDualLayered;
}

}  // namespace

// Which securing pattern a mode value selects, and where its amount comes
// from. Mode 1 and mode 2 are the only ones with a pattern.
struct CRez2003CommandSupplier::SSecuringRequest {
  // The parameter whose last published value is the mode.
  std::int32_t modeId;
  // The mode taken when no value has been published for modeId.
  std::int32_t modeWithoutValue;
  // True makes mode 1 the in-line pattern and mode 2 the on-position one; false swaps them. The
  // two amount ids below have to be given in the matching order, because they are picked by mode
  // number and not by pattern.
  bool modeOneIsInLine;
  std::int32_t amountIdOfModeOne;
  std::int32_t amountIdOfModeTwo;
  // Before the thread cutter: the pattern's break setting stays, the command
  // being executed is the anchor, and the controller learns of the start.
  bool beforeThreadCutter;
};

// The arguments count on the first call only; later calls return the existing supplier and ignore
// them. The holder is required, while the stitch manager may be null, in which case the operations
// that ask it for patterns or a pattern index go on without it.
CRez2003CommandSupplier* CRez2003CommandSupplier::getInstance(CUniversalSewingProcessorCB* holder,
                                                              IRezStitchManager* stitchManager) {
  if (gInstance == nullptr) {
    TCSI::assertThat(holder != nullptr, kAssertSource);
    gInstance = new CRez2003CommandSupplier(holder, stitchManager,
                                            CSwcCommandSupplier::getInstance(),
                                            CSwcCommandSupplierAddOnStitches::getInstance(),
                                            CSwcCommandSupplierTieUpStitches::getInstance());
  }
  return gInstance;
}

// Resetting the pointer lets a later getInstance build a new supplier with the arguments of that
// call.
void CRez2003CommandSupplier::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

// Registers this object as the callback of all three generators and starts on the regular one.
// holder_ has to be set before selectRegularGenerator runs, since that call publishes a parameter
// through the holder's user callback.
CRez2003CommandSupplier::CRez2003CommandSupplier(CUniversalSewingProcessorCB* holder,
                                                 IRezStitchManager* stitchManager,
                                                 CSwcCommandSupplier& regular,
                                                 CSwcCommandSupplierAddOnStitches& addOn,
                                                 CSwcCommandSupplierTieUpStitches& tieUp)
    : regular_(regular),
      addOn_(addOn),
      tieUp_(tieUp),
      holder_(holder),
      stitchManager_(stitchManager) {
  TCSI::assertThat(holder != nullptr, kAssertSource);
  regular_.setCallback(this);
  addOn_.setCallback(this);
  tieUp_.setCallback(this);
  selectRegularGenerator(false);
  TCSI::assertThat(current_ != nullptr, kAssertSource);
}

CRez2003CommandSupplier::~CRez2003CommandSupplier() {
  // The generators outlive the supplier: they must not report to it.
  for (ISwcCommandGenerator* generator :
       {static_cast<ISwcCommandGenerator*>(&regular_), static_cast<ISwcCommandGenerator*>(&addOn_),
        static_cast<ISwcCommandGenerator*>(&tieUp_)}) {
    // Only a registration that still points here is removed; a callback set by someone else in the
    // meantime stays.
    if (generator->getCallback() == this) generator->setCallback(nullptr);
  }
}

// Asks the holder on each call and keeps no copy, so a user callback that is exchanged in the
// holder takes effect at the next notification. The result can be null, in which case the
// forwarding methods below drop the notification.
USPI::IUniversalSewingProcessorUserCB* CRez2003CommandSupplier::userCallback() const {
  return holder_->getItsIUniversalSewingProcessorUserCB();
}

// ---- notifications of the generators ----

void CRez2003CommandSupplier::onGeneratorFinished() {
  if (USPI::IUniversalSewingProcessorUserCB* callback = userCallback()) {
    callback->onGeneratorFinished();
  }
}

void CRez2003CommandSupplier::onBackSteppingActive() {
  if (USPI::IUniversalSewingProcessorUserCB* callback = userCallback()) {
    callback->onBackSteppingActive();
  }
}

void CRez2003CommandSupplier::onRegularSewing() {
  if (USPI::IUniversalSewingProcessorUserCB* callback = userCallback()) {
    callback->onRegularSewing();
  }
}

void CRez2003CommandSupplier::sendBoolParameter(std::int32_t parameterId, bool value) {
  if (USPI::IUniversalSewingProcessorUserCB* callback = userCallback()) {
    callback->sendBoolParameter(parameterId, value);
  }
}

void CRez2003CommandSupplier::publishParameter(const PARI::TParameterConstPtr& parameter) {
  if (USPI::IUniversalSewingProcessorUserCB* callback = userCallback()) {
    callback->publishParameter(parameter);
  }
}

// Published as true when securing stitches before the thread cutter start, and as false when
// selectRegularGenerator runs without saving a generator.
void CRez2003CommandSupplier::publishInsertSecuringOnThreadCut(bool value) {
  if (USPI::IUniversalSewingProcessorUserCB* callback = userCallback()) {
    callback->publishParameter(PARI::TParameterConstPtr(new PARI::CParameter(
        PARI::VYX_INSERT_SECURING_STITCHES_ON_TC, new PARI::CVariant(value))));
  }
}

// ---- conversions ----

USPI::TDualLayeredCommandPtr CRez2003CommandSupplier::makeDualLayeredCommand(
    const RcCommandPtr& command) {
  // A null command converts to a null command, here and in makeRezCommand, so callers can pass on
  // an absent stitch unchecked.
  if (command.isNull()) return {};
  const double ffx = command->getMyFFX();
  // A feed out of range is only traced; the value still goes into the result unchanged.
  if (!CCommand::isFeedInRange(ffx)) {
    TCSI::CTraceSource& source = traceSource();
    if (TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) {
      TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindProcessing)
          ->writeCString(
              "CRez2003CommandSupplier::makeDualLayeredCommand(...)   aTheRezCommand->getMyFFX() = ")
          .writeDouble(ffx);
    }
  }
  USPI::TDualLayeredCommandPtr result = CRezDualLayeredCommand::create(
      dualLayeredType(command->getType()), command->getMyAbsoluteX(),
      command->getMyXDistanceToNextAbsX(), command->getMyFFY(), ffx);
  // For example, break mode 2 is carried over as 2, while 4 or -1 arrives as 0.
  result->setMyBreakAtEnd(carriedBreakMode(command->getMyBreakAtEnd()));
  result->setMyBreakFlag(command->getMyIsFadingToBreak());
  return result;
}

// The counterpart of makeDualLayeredCommand. A dual-layered command is given no X range of its own
// here, so the result gets the fixed one from -4.5 to 4.5.
RcCommandPtr CRez2003CommandSupplier::makeRezCommand(const USPI::TDualLayeredCommandPtr& command) {
  if (command.isNull()) return {};
  RcCommandPtr result = CCommand::create(
      dualLayeredType(command->getMyCommandType()), command->getMyAbsoluteX(),
      command->getMyXDistanceToNextAbsX(), command->getMyFabricFeedY(), kSupplyMinX, kSupplyMaxX,
      command->getMyFabricFeedX());
  result->setMyBreakAtEnd(carriedBreakMode(command->getMyBreakAtEnd()));
  result->setMyIsFadingToBreak(command->getMyBreakFlag());
  return result;
}

// ---- the stitch road ----

USPI::TDualLayeredCommandPtr CRez2003CommandSupplier::getNextRezDualLayeredCommand(
    const USPI::TDualLayeredCommandPtr& executing) {
  if (executing.isNull()) return {};
  // Cleared at each request, so that a length that was never reported for a repeated stitch cannot
  // swallow the length of the following one.
  dropLength_ = false;
  if (handOutAgain_) {
    // The same stitch once more: it is the last handed out, and the one
    // before it stays the previous.
    handOutAgain_ = false;
    // Tells addSegmentLength to ignore the next length, which belongs to this repeated stitch.
    dropLength_ = true;
    // A fresh clone keeps waiting_ untouched, so the same stitch can be asked for yet again.
    last_ = waiting_->clone();
    return last_;
  }
  if (current_ == nullptr) {
    traceLine(TCSI::eTraceWarning, TCSI::eKindMaster,
              "CRez2003CommandSupplier::getNextRezDualLayeredCommand()   itsISwcCommandGenerator = 0");
    return {};
  }
  RcCommandPtr current = makeRezCommand(executing);
  // With no further command from the generator the caller gets null, and previous_, last_ and
  // waiting_ keep the stitches of the last successful request.
  const RcCommandPtr next = current_->getNextCommand(current);
  if (next.isNull()) return {};
  USPI::TDualLayeredCommandPtr result = makeDualLayeredCommand(next);
  previous_ = last_;
  last_ = result;
  // last_ is the very object the caller receives, so changes made to it show up there. The clone
  // preserves the stitch as it was generated, for handing it out again.
  waiting_ = result->clone();
  return result;
}

// Only marks the repeat; the next getNextRezDualLayeredCommand delivers it without asking the
// generator. False when no stitch is waiting, which also guarantees that handOutAgain_ is never
// set while waiting_ is null.
bool CRez2003CommandSupplier::handOutWaitingStitchAgain() {
  if (waiting_.isNull()) return false;
  handOutAgain_ = true;
  return true;
}

// The stitch and its flags have to go together: a repeat flag left behind would make the next
// request clone a null stitch.
void CRez2003CommandSupplier::forgetWaitingStitch() {
  waiting_ = USPI::TDualLayeredCommandPtr();
  handOutAgain_ = false;
  dropLength_ = false;
}

// Recomputes the two latest stitches after a parameter change. The first list entry replaces
// previous and the second replaces last; what the list lacks is filled with a clone of the stored
// stitch. With one entry, previous is new and last is a clone of last_. Where nothing is stored
// either, the caller's argument stays as it was. previous_ and last_ themselves are not updated,
// and on false neither argument is touched.
bool CRez2003CommandSupplier::getUpdatedRezDualLayeredCommands(
    USPI::TDualLayeredCommandPtr& previous, USPI::TDualLayeredCommandPtr& last, bool shifted,
    const USPI::TDualLayeredCommandPtr& executing, std::int32_t parameterId, bool flag) {
  if (current_ == nullptr) return false;
  CCommandList list;
  if (!current_->getUpdatedCommands(list, shifted, makeRezCommand(executing), parameterId, flag)) {
    return false;
  }
  auto entry = list.begin();
  if (entry != list.end()) {
    TCSI::assertThat(!entry->isNull(), kAssertSource);
    previous = makeDualLayeredCommand(*entry);
    ++entry;
  } else if (!previous_.isNull()) {
    previous = previous_->clone();
  }
  if (entry != list.end()) {
    TCSI::assertThat(!entry->isNull(), kAssertSource);
    last = makeDualLayeredCommand(*entry);
  } else if (!last_.isNull()) {
    last = last_->clone();
  }
  return true;
}

// ---- the regular generator ----

bool CRez2003CommandSupplier::restartCombinationIfBackStepping() {
  // The answer says whether regular sewing was interrupted, so it is true even when there is no
  // stitch manager to restart the combination.
  if (regular_.isRegularSewing()) return false;
  if (stitchManager_ != nullptr) stitchManager_->restartCombination();
  return true;
}

void CRez2003CommandSupplier::prepareIfHistoryEmpty() { regular_.prepareIfHistoryEmpty(); }

// The temporary value of the control input decides: none starts regular sewing, true starts back
// stepping, and false starts the restoring phase if regular sewing is not already under way.
void CRez2003CommandSupplier::applyBackSteppingParameter(std::int32_t parameterId) {
  const PARI::TParameterConstPtr parameter =
      CRezManager::supplyProcessor().getControlInput(parameterId, false);
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) {
    regular_.startRegularSewing();
  } else if (parameter->getValue(PARI::TEMP, true)->getBool()) {
    regular_.startBackSteppingActive();
  } else if (!regular_.isRegularSewing()) {
    regular_.startBackSteppingRestoring();
  }
  // Back stepping off while the machine sews on regularly (the setting as
  // every start publishes it) leaves nothing to restore and is no fault.
}

void CRez2003CommandSupplier::clearHistory() {
  // A pending repeat must not bring back a stitch from before the history was cleared.
  forgetWaitingStitch();
  regular_.clearHistory();
}

bool CRez2003CommandSupplier::hasMoveCommands() { return regular_.hasMoveCommands(); }

void CRez2003CommandSupplier::restartRegularSewing(std::int32_t patternIndex, bool rebuild) {
  forgetWaitingStitch();
  // A negative index stands for the pattern the stitch manager loaded last. It can still be
  // negative afterwards, without a manager or when the manager's own index is -1, and is then
  // passed on as it is.
  if (patternIndex < 0 && stitchManager_ != nullptr) {
    patternIndex = stitchManager_->getLoadedPatternIndex();
  }
  if (rebuild) {
    // Rebuilding prepares the command list anew from the pattern; otherwise the generator just
    // restarts at it.
    regular_.prepareCommandListFrom(patternIndex);
  } else {
    regular_.restart(patternIndex);
  }
}

bool CRez2003CommandSupplier::prepareCommandListAtCurrentPosition() {
  regular_.prepareCommandListAtCurrentPosition();
  return true;
}

void CRez2003CommandSupplier::setMaxHistoryStitches(std::int32_t count) {
  regular_.setMaxHistoryStitches(count);
}

// ---- tie-up stitches ----

bool CRez2003CommandSupplier::stopTieUpStitches(double& firstEndValue, double& secondEndValue) {
  // When another generator is current, the two end values are left unwritten.
  if (current_ != &tieUp_) return false;
  tieUp_.restart(0);
  // startTieUpStitches refuses to run while the generator is active, so this is what allows a
  // later start. current_ still points to the tie-up generator afterwards; switching away is a
  // separate call.
  tieUp_.setActive(0);
  float first = 0.0F;
  float second = 0.0F;
  tieUp_.getEndValues(first, second);
  firstEndValue = first;
  secondEndValue = second;
  return true;
}

// Loads the tie-up generator with the pattern chosen by the parameter's temporary value. Without a
// value, selection 1 applies. Selection 0, or a pattern the stitch manager does not have, loads an
// empty list, while an unknown selection such as 5 returns early and keeps the list loaded before.
void CRez2003CommandSupplier::applyTieUpStitchParameter(const PARI::TParameterConstPtr& parameter) {
  constexpr std::int32_t kRegularTieUp = 1;
  const std::int32_t selection = PARI::hasParameterValue(parameter, PARI::TEMP, true)
                                     ? parameter->getValue(PARI::TEMP, true)->getLong()
                                     : kRegularTieUp;
  TElementPtr pattern;
  switch (selection) {
    case 0:
      break;
    case 1:
      if (stitchManager_ != nullptr) pattern = stitchManager_->getTieUpRegular();
      break;
    case 2:
      if (stitchManager_ != nullptr) pattern = stitchManager_->getTieUpStepStitch();
      break;
    case 3:
      if (stitchManager_ != nullptr) pattern = stitchManager_->getTieUpDecorative();
      break;
    case 4:
      if (stitchManager_ != nullptr) pattern = stitchManager_->getTieUpButtonhole();
      break;
    default:
      return;
  }
  CCommandList list;
  if (!pattern.isNull()) {
    (void)CRezManager::supplyProcessor().compileToDualLayeredCommands(pattern, list);
  }
  tieUp_.setCommandList(list);
}

void CRez2003CommandSupplier::startTieUpStitches(const USPI::TDualLayeredCommandPtr& resumeFrom) {
  // A second request during running tie-up stitches must not rewind them, and a generator without
  // commands must not become current.
  if (tieUp_.isActive() || !tieUp_.hasCommands()) return;
  tieUp_.restart(0);
  tieUp_.setActive(1);
  selectTieUpGenerator(resumeFrom);
}

void CRez2003CommandSupplier::insertTieUpStitches(const USPI::TDualLayeredCommandPtr& /*executing*/,
                                                  const USPI::TDualLayeredCommandPtr& resumeFrom,
                                                  std::int32_t /*count*/) {
  startTieUpStitches(resumeFrom);
}

// ---- securing stitches ----

void CRez2003CommandSupplier::insertSecuringStitchesOnDemand(
    const USPI::TDualLayeredCommandPtr& executing, const USPI::TDualLayeredCommandPtr& resumeFrom,
    const PARI::TParameterConstPtr& mode) {
  // The parameter serves only to tell which kind of request this is; the mode itself is read later
  // from the last published value. Parameters without a temporary value or with another id are
  // ignored.
  if (!PARI::hasParameterValue(mode, PARI::TEMP, true)) return;
  if (mode->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND) {
    insertSecuringStitchesByDemandMode(executing, resumeFrom, mode);
  } else if (mode->getId() == PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS) {
    insertSecuringStitchesByFootControllerMode(executing, resumeFrom, mode);
  }
}

void CRez2003CommandSupplier::insertSecuringStitchesByDemandMode(
    const USPI::TDualLayeredCommandPtr& executing, const USPI::TDualLayeredCommandPtr& resumeFrom,
    const PARI::TParameterConstPtr& mode) {
  (void)mode;
  // Mode 1 sews in line and mode 2 on position; with nothing published, mode 2 applies.
  insertSecuringStitches({PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 2, true,
                          PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_DEMAND,
                          PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_DEMAND, false},
                         executing, resumeFrom);
}

void CRez2003CommandSupplier::insertSecuringStitchesByFootControllerMode(
    const USPI::TDualLayeredCommandPtr& executing, const USPI::TDualLayeredCommandPtr& resumeFrom,
    const PARI::TParameterConstPtr& mode) {
  (void)mode;
  // The numbering is the reverse of the on-demand mode: 1 is on position and 2 is in line. The
  // fallback is 1, so an unpublished mode means on position in both cases.
  insertSecuringStitches(
      {PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 1, false,
       PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD,
       PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, false},
      executing, resumeFrom);
}

void CRez2003CommandSupplier::insertSecuringStitchesBeforeThreadCutter(
    const USPI::TDualLayeredCommandPtr& executing) {
  // The executing command is passed twice because it also serves as the anchor.
  insertSecuringStitches({PARI::SEW_SECURING_STITCH_MODE_ON_TC, 2, true,
                          PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC,
                          PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, true},
                         executing, executing);
}

// Chooses the securing pattern by mode, adapts a copy to the request, compiles it for the add-on
// generator and starts that generator unless it is already active.
void CRez2003CommandSupplier::insertSecuringStitches(
    const SSecuringRequest& request, const USPI::TDualLayeredCommandPtr& executing,
    const USPI::TDualLayeredCommandPtr& resumeFrom) {
  // Taken from the stitch being executed, so that its break setting can move on to the securing
  // stitches inserted after it.
  const std::int32_t breakMode = executing.isNull() ? 0 : executing->getMyBreakAtEnd();
  const std::int32_t mode = PARI::getLastPublishedLong(request.modeId).value_or(request.modeWithoutValue);
  TElementPtr pattern;
  std::int32_t amountId = -1;
  if (stitchManager_ != nullptr && (mode == 1 || mode == 2)) {
    // With modeOneIsInLine false, mode 1 gives (true == false), so on position, and mode 2 gives
    // (false == false), so in line.
    const bool inLine = (mode == 1) == request.modeOneIsInLine;
    pattern = inLine ? stitchManager_->getSecuringInLine() : stitchManager_->getSecuringOnPosition();
    amountId = mode == 1 ? request.amountIdOfModeOne : request.amountIdOfModeTwo;
  }
  if (!pattern.isNull()) {
    // Without a published amount the shared pattern is compiled as it stands; nothing is written
    // to it, so no copy is needed.
    if (const std::optional<std::int32_t> amount = PARI::getLastPublishedLong(amountId)) {
      // The stitch manager's pattern is shared by every request: this one's
      // amount and break setting go into a copy.
      pattern = pattern->makeDeepCopy();
      const TElementPtr securing = pattern->getChild(0);
      if (!securing.isNull() && !request.beforeThreadCutter) {
        // The property may be absent from the pattern's first child and is then created; an
        // existing one only has its temporary value overwritten.
        if (securing->hasProperty(PARI::SEW_BREAK_AT_END)) {
          securing->getProperty(PARI::SEW_BREAK_AT_END)->setTempLong(breakMode);
        } else {
          securing->setProperty(PARI::TParameterPtr(
              new PARI::CParameter(PARI::SEW_BREAK_AT_END, new PARI::CVariant(breakMode))));
        }
      }
      const TElementPtr segment = securing.isNull() ? TElementPtr() : securing->getChild(0);
      // The repeat count sits two levels down, in the first child of the first child. A published
      // amount of 3 sets its temporary value to 3; a segment without the property is left alone.
      if (!segment.isNull() && segment->hasProperty(PARI::SEW_SEGMENT_REPEAT_COUNT)) {
        segment->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT)->setTempLong(*amount);
      }
    }
    CCommandList list;
    (void)CRezManager::supplyProcessor().compileToDualLayeredCommands(pattern, list);
    // Compilation can leave the list empty, and first() may be used only when there is an entry.
    if (!list.empty()) {
      TCSI::assertThat(!list.first().isNull(), kAssertSource);
      const double absoluteX = executing.isNull() ? 0.0 : executing->getMyAbsoluteX();
      const RcCommandPtr first = list.first();
      // The first securing stitch starts where the executing one is. With an absolute X of 2.5
      // both values become 2.5, and without an executing command both become 0. The pointer refers
      // to the command inside the list, so the change reaches the generator.
      first->setMyAbsoluteX(absoluteX);
      first->setMyXDistanceToNextAbsX(absoluteX);
    }
    addOn_.setCommandList(list);
  }
  // An add-on run in progress is not rewound, and neither the current generator, its anchor nor
  // the published thread-cut parameter changes.
  if (addOn_.isActive()) return;
  addOn_.restart(0);
  addOn_.setActive(1);
  current_ = &addOn_;
  (void)setAnchorCommand(resumeFrom);
  if (request.beforeThreadCutter) publishInsertSecuringOnThreadCut(true);
}

void CRez2003CommandSupplier::notifySupplier(std::int32_t first, std::int32_t second,
                                             std::int32_t third) {
  (void)first;
  (void)second;
  (void)third;
}

// ---- choosing the generator ----

bool CRez2003CommandSupplier::setAnchorCommand(const USPI::TDualLayeredCommandPtr& command) {
  if (current_ == nullptr || command.isNull()) return false;
  current_->setAnchorCommand(CCommand::create(
      eSewDualLayered, command->getMyAbsoluteX(), command->getMyXDistanceToNextAbsX(),
      command->getMyFabricFeedY(), kSupplyMinX, kSupplyMaxX, command->getMyFabricFeedX()));
  return true;
}

// Reading the flag also clears it, so exactly one length is dropped for each repeated stitch.
void CRez2003CommandSupplier::addSegmentLength(float length) {
  // The stitch handed out again was counted when it was handed out first.
  if (std::exchange(dropLength_, false)) return;
  if (current_ != nullptr) current_->addSegmentLength(length);
}

bool CRez2003CommandSupplier::restoreSavedGenerator() {
  // Nothing changes when no generator was saved, or when the saved one is current anyway, as after
  // selecting the regular generator with keepSaved while it was already current.
  if (saved_ == nullptr || saved_ == current_) return false;
  current_ = saved_;
  return setAnchorCommand(USPI::TDualLayeredCommandPtr());
}

// With keepSaved the generator being left is remembered for restoreSavedGenerator. Otherwise any
// saved one is forgotten and the thread-cut securing parameter is published as false, which also
// happens during construction, when there is no current generator yet.
void CRez2003CommandSupplier::selectRegularGenerator(bool keepSaved) {
  if (current_ != nullptr && keepSaved) {
    saved_ = current_;
  } else {
    publishInsertSecuringOnThreadCut(false);
    saved_ = nullptr;
  }
  current_ = &regular_;
  regular_.resetHistoryIterator();
}

// Only switches over: unlike insertSecuringStitches it does not rewind, activate or anchor the
// add-on generator.
void CRez2003CommandSupplier::selectAddOnGenerator() { current_ = &addOn_; }

void CRez2003CommandSupplier::selectTieUpGenerator(const USPI::TDualLayeredCommandPtr& resumeFrom) {
  current_ = &tieUp_;
  (void)setAnchorCommand(resumeFrom);
}

}  // namespace REZ
