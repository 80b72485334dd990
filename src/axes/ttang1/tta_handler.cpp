/*
 * Turns tension requests into queued stepper commands and publishes the tension the stepper ends
 * at. A request passes through the minimum tension, the active mode, the model and the range clamp
 * before a move is queued; onCmdDone then records the position and either starts the second half
 * of a hysteresis move or converts the position back into a tension. The mode flags, movePending_,
 * targetPosition_ and currentPosition_ link these steps across messages. Configuration must be
 * read before calibration, and calibration must be started before any move is queued.
 */
#include "axes/ttang1/tta_handler.h"

#include <string>
#include <vector>

#include "axes/feed/work_feed_messages.h"
#include "axes/ttang1/published_values.h"
#include "axes/ttang1/ttang1_statics.h"
#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "io/uhd/stepper_cmds.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace TTANG1 {

namespace {

// A new parameter of the id with the value, and the limits of the other one
// where it has them.
PARI::TParameterConstPtr withLimitsOf(std::int32_t id, float value, const PARI::TParameterConstPtr& limits) {
  // The limits are copied into new variants, so the new parameter shares none with the other one.
  // A null handle or a missing limit leaves that side without a limit.
  PARI::CVariant* minimum = nullptr;
  PARI::CVariant* maximum = nullptr;
  if (!limits.isNull() && !limits->isMinNull()) minimum = new PARI::CVariant(*limits->getMin());
  if (!limits.isNull() && !limits->isMaxNull()) maximum = new PARI::CVariant(*limits->getMax());
  return PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value), minimum, maximum));
}

std::string text(double value) { return helpers::formatFixed(value, 6); }

}  // namespace

// ---------------------------------------------------------------- device unit range

CDeviceUnitRange::CDeviceUnitRange() = default;
CDeviceUnitRange::~CDeviceUnitRange() = default;

void CDeviceUnitRange::describe(SERI::ISerContext& context) {
  AXES::describeSimple(context, "Min", Min);
  AXES::describeSimple(context, "Max", Max);
}

// With a configured maximum of 1000, a calibrated 900 gives 900, while a calibrated 1200 gives
// 1000 and asks for the parameter to become 1000. For the minimum the comparison turns round:
// configured 0 and calibrated -50 gives 0. A missing done flag counts as not done, and equal
// values need no correction.
std::int32_t CDeviceUnitRange::end(std::int32_t id, std::int32_t configured, bool beyondIsAbove) {
  if (!PARI::getLastPublishedBool(PARI::SRC_TTA_DEVICE_UNIT_RANGE_CALIBRATION_DONE).value_or(false)) return configured;
  const std::optional<std::int32_t> calibrated = PARI::getLastPublishedLong(id);
  if (!calibrated) return configured;
  const bool beyond = beyondIsAbove ? configured < *calibrated : *calibrated < configured;
  if (!beyond) return *calibrated;
  if (changes_ == nullptr) {
    changes_ = std::make_unique<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender>();
    saves_ = std::make_unique<PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsSender>();
  }
  (void)changes_->sendLong(id, configured);
  (void)saves_->send();
  return configured;
}

std::int32_t CDeviceUnitRange::getMax() { return end(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX, Max, true); }

std::int32_t CDeviceUnitRange::getMin() { return end(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, Min, false); }

// The order of the two tests decides crossed ends: with maximum 100 and minimum 200, position 150
// first becomes 100 and then 200.
void CDeviceUnitRange::clamp(std::int32_t& position) {
  const std::int32_t max = getMax();
  const std::int32_t min = getMin();
  if (position > max) position = max;
  if (position < min) position = min;
}

// ---------------------------------------------------------------- configuration

STTAHandlerValues::STTAHandlerValues() : StepperRampStrategies(new IOPI::CStepperRampStrategyRoot()) {}

// The model is held by a raw pointer that the configuration owns, which is also why the struct
// cannot be copied.
STTAHandlerValues::~STTAHandlerValues() { delete Tension2StepperPosition; }

