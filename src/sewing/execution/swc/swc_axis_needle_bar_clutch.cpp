/*
 * Sends clutch and declutch commands and keeps two facts: whether the clutch takes part, and which
 * state was commanded last. The first decides what a clutch request sends; the second is updated
 * with each clutch command. The published state is compared with the commanded one but never
 * stored over it.
 */
#include "sewing/execution/swc/swc_axis_needle_bar_clutch.h"

namespace SWC {

namespace {
using TState = NBCI::CMsgNBCStateChanged;
using TClutchSender = NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchSender;
using TDeclutchSender = NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchSender;
}  // namespace

CSwcAxisNeedleBarClutch::CSwcAxisNeedleBarClutch() : CSwcLogicalAxis("CSwcAxisNeedleBarClutch") {
  setMessage(" !!! no NeedleBarClutch available !!!");
}

bool CSwcAxisNeedleBarClutch::isAvailable() {
  return NBCI::CMsgNBCSetNeedleBarClutch::getReceiverCount() != 0;
}

bool CSwcAxisNeedleBarClutch::switchDeclutch(bool enabled) {
  if (!isAvailable()) {
    traceMessage();
    return false;
  }
  // Noted only past the availability test, so a refused switch leaves the flag unchanged.
  myIsNeedleBarClutchInvolved = enabled;
  TDeclutchSender::send(enabled);
  return true;
}

bool CSwcAxisNeedleBarClutch::disableDeclutch() { return switchDeclutch(false); }
bool CSwcAxisNeedleBarClutch::enableDeclutch() { return switchDeclutch(true); }

void CSwcAxisNeedleBarClutch::sendCommand(bool engage) {
  // Both sender bases have a send, so the call must name its base to be unambiguous.
  TClutchSender::send(engage ? 1 : 0);
  myIsClutched = engage;
}

void CSwcAxisNeedleBarClutch::setNeedleBarClutch(bool engage) {
  if (!isAvailable()) {
    traceMessage();
    return;
  }
  if (!getAxesMayMove()) return;
  // Sent on every call while involved, whether the state changes or not.
  if (myIsNeedleBarClutchInvolved) {
    sendCommand(engage);
  } else if (myIsClutched) {
    // Ignores the requested state. After an engage and a disableDeclutch, the next request sends 0
    // and clears myIsClutched, so later ones send nothing.
    sendCommand(false);
  }
}

// True means that the published state contradicts the last command; without a published state the
// result is false.
bool CSwcAxisNeedleBarClutch::readActualClutchState(bool& clutched) {
  clutched = myIsClutched;
  const auto last = TState::getLastMessage();
  if (!last.isNull()) clutched = last->isClutched();
  return clutched != myIsClutched;
}

void CSwcAxisNeedleBarClutch::getNeedleBarClutchState(bool& clutched) {
  if (!isAvailable()) {
    // The argument stays untouched on this path, so the caller must have set it beforehand.
    traceMessage();
    return;
  }
  const auto last = TState::getLastMessage();
  clutched = last.isNull() ? myIsClutched : last->isClutched();
}

}  // namespace SWC
