/*
 * Holds the process's one hoop as an unowned atomic pointer.
 */
#include "embroidery/ebyi/eby_hoop.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace EBYI {
namespace {
constexpr const char* kSource = "ebyi/defaultconfig/iebyhoop";
std::atomic<IEbyHoop*> gHoop{nullptr};
}  // namespace

void IEbyHoop::setInstance(IEbyHoop* hoop) {
  IEbyHoop* expected = nullptr;
  // The exchange stores only over null, so a second install leaves the first hoop in place.
  TCSI::assertThat(hoop != nullptr && gHoop.compare_exchange_strong(expected, hoop), kSource);
}

IEbyHoop* IEbyHoop::getInstance() noexcept { return gHoop.load(); }

void IEbyHoop::resetInstance() noexcept { gHoop.store(nullptr); }

}  // namespace EBYI
