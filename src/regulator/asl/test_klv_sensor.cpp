#include "regulator/asl/test_klv_sensor.h"

#include <cmath>

#include "core/helpers/helpers.h"
#include "core/msbi/msg_types.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/klv_versions.h"

namespace ASL {
namespace {

constexpr const char* kTestKlvSensorSource = "asl/defaultconfig/ctestklvsensor";
constexpr double kPi = 3.1415926535;
constexpr double kResetLimit = 10000.0;
constexpr std::int32_t kRunning = 1;

void info(const char* text) { traceLine(TCSI::eTraceInfo, text); }

double atanDeg(double t) { return std::atan(t) * 360.0 / (2.0 * kPi); }

template <class T>
void traceValue(const char* text, T value) {
  if (!isTraceEnabled(TCSI::eTraceInfo)) return;
  auto line = openLine(TCSI::eTraceInfo);
  line->writeCString(text);
  if constexpr (std::is_same_v<T, double>) {
    line->writeDouble(value);
  } else {
    line->writeLong(value);
  }
}

}  // namespace

void CTestKlvSensorConfiguration::describe(SERI::ISerContext& context) {
  add(context, "KLV_GETXYDATA_TIME", KLV_GETXYDATA_TIME);
  add(context, "KLV_ANGLE", KLV_ANGLE);
}

CTestKlvSensor::CTestKlvSensor(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread)
    : CKlvActivity(reader, writer, thread, kTestKlvSensorSource) {}

// ---------------------------------------------------------------- requests

void CTestKlvSensor::startTest() {
  restartPending_.store(true);
  postSelf(new evASLDoStart());
}

void CTestKlvSensor::stopTest(SYMI::TConfirmationTokenPtr token) { postSelf(new evASLDoStopTestKlvSensor(token)); }

void CTestKlvSensor::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  takeCaller(footCB, executor);
  postSelf(new evASLCommandDone());
}

void CTestKlvSensor::ledIs(bool on) { postSelf(new evASLLedIsOn(on)); }
void CTestKlvSensor::xyDataIs(std::int32_t x, std::int32_t y) { postSelf(new evASLxyDataIs(x, y)); }

// ---------------------------------------------------------------- operations

void CTestKlvSensor::switchLed(bool on) {
  if (ledRetryCount_ < kLedRetryMax) {
    CSetLed::setLed(on);
    queue(setLed_);
    ++ledRetryCount_;
    return;
  }
  if (on) {
    traceLine(TCSI::eTraceError, "cannot switch KLV-Foot-LED on");
  } else {
    info("cannot switch KLV-Foot-LED off");
  }
  postSelf(new evASLCommandFailed());
}

void CTestKlvSensor::restartLed(bool on) {
  ledRetryCount_ = 0;
  switchLed(on);
}

void CTestKlvSensor::checkLed() { queue(getLed_); }

void CTestKlvSensor::getXYData() {
  info("getXYData");
  queue(getXYData_);
}

void CTestKlvSensor::sendRunning() { sendOnBus(new MSBI::CMsgSrcResponse(kRunning)); }

void CTestKlvSensor::resetResults() {
  xSum_ = 0.0;
  ySum_ = 0.0;
  beta_ = 0.0;
  lastXPosition_.setNull();
  lastYPosition_.setNull();
  lastDirection_.setNull();
  sendRunning();
}

void CTestKlvSensor::sendCommandDone() {
  info("sendCommandDone");
  finish(&IKLVFootCB::commandDone);
}

void CTestKlvSensor::reportFailure() {
  traceLine(TCSI::eTraceError, "KLV-Command execution command CTestKlvSensor failed.");
  finish(&IKLVFootCB::commandFailed);
}

