#include "io/iopi/io_point_mgr.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {
constexpr const char* kSource = "iopi/defaultconfig/iiopointmgr";
std::atomic<IIOPointMGR*> gInstance{nullptr};
}  // namespace

IIOPoint* IIOPointMGR::getIOPoint(const std::string&) { TCSI::assertionFailed(kSource, __LINE__); }

void IIOPointMGR::registerIOPoint(const char*, IIOPoint*, bool) {
  TCSI::assertionFailed(kSource, __LINE__);
}

void IIOPointMGR::registerIOPoint(const char*, IIOPoint*) { TCSI::assertionFailed(kSource, __LINE__); }

bool IIOPointMGR::unregisterIOPoint(const char*) { TCSI::assertionFailed(kSource, __LINE__); }

IIOPointMGR* getIOPointMGR() noexcept { return gInstance.load(); }

void setIOPointMGR(IIOPointMGR* manager) {
  TCSI::assertThat(manager != nullptr, kSource);
  IIOPointMGR* expected = nullptr;
  TCSI::assertThat(gInstance.compare_exchange_strong(expected, manager), kSource);
}

void deleteIOPointMGR() {
  IIOPointMGR* const manager = gInstance.exchange(nullptr);
  TCSI::assertThat(manager != nullptr, kSource);
  delete manager;
}

IIOPoint* findRegisteredIOPoint(const std::string& name) {
  IIOPointMGR* const manager = getIOPointMGR();
  if (manager == nullptr || !manager->isRegistered(name)) return nullptr;
  return manager->getIOPoint(name);
}

}  // namespace IOPI
