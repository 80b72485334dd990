// The embroidery component's sub-application "UISubAppEmbroidery": the
// component-level half of the embroidery screen, as far as it is built. It
// creates and owns what the machine's embroidery sub-application binds the
// keys to: the key-function delegator, the run-mode action factory, the
// tutorial-active model, the storage-device catalog of the designs and the
// stitch-out action.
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
// Threads: the UI window thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/embroidery/uiceby/eby_endless.h"
#include "ui/embroidery/uiceby/eby_thread_brand.h"
#include "ui/framework/uici/ui_main_app.h"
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

class CUICEbyApp : public UICI::IUISubApp {
 public:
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
  const char* getHandlerName() const override { return "UISubAppEmbroidery"; }

  // The members, null before `create`.
  UICUtil::CUIVFMActionDelegator* getVFMActionDelegator() const noexcept { return delegator_; }
  UICUtil::CUIActionInvokeSYMModeFactory* getActionInvokeSYMModeFactory() const noexcept { return modeFactory_; }
  UICUtil::CUIModelValue* getModelTutorialIsActive() const noexcept { return tutorial_; }
  UICUtil::CUIStorageDeviceCatalog* getStorageDeviceCatalog() const noexcept { return catalog_; }
  UICUtil::CUIModelSYMRunMode* getModelSYMRunMode() const noexcept { return runMode_; }
  UICUtil::CUIModelSYMSubMode* getModelSYMSubMode() const noexcept { return subMode_; }
  CUIActionEbyStitchOut* getActionStitchOut() const noexcept { return stitchOut_; }
  // The designs in the hoop as the windows see them.
  CUICEbyCombinedDesign* getCombinedDesign() const noexcept { return combinedDesign_.get(); }
  // The drawing of the hoop and the designs.
  CUICEbyDrawer* getDrawer() const noexcept { return drawer_.get(); }
  CUICEbyEndlessEby* getEndlessEmbroidery() const noexcept { return endless_.get(); }
  CUICEbyThreadBrand* getThreadBrand() const noexcept { return threadBrand_.get(); }
  // A new transformation action of the kind on the combined design (none
  // before `create`).
  CUIActionEbyTransformDesign* createActionTransformDesign(std::int32_t kind) const;

 private:
  UICUtil::CUIStorageDeviceCatalog* catalog_ = nullptr;
  UICUtil::CUIVFMActionDelegator* delegator_ = nullptr;
  UICUtil::CUIActionInvokeSYMModeFactory* modeFactory_ = nullptr;
  UICUtil::CUIModelValue* tutorial_ = nullptr;
  UICUtil::CUIModelSYMRunMode* runMode_ = nullptr;
  UICUtil::CUIModelSYMSubMode* subMode_ = nullptr;
  CUIActionEbyStitchOut* stitchOut_ = nullptr;
  std::unique_ptr<CUICEbyCombinedDesign> combinedDesign_;
  MMU::CRcPtr<CUICEbyDrawer> drawer_;
  std::unique_ptr<CUICEbyEndlessEby> endless_;
  std::unique_ptr<CUICEbyThreadBrand> threadBrand_;
};

}  // namespace UICEby
