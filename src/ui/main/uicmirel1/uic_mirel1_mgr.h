// The user interface's main manager ("UIC"), on the window thread. It takes
// part in the life cycle through the UI manager base with its main
// application, which shows the sub-application of each run mode and the
// system windows, and runs the embroidery component's control on a thread
// of its own from initialisation to termination. A fatal error is announced
// on the bus for the exceptions window and, as the UI may no longer take
// messages, also covers the screen with its text at once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/msbi/msg_types.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_thread.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/framework/uici/uic_mgr.h"
#include "ui/framework/uuii/uui_window_manager.h"
#include "ui/main/uicmirel1/action_context_help.h"
#include "ui/main/uicmirel1/ng2_fonts.h"
#include "ui/main/uicmirel1/sub_app_embroidery.h"
#include "ui/main/uicmirel1/sub_app_service.h"
#include "ui/main/uicmirel1/sub_app_setup.h"
#include "ui/main/uicmirel1/sub_app_sewing.h"
#include "ui/main/uicmirel1/sub_app_test.h"
#include "ui/main/uicmirel1/win_bobbin_winder_speed.h"
#include "ui/main/uicmirel1/win_clock.h"
#include "ui/main/uicmirel1/win_exceptions.h"
#include "ui/main/uicmirel1/win_maintenance.h"
#include "ui/main/uicmirel1/win_system_mode.h"
#include "ui/main/uicmirel1/win_violated_conditions.h"
#include "ui/main/uicmirel1/win_welcome.h"
#include "ui/util/uicutil/audio_output_device.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"
#include "ui/util/uicutil/favorite_function.h"
#include "ui/util/uicutil/manual_increment_encoder.h"
#include "ui/util/uicutil/model_bobbin_winder_speed.h"
#include "ui/util/uicutil/model_exceptions.h"
#include "ui/util/uicutil/model_maintenance.h"
#include "ui/util/uicutil/model_violated_conditions.h"
#include "ui/util/uicutil/msg_bus_msg_box.h"
#include "ui/util/uicutil/ui_clock.h"
#include "ui/util/uicutil/vfm_action_delegator.h"
#include "ui/util/uicutil/visual_style_factory.h"

namespace UICMirel1 {

// The main application at the top of the machine screen's user interface.
// It chooses a sub-application for each run mode (Sewing, StitchRegulator,
// Embroidery, Service and ProductionTest, Setup and UICalibration; Setup is
// shown over the one before, which stays initialized), and a phase of a
// run mode without one (QuiltMotion) is done as soon as it has gone through.
// It makes the screen's fonts first and shows the welcome window from its
// activation until the first run mode starts.
// Its first activation registers the message-box window and makes the
// service of the message boxes that other subsystems ask for on the window
// thread; from then on it answers the end of the machine's start-up. It
// makes the shared looks first (the visual styles with the wallpaper of the
// current skin, and the clock), then the bitmap lookup (listening to the
// language and the GUI style while the main application is initialized),
// the models of the violated conditions and the exceptions, each with its
// window, which opens by itself while its model lists entries, and the UI's
// keys, knobs and sounds: the key-function delegator (the
// favourite key, function 14, clicks the favourite button), the knob action
// map with the encoders of knobs 1 and 2, the audio output and the favourite
// registry. The knobs turn what the windows shown bind them to.
//
// From its activation on it follows two parameters on the window thread:
// the display contrast sets the kit's screen contrast in percent of its
// default, and the welcome text decides what the context-help key does.
class CUIMainApp final : public UICI::IUIMainApp,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  // The virtual function of the favourite key.
  static constexpr std::int32_t kFavoriteFunction = 14;
  // The virtual function of the context help; while the welcome text holds
  // the debug word it opens the machine-state pages instead.
  static constexpr std::int32_t kContextHelpFunction = 39;
  // The sub modes in which the system-mode window opens by itself.
  static constexpr std::int32_t kSystemModeWindowSubModes[] = {143, 149, 150, 152, 153, 154, 155,
                                                               156, 146, 147, 148, 157, 104};
  // The contrast of a published display contrast, in percent of its
  // default (integers, truncated); none for a default of 0.
  static bool contrastPercent(std::int32_t current, std::int32_t byDefault, int& percent) noexcept;

  // The message box of the user's first settings.
  static constexpr std::int32_t kInitialUserSetupBox = 10;
  static constexpr const char* kInitialUserSetupText = "Initial User Setup";

  // The sub-applications, one per group of run modes.
  enum ESubApp : std::uint8_t { eSubAppNone, eSubAppSewing, eSubAppKLV, eSubAppEmbroidery, eSubAppService, eSubAppSetup };
  // Which sub-application shows a run mode and sub mode while `current` is
  // shown: first by run mode (a Service sub mode other than 0 and Idle keeps
  // Sewing or Embroidery on screen), then a few sub modes choose whatever
  // the run mode.
  static ESubApp chooseSubApp(std::int32_t runMode, std::int32_t subMode, ESubApp current) noexcept;
  // Whether the bobbin-winder speed and the maintenance reminders may open
  // their windows in a run mode and sub mode.
  static bool isBobbinWinderSpeedEnabled(std::int32_t runMode, std::int32_t subMode) noexcept;
  static bool isMaintenanceEnabled(std::int32_t runMode) noexcept;