void CTestKlvSensor::computePosition(std::int32_t xIncrements, std::int32_t yIncrements) {
  if (versions_ == nullptr) refuse();
  const double theta = KLV_ANGLE * 2.0 * kPi / 360.0;
  traceValue("xIncrements= ", xIncrements);
  traceValue("yIncrements= ", yIncrements);
  const double x = xIncrements * static_cast<double>(versions_->getSensorResolutionX());
  const double y = yIncrements * static_cast<double>(versions_->getSensorResolutionY());
  // The sensor's axes turned onto the machine's, Y inverted.
  const double dx = std::cos(theta) * x - std::sin(theta) * y;
  const double dy = -(std::sin(theta) * x + std::cos(theta) * y);
  xSum_ += dx;
  ySum_ += dy;
  if (dx > 0.0) {
    beta_ = atanDeg(dy / dx);
    if (dy < 0.0) beta_ += 360.0;
  } else if (dx < 0.0) {
    beta_ = 180.0 - atanDeg(dy / -dx);
  } else {
    beta_ = 0.0;
  }
  if (xSum_ >= kResetLimit || ySum_ >= kResetLimit) {
    xSum_ = 0.0;
    ySum_ = 0.0;
  }
  traceValue("XSum= ", xSum_);
  traceValue("YSum= ", ySum_);
  traceValue("beta= ", beta_);
}

std::int32_t CTestKlvSensor::round(double value) noexcept {
  // The foot's resolutions are taken as it reports them and the sums have no
  // lower bound, so a sum can be NaN or beyond 32 bits: it saturates, NaN 0.
  return helpers::truncateToInt32(value >= 0.0 ? value + 0.5 : value - 0.5);
}

void CTestKlvSensor::publish(std::int32_t id, PARI::CVariant* value) {
  (void)CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
}

void CTestKlvSensor::publishResults() {
  if (!publishingEnabled_.load()) return;
  if (restartPending_.exchange(false)) {
    // The answer just added goes with the sums.
    resetResults();
    sendRunning();
  }
  const std::int32_t x = round(xSum_);
  const std::int32_t y = round(ySum_);
  if (lastXPosition_.isNull() || lastXPosition_.getValue() != x) {
    publish(PARI::KLV_X_POSITION, new PARI::CVariant(x));
    lastXPosition_ = PARI::CNullableValue<std::int32_t>(x);
  }
  if (lastYPosition_.isNull() || lastYPosition_.getValue() != y) {
    publish(PARI::KLV_Y_POSITION, new PARI::CVariant(y));
    lastYPosition_ = PARI::CNullableValue<std::int32_t>(y);
  }
  if (lastDirection_.isNull() || lastDirection_.getValue() != beta_) {
    publish(PARI::KLV_DIRECTION, new PARI::CVariant(static_cast<float>(beta_)));
    lastDirection_ = PARI::CNullableValue<double>(beta_);
  }
}

bool CTestKlvSensor::isFailure(const oxf::OMEvent& ev) {
  return is<evASLCommandFailed>(ev) || is<evASLCommandTimeout>(ev);
}

bool CTestKlvSensor::isLedOn(const oxf::OMEvent& ev) { return static_cast<const evASLLedIsOn&>(ev).isOn; }

// ---------------------------------------------------------------- entries

void CTestKlvSensor::enterTestKlvSensorIdle() { info("testKlvSensorIdle"); }

void CTestKlvSensor::enterSendingCommandFailed() {
  info("CTestKlvSensorFailed");
  reportFailure();
}

void CTestKlvSensor::enterSwitchingLedOn() { info("switchingLedOn"); }

oxf::OMState& CTestKlvSensor::chooseSwitchingLedOn() {
  restartLed(true);
  return settingLed_;
}

void CTestKlvSensor::enterSettingLed() { info("settingLed"); }
void CTestKlvSensor::enterCheckingLedOn() { info("checkingLedOn"); }
void CTestKlvSensor::enterTestRunning() { info("testRunning"); }

oxf::OMState& CTestKlvSensor::chooseTestRunning() {
  getXYData_->restart();
  resetResults();
  getXYData();
  return gettingXYData_;
}

void CTestKlvSensor::enterGettingXYData() { info("gettingXYData"); }

void CTestKlvSensor::enterWaiting() {
  info("waiting");
  waiting_.scheduleTimeout(KLV_GETXYDATA_TIME);
}

