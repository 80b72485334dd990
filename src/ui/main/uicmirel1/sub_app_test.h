// The developer's companion of the main application: never shown by a run
// mode, it lives among the main application's children from create to
// terminate and
// - opens the developer window (`Root`) on the window manager's desktop at
//   its first initialization, when the window manager offers a desktop; the
//   window stays until the end of the program;
// - while it is started, refreshes that window's parameter list every
//   500 ms with the last published value of every parameter (only while the
//   list's page is shown);
// - while the window is open, runs the command script file
//   "TestCommands.xml" on key function 19;
// - owns the display parameters `VYX_DISPLAY_CONTRAST` (74; DEFAULT 38,
//   20..70) and `VYX_DISPLAY_BRIGHTNESS` (75; DEFAULT 80, 20..100): it
//   publishes the contrast at each activation and answers each change
//   request of either with a new parameter whose TEMP layer holds the
//   requested value, or nothing when the value lies outside the limits (the
//   readers then see the DEFAULT). Nothing is kept between requests.
//
// One test sub-application at a time is known process-wide (from its
// create to its destruction); the developer window reaches it that way.
//
// Threads: the screen window thread; made there, so that its change
// requests arrive there too.
#pragma once

#include <cstdint>
#include <memory>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_timeout.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/main/uicmirel1/action_calibrate_touch.h"
#include "ui/main/uicmirel1/change_run_mode.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICMirel1 {

class Root;

class CUISubAppTest final : public UICI::IUISubApp,
                            public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                            public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kScriptName = "TestCommands.xml";
  static constexpr std::int32_t kTestCommandsFunction = 19;
  static constexpr std::uint32_t kRefreshMs = 500;

  // A display parameter that the UI owns.
  struct SDisplayParameter {
    std::int32_t id;
    std::int32_t byDefault;
    std::int32_t minimum;
    std::int32_t maximum;
  };
  static constexpr SDisplayParameter kContrast{PARI::VYX_DISPLAY_CONTRAST, 38, 20, 70};
  static constexpr SDisplayParameter kBrightness{PARI::VYX_DISPLAY_BRIGHTNESS, 80, 20, 100};

  CUISubAppTest();
  ~CUISubAppTest() override;

  // The test sub-application made last, or null.
  static CUISubAppTest* getInstance() noexcept;
  // The developer window while it is open, or null.
  static Root* getDeveloperWindow() noexcept;

  // Remembers itself process-wide; makes the run-mode changer, the
  // touch-calibration action and the key-function delegator as children.
  bool create() override;
  // Opens the developer window first, when there is a desktop for it.
  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  // The calibration action goes with its terminate.
  void terminateChildren() override;
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  const char* getHandlerName() const override { return "UISubAppTest"; }

  void onMessage(PARI::CMsgPARChangeParameter& message) override;

  // The parameter that answers a request: the display parameter's DEFAULT
  // and limits, and the requested value as its TEMP value when it is a
  // number within the limits.
  static PARI::TParameterPtr makeDisplayParameter(const SDisplayParameter& which, const PARI::CVariant* requested);
  // The parameter list of the developer window, when it is shown.
  void refreshParameterList();

  // Null after the children's end, which deletes it.
  CUIChangeRunMode* getChangeRunMode() const noexcept { return changeRunMode_; }
  CUIActionCalibrateTouch* getCalibrateAction() const noexcept { return calibrate_; }
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_.get(); }

 protected:
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;
  void enterStarted() override;
  void exitStarted() override;

 private:
  CUIChangeRunMode* changeRunMode_ = nullptr;
  // Its terminate gives back the reference of its create.
  CUIActionCalibrateTouch* calibrate_ = nullptr;
  std::unique_ptr<UICUtil::CUIVFMActionDelegator> delegator_;
  oxf::OMTimeoutHandle refresh_;
};

}  // namespace UICMirel1
