#include "io/iopmgr/standard_io_point_loader.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace IOPMgr {
namespace {
constexpr const char* kSource = "iopmgr/defaultconfig/cstandardiopointloader";
std::atomic<CStandardIOPointLoader*> gInstance{nullptr};
}  // namespace

void CStandardIOPointLoader::create() {
  TCSI::assertThat(gInstance.load() == nullptr, kSource);
  gInstance.store(new CStandardIOPointLoader());
}

void CStandardIOPointLoader::destroy() {
  CStandardIOPointLoader* const instance = gInstance.exchange(nullptr);
  TCSI::assertThat(instance != nullptr, kSource);
  delete instance;
}

CStandardIOPointLoader* CStandardIOPointLoader::getInstance() noexcept { return gInstance.load(); }

}  // namespace IOPMgr
