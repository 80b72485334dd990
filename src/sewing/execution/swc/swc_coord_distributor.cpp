/*
 * Turns stitch commands into axis moves at the two window instants of a stitch. The
 * relative-coordinates instant fetches the next command through the active getter and moves the
 * needle; the absolute-coordinates instant sends that command's feeds and switches the needle bar
 * clutch. Between them the command waits in myCurrentCommand, already balanced in the mixed
 * system. Update, restart and tie-up requests rework the current or last command, and in silent
 * mode axis moves are blocked for the whole process. Thread tension has its own chain: a shifter,
 * a directional and an offset strategy adjust a value that a handler then applies and publishes.
 */
#include "sewing/execution/swc/swc_coord_distributor.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/sewing_controller_interface.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_server.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "sewing/execution/swc/swc_needle_bar_range_fit.h"
#include "sewing/execution/swc/swc_tt_directional_strategies.h"
#include "sewing/execution/swc/swc_tt_needle_stroke_shifters.h"
#include "sewing/execution/swc/swc_tt_pattern_table_shifters.h"
#include "stitchprogram/supply/uspi/universal_sewing_processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace SWC {

namespace {

constexpr const char* kSwcCoordDistributorSource = "swc/defaultconfig/cswccoorddistributor";

// The triggered operations' events, taken inside the caller's call.
enum EDistributorEvent : oxf::OMEventId {
  // The ids serve as case labels in onSewing() and onActive(), so they must differ from one
  // another and from the queued evSwc events handled there.
  toEnterSilentMode_CSwcCoordDistributor_Event = 31000,
  toExitSilentMode_CSwcCoordDistributor_Event = 31001,
  toNotifyEnterAbsoluteCoordsWindow_CSwcCoordDistributor_Event = 31002,
  toNotifyEnterRelativeCoordsWindow_CSwcCoordDistributor_Event = 31003,
  toSWCStartCurrentCombination_CSwcCoordDistributor_Event = 31004,
};

// The absolute table's count and the element it counts in, shared by every
// distributor of the process.
struct STraceTableCount {
  // With -1 and 0 as the start, the first element that has real indexes counts as a change and
  // begins its own count.
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t count = 0;
};
STraceTableCount theTraceTableCount;

// Looked up at every use and possibly null, so the callers test it and treat a missing processor
// as nothing to do.
USPI::IUniversalSewingProcessor* processor() { return getUniversalSewingProcessor(); }

CSwcAxisServer& axes() { return *CSwcAxisServer::getInstance(); }

// The current element's parameter, as the processor gives it.
PARI::TParameterConstPtr elementParameter(std::int32_t id) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return {};
  return sewingProcessor->getParameter(id, -1, -1, -1, false);
}

// The current element's state output.
PARI::TParameterConstPtr elementProperty(std::int32_t id) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return {};
  return sewingProcessor->getStateOutputParameter(id, -1, -1, -1);
}

// The number a parameter holds on the layer (with the layers below filling
// in); nothing for no parameter or no number.
std::optional<double> numberOf(const PARI::TParameterConstPtr& parameter, std::int32_t layer = PARI::TEMP) {
  // A boolean is read as 1.0 or 0.0, which lets switches and numbers go through the same tests. A
  // null value or a text yields nothing, so the caller's value_or() decides on the default.
  if (parameter.isNull()) return std::nullopt;
  const PARI::CVariant* value = parameter->getValue(layer, true);
  if (value == nullptr || value->isNull()) return std::nullopt;
  if (value->isNumeric()) return value->getDouble();
  if (value->isBool()) return value->getBool() ? 1.0 : 0.0;
  return std::nullopt;
}

// The effective number of an element parameter that must carry its id.
std::optional<double> elementNumber(std::int32_t id) {
  const PARI::TParameterConstPtr parameter = elementParameter(id);
  // Guards against reading the number of another parameter. A missing parameter is allowed and
  // yields nothing.
  if (!parameter.isNull()) TCSI::assertThat(parameter->getId() == id, kSwcCoordDistributorSource);
  return numberOf(parameter);
}

// Reads the last value published for the id, independent of the current pattern, segment and
// action; elementNumber() reads the element's own.
std::optional<double> lastPublished(std::int32_t id) { return numberOf(PARI::getLastParameterChanged(id)); }

bool lastPublishedTrue(std::int32_t id) { return lastPublished(id).value_or(0.0) != 0.0; }

void move(CSwcLogicalAxis* axis, float value) {
  if (axis != nullptr) axis->doMove(value);
}

// Yields 0 when there is no such axis.
float lastValue(CSwcLogicalAxis* axis) {
  float value = 0.0F;
  if (axis != nullptr) axis->getLastValue(value);
  return value;
}

// The axis's limits (mm), when there is an axis; else the given ones.
void limitsOf(CSwcLogicalAxis* axis, float& lower, float& upper) {
  // The caller fills in default limits beforehand; without an axis they stay in force.
  if (axis == nullptr) return;
  axis->getMaxValueLowerMm(lower);
  axis->getMaxValueUpperMm(upper);
}

// The summed orientation angle, each part counted when present, brought
// below 360.
double orientationAngle() {
  // 270 and 180 add up to 450 and give 90. Exactly 360 is left at 360 and a negative sum stays
  // negative, so callers have to test both ends of the circle.
  double angle = elementNumber(PARI::SEW_COMBINATION_ORIENTATION_ANGLE).value_or(0.0) +
                 elementNumber(PARI::SEW_PATTERN_ORIENTATION_ANGLE).value_or(0.0);
  while (angle > 360.0) angle -= 360.0;
  return angle;
}

PARI::TParameterConstPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// Integer cells of the coordinate tables ("%4d"); their numbers with
// decimals go through the one fixed-point formatter.
std::string format(const char* pattern, std::int32_t value) {
  char text[48];
  std::snprintf(text, sizeof text, pattern, value);
  return text;
}

}  // namespace

// ---------------------------------------------------------------- thread-tension handlers

void CSwcCoordDistributor::CSwcThreadTensionHiddenStrategy::applyTension(double& value, double& emphasis) {
  // Keeps the sewer's parameter as it is and gives the axis just the distance from the default: a
  // default of 4.0 and an adjusted value of 4.6 give an offset of 0.6. The move then carries no
  // value of its own. Without a numeric tension the offset set earlier remains.
  CSwcLogicalAxis* axis = axes().getThreadTension();
  if (axis == nullptr) return;
  const PARI::TParameterConstPtr tension = elementParameter(PARI::SEW_THREAD_TENSION);
  if (numberOf(tension)) {
    const double offset = value - numberOf(tension, PARI::DEFAULT).value_or(0.0);
    axis->setOffset(static_cast<float>(offset));
  }
  axis->setEmphasis(static_cast<float>(emphasis));
  axis->doMove();
}

void CSwcCoordDistributor::CSwcThreadTensionTransparentStrategy::applyTension(double& value,
                                                                              double& /*emphasis*/) {
  CSwcLogicalAxis* axis = axes().getThreadTension();
  if (axis == nullptr) return;
  // The value goes to the axis whole. Offset and emphasis are put back to neutral, otherwise what
  // the hidden strategy left there would be added to it.
  axis->setMyThreadTensionValue(static_cast<float>(value));
  axis->setOffset(0.0F);
  axis->setEmphasis(1.0F);
  // A tension the sewer set stays the parameter's: the axis follows it
  // through the parameter, not through a move of its own.
  const PARI::TParameterConstPtr tension = elementParameter(PARI::SEW_THREAD_TENSION);
  if (tension.isNull() || !tension->hasLayerValue(PARI::TEMP)) axis->doMove();
}

