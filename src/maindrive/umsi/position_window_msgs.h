// The main drive's position-window messages as the rest of the system uses
// them: the entry into and exit from a named window of the upper shaft, the
// minimum time a window must last, and the drive state that says whether the
// shaft is being positioned.
//
// A window message reaches only the receivers that subscribed to its window
// (`registerWindow`), not every receiver of its channel: the window manager
// (window_manager.h) keeps the subscriptions, tells the window encoder which
// windows are wanted and hands a late subscriber the window's last state. A
// message of a window nobody subscribed to is not delivered.
//
// The drive-state message remembers the last state delivered; anybody reads
// it with `getLastState`, under the drive-state channel's lock, from any
// thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace UMSI {

// The minimum time in µs that the shaft must need to pass a window; 0 lifts
// the minimum.
class CMsgUMSPositionSetMinWindowTime final
    : public MSGI::TMessage<CMsgUMSPositionSetMinWindowTime, "CMsgUMSPositionSetMinWindowTime"> {
 public:
  CMsgUMSPositionSetMinWindowTime() = default;
  CMsgUMSPositionSetMinWindowTime(const std::string& windowName, std::uint32_t minTimeUs, bool useBrake)
      : WindowName(windowName), MinTimeUs(minTimeUs), UseBrake(useBrake) {}

  // "WindowName", "MinTimeUs", then the optional "UseBrake" (true when a
  // stream does not carry it).
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getWindowName() const noexcept { return WindowName; }
  std::uint32_t getMinTimeUs() const noexcept { return MinTimeUs; }
  bool isUseBrake() const noexcept { return UseBrake; }

  class CMsgUMSPositionSetMinWindowTimeSender : public MSGI::IMsgSender {
   public:
    CMsgUMSPositionSetMinWindowTimeSender() : IMsgSender(&channel()) {}
    // UseBrake true: the shaft is slowed with the brake; false: by ramping.
    std::uint32_t send(std::uint32_t minTimeUs, const std::string& windowName, bool useBrake = true) {
      return IMsgSender::send(new CMsgUMSPositionSetMinWindowTime(windowName, minTimeUs, useBrake));
    }
    using IMsgSender::send;
  };

  class CMsgUMSPositionSetMinWindowTimeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSPositionSetMinWindowTimeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSPositionSetMinWindowTime(CMsgUMSPositionSetMinWindowTime& message) = 0;
  };

  std::string WindowName;
  std::uint32_t MinTimeUs = 0;
  bool UseBrake = false;
};

class CWindow2ReceiverList;

