/*
 * Hands a sewing window the actions and models it works with, and keeps hardly any state of its
 * own. Requests take one of three routes: UICI::fromSubApp calls a getter on the sub-application,
 * fromControl goes one step further to a getter on its pattern control, and two models come from
 * their class's getInstance. The two create methods allocate a new object instead. The stitch
 * editor is the one object held here: it is built on the first request and its reference is given
 * back in the destructor.
 */
#include "ui/sewing/uicsew/sew_win.h"

#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/sew_app.h"
#include "ui/sewing/uicsew/stitch_editor.h"

namespace UICSew {

namespace {

// The control's member, or none without a sub-application or control.
template <class M>
auto fromControl(const CUICSewApp* app, M member) -> decltype((std::declval<CUICSewControl*>()->*member)()) {
  // The sub-application is tested before it is asked for its control, because the adapter accepts
  // a null one. The member is called through a pointer to const, so it has to be a const method.
  const CUICSewControl* const control = app != nullptr ? app->getSewControl() : nullptr;
  // The member must return a pointer, since nullptr takes its place when there is no control.
  return control != nullptr ? (control->*member)() : nullptr;
}

}  // namespace

// Only stores the pointer, so null is accepted. The field is const: an adapter stays with the same
// sub-application for life.
CUICSewWin::CUICSewWin(CUICSewApp* subApp) : subApp_(subApp) {}

CUICSewWin::~CUICSewWin() {
  // Matches the addRef in getStitchEditor. If this is the last reference, the editor's destructor
  // runs and calls the sub-application, which must therefore still exist.
  if (stitchEditor_ != nullptr) stitchEditor_->release();
}

// Not const, because it fills stitchEditor_. The caller gets a plain pointer without a reference
// of its own, and must add one to keep the editor beyond the adapter's life.
CUIStitchEditor* CUICSewWin::getStitchEditor() {
  // CUIStitchEditor asserts on a null sub-application, so that case is filtered out before its
  // constructor runs.
  if (stitchEditor_ == nullptr && subApp_ != nullptr) {
    stitchEditor_ = new CUIStitchEditor(subApp_);
    // The adapter's own reference keeps the pointer valid for later calls, even when other users
    // of the editor have released theirs.
    stitchEditor_->addRef();
  }
  return stitchEditor_;
}

UICI::CUIParamAdapter* CUICSewWin::getParameter(std::int32_t id) {
  return subApp_ != nullptr ? subApp_->getParameters().getParam(id) : nullptr;
}

UICI::IUIAction* CUICSewWin::getActionAddPatternToPersonalProgram() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewAddPatternToPersonalProgram);
}
UICI::IUIAction* CUICSewWin::getActionEscape() const { return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewEscape); }

CUICSewWin::CActionGestureDelete* CUICSewWin::createActionGestureDelete() const {
  UICI::IUIAction* const remove = getActionRemovePattern();
  // The getter gives null without a sub-application, so this method may be called only once the
  // remove-pattern action exists.
  TCSI::assertThat(remove != nullptr, kAssertSource);
  // No reference is taken on the new object; that is left to the caller.
  return new CActionGestureDelete(remove);
}

