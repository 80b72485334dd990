// The maintenance watchdog: once per start it compares the stitches sewn
// since the last service and since the last lubrication with their
// intervals and publishes by how many stitches an interval was passed,
// which the user interface turns into a maintenance message.
//
// Both amounts are published at the check, 0 while nothing is due, so that
// they have a value from the start on. At most one warning per start, the
// service's first. Each interval has a
// warning limit: the first Limit starts after an interval was passed warn,
// then none until the count passes the next multiple of the interval, then
// Limit more, and so on; beyond three intervals every start warns. A count
// back below its interval (after a service or a lubrication) sets its
// warning count back to 0. The warning counts are stored with the watchdog
// ("MAC_CMaintenanceWatchDog").
//
// The counts are the last published `VYX_STITCHES_SINCE_LAST_MAINTENANCE`
// and `VYX_STITCHES_SINCE_LAST_LUBRICATION` (the machine observer's); all
// arithmetic is the machine's signed 32-bit arithmetic, wrapping.
//
// Threads: the machine controller's.
#pragma once

#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "serialization/seri/complex_type.h"

namespace MAC {

class CMaintenanceWatchDog final : public SERI::IComplexType,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kClassName = "MAC_CMaintenanceWatchDog";

  const char* getClassName() const override { return kClassName; }
  // The six values, in their stored order.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}
  std::int32_t getVersion() const override { return 1; }

  // Loads the stored watchdog: the result of the load (the defaults stay
  // when it fails).
  bool load();
  // Writes the watchdog through the persistence manager and waits for it.
  void store();
  // The check of a start; only the first call of the watchdog's life acts.
  void checkCounters();

  std::uint32_t LubricationStitchInterval = 180000;
  std::uint32_t LubricationWarningCount = 0;
  std::uint32_t LubricationWarningLimit = 3;
  std::uint32_t ServiceStitchInterval = 2000000;
  std::uint32_t ServiceWarningCount = 0;
  std::uint32_t ServiceWarningLimit = 3;

  bool isChecked() const noexcept { return checked_; }

 private:
  // The limit as a divisor: a stored 0 is taken as 1 (traced once).
  std::int32_t divisor(std::uint32_t limit);
  void publish(std::int32_t id, std::int32_t value);

  bool checked_ = false;
  bool zeroLimitTraced_ = false;
};

}  // namespace MAC
