// The embroidery component's sub-application "UISubAppEmbroidery": the
// component-level half of the embroidery screen, as far as it is built. It
// creates and owns what the machine's embroidery sub-application binds the
// keys to and what the embroidery windows use (eby_win_main.h): the
// key-function delegator, the run-mode action factory, the tutorial-active
// and setup-active models, the storage-device catalog of the designs, the
// save and restore of parameters, the combined design, the drawer, the
// control's window side (the page, its counters, the design number and the
// hoop model), the knobs' increments and the embroidery actions; and it
// makes new design lists and security models for the windows. The
// screens' hoop-type table (eby_hoop_types.h) is read at its create, for
// the plate name of the security models and for the hoop the screens draw,
// which follows the hoop model (eby_shown_hoop.h).
//
// Every member is an owning pointer, null until `create`, and a child of
// the sub-application's thing container, which initializes, starts,
// deinitializes and terminates it with the sub-application (in the order of
// creation). The things let themselves go when they are terminated; the
// key-function delegator (reactive) and the combined design go with the
// sub-application.
//
// The component's presentation settings are process-wide: two switches
// and the default size of a design preview, set by the machine's embroidery
// sub-application at its activation.
//
// Leaving the setup opens the catalog again at the root of its device, so
// that what the setup changed shows.
//
// Threads: the UI window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_design_stack.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/embroidery/uiceby/eby_endless.h"
#include "ui/embroidery/uiceby/eby_hoop_types.h"
#include "ui/embroidery/uiceby/eby_security_selected.h"
#include "ui/embroidery/uiceby/eby_shown_hoop.h"
#include "ui/embroidery/uiceby/eby_thread_brand.h"
#include "ui/framework/uici/ui_main_app.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/util/uicutil/sym_mode_actions.h"
#include "ui/util/uicutil/vfm_action_delegator.h"

namespace UICEby {

// The embroidery component's presentation settings.
struct SEbyPresentation {
  bool threadColorSwitch = false;
  bool designDrawingSwitch = false;
  std::int32_t previewWidth = 0;
  std::int32_t previewHeight = 0;
};
SEbyPresentation& ebyPresentation() noexcept;

class CUICEbyApp;

// Opens the hoop selection of its sub-application.
class CUIActionEbySelectHoop final : public CUIActionEbyThing {
 public:
  explicit CUIActionEbySelectHoop(CUICEbyApp& app) : app_(app) {}
  using CUIActionEbyThing::execute;
  void execute(float value) override;

 private:
  CUICEbyApp& app_;
};

class CUICEbyApp : public UICI::IUISubApp {
 public:
  // The tutorial's flag, as the sewing window's: the tutorial key's
  // positive value opens the tutorial and, pressed again, closes it (back
  // to the minimum); any other value, as the tutorial's own close sets, is
  // stored.
  class CModelTutorialIsActive final : public UICUtil::CUIModelValue {
   public:
    void setValue(float value) override;
  };

  CUICEbyApp();
  // Deletes the key-function delegator.
  ~CUICEbyApp() override;

  // Creates the members; true when their creation succeeded.
  bool create() override;
  // The run-mode and sub-mode models take the modes.
  void showMode(std::int32_t runMode, std::int32_t subMode) override;
  // The hoop selection; nothing here (the machine's sub-application shows
  // its window).
  virtual void showHoopSelection() {}
  // The setup-active model is 1 while the setup is shown over this
  // sub-application; leaving the setup opens the catalog again at the root
  // of its device.
  void onEnterSetup() override;
  void onExitSetup() override;
  const char* getHandlerName() const override { return "UISubAppEmbroidery"; }

