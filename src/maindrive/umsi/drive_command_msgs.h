// The requests that the rest of the system makes of the main drive, and the
// drive's answer to a move request.
//
// A move request is known by the sequence number of the `CMsgUMSMoveToWindow`
// that carried it (what its sender's `send` answers): every `CMsgUMSResult`
// repeats it as `Id`, every result reaches every result receiver, and each
// requester keeps its own number and ignores the results of others. A newer
// request replaces the current one, which then ends with State -1, Reason 3.
//
// `UseBrake` of the window limits is optional in a stream: a stream that
// lacks it reads as true, and writers leave it out while it is true.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace UMSI {

// Run the shaft to a window (after some entries into it), or without a
// target window at a speed ("" runs on, "STOP" stops without a window).
class CMsgUMSMoveToWindow final : public MSGI::TMessage<CMsgUMSMoveToWindow, "CMsgUMSMoveToWindow"> {
 public:
  CMsgUMSMoveToWindow() = default;
  CMsgUMSMoveToWindow(const std::string& windowName, bool softStop, std::int32_t direction,
                      std::uint32_t rotations, std::uint32_t speed)
      : WindowName(windowName), SoftStop(softStop), Direction(direction), Rotations(rotations), Speed(speed) {}

  // "WindowName", "SoftStop", "Direction", "Rotations", "Speed".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getWindowName() const noexcept { return WindowName; }
  bool isSoftStop() const noexcept { return SoftStop; }
  std::int32_t getDirection() const noexcept { return Direction; }
  std::uint32_t getRotations() const noexcept { return Rotations; }
  std::uint32_t getSpeed() const noexcept { return Speed; }

  class CMsgUMSMoveToWindowSender : public MSGI::IMsgSender {
   public:
    CMsgUMSMoveToWindowSender() : IMsgSender(&channel()) {}
    // Each form answers the request's sequence number, its Id.
    std::uint32_t send(const std::string& windowName, bool softStop, std::int32_t direction,
                       std::uint32_t rotations, std::uint32_t speed) {
      return IMsgSender::send(new CMsgUMSMoveToWindow(windowName, softStop, direction, rotations, speed));
    }
    // The shorter way to the window's first entry.
    std::uint32_t send(const std::string& windowName, bool softStop, std::uint32_t speed) {
      return send(windowName, softStop, 0, 0, speed);
    }
    // Forward to the window's first entry, the safety circuit kept active.
    std::uint32_t send(const std::string& windowName, std::uint32_t speed) {
      return send(windowName, true, 1, 0, speed);
    }
    using IMsgSender::send;
  };

  class CMsgUMSMoveToWindowReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSMoveToWindowReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSMoveToWindow(CMsgUMSMoveToWindow& message) = 0;
  };

  std::string WindowName;
  bool SoftStop = false;
  std::int32_t Direction = 0;
  std::uint32_t Rotations = 0;
  std::uint32_t Speed = 0;
};

// The answer to a move request: State 1 started, 0 ended at rest, -1 ended
// without reaching the target; Left the rotations still outstanding.
class CMsgUMSResult final : public MSGI::TMessage<CMsgUMSResult, "CMsgUMSResult"> {
 public:
  CMsgUMSResult() = default;
  CMsgUMSResult(std::int32_t id, std::int32_t state, std::uint32_t left, std::int32_t reason)
      : Id(id), State(state), Left(left), Reason(reason) {}

  // "Id", "State", "Left", "Reason".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  std::int32_t getId() const noexcept { return Id; }
  std::int32_t getState() const noexcept { return State; }
  std::uint32_t getLeft() const noexcept { return Left; }
  std::int32_t getReason() const noexcept { return Reason; }

  class CMsgUMSResultSender : public MSGI::IMsgSender {
   public:
    CMsgUMSResultSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t id, std::int32_t state, std::uint32_t left, std::int32_t reason) {
      return IMsgSender::send(new CMsgUMSResult(id, state, left, reason));
    }
    using IMsgSender::send;
  };

  class CMsgUMSResultReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSResultReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSResult(CMsgUMSResult& message) = 0;
  };

  std::int32_t Id = 0;
  std::int32_t State = 0;
  std::uint32_t Left = 0;
  std::int32_t Reason = 0;
};

