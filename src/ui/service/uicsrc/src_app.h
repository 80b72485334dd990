// The service component's sub-application, as far as it is built: it holds
// the sub-mode model of the service pages (`CUIModelSYMSubMode`), which the
// machine's service sub-application sets as it shows a mode, and the
// parameter actions of the pages: apply and save, the clearing of the
// unsaved changes (the TEMP layer), the parameter-altering action factory
// and the resets to the factory values of the scopes 12 (sewing and
// embroidery), 8 (sewing), 4 (embroidery) and 16 (the thread tensions).
// The service functions, scripts, dealer data and calibrations come with
// the component.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionParamClearSettings;
class CUIActionParamResetAllToFactory;
}  // namespace UICUtil

namespace UICSrc {

class CUICSrcApp : public UICI::IUISubApp {
 public:
  // The layer the clearing action empties: the unsaved changes.
  static constexpr std::int32_t kClearedLayer = 2;
  // The scopes of the resets.
  static constexpr std::int32_t kScopeAll = 12;
  static constexpr std::int32_t kScopeSewing = 8;
  static constexpr std::int32_t kScopeEmbroidery = 4;
  static constexpr std::int32_t kScopeTensions = 16;

  CUICSrcApp();
  ~CUICSrcApp() override;

  // Creates the models and actions, each a child; true.
  bool create() override;
  // The children go, and with them what the getters answer.
  void terminateChildren() override;
  const char* getHandlerName() const override { return "UISubAppService"; }

  // Each null before `create`.
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept { return applyAndSave_; }
  UICUtil::CUIActionParamClearSettings* getActionParamClearSettings() const noexcept { return clearSettings_; }
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept { return alterFactory_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory12() const noexcept { return resetAll_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory8() const noexcept { return resetSewing_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory4() const noexcept { return resetEmbroidery_; }
  UICUtil::CUIActionParamResetAllToFactory* getActionResetAllToFactory16() const noexcept { return resetTensions_; }

 private:
  UICUtil::CUIActionParamApplyAndSave* applyAndSave_ = nullptr;
  UICUtil::CUIActionParamClearSettings* clearSettings_ = nullptr;
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
  UICUtil::CUIActionAlterParameterFactory* alterFactory_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetAll_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetSewing_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetEmbroidery_ = nullptr;
  UICUtil::CUIActionParamResetAllToFactory* resetTensions_ = nullptr;
};

}  // namespace UICSrc
