// The system-mode window's logic: when the window opens and closes, the
// models its widget tree binds, the messages that drive it and the actions
// that other parts of the UI bind to keys. The generated window derives from
// it and supplies the tree.
//
// The window opens by itself when the machine enters a run mode or sub mode
// whose flag is set and shows that sub mode's card (the sub-mode model); it
// closes when the machine enters a mode without a flag. Independently of the
// machine's mode, key code 600 and the show-machine-state action toggle the
// machine-state pages (card 161). While a sub mode holds the window, the
// close button only brings that sub mode's card back; destroying the window
// then closes it completely. While the machine pairs a wireless foot
// control (sub mode 157), a pedal press of a new foot control accepts it.
//
// Threads: the UI thread. The four receivers share the window's receiver
// thread, bound to the thread that makes the window.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "machine/wfci/wfc_messages.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UIF {
class CUIFWidget;
}

namespace UICUtil {

class CUIActionSaveRestoreParams;
class CUIModelObservables;
class CUIParamTracker;

class IUIWinSystemMode : public UICI::IUIWinAdapter,
                         public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                         public KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedReceiver,
                         public WFCI::CMsgWFCNewFootControlPedalPressed::CMsgWFCNewFootControlPedalPressedReceiver,
                         public WFCI::CMsgWFCAcceptNewFootControl::CMsgWFCAcceptNewFootControlSender,
                         public WFCI::CMsgWFCNewFootControlDetected::CMsgWFCNewFootControlDetectedReceiver {
 public:
  // Toggles the machine-state pages of its window; the value plays no part.
  class CActionShowMachineState : public UICI::IUIAction {
   public:
    explicit CActionShowMachineState(IUIWinSystemMode* window);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    IUIWinSystemMode* const window_;
  };

  static constexpr std::int32_t kRunModeCount = 8;
  // Also the sub mode that means none, and the card of the machine-state
  // pages.
  static constexpr std::int32_t kNoSubMode = 161;
  static constexpr std::int32_t kMachineStateKey = 600;
  static constexpr std::int32_t kPairingWirelessFootControl = 157;

  IUIWinSystemMode();
  // Takes the window off the screen, also while a sub mode holds it.
  ~IUIWinSystemMode() override;

  // Flags outside 0 … 7 and 0 … 160 are ignored.
  void setRunModeFlag(std::int32_t runMode, bool flag);
  void setSubModeFlag(std::int32_t subMode, bool flag);

  UIF::CUIFValueModel* getRunModeModel() const noexcept { return runModeModel_; }
  UIF::CUIFValueModel* getSubModeModel() const noexcept { return subModeModel_; }
  // Made on first use, then always the same.
  CUIParamTracker* getParamTrackerModel();
  // A new model at every call; the caller owns it.
  CUIModelObservables* createObservablesModel();
  // A new action that requests the system mode.
  CUIActionInvokeSYMModeFactory::CUIActionInvokeSYMMode* createChangeSystemModeAction(std::int32_t runMode,
                                                                                       std::int32_t subMode);
  CActionShowMachineState* getShowMachineStateAction();
  CUIActionSaveRestoreParams* getSaveRestoreParamsAction();

  // The window's widget tree, made anew at each opening.
  virtual UIF::CUIFWidget* createWidgets() = 0;
  // Shows the window unless it is open.
  void open();
  // With a sub mode holding the window, shows that sub mode's card again;
  // otherwise takes the window off the screen.
  void close() override;
  void toggleMachineState();

  bool isOpen() const noexcept { return open_; }
  std::int32_t getCurrentSubMode() const noexcept { return currentSubMode_; }
  const std::string& getDetectedFootControl() const noexcept { return detectedFootControl_; }

  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) override;
  void onCMsgKICKeyStateChanged(KICI::CMsgKICKeyStateChanged& message) override;
  void onMessage(WFCI::CMsgWFCNewFootControlPedalPressed& message) override;
  void onMessage(WFCI::CMsgWFCNewFootControlDetected& message) override;

  // The handlers of the receivers, as the messages call them.
  void onSystemModeChanged(std::int32_t runMode, std::int32_t subMode);
  void onKeyStateChanged(std::int32_t keyCode, bool pressed);

 private:
  bool isFlagged(std::int32_t runMode, std::int32_t subMode) const;

  bool open_ = false;
  std::int32_t currentSubMode_ = kNoSubMode;
  std::array<bool, kRunModeCount> runModeFlags_{};
  std::array<bool, kNoSubMode> subModeFlags_{};
  std::string detectedFootControl_;
  UIF::CUIFWidget* content_ = nullptr;
  CActionShowMachineState* showMachineState_ = nullptr;
  CUIActionSaveRestoreParams* saveRestore_ = nullptr;
  CUIParamTracker* tracker_ = nullptr;
  UIF::CUIFDefaultValueModel* runModeModel_;
  UIF::CUIFDefaultValueModel* subModeModel_;
};

}  // namespace UICUtil
