/*
 * Carries key states from senders to the receivers registered for each key code, and keeps the
 * last delivered state per code. A send first asks the input gate for room and notes the codes of
 * refused presses, so that their releases are withheld too. Delivery records the state and looks
 * up the code's receivers; registration can read that record to tell a new receiver of a key
 * already held down.
 */
#include "machine/kici/msg_kic_key_state_changed.h"

#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/msgi/keyed_receivers.h"
#include "serialization/bti/mutex.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace KICI {
namespace {

using CReceiver = CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver;

MSGI::TKeyedReceiverLists<std::int32_t>& keyReceivers() {
  static MSGI::TKeyedReceiverLists<std::int32_t> receivers(CMsgKICKeyStateChanged::channel());
  return receivers;
}

// Guarded by the channel's lock.
std::unordered_map<std::int32_t, bool>& lastKeyStates() {
  static std::unordered_map<std::int32_t, bool> states;
  return states;
}

// The keys whose press found no room: their release goes the same way.
std::mutex& droppedPressesLock() {
  static std::mutex lock;
  return lock;
}
std::unordered_set<std::int32_t>& droppedPresses() {
  static std::unordered_set<std::int32_t> codes;
  return codes;
}

}  // namespace

void CMsgKICKeyStateChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> keyCode("KeyCode", &KeyCode);
  context.addSimple(keyCode);
  SERI::CSimpleAttribute<bool> keyPressed("KeyPressed", &KeyPressed);
  context.addSimple(keyPressed);
}

void CMsgKICKeyStateChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CReceiver&>(receiver).onCMsgKICKeyStateChanged(*this);
}

bool CMsgKICKeyStateChanged::deliverTo(MSGI::IMsgReceiverList&, MSGI::IMsgReceiver* receiver) {
  lastKeyStates()[KeyCode] = KeyPressed;
  return keyReceivers().deliver(KeyCode, *this, receiver);
}

bool CMsgKICKeyStateChanged::getLastKeyState(std::int32_t keyCode) {
  BTI::CMutexGuard guard(channel().getLock());
  const auto found = lastKeyStates().find(keyCode);
  return found != lastKeyStates().end() && found->second;
}

bool CMsgKICKeyStateChanged::hasKeyReceiverList(std::int32_t keyCode) { return keyReceivers().hasList(keyCode); }

std::size_t CMsgKICKeyStateChanged::getKeyReceiverCount(std::int32_t keyCode) {
  return keyReceivers().count(keyCode);
}

MSGI::CInputGate& CMsgKICKeyStateChanged::inputGate() {
  static MSGI::CInputGate gate("key states", getPool());
  return gate;
}

std::uint32_t CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender::send(std::int32_t keyCode, bool keyPressed,
                                                                        MSGI::IMsgReceiver* onlyReceiver) {
  MSGI::CInputGate& gate = inputGate();
  bool admitted = false;
  {
    // Held over the gate's answer and the change to the set, so a press and a release of one key
    // sent from two threads cannot mix their steps.
    const std::lock_guard lock(droppedPressesLock());
    std::unordered_set<std::int32_t>& dropped = droppedPresses();
    if (keyPressed) {
      // Asks for two messages, the press and its later release: with 16 in the pool and 5
      // reserved, 7 must be free, and with 6 the press is refused.
      admitted = gate.admit(2);
      if (admitted) {
        // Clears a mark left by an earlier refused press; otherwise this press's release would be
        // withheld and the receivers would see the key held down.
        dropped.erase(keyCode);
      } else {
        dropped.insert(keyCode);
      }
    } else if (dropped.erase(keyCode) != 0) {
      gate.drop();
    } else {
      admitted = gate.admit(1, MSGI::CInputGate::eUseReserve);
    }
  }
  if (!admitted) return 0;
  return IMsgSender::send(new CMsgKICKeyStateChanged(keyCode, keyPressed), onlyReceiver);
}

CReceiver::~CMsgKICKeyStateChangedReceiver() { keyReceivers().removeEverywhere(this); }

void CReceiver::registerKeyCode(std::int32_t keyCode, bool enter, bool notifyIfPressed) {
  // Keeps delivery out between entering the list and reading the last state, so one press is not
  // told twice, by delivery and from here. getLastKeyState takes the lock again on this thread, so
  // the mutex has to let its holder in.
  BTI::CMutexGuard guard(channel().getLock());
  if (!enter) {
    keyReceivers().removeDroppingEmpty(keyCode, this);
    return;
  }
  keyReceivers().add(keyCode, this);
  if (!notifyIfPressed || !getLastKeyState(keyCode)) return;
  // Straight to this receiver: the state is the code's last one already, so
  // the delivery step has nothing to record, and a pressed state is only
  // known once delivery has started.
  auto* message = new CMsgKICKeyStateChanged(keyCode, true);
  // Holds the message through receive, whatever the receiver does with its own reference; release
  // below gives this hold back.
  message->addRef();
  message->onSent(channel());
  (void)receive(*message);
  message->release();
}

void buildKeyTables() {
  (void)keyReceivers();
  (void)lastKeyStates();
}

namespace detail {
void forgetLastKeyStates() {
  BTI::CMutexGuard guard(CMsgKICKeyStateChanged::channel().getLock());
  lastKeyStates().clear();
  const std::lock_guard lock(droppedPressesLock());
  droppedPresses().clear();
}
}  // namespace detail

}  // namespace KICI
