#include "ui/embroidery/uiceby/eby_app.h"

namespace UICEby {

SEbyPresentation& ebyPresentation() noexcept {
  static SEbyPresentation presentation;
  return presentation;
}

CUICEbyApp::CUICEbyApp() = default;

CUICEbyApp::~CUICEbyApp() {
  // A sub-application destroyed before its terminate was handled: its
  // things go first, the delegator among them, then the delegator.
  getContainer().terminate();
  delete delegator_;
  // They observe the combined design.
  threadBrand_.reset();
  endless_.reset();
  drawer_ = nullptr;
}

bool CUICEbyApp::create() {
  catalog_ = new UICUtil::CUIStorageDeviceCatalog();
  getContainer().addThing(catalog_);
  delegator_ = new UICUtil::CUIVFMActionDelegator();
  getContainer().addThing(delegator_);
  modeFactory_ = new UICUtil::CUIActionInvokeSYMModeFactory();
  getContainer().addThing(modeFactory_);
  tutorial_ = new UICUtil::CUIModelValue();
  tutorial_->setMin(0.0F);
  tutorial_->setMax(1.0F);
  tutorial_->setValue(0.0F);
  getContainer().addThing(tutorial_);
  subMode_ = new UICUtil::CUIModelSYMSubMode();
  getContainer().addThing(subMode_);
  runMode_ = new UICUtil::CUIModelSYMRunMode();
  getContainer().addThing(runMode_);
  stitchOut_ = new CUIActionEbyStitchOut();
  getContainer().addThing(stitchOut_);
  combinedDesign_ = std::make_unique<CUICEbyCombinedDesign>();
  getContainer().addThing(combinedDesign_.get());
  drawer_ = new CUICEbyDrawer(*combinedDesign_);
  endless_ = std::make_unique<CUICEbyEndlessEby>(*combinedDesign_);
  threadBrand_ = std::make_unique<CUICEbyThreadBrand>(*combinedDesign_);
  return getContainer().create();
}

CUIActionEbyTransformDesign* CUICEbyApp::createActionTransformDesign(std::int32_t kind) const {
  return combinedDesign_ != nullptr ? new CUIActionEbyTransformDesign(*combinedDesign_, kind) : nullptr;
}

void CUICEbyApp::showMode(std::int32_t runMode, std::int32_t subMode) {
  if (runMode_ != nullptr) runMode_->setRunMode(runMode);
  if (subMode_ != nullptr) subMode_->setSubMode(subMode);
}

}  // namespace UICEby
