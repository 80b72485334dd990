// Where embroidery resumes after a stop or a power failure: the EEPROM
// writer keeps the stitch index to resume from (or -1, nothing to resume)
// in EEPROM header word 14 whenever stitching stops, and the machine
// observer, registered with the power-down observer while embroidery may
// run, lets it store the index when the supply fails.
//
// Threads: both are made on the embroidery manager's thread; their receivers
// run there, and the observer names that thread for its power-down call.
// The EEPROM is written under the device's lock.
#pragma once

#include <cstdint>

#include "embroidery/ebyi/eby_messages.h"
#include "sensors/pdoi/power_down_observer.h"

namespace EBY {

class CEbyWriteToEeprom final : public EBYI::CMsgEBYStitchingStopped::CMsgEBYStitchingStoppedReceiver {
 public:
  static constexpr std::int32_t kStitchIndexWord = 14;
  static constexpr std::int32_t kEndOfDesign = 1;
  static constexpr std::int32_t kNothingToResume = -1;

  // Without a design feed nothing; the end of the design -1, any other
  // reason the feed's stitch index.
  void onMessage(EBYI::CMsgEBYStitchingStopped& message) override;
  // Without a feed or with no stitches loaded nothing; else as at the last
  // stop since the start. Before any stop the feed's stitch index: the
  // design was being stitched when the power failed.
  void writeOnPowerDown();
  // The value into header word 14 under the device's lock; no device, or a
  // failed write, stores nothing and is not reported.
  void writeStitchIndex(std::int32_t value);

 private:
  void writeFor(std::int32_t stopReason);
};

class CEbyMachineObserver final : public PDOI::IPowerDownCB,
                                  public EBYI::CMsgEBYRunningIsAllowed::CMsgEBYRunningIsAllowedReceiver {
 public:
  static constexpr std::uint32_t kPriority = 5;

  // The writer is the manager's, which deletes it after this observer.
  explicit CEbyMachineObserver(CEbyWriteToEeprom& writer) : writer_(writer) {}

  std::uint32_t getPriority() override { return kPriority; }
  // The embroidery manager's thread, none without a manager.
  oxf::OMThread* getThread() override;
  void onPowerDown() override { writer_.writeOnPowerDown(); }

  // Allowed: registered with the power-down observer; not allowed:
  // unregistered (also without an earlier registration). Without the
  // observer's manager or its observer nothing.
  void onMessage(EBYI::CMsgEBYRunningIsAllowed& message) override;

 private:
  CEbyWriteToEeprom& writer_;
};

}  // namespace EBY
