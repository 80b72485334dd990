// Watches the main drive's window "USC_Kickback" while a kickback waits for
// its direction, and tells the control whether the shaft is inside it. The
// first report comes at once when the window already has other subscribers
// and its state is known, otherwise with the next edge.
#pragma once

#include <string>

#include "maindrive/umsi/position_window_msgs.h"

namespace USC {

class CUpperShaftControl;

inline constexpr const char* kKickbackWindow = "USC_Kickback";

class CCheckKickbackPosition final
    : public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  // Leaves the window, then every window and the channel.
  ~CCheckKickbackPosition() override;

  // Subscribes to "USC_Kickback" and tells the owner every report.
  void watch(CUpperShaftControl* owner);
  // Leaves the window; the last report is kept.
  void stopWatching();
  bool isInWindow() const noexcept { return inWindow_; }
  bool isWatching() const noexcept { return !windowName_.empty(); }

  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;

 private:
  bool inWindow_ = false;
  std::string windowName_;
  CUpperShaftControl* owner_ = nullptr;
};

}  // namespace USC
