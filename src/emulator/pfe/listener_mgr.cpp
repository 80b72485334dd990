#include "emulator/pfe/listener_mgr.h"

#include "system/sym/system_mgr.h"

namespace PFE {
namespace {
constexpr const char* kSource = "pfe/defaultconfig/clistenermgr";
}

using TSlot = SYM::TManagerSlot<CListenerMGR>;

void CListenerMGR::setInstance(CListenerMGR* manager) { TSlot::install(manager, kSource); }
CListenerMGR* CListenerMGR::instance() { return TSlot::get(); }

void CListenerMGR::doInitialize(SYMI::TConfirmationTokenPtr) {
  if (modeMaster_) SYM::CSystemMGR::instance().registerModeMaster(this);
}

void CListenerMGR::onReadyForRunMode() {
  TCSI::assertThat(modeMaster_, kSource);
  SYM::CSystemMGR::instance().receiveEvChangeRunMode(SYMI::eSewing, SYMI::eSubModeDefault, this);
}

void CListenerMGR::onChangeRunModeBusy() { TCSI::assertionFailed(kSource, __LINE__); }

}  // namespace PFE
