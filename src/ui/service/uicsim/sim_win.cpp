/*
 * Hands the panel's widgets their actions and models, most of them as plain new objects that this
 * class neither stores nor deletes, so each one belongs to whoever takes the returned pointer. Two
 * things are shared instead: the fabric observer, fetched through the application on every
 * request, and the track recorder, held in tracks_ from its first request on.
 */
#include "ui/service/uicsim/sim_win.h"

#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/service/uicsim/sim_actions.h"
#include "ui/service/uicsim/sim_application.h"
#include "ui/service/uicsim/sim_context_help.h"
#include "ui/service/uicsim/sim_item_model.h"
#include "ui/service/uicsim/sim_key_led.h"
#include "ui/service/uicsim/sim_track_mgr.h"

namespace UICSim {

void CUISimWin::CActionCopyScreenToClipboard::execute(float) {
  UUII::CUUIWinThread::getInstance().copyScreenToClipboard();
}

// The header only forward-declares the recorder; its full type is known here, where the pointer
// lets go of it.
CUISimWin::~CUISimWin() { tracks_.release(); }

CUISimActionChangePFEItemValue* CUISimWin::createActionChangePFEItemValue(const std::string& itemId,
                                                                          double value) {
  return new CUISimActionChangePFEItemValue(itemId, value);
}

CUISimWin::CActionCopyScreenToClipboard* CUISimWin::createActionCopyScreenToClipboard() {
  return new CActionCopyScreenToClipboard();
}

CUISimActionEncoder* CUISimWin::createActionEncoder(std::uint16_t encoderCode, std::int32_t delta) {
  return new CUISimActionEncoder(encoderCode, delta);
}

CUISimActionKey* CUISimWin::createActionKey(std::uint16_t keyCode, bool pressed) {
  return new CUISimActionKey(keyCode, pressed);
}

CUISimActionPressedChangePFEItemValue* CUISimWin::createActionPressedChangePFEItemValue(
    const std::string& itemId, double value) {
  return new CUISimActionPressedChangePFEItemValue(itemId, value);
}

CUISimActionSavePFEItemValues* CUISimWin::createActionSavePFEItemValues() {
  return new CUISimActionSavePFEItemValues();
}

CUISimActionTerminate* CUISimWin::createActionTerminate() { return new CUISimActionTerminate(); }

CUISimModelContextHelp* CUISimWin::createModelContextHelp() { return new CUISimModelContextHelp(); }

CUISimModelKeyLED* CUISimWin::createModelKeyLED(std::int32_t ledId) { return new CUISimModelKeyLED(ledId); }

UIF::CUIFValueModel* CUISimWin::createModelPFEItem(const std::string& itemId, std::int32_t angleDisplay) {
  return new CUICSimModelPFEItem(itemId, angleDisplay);
}

CSimFabricObserver* CUISimWin::getFabricObserver() {
  // Asked anew each time and not stored, so a null from an early call turns into the observer once
  // the application has one.
  return application_ != nullptr ? application_->getFabricObserver() : nullptr;
}

CSimFabricObserver::CFabric* CUISimWin::getFabricModel() {
  CSimFabricObserver* const fabric = getFabricObserver();
  return fabric != nullptr ? fabric->getFabricModel() : nullptr;
}

CUICSimTrackMgr* CUISimWin::getTrackManager() {
  // The test and the assignment are separate steps, so making just one recorder relies on all
  // calls coming from one thread. Its constructor starts the redraw timer, which a panel that
  // never asks does without.
  if (tracks_.isNull()) tracks_ = new CUICSimTrackMgr();
  return tracks_.get();
}

}  // namespace UICSim
