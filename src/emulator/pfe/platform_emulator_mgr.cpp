#include "emulator/pfe/platform_emulator_mgr.h"

#include <atomic>

#include "io/iopi/io_point_mgr.h"
#include "system/tcsi/assertion.h"
#include "system/thm/thread_mgr.h"

namespace PFE {
namespace {
constexpr const char* kSource = "pfe/defaultconfig/cplatformemulatormgr";
std::atomic<CPlatformEmulatorMGR*> gInstance{nullptr};
}  // namespace

void CPlatformEmulatorMGR::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kSource);
  gInstance.store(new CPlatformEmulatorMGR());
}

void CPlatformEmulatorMGR::destroyInstance() {
  CPlatformEmulatorMGR* const mgr = gInstance.exchange(nullptr);
  TCSI::assertThat(mgr != nullptr, kSource);
  delete mgr;
}

CPlatformEmulatorMGR* CPlatformEmulatorMGR::getInstance() noexcept { return gInstance.load(); }

CPlatformEmulatorMGR::CPlatformEmulatorMGR() {
  THM::CThreadMgr::instance().registerThreadOwner(&owner_);
  if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR()) {
    points->registerIOPoint(kIicDevicePointName, &iicDevice_);
    iicDeviceRegistered_ = true;
  }
}

CPlatformEmulatorMGR::~CPlatformEmulatorMGR() {
  if (IOPI::IIOPointMGR* points = IOPI::getIOPointMGR(); points != nullptr && iicDeviceRegistered_) {
    (void)points->unregisterIOPoint(kIicDevicePointName);
  }
  THM::CThreadMgr::instance().unregisterThreadOwner(&owner_);
}

}  // namespace PFE
