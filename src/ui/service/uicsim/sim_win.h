// The window base of the simulation panel: the panel's window derives from
// it and gets every model and action of its widgets from it. It makes the
// emulator item models, the key LED models, the help panel's model and the
// panel's actions (each new, with a count of 0, for the widget that takes
// it), hands out the application's fabric picture and, made on the first
// request and kept until the window base goes, the signal track recorder;
// and it offers the action that copies the machine screen to the clipboard.
//
// The window's tree, name, root window and desktop are the derived window's.
//
// Threads: the screen window thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uuii/uui_window_manager.h"
#include "ui/service/uicsim/sim_fabric.h"

namespace UIF {
class CUIFValueModel;
}

namespace UICSim {

class CUISimulation;
class CUICSimTrackMgr;
class CUISimActionChangePFEItemValue;
class CUISimActionEncoder;
class CUISimActionKey;
class CUISimActionPressedChangePFEItemValue;
class CUISimActionSavePFEItemValues;
class CUISimActionTerminate;
class CUISimModelContextHelp;
class CUISimModelKeyLED;

class CUISimWin : public UICI::IUIWinAdapter, public UUII::IUUIWindowManager {
 public:
  // Copies the machine screen (the window manager's root window) to the
  // clipboard through the screen window thread.
  class CActionCopyScreenToClipboard final : public UICI::IUIAction {
   public:
    void execute(float value) override;
    using UICI::IUIAction::execute;
  };

  // The application is not owned.
  explicit CUISimWin(CUISimulation* application) : application_(application) {}
  // Lets go of the track recorder when one was made.
  ~CUISimWin() override;
  CUISimWin(const CUISimWin&) = delete;
  CUISimWin& operator=(const CUISimWin&) = delete;

  CUISimActionChangePFEItemValue* createActionChangePFEItemValue(const std::string& itemId, double value);
  CActionCopyScreenToClipboard* createActionCopyScreenToClipboard();
  CUISimActionEncoder* createActionEncoder(std::uint16_t encoderCode, std::int32_t delta);
  CUISimActionKey* createActionKey(std::uint16_t keyCode, bool pressed);
  CUISimActionPressedChangePFEItemValue* createActionPressedChangePFEItemValue(const std::string& itemId,
                                                                               double value);
  CUISimActionSavePFEItemValues* createActionSavePFEItemValues();
  CUISimActionTerminate* createActionTerminate();
  CUISimModelContextHelp* createModelContextHelp();
  CUISimModelKeyLED* createModelKeyLED(std::int32_t ledId);
  // A new emulator item model; a non-zero angle display gives it a dial.
  UIF::CUIFValueModel* createModelPFEItem(const std::string& itemId, std::int32_t angleDisplay);

  // The application's fabric (null without an application or before its
  // creation) and its picture, the same on every call.
  CSimFabricObserver* getFabricObserver();
  CSimFabricObserver::CFabric* getFabricModel();
  // Made on the first call, the same afterwards.
  CUICSimTrackMgr* getTrackManager();

 private:
  CUISimulation* application_;
  MMU::CRcPtr<CUICSimTrackMgr> tracks_;
};

}  // namespace UICSim
