#include "machine/vfm/key_code_map.h"

#include <mutex>

namespace VFM {
namespace {
std::mutex gMutex;
CKeyCodeMap* gInstance = nullptr;
}  // namespace

CKeyCodeMap& CKeyCodeMap::getInstance() {
  std::lock_guard lk(gMutex);
  if (gInstance == nullptr) gInstance = new CKeyCodeMap();
  return *gInstance;
}

bool CKeyCodeMap::exists() noexcept {
  std::lock_guard lk(gMutex);
  return gInstance != nullptr;
}

void CKeyCodeMap::destroyInstance() {
  std::lock_guard lk(gMutex);
  delete gInstance;
  gInstance = nullptr;
}

}  // namespace VFM
