// The script commands that read and write the module's EEPROM parameters
// and ask the module for its hoop type.
//
// An EEPROM command hands the request to the module-parameter list, marks
// the list's request as pending and waits, up to 500 ms, for any published
// value of the parameter's id; who publishes it does not matter. Every way
// out of the wait (the value, the time-out, an abort) clears the pending
// mark and the subscription.
//
// The hoop-type command takes its request object from the module command
// creator, hears the module only while it waits and, when the module's
// answer is complete, writes the hoop object's type into a session variable.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "embroidery/emmcmd/module_move_cmds.h"
#include "parameters/pari/param_messages.h"

namespace EMMCmd {

class CModuleEepromCmd : public CModuleScriptCmd {
 public:
  static constexpr std::int32_t kTimeoutMs = 500;
  static constexpr const char* kInvalidParamName = "Invalid ParamName: ";
  static constexpr const char* kNotInList = " is not in module-parameter list";
  static constexpr const char* kNoList = "no module-parameter list registered";

  CModuleEepromCmd();
  ~CModuleEepromCmd() override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;

  std::int32_t getAwaitedParamId() const noexcept { return awaitedParamId_; }

  std::string ParamName;

 protected:
  // Hands the request to the list; false when the name is not in it.
  virtual bool ask(IModuleEepromParameters& list) = 0;

 private:
  class CReceiver;

  void onChanged(const PARI::CMsgPARParameterChanged& message);
  // Ends the wait: the pending mark, the subscription and the id.
  void stopWaiting();

  std::unique_ptr<CReceiver> receiver_;
  std::int32_t awaitedParamId_ = -1;
};

class CCmdEMMGetEepromParameter final : public CModuleEepromCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMGetEepromParameter"; }
  // "ParamName".
  void describe(SERI::ISerContext& context) override;

 protected:
  bool ask(IModuleEepromParameters& list) override;
};

class CCmdEMMSetEepromParameter final : public CModuleEepromCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMSetEepromParameter"; }
  // "ParamName", "ParamValue".
  void describe(SERI::ISerContext& context) override;

  std::int32_t ParamValue = 0;

 protected:
  bool ask(IModuleEepromParameters& list) override;
};

class CCmdEMMGetAndSetHoopType final : public CModuleScriptCmd {
 public:
  CCmdEMMGetAndSetHoopType();
  ~CCmdEMMGetAndSetHoopType() override;
  const char* getClassName() const override { return "CCmdEMMGetAndSetHoopType"; }
  // "HoopType" (name of a session variable), "TimeoutMs".
  void describe(SERI::ISerContext& context) override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;

  std::string HoopType;
  std::int32_t TimeoutMs = 0;

 protected:
  void onInitialize() override;

 private:
  void onReply(const std::string& reply);
  void detach();

  std::unique_ptr<IGetEbyHoopType> request_;
  std::unique_ptr<CModuleReplyReceiver> receiver_;
};

}  // namespace EMMCmd
