// Who gets which window message. Each receiver subscribes to the windows it
// wants by name; the manager keeps one receiver list per window name, tells
// the window encoder when a window gets its first receiver or loses its last
// one (`CMsgUMSPositionRegisterWindow`, with the list as handle), and hands a
// receiver that joins a window whose state is known that state at once, so
// that it need not wait for the next edge.
//
// Lists are made on a window's first subscription and kept for the life of
// the process, with their last state, also when they become empty: the
// encoder holds their handles and messages refer to their names.
//
// Threads: the window channel's lock guards the map and every list. Delivery
// runs under it already (the channel holds it while it delivers);
// subscriptions take it, and send their registration or replay after they
// let it go, from the subscribing thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/msgi/msg_channel.h"
#include "maindrive/umsi/position_window_msgs.h"

namespace UMSI {

// The receivers of one window and the last state delivered to them.
class CWindow2ReceiverList final : public CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedSender {
 public:
  explicit CWindow2ReceiverList(const std::string& windowName) : windowName_(windowName) {}

  void setLastState(std::int32_t direction, bool inWindow, std::int32_t windowTimeUs);
  // Sends the last state to the receiver alone, when one is known.
  void sendLastStateTo(MSGI::IMsgReceiver* receiver);

  const std::string& getWindowName() const noexcept { return windowName_; }
  bool isStateKnown() const noexcept { return stateKnown_; }
  MSGI::IMsgReceiverList& getReceivers() noexcept { return receivers_; }
  // Forgets the last state (for tests, which run many start-ups in one
  // process).
  void forgetLastState() noexcept { stateKnown_ = false; }

 private:
  std::int32_t lastDirection_ = 0;
  bool lastInWindow_ = false;
  bool stateKnown_ = false;
  const std::string windowName_;
  std::int32_t lastWindowTimeUs_ = 0;
  MSGI::IMsgReceiverList receivers_;
};

class CWindowManager final : public CMsgUMSPositionRegisterWindow::CMsgUMSPositionRegisterWindowSender {
 public:
  // Made on first use, destroyed at program exit.
  static CWindowManager& instance();

  // The receiver enters the window's list by its rank (msg_channel.h).
  void registerReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver,
                        MSGI::EReceiverRank rank = MSGI::EReceiverRank::eByPriority);
  // The empty name leaves every window; only the windows it empties are
  // unregistered.
  void unregisterReceiver(const std::string& windowName, MSGI::IMsgReceiver* receiver);
  // Under the window channel's lock: the message to the receivers of its
  // window (or to `only`); false when nobody took it.
  bool deliver(CMsgUMSPositionWindowReached& message, MSGI::IMsgReceiver* only);

  // Forgets every window's last state (for tests).
  void forgetLastStates();

 private:
  CWindowManager() = default;

  std::map<std::string, std::unique_ptr<CWindow2ReceiverList>> lists_;
};

}  // namespace UMSI
