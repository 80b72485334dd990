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
// sub-application (in the order of creation). The things delete themselves
// when they are terminated; the two reactive members, the pattern control and
// the key-function delegator, go with the sub-application.
//
// The main application's sewing and stitch-regulator sub-applications
// derive from it: they call its `create` first and its hooks around their
// own.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "ui/framework/uici/ui_main_app.h"
#include "ui/sewing/uicsew/sew_actions.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_feature_models.h"
#include "ui/sewing/uicsew/sew_stitch_width.h"
#include "ui/sewing/uicsew/sew_threadwise.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICSew {

class CUICSewApp : public UICI::IUISubApp {
 public:
  CUICSewApp();

  // Creates the members; true.
  bool create() override;
  // Deletes the pattern control and the key-function delegator.
  ~CUICSewApp() override;

  // Sets the screen-hidden flag and confirms at once (the token goes).
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  // The one-time combination-thumbnail size set-up, then as `deactivate`.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void onEnterSetup() override;
  void onExitSetup() override;
  void prepareModeChange(UICI::CUIConfirmationTokenPtr token) override;
  // The run-mode and sub-mode models take the modes (each notifies only on
  // a change); the screen is shown.
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  const char* getHandlerName() const override { return "UISubAppSewing"; }

  // The members, null before `create`.
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }
  UICUtil::CUIActionParamApplyAndSave* getActionParamApplyAndSave() const noexcept { return applyAndSave_; }
  UICUtil::CUIActionParamRevertAndSave* getActionParamRevertAndSave() const noexcept { return revertAndSave_; }
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const noexcept { return saveRestore_; }
  CUIActionSewAddPatternToPersonalProgram* getActionSewAddPatternToPersonalProgram() const noexcept {
    return addToPersonal_;
  }
  CUIActionSewClearStitchSettings* getActionSewClearStitchSettings() const noexcept { return clearSettings_; }
  CUIActionSewEscape* getActionSewEscape() const noexcept { return escape_; }
  CUIActionSewModeDeleteCombination* getActionSewModeDeleteCombination() const noexcept { return modeDelete_; }
  CUIActionSewModeLoadNewCombination* getActionSewModeLoadNewCombination() const noexcept { return modeLoadNew_; }
  CUIActionSewModeOverwriteCombination* getActionSewModeOverwriteCombination() const noexcept {
    return modeOverwrite_;
  }
  CUIActionSewRemoveAllPatterns* getActionSewRemoveAllPatterns() const noexcept { return removeAll_; }
  CUIActionSewRemovePattern* getActionSewRemovePattern() const noexcept { return removePattern_; }
  CUIActionSewRemovePatternFromPersonalProgram* getActionSewRemovePatternFromPersonalProgram() const noexcept {
    return removeFromPersonal_;
  }
  CUIActionSewResetStitchSettings* getActionSewResetStitchSettings() const noexcept { return resetSettings_; }
  CUIActionSewRewindToStart* getActionSewRewindToStart() const noexcept { return rewind_; }
  CUIActionSewSaveStitchSettings* getActionSewSaveStitchSettings() const noexcept { return saveSettings_; }
  CUIActionSewShowThreadwise* getActionSewShowThreadwise() const noexcept { return showThreadwise_; }
  CUICSewControl* getSewControl() const noexcept { return sewControl_; }
  CUICSewModelHasLengthControlFeature* getModelHasLengthControlFeature() const noexcept { return lengthControl_; }
  CUICSewModelIsManualSegmentFeatureActive* getModelIsManualSegmentFeatureActive() const noexcept {
    return manualSegment_;
  }
  CUICSewModelPresserFootWarning* getModelPresserFootWarning() const noexcept { return footWarning_; }
  CUICSewModelStitchLength* getModelStitchLength() const noexcept { return stitchLength_; }
  CUICSewModelStitchWidth* getModelStitchWidth() const noexcept { return stitchWidth_; }
  CUICSewThreadwise* getSewThreadwise() const noexcept { return threadwise_; }
  UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const noexcept { return runMode_; }
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICUtil::CUIModelValue* getModelScreenHidden() const noexcept { return screenHidden_; }

 private:
  void setScreenHidden(bool hidden);

  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
  UICUtil::CUIActionParamApplyAndSave* applyAndSave_ = nullptr;
  UICUtil::CUIActionParamRevertAndSave* revertAndSave_ = nullptr;
  UICUtil::CUIActionSaveRestoreParams* saveRestore_ = nullptr;
  CUIActionSewAddPatternToPersonalProgram* addToPersonal_ = nullptr;
  CUIActionSewClearStitchSettings* clearSettings_ = nullptr;
  CUIActionSewEscape* escape_ = nullptr;
  CUIActionSewModeDeleteCombination* modeDelete_ = nullptr;
  CUIActionSewModeLoadNewCombination* modeLoadNew_ = nullptr;
  CUIActionSewModeOverwriteCombination* modeOverwrite_ = nullptr;
  CUIActionSewRemoveAllPatterns* removeAll_ = nullptr;
  CUIActionSewRemovePattern* removePattern_ = nullptr;
  CUIActionSewRemovePatternFromPersonalProgram* removeFromPersonal_ = nullptr;
  CUIActionSewResetStitchSettings* resetSettings_ = nullptr;
  CUIActionSewRewindToStart* rewind_ = nullptr;
  CUIActionSewSaveStitchSettings* saveSettings_ = nullptr;
  CUIActionSewShowThreadwise* showThreadwise_ = nullptr;
  CUICSewControl* sewControl_ = nullptr;
  CUICSewModelHasLengthControlFeature* lengthControl_ = nullptr;
  CUICSewModelIsManualSegmentFeatureActive* manualSegment_ = nullptr;
  CUICSewModelPresserFootWarning* footWarning_ = nullptr;
  CUICSewModelStitchLength* stitchLength_ = nullptr;
  CUICSewModelStitchWidth* stitchWidth_ = nullptr;
  CUICSewThreadwise* threadwise_ = nullptr;
  UICUtil::CUIModelSYMRunMode* runMode_ = nullptr;
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIModelValue* screenHidden_ = nullptr;
};

namespace detail {
// Lets the next activation size the combination thumbnail again: for tests,
// since the size is set once in a process.
void forgetThumbnailSizeSetUp() noexcept;
}  // namespace detail

}  // namespace UICSew