void CSwcCoordDistributor::CSwcThreadTensionTransparentStrategy::publishTension(double& value,
                                                                                double& emphasis) {
  const PARI::TParameterConstPtr tension = elementParameter(PARI::SEW_THREAD_TENSION);
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  // Without a numeric tension or a processor there is nothing to show. Below, the value and the
  // emphasis are published as one number, for example 4.0 and 1.1 as 4.4, with copies of the
  // original limits so that the new parameter has its own.
  if (!numberOf(tension) || sewingProcessor == nullptr) return;
  const PARI::CVariant* minimum = tension->getMin();
  const PARI::CVariant* maximum = tension->getMax();
  const PARI::TParameterPtr shown(new PARI::CParameter(
      PARI::SEW_THREAD_TENSION, new PARI::CVariant(static_cast<float>(value * emphasis)),
      minimum != nullptr ? minimum->clone() : nullptr, maximum != nullptr ? maximum->clone() : nullptr));
  (void)sewingProcessor->setControlLinkValue(shown, nullptr, true, true, true, 0);
}

// ---------------------------------------------------------------- construction

CSwcCoordDistributor::CSwcCoordDistributor(ISewingController* controller, oxf::OMThread* thread)
    : OMReactive(thread) {
  TCSI::assertThat(controller != nullptr, kSwcCoordDistributorSource);
  mySewingController = controller;
  // Both getters receive this object while it is still being built. That works because their
  // constructor just binds the references and calls nothing on them.
  myCommandGetterMixedSystem = std::make_unique<CSwcCommandGetterMixedSystem>(controller, this);
  myCommandGetter = std::make_unique<CSwcCommandGetter>(controller, this);
  // The mixed system is the default until configure() reads the choice from the configuration.
  myActiveCommandGetter = myCommandGetterMixedSystem.get();
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor(); sewingProcessor != nullptr) {
    // Called with the still empty current command, so the processor supplies the first one. The
    // last command starts as a clone, which keeps later changes of the current command, such as
    // balancing, out of it.
    myCurrentCommand = sewingProcessor->getNextRezDualLayeredCommand(myCurrentCommand);
    if (!myCurrentCommand.isNull()) setLastCommand(myCurrentCommand->clone());
  }
  const CSwcConfiguration* configuration = controller->getItsCSwcConfiguration();
  // The configuration is required here because the shifter strategies below are built on it.
  TCSI::assertThat(configuration != nullptr, kSwcCoordDistributorSource);
  myEmpiricalNeedleStroke = std::make_unique<CSwcTTShifterEmpiricalStrategyNeedleStrokeControlled>(configuration);
  myEmpiricalScaleX = std::make_unique<CSwcTTShifterEmpiricalStrategyScaleXControlled>(configuration);
  myEmpiricalThreadConsumption =
      std::make_unique<CSwcTTShifterEmpiricalStrategyThreadConsumptionControlled>(configuration);
  myNeedlePosition = std::make_unique<CSwcTTSNeedlePositionControlled>(configuration);
  myTovelNeedleStroke = std::make_unique<CSwcTTSTovelStrategyNeedleStrokeControlled>(configuration);
  mySignedNeedleStroke = std::make_unique<CSwcTTSSignedNeedleStrokeControlled>(configuration);
  myUnsignedNeedleStroke = std::make_unique<CSwcTTSUnsignedNeedleStrokeControlled>(configuration);
  myDecorative = std::make_unique<CSwcTTShifterStrategyDecorativeStitchPattern>(configuration);
  myScaleXOnlyPractical = std::make_unique<CSwcTTShifterStrategyScaleXOnlyPracticalStitchPattern>(configuration);
  myScaleYOnlyStep = std::make_unique<CSwcTTShifterStrategyScaleYOnlyStepStitchPattern>(configuration);
  myRegularPractical = std::make_unique<CSwcTTShifterStrategyRegularPracticalStitchPattern>(configuration);
  myDirectionOnly = std::make_unique<CSwcTTShifterStrategyDependingOnDirectionOnly>(configuration);
  myDirectionAndScalings = std::make_unique<CSwcTTShifterStrategyDependingOnDirectionAndScalings>(configuration);
  myOffsetX = std::make_unique<CSwcTTShifterStrategyDependingOnOffsetX>(configuration);
  myTransparentStrategy = std::make_unique<CSwcThreadTensionTransparentStrategy>();
  myHiddenStrategy = std::make_unique<CSwcThreadTensionHiddenStrategy>();
  // These pointers select among the objects owned above and own nothing themselves.
  // startBehavior() replaces the shifter by the one the configuration names; applyThreadTension()
  // can change the handler.
  myThreadTensionHandler = myHiddenStrategy.get();
  myShifterStrategy = myEmpiricalThreadConsumption.get();
  myOffsetStrategy = myOffsetX.get();
}

CSwcCoordDistributor::~CSwcCoordDistributor() {
  // The shifters go first, then the getters, then the two tension handlers. The selecting pointers
  // are not cleared and must not be used from here on.
  myEmpiricalNeedleStroke.reset();
  myEmpiricalScaleX.reset();
  myEmpiricalThreadConsumption.reset();
  myNeedlePosition.reset();
  myTovelNeedleStroke.reset();
  mySignedNeedleStroke.reset();
  myUnsignedNeedleStroke.reset();
  myDecorative.reset();
  myScaleXOnlyPractical.reset();
  myScaleYOnlyStep.reset();
  myRegularPractical.reset();
  myDirectionOnly.reset();
  myDirectionAndScalings.reset();
  myOffsetX.reset();
  myCommandGetterMixedSystem.reset();
  myCommandGetter.reset();
  myTransparentStrategy.reset();
  myHiddenStrategy.reset();
}

// The count belongs to the process, so this resets it for other distributors as well.
void CSwcCoordDistributor::resetTraceTableCount() noexcept { theTraceTableCount = STraceTableCount{}; }

// ---------------------------------------------------------------- start

bool CSwcCoordDistributor::startBehavior() {
  const bool started = OMReactive::startBehavior();
  // A failed start is traced, but the axes and strategies are still set up below; the caller
  // learns of it from the result.
  if (!started) traceLine(TCSI::eTraceWarning, " CSwcCoordDistributor::startBehavior() failed !!!");
  if (const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
      configuration != nullptr) {
    axes().setNotifyDifferentMaxTraversingRangeOnly(configuration->getNotifyDifferentMaxTraversingRangeOnly());
    if (CSwcLogicalAxis* tension = axes().getThreadTension(); tension != nullptr) {
      tension->setMappingIsActive(configuration->getMappingSewThreadTensionToVyxThreadTensionIsActive());
    }
    if (CSwcLogicalAxis* pressure = axes().getPresserFootPressure(); pressure != nullptr) {
      pressure->setMappingIsActive(
          configuration->getMappingSewPresserFootPressureToVyxPresserFootPressureIsActive());
    }
  }
  // Has to follow construction, as it looks the configured name up among the strategies built
  // there. An unknown name leaves no shifter at all.
  selectShifterStrategyByName();
  // An empty parameter is passed on purpose: it reaches the processor's tie-up stitch setting
  // without a value to apply.
  passParameterToProcessor(PARI::TParameterConstPtr());
  return started;
}

bool CSwcCoordDistributor::configure() {
  bool loaded = myRegularPractical->loadTables();
  // The call stands left of the && so that this table is loaded even when an earlier one failed;
  // the result is true when the four loads succeed.
  loaded = myOffsetX->loadTables() && loaded;
  loaded = myDirectionOnly->loadTables() && loaded;
  loaded = myDirectionAndScalings->loadTables() && loaded;
  if (const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
      configuration != nullptr) {
    // Region, securing-stitch flag and skip mark are kept in each getter separately. What was set
    // on one is not seen by the other after a switch.
    myActiveCommandGetter = configuration->getEnableGetSeparatedCoords()
                                ? static_cast<ISwcCommandGetter*>(myCommandGetter.get())
                                : static_cast<ISwcCommandGetter*>(myCommandGetterMixedSystem.get());
  }
  return loaded;
}