  CUIMainApp();
  ~CUIMainApp() override;

  // Makes the children and the sub-applications on the calling thread (the
  // window thread).
  bool create() override;
  // The children's, then the sub-applications'.
  bool readConfiguration() override;
  bool resolveRelations() override;
  using IUIMainApp::startBehavior;
  bool startBehavior(oxf::OMThread* thread) override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // Starts the children too (the knobs take their movement only while
  // started).
  void startRunMode() override;
  // The knob action map and the maintenance model delete themselves.
  void terminateChildren() override;
  // The sub-application that shows a run mode and sub mode; none while the
  // chosen one is not there.
  UICI::IUISubApp* getSubApp(std::int32_t runMode, std::int32_t subMode) override;
  // Then enables or disables the bobbin-winder and maintenance models for
  // the run mode.
  void switchSubApp(std::int32_t runMode, std::int32_t subMode, UICI::CUIConfirmationTokenPtr token) override;
  UICI::IMIEMapAction* getEncoderMapModel() override { return encoderMap_; }
  // Asks for the user's first settings: message box type 10, no action.
  void initialUserSetup() override;
  // The machine controller's start-up is done (its text is the welcome
  // text): without a text the UI asks it to enter its initial run mode at
  // once; with one the welcome window shows it and, for the debug word,
  // asks for the debug mode and enters the initial run mode itself.
  void onWelcomeTextEntered(MSBI::CMsgSystemInitialized& msg);
  void onMsgSystemInitialized(MSBI::CMsgSystemInitialized& msg) override { onWelcomeTextEntered(msg); }
  // A published display contrast or welcome text; a notification whose
  // parameter has no current value changes nothing.
  void onParameterChanged(PARI::CMsgPARParameterChanged& message);
  void onMessage(PARI::CMsgPARParameterChanged& message) override { onParameterChanged(message); }

