/*
 * Turns front panel widget actions into emulator item messages through the inherited senders or
 * into bus messages tagged with one trace source, while the terminate action calls whatever exit
 * function the hook holds.
 */
#include "ui/service/uicsim/sim_actions.h"

#include <unistd.h>

#include <atomic>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "ui/service/uicsim/uicsim_trace.h"

namespace UICSim {
namespace {

[[noreturn]] void exitAtOnce(int status) { ::_exit(status); }

// The local static is built on first use, so the hook already holds exitAtOnce before a caller can
// load or replace it.
std::atomic<CUISimActionTerminate::TExit>& exitHook() {
  static std::atomic<CUISimActionTerminate::TExit> hook{&exitAtOnce};
  return hook;
}

void sendOnBus(MSBI::IMsg* message) { MSBI::sendOnBus(message, traceSource()); }

}  // namespace

bool isSensingKey(std::uint16_t keyCode) noexcept {
  switch (keyCode) {
    case 3: case 5: case 6: case 7: case 9: case 10:
      return true;
    default:
      return false;
  }
}

void CUISimActionChangePFEItemValue::execute(peg::PegThing*) { (void)send(itemId_, value_); }

void CUISimActionPressedChangePFEItemValue::executeAt(UIF::CUIFWidget*, std::int32_t, std::int32_t) {
  (void)send(itemId_, value_);
}

void CUISimActionEncoder::execute(peg::PegThing*) {
  sendOnBus(new MSBI::CMsgSimEncoderValueChanged(encoderCode_, delta_));
}

void CUISimActionKey::executeAt(UIF::CUIFWidget*, std::int32_t, std::int32_t) {
  // The touch item goes out before the key message: pressing key 5 sends 1.0 and then the press,
  // releasing it 0.0 and then the release, while key 4 sends the bus message alone.
  if (isSensingKey(keyCode_)) (void)send(kKeySenseItem, pressed_ ? 1.0 : 0.0);
  if (pressed_) {
    sendOnBus(new MSBI::CMsgSimKeyPressed(keyCode_));
  } else {
    sendOnBus(new MSBI::CMsgSimKeyReleased(keyCode_));
  }
}

void CUISimActionSavePFEItemValues::execute(peg::PegThing*) { (void)send(); }

void CUISimActionTerminate::execute(peg::PegThing*) { exitHook().load()(0); }

void CUISimActionTerminate::setExitForTests(TExit exit) noexcept {
  exitHook().store(exit != nullptr ? exit : &exitAtOnce);
}

}  // namespace UICSim