// ---------------------------------------------------------------- statechart

void CSwcCoordDistributor::enterSilentMode() {
  // The triggered operations take their event inside the call, so the state has changed and its
  // action has run on return. The do... requests below are queued instead.
  SYM::takeTriggered<SYM::TTriggeredEvent<toEnterSilentMode_CSwcCoordDistributor_Event>>(*this);
}
void CSwcCoordDistributor::exitSilentMode() {
  SYM::takeTriggered<SYM::TTriggeredEvent<toExitSilentMode_CSwcCoordDistributor_Event>>(*this);
}
void CSwcCoordDistributor::notifyEnterAbsoluteCoordsWindow() {
  SYM::takeTriggered<SYM::TTriggeredEvent<toNotifyEnterAbsoluteCoordsWindow_CSwcCoordDistributor_Event>>(*this);
}
void CSwcCoordDistributor::notifyEnterRelativeCoordsWindow() {
  SYM::takeTriggered<SYM::TTriggeredEvent<toNotifyEnterRelativeCoordsWindow_CSwcCoordDistributor_Event>>(*this);
}
void CSwcCoordDistributor::startCurrentCombination() {
  SYM::takeTriggered<SYM::TTriggeredEvent<toSWCStartCurrentCombination_CSwcCoordDistributor_Event>>(*this);
}

// Queues a request event. If one of the same kind is pending, the new one is dropped together with
// its value: with -1 waiting, a request for 3 changes nothing and -1 is carried out.
template <class TEvent>
void CSwcCoordDistributor::request(std::int32_t value) {
  // One request of a kind at a time: a pending one already asks for it.
  if (TEvent::getPendingCount() != 0) return;
  auto* ev = new TEvent(value);
  // A sent event belongs to the framework and must not be touched again. One that could not be
  // sent is still ours and is deleted before the assertion.
  if (OMReactive::send(ev)) return;
  delete ev;
  TCSI::assertThat(false, kSwcCoordDistributorSource);
}

void CSwcCoordDistributor::doUpdateCurrentStitch(std::int32_t stitch) { request<evSwcUpdateCurrentStitch>(stitch); }
// A separate event type, so it has its own pending count and can wait beside an ordinary update.
// It also skips the veto test in onSewing().
void CSwcCoordDistributor::doUpdateCurrentStitchImmediately(std::int32_t stitch) {
  request<evSwcUpdateCurrentStitchImmediately>(stitch);
}
void CSwcCoordDistributor::doReleaseDedicatedTieUpStitches(std::int32_t count) {
  request<evSwcReleaseDedicatedTieUpStitches>(count);
}

oxf::TakeEventStatus CSwcCoordDistributor::onSewing(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toSWCStartCurrentCombination_CSwcCoordDistributor_Event:
      // A vetoed start is answered as not consumed; nothing is kept here for later.
      if (mySewingController->isUpdateInWindowVetoed()) return oxf::eEventNotConsumed;
      return transition(mySewing, [this] { myActiveCommandGetter->startCombination(myCurrentCommand); });
    case evSwcUpdateCurrentStitch_id: {
      // The veto holds back the ordinary update but not the immediate one below.
      if (mySewingController->isUpdateInWindowVetoed()) return oxf::eEventNotConsumed;
      const std::int32_t stitch = static_cast<evSwcUpdateCurrentStitch&>(ev).getValue();
      return transition(mySewing, [this, stitch] { updateCurrentStitch(stitch); });
    }
    case evSwcUpdateCurrentStitchImmediately_id: {
      const std::int32_t stitch = static_cast<evSwcUpdateCurrentStitchImmediately&>(ev).getValue();
      return transition(mySewing, [this, stitch] { updateCurrentStitch(stitch); });
    }
    case evSwcReleaseDedicatedTieUpStitches_id: {
      const std::int32_t count = static_cast<evSwcReleaseDedicatedTieUpStitches&>(ev).getValue();
      return transition(mySewing, [this, count] { handleReleaseDedicatedTieUpStitches(count); });
    }
    default:
      return oxf::eEventNotConsumed;
  }
}

// The window instants are handled in the active state. In silent they are not consumed, so no
// command is fetched and no feed is handed out.
oxf::TakeEventStatus CSwcCoordDistributor::onActive(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case toEnterSilentMode_CSwcCoordDistributor_Event:
      // The block is a static switch of the axis class, so it covers the other axes too and stays
      // until onSilent() releases it.
      return transition(mySilent, [] { CSwcLogicalAxis::setAxesMayMove(false); });
    case toNotifyEnterAbsoluteCoordsWindow_CSwcCoordDistributor_Event:
      return transition(myActive, [this] { enterAbsoluteCoordsWindow(); });
    case toNotifyEnterRelativeCoordsWindow_CSwcCoordDistributor_Event:
      return transition(myActive, [this] { enterRelativeCoordsWindow(); });
    default:
      return oxf::eEventNotConsumed;
  }
}

oxf::TakeEventStatus CSwcCoordDistributor::onSilent(oxf::OMEvent& ev) {
  if (ev.getId() != toExitSilentMode_CSwcCoordDistributor_Event) return oxf::eEventNotConsumed;
  return transition(myActive, [] { CSwcLogicalAxis::setAxesMayMove(true); });
}

// ---------------------------------------------------------------- window instants

void CSwcCoordDistributor::enterAbsoluteCoordsWindow() {
  // From here on the needle still belongs to the stitch being sewn; insertTieUpStitches() uses
  // this flag to decide whether the needle must be moved back.
  myAbsoluteCoordsDistributed = false;
  // With separated commands this converts the current command to its relative form, so it must
  // come before the feeds are read. With the mixed system it does nothing.
  myActiveCommandGetter->prepareRelativeCommand(myCurrentCommand);
  if (!myCurrentCommand.isNull()) processRelativeCoords(myCurrentCommand);
  // The mark was set when the command was fetched. It is taken and cleared before the clutch is
  // switched, so one move command engages the clutch for one stitch.
  const bool clutchStitch = myNeedleBarClutchState;
  myNeedleBarClutchState = false;
  applyNeedleBarClutch(clutchStitch);
  mySewingController->setTestPin2(false);
}

void CSwcCoordDistributor::enterRelativeCoordsWindow() {
  // Starts as true so that a machine without a clutch axis takes the needle positions below.
  bool clutched = true;
  if (CSwcLogicalAxis* clutch = axes().getNeedleBarClutch(); clutch != nullptr) {
    clutch->getNeedleBarClutchState(clutched);
  }
  if (clutched) {
    // Remembers where the needle is for the present stitch. It has to happen before the next
    // command is processed, because that moves the axis and its last value then belongs to the
    // following stitch. lastCommandWithPenetration() relies on it.
    myNeedlePositionXActual = lastValue(axes().getNeedlePositionX());
    myNeedlePositionYActual = lastValue(axes().getNeedlePositionY());
  }
  // In the mixed system this runs the whole trigger, including the balancing, and sets
  // myNeedleBarClutchState for the new command; the test below therefore sees the new stitch's
  // kind.
  myActiveCommandGetter->getNextCommand(myCurrentCommand);
  if (!myCurrentCommand.isNull()) processAbsoluteCoords(myCurrentCommand);
  // The needle moves are flushed ahead of the reading and publishing that follow.
  mySewingController->flushMsgBusClient();
  // A clutch stitch publishes no penetration. Without a needle axis the published value is 0.
  if (!myNeedleBarClutchState) {
    float actual = 0.0F;
    if (CSwcLogicalAxis* needle = axes().getNeedlePositionX(); needle != nullptr) {
      (void)needle->readActualValue(actual);
    }
    mySewingController->publishParameter(
        PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_LAST_NPX_PENETRATION, new PARI::CVariant(actual))));
  }
  mySewingController->setTestPin2(false);
  std::int32_t patterns = 0;
  std::int32_t segments = 0;
  std::int32_t actions = 0;
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor(); sewingProcessor != nullptr) {
    (void)sewingProcessor->getCurrentChildCounts(patterns, segments, actions);
  }
  // With three or more actions the index is not published here. If there is no processor the count
  // stays 0 and it is published.
  if (actions < 3) mySewingController->publishElementPointerIndex();
  // Set at the very end, when the needle has been sent to the new position and the feeds of that
  // command are still outstanding.
  myAbsoluteCoordsDistributed = true;
}

