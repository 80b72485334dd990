/*
 * Turns timer ticks, parameter changes and drive messages into events of a statechart that works
 * out the code of the attached foot. The handlers translate a message into a trigger, the
 * on-functions choose the transition, and the enter and exit functions do the reading, switching
 * and publishing. presserfootId_ holds the current code and is set before lookUpAndPublish()
 * searches the table for it. resolveRelations() must find the input before initialize() can start
 * the chart, and the configuration supplies the table and the timer period.
 */
#include "sensors/pfrsorel2/presser_foot_id_detection.h"

#include <array>
#include <string>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "sensors/pfrsorel2/pfr_local_factory.h"
#include "sensors/pfrsorel2/pfrsorel2_trace.h"
#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "storage/plai/persistence_mgr.h"

namespace PFRSorel2 {
namespace {

// The parameter's value (TEMP, inherited) when the message carries one.
const PARI::CVariant* presentValue(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return nullptr;
  return parameter->getValue(PARI::TEMP, true);
}

}  // namespace

CPresserFootIdDetection::CPresserFootIdDetection(oxf::OMThread* thread) : OMReactive(thread) {}

SPresserFootIdDetectionValues::~SPresserFootIdDetectionValues() { clearTable(); }

// The table owns its rows through raw pointers, so they are deleted before the vector drops them.
// The empty vector can be filled again by a later load.
void SPresserFootIdDetectionValues::clearTable() {
  for (CSensor2Id* row : Sensor2Id) delete row;
  Sensor2Id.clear();
}

void SPresserFootIdDetectionValues::describeValues(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> timeout("TimeoutMs", &TimeoutMs);
  context.addSimple(timeout);
  SERI::CComplexCollection<CSensor2Id> table("Sensor2Id", &Sensor2Id, &CPFRLocalFactory::getInstance());
  context.addCollection(table);
}

// Stopped before the members go, so that no tick reaches a half-destroyed statechart.
CPresserFootIdDetection::~CPresserFootIdDetection() { CMsgTimerReceiver::stop(); }

bool CPresserFootIdDetection::readConfiguration() {
  // The rows go before the load is tried, so a failed read does not fall back on the previous
  // table. TimeoutMs is not reset here.
  clearTable();
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool loaded = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!loaded) traceLine(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  // The system resolves relations before it reads configuration: a timer
  // started then takes the period read now.
  if (loaded && isArmed()) {
    CMsgTimerReceiver::stop();
    startPeriod();
  }
  return loaded;
}

bool CPresserFootIdDetection::resolveRelations() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  bool ok = points != nullptr;
  if (ok) {
    signal_ = points->isRegistered(kSignalName) ? IOPI::castToDigitalInput(points->getIOPoint(kSignalName)) : nullptr;
    ok = signal_ != nullptr;
    if (!ok) traceLine(TCSI::eTraceError, std::string("the input ") + kSignalName + " is missing");
  }
  // Both outputs are optional: a missing one leaves a null pointer without a trace and without
  // making the call fail. bothOutputs() then answers false and the code is built from one reading.
  if (ok) {
    cd_ = points->isRegistered(kCdName) ? IOPI::castToDigitalOutput(points->getIOPoint(kCdName)) : nullptr;
    led2_ = points->isRegistered(kLed2Name) ? IOPI::castToDigitalOutput(points->getIOPoint(kLed2Name)) : nullptr;
  }
  for (const std::int32_t id : {PARI::KLV_PRESSER_FOOT_INSTALLED, PARI::VYX_LMS_REQUIRED,
                                PARI::VYX_PRESSER_FOOT_RECOMMENDATION, PARI::VYX_PRESSER_FOOT_IS_UP}) {
    CMsgPARParameterChangedReceiver::setParamFilter(id, true);
  }
  if (ok) startPeriod();
  return ok;
}

void CPresserFootIdDetection::initialize(const SYMI::TConfirmationTokenPtr& token) {
  bool ok = signal_ != nullptr;
  if (ok) {
    // The results are stored first so that activate() is tried even when initialize() failed; the
    // outputs below are treated the same way.
    const bool initialized = signal_->initialize();
    const bool started = signal_->activate();
    ok = initialized && started;
  }
  for (IOPI::IDigitalOutput* output : {led2_, cd_}) {
    if (output == nullptr) continue;
    const bool initialized = output->initialize();
    const bool started = output->activate();
    const bool zeroed = output->setValue(0);
    ok = ok && initialized && started && zeroed;
  }
  // The short circuit matters: when a point has failed, the statechart is not started at all. On
  // success the token is left untouched here.
  if (!ok || !startBehavior()) token->confirmFatalError();
}

