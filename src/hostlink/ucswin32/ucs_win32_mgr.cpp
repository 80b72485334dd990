#include "hostlink/ucswin32/ucs_win32_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace UCSWin32 {
namespace {
constexpr const char* kSource = "ucswin32/defaultconfig/cucswin32mgr";
std::atomic<CUCSWin32MGR*> gInstance{nullptr};
}  // namespace

void CUCSWin32MGR::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kSource);
  gInstance.store(new CUCSWin32MGR());
}

void CUCSWin32MGR::destroyInstance() {
  CUCSWin32MGR* const instance = gInstance.exchange(nullptr);
  TCSI::assertThat(instance != nullptr, kSource);
  delete instance;
}

CUCSWin32MGR* CUCSWin32MGR::getInstance() noexcept { return gInstance.load(); }

}  // namespace UCSWin32
