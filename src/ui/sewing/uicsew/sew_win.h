// The sewing window adapter: the base of the sewing and stitch-regulator
// windows, through which they reach every model and action of the sewing
// component. Each accessor asks the sewing sub-application (or its pattern
// control) for the object as it stands at that moment, so one
// sub-application serves whichever window is shown; it answers null while
// the object does not exist yet, and an adapter without a sub-application
// answers null throughout. Actions are handed out as their `IUIAction`.
//
// The nested gesture action turns a touch reported beside a widget (left or
// right of it) into the remove-pattern action.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/framework/uif/action.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/util/uicutil/small_actions.h"

namespace UICUtil {
class CUIActionInvokeSYMModeFactory;
class CUIActionSaveRestoreParams;
class CUIModelSYMRunMode;
class CUIModelSYMSubMode;
class CUIModelText;
class CUIModelValue;
class CUIStorageDeviceCatalog;
class CUIVFMActionDelegator;
}  // namespace UICUtil

namespace UICSew {

class CUICSewApp;
class CUICSewModelHasLengthControlFeature;
class CUICSewModelIsManualSegmentFeatureActive;
class CUICSewModelPositionAtCombiBegin;
class CUICSewModelPresserFootWarning;
class CUICSewModelRecommendedPresserFootAlert;
class CUICSewModelSecuritySelected;
class CUICSewModelStitchLength;
class CUICSewModelStitchWidth;
class CUICSewStitchSnapshotCombination;
class CUIStitchEditor;

class CUICSewWin : public UICI::IUIWinAdapter {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewwin";

  // Runs the remove-pattern action for a touch left or right of the
  // widget.
  class CActionGestureDelete final : public UICUtil::CUIActionBesideWidget {
   public:
    // Holds one reference to the action; a null one asserts.
    explicit CActionGestureDelete(UICI::IUIAction* action) : CUIActionBesideWidget(action, kAssertSource) {}
  };

  // The sub-application is not owned.
  explicit CUICSewWin(CUICSewApp* subApp);
  ~CUICSewWin() override;

  // The window takes itself off the screen.
  void close() override = 0;
  // The sub-application's model of the parameter; none without one.
  UICI::CUIParamAdapter* getParameter(std::int32_t id) override;

  CUICSewApp* getSubApp() const noexcept { return subApp_; }

  UICI::IUIAction* getActionAddPatternToPersonalProgram() const;
  UICI::IUIAction* getActionEscape() const;
  // A new gesture action around the remove-pattern action, which must exist
  // (assertion).
  CActionGestureDelete* createActionGestureDelete() const;
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const;
  UICI::IUIAction* getActionModeDeleteCombination() const;
  UICI::IUIAction* getActionModeLoadNewCombination() const;
  UICI::IUIAction* getActionModeOverwriteCombination() const;
  UICI::IUIAction* getActionParamApplyAndSave() const;
  UICI::IUIAction* getActionParamRevertAndSave() const;
  UICI::IUIAction* getActionRemoveAllPatterns() const;
  UICI::IUIAction* getActionRemovePattern() const;
  UICI::IUIAction* getActionRemovePatternFromPersonalProgram() const;
  UICI::IUIAction* getActionResetStitchSettings() const;
  UICI::IUIAction* getActionRewindToStart() const;
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const;
  UICI::IUIAction* getActionSaveStitchSettings() const;
  UICUtil::CUIStorageDeviceCatalog* getCombinationsCatalog() const;
  CUICSewControl::CModelFileAction* getModelFileAction() const;
  CUICSewModelHasLengthControlFeature* getModelHasLengthControlFeature() const;
  CUICSewControl::CModelIsCombiModified* getModelIsCombiModified() const;
  CUICSewModelIsManualSegmentFeatureActive* getModelIsManualSegmentFeatureActive() const;
  CUICSewControl::CModelIsPersonalStitchSelected* getModelIsPersonalStitchSelected() const;
  // The screen-hidden flag.
  UICUtil::CUIModelValue* getModelValue() const;
  CUICSewControl::CModelPatternSelectionType* getModelPatternSelectionType() const;
  UICUtil::CUIStorageDeviceCatalog* getPersonalCatalog() const;
  // The single model, made on first use with the sub-application's
  // parameters; none without a sub-application.
  CUICSewModelPositionAtCombiBegin* getModelPositionAtCombiBegin() const;
  CUICSewModelPresserFootWarning* getModelPresserFootWarning() const;
  // The single model, made on first use.
  CUICSewModelRecommendedPresserFootAlert* getModelRecommendedPresserFootAlert() const;
  UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const;
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const;
  // A new model on every call, the caller's.
  CUICSewModelSecuritySelected* createModelSecuritySelected() const;
  // The stitch catalog (the device of the current category).
  UICUtil::CUIStorageDeviceCatalog* getCatalog() const;
  CUICSewModelStitchLength* getModelStitchLength() const;
  CUICSewStitchSnapshotCombination* getStitchSnapshotCombination() const;
  CUICSewModelStitchWidth* getModelStitchWidth() const;
  // The pattern control's number text.
  UICUtil::CUIModelText* getModelText() const;
  CUICSewControl* getSewControl() const;
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const;
  // The stitch editor over the sub-application, made on the first call and
  // held (one reference) until the adapter goes; none without a
  // sub-application.
  CUIStitchEditor* getStitchEditor();

 private:
  CUICSewApp* const subApp_;
  CUIStitchEditor* stitchEditor_ = nullptr;
};

}  // namespace UICSew