void STTAHandlerValues::describeValues(SERI::ISerContext& context) {
  AXES::describeSimple(context, "StepOffsetThreadTensionAdjustment", StepOffsetThreadTensionAdjustment);
  AXES::describeSimple(context, "DefaultNoTensionPosition", DefaultNoTensionPosition);
  SERI::CComplexAttribute range("DeviceUnitRange", &DeviceUnitRange);
  context.addComplex(range);
  AXES::describeSimple(context, "CalibrationSteps", CalibrationSteps);
  AXES::describeSimple(context, "StepPositionAfterCalibration", StepPositionAfterCalibration);
  AXES::describeSimple(context, "CalibrateByScript", CalibrateByScript);
  AXES::describeSimple(context, "HysteresisOffset", HysteresisOffset);
  // The model is described through the address of its pointer together with the factory, because
  // its class is known only from the stored name; the range and the strategy tree already exist
  // and are described in place.
  SERI::CComplexAttribute model("Tension2StepperPosition", &Tension2StepperPosition,
                                &CTension2StepperFactory::getInstance());
  context.addComplex(model);
  SERI::CComplexAttribute tree("StepperRampStrategies", StepperRampStrategies.get());
  context.addComplex(tree);
}

// Gives null both for an empty pointer and for an object of another class, so callers have a
// single test for "no model".
ITension2StepperPosition* STTAHandlerValues::getModel() const {
  return dynamic_cast<ITension2StepperPosition*>(Tension2StepperPosition);
}

// ---------------------------------------------------------------- tension curves

CTraceTension::CTraceTension(STTAHandlerValues& values) : values_(values) {
  // These are the published values that shape the curves: the two range ends used for clamping and
  // the step counts and offsets of the calibration points.
  for (std::int32_t id : {PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN, PARI::SRC_TTA_DEVICE_UNIT_RANGE_MAX,
                          PARI::SRC_TTA_HIGHER_TENSION_STEPS, PARI::SRC_TTA_HIGHER_TENSION_STEPS_OFFSET,
                          PARI::SRC_TTA_HIGHEST_TENSION_STEPS, PARI::SRC_TTA_HIGHEST_TENSION_STEPS_OFFSET,
                          PARI::SRC_TTA_LOWER_TENSION_STEPS, PARI::SRC_TTA_LOWER_TENSION_STEPS_OFFSET}) {
    setParamFilter(id, true);
  }
}

void CTraceTension::onMessage(PARI::CMsgPARParameterChanged& /*message*/) {
  if (armed_) return;
  armed_ = true;
  startOnce(kDelayMs);
}

void CTraceTension::onTimeout(MSGI::CMsgTimer& /*message*/) {
  // Released before sampling, so that the next calibration change can start a new delay.
  armed_ = false;
  trace();
}

// Each curve gets 41 points whatever the model does: a missing model or a failed conversion leaves
// the 0 set beforehand, which is then clamped like any other position. Index 3 samples model value
// 0.75 and index 40 samples 10.
void CTraceTension::trace() {
  ITension2StepperPosition* model = values_.getModel();
  if (model != nullptr) (void)model->update();
  std::vector<double> service;
  std::vector<double> factory;
  for (std::int32_t i = 0; i < kSamples; ++i) {
    const double tension = 0.25 * i;
    std::int32_t position = 0;
    if (model != nullptr) (void)model->getStepPosition(tension, position);
    values_.DeviceUnitRange.clamp(position);
    service.push_back(position);
    // Reset because a failed conversion leaves its out value untouched; without this the factory
    // curve would repeat the service position.
    position = 0;
    if (model != nullptr) (void)model->getFactoryStepPosition(tension, position);
    values_.DeviceUnitRange.clamp(position);
    factory.push_back(position);
  }
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::TR_TTA_SERVICE, new PARI::CVariant(service))));
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::TR_TTA_FACTORY, new PARI::CVariant(factory))));
}

// ---------------------------------------------------------------- thread kinds

CThreadHandler::CThreadHandler() { setParamFilter(PARI::VYX_TTA_CURRENT_THREAD, true); }

CThreadHandler::~CThreadHandler() = default;

bool CThreadHandler::loadThreadSet(const std::string& name) {
  // The previous set is dropped before the load is tried, so after a failure getThreadSet() no
  // longer gives the old one.
  set_ = std::make_unique<PARI::CParamSetPacker>(kPrefix + name);
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*set_)) {
    traceLine(TCSI::eTraceWarning, std::string("TTA: the thread set ") + kPrefix + name + " could not be read");
    return false;
  }
  sendSet(set_->getParameterSet());
  return true;
}

