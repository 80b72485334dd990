// The setup component's sub-application "UISubAppSetup": it owns the
// actions, models and storage catalogs that the setup window uses and
// prepares them for each setup sub mode. The machine's setup
// sub-application derives from it, adds the activation and deactivation
// and builds the setup window.
//
// `create` makes, as children in this order: the apply-and-save action, the
// key-function delegator, the run-mode action factory, the
// parameter-altering action factory, the save and restore of parameter
// values (over the sub-application's parameters), the screen-selection
// model (0..2), the catalogs "MyCombination", "Personal", "MyDesign" and
// "EBY_PC_CARD" (named by the device they show once acquired), the action
// that deletes the personal sewing programs, the reset-to-factory model
// (scope 12, running that delete action first and handing it each chosen
// scope), the test-state model and the start-stop model. The embroidery
// pages' hoop model is the embroidery component's one (`getHoopModel`).
//
// Showing a mode (`showMode`) resets the start-stop and test-state models;
// sets the screen selection to 1 for the sub mode
// "AutomaticUpdateRestoreUserSettings" (22), 2 for "Home" (158), else 0;
// and for "ResetToFactoryVYX" (102) acquires the devices "MyCombination"
// and "Personal" on their catalogs and, when an "EMC" or "EBY" subsystem is
// registered, "MyDesign" and "EBY_PC_CARD" (each the device's root, the
// catalog notifying).
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICUtil {
class CUIActionAlterParameterFactory;
class CUIActionParamApplyAndSave;
class CUIActionSaveRestoreParams;
class CUIModelResetToFactory;
class CUIModelValue;
class CUIStorageDeviceCatalog;
}  // namespace UICUtil

namespace UICEby {
class CUICEbyModelHoop;
}  // namespace UICEby

namespace UICSrc {
class CUICSrcModelStartStop;
class CUICSrcModelState;
}  // namespace UICSrc

namespace UICStp {

class CUIActionStpDeletePersonalSewingProgram;

class CUICStpApp : public UICI::IUISubApp {
 public:
  // The sub modes that `showMode` looks at.
  static constexpr std::int32_t kSubModeRestoreAfterUpdate = 22;
  static constexpr std::int32_t kSubModeHome = 158;
  static constexpr std::int32_t kSubModeResetToFactory = 102;
  // The storage devices of the four catalogs.
  static constexpr const char* kDeviceMyCombination = "MyCombination";
  static constexpr const char* kDevicePersonal = "Personal";
  static constexpr const char* kDeviceMyDesign = "MyDesign";
  static constexpr const char* kDeviceEbyPcCard = "EBY_PC_CARD";
  // The reset's scope until the model is set.
  static constexpr std::int32_t kResetScope = 12;

  CUICStpApp();
  // Deletes the key-function delegator.
  ~CUICStpApp() override;

  // Creates the objects of the header comment as children; true.
  bool create() override;
  // The children go, and with them what the getters answer.
  void terminateChildren() override;
  const char* getHandlerName() const override { return "UISubAppSetup"; }
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // Done at once.
  void prepareModeChange(UICI::CUIConfirmationTokenPtr token) override;

  // Each null before `create` and after the children's end.
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept { return applyAndSave_; }
  UICUtil::CUIActionAlterParameterFactory* getActionAlterParameterFactory() const noexcept { return alterFactory_; }
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const noexcept { return saveRestore_; }
  UICUtil::CUIModelValue* getModelScreen() const noexcept { return screen_; }
  UICUtil::CUIStorageDeviceCatalog* getCatalogMyCombination() const noexcept { return myCombination_; }
  UICUtil::CUIStorageDeviceCatalog* getCatalogPersonal() const noexcept { return personal_; }
  UICUtil::CUIStorageDeviceCatalog* getCatalogMyDesign() const noexcept { return myDesign_; }
  UICUtil::CUIStorageDeviceCatalog* getCatalogEbyPcCard() const noexcept { return ebyPcCard_; }
  CUIActionStpDeletePersonalSewingProgram* getActionStpDeletePersonalSewingProgram() const noexcept {
    return deletePersonal_;
  }
  UICUtil::CUIModelResetToFactory* getModelResetToFactory() const noexcept { return resetToFactory_; }
  UICSrc::CUICSrcModelState* getModelState() const noexcept { return state_; }
  UICSrc::CUICSrcModelStartStop* getModelStartStop() const noexcept { return startStop_; }
  // The embroidery component's hoop model, the one of the process: there
  // before `create` and after the children's end.
  static UICEby::CUICEbyModelHoop* getHoopModel();

 protected:
  // Whether the system manager has a subsystem of the name registered;
  // false without a system manager.
  virtual bool isSubSystemRegistered(const char* name) const;

 private:
  UICUtil::CUIActionParamApplyAndSave* applyAndSave_ = nullptr;
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
  UICUtil::CUIActionAlterParameterFactory* alterFactory_ = nullptr;
  UICUtil::CUIActionSaveRestoreParams* saveRestore_ = nullptr;
  UICUtil::CUIModelValue* screen_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* myCombination_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* personal_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* myDesign_ = nullptr;
  UICUtil::CUIStorageDeviceCatalog* ebyPcCard_ = nullptr;
  CUIActionStpDeletePersonalSewingProgram* deletePersonal_ = nullptr;
  UICUtil::CUIModelResetToFactory* resetToFactory_ = nullptr;
  UICSrc::CUICSrcModelState* state_ = nullptr;
  UICSrc::CUICSrcModelStartStop* startStop_ = nullptr;
};

}  // namespace UICStp