void CSwcCoordDistributor::applyNeedleBarClutch(bool engage) {
  CSwcLogicalAxis* clutch = axes().getNeedleBarClutch();
  if (clutch == nullptr) return;
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  // Either the controller or the processor can make the clutch involved. The axis is told so
  // before it is switched.
  const bool involved = mySewingController->isNeedleBarClutchRequired() ||
                        (sewingProcessor != nullptr && sewingProcessor->isNeedleBarClutchInvolved());
  clutch->setMyIsNeedleBarClutchInvolved(involved);
  clutch->setNeedleBarClutch(engage);
}

// ---------------------------------------------------------------- distribution

void CSwcCoordDistributor::processAbsoluteCoords(const USPI::TDualLayeredCommandPtr& command) {
  const auto x = static_cast<float>(command->getMyAbsoluteX());
  CSwcLogicalAxis* needle = axes().getNeedlePositionX();
  // Must precede the move: the axis's last value is still the old position here, and the pair of
  // old and new X describes the needle stroke.
  if (myShifterStrategy != nullptr) myShifterStrategy->notifyNewNeedlePosition(lastValue(needle), x);
  move(needle, x);
  move(axes().getNeedlePositionY(), 0.0F);
  const USPI::TDualLayeredCommandPtr last = getLastCommand();
  if (!last.isNull()) {
    // The thread used is the straight distance between two penetrations, made of the needle's step
    // and the fabric's feed. A step of 2 with a last feed of X 1 and Y 4 gives across 3, along 4
    // and a consumption of 5 mm. Without a last command no consumption is reported.
    const double across = command->getMyXDistanceToNextAbsX() + last->getMyFabricFeedX();
    const double along = last->getMyFabricFeedY();
    const double consumption = std::sqrt(across * across + along * along);
    traceParts(TCSI::eTraceInfo, TCSI::eKindDefault, "ThreadConsumption = ", consumption, " mm",
               "  Achtung: Tacklo noch nicht berücksichtigt......");
    if (myShifterStrategy != nullptr) myShifterStrategy->notifyNewThreadConsumption(static_cast<float>(consumption));
  }
  traceAbsoluteTable(command);
}

void CSwcCoordDistributor::processRelativeCoords(const USPI::TDualLayeredCommandPtr& command) {
  move(axes().getFabricFeedX(), static_cast<float>(command->getMyFabricFeedX()));
  calcYPosition(command->getMyFabricFeedY());
  // The upper feed starts from the fabric feed, which may already contain the fabric balance, and
  // gets its own balance on a copy, so the command keeps the fabric value.
  auto upper = static_cast<float>(command->getMyFabricFeedY());
  balanceUpperFeedY(upper);
  move(axes().getUpperFeedY(), upper);
  traceRelativeTable(command);
}

void CSwcCoordDistributor::calcYPosition(double y) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  // If the current element has a measured length, the wanted feed is also written to the
  // correction parameter before the axis moves. Failures there are traced and do not stop the move
  // at the end.
  if (sewingProcessor != nullptr && !elementParameter(PARI::SEW_LMS_CURRENT_LENGTH).isNull()) {
    const PARI::TParameterConstPtr correction = elementParameter(PARI::SEW_LMS_CORRECTION);
    if (correction.isNull()) {
      traceLine(TCSI::eTraceWarning,
                "CActuationDriver::calcYPosition() --> setControlLinkValue( PARI::SEW_LMS_CORRECTION )  FAILED "
                "---> Parameter NOT supported by ControlLink");
    } else {
      // The parameter obtained is constant, so the new value is put on the temporary layer of a
      // copy.
      const PARI::TParameterPtr corrected(PARI::CParameter::clone(correction.get()));
      corrected->setTempFloat(static_cast<float>(y));
      if (!sewingProcessor->setControlLinkValue(corrected, nullptr, true, true, false, 2)) {
        traceLine(TCSI::eTraceWarning,
                  "CActuationDriver::calcYPosition() --> setControlLinkValue( PARI::SEW_LMS_CORRECTION )  failed  "
                  "ControlLink returned false");
      }
    }
  }
  move(axes().getFabricFeedY(), static_cast<float>(y));
}

void CSwcCoordDistributor::resetFeeds() {
  // The feeds are cleared in the command as well as on the axes. Otherwise the next
  // absolute-coordinates instant would send the command's old feeds again.
  if (!myCurrentCommand.isNull()) {
    myCurrentCommand->setMyFabricFeedX(0.0);
    myCurrentCommand->setMyFabricFeedY(0.0);
  }
  move(axes().getFabricFeedX(), 0.0F);
  calcYPosition(0.0);
}

// ---------------------------------------------------------------- balance

void CSwcCoordDistributor::balanceClutchStitch(const USPI::TDualLayeredCommandPtr& command) {
  // Kept until the next absolute-coordinates instant, which engages the clutch and clears the
  // mark.
  myNeedleBarClutchState = true;
  balanceFeeds(command);
}

void CSwcCoordDistributor::balanceStitch(const USPI::TDualLayeredCommandPtr& command) {
  myNeedleBarClutchState = false;
  balanceFeeds(command);
}

void CSwcCoordDistributor::balanceAndDistribute(const USPI::TDualLayeredCommandPtr& command) {
  // Without a current pattern nothing is moved. Otherwise position and feeds go out together,
  // without waiting for the window instants, and the clutch mark is left as it is.
  if (getCurrentPatternIndex() < 0) return;
  balanceFeeds(command);
  processAbsoluteCoords(command);
  processRelativeCoords(command);
}

// Adds the balance to the feeds inside the command itself. Balancing the same command a second
// time would add it again, so a command should pass here once.
void CSwcCoordDistributor::balanceFeeds(const USPI::TDualLayeredCommandPtr& command) {
  if (command.isNull()) return;
  double feedX = command->getMyFabricFeedX();
  balanceFabricFeedX(feedX);
  command->setMyFabricFeedX(feedX);
  double feedY = command->getMyFabricFeedY();
  balanceFabricFeedY(feedY);
  command->setMyFabricFeedY(feedY);
}

namespace {

// Whether the current action is balanced at all: always, unless the segment
// balances selectively and the action is not among those it balances.
bool isActionBalanced() {
  // A missing property counts as 0: a segment without selective balance has its actions balanced,
  // and in a selective one an action without the mark is left alone.
  if (numberOf(elementProperty(PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y)).value_or(0.0) == 0.0) return true;
  return numberOf(elementProperty(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED)).value_or(0.0) != 0.0;
}

// v + balance x 100 x resolution, within the limits.
void balanceFeed(double& value, std::int32_t balanceId, float resolution, float lower, float upper) {
  if (!isActionBalanced()) return;
  const std::optional<double> balance = elementNumber(balanceId);
  // Without a balance value the feed is neither changed nor limited.
  if (!balance) return;
  // A balance of 0.05 and a resolution of 0.1 add 0.5, so a feed of 2.0 becomes 2.5. With an upper
  // limit of 5, a feed of 4.8 ends at 5 instead of 5.3.
  value += *balance * 100.0 * static_cast<double>(resolution);
  if (value < lower) value = lower;
  if (value > upper) value = upper;
}

}  // namespace

