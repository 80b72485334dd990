#include "system/tcsi/observables_admin.h"

#include <atomic>
#include <mutex>

#include "system/tcsi/assertion.h"

namespace TCSI {
namespace {
std::mutex gMutex;
CObservablesAdmin* gInstance = nullptr;
}  // namespace

void CObservablesAdmin::create() { (void)instance(); }

CObservablesAdmin& CObservablesAdmin::instance() {
  std::lock_guard lk(gMutex);
  if (gInstance == nullptr) gInstance = new CObservablesAdmin();
  return *gInstance;
}

bool CObservablesAdmin::exists() noexcept {
  std::lock_guard lk(gMutex);
  return gInstance != nullptr;
}

void CObservablesAdmin::destroyInstance() {
  CObservablesAdmin* admin = nullptr;
  {
    std::lock_guard lk(gMutex);
    admin = gInstance;
    gInstance = nullptr;
  }
  TCSI::assertThat(admin != nullptr, "tcsi/defaultconfig/cobservablesadmin");
  delete admin;
}

}  // namespace TCSI
