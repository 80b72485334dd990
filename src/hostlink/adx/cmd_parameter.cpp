#include "hostlink/adx/cmd_parameter.h"

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_msg_bus_client.h"
#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/param_messages.h"

namespace ADX {

CCmdParameterRequest::CCmdParameterRequest(BTI::ITypedReader& reader, std::int64_t remaining,
                                           CADXMsgBusClient* busClient)
    : busClient_(busClient) {
  CRequestFields fields(reader, remaining);
  std::string key;
  std::uint32_t length = 0;
  while (fields.next(key, length)) {
    if (key == "ParameterId") {
      if (length != 4) {
        setResultCode(eResultBadIntegerField);
        return;
      }
      parameterId_ = fields.readUInt32();
    } else if (key == "Action") {
      const std::string action = fields.readText(length);
      if (action == "notify") {
        action_ = eNotify;
      } else if (action == "remove") {
        action_ = eRemove;
      } else {
        traceWarning("Invalid action type in ParameterRequest message: " + action);
      }
    } else {
      traceWarning("Invalid ID-tag in ParameterRequest message: " + key);
      fields.skip(length);
    }
  }
  if (fields.isMalformed()) {
    traceError("ParameterRequest: a field runs past the end of the request.");
    setResultCode(eResultBadIntegerField);
    return;
  }
  if (action_ != eNone) {
    parsed_ = true;
  } else {
    setResultCode(eResultNoAction);
  }
}

bool CCmdParameterRequest::execute() {
  if (!parsed_ || busClient_ == nullptr) return false;
  if (parameterId_ >= static_cast<std::uint32_t>(PARI::kParameterTableSize)) {
    traceError("ParameterRequest: parameter id " + std::to_string(parameterId_) + " has no notifications.");
    setResultCode(eResultNotFound);
    return false;
  }
  const auto id = static_cast<std::int32_t>(parameterId_);
  if (action_ == eNotify) {
    busClient_->addParameterNotification(id);
  } else if (action_ == eRemove) {
    busClient_->removeParameterNotification(id);
  } else {
    return false;
  }
  executed_ = true;
  return true;
}

std::string CCmdParameterRequest::getReply() {
  buildStatusReply(reply_, executed_);
  return reply_;
}

CCmdChangeParameter::CCmdChangeParameter(BTI::ITypedReader& reader, std::int64_t remaining,
                                         CADXMsgBusClient* busClient)
    : busClient_(busClient) {
  CRequestFields fields(reader, remaining);
  std::string key;
  std::uint32_t length = 0;
  while (fields.next(key, length)) {
    if (key == "Id") {
      if (length != 4) {
        setResultCode(eResultBadIntegerField);
        return;
      }
      parameterId_ = fields.readUInt32();
    } else if (key == "Value") {
      valueText_ = fields.readText(length);
    } else {
      traceWarning("Invalid ID-tag in ChangeParameter message: " + key);
      fields.skip(length);
    }
  }
  if (fields.isMalformed()) {
    traceError("ChangeParameter: a field runs past the end of the request.");
    setResultCode(eResultBadIntegerField);
    return;
  }
  parsed_ = true;
}

bool CCmdChangeParameter::execute() {
  if (!parsed_ || busClient_ == nullptr) return false;
  busClient_->changeParameter(static_cast<std::int32_t>(parameterId_), valueText_);
  executed_ = true;
  return true;
}

std::string CCmdChangeParameter::getReply() {
  buildStatusReply(reply_, executed_);
  return reply_;
}

}  // namespace ADX