// The highest shaft speed in rpm while the shaft passes a window.
class CMsgUMSPositionSetMaxSpeed final
    : public MSGI::TMessage<CMsgUMSPositionSetMaxSpeed, "CMsgUMSPositionSetMaxSpeed"> {
 public:
  CMsgUMSPositionSetMaxSpeed() = default;
  CMsgUMSPositionSetMaxSpeed(const std::string& windowName, std::uint32_t speedRpm, bool useBrake)
      : WindowName(windowName), SpeedRpm(speedRpm), UseBrake(useBrake) {}

  // "WindowName", "SpeedRpm", then the optional "UseBrake".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getWindowName() const noexcept { return WindowName; }
  std::uint32_t getSpeedRpm() const noexcept { return SpeedRpm; }
  bool isUseBrake() const noexcept { return UseBrake; }

  class CMsgUMSPositionSetMaxSpeedSender : public MSGI::IMsgSender {
   public:
    CMsgUMSPositionSetMaxSpeedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::uint32_t speedRpm, const std::string& windowName, bool useBrake = true) {
      return IMsgSender::send(new CMsgUMSPositionSetMaxSpeed(windowName, speedRpm, useBrake));
    }
    using IMsgSender::send;
  };

  class CMsgUMSPositionSetMaxSpeedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSPositionSetMaxSpeedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSPositionSetMaxSpeed(CMsgUMSPositionSetMaxSpeed& message) = 0;
  };

  std::string WindowName;
  std::uint32_t SpeedRpm = 0;
  bool UseBrake = false;
};

// New start and stop positions of a window. Scripts and the host may build
// and send it; nothing in the system receives it.
class CMsgUMSPositionAdjustWindowSize final
    : public MSGI::TMessage<CMsgUMSPositionAdjustWindowSize, "CMsgUMSPositionAdjustWindowSize"> {
 public:
  CMsgUMSPositionAdjustWindowSize() = default;
  CMsgUMSPositionAdjustWindowSize(const std::string& windowName, std::int32_t start, std::int32_t stop)
      : WindowName(windowName), Start(start), Stop(stop) {}

  // "WindowName", "Start", "Stop".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getWindowName() const noexcept { return WindowName; }
  std::int32_t getStart() const noexcept { return Start; }
  std::int32_t getStop() const noexcept { return Stop; }

  class CMsgUMSPositionAdjustWindowSizeSender : public MSGI::IMsgSender {
   public:
    CMsgUMSPositionAdjustWindowSizeSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& windowName, std::int32_t start, std::int32_t stop) {
      return IMsgSender::send(new CMsgUMSPositionAdjustWindowSize(windowName, start, stop));
    }
    using IMsgSender::send;
  };

  class CMsgUMSPositionAdjustWindowSizeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSPositionAdjustWindowSizeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSPositionAdjustWindowSize(CMsgUMSPositionAdjustWindowSize& message) = 0;
  };

  std::string WindowName;
  std::int32_t Start = 0;
  std::int32_t Stop = 0;
};

// Switches the current observer between its fast (Start true) and its normal
// sampling period.
class CMsgUMSOverCurrentControl final
    : public MSGI::TMessage<CMsgUMSOverCurrentControl, "CMsgUMSOverCurrentControl"> {
 public:
  CMsgUMSOverCurrentControl() = default;
  explicit CMsgUMSOverCurrentControl(bool start) : Start(start) {}

  // "Start".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  bool isStart() const noexcept { return Start; }

  class CMsgUMSOverCurrentControlSender : public MSGI::IMsgSender {
   public:
    CMsgUMSOverCurrentControlSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool start) { return IMsgSender::send(new CMsgUMSOverCurrentControl(start)); }
    using IMsgSender::send;
  };

  class CMsgUMSOverCurrentControlReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSOverCurrentControlReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSOverCurrentControl(CMsgUMSOverCurrentControl& message) = 0;
  };

  bool Start = false;
};

}  // namespace UMSI