void CSwcCoordDistributor::balanceFabricFeedX(double& value) {
  // Pattern type 44 carries its feeds as they must be sewn.
  if (numberOf(elementProperty(PARI::SEW_PATTERN_TYPE)).value_or(0.0) == 44.0) return;
  // Used when there is no feed axis to ask. Without a configuration the resolution is 0, so an
  // existing balance adds nothing and the feed is just limited.
  float lower = -1.08F;
  float upper = 1.08F;
  limitsOf(axes().getFabricFeedX(), lower, upper);
  const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
  balanceFeed(value, PARI::SEW_BALANCE_X, configuration != nullptr ? configuration->getBalanceXResolution() : 0.0F,
              lower, upper);
}

void CSwcCoordDistributor::balanceFabricFeedY(double& value) {
  // Returns before the limits are applied, as for the sideways feed.
  if (numberOf(elementProperty(PARI::SEW_PATTERN_TYPE)).value_or(0.0) == 44.0) return;
  float lower = -5.0F;
  float upper = 5.0F;
  limitsOf(axes().getFabricFeedY(), lower, upper);
  const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
  balanceFeed(value, PARI::SEW_BALANCE_Y, configuration != nullptr ? configuration->getBalanceYResolution() : 0.0F,
              lower, upper);
}

// Unlike the fabric feeds, the upper feed is balanced without asking for the pattern type or the
// selective marks. Without a processor the value is left untouched and unlimited.
void CSwcCoordDistributor::balanceUpperFeedY(float& value) {
  if (processor() == nullptr) return;
  float lower = -5.0F;
  float upper = 5.0F;
  limitsOf(axes().getUpperFeedY(), lower, upper);
  const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
  const float resolution = configuration != nullptr ? configuration->getBalanceYResolution() : 0.0F;
  const std::optional<double> balance = elementNumber(PARI::SEW_BALANCE_UPPER_Y);
  const float b = balance ? static_cast<float>(*balance * 100.0 * static_cast<double>(resolution)) : 0.0F;
  // The balance lengthens the feed in its own direction: with 0.5, a feed of 2 becomes 2.5 and one
  // of -2 becomes -2.5. Zero counts as forward.
  value = value < 0.0F ? value - b : value + b;
  if (value < lower) value = lower;
  if (value > upper) value = upper;
}

// ---------------------------------------------------------------- traversing ranges

void CSwcCoordDistributor::setMaxDifferenceCoords(float s1, float l1, float u1, float s2, float l2, float u2,
                                                  float s3, float l3, float u3, float s4, float l4, float u4,
                                                  bool force) {
  // The four groups of arguments belong to needle X, needle Y, fabric feed X and fabric feed Y in
  // that order; each holds the middle argument of the axis call first, then its lower and upper
  // limit.
  if (CSwcLogicalAxis* axis = axes().getNeedlePositionX(); axis != nullptr) axis->setMaxTraversingRange(l1, u1, s1, force);
  if (CSwcLogicalAxis* axis = axes().getNeedlePositionY(); axis != nullptr) axis->setMaxTraversingRange(l2, u2, s2, force);
  const double angle = orientationAngle();
  const bool balanced = elementNumber(PARI::SEW_BALANCE_X).value_or(0.0) != 0.0;
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  const bool unrestricted = sewingProcessor != nullptr && sewingProcessor->isFabricFeedXRangeUnrestricted();
  // A seam turned from the feed direction, or balanced sideways, needs the
  // whole sideways range.
  if ((angle <= 0.01 || angle >= 359.99) && !unrestricted && !balanced) {
    if (CSwcLogicalAxis* axis = axes().getFabricFeedX(); axis != nullptr) axis->setMaxTraversingRange(l3, u3, s3, force);
  } else {
    resetFabricFeedXRange(true);
  }
  if (CSwcLogicalAxis* axis = axes().getFabricFeedY(); axis != nullptr) axis->setMaxTraversingRange(l4, u4, s4, force);
  // The upper feed gets the fabric range with the upper balance added to both ends: -2 and 3 with
  // a balance of 0.5 become -2.5 and 3.5. This changes l4 and u4, so it has to stay behind the
  // fabric feed's call.
  balanceUpperFeedY(l4);
  balanceUpperFeedY(u4);
  if (CSwcLogicalAxis* axis = axes().getUpperFeedY(); axis != nullptr) axis->setMaxTraversingRange(l4, u4, s4, force);
}

void CSwcCoordDistributor::resetFabricFeedXRange(bool full) {
  CSwcLogicalAxis* axis = axes().getFabricFeedX();
  if (axis == nullptr) return;
  // Not full means a range of zero width.
  if (!full) {
    axis->setMaxTraversingRange(0.0F, 0.0F, 0.0F, false);
    return;
  }
  float lower = 0.0F;
  float upper = 0.0F;
  axis->getMaxValueLowerMm(lower);
  axis->getMaxValueUpperMm(upper);
  // The third value is half the span: limits of -1.08 and 1.08 give 1.08.
  axis->setMaxTraversingRange(lower, upper, (upper - lower) / 2.0F, false);
}

// ---------------------------------------------------------------- needle bar

bool CSwcCoordDistributor::fitCommandToNeedleBarRanges(const USPI::TDualLayeredCommandPtr& command, bool adjust) {
  // An empty command does not fit. Otherwise X is written back even when the fit fails, so the
  // result has to be read from the return value and not from the command.
  if (command.isNull()) return false;
  double x = command->getMyAbsoluteX();
  bool adjusted = false;
  const bool fits = fitToNeedleBarRanges(x, adjust, adjusted);
  command->setMyAbsoluteX(x);
  return fits;
}

bool CSwcCoordDistributor::fitToNeedleBarRanges(double& value, bool adjust, bool& adjusted) {
  // The namespace is needed: inside the class the plain name finds this member, which takes other
  // arguments.
  return SWC::fitToNeedleBarRanges(*mySewingController, value, adjust, adjusted);
}

void CSwcCoordDistributor::setDeclutchEnabled(bool enabled) {
  if (enabled == myIsDeclutchEnabled) return;
  // Remembered before the axis is looked up, so applyDeclutchEnabled() can pass it on later even
  // if there is no axis now.
  myIsDeclutchEnabled = enabled;
  CSwcLogicalAxis* clutch = axes().getNeedleBarClutch();
  if (clutch == nullptr) return;
  if (enabled) {
    (void)clutch->enableDeclutch();
    return;
  }
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  // Declutching stays possible as long as the processor still involves the clutch, although the
  // remembered wish is already false.
  if (sewingProcessor == nullptr || !sewingProcessor->isNeedleBarClutchInvolved()) (void)clutch->disableDeclutch();
}

void CSwcCoordDistributor::enableDeclutchIfInvolved() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  CSwcLogicalAxis* clutch = axes().getNeedleBarClutch();
  // Acts on the axis alone; the remembered wish is not changed.
  if (sewingProcessor != nullptr && clutch != nullptr && sewingProcessor->isNeedleBarClutchInvolved()) {
    (void)clutch->enableDeclutch();
  }
}

void CSwcCoordDistributor::applyDeclutchEnabled() {
  // Sends the remembered wish to the axis without the tests for a change or for the processor's
  // need that setDeclutchEnabled() makes.
  CSwcLogicalAxis* clutch = axes().getNeedleBarClutch();
  if (clutch == nullptr) return;
  (void)(myIsDeclutchEnabled ? clutch->enableDeclutch() : clutch->disableDeclutch());
}

