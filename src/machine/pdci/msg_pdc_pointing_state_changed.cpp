/*
 * Takes touches in at one end and hands them out as messages at the other. The typed send asks the
 * input gate for room before it makes a message; deliverTo then works out the deltas, merges moves
 * and updates one table shared by the whole process. The static readers use that table's atomics,
 * while getState and the single getters take the channel's lock, because a merge can rewrite a
 * message already handed out. Freed messages return through operator delete, which runs the room
 * callback.
 */
#include "machine/pdci/msg_pdc_pointing_state_changed.h"

#include <atomic>

#include "core/helpers/helpers.h"
#include "core/msgi/msg_family.h"
#include "serialization/bti/mutex.h"

namespace PDCI {
namespace {

using CMsg = CMsgPDCPointingStateChanged;

// What the class keeps of the pointing states delivered. The position and
// the flag are written under the channel's lock and read without it; the
// pending move is guarded by the lock.
struct SPointingTable {
  std::atomic<std::int32_t> lastX{0};
  std::atomic<std::int32_t> lastY{0};
  std::atomic<bool> pressed{false};
  // The table holds a reference of its own to this message, taken in deliverTo and given back
  // there or in forgetPointingState.
  CMsg* pendingMove = nullptr;
  // A press was dropped for want of room: its release goes the same way.
  std::atomic<bool> pressDropped{false};
};

SPointingTable& table() {
  static SPointingTable theTable;
  return theTable;
}

}  // namespace

void CMsg::describe(SERI::ISerContext& context) {
  // A merge may change a sent message while it is written to a trace.
  BTI::CMutexGuard guard(channel().getLock());
  MSGI::describeSimple(context, "Action", Action);
  MSGI::describeSimple(context, "Button", Button);
  MSGI::describeSimple(context, "PositionX", PositionX);
  MSGI::describeSimple(context, "PositionY", PositionY);
}

void CMsg::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgPDCPointingStateChangedReceiver&>(receiver).onCMsgPDCPointingStateChanged(*this);
}

bool CMsg::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  SPointingTable& kept = table();
  if (Action == ePressed) kept.pressed.store(true);
  if (Action == eReleased) kept.pressed.store(false);
  // A host may send any 32-bit position: a movement beyond the range stays
  // at its end.
  DeltaX = helpers::saturateToInt32(std::int64_t{PositionX} - kept.lastX.load());
  // The subtraction is done in 64 bits: from -2000000000 to 2000000000 it gives 4000000000, which
  // is stored as 2147483647 instead of overflowing.
  DeltaY = helpers::saturateToInt32(std::int64_t{PositionY} - kept.lastY.load());
  bool merged = false;
  if (Action == eMoved) {
    CMsg* const pending = kept.pendingMove;
    // The one reference left is the table's own. If the release below frees the message, operator
    // delete runs the room callback from inside this delivery step.
    if (pending != nullptr && pending->getRefCount() == 1) {
      // Every receiver is done with it.
      kept.pendingMove = nullptr;
      pending->release();
    } else if (pending != nullptr) {
      pending->PositionX = PositionX;
      pending->PositionY = PositionY;
      // With a pending move at X 15 carrying delta 5, a move to X 22 has its own delta 7; the
      // pending one becomes X 22 with delta 12.
      pending->DeltaX = helpers::saturateToInt32(std::int64_t{pending->DeltaX} + DeltaX);
      pending->DeltaY = helpers::saturateToInt32(std::int64_t{pending->DeltaY} + DeltaY);
      merged = true;
    }
    if (kept.pendingMove == nullptr) {
      // Without this reference the message could be freed as soon as its receivers finish, and the
      // next move would look at a dead pointer.
      addRef();
      kept.pendingMove = this;
    }
  }
  // Stored after the deltas, which need the old values, and before the merged return, so the next
  // delta starts here even when this message went to nobody.
  kept.lastX.store(PositionX);
  kept.lastY.store(PositionY);
  if (merged) return true;
  return IMessage::deliverTo(receivers, receiver);
}

