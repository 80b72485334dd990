#include "embroidery/eby/embroidery_mgr.h"

#include "embroidery/eby/eby_control.h"
#include "embroidery/eby/eby_machine_observer.h"
#include "embroidery/eby/eby_trace.h"
#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/eby_hoop.h"
#include "embroidery/emmcmd/module_cmd_mgr.h"
#include "sensors/pdoi/power_down_observer_mgr.h"

namespace EBY {

CEmbroideryMGR::CEmbroideryMGR() : TPassiveSubSystemMGR({"EBY", 13}) {}

CEmbroideryMGR::~CEmbroideryMGR() = default;

void CEmbroideryMGR::doCreateSubSystem() {
  if (EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance()) {
    manager->createModuleObjects();
    EBYI::IEbyDesign::setInstance(manager->createEbyDesign(getThread()));
    EBYI::IEbyHoop::setInstance(manager->createEbyHoop());
  }
  control_ = std::make_unique<CEbyControl>(getThread());
  eepromWriter_ = std::make_unique<CEbyWriteToEeprom>();
  machineObserver_ = std::make_unique<CEbyMachineObserver>(*eepromWriter_);
}

bool CEmbroideryMGR::doReadConfiguration() {
  if (control_ == nullptr || !control_->readConfiguration()) return false;
  EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance();
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (manager != nullptr && design != nullptr) {
    const bool module = manager->doReadConfiguration();
    const bool feed = design->doReadConfiguration();
    if (!module || !feed) traceLine(TCSI::eTraceError, kConfigurationFailed);
  }
  return true;
}

bool CEmbroideryMGR::doResolveRelations() {
  if (control_ == nullptr || machineObserver_ == nullptr) return false;
  bool result = control_->hasPersistenceManager();
  // Without the observer's manager the stitch index is no longer saved at a
  // power failure; the writer still saves it when stitching stops.
  if (result && PDOI::IPowerDownObserverMGR::instance() == nullptr) machineObserver_.reset();
  EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance();
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (manager != nullptr && design != nullptr) {
    result = design->doResolveRelations() && result;
    result = manager->doResolveRelations() && result;
  }
  return result;
}

void CEmbroideryMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (control_ == nullptr || design == nullptr) {
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  control_->initialize(token);
  design->doInitialize(token);
}

void CEmbroideryMGR::doCalibrate(SYMI::TConfirmationTokenPtr token) {
  if (control_ != nullptr) control_->checkModuleConnection(token);
}

void CEmbroideryMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                       SYMI::TConfirmationTokenPtr token) {
  if (control_ != nullptr) control_->onEnterRunMode(runMode, subMode);
  token = nullptr;
}

void CEmbroideryMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  // The scripts stop before the feed and the module objects they use.
  if (control_ != nullptr) control_->endScripts();
  if (EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance()) design->doPrepareTerminate(token);
  if (EMMCmd::IModuleCmdMgr* const manager = EMMCmd::IModuleCmdMgr::getInstance()) manager->deleteModuleObjects();
}

void CEmbroideryMGR::doTerminate() {
  // The ended scripts are gone by now; the shaft control one of them took
  // on this thread goes with them.
  if (control_ != nullptr) control_->releaseShaftControl();
  eepromWriter_.reset();
  machineObserver_.reset();
  control_.reset();
  // Nobody else owns the feed and the hoop object once the module objects
  // are gone: this manager installed them and ends them.
  delete EBYI::IEbyHoop::getInstance();
  EBYI::IEbyHoop::resetInstance();
  delete EBYI::IEbyDesign::getInstance();
  EBYI::IEbyDesign::setInstance(nullptr);
}

}  // namespace EBY
