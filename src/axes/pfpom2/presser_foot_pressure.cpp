/*
 * Turns raw sensor readings into a published level and handles the calibration that scales them.
 * The poller reports to onInputChanged, which fetches the bounds from the calibration set,
 * computes the level and publishes it when needed. Queries for the level travel as events to the
 * statechart, while the raw value is answered directly. New bounds go into the same set that
 * onInputChanged reads, then to storage, and the outcome goes out on the bus. The object must be
 * initialised before its statechart can answer, and a started one must be deinitialised before it
 * is destroyed.
 */
#include "axes/pfpom2/presser_foot_pressure.h"

#include <string>

#include "axes/pfpom2/pfp_events.h"
#include "axes/pfpom2/pfpom2_statics.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/complex_attribute.h"
#include "storage/plai/persistence_mgr.h"
#include "storage/plai/storage_handler.h"
#include "system/tcsi/assertion.h"

namespace PFPOM2 {
namespace {

constexpr const char* kSource = "pfpom2/defaultconfig/cpresserfootpressure";
// L gives 1 and U gives 59: 58 levels between the bounds.
constexpr std::int64_t kLevelsBetweenBounds = 58;

void traceText(std::int32_t level, const std::string& text) {
  if (!isTraceEnabled(level)) return;
  TCSI::openTraceLine(getTraceSource(), level, TCSI::eKindDefault)->writeString(text);
}

}  // namespace

// The order of the tests decides the result. With bounds 100 and 200, a reading of 150 gives 50 x
// 58 / 100 + 1 = 30; with the bounds swapped, both differences turn negative and it is 30 again.
// Division truncates towards zero, so 99 still gives 1 and 98 is the first to give 0.
std::optional<std::int32_t> pressureLevel(std::int32_t reading, std::int32_t lower, std::int32_t upper,
                                          std::int32_t rangeMin, std::int32_t rangeMax) {
  // Comes before the test for equal bounds, so this reading has a level even without usable
  // bounds; onInputChanged relies on that.
  if (reading == rangeMax) return 0;
  if (lower == upper) return std::nullopt;
  // Stored bounds may be far apart: the product is taken wide, so that it
  // cannot overflow; inside the range of 32 bits nothing changes.
  const std::int64_t q =
      (static_cast<std::int64_t>(reading) - lower) * kLevelsBetweenBounds / (static_cast<std::int64_t>(upper) - lower) +
      1;
  // Tested before the range minimum: with bounds 100 and 200, a reading of 0 that is also the
  // range minimum gives q = -57 and so level 0, not 60.
  if (q <= 0) return 0;
  // Clamping before the cast below keeps the wide value within 32 bits. With bounds 100 and 200,
  // 201 gives 59 and 202 reaches 60.
  if (q >= CPresserFootPressure::kMaxLevel || reading == rangeMin) return CPresserFootPressure::kMaxLevel;
  return static_cast<std::int32_t>(q);
}

CPresserFootPressure::CPresserFootPressure(oxf::OMThread* pollerThread, oxf::OMThread* chartThread)
    : oxf::OMReactive(chartThread),
      calibration_(std::make_unique<PARI::CPublicParamSetPacker>(kCalibrationSet)) {
  TCSI::assertThat(pollerThread != nullptr, kSource);
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  // Registration is checked before the lookup, so an unknown name ends in the assertion below, as
  // does a failed cast.
  IOPI::IAnalogInput* const input =
      points->isRegistered(kInputName) ? IOPI::castToAnalogInput(points->getIOPoint(kInputName)) : nullptr;
  TCSI::assertThat(input != nullptr, kSource);
  rangeMax_ = input->getRangeMax();
  rangeMin_ = input->getRangeMin();
  poller_ = std::make_unique<UHD::CAnalogInputPoller>(this, input, pollerThread);
}

CPresserFootPressure::~CPresserFootPressure() {
  // A started statechart must have processed its evPFPDeInit event by now; merely having queued it
  // is not enough.
  if (isBehaviorStarted()) {
    TCSI::assertThat(deinitialized_.isActive(), kSource);
  } else if (!poller_->isDeinitialized()) {
    // Never initialised (the start ended before): the poller, made with the
    // object, goes with it.
    if (!poller_->isBehaviorStarted()) (void)poller_->startBehavior();
    poller_->deinitializeHere();
  }
}

void CPresserFootPressure::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute poller("AnalogPoller", poller_.get());
  context.addComplex(poller);
}