  // The members, null before `create`.
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }
  UICUtil::CUIModelValue* getModelTutorialIsActive() const noexcept { return tutorial_; }
  UICUtil::CUIStorageDeviceCatalog* getStorageDeviceCatalog() const noexcept { return catalog_; }
  UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const noexcept { return runMode_; }
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }
  UICUtil::CUIModelValue* getModelSetupActive() const noexcept { return setupActive_; }
  CUIActionEbyStitchOut* getActionStitchOut() const noexcept { return stitchOut_; }
  CUIActionEbyOK* getActionOK() const noexcept { return ok_; }
  CUIActionEbyEscape* getActionEscape() const noexcept { return escape_; }
  CUIActionEbyEditDesign* getActionEditDesign() const noexcept { return editDesign_; }
  CUIActionEbyNewDesign* getActionNewDesign() const noexcept { return newDesign_; }
  CUIActionEbySaveDesign* getActionSaveDesign() const noexcept { return saveDesign_; }
  CUIActionEbyDeleteDesign* getActionDeleteDesign() const noexcept { return deleteDesign_; }
  CUIActionEbyAddDesign* getActionAddDesign() const noexcept { return addDesign_; }
  CUIActionEbySelectDesignByNumber* getActionSelectDesignByNumber() const noexcept { return byNumber_; }
  CUIActionEbyAdjustThreadTension* getActionAdjustThreadTension() const noexcept { return tension_; }
  CUIActionEbyChangeStitchSettings* getActionChangeStitchSettings() const noexcept { return stitchSettings_; }
  CUIActionEbyChangeThreadBrand* getActionChangeThreadBrand() const noexcept { return changeThreadBrand_; }
  CUIActionEbyCheckDesignOutline* getActionCheckDesignOutline() const noexcept { return outline_; }
  CUIActionEbyCheckDesignTopLeft* getActionCheckDesignTopLeft() const noexcept { return topLeft_; }
  CUIActionEbyCheckDesignTopRight* getActionCheckDesignTopRight() const noexcept { return topRight_; }
  CUIActionEbyCheckDesignBottomLeft* getActionCheckDesignBottomLeft() const noexcept { return bottomLeft_; }
  CUIActionEbyCheckDesignBottomRight* getActionCheckDesignBottomRight() const noexcept { return bottomRight_; }
  CUIActionEbyCheckDesignCenter* getActionCheckDesignCenter() const noexcept { return centre_; }
  CUIActionEbyEndlessFillHoop* getActionEndlessFillHoop() const noexcept { return fillHoop_; }
  CUIActionEbyMoveHoopToThreadingPosition* getActionMoveHoopToThreadingPosition() const noexcept {
    return threadingPosition_;
  }
  CUIActionEbyUndoSkipStitches* getActionUndoSkipStitches() const noexcept { return undoSkip_; }
  CUIActionEbySkipStitches* getActionSkipStitches() const noexcept { return skip_; }
  CUIActionEbyCalibrate* getActionCalibrate() const noexcept { return calibrate_; }
  CUIActionEbySelectHoop* getActionSelectHoop() const noexcept { return selectHoop_; }
  CUIActionEbyGoToUserStitch* getActionGoToUserStitch() const noexcept { return goToStitch_; }
  UICUtil::CUIActionSaveRestoreParams* getActionSaveRestoreParams() const noexcept { return saveRestore_; }
  // The control as the windows see it: the page, its counters, the hoop.
  CUICEbyControlModel* getControl() const noexcept { return control_.get(); }
  CUICEbyModelHoop* getModelHoop() const noexcept { return control_.isNull() ? nullptr : control_->getModelHoop(); }
  CUICEbyModelIncrementKnobActions* getIncrementKnobActions() const noexcept { return knobActions_.get(); }
  // The basting model over the sub-application's parameter model, made on
  // first use.
  CUICEbyModelAddBastingStitches* getModelAddBastingStitches();
  // The designs in the hoop as the windows see them.
  CUICEbyCombinedDesign* getCombinedDesign() const noexcept { return combinedDesign_.get(); }
  // The drawing of the hoop and the designs.
  CUICEbyDrawer* getDrawer() const noexcept { return drawer_.get(); }
  CUICEbyEndlessEby* getEndlessEmbroidery() const noexcept { return endless_.get(); }
  CUICEbyThreadBrand* getThreadBrand() const noexcept { return threadBrand_.get(); }
  // A new transformation action of the kind on the combined design (none
  // before `create`).
  CUIActionEbyTransformDesign* createActionTransformDesign(std::int32_t kind) const;
  // A new design list on the combined design (none before `create`).
  CUICEbyModelDesignStack* createModelDesignStack() const;
  // A new status of the needle and stitch plate, with the table's plate.
  CUICEbyModelSecuritySelected* createModelSecuritySelected() const;
  // The table read at `create`.
  const CUICEbyHoopTypes& getHoopTypes() const noexcept { return hoopTypes_; }

 private:
  UICUtil::CUIStorageDeviceCatalog* catalog_ = nullptr;
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
  UICUtil::CUIModelValue* tutorial_ = nullptr;
  UICUtil::CUIModelSYMRunMode* runMode_ = nullptr;
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
  UICUtil::CUIModelValue* setupActive_ = nullptr;
  CUIActionEbyStitchOut* stitchOut_ = nullptr;
  CUIActionEbyOK* ok_ = nullptr;
  CUIActionEbyEscape* escape_ = nullptr;
  CUIActionEbyEditDesign* editDesign_ = nullptr;
  CUIActionEbyNewDesign* newDesign_ = nullptr;
  CUIActionEbySaveDesign* saveDesign_ = nullptr;
  CUIActionEbyDeleteDesign* deleteDesign_ = nullptr;
  CUIActionEbyAddDesign* addDesign_ = nullptr;
  CUIActionEbySelectDesignByNumber* byNumber_ = nullptr;
  CUIActionEbyAdjustThreadTension* tension_ = nullptr;
  CUIActionEbyChangeStitchSettings* stitchSettings_ = nullptr;
  CUIActionEbyChangeThreadBrand* changeThreadBrand_ = nullptr;
  CUIActionEbyCheckDesignOutline* outline_ = nullptr;
  CUIActionEbyCheckDesignTopLeft* topLeft_ = nullptr;
  CUIActionEbyCheckDesignTopRight* topRight_ = nullptr;
  CUIActionEbyCheckDesignBottomLeft* bottomLeft_ = nullptr;
  CUIActionEbyCheckDesignBottomRight* bottomRight_ = nullptr;
  CUIActionEbyCheckDesignCenter* centre_ = nullptr;
  CUIActionEbyEndlessFillHoop* fillHoop_ = nullptr;
  CUIActionEbyMoveHoopToThreadingPosition* threadingPosition_ = nullptr;
  CUIActionEbyUndoSkipStitches* undoSkip_ = nullptr;
  CUIActionEbySkipStitches* skip_ = nullptr;
  CUIActionEbyCalibrate* calibrate_ = nullptr;
  CUIActionEbySelectHoop* selectHoop_ = nullptr;
  CUIActionEbyGoToUserStitch* goToStitch_ = nullptr;
  UICUtil::CUIActionSaveRestoreParams* saveRestore_ = nullptr;
  CUICEbyHoopTypes hoopTypes_;
  std::unique_ptr<CUICEbyCombinedDesign> combinedDesign_;
  MMU::CRcPtr<CUICEbyControlModel> control_;
  MMU::CRcPtr<CUICEbyModelIncrementKnobActions> knobActions_;
  MMU::CRcPtr<CUICEbyModelAddBastingStitches> basting_;
  MMU::CRcPtr<CUICEbyDrawer> drawer_;
  std::unique_ptr<CUICEbyEndlessEby> endless_;
  std::unique_ptr<CUICEbyThreadBrand> threadBrand_;
  std::unique_ptr<CUICEbyShownHoop> shownHoop_;
};

}  // namespace UICEby
