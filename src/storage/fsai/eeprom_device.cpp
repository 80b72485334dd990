#include "storage/fsai/eeprom_device.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace FSAI {
namespace {
std::atomic<IEepromDevice*> gDevice{nullptr};
}

void IEepromDevice::setInstance(IEepromDevice* device) {
  IEepromDevice* expected = nullptr;
  TCSI::assertThat(gDevice.compare_exchange_strong(expected, device),
                   "fsai/defaultconfig/ieepromdevice");
}

IEepromDevice* IEepromDevice::getInstance() noexcept { return gDevice.load(); }

void IEepromDevice::destroyInstance() { delete gDevice.exchange(nullptr); }

}  // namespace FSAI
