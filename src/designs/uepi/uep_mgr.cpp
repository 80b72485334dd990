#include "designs/uepi/uep_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace UEPI {
namespace {
std::atomic<IUepMGR*> gInstance{nullptr};
}

void IUepMGR::setInstance(IUepMGR* instance) {
  constexpr const char* kSource = "uepi/defaultconfig/iuepmgr";
  TCSI::assertThat(instance != nullptr, kSource);
  IUepMGR* expected = nullptr;
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, instance), kSource);
}

IUepMGR* IUepMGR::getInstance() noexcept { return gInstance.load(); }

void IUepMGR::destroyInstance() { delete gInstance.exchange(nullptr); }

}  // namespace UEPI
