#include "io/iopi/io_point_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {
std::atomic<IIOPointMGR*> gInstance{nullptr};
}

void IIOPointMGR::setInstance(IIOPointMGR* instance) {
  constexpr const char* kSource = "iopi/defaultconfig/iiopointmgr";
  TCSI::assertThat(instance != nullptr, kSource);
  IIOPointMGR* expected = nullptr;
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, instance), kSource);
}

IIOPointMGR* IIOPointMGR::getInstance() noexcept { return gInstance.load(); }

}  // namespace IOPI
