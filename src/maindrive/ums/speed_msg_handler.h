// The speed measuring: publishes the measured shaft speed as parameter 158
// `VYX_CURRENT_SPEED` (0 .. 9999 rpm) when it has moved by more than 2 rpm.
//
// `CSpeedMeasuring` counts the entries into the window "MMP_SpeedMeasuring"
// and, every fourth tick of 200 ms (800 ms), turns them and the position
// change since the last measurement into the shaft's speed: the positions
// passed × 60000 / (EncoderSize × 800 ms). Each entry stands for one turn,
// reckoned from where the window is entered in the direction of travel
// (Start forward, Stop backward). An entry not yet reported when the shaft
// already stands inside the window is counted now and taken off the next
// measurement. A reversal between two measurements reads 0; a speed above
// 5000 rpm is taken for a fault and dropped.
//
// Threads: handler, measurement, window callbacks and ticks all run on the
// main-drive thread, the thread of the window encoder manager.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "core/ossi/os_service_mgr.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_thread.h"
#include "system/tcsi/observables_admin.h"

namespace UMS {

// Who hears each measurement.
class ISpeedMeasureCB {
 public:
  virtual ~ISpeedMeasureCB() = default;
  virtual void onSpeed(std::uint32_t rpm) = 0;
};

class CSpeedMeasuring final : public CWindowCB, public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kWindowName = "MMP_SpeedMeasuring";
  static constexpr std::int32_t kTickMs = 200;
  static constexpr std::uint32_t kHighestSpeed = 5000;

  // Follows the window of the manager of the thread (which must have it)
  // and starts the ticks.
  CSpeedMeasuring(std::int32_t periodMs, ISpeedMeasureCB* receiver, oxf::OMThread* thread);
  ~CSpeedMeasuring() override;

  // Counts the entries, in either direction.
  void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
                UMSI::CWindow2ReceiverList* context) override;
  void onTimeout(MSGI::CMsgTimer& message) override;
  void measure();

  std::uint32_t getLastSpeed() const noexcept { return lastSpeed_; }

 private:
  std::int32_t rotations_ = 0;
  std::int32_t elapsed_ = 0;
  std::int32_t ticks_ = 0;
  std::int32_t previousDirection_ = 0;
  std::uint32_t encoderSize_ = 0;
  std::int32_t stampCounter_ = 0;
  std::int32_t periodMs_;
  std::uint32_t lastSpeed_ = 0;
  OSSI::TTimeStamp stamps_[2] = {0, 0};
  std::uint32_t previousPosition_ = 0;
  CManager2Encoder* window_ = nullptr;
  ISpeedMeasureCB* receiver_;
};

class CSpeedMsgHandler final : public ISpeedMeasureCB,
                               public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr std::int32_t kPeriodMs = 500;
  static constexpr std::int32_t kHysteresis = 2;
  static constexpr std::int32_t kSpeedMax = 9999;

  explicit CSpeedMsgHandler(oxf::OMThread* thread);
  ~CSpeedMsgHandler() override;

  // Starts measuring and publishes 0; on the main-drive thread, after the
  // window encoder manager has been initialised. Without the manager's
  // window (a refused window set) it measures nothing.
  void start();
  bool isStarted() const noexcept { return measuring_ != nullptr; }
  oxf::OMThread* getThread() const noexcept { return thread_; }
  void onSpeed(std::uint32_t rpm) override;

  std::int32_t getPublishedSpeed() const noexcept { return last_; }
  CSpeedMeasuring* getMeasuring() const noexcept { return measuring_.get(); }

 private:
  void publish();

  std::int32_t last_ = 0;
  oxf::OMThread* thread_;
  TCSI::CObservableLong speed_;
  std::unique_ptr<CSpeedMeasuring> measuring_;
};

}  // namespace UMS
