// The embroidery module's command manager. So far it is only installed and
// removed: it makes no design feed or hoop object and owns no module objects;
// the module protocol comes with the module link.
#pragma once

#include "embroidery/emmcmd/module_cmd_mgr.h"

namespace EMMCmdANS {

class CModuleCmdMgrANS final : public EMMCmd::IModuleCmdMgr {
 public:
  EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* /*thread*/) override { return nullptr; }
  EBYI::IEbyHoop* createEbyHoop() override { return nullptr; }
  void createModuleObjects() override {}
  void deleteModuleObjects() override {}
  bool doReadConfiguration() override { return true; }
  bool doResolveRelations() override { return true; }
};

}  // namespace EMMCmdANS
