#include "machine/mac/machine_controller_mgr.h"

#include "core/msgi/msg_channel.h"
#include "system/sym/system_mgr.h"
#include "system/tcsi/assertion.h"

namespace MAC {
namespace {
std::atomic<CMachineControllerMGR::TStartedNotice> gStartedNotice{nullptr};
}

void CChangeRunModeCB::onChangeRunModeBusy() {
  TCSI::assertionFailed("mac/defaultconfig/cchangerunmodecb", __LINE__);
}

void CChangeRunModeCB::onReadyForRunMode() { manager_.requestFirstRunMode(); }

void CChangeRunModeCB::onRunModeSet(SYMI::ERunModes, SYMI::ESYMISubModes) {
  manager_.noteRunModeSet();
}

CMachineControllerMGR::CMachineControllerMGR()
    : TPassiveSubSystemMGR({"MAC", 25}), changeRunModeCB_(*this) {}

void CMachineControllerMGR::doInitialize(SYMI::TConfirmationTokenPtr) {
  SYM::CSystemMGR::instance().registerModeMaster(&changeRunModeCB_);
}

void CMachineControllerMGR::onSystemInitialized() {
  // Messages held back during start-up are delivered from here on, and
  // message timers start counting.
  MSGI::startMessageDelivery();
}

void CMachineControllerMGR::requestFirstRunMode() {
  SYM::CSystemMGR::instance().receiveEvChangeRunMode(SYMI::eSewing, SYMI::eSubModeDefault,
                                                     &changeRunModeCB_);
}

void CMachineControllerMGR::noteRunModeSet() {
  if (firstRunModeSet_) return;
  firstRunModeSet_ = true;
  if (TStartedNotice notice = gStartedNotice.load()) notice();
}

void CMachineControllerMGR::onTerminationRequest() { SYM::CSystemMGR::requestTermination(); }

void CMachineControllerMGR::setStartedNotice(TStartedNotice notice) noexcept {
  gStartedNotice.store(notice);
}

}  // namespace MAC
