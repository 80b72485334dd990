#include "maindrive/umsi/window_data.h"

#include <mutex>

#include "system/tcsi/assertion.h"

namespace UMSI {
namespace {

constexpr const char* kSourceFile = "umsi/iwindowdata";

std::mutex& registrationLock() {
  static std::mutex lock;
  return lock;
}
IWindowData* gRegistered = nullptr;

}  // namespace

IWindowData::IWindowData() {
  const std::lock_guard<std::mutex> guard(registrationLock());
  TCSI::assertThat(gRegistered == nullptr, kSourceFile);
  gRegistered = this;
}

IWindowData::~IWindowData() {
  const std::lock_guard<std::mutex> guard(registrationLock());
  if (gRegistered == this) gRegistered = nullptr;
}

bool IWindowData::query(const std::string& name, std::uint16_t& start, std::uint16_t& stop) {
  const std::lock_guard<std::mutex> guard(registrationLock());
  return gRegistered != nullptr && gRegistered->getBounds(name, start, stop);
}

std::uint16_t IWindowData::getWindowSize(const std::string& name) {
  const std::lock_guard<std::mutex> guard(registrationLock());
  return gRegistered != nullptr ? gRegistered->getSize(name) : kUnknownSize;
}

}  // namespace UMSI
