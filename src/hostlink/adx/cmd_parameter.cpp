#include "hostlink/adx/cmd_parameter.h"

#include <string_view>

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_msg_bus_client.h"
#include "hostlink/adx/adx_trace.h"
#include "parameters/pari/param_messages.h"

namespace ADX {

namespace {

// Reads the fields of a request that names a parameter by its 4-byte field
// `idKey` into `id`, and offers every other field to `known` (which answers
// whether it took it; the rest is skipped with a warning). False, with
// result code 5, when the id field is not 4 bytes long (the rest stays
// unread) or a field runs past the request.
template <class Known>
bool readParameterFields(CCmdBase& command, BTI::ITypedReader& reader, std::int64_t remaining,
                         std::string_view idKey, std::uint32_t& id, Known&& known) {
  CRequestFields fields(reader, remaining);
  std::string key;
  std::uint32_t length = 0;
  while (fields.next(key, length)) {
    if (key == idKey) {
      if (length != 4) {
        command.setResultCode(eResultBadIntegerField);
        return false;
      }
      id = fields.readUInt32();
    } else if (!known(key, fields, length)) {
      traceWarning("Invalid ID-tag in " + command.getName() + " message: " + key);
      fields.skip(length);
    }
  }
  if (fields.isMalformed()) {
    traceError(command.getName() + ": a field runs past the end of the request.");
    command.setResultCode(eResultBadIntegerField);
    return false;
  }
  return true;
}

}  // namespace

CCmdParameterRequest::CCmdParameterRequest(BTI::ITypedReader& reader, std::int64_t remaining,
                                           CADXMsgBusClient* busClient)
    : busClient_(busClient) {
  const bool read = readParameterFields(
      *this, reader, remaining, "ParameterId", parameterId_,
      [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
        if (key != "Action") return false;
        const std::string action = fields.readText(length);
        if (action == "notify") {
          action_ = eNotify;
        } else if (action == "remove") {
          action_ = eRemove;
        } else {
          traceWarning("Invalid action type in ParameterRequest message: " + action);
        }
        return true;
      });
  if (!read) return;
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
  parsed_ = readParameterFields(*this, reader, remaining, "Id", parameterId_,
                                [this](const std::string& key, CRequestFields& fields, std::uint32_t length) {
                                  if (key != "Value") return false;
                                  valueText_ = fields.readText(length);
                                  return true;
                                });
}

bool CCmdChangeParameter::execute() {
  if (!parsed_ || busClient_ == nullptr) return false;
  if (!busClient_->changeParameter(static_cast<std::int32_t>(parameterId_), valueText_)) {
    setResultCode(eResultParameterRefused);
    return false;
  }
  executed_ = true;
  return true;
}

std::string CCmdChangeParameter::getReply() {
  buildStatusReply(reply_, executed_);
  return reply_;
}

}  // namespace ADX