UICUtil::CUIActionInvokeSYMModeFactory* CUICSewWin::getActionInvokeSYMModeFactory() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionInvokeSYMModeFactory);
}
UICI::IUIAction* CUICSewWin::getActionModeDeleteCombination() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewModeDeleteCombination);
}
UICI::IUIAction* CUICSewWin::getActionModeLoadNewCombination() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewModeLoadNewCombination);
}
UICI::IUIAction* CUICSewWin::getActionModeOverwriteCombination() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewModeOverwriteCombination);
}
UICI::IUIAction* CUICSewWin::getActionParamApplyAndSave() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionParamApplyAndSave);
}
UICI::IUIAction* CUICSewWin::getActionParamRevertAndSave() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionParamRevertAndSave);
}
UICI::IUIAction* CUICSewWin::getActionRemoveAllPatterns() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewRemoveAllPatterns);
}
UICI::IUIAction* CUICSewWin::getActionRemovePattern() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewRemovePattern);
}
UICI::IUIAction* CUICSewWin::getActionRemovePatternFromPersonalProgram() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewRemovePatternFromPersonalProgram);
}
UICI::IUIAction* CUICSewWin::getActionResetStitchSettings() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewResetStitchSettings);
}
UICI::IUIAction* CUICSewWin::getActionRewindToStart() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewRewindToStart);
}
UICUtil::CUIActionSaveRestoreParams* CUICSewWin::getActionSaveRestoreParams() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSaveRestoreParams);
}
UICI::IUIAction* CUICSewWin::getActionSaveStitchSettings() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getActionSewSaveStitchSettings);
}
UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getCombinationsCatalog() const {
  return fromControl(subApp_, &CUICSewControl::getCombinationsCatalog);
}
CUICSewControl::CModelFileAction* CUICSewWin::getModelFileAction() const {
  return fromControl(subApp_, &CUICSewControl::getModelFileAction);
}
CUICSewModelHasLengthControlFeature* CUICSewWin::getModelHasLengthControlFeature() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelHasLengthControlFeature);
}
CUICSewControl::CModelIsCombiModified* CUICSewWin::getModelIsCombiModified() const {
  return fromControl(subApp_, &CUICSewControl::getModelIsCombiModified);
}
CUICSewModelIsManualSegmentFeatureActive* CUICSewWin::getModelIsManualSegmentFeatureActive() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelIsManualSegmentFeatureActive);
}
CUICSewControl::CModelIsPersonalStitchSelected* CUICSewWin::getModelIsPersonalStitchSelected() const {
  return fromControl(subApp_, &CUICSewControl::getModelIsPersonalStitchSelected);
}
UICUtil::CUIModelValue* CUICSewWin::getModelValue() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelScreenHidden);
}
CUICSewControl::CModelPatternSelectionType* CUICSewWin::getModelPatternSelectionType() const {
  return fromControl(subApp_, &CUICSewControl::getModelPatternSelectionType);
}
UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getPersonalCatalog() const {
  return fromControl(subApp_, &CUICSewControl::getPersonalCatalog);
}
CUICSewModelPositionAtCombiBegin* CUICSewWin::getModelPositionAtCombiBegin() const {
  // getInstance needs the address of the sub-application's parameters, so the null test is written
  // out here instead of going through the helper.
  return subApp_ != nullptr ? CUICSewModelPositionAtCombiBegin::getInstance(&subApp_->getParameters()) : nullptr;
}
CUICSewModelPresserFootWarning* CUICSewWin::getModelPresserFootWarning() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelPresserFootWarning);
}
CUICSewModelRecommendedPresserFootAlert* CUICSewWin::getModelRecommendedPresserFootAlert() const {
  // Needs nothing from the sub-application, hence no test of subApp_.
  return CUICSewModelRecommendedPresserFootAlert::getInstance();
}
UICUtil::CUIModelSYMRunMode* CUICSewWin::getModelSYMRunMode() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelSYMRunMode);
}
UICUtil::CUIModelSYMSubMode* CUICSewWin::getModelSYMSubMode() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelSYMSubMode);
}
CUICSewModelSecuritySelected* CUICSewWin::createModelSecuritySelected() const {
  return new CUICSewModelSecuritySelected();
}
UICUtil::CUIStorageDeviceCatalog* CUICSewWin::getCatalog() const {
  return fromControl(subApp_, &CUICSewControl::getStitchCatalog);
}
CUICSewModelStitchLength* CUICSewWin::getModelStitchLength() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelStitchLength);
}
CUICSewStitchSnapshotCombination* CUICSewWin::getStitchSnapshotCombination() const {
  // This is the same preview object that CUIStitchEditor registers with in its constructor.
  return fromControl(subApp_, &CUICSewControl::getCombinationPreview);
}
CUICSewModelStitchWidth* CUICSewWin::getModelStitchWidth() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getModelStitchWidth);
}
UICUtil::CUIModelText* CUICSewWin::getModelText() const {
  return fromControl(subApp_, &CUICSewControl::getNumberText);
}
// For callers that need the control itself; fromControl makes the same lookup for getters that
// want one of its models.
CUICSewControl* CUICSewWin::getSewControl() const { return UICI::fromSubApp(subApp_, &CUICSewApp::getSewControl); }
UICUtil::CUIVFMActionDelegator* CUICSewWin::getVFMActionDelegator() const {
  return UICI::fromSubApp(subApp_, &CUICSewApp::getVFMActionDelegator);
}

}  // namespace UICSew
