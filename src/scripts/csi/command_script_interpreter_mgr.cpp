#include "scripts/csi/command_script_interpreter_mgr.h"

namespace CSI {

using TSlot = SYM::TManagerSlot<CCommandScriptInterpreterMGR>;

void CCommandScriptInterpreterMGR::setInstance(CCommandScriptInterpreterMGR* manager) {
  TSlot::install(manager, "csi/defaultconfig/ccommandscriptinterpretermgr");
}

CCommandScriptInterpreterMGR* CCommandScriptInterpreterMGR::instance() { return TSlot::get(); }

}  // namespace CSI