// A period of 0 (or less) counts whole ticks of the timer table: one tick.
void CPresserFootIdDetection::startPeriod() { startCyclic(TimeoutMs > 0 ? static_cast<std::uint32_t>(TimeoutMs) : 0U); }

// ---------------------------------------------------------------- readings

std::int32_t CPresserFootIdDetection::reading() {
  // Starts at 0, so a missing input reads as 0.
  std::int32_t r = 0;
  if (signal_ != nullptr) (void)signal_->getValue(r);
  return r;
}

void CPresserFootIdDetection::setOutput(IOPI::IDigitalOutput* output, std::uint32_t value) {
  if (output != nullptr) (void)output->setValue(value);
}

void CPresserFootIdDetection::outputsOff() {
  setOutput(led2_, 0);
  setOutput(cd_, 0);
}

// Makes no comparison with the code published before. enterGet11() checks for a change itself,
// while the LMS and KLV functions publish on each call.
void CPresserFootIdDetection::lookUpAndPublish() {
  const CSensor2Id* found = nullptr;
  for (const CSensor2Id* row : Sensor2Id) {
    // The loop has no break on purpose of the order: with rows (sensor 5, id 10) and (sensor 5, id
    // 12), code 5 publishes 12.
    if (row->getSensor() == presserfootId_) found = row;
  }
  if (found == nullptr) return;
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::VYX_PRESSER_FOOT_OPTIC_RECOGNIZED, new PARI::CVariant(found->getId()))));
}

// Stores the reading as the new baseline on each call, so it should be asked once per tick. A
// baseline of -1 means none yet: after it, the readings 2, 2, 3 answer false, false, true.
bool CPresserFootIdDetection::hasSensorChanged() {
  const std::int32_t r = reading();
  const bool changed = lastReading_ >= 0 && r != lastReading_;
  lastReading_ = r;
  return changed;
}

// ---------------------------------------------------------------- handlers

void CPresserFootIdDetection::onParameterChanged(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  const PARI::CVariant* value = presentValue(parameter);
  if (value == nullptr) return;
  switch (parameter->getId()) {
    case PARI::KLV_PRESSER_FOOT_INSTALLED:
      if (value->getBool()) {
        // The chart takes the event before the request below is sent. If isLMS was active, its
        // exit has by then switched off the filter for this very parameter, so the request does
        // not come back as toLeaveIsLMS.
        toEnterKLV();
        (void)CMsgPARChangeParameterSender::send(PARI::TParameterConstPtr(
            new PARI::CParameter(PARI::VYX_PRESSER_FOOT_RECOGNIZED, new PARI::CVariant(false))));
      } else {
        toLeaveKLV();
      }
      break;
    case PARI::VYX_LMS_REQUIRED:
      if (!value->isBool()) return;
      if (value->getBool()) {
        toEnterLMS();
      } else {
        toLeaveLMS();
      }
      break;
    case PARI::VYX_PRESSER_FOOT_RECOMMENDATION:
      if (!value->isString()) return;
      if (value->getString() == "3A") {
        toEnterLMSDetection();
      } else {
        toLeaveLMSDetection();
      }
      break;
    case PARI::VYX_PRESSER_FOOT_IS_UP:
      if (!value->isBool()) return;
      // Stored before the event is raised and whatever state is active. LMS and KLV have no
      // transition of their own for a raised foot, but they consult this flag when they are left.
      footIsUp_ = value->getBool();
      if (footIsUp_) {
        toPresserfootUp();
      } else {
        toPresserfootDown();
      }
      break;
    default:
      break;
  }
}

void CPresserFootIdDetection::onDriveState(UMSI::CMsgUMSDriveState& message) {
  // A state other than 0 counts as a running drive.
  if (message.getState() != 0) {
    toStartMainDrive();
  } else {
    toStopMainDrive();
  }
}

void CPresserFootIdDetection::onTimer() { toTimer(); }

void CPresserFootIdDetection::onChangeParameter(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  // The filter for this parameter is on only between enterIsLms() and exitIsLms(), so the request
  // means that isLMS should be left.
  if (!parameter.isNull() && parameter->getId() == PARI::VYX_PRESSER_FOOT_RECOGNIZED) toLeaveIsLMS();
}