void CSwcCoordDistributor::saveNeedleBarClutch() {
  CSwcLogicalAxis* clutch = axes().getNeedleBarClutch();
  if (clutch == nullptr) return;
  bool clutched = false;
  // Both states are read and stored in the axis before anything is switched off; read afterwards,
  // they would describe the switched-off clutch. restoreNeedleBarClutch() takes them from there.
  clutch->getNeedleBarClutchState(clutched);
  const bool involved = clutch->getMyIsNeedleBarClutchInvolved();
  clutch->setMyNeedleBarClutchHasToBeEnabled(involved);
  clutch->setMyNeedleBarClutchHasToBeEngaged(clutched);
  clutch->setNeedleBarClutch(false);
  (void)clutch->disableDeclutch();
}

void CSwcCoordDistributor::restoreNeedleBarClutch() {
  CSwcLogicalAxis* clutch = axes().getNeedleBarClutch();
  if (clutch == nullptr) return;
  (void)(clutch->getMyNeedleBarClutchHasToBeEnabled() ? clutch->enableDeclutch() : clutch->disableDeclutch());
  // Comes after declutching has been enabled or disabled again, the reverse of the order used when
  // saving.
  clutch->setNeedleBarClutch(clutch->getMyNeedleBarClutchHasToBeEngaged());
}

void CSwcCoordDistributor::setDefaultAxisFlag(bool flag) {
  if (CSwcLogicalAxis* axis = axes().getDefaultAxis(); axis != nullptr) axis->setKLVSendingIsBlocked(flag);
}

// ---------------------------------------------------------------- regions, updates, processor requests

bool CSwcCoordDistributor::isInWindow() { return myActiveCommandGetter->getCoordRegion() == 1; }

// Stored in the active getter, where the next update request reads it to choose its scenario.
void CSwcCoordDistributor::setInWindow(bool inWindow) { myActiveCommandGetter->setCoordRegion(inWindow); }

void CSwcCoordDistributor::setKLVInsertSecuringStitchesIsActive(bool active) {
  // While active, the mixed getter's trigger returns an empty command, so the relative-coordinates
  // instant moves no needle.
  myActiveCommandGetter->setKLVInsertSecuringStitchesIsActive(active);
}

void CSwcCoordDistributor::updateCurrentStitch(std::int32_t stitch) {
  // The getter may replace the current command through the reference.
  myActiveCommandGetter->updateCurrentStitch(myCurrentCommand, stitch);
  // Receives the parameter the pressure came from; it is not needed here.
  PARI::TParameterConstPtr source;
  move(axes().getPresserFootPressure(), getPresserFootPressure(source));
}

void CSwcCoordDistributor::doUpdatePresserFootPressure(float pressure) {
  move(axes().getPresserFootPressure(), pressure);
}

void CSwcCoordDistributor::doUpdateThreadTension() {
  const std::optional<double> tension = elementNumber(PARI::SEW_THREAD_TENSION);
  CSwcLogicalAxis* axis = axes().getThreadTension();
  if (!tension || axis == nullptr) return;
  // The value must be set first, since the move that follows carries none.
  axis->setMyThreadTensionValue(static_cast<float>(*tension));
  axis->doMove();
}

void CSwcCoordDistributor::doUpdateUpperFeedY() {
  if (myCurrentCommand.isNull()) return;
  // Works on a copy, so the balanced upper value does not get into the command's fabric feed.
  auto upper = static_cast<float>(myCurrentCommand->getMyFabricFeedY());
  balanceUpperFeedY(upper);
  move(axes().getUpperFeedY(), upper);
}

void CSwcCoordDistributor::notifyCommandSupplier() {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor(); sewingProcessor != nullptr) {
    sewingProcessor->notifySupplier(0, 0, 0);
  }
}

void CSwcCoordDistributor::passParameterToProcessor(const PARI::TParameterConstPtr& parameter) {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor(); sewingProcessor != nullptr) {
    sewingProcessor->applyTieUpStitchParameter(parameter);
  }
}

bool CSwcCoordDistributor::takePendingFeed() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  double x = 0.0;
  double y = 0.0;
  // False means that the processor had no feed to take over, and the axes and the supplier mark
  // are left alone. Otherwise the feed it returned is sent at once, the Y part with the length
  // correction.
  if (sewingProcessor == nullptr || !sewingProcessor->stopTieUpStitches(x, y)) return false;
  move(axes().getFabricFeedX(), static_cast<float>(x));
  calcYPosition(y);
  sewingProcessor->setSupplierMark(false);
  return true;
}

void CSwcCoordDistributor::clearPendingFeed() {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor(); sewingProcessor != nullptr) {
    sewingProcessor->clearPendingFeed();
  }
}

void CSwcCoordDistributor::disableAxisMoves() { CSwcLogicalAxis::setAxesMayMove(false); }
void CSwcCoordDistributor::enableAxisMoves() { CSwcLogicalAxis::setAxesMayMove(true); }

bool CSwcCoordDistributor::getSupplierState() {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  return sewingProcessor != nullptr && sewingProcessor->getSupplierState();
}

void CSwcCoordDistributor::setSupplierMark(bool mark) {
  if (USPI::IUniversalSewingProcessor* sewingProcessor = processor(); sewingProcessor != nullptr) {
    sewingProcessor->setSupplierMark(mark);
  }
}

void CSwcCoordDistributor::clearSupplierMark() { setSupplierMark(false); }

void CSwcCoordDistributor::handleRestartSegment(std::int32_t stitch) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  // The second argument is true when no change is pending at the controller. The history size is
  // set after the restart.
  sewingProcessor->restartRegularSewing(stitch, !mySewingController->getPendingChangeFlag());
  if (const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
      configuration != nullptr) {
    sewingProcessor->setMaxHistoryStitches(configuration->getBackSteppingHistorySize());
  }
}

// ---------------------------------------------------------------- tie-up stitches

USPI::TDualLayeredCommandPtr CSwcCoordDistributor::lastCommandWithPenetration() {
  // The callers have to expect an empty result when there is no last command.
  if (myLastCommand.isNull()) return {};
  const USPI::TDualLayeredCommandPtr clone = myLastCommand->clone();
  double penetration = myNeedlePositionXActual;
  // The remembered position is a float, and widening it to double brings in digits that were not
  // there: 1.2 becomes about 1.20000005. Rounding to thousandths removes them.
  helpers::roundToMultiple(penetration, 0.001);
  // Set on the clone, so the last command itself keeps its values.
  clone->setPenetrationX(penetration);
  return clone;
}

void CSwcCoordDistributor::publishTieUpStitches() {
  const std::optional<double> pending = lastPublished(PARI::SEW_TIE_UP_STITCHES);
  // Read before the release, so the number sent afterwards is the one that was pending then. Zero
  // or nothing pending needs neither step.
  if (!pending || *pending <= 0.0) return;
  releaseDedicatedTieUpStitches(0);
  (void)CMsgPARParameterChangedSender::send(
      longParameter(PARI::SEW_TIE_UP_STITCHES, static_cast<std::int32_t>(*pending)));
}

void CSwcCoordDistributor::handleReleaseDedicatedTieUpStitches(std::int32_t count) {
  // The clutch and the current stitch are dealt with first and the feeds set to zero, so that the
  // processor takes over from a standing fabric. The processor gets a clone and cannot change the
  // last command.
  mySewingController->setDeclutchEnabled(false);
  (void)mySewingController->doUpdateCurrentStitch(-1, false);
  resetFeeds();
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  sewingProcessor->releaseDedicatedTieUpStitches(
      count, myLastCommand.isNull() ? USPI::TDualLayeredCommandPtr() : myLastCommand->clone());
}

