// The bases of the UI's main application and of its sub-applications, one
// sub-application per run mode.
//
// The UI manager hands the main application the system manager's run-mode
// phases; the main application picks the sub-application for the mode,
// deinitializes the one that goes and initializes the one that comes, each
// with a copy of the phase's token, so the phase is done only when both have
// finished. While the setup sub-application is shown, the one it covers stays
// initialized (it is told `enterSetup`, later `exitSetup`) unless a third run
// mode follows setup. At each start of the UI the current sub-application is
// started and then shows its mode.
//
// Threads: the public requests only queue events; the switching, the
// forwarding, the language check and the hooks run on the UI thread.
#pragma once

#include <cstdint>
#include <memory>

#include "system/symi/run_modes.h"
#include "ui/framework/uici/ui_reactive.h"

namespace UICI {

class CUIParameters;
class IMIEMapAction;

class IUISubApp : public IUIReactiveAndMsgHandler {
 public:
  IUISubApp();
  ~IUISubApp() override;

  // Queue `evUICIEnterSetup` and `evUICIExitSetup`.
  void enterSetup();
  void exitSetup();

  std::int32_t getRunMode() const noexcept { return runMode_; }
  void setRunMode(std::int32_t runMode) noexcept { runMode_ = runMode; }
  std::int32_t getSubMode() const noexcept { return subMode_; }
  void setSubMode(std::int32_t subMode) noexcept { subMode_ = subMode; }
  // The models through which this sub-application's windows reach the
  // machine parameters.
  CUIParameters& getParameters() noexcept { return *parameters_; }

  // The setup sub-application is shown over this one, or has gone again.
  virtual void onEnterSetup();
  virtual void onExitSetup();
  // The preparation of a mode change; done at once here (the token goes).
  virtual void prepareModeChange(CUIConfirmationTokenPtr token);
  virtual void showMode(std::int32_t runMode, std::int32_t subMode);

 protected:
  // The name of the derived class, for its state names.
  explicit IUISubApp(const char* className);
  oxf::TakeEventStatus handleInLife(oxf::OMEvent& ev) override;

 private:
  std::int32_t runMode_ = 0;
  std::int32_t subMode_ = 0;
  std::unique_ptr<CUIParameters> parameters_;
};

class IUIMainApp : public IUIReactiveAndMsgHandler {
 public:
  // Registers the object as the process's main application; a second one
  // asserts.
  IUIMainApp();
  ~IUIMainApp() override;

  // The registered main application or null.
  static IUIMainApp* getInstance() noexcept;

  IUISubApp* getCurrentSubApp() const noexcept { return current_; }
  void setCurrentSubApp(IUISubApp* subApp) noexcept { current_ = subApp; }
  IUISubApp* getSuspendedSubApp() const noexcept { return suspended_; }

  // Deinitializes the current sub-application and the one held under Setup,
  // and forgets both; the main application's own children are the derived
  // class's to deinitialize.
  void deactivate(CUIConfirmationTokenPtr token) override;
  // Starts the current sub-application, then queues the showing of its mode.
  void startRunMode() override;

  // Queues the switch to the mode's sub-application.
  virtual void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode, CUIConfirmationTokenPtr token);
  // Queues the forwarding of a mode-change preparation.
  virtual void prepareModeChange(CUIConfirmationTokenPtr token);
  // The knob action map; none here.
  virtual IMIEMapAction* getEncoderMapModel();
  // The sub-application that serves the mode, or none.
  virtual IUISubApp* getSubApp(std::int32_t runMode, std::int32_t subMode) = 0;
  // The first-start setup of the user's language; nothing here.
  virtual void initialUserSetup();
  virtual void switchSubApp(std::int32_t runMode, std::int32_t subMode, CUIConfirmationTokenPtr token);
  virtual void forwardToSubApp(CUIConfirmationTokenPtr token);

  // The language check, then the current sub-application's `showMode`.
  void refreshSubAppMode();
  // Calls `initialUserSetup` once, at the first start of a sewing,
  // embroidery or stitch-regulator mode while the language is undefined.
  void checkLanguage();
  bool isLanguageChecked() const noexcept { return languageChecked_; }

  const char* getHandlerName() const override { return "UIMainApp"; }

 protected:
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;

 private:
  IUISubApp* current_ = nullptr;
  IUISubApp* suspended_ = nullptr;
  bool languageChecked_ = false;
};

}  // namespace UICI
