// One touch of the screen: a press (action 1), a release (0) or a move (2) of
// a button or finger at a pixel position of the machine screen (480 x 272, x
// to the right and y downwards from the top-left corner), with the movement
// since the pointing state delivered before it. The screen window sends it,
// and `CCmdPDCClick` for scripts.
//
// Delivery. The class replaces the channel's delivery step, which runs on the
// sending thread under the channel's lock:
// - a press sets the class's pressed flag and a release clears it; a move
//   leaves it;
// - the deltas become the position minus the last delivered position (at
//   the nearest end of the 32-bit range when beyond it), and this position
//   becomes the last one, whatever the action;
// - a move is merged into the pending move, the last move delivered, while
//   a receiver still holds that one (in its queue or in its hands): the
//   pending move takes this move's position and adds its deltas (the sums
//   saturating like the deltas), and this message counts as taken and
//   reaches nobody. When every receiver is done with the pending move (only
//   the class holds it), the class lets it go and this move is delivered
//   and becomes the pending move. So however fast the pointer moves,
//   receivers have at most one move waiting, and the deltas keep the whole
//   movement. A press or a release is never merged and never becomes the
//   pending move; the pending move stays across them.
//
// Reading. A merge changes a message that receivers on other threads may be
// reading, so position and deltas are read under the channel's lock:
// `getState` answers all of them at once, the single getters each one. The
// last position and the pressed flag of the class are single atomic values,
// read from any thread without the lock.
//
// Room. A touch that arrives faster than the machine takes it finds no
// room rather than an empty pool (see core/msgi/input_gate.h): the typed
// `send` takes a message only while the pool keeps its last
// `kReservedMessages`. A press needs room for itself and its release, and
// the release of a press that was taken may use the reserve, so a press
// taken is always released; a press dropped drops its release too. A move
// that finds no room is dropped: the next move taken carries the position
// and, its deltas counted from the last delivered position, the movement.
// Every drop counts towards the gate's burst, one line a burst.
//
// Streaming: "Action", "Button", "PositionX", "PositionY", all mandatory; the
// deltas are not streamed and are set only on delivery (a new message has
// 0, 0).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/msgi/input_gate.h"
#include "core/msgi/msg_class.h"

namespace PDCI {

class CMsgPDCPointingStateChanged final
    : public MSGI::TMessage<CMsgPDCPointingStateChanged, "CMsgPDCPointingStateChanged"> {
 public:
  enum EAction : std::int32_t { eReleased = 0, ePressed = 1, eMoved = 2 };
  // Messages of the pool that outside input leaves free; more than a press
  // and its release for each of the window's and a script's senders.
  static constexpr std::int32_t kReservedMessages = MSGI::CInputGate::reserveFor(kCapacity);
  static_assert(kReservedMessages >= 4);

  // What a receiver reads of one pointing state, taken under one lock.
  struct SState {
    std::int32_t action = 0;
    std::int32_t button = 0;
    std::int32_t deltaX = 0;
    std::int32_t deltaY = 0;
    std::int32_t positionX = 0;
    std::int32_t positionY = 0;
  };

  CMsgPDCPointingStateChanged() = default;
  CMsgPDCPointingStateChanged(std::int32_t action, std::int32_t button, std::int32_t positionX,
                              std::int32_t positionY)
      : Action(action), Button(button), PositionX(positionX), PositionY(positionY) {}

  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // The delivery step described above.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  std::int32_t getAction() const;
  std::int32_t getButton() const;
  std::int32_t getDeltaX() const;
  std::int32_t getDeltaY() const;
  std::int32_t getPositionX() const;
  std::int32_t getPositionY() const;
  SState getState() const;

  // The position of the last pointing state delivered; 0, 0 before any.
  static std::int32_t getLastPositionX() noexcept;
  static std::int32_t getLastPositionY() noexcept;
  // True after a delivered press, false after a delivered release and
  // before either.
  static bool isPressed() noexcept;
  // The way in of every pointing state sent through the typed `send`.
  static MSGI::CInputGate& inputGate();
  // Whether a pointing state of the action would find room now.
  static bool hasRoomFor(std::int32_t action) noexcept;
  // Called, on whichever thread gives the message back, each time a
  // pointing state has gone back to the pool: for a reader that holds
  // touches back until there is room. Null: none.
  static void setRoomCallback(void (*callback)()) noexcept;

  // Takes a block of the class's pool; declared beside the delete below so
  // that the two are one pair.
  static void* operator new(std::size_t size);
  // Gives the block back, then tells the room callback.
  static void operator delete(void* block) noexcept;

  class CMsgPDCPointingStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgPDCPointingStateChangedSender() : IMsgSender(&channel()) {}
    // Answers the sequence number, 0 when the state found no room (see
    // Room) or reached nobody.
    std::uint32_t send(std::int32_t action, std::int32_t button, std::int32_t positionX, std::int32_t positionY);
    using IMsgSender::send;
  };

  class CMsgPDCPointingStateChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgPDCPointingStateChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgPDCPointingStateChanged(CMsgPDCPointingStateChanged& message) = 0;
  };

 private:
  // Guarded by the channel's lock once the message is sent.
  std::int32_t Action = 0;
  std::int32_t Button = 0;
  std::int32_t DeltaX = 0;
  std::int32_t DeltaY = 0;
  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
};

// Builds the class's pointing table (last position, pressed flag, pending
// move).
void buildPointingTable();

namespace detail {
// Lets the pending move go and starts the last position and the pressed
// flag afresh (for tests, which run many start-ups in one process).
void forgetPointingState();
}  // namespace detail

}  // namespace PDCI
