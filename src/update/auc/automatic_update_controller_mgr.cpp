/*
 * Passes each life-cycle phase to the controller it owns. Phases other than creation and
 * termination go through one checked accessor, so a phase that comes too early or too late fails
 * an assertion there. Tokens are moved along, so no copy stays here to hold a phase open.
 */
#include "update/auc/automatic_update_controller_mgr.h"

#include <utility>

#include "system/tcsi/assertion.h"
#include "update/auc/auc_version.h"

namespace AUC {
namespace {

constexpr const char* kAutomaticUpdateControllerMgrSource = "auc/defaultconfig/cautomaticupdatecontrollermgr";

// The controller and its charts get the same thread, so the charts' reports and the controller's
// events are handled one after another.
std::unique_ptr<CAutomaticUpdateController> makeController(oxf::OMThread* thread) {
  return std::make_unique<CAutomaticUpdateController>(thread, makeUserDataCharts(thread));
}

}  // namespace

// A null factory selects `makeController`, so `factory_` is never null and the creation phase
// calls it unchecked.
CAutomaticUpdateControllerMGR::CAutomaticUpdateControllerMGR(TControllerFactory factory)
    : TPassiveSubSystemMGR({"AUC", 20}), factory_(factory != nullptr ? factory : &makeController) {}

CAutomaticUpdateControllerMGR::~CAutomaticUpdateControllerMGR() = default;

CAutomaticUpdateController& CAutomaticUpdateControllerMGR::controller() const {
  TCSI::assertThat(controller_ != nullptr, kAutomaticUpdateControllerMgrSource);
  return *controller_;
}

void CAutomaticUpdateControllerMGR::doCreateSubSystem() {
  // A second creation without a termination between would replace a live controller.
  TCSI::assertThat(controller_ == nullptr, kAutomaticUpdateControllerMgrSource);
  controller_ = factory_(getThread());
  // A given factory may return null; that shows here and not in a later phase.
  TCSI::assertThat(controller_ != nullptr, kAutomaticUpdateControllerMgrSource);
}

void CAutomaticUpdateControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  controller().initialize(std::move(token));
}

void CAutomaticUpdateControllerMGR::doPrepareModeChange(SYMI::TConfirmationTokenPtr token) {
  controller().prepareModeChange(std::move(token));
}

void CAutomaticUpdateControllerMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr token) {
  controller().prepareTerminate(std::move(token));
}

bool CAutomaticUpdateControllerMGR::doReadConfiguration() { return controller().readConfiguration(); }

bool CAutomaticUpdateControllerMGR::doResolveRelations() { return controller().resolveRelations(); }

void CAutomaticUpdateControllerMGR::doStart() { controller().start(); }

void CAutomaticUpdateControllerMGR::doTerminate() {
  if (controller_ == nullptr) return;
  controller_->terminate();
  // Must follow `terminate`, which still needs the object; afterwards the getters return null and
  // a new creation passes its first assertion.
  controller_.reset();
  // The package's version values belong to this thread only while it runs:
  // a later system in the same process takes them over on its own.
  CAUCVersion::releaseThread();
}

void CAutomaticUpdateControllerMGR::doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                                                      SYMI::TConfirmationTokenPtr token) {
  controller().enterRunMode(runMode, subMode, std::move(token));
}

}  // namespace AUC
