/*
 * Binds the general embroidery interfaces to this module's classes. It keeps no pointer to what it
 * makes, so whoever receives an object has to look after its lifetime.
 */
#include "embroidery/emmcmdans/module_cmd_mgr_ans.h"

#include "embroidery/emmcmdans/eby_design_ans.h"
#include "embroidery/emmcmdans/eby_hoop_ans.h"
#include "embroidery/emmcmdans/module_cmd_creator_ans.h"
#include "embroidery/emmcmdans/module_eeprom_parameters_ans.h"

namespace EMMCmdANS {

EBYI::IEbyDesign* CModuleCmdMgrANS::createEbyDesign(oxf::OMThread* thread) { return new CEbyDesignANS(thread); }

EBYI::IEbyHoop* CModuleCmdMgrANS::createEbyHoop() { return new CEbyHoopANS(); }

void CModuleCmdMgrANS::createModuleObjects() {
  EMMCmd::IModuleCmdCreator::setInstance(new CModuleCmdCreator());
  EMMCmd::IModuleEepromParameters::setInstance(new CModuleEepromParameters());
}

}  // namespace EMMCmdANS
