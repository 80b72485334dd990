// A key's new state as the key input control announces it: its key code and
// whether it is pressed. Other components announce a key in its place (the
// foot control's backward kick stands for a configured key).
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace KICI {

class CMsgKICKeyStateChanged final : public MSGI::TMessage<CMsgKICKeyStateChanged, "CMsgKICKeyStateChanged"> {
 public:
  // Below this many free messages in the pool a new one is not sent: key
  // states come in bursts, and the last few are kept for the keys that
  // matter most.
  static constexpr std::int32_t kMinFree = 3;

  CMsgKICKeyStateChanged() = default;
  CMsgKICKeyStateChanged(std::int32_t keyCode, bool keyPressed) : KeyCode(keyCode), KeyPressed(keyPressed) {}

  // "KeyCode", then "KeyPressed", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getKeyCode() const noexcept { return KeyCode; }
  bool isKeyPressed() const noexcept { return KeyPressed; }

  class CMsgKICKeyStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgKICKeyStateChangedSender() : IMsgSender(&channel()) {}
    // To the one receiver, or to all; dropped silently (answer 0) when the
    // pool has fewer than `kMinFree` free messages.
    std::uint32_t send(std::int32_t keyCode, bool keyPressed, MSGI::IMsgReceiver* receiver = nullptr);
    using IMsgSender::send;
  };

  class CMsgKICKeyStateChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgKICKeyStateChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgKICKeyStateChanged(CMsgKICKeyStateChanged& message) = 0;
  };

  std::int32_t KeyCode = 0;
  bool KeyPressed = false;
};

}  // namespace KICI