std::int32_t CMsg::getAction() const {
  BTI::CMutexGuard guard(channel().getLock());
  return Action;
}

std::int32_t CMsg::getButton() const {
  BTI::CMutexGuard guard(channel().getLock());
  return Button;
}

std::int32_t CMsg::getDeltaX() const { return getState().deltaX; }
std::int32_t CMsg::getDeltaY() const { return getState().deltaY; }
std::int32_t CMsg::getPositionX() const { return getState().positionX; }
std::int32_t CMsg::getPositionY() const { return getState().positionY; }

// Two calls of the single getters may fall on either side of a merge and pair an old X with a new
// Y; one call here cannot.
CMsg::SState CMsg::getState() const {
  BTI::CMutexGuard guard(channel().getLock());
  return {Action, Button, DeltaX, DeltaY, PositionX, PositionY};
}

std::int32_t CMsg::getLastPositionX() noexcept { return table().lastX.load(); }
std::int32_t CMsg::getLastPositionY() noexcept { return table().lastY.load(); }
bool CMsg::isPressed() noexcept { return table().pressed.load(); }

MSGI::CInputGate& CMsg::inputGate() {
  static MSGI::CInputGate gate("touches", getPool());
  return gate;
}

namespace {
std::atomic<void (*)()> gRoomCallback{nullptr};
}  // namespace

void CMsg::setRoomCallback(void (*callback)()) noexcept { gRoomCallback.store(callback); }

void* CMsg::operator new(std::size_t size) {
  return MSGI::TMessage<CMsgPDCPointingStateChanged, "CMsgPDCPointingStateChanged">::operator new(size);
}

void CMsg::operator delete(void* block) noexcept {
  // The block goes back first, so a callback that asks hasRoomFor already finds it counted. The
  // pointer is loaded once, so setting it to null meanwhile cannot come between the test and the
  // call.
  getPool().free(block);
  if (void (*const callback)() = gRoomCallback.load()) callback();
}

// Asks for the same amounts as send but takes nothing and does not look at pressDropped, so
// another sender may use the room before the caller does.
bool CMsg::hasRoomFor(std::int32_t action) noexcept {
  const MSGI::CInputGate& gate = inputGate();
  if (action == ePressed) return gate.hasRoom(2);
  if (action == eReleased) return gate.hasRoom(1, MSGI::CInputGate::eUseReserve);
  return gate.hasRoom(1);
}

std::uint32_t CMsg::CMsgPDCPointingStateChangedSender::send(std::int32_t action, std::int32_t button,
                                                            std::int32_t positionX, std::int32_t positionY) {
  SPointingTable& kept = table();
  MSGI::CInputGate& gate = inputGate();
  bool admitted = false;
  if (action == ePressed) {
    // Two places are asked for although one message is made: the second is for the release.
    admitted = gate.admit(2);
    // Written for taken presses too, which clears a mark left by an earlier dropped press.
    kept.pressDropped.store(!admitted);
  } else if (action == eReleased) {
    // The exchange reads and clears the mark in one step, so one dropped press swallows one
    // release.
    if (kept.pressDropped.exchange(false)) {
      gate.drop();
      return 0;
    }
    admitted = gate.admit(1, MSGI::CInputGate::eUseReserve);
  } else {
    admitted = gate.admit(1);
  }
  if (!admitted) return 0;
  return IMsgSender::send(new CMsg(action, button, positionX, positionY));
}

void buildPointingTable() { (void)table(); }

namespace detail {
void forgetPointingState() {
  CMsg* pending = nullptr;
  {
    BTI::CMutexGuard guard(CMsg::channel().getLock());
    SPointingTable& kept = table();
    pending = kept.pendingMove;
    kept.pendingMove = nullptr;
    kept.lastX.store(0);
    kept.lastY.store(0);
    kept.pressed.store(false);
    kept.pressDropped.store(false);
  }
  // Released after the guard's scope has ended, so a room callback run by the deletion does not
  // find the lock held from here.
  if (pending != nullptr) pending->release();
}
}  // namespace detail

}  // namespace PDCI
