#include "storage/fsai/eeprom_device.h"

#include <atomic>

#include "platform/oxf/os_mutex.h"
#include "system/tcsi/assertion.h"

namespace FSAI {
namespace {

constexpr const char* kSource = "fsai/defaultconfig/ieepromdevice";

std::atomic<IEepromDevice*> gDevice{nullptr};

// Made on first use; never destroyed, so that a scope still open at exit
// finds it.
oxf::OMOSMutex& eepromMutex() {
  static auto* mutex = new oxf::OMOSMutex;
  return *mutex;
}

}  // namespace

IEepromDevice::CAcquire::CAcquire() : locked_(isInstalled()) {
  if (locked_) eepromMutex().lock();
}

IEepromDevice::CAcquire::~CAcquire() {
  if (locked_) eepromMutex().unlock();
}

IEepromDevice::~IEepromDevice() {
  IEepromDevice* expected = this;
  TCSI::assertThat(gDevice.compare_exchange_strong(expected, nullptr), kSource);
}

void IEepromDevice::setInstance(IEepromDevice* device) {
  IEepromDevice* expected = nullptr;
  TCSI::assertThat(device != nullptr && gDevice.compare_exchange_strong(expected, device),
                   kSource);
}

bool IEepromDevice::isInstalled() noexcept { return gDevice.load() != nullptr; }

IEepromDevice* IEepromDevice::getInstance() {
  IEepromDevice* const device = gDevice.load();
  TCSI::assertThat(device != nullptr, kSource);
  return device;
}

void IEepromDevice::deleteInstance() {
  // The destructor clears the slot: the device stays reachable until then.
  delete gDevice.load();
}

}  // namespace FSAI