// Defines one trigger method per use, which has the chart take its event before returning. The
// event type is formed by token pasting, so toTimer needs the alias
// toTimer_CPresserFootIdDetection_Event in the header.
#define PFR_TRIGGER(name)                                                   \
  void CPresserFootIdDetection::name() {                                    \
    SYM::takeTriggered<name##_CPresserFootIdDetection_Event>(*this);        \
  }
PFR_TRIGGER(toEnterKLV)
PFR_TRIGGER(toEnterLMS)
PFR_TRIGGER(toEnterLMSDetection)
PFR_TRIGGER(toLeaveKLV)
PFR_TRIGGER(toLeaveIsLMS)
PFR_TRIGGER(toLeaveLMS)
PFR_TRIGGER(toLeaveLMSDetection)
PFR_TRIGGER(toPresserfootDown)
PFR_TRIGGER(toPresserfootUp)
PFR_TRIGGER(toStartMainDrive)
PFR_TRIGGER(toStopMainDrive)
PFR_TRIGGER(toTimer)
#undef PFR_TRIGGER

// ---------------------------------------------------------------- states

const char* CPresserFootIdDetection::getActiveLeafName() const noexcept {
  // Lists leaves only, because an enclosing state such as Detection is active along with its leaf.
  // A new leaf has to be added here and the array size raised. With no active leaf the answer is
  // an empty text.
  for (const oxf::OMState* state : std::array<const oxf::OMState*, 11>{
           &init_, &get00_, &get01_, &get10_, &get11_, &driveStopped_, &driveRunning_, &startLms_, &polling_,
           &isLms_, &klv_}) {
    if (state->isActive()) return state->getName();
  }
  return "";
}

oxf::TakeEventStatus CPresserFootIdDetection::onPresserfootDown(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toPresserfootUp_CPresserFootIdDetection_Event::kId)) return transition(detection_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CPresserFootIdDetection::onDriveStopped(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toEnterLMS_CPresserFootIdDetection_Event::kId)) return transition(lms_);
  if (ev.isTypeOf(toEnterKLV_CPresserFootIdDetection_Event::kId)) return transition(klv_);
  if (ev.isTypeOf(toStartMainDrive_CPresserFootIdDetection_Event::kId)) return transition(driveRunning_);
  return oxf::eEventNotConsumed;
}

// Entering LMS or KLV is handled in DriveStopped and not here, so with the foot down and the drive
// running both events go unconsumed.
oxf::TakeEventStatus CPresserFootIdDetection::onDriveRunning(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toStopMainDrive_CPresserFootIdDetection_Event::kId)) return transition(driveStopped_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CPresserFootIdDetection::onLms(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toEnterKLV_CPresserFootIdDetection_Event::kId)) return transition(klv_);
  if (ev.isTypeOf(toLeaveLMS_CPresserFootIdDetection_Event::kId)) {
    // The foot may have moved while LMS was active, so the target follows the stored flag: up
    // resumes the reading in Detection, down waits in PresserfootDown.
    return footIsUp_ ? transition(detection_) : transition(presserfootDown_);
  }
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CPresserFootIdDetection::onStartLms(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toEnterLMSDetection_CPresserFootIdDetection_Event::kId)) return transition(runLms_);
  return oxf::eEventNotConsumed;
}

// Handled in the enclosing state, so a recommendation other than "3A" ends both polling and isLMS.
oxf::TakeEventStatus CPresserFootIdDetection::onRunLms(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toLeaveLMSDetection_CPresserFootIdDetection_Event::kId)) return transition(startLms_);
  return oxf::eEventNotConsumed;
}

// Forgets the old baseline, so the first tick after entry merely records a reading and cannot be
// taken for a change.
void CPresserFootIdDetection::enterPolling() { lastReading_ = -1; }

oxf::TakeEventStatus CPresserFootIdDetection::onPolling(oxf::OMEvent& ev) {
  // The event type is tested first, because hasSensorChanged() overwrites the baseline and must
  // not run for other events.
  if (ev.isTypeOf(toTimer_CPresserFootIdDetection_Event::kId) && hasSensorChanged()) return transition(isLms_);
  return oxf::eEventNotConsumed;
}

void CPresserFootIdDetection::enterIsLms() {
  presserfootId_ = kLmsFootCode;
  lookUpAndPublish();
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_PRESSER_FOOT_RECOGNIZED, true);
}

// Runs on whichever way isLMS is left. The code becomes one plain reading, not the four-step sum,
// and replaces 256. When KLV is the target, this publication comes before the one for 257.
void CPresserFootIdDetection::exitIsLms() {
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_PRESSER_FOOT_RECOGNIZED, false);
  presserfootId_ = reading();
  lookUpAndPublish();
}