  UICUtil::CUIMsgBusMsgBox* getMsgBoxService() const noexcept { return msgBox_.get(); }
  CUISubAppSewing* getSubAppSewing() const noexcept { return sewing_.get(); }
  CUISubAppKLV* getSubAppKLV() const noexcept { return klv_.get(); }
  CUISubAppSetup* getSubAppSetup() const noexcept { return setup_.get(); }
  CUISubAppService* getSubAppService() const noexcept { return service_.get(); }
  CUISubAppEmbroidery* getSubAppEmbroidery() const noexcept { return embroidery_.get(); }
  // The developer's companion, one of the ordinary children.
  CUISubAppTest* getSubAppTest() const noexcept { return test_.get(); }
  UICI::CUIThingContainer& getSubAppContainer() noexcept { return subAppContainer_; }
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_.get(); }
  UICUtil::CUIManualIncrementEncoder* getEncoder(std::size_t code) const noexcept {
    return code >= 1 && code <= encoders_.size() ? encoders_[code - 1].get() : nullptr;
  }
  UICUtil::CUIAudioOutputDevice* getAudioOutputDevice() const noexcept { return audio_.get(); }
  UICUtil::CUIFavoriteFunction* getFavoriteFunction() const noexcept { return favorites_.get(); }
  UICUtil::CUIModelBobbinWinderSpeed* getBobbinWinderSpeedModel() const noexcept { return bobbinWinderSpeed_.get(); }
  UICUtil::CUIModelMaintenance* getMaintenanceModel() const noexcept { return maintenance_; }
  UICUtil::CUIModelViolatedConditions* getViolatedConditionsModel() const noexcept { return violatedConditions_.get(); }
  UICUtil::CUIModelExceptions* getExceptionsModel() const noexcept { return exceptions_.get(); }
  CUIWinViolatedConditions* getViolatedConditionsWindow() const noexcept { return violatedConditionsWin_.get(); }
  CUIWinExceptions* getExceptionsWindow() const noexcept { return exceptionsWin_.get(); }
  // The system windows, from create to terminate.
  CUIWinMaintenance* getMaintenanceWindow() const noexcept { return maintenanceWindow_.get(); }
  CUIWinBobbinWinderSpeed* getBobbinWinderSpeedWindow() const noexcept { return bobbinWinderSpeedWindow_.get(); }
  CUIWinSystemMode* getSystemModeWindow() const noexcept { return systemModeWindow_.get(); }
  CUIWinClock* getClockWindow() const noexcept { return clockWindow_; }
  CUIActionContextHelp* getContextHelpAction() const noexcept { return contextHelp_.get(); }
  // These three live from create to terminate.
  UICUtil::CUIVisualStyleFactory* getVisualStyleFactory() const noexcept { return styles_.get(); }
  UICUtil::CUIClock* getClock() const noexcept { return clock_.get(); }
  UICUtil::CUIBitmapStreamFactory* getBitmapStreamFactory() const noexcept { return bitmaps_.get(); }
  CNG2Fonts* getFonts() const noexcept { return fonts_.get(); }
  CUIWinWelcome* getWelcomeWindow() const noexcept { return welcome_.get(); }

 private:
  // Binds the context-help function to the machine-state pages while the
  // welcome text is the debug word, else to the help.
  void bindDebugKey(const PARI::TParameterConstPtr& text);
  void deleteModelWindows();
  void deleteSystemModeWindow();
  void deleteClockAndHelp();
  ESubApp kindOf(const UICI::IUISubApp* subApp) const noexcept;

  // By `ESubApp`; not owned, null where a sub-application is not there.
  std::array<UICI::IUISubApp*, 6> subApps_{};
  // Takes part in create, configuration, relations, the start of the
  // behaviours and termination only: the switch initializes the
  // sub-applications one at a time.
  UICI::CUIThingContainer subAppContainer_;
  std::unique_ptr<CUISubAppSewing> sewing_;
  std::unique_ptr<CUISubAppKLV> klv_;
  std::unique_ptr<CUISubAppSetup> setup_;
  std::unique_ptr<CUISubAppService> service_;
  std::unique_ptr<CUISubAppEmbroidery> embroidery_;
  std::unique_ptr<CUISubAppTest> test_;
  std::unique_ptr<CNG2Fonts> fonts_;
  std::unique_ptr<UICUtil::CUIVisualStyleFactory> styles_;
  std::unique_ptr<UICUtil::CUIClock> clock_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> bitmaps_;
  // Terminated through the container; they end their own statecharts and
  // are deleted with the main application.
  std::unique_ptr<UICUtil::CUIModelViolatedConditions> violatedConditions_;
  std::unique_ptr<UICUtil::CUIModelExceptions> exceptions_;
  // Each made right after its model; they go before their models end.
  std::unique_ptr<CUIWinViolatedConditions> violatedConditionsWin_;
  std::unique_ptr<CUIWinExceptions> exceptionsWin_;
  std::unique_ptr<UICUtil::CUIMsgBusMsgBox> msgBox_;
  // Deleted by its own terminate (then null), else by the destructor.
  UICUtil::CUIManualIncrementEncoder::CMIEMapAction* encoderMap_ = nullptr;
  std::vector<std::unique_ptr<UICUtil::CUIManualIncrementEncoder>> encoders_;
  std::unique_ptr<UICUtil::CUIVFMActionDelegator> delegator_;
  std::unique_ptr<UICUtil::CUIAudioOutputDevice> audio_;
  std::unique_ptr<UICUtil::CUIFavoriteFunction> favorites_;
  // Deleted by its own terminate (then null), as the knob action map.
  UICUtil::CUIModelMaintenance* maintenance_ = nullptr;
  std::unique_ptr<UICUtil::CUIModelBobbinWinderSpeed> bobbinWinderSpeed_;
  // Deleted before their models.
  std::unique_ptr<CUIWinMaintenance> maintenanceWindow_;
  std::unique_ptr<CUIWinBobbinWinderSpeed> bobbinWinderSpeedWindow_;
  std::unique_ptr<CUIWinSystemMode> systemModeWindow_;
  // Holds a reference to itself, given back by its close and release.
  CUIWinClock* clockWindow_ = nullptr;
  MMU::CRcPtr<CUIActionContextHelp> contextHelp_;
  // Shown from the activation; its tree goes at termination.
  std::unique_ptr<CUIWinWelcome> welcome_;
};

class CUICMirel1MGR final : public UICI::IUICMGR {
 public:
  // The embroidery control's thread.
  static constexpr const char* kEmbroideryThreadName = "UICEby";
  // What a fatal error shows, centred in the 16-pixel font, and the
  // exception that announces it on the bus.
  static constexpr const char* kFatalErrorText = "FATAL ERROR! PLEASE RESTART MACHINE!";
  static constexpr std::int32_t kFatalErrorSeverity = 2;
  static constexpr std::int32_t kFatalErrorType = -1;

  // The machine's screen is 480 x 272.
  CUICMirel1MGR() { UUII::IUUIWindowManager::setScreenSize(480, 272); }
  ~CUICMirel1MGR() override;

  unsigned getDefaultPriority() const override { return 30; }
  bool isDefaultShareable() const override { return true; }

  // Makes the main application and its children.
  void doCreateSubSystem() override;
  // Starts the main application and the embroidery control; a control that
  // cannot start (no bus, no design manager) is an error line, not a fault
  // of the start-up.
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  // Stops the embroidery control and ends its thread.
  void doTerminate() override;
  // Sends the fatal error's exception on the bus at every call, and covers
  // the kit's screen with its text, white on black, on top (the manager's
  // thread: the window thread). Without an open screen nothing is shown; a
  // second fatal error shows it once.
  void onFatalError() override;
  UICI::IUIMainApp* getMainApp() override { return mainApp_.get(); }

 private:
  void endEmbroideryControl();

  std::unique_ptr<CUIMainApp> mainApp_;
  std::unique_ptr<oxf::OMThread> embroideryThread_;
  std::unique_ptr<UICEby::CUICEbyControl> embroideryControl_;
  bool fatalErrorShown_ = false;
};

}  // namespace UICMirel1
