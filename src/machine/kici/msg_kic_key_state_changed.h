// A key's new state: its key code and whether it is pressed. Key input
// control announces every key of the panel; other components announce a key
// in its place (the foot control's backward kick stands for a configured
// key).
//
// Delivery by key code. A receiver of this class gets nothing until it has
// registered for a key code (`registerKeyCode`), and then exactly the states
// of the codes it registered, on its own thread; the channel's general list
// plays no part. Each state goes only to the receivers of its own code,
// found by one look-up.
//
// Last states. The class remembers, for every key code, the last state
// delivered; a code never delivered counts as released. The state is
// recorded when the message is delivered, whether a receiver takes it or
// not; states sent before message delivery starts are held with the
// channel's other messages, so the last state changes only when they are
// delivered.
//
// Pool. Messages come from a pool of 16, of which the sender keeps the last
// 5 in reserve, one more than the pool's low-water mark (see
// core/msgi/input_gate.h): a press is sent only with room for itself and
// its release beyond the reserve, and the release of a press sent may use
// the reserve, so a key pressed for its receivers is always released for
// them. A press without room is dropped together with its release (nothing
// sent, the last state unchanged); the first drop of a burst writes one
// line.
//
// Locks: the channel's lock guards both tables (receivers per code, last
// states): the delivery step, the registration, the removal of a destroyed
// receiver and `getLastKeyState` take it. A registration that asks for it
// tells a pressed key to the new receiver while it holds the lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/msgi/input_gate.h"
#include "core/msgi/msg_class.h"

namespace KICI {

class CMsgKICKeyStateChanged final : public MSGI::TMessage<CMsgKICKeyStateChanged, "CMsgKICKeyStateChanged"> {
 public:
  // The messages of the pool that a press leaves free: key states come in
  // bursts, and the last few are kept for the releases and for the senders
  // that cannot wait.
  static constexpr std::int32_t kReservedMessages = MSGI::CInputGate::reserveFor(kCapacity);

  CMsgKICKeyStateChanged() = default;
  CMsgKICKeyStateChanged(std::int32_t keyCode, bool keyPressed) : KeyCode(keyCode), KeyPressed(keyPressed) {}

  // "KeyCode", then "KeyPressed", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Records the state as the code's last one, then offers the message to
  // the code's receivers (or only to `receiver`, when it is one of them).
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  std::int32_t getKeyCode() const noexcept { return KeyCode; }
  bool isKeyPressed() const noexcept { return KeyPressed; }

  // The last state delivered for the code; false (released) when none was.
  static bool getLastKeyState(std::int32_t keyCode);
  // The way in of every key state sent through the typed `send`.
  static MSGI::CInputGate& inputGate();
  // Whether the code has a receiver list, and how many receivers it holds.
  static bool hasKeyReceiverList(std::int32_t keyCode);
  static std::size_t getKeyReceiverCount(std::int32_t keyCode);

  class CMsgKICKeyStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgKICKeyStateChangedSender() : IMsgSender(&channel()) {}
    // To the code's receivers, or only to `onlyReceiver`; answers the
    // message's sequence number, 0 when it found no room (see Pool).
    std::uint32_t send(std::int32_t keyCode, bool keyPressed, MSGI::IMsgReceiver* onlyReceiver = nullptr);
    using IMsgSender::send;
  };

  class CMsgKICKeyStateChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgKICKeyStateChangedReceiver() : IMsgReceiver(&channel()) {}
    // Leaves the lists of every code (lists it leaves empty stay).
    ~CMsgKICKeyStateChangedReceiver() override;

    // Enters this receiver in the code's list (`enter` true) or takes it
    // out (false; the list goes when it is empty then). Entering with
    // `notifyIfPressed` while the code's last state is pressed sends this
    // receiver alone a pressed state of the code at once, past the pool's
    // reserve.
    void registerKeyCode(std::int32_t keyCode, bool enter, bool notifyIfPressed);
    virtual void onCMsgKICKeyStateChanged(CMsgKICKeyStateChanged& message) = 0;
  };

  std::int32_t KeyCode = 0;
  bool KeyPressed = false;
};

// Builds the tables of receivers per code and of last states.
void buildKeyTables();

namespace detail {
// Forgets every last key state (for tests, which run many start-ups in one
// process).
void forgetLastKeyStates();
}  // namespace detail

}  // namespace KICI
