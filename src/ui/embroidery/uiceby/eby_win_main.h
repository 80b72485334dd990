// The window adapter of the embroidery windows: what the windows take their
// models and actions from. Every getter hands out what the embroidery
// sub-application made in its create step and keeps until it ends (none
// without a sub-application); the factories make a new object each call,
// the caller's (none without a sub-application).
//
// The delete gesture runs the combined design's deletion of the selected
// design for a touch left or right of the widget.
//
// Threads: the UI window thread.
#pragma once

#include <cstdint>

#include "ui/embroidery/uiceby/eby_app.h"
#include "ui/framework/uici/ui_win_adapter.h"
#include "ui/util/uicutil/small_actions.h"

namespace UICEby {

class CUICEbyWinMain : public UICI::IUIWinAdapter {
 public:
  static constexpr const char* kAssertSource = "uiceby/defaultconfig/cuicebywinmain";

  // Runs the deletion of the selected design for a touch beside the widget.
  class CActionGestureDelete final : public UICUtil::CUIActionBesideWidget {
   public:
    // Holds one reference to the action; a null one asserts.
    explicit CActionGestureDelete(UICI::IUIAction* action) : CUIActionBesideWidget(action, kAssertSource) {}
  };

  // The sub-application is not owned.
  explicit CUICEbyWinMain(CUICEbyApp* owner) : owner_(owner) {}
  ~CUICEbyWinMain() override = default;

  // The window takes itself off the screen.
  void close() override = 0;
  // The sub-application's model of the parameter, shared by all its
  // windows; none without a sub-application.
  UICI::CUIParamAdapter* getParameter(std::int32_t id) override {
    return owner_ != nullptr ? owner_->getParameters().getParam(id) : nullptr;
  }

  CUICEbyApp* getSubApp() const noexcept { return owner_; }

  CUICEbyControlModel* getControl() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getControl); }
  CUICEbyCombinedDesign* getCombinedDesign() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getCombinedDesign);
  }
  CUICEbyDrawer* getDrawer() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getDrawer); }
  CUICEbyEndlessEby* getEndlessEmbroidery() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getEndlessEmbroidery);
  }
  CUICEbyThreadBrand* getThreadBrand() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getThreadBrand); }
  CUICEbyModelHoop* getModelHoop() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getModelHoop); }
  CUICEbyModelIncrementKnobActions* getIncrementKnobActions() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getIncrementKnobActions);
  }
  CUICEbyModelAddBastingStitches* getModelAddBastingStitches() const {
    return owner_ != nullptr ? owner_->getModelAddBastingStitches() : nullptr;
  }
  UICUtil::CUIStorageDeviceCatalog* getCatalog() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getStorageDeviceCatalog);
  }
  UICUtil::CUIModelValue* getModelSetupActive() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getModelSetupActive);
  }
  UICUtil::CUIModelValue* getModelTutorialIsActive() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getModelTutorialIsActive);
  }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionInvokeSYMModeFactory);
  }
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionSaveRestoreParams);
  }
  // The control's design number (`CUICEbyControlModel::getModelText`).
  UICUtil::CUIModelText* getControlText() const {
    CUICEbyControlModel* const control = getControl();
    return control != nullptr ? control->getModelText() : nullptr;
  }

  UICI::IUIAction* getActionAddDesign() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionAddDesign); }
  UICI::IUIAction* getActionAdjustThreadTension() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionAdjustThreadTension);
  }
  UICI::IUIAction* getActionCalibrate() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCalibrate); }
  UICI::IUIAction* getActionChangeStitchSettings() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionChangeStitchSettings);
  }
  UICI::IUIAction* getActionChangeThreadBrand() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionChangeThreadBrand);
  }
  UICI::IUIAction* getActionCheckDesignBottomLeft() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCheckDesignBottomLeft);
  }
  UICI::IUIAction* getActionCheckDesignBottomRight() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCheckDesignBottomRight);
  }
  UICI::IUIAction* getActionCheckDesignCenter() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCheckDesignCenter);
  }
  UICI::IUIAction* getActionCheckDesignOutline() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCheckDesignOutline);
  }
  UICI::IUIAction* getActionCheckDesignTopLeft() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCheckDesignTopLeft);
  }
  UICI::IUIAction* getActionCheckDesignTopRight() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionCheckDesignTopRight);
  }
  UICI::IUIAction* getActionDeleteDesign() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionDeleteDesign);
  }
  UICI::IUIAction* getActionEditDesign() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionEditDesign); }
  UICI::IUIAction* getActionEndlessFillHoop() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionEndlessFillHoop);
  }
  UICI::IUIAction* getActionEscape() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionEscape); }
  UICI::IUIAction* getActionGoToUserStitch() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionGoToUserStitch);
  }
  UICI::IUIAction* getActionMoveHoopToThreadingPosition() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionMoveHoopToThreadingPosition);
  }
  UICI::IUIAction* getActionNewDesign() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionNewDesign); }
  UICI::IUIAction* getActionOK() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionOK); }
  UICI::IUIAction* getActionSaveDesign() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionSaveDesign); }
  UICI::IUIAction* getActionSelectDesignByNumber() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionSelectDesignByNumber);
  }
  UICI::IUIAction* getActionSelectHoop() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionSelectHoop); }
  UICI::IUIAction* getActionSkipStitches() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionSkipStitches);
  }
  UICI::IUIAction* getActionStitchOut() const { return UICI::fromSubApp(owner_, &CUICEbyApp::getActionStitchOut); }
  UICI::IUIAction* getActionUndoSkipStitches() const {
    return UICI::fromSubApp(owner_, &CUICEbyApp::getActionUndoSkipStitches);
  }

  // A new transformation action of the kind on the combined design.
  CUIActionEbyTransformDesign* createActionTransformDesign(std::int32_t kind) const {
    return owner_ != nullptr ? owner_->createActionTransformDesign(kind) : nullptr;
  }
  // A new action that shows the page of the mode number.
  CUICEbyControlModel::CActionSetMode* createActionSetMode(std::int32_t mode) const {
    CUICEbyControlModel* const control = getControl();
    return control != nullptr ? control->createActionSetMode(mode) : nullptr;
  }
  // A new delete gesture (see the top of this file).
  CActionGestureDelete* createActionGestureDelete() const {
    CUICEbyCombinedDesign* const designs = getCombinedDesign();
    return designs != nullptr ? new CActionGestureDelete(designs->getActionDeleteSelectedDesign()) : nullptr;
  }
  // New lists of the designs in the hoop: the design pages' and the add
  // page's, one kind of list.
  CUICEbyModelDesignStack* createModelDesignStack() const {
    return owner_ != nullptr ? owner_->createModelDesignStack() : nullptr;
  }
  CUICEbyModelDesignStack* createModelDesignStackAdd() const { return createModelDesignStack(); }
  // A new status of the needle and stitch plate.
  CUICEbyModelSecuritySelected* createModelSecuritySelected() const {
    return owner_ != nullptr ? owner_->createModelSecuritySelected() : nullptr;
  }

 private:
  CUICEbyApp* owner_;
};

}  // namespace UICEby
