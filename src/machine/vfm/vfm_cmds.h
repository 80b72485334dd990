// The script command that waits for a virtual function: a script asks the
// operator to trigger a function with the machine's keys.
//
// `CCmdVFMCheckFunction` ("TimeoutMs", "FunctionId"): registers itself with a
// key-code handler of its own for the function (the low 16 bits of
// "FunctionId") and succeeds when the function fires; a positive "TimeoutMs"
// fails it when that time passes first, 0 or less waits without limit. Its
// handler sees the keys as the key-code map defines the function, whatever
// other components registered for it. A function without map entry never
// fires (the handler traces it). The handler is made on the session's thread
// when the command is prepared, and goes with the command.
#pragma once

#include <cstdint>
#include <memory>

#include "machine/vfm/key_code_handler.h"
#include "scripts/cmdi/cmd.h"

namespace VFM {

class CCmdVFMCheckFunction final : public CMDI::ICmd, public IVirtualFunctionCB {
 public:
  CCmdVFMCheckFunction();
  ~CCmdVFMCheckFunction() override;

  const char* getClassName() const override { return "CCmdVFMCheckFunction"; }
  // "TimeoutMs", then "FunctionId", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void onPrepare() override;
  void doExecute() override;
  void onTimeout() override;

  bool onVirtualFunction() override;
  std::int32_t getHandle() override { return handle_; }
  void setHandle(std::int32_t handle) override { handle_ = handle; }

  CKeyCodeHandler* getKeyCodeHandler() const noexcept { return handler_.get(); }

  // Enters the command in the command factory.
  static void registerCreator();

  std::int32_t TimeoutMs = 0;
  std::int32_t FunctionId = 0;

 private:
  std::int32_t handle_ = 0;
  std::unique_ptr<CKeyCodeHandler> handler_;
};

}  // namespace VFM
