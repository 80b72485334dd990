/*
 * Keeps the installed manager in one atomic pointer and owns it until uninstall.
 */
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace USCI {
namespace {
std::atomic<IUpperShaftControlMGR*> gInstance{nullptr};
}

void IUpperShaftControlMGR::setInstance(IUpperShaftControlMGR* instance) {
  constexpr const char* kSource = "usci/defaultconfig/iuppershaftcontrolmgr";
  TCSI::assertThat(instance != nullptr, kSource);
  IUpperShaftControlMGR* expected = nullptr;
  // Swaps only from null, so a second install leaves the first in place.
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, instance), kSource);
}

IUpperShaftControlMGR* IUpperShaftControlMGR::getInstance() noexcept { return gInstance.load(); }

// Clears the pointer before deleting, so getInstance answers null while the destructor runs.
void IUpperShaftControlMGR::uninstall() noexcept { delete gInstance.exchange(nullptr); }

}  // namespace USCI
