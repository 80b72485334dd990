// The window-restricted trigger: releases a stepper command only while the
// upper shaft is inside a named position window of the main drive, gives the
// command the window's time as its time budget, asks the main drive for the
// minimum window time that the armed motion needs, and reports motions that
// outlast their window.
//
// A command armed on it starts at once when the last message of the window
// said the shaft is inside and the main drive is not positioning the shaft
// (drive state 1); otherwise at the next entry into the window. An exit
// never starts a command.
//
// Minimum window time: the main drive is asked for the larger of the
// configured minimum and the expected time of the armed command while one
// needs more, and for the configured minimum again when it is disarmed or
// has finished.
//
// Changing the window (`setWindow`) waits until no command is armed or
// moving; until then the old window releases commands and gives the budget.
//
// Threads: one trigger serves one axis, on the axis's thread, which must be
// the thread that constructs it: the window messages arrive there too. Its
// windows hand it every edge ahead of their other receivers (see the window
// receiver in position_window_msgs.h): a command that another thread sends
// the axis in answer to the entry that releases the waiting one reaches the
// axis's queue behind that entry, so the waiting command starts first and
// the newer one is not taken into it.
#pragma once

#include <cstdint>
#include <string>

#include "core/ossi/os_service_mgr.h"
#include "io/iopi/io_point_kinds.h"
#include "io/uhdi/stepper_cmd.h"
#include "maindrive/umsi/position_window_msgs.h"

namespace UHD {

class CStepperCmdTriggerUMSRestricted final
    : public UHDI::IStepperCmdTrigger,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver {
 public:
  // A window time above this counts as this.
  static constexpr std::int32_t kMaxWindowTimeUs = 200000;

  // Watches the window (without a minimum time).
  explicit CStepperCmdTriggerUMSRestricted(const std::string& windowName);
  // Watches no window until `setWindow` names one.
  CStepperCmdTriggerUMSRestricted();

  // An impossible request without a callback.
  void arm(UHDI::IStepperCmd* cmd, UHDI::IStepperCmdTriggerCB* cb) override;
  bool isReady() override;
  void disarm() override;
  // Reports a motion that ended outside its window, switches the probe
  // output off, then disarms.
  void onCmdFinished(UHDI::IStepperCmd* cmd) override;
  // The last window time of the watched window (µs, at most 200000).
  std::int32_t getAvailableTimeUs() override { return windowTimeUs_; }

  void setWindow(const std::string& name);
  // The minimum window time the axis needs for any motion.
  void setMinWindowTime(std::uint32_t minTimeUs);
  // An output switched on while a motion released by a window runs; none:
  // no probe.
  void setProbeOutput(IOPI::IDigitalOutput* output) noexcept { probe_ = output; }

  // A window message.
  void onWindowReached(UMSI::CMsgUMSPositionWindowReached& message);
  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override {
    onWindowReached(message);
  }

  const std::string& getWindowName() const noexcept { return windowName_; }
  const std::string& getNextWindowName() const noexcept { return nextWindowName_; }
  bool isMoving() const noexcept { return moving_; }
  bool isArmed() const noexcept { return getPendingCallback() != nullptr; }

 private:
  // Asks the main drive for the minimum time of the watched window.
  void sendMinWindowTime(std::uint32_t minTimeUs);
  // The next window becomes the watched one.
  void changeWindow();
  void release(UHDI::IStepperCmdTriggerCB& cb, bool fromWindow);
  std::int32_t sinceStartUs() const;

  std::uint32_t minWindowTimeUs_ = 0;
  std::string windowName_;
  bool moving_ = false;
  std::uint32_t requiredTimeUs_ = 0;
  bool inWindow_ = false;
  bool nextInWindow_ = false;
  std::string nextWindowName_;
  std::int32_t nextWindowTimeUs_ = 0;
  OSSI::TTimeStamp startTimeStamp_ = 0;
  std::int32_t windowTimeUs_ = 0;
  IOPI::IDigitalOutput* probe_ = nullptr;
};

}  // namespace UHD
