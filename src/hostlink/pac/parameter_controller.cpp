#include "hostlink/pac/parameter_controller.h"

#include "hostlink/pac/pac_events.h"
#include "hostlink/pac/pac_trace.h"
#include "parameters/pari/param_change_check.h"
#include "parameters/pari/param_info.h"
#include "scripts/cmdi/cmd_text.h"
#include "system/tcsi/assertion.h"

namespace PAC {
namespace {

bool isListenable(std::int32_t id) {
  return id >= CParameterController::kLowestId && id <= CParameterController::kHighestId;
}

}  // namespace

CParameterController::CParameterController(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr, "pac/defaultconfig/cparametercontroller");
}

CParameterController::~CParameterController() {
  port_.close();
  setAllParamFilters(false);
}

void CParameterController::onConnectionFailed() {
  failed_.post<evPACSerialProtokollConnectionFailed>(*this);
}
void CParameterController::onReceived() {
  received_.post<evPACSerialProtokollReceived>(*this);
}
void CParameterController::onSent() { sent_.post<evPACSerialProtokollSent>(*this); }

oxf::TakeEventStatus CParameterController::onInitialized(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evPACSerialProtokollReceived_id:
      received_.taken();
      processPendingRequests();
      return oxf::eEventConsumed;
    case evPACSerialProtokollSent_id:
      sent_.taken();
      return oxf::eEventConsumed;
    case evPACSerialProtokollConnectionFailed_id:
      failed_.taken();
      stopListeningAll();
      return oxf::eEventConsumed;
    default:
      return oxf::eEventNotConsumed;
  }
}

void CParameterController::processPendingRequests() {
  for (SPDI::TReaderPtr request = port_.take(); !request.isNull(); request = port_.take()) {
    processRequest(*request);
  }
}

void CParameterController::processRequest(BTI::ITypedReader& request) {
  // A payload shorter than its fields leaves the reader not good; the
  // reader has reported it.
  std::int32_t command = 0;
  request.readLong(command);
  if (!request.isGood()) return;
  if (command != eStartListening && command != eStopListening && command != eChange &&
      command != eSave) {
    traceLine(TCSI::eTraceError, "unknown command " + std::to_string(command));
    return;
  }
  std::int32_t id = 0;
  request.readLong(id);
  if (!request.isGood()) return;
  if (command != eSave && !isListenable(id)) {
    traceLine(TCSI::eTraceError, "Parameter id " + std::to_string(id) + " is outside " +
                                     std::to_string(kLowestId) + " to " + std::to_string(kHighestId));
    return;
  }
  switch (command) {
    case eStartListening:
      startListening(id);
      return;
    case eStopListening:
      stopListening(id);
      return;
    case eChange: {
      std::int32_t value = 0;
      request.readLong(value);
      if (request.isGood()) changeParameter(id, value);
      return;
    }
    default:
      traceLine(TCSI::eTraceInfo, "Save Parameter " + std::to_string(id));
      (void)CMsgPARSaveParameterSettingsSender::send();
      return;
  }
}

void CParameterController::startListening(std::int32_t id) {
  traceLine(TCSI::eTraceInfo, "Start listen Parameter " + std::to_string(id));
  setParamFilter(id, true);
  sendParameter(PARI::getLastParameterChanged(id));
}

void CParameterController::stopListening(std::int32_t id) {
  traceLine(TCSI::eTraceInfo, "Stop listen Parameter " + std::to_string(id));
  setParamFilter(id, false);
}

void CParameterController::stopListeningAll() { setAllParamFilters(false); }

void CParameterController::changeParameter(std::int32_t id, std::int32_t value) {
  traceLine(TCSI::eTraceInfo,
            "Change Parameter " + std::to_string(id) + " to Value " + std::to_string(value));
  // The number as the parameter's type (a float's from the whole number),
  // checked by the parameter system before its owner is asked.
  const std::int32_t type = PARI::CParamInfo::getType(id);
  const PARI::CVariant requested =
      type == PARI::eVariantFloat ? PARI::CVariant(static_cast<float>(value)) : PARI::CVariant(value);
  const PARI::SChangeCheck check = PARI::checkChangeValue(id, requested);
  if (!check.isTaken()) {
    traceLine(TCSI::eTraceError, check.text);
    sendRefusal(id, check.text);
    return;
  }
  switch (type) {
    case PARI::eVariantLong:
      (void)sendLong(id, value);
      return;
    case PARI::eVariantBool:
      (void)sendBool(id, value == 1);
      return;
    default:
      (void)sendFloat(id, static_cast<float>(value));
      return;
  }
}

void CParameterController::sendRefusal(std::int32_t id, const std::string& why) {
  std::string text = std::to_string(eRefusalMessage) + " " + std::to_string(id) + " " + why;
  if (text.size() > SPDI::kMaxPortString) text.resize(SPDI::kMaxPortString);
  (void)port_.send([&text](BTI::ITypedWriter& writer) { writer.writeString(text); });
}

std::string CParameterController::formatParameter(std::int32_t id, const PARI::CVariant* value) {
  const std::string head = "4 " + std::to_string(id) + " ";
  if (value == nullptr || value->isNull()) {
    traceLine(TCSI::eTraceWarning, "Parameter " + std::to_string(id) + " is Null -> not sent!");
    return {};
  }
  if (value->isLong()) return head + std::to_string(value->getLong());
  if (value->isBool()) return head + (value->getBool() ? "1" : "0");
  if (value->isFloat()) return head + CMDI::formatFixed(static_cast<double>(value->getFloat()), 6);
  if (value->isString()) return head + value->getString();
  traceLine(TCSI::eTraceError, "Parameter Type is not supported!");
  return {};
}

void CParameterController::sendParameter(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  const std::int32_t id = parameter->getId();
  const std::string text = formatParameter(id, parameter->getValue(PARI::TEMP, true));
  if (text.empty()) return;
  if (text.size() > SPDI::kMaxPortString) {
    traceLine(TCSI::eTraceError, "Parameter " + std::to_string(id) + " not sent: its text of " +
                                     std::to_string(text.size()) + " bytes is longer than " +
                                     std::to_string(SPDI::kMaxPortString));
    return;
  }
  (void)port_.send([&text](BTI::ITypedWriter& writer) { writer.writeString(text); });
  traceLine(TCSI::eTraceInfo, "Send " + text);
}

}  // namespace PAC
