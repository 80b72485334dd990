// The embroidery module's command manager. So far it is only installed and
// removed: it makes no design feed or hoop object and registers no module
// objects, so reading the configuration has no parameter list to load and
// answers true; the module protocol comes with the module link.
#pragma once

#include "embroidery/emmcmd/module_cmd_mgr.h"

namespace EMMCmdANS {

class CModuleCmdMgrANS final : public EMMCmd::CModuleCmdMgr {
 public:
  EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* /*thread*/) override { return nullptr; }
  EBYI::IEbyHoop* createEbyHoop() override { return nullptr; }
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
};

}  // namespace EMMCmdANS