// The request is answered with a published name only after the set has loaded. A value that is not
// a string or a set that cannot be read publishes nothing here, so the earlier name stays in
// force.
void CThreadHandler::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::CVariant* value = valueOf(message.getParameter());
  if (value == nullptr || !value->isString()) return;
  const std::string name = value->getString();
  if (!loadThreadSet(name)) return;
  (void)send(PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_TTA_CURRENT_THREAD, new PARI::CVariant(name))));
}

void CThreadHandler::calibrate(SYMI::TConfirmationTokenPtr /*token*/) {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(PARI::VYX_TTA_CURRENT_THREAD, held);
  if (value == nullptr || !value->isString()) {
    traceLine(TCSI::eTraceWarning, "TTA: no current thread is published, no thread set is loaded");
    return;
  }
  (void)loadThreadSet(value->getString());
}

// ---------------------------------------------------------------- handler

CTTAHandler::CTTAHandler(oxf::OMThread* thread)
    : thread_(thread),
      packer_(std::make_unique<PARI::CPublicParamSetPacker>(kParameterSet)),
      scriptExecutor_(std::make_unique<UHD::CStepperCmdExecutorScript>()),
      runner_(std::make_unique<UHD::CStepperCmdRunner>(thread)) {
  packer_->addCallback(this);
  runner_->setRunnerCB(this);
  // Both parameter receivers are bases of this class and each has its own filter, hence the
  // qualified calls: tension requests arrive as change requests, the minimum tension as a
  // published change.
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_THREAD_TENSION, true);
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::VYX_TTA_MIN_TENSION, true);
}

CTTAHandler::~CTTAHandler() {
  // The commands go before the executors they use.
  runner_.reset();
  trace_.reset();
}

bool CTTAHandler::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // Cleared first and set again only when every step has succeeded, so a failed second read also
  // blocks startCalibration().
  configured_ = false;
  bool result = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!result) {
    traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  } else if (!packer_->load()) {
    traceLine(TCSI::eTraceError, "TTA: the parameter set could not be read");
    result = false;
  }
  if (result) {
    // default_ drives ordinary moves and calibrate_ the calibration run; both are fetched here
    // once, so that later moves need no lookup that could fail.
    default_ = StepperRampStrategies->findStrategy("Default");
    calibrate_ = StepperRampStrategies->findStrategy("Calibrate");
    result = !default_.isNull() && !calibrate_.isNull();
    if (!result) traceLine(TCSI::eTraceError, std::string(kClassName) + ": the strategies Default and Calibrate are needed");
  }
  if (result) {
    // An existing executor is kept on a further read, since queued commands hold its raw pointer.
    if (!executor_) executor_ = std::make_unique<UHD::CStepperCmdExecutorMove>(kStepperName, false);
    configured_ = true;
    (void)TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender::send(
        std::nullopt, DeviceUnitRange.getMin(), DeviceUnitRange.getMax(), tensionState_);
  }
  trace_ = std::make_unique<CTraceTension>(*this);
  return result;
}

void CTTAHandler::calibrate(SYMI::TConfirmationTokenPtr token) {
  token_ = token;
  startCalibration();
}

// Serves the life cycle and the calibrate message alike, so token_ may be null. Without a
// configuration there are no strategies or executor to build commands from; a held token is then
// failed and let go at once, so that the phase does not wait for a run that never starts.
void CTTAHandler::startCalibration() {
  if (!configured_) {
    traceLine(TCSI::eTraceError, "TTA: no calibration without a configuration");
    if (!token_.isNull()) token_->confirmFatalError();
    token_ = SYMI::TConfirmationTokenPtr();
    return;
  }
  // Older commands go first, since their targets were chosen before the position is set anew
  // below.
  runner_->deleteAllCommands();
  currentPosition_ = StepPositionAfterCalibration;
  if (CalibrateByScript) {
    auto* move = new UHD::CStepperCmdMove(nullptr, executor_.get(), calibrate_, currentPosition_, &currentPosition_,
                                          nullptr);
    auto* script = new UHD::CStepperCmdScript(nullptr, scriptExecutor_.get(), kCalibrationScript, &currentPosition_);
    runner_->enqueueCommand(new UHD::CStepperCmdComposite(nullptr, move, script, thread_));
  } else {
    // A target set before the first calibration was never clamped.
    std::int32_t target = targetPosition_;
    // A local copy is clamped, so targetPosition_ keeps the requested value.
    DeviceUnitRange.clamp(target);
    auto* run = new UHD::CStepperCmdCalibrate(nullptr, executor_.get(), calibrate_, StepPositionAfterCalibration,
                                              CalibrationSteps, &currentPosition_);
    auto* back = new UHD::CStepperCmdMove(nullptr, executor_.get(), default_, target, &currentPosition_, nullptr);
    runner_->enqueueCommand(new UHD::CStepperCmdComposite(nullptr, run, back, thread_));
  }
  // Set when the run is queued, not when it ends: a tension request arriving during the run is
  // already queued as a move instead of only being stored.
  initialized_ = true;
}