// The two loads are separate statements so that a failed first one does not skip the second. A
// missing persistence manager counts as a failed configuration.
bool CPresserFootPressure::readConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  const bool configured = persistence != nullptr && persistence->loadObject(*this, kClassName);
  if (!configured) traceText(TCSI::eTraceError, std::string(kClassName) + ": the configuration could not be read");
  const bool calibrated = calibration_->load();
  if (!calibrated) traceText(TCSI::eTraceError, std::string(kCalibrationSet) + " could not be read");
  return configured && calibrated;
}

// The token is copied to the poller and kept here, as the statechart's start may still have to
// report a fatal error on it. The default goes only into the parameter: lastLevel_ stays 0, so a
// query before the first reading is answered with 0, not 47.
void CPresserFootPressure::doInitialize(SYMI::TConfirmationTokenPtr token) {
  poller_->doInitialize(token);
  pressure_ = PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_PRESSER_FOOT_PRESSURE,
                                                       new PARI::CVariant(kDefaultLevel), new PARI::CVariant(0),
                                                       new PARI::CVariant(kMaxLevel)));
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(pressure_));
  if (!startBehavior()) token->confirmFatalError();
}

void CPresserFootPressure::startPolling() { poller_->start(); }

void CPresserFootPressure::stopPolling(SYMI::TConfirmationTokenPtr /*token*/) { poller_->stop(); }

void CPresserFootPressure::post(oxf::OMEvent* ev) {
  if (oxf::OMReactive::send(ev)) return;
  delete ev;
  TCSI::assertionFailed(kSource, __LINE__);
}

void CPresserFootPressure::deInit(SYMI::TConfirmationTokenPtr token) { post(new evPFPDeInit(std::move(token))); }

void CPresserFootPressure::getActualPressure(PFPI::IActualPressureCB* callback) {
  // Checked here because onWorking consumes an event without a callback silently.
  TCSI::assertThat(callback != nullptr, kSource);
  post(new evPFPGetActualPressure(callback));
}

// Bypasses the event queue and the level computation. The callback runs before this returns, and
// gets 0 if no reading has arrived yet.
void CPresserFootPressure::getActualAdValue(PFPI::IActualPressureCB* callback) {
  TCSI::assertThat(callback != nullptr, kSource);
  callback->onActualPressure(lastAdValue_.load());
}

// An absent parameter and one with a null value both count as a missing bound.
std::optional<std::int32_t> CPresserFootPressure::bound(std::int32_t id) const {
  const PARI::TParameterConstPtr member = calibration_->getParameter(id);
  if (member.isNull() || member->isValueNull(PARI::TEMP, true)) return std::nullopt;
  return member->getValue(PARI::TEMP, true)->getLong();
}

void CPresserFootPressure::onInputChanged(std::int32_t value) {
  // Stored before the bounds are looked at, so calibration can fetch a reading even while no valid
  // bounds exist.
  lastAdValue_ = value;
  const std::optional<std::int32_t> lower = bound(PARI::SRC_CALIBRATION_PFP_LOWER_BOUND);
  const std::optional<std::int32_t> upper = bound(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND);
  std::optional<std::int32_t> computed;
  // At the range maximum missing bounds do not matter: the zeros passed in their place are never
  // used, because pressureLevel returns first.
  if (value == rangeMax_ || (lower && upper)) {
    computed = pressureLevel(value, lower.value_or(0), upper.value_or(0), rangeMin_, rangeMax_);
  }
  // Without a computed level the last one is carried on, and a pending publish request still
  // publishes it below.
  const std::int32_t level = computed.value_or(lastLevel_.load());
  if (!computed) {
    traceText(TCSI::eTraceWarning, "PFP: the calibration bounds are equal or missing, the level stays " +
                                       std::to_string(level));
  }
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindHardware)
        ->writeCString("AD-Value: ")
        .writeLong(value)
        .writeCString(" -> ")
        .writeLong(level)
        .writeCString("%");
  }
  // The request is needed because lastLevel_ starts at 0: a first level of 0 would otherwise look
  // unchanged and leave the default 47 published.
  if (level == lastLevel_.load() && !publishRequest_.load()) return;
  pressure_->setTempLong(level);
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(pressure_));
  lastLevel_ = level;
  publishRequest_ = false;
}

