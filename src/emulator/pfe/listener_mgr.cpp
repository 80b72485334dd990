#include "emulator/pfe/listener_mgr.h"

#include "emulator/pfe/platform_emulator_mgr.h"
#include "system/sym/system_mgr.h"

namespace PFE {
namespace {
constexpr const char* kSource = "pfe/defaultconfig/clistenermgr";
}

using TSlot = SYM::TManagerSlot<CListenerMGR>;

void CListenerMGR::setInstance(CListenerMGR* manager) { TSlot::install(manager, kSource); }
CListenerMGR* CListenerMGR::instance() { return TSlot::get(); }

void CListenerMGR::doInitialize(SYMI::TConfirmationTokenPtr token) {
  // A program made without the emulator (a test of the life cycle) has no
  // items to announce.
  CPlatformEmulatorMGR* const emulator = CPlatformEmulatorMGR::instance();
  if (emulator == nullptr) return;
  emulator->initialize(token);
  if (emulator->hasNetworkFault()) token->confirmFatalError();
}

void CListenerMGR::doCreateSubSystem() { activator_ = std::make_unique<CScriptActivator>(); }

bool CListenerMGR::doReadConfiguration() {
  return activator_ == nullptr || activator_->readConfiguration();
}

// The activations look their points up when they start, and the points are
// all registered by then.
void CListenerMGR::onSystemInitialized() {
  if (activator_ != nullptr) activator_->startActivations();
}

void CListenerMGR::doPrepareTerminate(SYMI::TConfirmationTokenPtr) {
  if (activator_ != nullptr) activator_->stopActivations();
}

}  // namespace PFE