// The shaft entered (InWindow true) or left a window, in Direction (1
// forward, -1 backward), with the time in µs the shaft needs for the whole
// window at its current speed.
//
// A window message is made for every window edge at full shaft speed, so it
// does not copy its window's name: it refers to a name that lives as long as
// the window (the encoder's or the subscription list's copy), and it may
// carry the handle of the window's receiver list, which spares the delivery
// a look-up by name. A message made empty (to be read from a stream) refers
// to its own `WindowName` and has no handle.
class CMsgUMSPositionWindowReached final
    : public MSGI::TMessage<CMsgUMSPositionWindowReached, "CMsgUMSPositionWindowReached"> {
 public:
  CMsgUMSPositionWindowReached();
  // The name must outlive every receiver's handling of the message.
  CMsgUMSPositionWindowReached(const std::string& windowName, bool inWindow, std::int32_t direction,
                               std::int32_t windowTimeUs, CWindow2ReceiverList* receivers = nullptr);
  CMsgUMSPositionWindowReached(std::string&&, bool, std::int32_t, std::int32_t,
                               CWindow2ReceiverList* = nullptr) = delete;
  ~CMsgUMSPositionWindowReached() override;

  // "WindowName", "InWindow", "Direction", "WindowTimeUs".
  void describe(SERI::ISerContext& context) override;
  // Notes a message handled more than 10 ms after it was sent, then calls
  // the receiver's handler.
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Hands the message to the receivers subscribed to its window (or to the
  // one receiver given, when it is one of them); the channel's own list is
  // not used.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  // The ordinary send line, then, at level 4, the messages still alive.
  void traceSent(TCSI::CTraceSource& source) override;

  const std::string& getWindowName() const noexcept { return *name_; }
  bool isInWindow() const noexcept { return InWindow; }
  std::int32_t getDirection() const noexcept { return Direction; }
  std::int32_t getWindowTimeUs() const noexcept { return WindowTimeUs; }
  CWindow2ReceiverList* getReceiverList() const noexcept { return receivers_; }

  // Writes "Pending Messages: " and one line per window message alive on the
  // source, at its current level.
  static void tracePendingMessages(TCSI::CTraceSource& source);

  class CMsgUMSPositionWindowReachedSender : public MSGI::IMsgSender {
   public:
    CMsgUMSPositionWindowReachedSender() : IMsgSender(&channel()) {}
    // To every receiver of the window, or to `only`; the name is referred
    // to, not copied (see above), and the handle may be null. `taken` tells
    // whether any receiver took it.
    std::uint32_t send(const std::string& windowName, bool inWindow, std::int32_t direction,
                       std::int32_t windowTimeUs, MSGI::IMsgReceiver* only = nullptr,
                       CWindow2ReceiverList* receivers = nullptr, bool* taken = nullptr) {
      return IMsgSender::send(
          new CMsgUMSPositionWindowReached(windowName, inWindow, direction, windowTimeUs, receivers), only,
          taken);
    }
    std::uint32_t send(std::string&&, bool, std::int32_t, std::int32_t, MSGI::IMsgReceiver* = nullptr,
                       CWindow2ReceiverList* = nullptr, bool* = nullptr) = delete;
    using IMsgSender::send;
  };

  // Attached to the window channel while it lives, but handed only the
  // messages of the windows it subscribed to. It is also the sender of the
  // minimum window time.
  //
  // On the machine the encoder posts an edge to every receiver before any
  // of them runs, and a stepper's start trigger is the hardware's own
  // reaction to the edge. A receiver that stands for such a trigger is made
  // ahead of all (`MSGI::EReceiverRank::eAheadOfAll`): its windows hand it
  // every edge before any ordinary receiver, whatever their threads'
  // priorities, so the edge is queued on its thread before another thread
  // has even received it, and what that thread sends there in answer queues
  // behind the edge.
  class CMsgUMSPositionWindowReachedReceiver
      : public MSGI::IMsgReceiver,
        public CMsgUMSPositionSetMinWindowTime::CMsgUMSPositionSetMinWindowTimeSender {
   public:
    explicit CMsgUMSPositionWindowReachedReceiver(MSGI::EReceiverRank rank = MSGI::EReceiverRank::eByPriority)
        : IMsgReceiver(&channel()), rank_(rank) {}
    // Leaves every window.
    ~CMsgUMSPositionWindowReachedReceiver() override;

    // Subscribes to the window (once, however often asked); a minimum time
    // other than 0 is then announced for it.
    void registerWindow(const std::string& windowName, std::uint32_t minTimeUs);
    // Leaves the window; the empty name leaves every window.
    void unregisterWindow(const std::string& windowName);

    virtual void onCMsgUMSPositionWindowReached(CMsgUMSPositionWindowReached& message) = 0;

   private:
    const MSGI::EReceiverRank rank_;
  };

  std::string WindowName;
  bool InWindow = false;
  std::int32_t Direction = 0;
  std::int32_t WindowTimeUs = 0;

 private:
  void enterAlive();

  const std::string* name_;
  CWindow2ReceiverList* receivers_ = nullptr;
  // The messages alive, for the pending list (guarded by its own lock).
  CMsgUMSPositionWindowReached* previousAlive_ = nullptr;
  CMsgUMSPositionWindowReached* nextAlive_ = nullptr;
};


// A window got its first subscriber (Add true) or lost its last one. Besides
// its streamed fields it carries the handle of the window's receiver list,
// which the window encoder hands back with every entry and exit of that
// window; a message read from a stream has none.
class CMsgUMSPositionRegisterWindow final
    : public MSGI::TMessage<CMsgUMSPositionRegisterWindow, "CMsgUMSPositionRegisterWindow"> {
 public:
  CMsgUMSPositionRegisterWindow() = default;
  CMsgUMSPositionRegisterWindow(const std::string& windowName, bool add, CWindow2ReceiverList* receivers)
      : WindowName(windowName), Add(add), receivers_(receivers) {}

  // "WindowName", "Add".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getWindowName() const noexcept { return WindowName; }
  bool isAdd() const noexcept { return Add; }
  CWindow2ReceiverList* getReceiverList() const noexcept { return receivers_; }

  class CMsgUMSPositionRegisterWindowSender : public MSGI::IMsgSender {
   public:
    CMsgUMSPositionRegisterWindowSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& windowName, bool add, CWindow2ReceiverList* receivers) {
      return IMsgSender::send(new CMsgUMSPositionRegisterWindow(windowName, add, receivers));
    }
    using IMsgSender::send;
  };

  class CMsgUMSPositionRegisterWindowReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSPositionRegisterWindowReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSPositionRegisterWindow(CMsgUMSPositionRegisterWindow& message) = 0;
  };

  std::string WindowName;
  bool Add = false;

 private:
  CWindow2ReceiverList* receivers_ = nullptr;
};

// 1 while the position control moves the shaft towards a target window, 0
// otherwise.
class CMsgUMSDriveState final : public MSGI::TMessage<CMsgUMSDriveState, "CMsgUMSDriveState"> {
 public:
  CMsgUMSDriveState() = default;
  explicit CMsgUMSDriveState(std::int32_t state) : State(state) {}

  std::int32_t getState() const noexcept { return State; }

  // "State".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Notes the state as the last one delivered, then delivers as usual.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  // The State of the last message delivered (0 before the first).
  static std::int32_t getLastState();

  class CMsgUMSDriveStateSender : public MSGI::IMsgSender {
   public:
    CMsgUMSDriveStateSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t state) { return IMsgSender::send(new CMsgUMSDriveState(state)); }
    using IMsgSender::send;
  };

  class CMsgUMSDriveStateReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSDriveStateReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSDriveState(CMsgUMSDriveState& message) = 0;
  };

  std::int32_t State = 0;
};

}  // namespace UMSI
