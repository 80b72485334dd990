// The welcome window's logic: the start-up state of the user interface that
// selects what the window shows (nothing, the start screen, the debug-mode
// confirmation), the welcome text, and the action that asks the machine to
// enter its initial mode. The generated window derives from it and binds its
// widgets to the models offered here.
//
// Status values: 0 at start (nothing), 1 start screen, 2 never set, 3 the
// first run mode started (nothing), 4 the debug word was given. Status 4
// holds against 0 and 1 only, so that the start screen does not hide the
// debug-mode confirmation.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/param_settings_actions.h"

namespace UICUtil {

class IUIWinWelcome : public UICI::IUIWinAdapter {
 public:
  // The window's application status, 0 to 4.
  class CModelAppStatus : public UIF::CUIFValueModel {
   public:
    // A null window is an assertion failure.
    explicit CModelAppStatus(IUIWinWelcome* window);
    float getMin() override { return 0.0f; }
    float getMax() override { return 4.0f; }
    float getValue() override;

   private:
    IUIWinWelcome* const window_;
  };

  // The word that switches the window to the debug-mode confirmation.
  static constexpr const char* kDebugWord = "FLINT";
  static constexpr std::size_t kTextSize = 100;

  IUIWinWelcome();
  ~IUIWinWelcome() override;

  // The derived window removes its widgets.
  virtual void hide() = 0;

  // Stores and notifies, unless the status is the current one or the
  // current one is 4 and the new one 0 or 1.
  void setAppStatus(std::int32_t status);
  // Copies at most 99 characters of a non-null text; the debug word gives
  // status 4. The text model is notified in every case.
  void setWelcomeText(const char* text);

  std::int32_t getAppStatus() const noexcept { return appStatus_; }
  const char* getWelcomeText() const noexcept { return welcomeText_; }
  CModelAppStatus* getAppStatusModel() const noexcept { return appStatusModel_; }
  UIF::CUIFSimpleTextPresentationModel* getWelcomeTextModel() const noexcept { return welcomeTextModel_; }
  UIF::IUIFActionCB* getEnterInitialModeAction() const noexcept { return enterInitialModeAction_; }

 private:
  std::int32_t appStatus_ = 0;
  char welcomeText_[kTextSize] = {};
  CModelAppStatus* appStatusModel_;
  CUIActionEnterInitialMode* enterInitialModeAction_;
  UIF::CUIFSimpleTextPresentationModel* welcomeTextModel_;
};

}  // namespace UICUtil