void CTestKlvSensor::enterWaitForCmdExecution() { info("waitForCmdExecution"); }
void CTestKlvSensor::enterSwitchingLedOff() { info("switchingLedOff"); }
void CTestKlvSensor::enterResettingLed() { info("resettingLed"); }
void CTestKlvSensor::enterCheckingLedOff() { info("checkingLedOff"); }

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CTestKlvSensor::onWorking(oxf::OMEvent& ev) {
  if (is<evASLDoPrepareTerminate>(ev)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onTestKlvSensorIdle(oxf::OMEvent& ev) {
  if (is<evASLDoStart>(ev)) return transition(switchingLedOn_);
  if (is<evASLDoStopTestKlvSensor>(ev)) {
    sendCommandDone();
    return oxf::eEventConsumed;
  }
  if (isFailure(ev)) return transition(sendingCommandFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onSettingLed(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(checkingLedOn_, [this] { checkLed(); });
  if (isFailure(ev)) return transition(ledFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onSettingLedRunning(oxf::OMEvent& ev) {
  if (is<evASLDoStopTestKlvSensor>(ev)) return transition(settingLedStopping_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onSettingLedStopping(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(stopped_, [this] { restartLed(false); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onCheckingLedOn(oxf::OMEvent& ev) {
  if (is<evASLLedIsOn>(ev)) {
    if (isLedOn(ev)) return transition(ledOnExit_);
    return transition(settingLed_, [this] { switchLedOn(); });
  }
  if (isFailure(ev)) return transition(ledFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onRunning(oxf::OMEvent& ev) {
  if (is<evASLDoStopTestKlvSensor>(ev)) return transition(stopping_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onStopping(oxf::OMEvent& ev) {
  if (is<evASLLedIsOn>(ev)) return transition(stopped_, [this] { restartLed(false); });
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onTestRunning(oxf::OMEvent& ev) {
  if (is<evASLCommandTimeout>(ev)) return transition(failed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onGettingXYData(oxf::OMEvent& ev) {
  if (is<evASLxyDataIs>(ev)) {
    const auto& data = static_cast<const evASLxyDataIs&>(ev);
    return transition(waiting_, [this, x = data.x, y = data.y] {
      computePosition(x, y);
      publishResults();
    });
  }
  if (is<evASLDoStopTestKlvSensor>(ev)) return transition(waitForCmdExecution_);
  if (isFailure(ev)) return transition(failed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onWaiting(oxf::OMEvent& ev) {
  if (waiting_.isTimeout(ev)) return transition(gettingXYData_, [this] { getXYData(); });
  if (is<evASLDoStopTestKlvSensor>(ev)) return transition(stop_, [this] { restartLed(false); });
  if (isFailure(ev)) return transition(failed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onWaitForCmdExecution(oxf::OMEvent& ev) {
  // The answer to a reading asked before the stop is dropped.
  if (is<evASLxyDataIs>(ev)) return transition(stop_, [this] { restartLed(false); });
  if (is<evASLCommandFailed>(ev)) return transition(failed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onResettingLed(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(checkingLedOff_, [this] { checkLed(); });
  if (isFailure(ev)) return transition(ledOffFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::onCheckingLedOff(oxf::OMEvent& ev) {
  if (is<evASLLedIsOn>(ev)) {
    if (!isLedOn(ev)) return transition(ledOff_, [this] { sendCommandDone(); });
    return transition(resettingLed_, [this] { switchLedOff(); });
  }
  if (isFailure(ev)) return transition(ledOffFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CTestKlvSensor::toSwitchingLedOff() { return transition(switchingLedOff_); }
oxf::TakeEventStatus CTestKlvSensor::toTestRunning() { return transition(testRunning_); }
oxf::TakeEventStatus CTestKlvSensor::toFailed() { return transition(sendingCommandFailed_); }
oxf::TakeEventStatus CTestKlvSensor::toIdle() { return transition(testKlvSensorIdle_); }

}  // namespace ASL