void CSwcCoordDistributor::insertTieUpStitches(bool fromCurrent, const PARI::TParameterConstPtr& parameter,
                                               std::int32_t count) {
  // Kept as a copy until finishTieUpStitches() publishes it.
  myTieUpParameter = parameter.isNull()
                         ? PARI::TParameterConstPtr()
                         : PARI::TParameterConstPtr(PARI::CParameter::clone(parameter.get()));
  // Comes before the current command is cloned, so a clone made from it carries zero feeds.
  resetFeeds();
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  if (fromCurrent) {
    if (myCurrentCommand.isNull()) return;
    const USPI::TDualLayeredCommandPtr clone = myCurrentCommand->clone();
    // The mark tells the two starting points apart: 1 for the current command, 0 for the last one.
    clone->setTieUpMark(1);
    sewingProcessor->insertTieUpStitches(clone, clone, count);
    return;
  }
  const USPI::TDualLayeredCommandPtr clone = lastCommandWithPenetration();
  if (clone.isNull()) return;
  clone->setTieUpMark(0);
  // The needle has not been sent to the next stitch yet, so one command serves as both arguments
  // and no move is needed.
  if (!myAbsoluteCoordsDistributed) {
    sewingProcessor->insertTieUpStitches(clone, clone, count);
    return;
  }
  // The needle has already gone on to the next stitch's position: it goes
  // back to where it went down, from where the tie-up stitches start.
  clone->setMyAbsoluteX(clone->getPenetrationX());
  move(axes().getNeedlePositionX(), static_cast<float>(clone->getPenetrationX()));
  // The first command starts at the penetration; the second is a fresh clone of the last command
  // with its own X.
  sewingProcessor->insertTieUpStitches(clone, myLastCommand->clone(), count);
}

void CSwcCoordDistributor::prepareTieUpStitches() {
  // Zero is remembered here, so finishing publishes a tie-up count of 0.
  myTieUpParameter = longParameter(PARI::VYX_TIE_UP_STITCHES, 0);
  resetFeeds();
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor != nullptr) sewingProcessor->prepareTieUpStitches(lastCommandWithPenetration());
}

void CSwcCoordDistributor::finishTieUpStitches() {
  (void)CMsgPARChangeParameterSender::send(longParameter(PARI::VYX_TIE_UP_STITCHES, 0));
  // The remembered parameter is published once and then dropped, so a second call publishes
  // nothing.
  if (!myTieUpParameter.isNull()) {
    mySewingController->publishParameter(PARI::TParameterConstPtr(PARI::CParameter::clone(myTieUpParameter.get())));
  }
  myTieUpParameter = PARI::TParameterConstPtr();
  setSupplierMark(false);
  // The next stitch the mixed getter fetches is then not added to the segment length.
  myActiveCommandGetter->setSkipStitchLength(true);
}

void CSwcCoordDistributor::handOverLastCommand(std::int32_t count) {
  USPI::IUniversalSewingProcessor* sewingProcessor = processor();
  if (sewingProcessor == nullptr) return;
  // The last command goes along with its real penetration as a clone, and is empty when there is
  // none; the current command is passed as it is.
  sewingProcessor->handOverLastCommand(lastCommandWithPenetration(), myCurrentCommand, count);
  sewingProcessor->setSupplierMark(false);
}

// ---------------------------------------------------------------- thread tension

void CSwcCoordDistributor::applyThreadTension() {
  const PARI::TParameterConstPtr tension = elementParameter(PARI::SEW_THREAD_TENSION);
  if (tension.isNull()) return;
  // If the choice was never published, the present handler stays.
  if (const std::optional<double> shown = lastPublished(PARI::SEW_SHOW_THREAD_TENSION_STRATEGY); shown) {
    myThreadTensionHandler = *shown != 0.0 ? static_cast<ISwcThreadTensionHandler*>(myTransparentStrategy.get())
                                           : static_cast<ISwcThreadTensionHandler*>(myHiddenStrategy.get());
  }
  if (!myThreadTensionHandler->isActive()) return;
  double value = numberOf(tension).value_or(0.0);
  double emphasis = 1.0;
  bool ok = true;
  if (myShifterStrategy == nullptr) {
    // Without a shifter the tension starts from the default of the inherited parameter. If that
    // has no number, the element's own value stays.
    USPI::IUniversalSewingProcessor* sewingProcessor = processor();
    const PARI::TParameterConstPtr inherited =
        sewingProcessor != nullptr ? sewingProcessor->getParameter(PARI::SEW_THREAD_TENSION, -1, -1, -1, true)
                                   : PARI::TParameterConstPtr();
    if (numberOf(inherited)) value = numberOf(inherited, PARI::DEFAULT).value_or(value);
  } else {
    // Value and emphasis are passed by reference and handed from strategy to strategy. The call
    // stands left of the && so that a strategy still runs when an earlier one failed.
    ok = myShifterStrategy->adjustThreadTension(value, emphasis) && ok;
  }
  if (myDirectionalStrategy != nullptr) ok = myDirectionalStrategy->adjustThreadTension(value, emphasis) && ok;
  // The offset is reserved for seams that are not tilted and have stitches narrow enough for their
  // length, and it needs a shifter before it.
  if (lastPublishedTrue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_LMR_IS_ACTIV) && myOffsetStrategy != nullptr &&
      !mySewingController->isOrientationAngleTilted(10.0) && isStepStitchRatioReached() &&
      myShifterStrategy != nullptr) {
    ok = myOffsetStrategy->adjustThreadTension(value, emphasis) && ok;
  }
  // One failed strategy is enough to keep the present tension: nothing is applied or published.
  if (!ok) return;
  myThreadTensionHandler->applyTension(value, emphasis);
  myThreadTensionHandler->publishTension(value, emphasis);
}

bool CSwcCoordDistributor::isStepStitchRatioReached() {
  const std::optional<double> ratio = lastPublished(PARI::SEW_STEP_STITCH_RECOGNITION_SL_SW_RATIO);
  const std::optional<double> scaleX = elementNumber(PARI::SEW_SCALE_X);
  const std::optional<double> scaleY = elementNumber(PARI::SEW_SCALE_Y);
  // The three numbers are needed together; a missing one counts as not reached.
  if (!ratio || !scaleX || !scaleY) return false;
  float upper = 0.0F;
  float lower = 0.0F;
  if (CSwcLogicalAxis* needle = axes().getNeedlePositionX(); needle != nullptr) {
    needle->getMaxValueUpperMm(upper);
    needle->getMaxValueLowerMm(lower);
  }
  const double width = static_cast<double>(upper) - static_cast<double>(lower);
  float length = 0.0F;
  if (CSwcLogicalAxis* feed = axes().getFabricFeedY(); feed != nullptr) feed->getMaxValueUpperMm(length);
  const double along = *scaleY * static_cast<double>(length);
  // Rules out a division by zero, which would come from a scale of 0 or a missing feed axis.
  if (along <= 0.0) return false;
  // The ratio is a percentage. With scale X 0.1 and a needle width of 9 the stitch is 0.9 wide;
  // with scale Y 0.5 and a feed limit of 5 it is 2.5 long. That gives 0.36, which reaches a ratio
  // of 40.
  return (*scaleX * width) / along <= *ratio / 100.0;
}

void CSwcCoordDistributor::selectShifterStrategyByName() {
  const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
  if (configuration == nullptr) return;
  const std::string name = configuration->getDefaultThreadTensionShifter();
  struct SNamed {
    const char* name;
    ISwcThreadTensionShifter* strategy;
  };
  const SNamed named[] = {
      {"TTSNeedlePositionControlled", myNeedlePosition.get()},
      {"TTSTovelStrategyNeedleStrokeControlled", myTovelNeedleStroke.get()},
      {"TTSSignedNeedleStrokeControlled", mySignedNeedleStroke.get()},
      {"TTSUnsignedNeedleStrokeControlled", myUnsignedNeedleStroke.get()},
      {"TTShifterEmpiricalStrategyNeedleStrokeControlled", myEmpiricalNeedleStroke.get()},
      {"TTShifterEmpiricalStrategyScaleXControlled", myEmpiricalScaleX.get()},
      {"TTShifterEmpiricalStrategyThreadConsumptionControlled", myEmpiricalThreadConsumption.get()},
  };
  // Cleared before the search, so an unknown name ends without a shifter. Without a configuration
  // the method has already returned and the old choice stays.
  myShifterStrategy = nullptr;
  for (const SNamed& entry : named) {
    if (name == entry.name) myShifterStrategy = entry.strategy;
  }
  if (myShifterStrategy != nullptr) {
    myShifterStrategy->setEmphasis(configuration->getDefaultThreadTensionShifterEmphasis());
  }
}

