#include "embroidery/eby/embroidery_mgr.h"

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emm/emm_statics.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "system/tcsi/trace_source.h"

namespace EBY {

void CEmbroideryMGR::doCreateSubSystem() {
  EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance();
  if (manager == nullptr) return;
  manager->createModuleObjects();
  EBYI::IEbyDesign::setInstance(manager->createEbyDesign(getThread()));
  EBYI::IEbyHoop::setInstance(manager->createEbyHoop());
}

bool CEmbroideryMGR::doReadConfiguration() {
  EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance();
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (manager == nullptr || design == nullptr) return true;
  const bool module = manager->doReadConfiguration();
  const bool feed = design->doReadConfiguration();
  if (!module || !feed) EMM::traceLine(TCSI::eTraceError, kConfigurationFailed);
  return true;
}

bool CEmbroideryMGR::doResolveRelations() {
  EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance();
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (manager == nullptr || design == nullptr) return true;
  const bool feed = design->doResolveRelations();
  const bool module = manager->doResolveRelations();
  return feed && module;
}

void CEmbroideryMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  (void)moduleState_.send(CCVI::kAttachEmbroideryModule, false, false);
  if (EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance()) design->doInitialize(token);
}

void CEmbroideryMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  if (EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance()) design->doPrepareTerminate(token);
  if (EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance()) manager->deleteModuleObjects();
}

void CEmbroideryMGR::doTerminate() {
  delete EBYI::IEbyHoop::getInstance();
  EBYI::IEbyHoop::resetInstance();
  delete EBYI::IEbyDesign::getInstance();
  EBYI::IEbyDesign::setInstance(nullptr);
}

}  // namespace EBY
