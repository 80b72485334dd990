#include "embroidery/emfi/emf_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace EMFI {
namespace {
constexpr const char* kSource = "emfi/defaultconfig/iemfmgr";
std::atomic<IEmfMGR*> gManager{nullptr};
}  // namespace

IEmfMGR* IEmfMGR::getInstance() noexcept { return gManager.load(); }

void IEmfMGR::setInstance(IEmfMGR* manager) {
  IEmfMGR* expected = nullptr;
  TCSI::assertThat(manager != nullptr && gManager.compare_exchange_strong(expected, manager), kSource);
}

void IEmfMGR::resetInstance() noexcept { gManager.store(nullptr); }

}  // namespace EMFI
