// The command script interpreter's manager ("CSI"): takes the interpreter
// (command_script_interpreter.h) through the life cycle on its own working
// thread.
//
// Phases: create makes the interpreter on the manager's thread; resolve
// relations opens the host link's ports 2 and 22 (false without host link or
// when a port is taken); initialize starts both statecharts (a fatal error
// when one cannot start); prepare terminate stops serving commands;
// terminate deletes the interpreter.
#pragma once

#include <memory>

#include "scripts/csi/command_script_interpreter.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace CSI {

class CCommandScriptInterpreterMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CCommandScriptInterpreterMGR> {
 public:
  CCommandScriptInterpreterMGR() : TPassiveSubSystemMGR({"CSI", 19}) {}
  ~CCommandScriptInterpreterMGR() override;

  // Keeps the manager (asserts) and registers it with the system manager.
  static void setInstance(CCommandScriptInterpreterMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CCommandScriptInterpreterMGR* instance();

  void doCreateSubSystem() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  void doTerminate() override;

  // None before create and after terminate.
  CCommandScriptInterpreter* getInterpreter() const noexcept { return interpreter_.get(); }

 private:
  std::unique_ptr<CCommandScriptInterpreter> interpreter_;
};

}  // namespace CSI
