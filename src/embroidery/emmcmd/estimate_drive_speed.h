// The main drive's present speed as the design feed estimates it: the time
// the shaft took through the window "EMM_TriggeredMoveControl" (entry to
// exit) and the window's angle give the speed, held to the limits of
// `EBY_SPEED_LIMIT`.
//
// The clamps compare the measured time with a whole revolution at the limit
// speeds, not with the window's own time at them; before the first window
// was measured the time counts as 1 µs, so the estimate answers the maximum.
// While the shaft's window data does not know the window, or gives it fewer
// than two positions, the estimate answers the minimum (traced once).
//
// Threads: the window messages reach it on the thread that made it (the
// feed's); the measured time is kept for any reader.
#pragma once

#include <atomic>
#include <cstdint>

#include "core/ossi/os_service_mgr.h"
#include "maindrive/umsi/position_window_msgs.h"

namespace EMMCmd {

class CEstimateDriveSpeed final : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  static constexpr const char* kWindowName = "EMM_TriggeredMoveControl";

  CEstimateDriveSpeed() = default;

  // Subscribes to the window, and leaves it.
  void registerWindow();
  void unregisterWindow();

  // In rpm.
  std::int32_t estimateSpeed();

  // The shaft's last time through the window, in µs.
  std::int32_t getMeasuredTimeUs() const noexcept { return measuredUs_.load(); }

  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;

 private:
  const std::string windowName_ = kWindowName;
  OSSI::TTimeStamp entered_ = 0;
  // An exit before any entry measures nothing.
  bool hasEntered_ = false;
  std::atomic<std::int32_t> measuredUs_{1};
  std::atomic<bool> unknownWindowTraced_{false};
};

}  // namespace EMMCmd