// Without a published minimum the limit is 0, so only negative requests are raised.
float CTTAHandler::minimumTension() {
  PARI::TParameterConstPtr held;
  const PARI::CVariant* value = PARI::getLastPublishedValue(PARI::VYX_TTA_MIN_TENSION, held);
  return value == nullptr ? 0.0F : value->getFloat();
}

std::optional<std::int32_t> CTTAHandler::modelPosition(double modelValue) {
  ITension2StepperPosition* model = getModel();
  std::int32_t position = 0;
  if (model == nullptr) {
    traceLine(TCSI::eTraceWarning, "TTA: no tension model is configured");
    return std::nullopt;
  }
  (void)model->update();
  // The answer of the conversion decides, not that of the refresh before it: a model whose
  // update() failed may still give a position from the values it holds.
  if (!model->getStepPosition(modelValue, position)) {
    traceLine(TCSI::eTraceWarning, "TTA: the tension model gives no position for " + text(modelValue));
    return std::nullopt;
  }
  return position;
}

double CTTAHandler::applyTension() {
  const float minimum = minimumTension();
  double effective = requestedTension_;
  // Written as a negated comparison so that a request that is not a number also ends at the
  // minimum. With minimum 0.25, a request of 0.1 gives 0.25 and one of 0.5 stays.
  // requestedTension_ itself is not changed, so a lower minimum later brings the original request
  // back.
  if (!(minimum < requestedTension_)) effective = minimum;
  if (ITension2StepperPosition* model = getModel()) (void)model->update();
  // The modes outrank the request, and no tension outranks the highest tension when both flags are
  // set. The effective tension is still returned while a mode holds the stepper elsewhere.
  if (noTensionMode_) {
    moveToNoTension();
  } else if (tension10Mode_) {
    moveToTension10();
  } else {
    (void)moveToTension(effective);
  }
  return effective;
}

bool CTTAHandler::moveToTension(double tension) {
  // Models count in tenths of a tension: 0.35 is looked up as 3.5.
  const std::optional<std::int32_t> position = modelPosition(10.0 * tension);
  if (!position) return false;
  (void)moveToPosition(*position, true);
  return true;
}

// Needs no model, so it also works when none is configured.
void CTTAHandler::moveToNoTension() { (void)moveToPosition(DefaultNoTensionPosition, false); }

void CTTAHandler::moveToTension10() {
  if (const std::optional<std::int32_t> position = modelPosition(10.0)) (void)moveToPosition(*position, false);
}

// With the stepper at 500, a target of 300 and an offset of 32, the first move goes to 268 and
// movePending_ is set. When it is done, onCmdDone() calls back with hysteresis off; 300 now lies
// above 268, so the second move goes up to the target. An upward move needs only one step.
bool CTTAHandler::moveToPosition(std::int32_t position, bool withHysteresis) {
  // Stored before the check, so a request made before calibration is kept as the position the run
  // by command ends at.
  targetPosition_ = position;
  if (!initialized_) return false;
  DeviceUnitRange.clamp(targetPosition_);
  if (targetPosition_ < currentPosition_ && withHysteresis) {
    // Subtracted as double, because a target near the lowest 32-bit value would overflow in
    // integer arithmetic.
    std::int32_t intermediate = helpers::truncateToInt32(static_cast<double>(targetPosition_) - HysteresisOffset);
    DeviceUnitRange.clamp(intermediate);
    movePending_ = true;
    queueMove(intermediate, default_);
  } else if (targetPosition_ == currentPosition_) {
    // No command is queued here, so no onCmdDone() would follow to report the state.
    sendState();
  } else {
    // A single move replaces whatever second half was still open, and it ends with the tension
    // being published.
    movePending_ = false;
    queueMove(targetPosition_, default_);
  }
  return true;
}

