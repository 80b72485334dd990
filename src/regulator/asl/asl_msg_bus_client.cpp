#include "regulator/asl/asl_msg_bus_client.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/om_thread.h"
#include "regulator/asl/asl.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/get_sensor_data.h"
#include "regulator/asl/sew_with_klv.h"
#include "system/tcsi/assertion.h"

namespace ASL {
namespace {

constexpr const char* kAslMsgBusClientSource = "asl/defaultconfig/caslmsgbusclient";

void traceIn(const char* text, bool value) {
  if (!isTraceEnabled(TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(getTraceSource(), TCSI::eTraceInfo, TCSI::eKindIn)->writeCString(text).writeBool(value);
}

}  // namespace

CASLMsgBusClient::CASLMsgBusClient(CAslConfigurations* configuration, oxf::OMThread* thread)
    : CMsgBusClient(thread) {
  TCSI::assertThat(thread != nullptr && thread != &oxf::OMThread::getMainThread(), kAslMsgBusClientSource);
  TCSI::assertThat(configuration != nullptr, kAslMsgBusClientSource);
}

void CASLMsgBusClient::start(SYMI::TConfirmationTokenPtr token) {
  if (!startBehavior() && !token.isNull()) token->confirmFatalError();
}

bool CASLMsgBusClient::resolveRelations() {
  MSBI::IMsgBusMGR* const manager = MSBI::IMsgBusMGR::instance();
  return manager != nullptr && manager->getBus() != nullptr;
}

void CASLMsgBusClient::enterSensorTestMode(SYMI::TConfirmationTokenPtr /*token*/) {
  CMsgHandler::subscribe(kBusPriority);
  enableMsgType(MSBI::eMsgSrcCommand, true);
  modeActive_ = true;
}

void CASLMsgBusClient::enterRegulatorMode(SYMI::TConfirmationTokenPtr /*token*/) {
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::KLV_INSERT_SECURING_STITCHES, true);
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::KLV_SHOTMODE_IS_ENABLED, true);
  paramFiltersRegistered_ = true;
  modeActive_ = true;
}

void CASLMsgBusClient::leaveMode(SYMI::TConfirmationTokenPtr /*token*/) {
  if (!modeActive_) return;
  if (shotModePublished_) {
    publishShotModeValue(nullptr);
    shotModePublished_ = false;
  }
  if (paramFiltersRegistered_) {
    CMsgPARChangeParameterReceiver::setParamFilter(PARI::KLV_INSERT_SECURING_STITCHES, false);
    CMsgPARChangeParameterReceiver::setParamFilter(PARI::KLV_SHOTMODE_IS_ENABLED, false);
  }
  CMsgHandler::unsubscribe();
  modeActive_ = false;
}

void CASLMsgBusClient::publishShotModeValue(PARI::CVariant* value) {
  (void)CMsgPARParameterChangedSender::send(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::KLV_SHOTMODE_IS_ENABLED, value)));
}

void CASLMsgBusClient::publishShotMode() {
  shotModePublished_ = true;
  const bool shotMode = sewWithKlv_->getShotMode();
  publishShotModeValue(new PARI::CVariant(shotMode));
  sewWithKlv_->setShotMode(shotMode);
  sensorData_->setShotMode(shotMode);
}

void CASLMsgBusClient::onMessage(PARI::CMsgPARChangeParameter& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->isValueNull(PARI::TEMP, true)) return;
  const bool value = parameter->getValue(PARI::TEMP, true)->getBool();
  switch (parameter->getId()) {
    case PARI::KLV_SHOTMODE_IS_ENABLED:
      traceIn("onMsgPARChangeParameter KLV_SHOTMODE_IS_ENABLED = ", value);
      sewWithKlv_->setShotMode(value);
      sensorData_->setShotMode(value);
      (void)CMsgPARParameterChangedSender::send(parameter);
      break;
    case PARI::KLV_INSERT_SECURING_STITCHES:
      traceIn("onMsgPARParameterChanged KLV_INSERT_SECURING_STITCHES = ", value);
      sewWithKlv_->setSecuringStitches(value);
      break;
    default:
      break;
  }
}

void CASLMsgBusClient::onMsgSrcCommand(MSBI::CMsgSrcCommand& /*msg*/) { asl_->startKlvTest(); }

}  // namespace ASL
