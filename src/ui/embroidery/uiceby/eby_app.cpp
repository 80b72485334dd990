/*
 * Builds the models and actions of the embroidery sub-application in one pass, hands most of them
 * to the thing container and keeps plain pointers for the getters. Order matters in create: the
 * combined design and the control are built from nothing but earlier members, and the drawer, the
 * knob actions, the go-to-stitch action and the shown hoop are then built on those two. The mode
 * and setup handlers test their members for null because they may be called before create.
 * Teardown runs the other way: the container is terminated first, then the helpers that refer to
 * the combined design are let go while it still exists.
 */
#include "ui/embroidery/uiceby/eby_app.h"

#include <mutex>
#include <set>
#include <string>
#include <type_traits>

#include "parameters/pari/param_ids.h"

namespace UICEby {

namespace {

// The acquisition takes the name's pointer into its event: a lasting copy
// of the name, one per name for the process.
const char* lastingName(const char* name) {
  static std::mutex lock;
  static std::set<std::string> names;
  std::lock_guard guard(lock);
  // A set keeps its elements in place when others are inserted, and nothing is erased here, so the
  // pointer stays valid. A repeated name gives back the pointer of the first copy.
  return names.insert(name).first->c_str();
}

}  // namespace

SEbyPresentation& ebyPresentation() noexcept {
  static SEbyPresentation presentation;
  return presentation;
}

CUICEbyApp::CUICEbyApp() = default;

CUICEbyApp::~CUICEbyApp() {
  // A sub-application destroyed before its terminate was handled: its
  // things go first, the delegator among them, then the delegator.
  getContainer().terminate();
  // The delegator is also a child of the container, so it may be deleted only after terminate has
  // run. Before create it is null and the delete does nothing.
  delete delegator_;
  // They use the combined design.
  shownHoop_.reset();
  threadBrand_.reset();
  endless_.reset();
  drawer_ = nullptr;
  knobActions_ = nullptr;
  basting_ = nullptr;
}

CUICEbyModelAddBastingStitches* CUICEbyApp::getModelAddBastingStitches() {
  if (basting_.isNull()) basting_ = new CUICEbyModelAddBastingStitches(getParameters().getParam(PARI::EBY_INSERT_BASTING_STITCHES));
  return basting_.get();
}

// With the range 0 to 1 set in create: from 0, a value of 1 is stored as 1; a second 1 finds the
// model above its minimum and stores 0. A value of 0 is stored in either state.
void CUICEbyApp::CModelTutorialIsActive::setValue(float value) {
  const bool toggles = value > 0.0F;
  UICUtil::CUIModelValue::setValue(toggles && getValue() > getMin() ? getMin() : value);
}

bool CUICEbyApp::create() {
  catalog_ = new UICUtil::CUIStorageDeviceCatalog();
  getContainer().addThing(catalog_);
  delegator_ = new UICUtil::CUIVFMActionDelegator();
  getContainer().addThing(delegator_);
  modeFactory_ = new UICUtil::CUIActionInvokeSYMModeFactory();
  getContainer().addThing(modeFactory_);
  tutorial_ = new CModelTutorialIsActive();
  tutorial_->setMin(0.0F);
  tutorial_->setMax(1.0F);
  tutorial_->setValue(0.0F);
  getContainer().addThing(tutorial_);
  subMode_ = new UICUtil::CUIModelSYMSubMode();
  getContainer().addThing(subMode_);
  runMode_ = new UICUtil::CUIModelSYMRunMode();
  getContainer().addThing(runMode_);
  setupActive_ = new UICUtil::CUIModelValue();
  setupActive_->setMin(0.0F);
  setupActive_->setMax(1.0F);
  setupActive_->setValue(0.0F);
  getContainer().addThing(setupActive_);
  saveRestore_ = new UICUtil::CUIActionSaveRestoreParams(&getParameters());
  getContainer().addThing(saveRestore_);
  // The parameter binds to the member itself, so the new object gets the member's own class and
  // the member is set before the container takes it. The reference has to be removed because the
  // type of a dereferenced pointer is a reference, which new cannot create.
  const auto add = [this](auto*& action) {
    action = new std::remove_reference_t<decltype(*action)>();
    getContainer().addThing(action);
  };
  add(stitchOut_);
  add(ok_);
  add(escape_);
  add(editDesign_);
  add(newDesign_);
  add(saveDesign_);
  add(deleteDesign_);
  add(addDesign_);
  add(byNumber_);
  add(tension_);
  add(stitchSettings_);
  add(changeThreadBrand_);
  add(outline_);
  add(topLeft_);
  add(topRight_);
  add(bottomLeft_);
  add(bottomRight_);
  add(centre_);
  add(fillHoop_);
  add(threadingPosition_);
  add(undoSkip_);
  add(skip_);
  add(calibrate_);
  selectHoop_ = new CUIActionEbySelectHoop(*this);
  getContainer().addThing(selectHoop_);
  combinedDesign_ = std::make_unique<CUICEbyCombinedDesign>();
  getContainer().addThing(combinedDesign_.get());
  drawer_ = new CUICEbyDrawer(*combinedDesign_);
  endless_ = std::make_unique<CUICEbyEndlessEby>(*combinedDesign_);
  threadBrand_ = std::make_unique<CUICEbyThreadBrand>(*combinedDesign_);
  knobActions_ = new CUICEbyModelIncrementKnobActions(*combinedDesign_);
  control_ = new CUICEbyControlModel(nullptr, catalog_);
  getContainer().addThing(control_.get());
  goToStitch_ = new CUIActionEbyGoToUserStitch(*control_);
  getContainer().addThing(goToStitch_);
  (void)hoopTypes_.load();
  // This needs the hoop model of the control and the table loaded just above. The result of the
  // load is dropped, so a table that cannot be read does not make create fail.
  shownHoop_ = std::make_unique<CUICEbyShownHoop>(control_->getModelHoop(), hoopTypes_, *combinedDesign_);
  // Called last, so that the container creates the complete set of children; its result is the
  // result of the whole create.
  return getContainer().create();
}

CUIActionEbyTransformDesign* CUICEbyApp::createActionTransformDesign(std::int32_t kind) const {
  return combinedDesign_ != nullptr ? new CUIActionEbyTransformDesign(*combinedDesign_, kind) : nullptr;
}

void CUIActionEbySelectHoop::execute(float /*value*/) { app_.showHoopSelection(); }

void CUICEbyApp::onEnterSetup() {
  IUISubApp::onEnterSetup();
  if (setupActive_ != nullptr) setupActive_->setValue(1.0F);
}

void CUICEbyApp::onExitSetup() {
  IUISubApp::onExitSetup();
  if (setupActive_ != nullptr) setupActive_->setValue(0.0F);
  const char* const device = catalog_ != nullptr ? catalog_->getDeviceName() : nullptr;
  // The name goes through lastingName because the acquisition keeps the pointer, not a copy.
  // Without a catalog or a device name nothing is opened again.
  if (device != nullptr) catalog_->acquireDevice(lastingName(device), {}, false);
}

CUICEbyModelDesignStack* CUICEbyApp::createModelDesignStack() const {
  return combinedDesign_ != nullptr ? new CUICEbyModelDesignStack(*combinedDesign_) : nullptr;
}

// Unlike the two factories for the combined design this one also works before create, but the
// plate name then comes from a table that has not been loaded.
CUICEbyModelSecuritySelected* CUICEbyApp::createModelSecuritySelected() const {
  return new CUICEbyModelSecuritySelected(hoopTypes_.getThirdPlateName());
}

void CUICEbyApp::showMode(std::int32_t runMode, std::int32_t subMode) {
  if (runMode_ != nullptr) runMode_->setRunMode(runMode);
  if (subMode_ != nullptr) subMode_->setSubMode(subMode);
}

}  // namespace UICEby
