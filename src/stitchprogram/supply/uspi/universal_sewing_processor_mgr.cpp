#include "stitchprogram/supply/uspi/universal_sewing_processor_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace USPI {
namespace {
std::atomic<IUniversalSewingProcessorMGR*> gInstance{nullptr};
}

void IUniversalSewingProcessorMGR::setInstance(IUniversalSewingProcessorMGR* instance) {
  constexpr const char* kSource = "uspi/defaultconfig/iuniversalsewingprocessormgr";
  TCSI::assertThat(instance != nullptr, kSource);
  IUniversalSewingProcessorMGR* expected = nullptr;
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, instance), kSource);
}

IUniversalSewingProcessorMGR* IUniversalSewingProcessorMGR::getInstance() noexcept {
  return gInstance.load();
}

void IUniversalSewingProcessorMGR::destroyInstance() { delete gInstance.exchange(nullptr); }

}  // namespace USPI