// The command receives the address of currentPosition_, so the handler must outlive its runner's
// commands.
void CTTAHandler::queueMove(std::int32_t target, const IOPI::TStepperRampStrategyPtr& strategy) {
  runner_->enqueueCommand(new UHD::CStepperCmdMove(nullptr, executor_.get(), strategy, target, &currentPosition_,
                                                   nullptr));
}

// Goes to targetPosition_ in one move without hysteresis, taking the target as the caller left it.
// When no move is queued, the state is sent instead, so the sender of the message still gets an
// answer.
void CTTAHandler::moveDirectly() {
  if (initialized_ && targetPosition_ != currentPosition_) {
    queueMove(targetPosition_, default_);
  } else {
    sendState();
  }
}

void CTTAHandler::sendState() {
  (void)TTAI::CMsgTTAStepperStateChanged::CMsgTTAStepperStateChangedSender::send(
      currentPosition_, DeviceUnitRange.getMin(), DeviceUnitRange.getMax(), tensionState_);
}

// The limits come from the last published thread tension, so publishing a new value does not drop
// them.
void CTTAHandler::publishTension(double tension) {
  (void)CMsgPARParameterChangedSender::send(withLimitsOf(PARI::VYX_THREAD_TENSION, static_cast<float>(tension),
                                                         PARI::getLastParameterChanged(PARI::VYX_THREAD_TENSION)));
}

// Runs after every command, ordinary moves included. Letting go of the token ends the calibration
// phase; outside calibration it is already null. The position must be taken over before the state
// is sent and before a pending second move is compared with it.
void CTTAHandler::onCmdDone(UHDI::IStepperCmd* cmd) {
  token_ = SYMI::TConfirmationTokenPtr();
  currentPosition_ = cmd->getTargetPosition();
  sendState();
  // In a special mode the position does not stand for the requested tension, so none is published.
  if (noTensionMode_ || tension10Mode_) return;
  if (movePending_) {
    (void)moveToPosition(targetPosition_, false);
    return;
  }
  ITension2StepperPosition* model = getModel();
  double modelValue = 0.0;
  // The comma expression refreshes the model before the inversion and ignores the result of the
  // refresh; only a failed inversion stops the publication.
  if (model == nullptr || !(model->update(), model->getTension(currentPosition_, modelValue))) {
    traceLine(TCSI::eTraceWarning, "TTA: the tension model gives no tension for " + std::to_string(currentPosition_));
    return;
  }
  // A model value of 3.5 is published as tension 0.35.
  publishTension(modelValue / 10.0);
}

// The open second half is dropped, since its starting point was not reached. The token is failed
// once and then cleared, so later failures of ordinary moves do not touch the life cycle.
void CTTAHandler::onCmdFailed(UHDI::IStepperCmd* /*cmd*/) {
  movePending_ = false;
  if (token_.isNull()) return;
  token_->confirmFatalError();
  token_ = SYMI::TConfirmationTokenPtr();
}

// Other parameters and requests without a value pass through unchanged. A tension comes back as a
// new parameter with the request's own limits: with minimum 0.25, 0.1 becomes 0.25 and 0.5 stays
// 0.5.
PARI::TParameterConstPtr CTTAHandler::onChangeRequest(const PARI::TParameterConstPtr& request) {
  if (PARI::getParameterId(request) != PARI::VYX_THREAD_TENSION) return request;
  const PARI::CVariant* value = valueOf(request);
  if (value == nullptr) return request;
  const float requested = value->getFloat();
  const float minimum = minimumTension();
  return withLimitsOf(PARI::VYX_THREAD_TENSION, requested < minimum ? minimum : requested, request);
}

void CTTAHandler::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr request = message.getParameter();
  if (PARI::getParameterId(request) != PARI::VYX_THREAD_TENSION) return;
  // With a value, publishing is left to the finished move. A request without a value asks for the
  // tension in effect, so the stored request is applied again and the result is published at once.
  if (const PARI::CVariant* value = valueOf(request)) {
    requestedTension_ = value->getFloat();
    (void)applyTension();
    return;
  }
  publishTension(applyTension());
}

