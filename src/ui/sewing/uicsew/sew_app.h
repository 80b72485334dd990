// The sewing sub-application "UISubAppSewing": the component-level half of
// the sewing screen. It creates and owns the objects of the sewing
// component that the generated sewing windows bind to (the pattern control
// first), keeps the screen's run-mode model up to date, and tells the
// windows through a 0/1 value model whether the sewing screen is hidden.
//
// It runs the sub-application life cycle of its base unchanged and only
// fills the hooks. Every member is an owning pointer, null until `create`,
// and also a child of the sub-application's thing container, which
// initializes, starts, deinitializes and terminates it with the
// sub-application (in the order of creation).
//
// The main application's sewing and stitch-regulator sub-applications
// derive from it: they call its `create` first and its hooks around their
// own.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/small_models.h"

namespace UICSew {

class CUICSewApp : public UICI::IUISubApp {
 public:
  CUICSewApp();
  ~CUICSewApp() override;

  // Creates the members; true.
  bool create() override;
  // Sets the screen-hidden flag and confirms at once (the token goes).
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // The one-time combination-thumbnail size set-up, then as `deactivate`.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void onEnterSetup() override;
  void onExitSetup() override;
  void prepareModeChange(UICI::CUIConfirmationTokenPtr token) override;
  // The run-mode model takes the mode (it notifies only on a change); the
  // screen is shown.
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  const char* getHandlerName() const override { return "UISubAppSewing"; }

  CUICSewControl* getSewControl() const noexcept { return sewControl_; }
  UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const noexcept { return runMode_; }
  UICUtil::CUIModelValue* getModelScreenHidden() const noexcept { return screenHidden_; }

  // Whether the one-time size set-up has run in this process.
  static bool isThumbnailSizeSet() noexcept;

 private:
  void setScreenHidden(bool hidden);

  CUICSewControl* sewControl_ = nullptr;
  UICUtil::CUIModelSYMRunMode* runMode_ = nullptr;
  UICUtil::CUIModelValue* screenHidden_ = nullptr;
};

}  // namespace UICSew