void CSwcCoordDistributor::selectShifterStrategy(const PARI::TParameterConstPtr& parameter) {
  // Sets the configured default first. A kind whose shifter is switched off below then keeps this
  // default, and so does a parameter without a number.
  selectShifterStrategyByName();
  if (CSwcLogicalAxis* tension = axes().getThreadTension(); tension != nullptr) tension->reset();
  const CSwcConfiguration* configuration = mySewingController->getItsCSwcConfiguration();
  if (const std::optional<double> kind = numberOf(parameter); kind && configuration != nullptr) {
    switch (static_cast<std::int32_t>(*kind)) {
      case 1:
        if (configuration->getStepStitchTTShifterIsEnabled()) myShifterStrategy = myScaleYOnlyStep.get();
        break;
      case 2:
        if (configuration->getPracticalStitchTTShifterIsEnabled()) myShifterStrategy = myScaleXOnlyPractical.get();
        break;
      case 3:
        if (configuration->getDecorativeStitchTTShifterIsEnabled()) myShifterStrategy = myDecorative.get();
        break;
      case 4:
        if (lastPublishedTrue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_SL_SW_IS_ACTIV)) {
          // The regular shifter gets its starting scales before it is chosen and activated.
          myRegularPractical->initLastScales();
          myShifterStrategy = myRegularPractical.get();
        }
        break;
      default:
        // An unlisted kind, 0 for example, works without a shifter, and applyThreadTension() falls
        // back on the inherited default.
        myShifterStrategy = nullptr;
        break;
    }
  }
  if (myShifterStrategy != nullptr) myShifterStrategy->activate();
}

void CSwcCoordDistributor::selectDirectionalStrategy(const PARI::TParameterConstPtr& parameter) {
  // Cleared first, so the early returns below leave no directional strategy active.
  myDirectionalStrategy = nullptr;
  const std::optional<double> kind = numberOf(parameter);
  if (!kind) return;
  ISwcTTShifterStrategyDirectionalSewing* chosen = nullptr;
  switch (static_cast<std::int32_t>(*kind)) {
    case 5:
      chosen = myDirectionAndScalings.get();
      break;
    case 4:
      chosen = myDirectionOnly.get();
      break;
    default:
      return;
  }
  // The kind alone is not enough; directional sewing must also have been published as active.
  if (!lastPublishedTrue(PARI::SEW_TT_STRATEGY_DEPENDING_ON_DIRECTIONAL_SEWING_IS_ACTIV) || chosen == nullptr) return;
  myDirectionalStrategy = chosen;
  const PARI::TParameterConstPtr angle = elementParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE);
  // Gives the controller the pattern's present angle at the moment of the choice.
  if (numberOf(angle)) mySewingController->setOrientationAngle(angle);
}

void CSwcCoordDistributor::notifyOrientationAngleChanged(const PARI::TParameterConstPtr& parameter) {
  // Without a directional strategy the control link is not updated either.
  if (myDirectionalStrategy == nullptr) return;
  myDirectionalStrategy->notifyOrientationAngleChanged(parameter);
  (void)mySewingController->updateControlLink(parameter);
}

// ---------------------------------------------------------------- coordinate tables

void CSwcCoordDistributor::traceAbsoluteTable(const USPI::TDualLayeredCommandPtr& command) {
  // Returns before the count, so it advances only while the trace is enabled.
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  getCurrentElementIndexes(&pattern, &segment, &action);
  // A new pattern or segment starts again at 1; a new action within the same segment goes on
  // counting.
  if (pattern != theTraceTableCount.pattern || segment != theTraceTableCount.segment) {
    theTraceTableCount.count = 0;
    theTraceTableCount.pattern = pattern;
    theTraceTableCount.segment = segment;
  }
  ++theTraceTableCount.count;
  const bool isMove = command->getMyCommandType() == USPI::eDualLayeredMove;
  // The trace kind tells moves from sewn stitches.
  const std::int32_t kind = isMove ? TCSI::eKindIn : TCSI::eKindOut;
  std::string title;
  mySewingController->getCurrentPatternTitle(title);
  traceLine(TCSI::eTraceInfo, kind,
            "--- processAbsCoords() -------- Title: " + (title.empty() ? std::string("undefined") : title));
  traceLine(TCSI::eTraceInfo, kind, "  Pat  Seg  Act                 Axis-Coords   Tacklo   Segment-Length");
  const std::optional<double> scaleX = elementNumber(PARI::SEW_SCALE_X);
  traceLine(TCSI::eTraceInfo, kind,
            "coords " + format("%4d", pattern) + format("%5d", segment) + format("%5d", action) + "   ScaleX " +
                helpers::formatFixed(scaleX.value_or(-1.0), 3, 5) + "   NPX  " +
                helpers::formatFixed(command->getMyAbsoluteX(), 3, 6) +
                (isMove ? "      ON   " : "     OFF   ") + format("%17d", theTraceTableCount.count));
  traceLine(TCSI::eTraceInfo, kind,
            "                                NPY    none   TTA  " +
                helpers::formatFixed(static_cast<double>(lastValue(axes().getThreadTension())), 3, 6) +
                "   Achtung, das ist immer ein alter Wert....weil hier noch nicht berechnet...");
  traceLine(TCSI::eTraceInfo, kind, "--------------------------------------------------------------- done ---");
}

void CSwcCoordDistributor::traceRelativeTable(const USPI::TDualLayeredCommandPtr& command) {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  std::int32_t pattern = -1;
  std::int32_t segment = -1;
  std::int32_t action = -1;
  getCurrentElementIndexes(&pattern, &segment, &action);
  const bool isMove = command->getMyCommandType() == USPI::eDualLayeredMove;
  const std::int32_t kind = isMove ? TCSI::eKindIn : TCSI::eKindOut;
  std::string title;
  mySewingController->getCurrentPatternTitle(title);
  traceLine(TCSI::eTraceInfo, kind,
            "--- processRelCoords() -------- Title: " + (title.empty() ? std::string("undefined") : title));
  traceLine(TCSI::eTraceInfo, kind, "  Pat  Seg  Act                 Axis-Coords   Tacklo   Segment-Length");
  // A missing scale is shown as -1, which keeps it apart from a scale of 0.
  const std::optional<double> scaleY = elementNumber(PARI::SEW_SCALE_Y);
  traceLine(TCSI::eTraceInfo, kind,
            "coords " + format("%4d", pattern) + format("%5d", segment) + format("%5d", action) + "   ScaleY " +
                helpers::formatFixed(scaleY.value_or(-1.0), 3, 5) + "   FFX  " +
                helpers::formatFixed(command->getMyFabricFeedX(), 3, 6) +
                (isMove ? "     ON        " : "     OFF       ") + "LMS-Value    " +
                helpers::formatFixed(numberOf(elementParameter(PARI::SEW_LMS_CURRENT_LENGTH)).value_or(0.0), 3, 9) + "mm");
  traceLine(TCSI::eTraceInfo, kind,
            std::string(29, ' ') + "   FFY  " + helpers::formatFixed(command->getMyFabricFeedY(), 3, 6) +
                std::string(15, ' ') +
                "AccumulatedY " +
                helpers::formatFixed(numberOf(elementParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH)).value_or(0.0), 3, 9) +
                "mm");
  traceLine(TCSI::eTraceInfo, kind,
            "----------------------------------------------------------------------------- done ---");
}

}  // namespace SWC