void CPresserFootPressure::respond(std::int32_t code) {
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  MSBI::IMsgBus* const bus = manager != nullptr ? manager->getBus() : nullptr;
  // Without a bus the response is traced and dropped; nothing is kept for a later attempt.
  if (bus == nullptr) {
    traceText(TCSI::eTraceError, "PFP: no bus for the response " + std::to_string(code));
    return;
  }
  (void)bus->send(new MSBI::CMsgSrcResponse(code));
}

void CPresserFootPressure::calibrationDone(std::int32_t lower, std::int32_t upper) {
  if (lower == upper) {
    // Equal bounds would leave every reading without a level.
    traceText(TCSI::eTraceError, "PFP calibration refused: equal values " + std::to_string(lower));
    respond(MSBI::CMsgSrcResponse::eTestFailed);
    return;
  }
  // Applied before storing, because the packer stored below belongs to this set. The next reading
  // is scaled with the new bounds from here on.
  calibration_->applyChangeRequest(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SRC_CALIBRATION_PFP_LOWER_BOUND, new PARI::CVariant(lower))));
  calibration_->applyChangeRequest(PARI::TParameterConstPtr(
      new PARI::CParameter(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND, new PARI::CVariant(upper))));
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("calibration done: values (min, max)")
        .writeLong(bound(PARI::SRC_CALIBRATION_PFP_LOWER_BOUND).value_or(0))
        .writeCString(", ")
        .writeLong(bound(PARI::SRC_CALIBRATION_PFP_UPPER_BOUND).value_or(0));
  }
  // Stays false when there is no persistence manager, so that case is answered as a failed test
  // too.
  bool stored = false;
  if (PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance(); persistence != nullptr) {
    PLAI::CAccessSynch synch;
    persistence->storeObject(calibration_->getPacker(), &synch);
    // Blocks the calling thread until the store has finished. The result is valid only afterwards,
    // and synch is a local whose address was handed out, so it must not go out of scope earlier.
    synch.wait();
    stored = synch.isSuccessful();
  }
  if (stored) {
    respond(MSBI::CMsgSrcResponse::eTestPassed);
    return;
  }
  traceText(TCSI::eTraceError, "PFP calibration values not stored");
  respond(MSBI::CMsgSrcResponse::eTestFailed);
}

oxf::TakeEventStatus CPresserFootPressure::onWorking(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evPFPGetActualPressure_id)) {
    if (PFPI::IActualPressureCB* const callback = static_cast<evPFPGetActualPressure&>(ev).getCallback()) {
      // Answers with the last computed level; the atomic lets this thread read it while the
      // poller's thread updates it.
      callback->onActualPressure(lastLevel_.load());
    }
    return oxf::eEventConsumed;
  }
  if (ev.isTypeOf(evPFPDeInit_id)) {
    // A copy, since the event exposes its token only as const and the action moves it on. The
    // lambda captures this local by reference, so the action has to run before the function
    // returns.
    SYMI::TConfirmationTokenPtr token = static_cast<evPFPDeInit&>(ev).getToken();
    // The calibration set stays until the object goes, on the manager's
    // thread: its receiver lives there, and the poller may still report
    // until it has taken the deinitialisation.
    return transition(deinitialized_, [this, &token] { poller_->deinitialize(std::move(token)); });
  }
  return oxf::eEventNotConsumed;
}

}  // namespace PFPOM2
