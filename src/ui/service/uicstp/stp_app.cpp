/*
 * Builds the objects behind the setup window, readies them for each sub mode and takes them down
 * again. `create` hands each object to the container and keeps a plain pointer beside it, which
 * the getters and `showMode` use. `terminateChildren` clears these pointers once the base has
 * ended the children, so later calls find null. The delegator is the exception: its pointer stays
 * set until the destructor deletes it.
 */
#include "ui/service/uicstp/stp_app.h"

#include "system/sym/system_mgr.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/service/uicsrc/step_models.h"
#include "ui/service/uicstp/stp_delete_personal.h"
#include "ui/util/uicutil/action_alter_parameter.h"
#include "ui/util/uicutil/param_settings_actions.h"
#include "ui/util/uicutil/small_models.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICStp {

namespace {

// The device's root on the catalog, the catalog notifying.
void acquire(UICUtil::CUIStorageDeviceCatalog* catalog, const char* device) {
  if (catalog != nullptr) catalog->acquireDevice(device, {}, true);
}

}  // namespace

CUICStpApp::CUICStpApp() = default;

UICEby::CUICEbyModelHoop* CUICStpApp::getHoopModel() { return UICEby::CUICEbyModelHoop::getInstance(); }

CUICStpApp::~CUICStpApp() {
  // A sub-application destroyed before its terminate was handled: its
  // things go first, the delegator among them, then the delegator.
  getContainer().terminate();
  // Null when `create` never ran, and deleting null does nothing.
  delete delegator_;
}

bool CUICStpApp::create() {
  // Both parameters are deduced on their own, so one helper serves every member type. The member
  // is set before the container receives the object.
  const auto add = [this](auto*& member, auto* thing) {
    member = thing;
    getContainer().addThing(thing);
  };
  add(applyAndSave_, new UICUtil::CUIActionParamApplyAndSave());
  add(delegator_, new UICUtil::CUIVFMActionDelegator());
  add(modeFactory_, new UICUtil::CUIActionInvokeSYMModeFactory());
  add(alterFactory_, new UICUtil::CUIActionAlterParameterFactory());
  add(saveRestore_, new UICUtil::CUIActionSaveRestoreParams(&getParameters()));
  auto* screen = new UICUtil::CUIModelValue();
  screen->setMin(0.0F);
  screen->setMax(2.0F);
  screen->setValue(0.0F);
  add(screen_, screen);
  add(myCombination_, new UICUtil::CUIStorageDeviceCatalog());
  add(personal_, new UICUtil::CUIStorageDeviceCatalog());
  add(myDesign_, new UICUtil::CUIStorageDeviceCatalog());
  add(ebyPcCard_, new UICUtil::CUIStorageDeviceCatalog());
  // The action copies both catalog pointers here and cannot change them later, so the catalogs
  // have to be made first. Made earlier, it would hold null and skip them on each `execute`.
  add(deletePersonal_, new CUIActionStpDeletePersonalSewingProgram(personal_, myCombination_));
  // The delete action goes in twice, once as the action to run and once as the receiver of the
  // scope, so it too must exist by now.
  add(resetToFactory_, new UICUtil::CUIModelResetToFactory(kResetScope, deletePersonal_, deletePersonal_));
  add(state_, new UICSrc::CUICSrcModelState());
  add(startStop_, new UICSrc::CUICSrcModelStartStop());
  return true;
}

// The delegator is deleted by the destructor.
void CUICStpApp::terminateChildren() {
  // The base comes first, while the members still point at the children; clearing them afterwards
  // keeps `showMode` from reaching ended objects.
  IUISubApp::terminateChildren();
  applyAndSave_ = nullptr;
  modeFactory_ = nullptr;
  alterFactory_ = nullptr;
  saveRestore_ = nullptr;
  screen_ = nullptr;
  myCombination_ = nullptr;
  personal_ = nullptr;
  myDesign_ = nullptr;
  ebyPcCard_ = nullptr;
  deletePersonal_ = nullptr;
  resetToFactory_ = nullptr;
  state_ = nullptr;
  startStop_ = nullptr;
}

void CUICStpApp::showMode(std::int32_t runMode, std::int32_t subMode) {
  IUISubApp::showMode(runMode, subMode);
  // The null tests let a mode be shown before `create` or after the children's end.
  if (startStop_ != nullptr) startStop_->reset();
  if (state_ != nullptr) state_->reset();
  if (screen_ != nullptr) {
    // Sub mode 22 gives 1, 158 gives 2 and any other, such as 102, gives 0, all within the range
    // set in `create`.
    screen_->setValue(subMode == kSubModeRestoreAfterUpdate ? 1.0F : subMode == kSubModeHome ? 2.0F : 0.0F);
  }
  // Other sub modes leave the catalogs as they are.
  if (subMode != kSubModeResetToFactory) return;
  acquire(myCombination_, kDeviceMyCombination);
  acquire(personal_, kDevicePersonal);
  // The embroidery designs, when the system runs an embroidery subsystem
  // under one of its names.
  if (!isSubSystemRegistered("EMC") && !isSubSystemRegistered("EBY")) return;
  acquire(myDesign_, kDeviceMyDesign);
  acquire(ebyPcCard_, kDeviceEbyPcCard);
}

// When this answers false for both names, the reset sub mode acquires just the two sewing
// catalogs.
bool CUICStpApp::isSubSystemRegistered(const char* name) const {
  SYM::CSystemMGR* system = SYM::CSystemMGR::peekInstance();
  return system != nullptr && system->isSubSystemRegistered(name);
}

void CUICStpApp::prepareModeChange(UICI::CUIConfirmationTokenPtr token) { token = {}; }

}  // namespace UICStp