oxf::TakeEventStatus CPresserFootIdDetection::onIsLms(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toPresserfootDown_CPresserFootIdDetection_Event::kId) ||
      ev.isTypeOf(toLeaveIsLMS_CPresserFootIdDetection_Event::kId)) {
    return transition(polling_);
  }
  return oxf::eEventNotConsumed;
}

// Applies in Init and in the four reading states alike. A half-built code is simply abandoned,
// since enterGet00() assigns the sum afresh.
oxf::TakeEventStatus CPresserFootIdDetection::onDetection(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toPresserfootDown_CPresserFootIdDetection_Event::kId)) return transition(presserfootDown_);
  if (ev.isTypeOf(toEnterKLV_CPresserFootIdDetection_Event::kId)) return transition(klv_);
  if (ev.isTypeOf(toEnterLMS_CPresserFootIdDetection_Event::kId)) return transition(lms_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CPresserFootIdDetection::onInit(oxf::OMEvent& ev) {
  // Init has switched both outputs off on entry; waiting a tick gives the input one period in that
  // setting before the first reading. The cycle later returns from get11 to get00, not to Init.
  if (ev.isTypeOf(toTimer_CPresserFootIdDetection_Event::kId)) return transition(get00_);
  return oxf::eEventNotConsumed;
}
oxf::TakeEventStatus CPresserFootIdDetection::onGet00(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toTimer_CPresserFootIdDetection_Event::kId)) return transition(get01_);
  return oxf::eEventNotConsumed;
}
oxf::TakeEventStatus CPresserFootIdDetection::onGet01(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toTimer_CPresserFootIdDetection_Event::kId)) return transition(get10_);
  return oxf::eEventNotConsumed;
}
oxf::TakeEventStatus CPresserFootIdDetection::onGet10(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toTimer_CPresserFootIdDetection_Event::kId)) return transition(get11_);
  return oxf::eEventNotConsumed;
}
oxf::TakeEventStatus CPresserFootIdDetection::onGet11(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toTimer_CPresserFootIdDetection_Event::kId)) return transition(get00_);
  return oxf::eEventNotConsumed;
}

// Reads first and switches afterwards: the reading belongs to the outputs set one step earlier,
// and the new setting has until the next tick to take effect. Swapping the two would put the
// readings under the wrong weights. The readings 1, 2, 0, 3 build 1, then 9, 9 and finally 201.
void CPresserFootIdDetection::enterGet00() {
  accumulator_ = reading();
  if (!bothOutputs()) return;
  setOutput(cd_, 0);
  setOutput(led2_, 1);
}

void CPresserFootIdDetection::enterGet01() {
  // Without both outputs the selection cannot be switched, so the later steps add nothing and the
  // sum stays at the first reading.
  if (!bothOutputs()) return;
  accumulator_ += 4 * reading();
  setOutput(cd_, 1);
  setOutput(led2_, 0);
}

void CPresserFootIdDetection::enterGet10() {
  if (!bothOutputs()) return;
  accumulator_ += 16 * reading();
  setOutput(cd_, 1);
  setOutput(led2_, 1);
}

void CPresserFootIdDetection::enterGet11() {
  if (bothOutputs()) accumulator_ += 64 * reading();
  // With readings from 0 to 3 the sum is at most 3 + 12 + 48 + 192 = 255. It therefore differs
  // from the initial -1 and from 257, so the first full code after start or after KLV is looked up
  // even if the same foot was read before.
  if (presserfootId_ != accumulator_) {
    presserfootId_ = accumulator_;
    traceLine(TCSI::eTraceInfo, "PresserfootId: " + std::to_string(presserfootId_));
    lookUpAndPublish();
  }
  // Back to 0 and 0, the setting that the next get00 reading relies on.
  outputsOff();
}

oxf::TakeEventStatus CPresserFootIdDetection::onKlv(oxf::OMEvent& ev) {
  if (ev.isTypeOf(toEnterLMS_CPresserFootIdDetection_Event::kId)) return transition(lms_);
  if (ev.isTypeOf(toLeaveKLV_CPresserFootIdDetection_Event::kId)) {
    return footIsUp_ ? transition(detection_) : transition(presserfootDown_);
  }
  return oxf::eEventNotConsumed;
}

// Runs on each entry, so the row for 257 is published again even if KLV was the last special foot.
void CPresserFootIdDetection::enterKlv() {
  presserfootId_ = kKlvFootCode;
  lookUpAndPublish();
}

}  // namespace PFRSorel2
