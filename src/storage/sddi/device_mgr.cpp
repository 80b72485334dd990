/*
 * Holds the one installed manager in an atomic pointer.
 */
#include "storage/sddi/device_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace SDDI {
namespace {
std::atomic<IDeviceMGR*> gManager{nullptr};
}

void IDeviceMGR::install(IDeviceMGR* manager) {
  constexpr const char* kSource = "sddi/defaultconfig/idevicemgr";
  TCSI::assertThat(manager != nullptr, kSource);
  IDeviceMGR* expected = nullptr;
  // Stores only over null: a second install leaves the first manager in place and asserts.
  TCSI::assertThat(gManager.compare_exchange_strong(expected, manager), kSource);
}

IDeviceMGR* IDeviceMGR::getInstance() noexcept { return gManager.load(); }

// The pointer is cleared before the delete, so getInstance already answers null while the
// destructor runs.
void IDeviceMGR::uninstall() { delete gManager.exchange(nullptr); }

}  // namespace SDDI
