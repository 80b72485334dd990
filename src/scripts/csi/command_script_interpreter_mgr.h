// The command script interpreter's manager ("CSI"). So far it only takes part
// in the life cycle; running scripts comes with the interpreter.
#pragma once

#include "system/symi/passive_sub_system_mgr.h"

namespace CSI {

class CCommandScriptInterpreterMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CCommandScriptInterpreterMGR> {
 public:
  CCommandScriptInterpreterMGR() : TPassiveSubSystemMGR({"CSI", 19}) {}

  // Keeps the manager (asserts) and registers it with the system manager.
  static void setInstance(CCommandScriptInterpreterMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CCommandScriptInterpreterMGR* instance();
};

}  // namespace CSI