void CTTAHandler::onMessage(PARI::CMsgPARParameterChanged& message) {
  // The stored request is applied again: with 0.1 requested, a minimum raised from 0.2 to 0.3
  // moves the stepper to the position for 0.3.
  if (PARI::getParameterId(message.getParameter()) == PARI::VYX_TTA_MIN_TENSION) (void)applyTension();
}

void CTTAHandler::onMessage(MSGI::CMsgValue& message) {
  // The reported value counts down from the position after calibration and loses its fraction
  // first: with 100 steps after calibration, a value of 30.7 gives 100 - 30 = 70. Messages with
  // other names change nothing.
  const std::int32_t back = helpers::truncateToInt32(static_cast<double>(StepPositionAfterCalibration) -
                                                     helpers::truncateToInt32(message.Value));
  if (message.Name == "TTACalibrationOverrun") {
    currentPosition_ = back;
  } else if (message.Name == "TTARegulatorPosition") {
    regulatorPosition_ = back;
  }
}

void CTTAHandler::onMessage(TTAI::CMsgTTASetTension& message) {
  const std::int32_t state = message.getThreadTension();
  // Unknown states are turned away before any mode flag or pending move is touched.
  if (state != -1 && state != 0 && state != 10) {
    traceLine(TCSI::eTraceWarning, "TTA: the tension state " + std::to_string(state) + " is ignored");
    return;
  }
  movePending_ = false;
  tensionState_ = state;
  // State -1 returns to normal operation: both flags must be cleared before applyTension(), which
  // chooses the move by them.
  if (state == -1) {
    noTensionMode_ = false;
    tension10Mode_ = false;
    (void)applyTension();
  } else if (state == 0) {
    noTensionMode_ = true;
    moveToNoTension();
  } else {
    tension10Mode_ = true;
    moveToTension10();
  }
}

void CTTAHandler::onMessage(TTAI::CMsgTTASetNoTension& /*message*/) {
  noTensionMode_ = true;
  tension10Mode_ = false;
  // An open second move is dropped, so that it is not resumed after the mode has ended.
  movePending_ = false;
  tensionState_ = 10;
  moveToNoTension();
}

// The last requested tension was kept during the mode, including requests that arrived meanwhile,
// and is applied again here.
void CTTAHandler::onMessage(TTAI::CMsgTTAResetNoTension& /*message*/) {
  noTensionMode_ = false;
  tension10Mode_ = false;
  movePending_ = false;
  tensionState_ = -1;
  (void)applyTension();
}

void CTTAHandler::onMessage(TTAI::CMsgTTAStepperMoveToPosition& message) {
  movePending_ = false;
  targetPosition_ = message.getPositionSteps();
  DeviceUnitRange.clamp(targetPosition_);
  moveDirectly();
}

void CTTAHandler::onMessage(TTAI::CMsgTTAStepperMoveToRegulatorPosition& /*message*/) {
  // The published minimum is preferred. The fallback regulatorPosition_ is 0 until a
  // TTARegulatorPosition value has arrived.
  if (const std::optional<std::int32_t> minimum = PARI::getLastPublishedLong(PARI::SRC_TTA_DEVICE_UNIT_RANGE_MIN)) {
    targetPosition_ = *minimum;
  } else {
    traceLine(TCSI::eTraceWarning, "Parameter SRC_TTA_DEVICE_UNIT_RANGE_MIN is not set!");
    targetPosition_ = regulatorPosition_;
  }
  moveDirectly();
}

// Neither the minimum tension nor hysteresis applies here, and requestedTension_ stays as it was,
// so the next applyTension() returns to the earlier request. Without a model position the target
// is kept and nothing moves.
void CTTAHandler::onMessage(TTAI::CMsgTTAStepperMoveToTension& message) {
  movePending_ = false;
  const std::optional<std::int32_t> position = modelPosition(10.0 * message.getThreadTension());
  if (!position) return;
  targetPosition_ = *position;
  moveDirectly();
}

// Brings no token of its own; targetPosition_ survives, so a run by command ends at the present
// target again.
void CTTAHandler::onMessage(TTAI::CMsgTTAStepperCalibrate& /*message*/) { startCalibration(); }

}  // namespace TTANG1
