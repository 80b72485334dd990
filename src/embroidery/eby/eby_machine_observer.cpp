/*
 * A stop message and a failing supply both end in writeFor, which turns the stop reason into -1 or
 * the feed's current stitch index and passes it to writeStitchIndex for the locked write. The
 * observer has no storage logic of its own: it registers itself while running is allowed and
 * forwards the power-down call to the writer. It holds that writer by reference, so the writer
 * must still exist whenever a power-down call can arrive.
 */
#include "embroidery/eby/eby_machine_observer.h"

#include "embroidery/ebyi/eby_design.h"
#include "embroidery/ebyi/embroidery_mgr.h"
#include "sensors/pdoi/power_down_observer_mgr.h"
#include "storage/fsai/eeprom_device.h"

namespace EBY {

void CEbyWriteToEeprom::onMessage(EBYI::CMsgEBYStitchingStopped& message) {
  if (EBYI::IEbyDesign::getInstance() == nullptr) return;
  writeFor(message.getStopReason());
}

void CEbyWriteToEeprom::writeOnPowerDown() {
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (design == nullptr || design->getStitchCount() == 0) return;
  const MSGI::TMessageRef<EBYI::CMsgEBYStitchingStopped> last = EBYI::CMsgEBYStitchingStopped::getLastMessage();
  // With no stop message yet, 0 stands in as the reason; it differs from kEndOfDesign (1), so
  // writeFor stores the current index.
  writeFor(last.isNull() ? 0 : last->getStopReason());
}

void CEbyWriteToEeprom::writeFor(std::int32_t stopReason) {
  if (stopReason == kEndOfDesign) {
    writeStitchIndex(kNothingToResume);
    return;
  }
  EBYI::IEbyDesign* const design = EBYI::IEbyDesign::getInstance();
  if (design != nullptr) writeStitchIndex(static_cast<std::int32_t>(design->getStitchIndex()));
}

void CEbyWriteToEeprom::writeStitchIndex(std::int32_t value) {
  // Taken before the installed check, so that the check and the write happen under one lock.
  const FSAI::IEepromDevice::CAcquire lock;
  if (FSAI::IEepromDevice::isInstalled()) {
    (void)FSAI::IEepromDevice::getInstance()->writeHeaderWord(kStitchIndexWord, value);
  }
}

oxf::OMThread* CEbyMachineObserver::getThread() {
  EBYI::IEmbroideryMGR* const manager = EBYI::IEmbroideryMGR::instance();
  return manager != nullptr ? manager->getThread() : nullptr;
}

void CEbyMachineObserver::onMessage(EBYI::CMsgEBYRunningIsAllowed& message) {
  PDOI::IPowerDownObserverMGR* const manager = PDOI::IPowerDownObserverMGR::instance();
  if (manager == nullptr) return;
  PDOI::IPowerDownObserver* const observer = manager->getPowerDownObserver();
  if (observer == nullptr) return;
  if (message.getIsAllowed()) {
    (void)observer->registerPowerDown(this);
  } else {
    (void)observer->unregisterPowerDown(this);
  }
}

}  // namespace EBY
