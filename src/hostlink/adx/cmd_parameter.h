// The host's parameter commands: "ParameterRequest" subscribes the host to
// change notifications of one parameter id, or ends that; "ChangeParameter"
// asks the parameter's owner to take a value given as text. Both finish
// inside `execute` and are answered with the "Status" reply.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/adx/cmd_base.h"

namespace ADX {

class CADXMsgBusClient;

class CCmdParameterRequest final : public CCmdBase {
 public:
  enum EAction : std::int32_t { eNone = 0, eNotify = 1, eRemove = 2 };

  // Reads "ParameterId" (4 bytes) and "Action" ("notify" or "remove").
  CCmdParameterRequest(BTI::ITypedReader& reader, std::int64_t remaining, CADXMsgBusClient* busClient);

  // Refuses an id outside the parameter tables (code 16) without touching
  // the notification set.
  bool execute() override;
  std::string getName() const override { return "ParameterRequest"; }
  std::string getReply() override;
  bool isAsynchronous() const override { return false; }

  bool isParsed() const noexcept { return parsed_; }
  std::int32_t getAction() const noexcept { return action_; }
  std::uint32_t getParameterId() const noexcept { return parameterId_; }

 private:
  std::int32_t action_ = eNone;
  bool parsed_ = false;
  std::uint32_t parameterId_ = 0;
  bool executed_ = false;
  CADXMsgBusClient* busClient_;
};

class CCmdChangeParameter final : public CCmdBase {
 public:
  // Reads "Id" (4 bytes) and "Value" (text).
  CCmdChangeParameter(BTI::ITypedReader& reader, std::int64_t remaining, CADXMsgBusClient* busClient);

  bool execute() override;
  std::string getName() const override { return "ChangeParameter"; }
  std::string getReply() override;
  bool isAsynchronous() const override { return false; }

  bool isParsed() const noexcept { return parsed_; }
  std::uint32_t getParameterId() const noexcept { return parameterId_; }
  const std::string& getValueText() const noexcept { return valueText_; }

 private:
  bool parsed_ = false;
  std::uint32_t parameterId_ = 0;
  std::string valueText_;
  bool executed_ = false;
  CADXMsgBusClient* busClient_;
};

}  // namespace ADX
