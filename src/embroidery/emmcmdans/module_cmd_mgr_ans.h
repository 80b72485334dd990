// The embroidery module's command manager: everything that depends on the
// attached module hangs off it. It makes the module's design feed and hoop
// object for the embroidery manager, and registers the module's command
// creator and EEPROM parameter list, which the base reads and deletes.
#pragma once

#include "embroidery/emmcmd/module_cmd_mgr.h"

namespace EMMCmdANS {

class CModuleCmdMgrANS final : public EMMCmd::CModuleCmdMgr {
 public:
  // A new `CEbyDesignANS` on the thread.
  EBYI::IEbyDesign* createEbyDesign(oxf::OMThread* thread) override;
  // A new `CEbyHoopANS`.
  EBYI::IEbyHoop* createEbyHoop() override;
  // Registers one command creator, then one EEPROM parameter list; a second
  // registration of either is an assertion.
  void createModuleObjects() override;
};

}  // namespace EMMCmdANS
