// The embroidery module's command manager. So far it is only installed and
// removed; the module protocol comes with the module link.
#pragma once

#include "embroidery/emmcmd/module_cmd_mgr.h"

namespace EMMCmdANS {

class CModuleCmdMgrANS final : public EMMCmd::IModuleCmdMgr {};

}  // namespace EMMCmdANS
