/*
 * Connects the embroidery component to the machine's windows, keys and design catalog. The catalog
 * reports touches to a callback member, which turns an entry or folder into a path and posts it to
 * the embroidery control, so no result comes back here. Activation sets presentation and keys,
 * initializes the children and then lets the catalog take a device; deactivation closes the
 * windows before it deinitializes the children. The control is told of visibility at both ends and
 * around the setup. Termination removes widgets and the callback while the component still stands.
 */
#include "ui/main/uicmirel1/sub_app_embroidery.h"

#include "parameters/pari/param_ids.h"
#include "system/symi/run_modes.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_design_thumbnails.h"
#include "ui/framework/uif/list.h"
#include "ui/main/uicmirel1/sub_app_support.h"
#include "ui/util/uicutil/small_actions.h"
#include "ui/windows/embroidery/eby_parts.h"

namespace UICMirel1 {

// Builds the path from the entry backwards, putting each parent folder in front. For ROSE.EXP in
// FLOWERS on EBY_PC_CARD, path starts as "ROSE.EXP" and becomes "FLOWERS/ROSE.EXP"; the root then
// ends the loop and the device name goes first. An entry directly in the root skips the loop and
// gives "EBY_PC_CARD/ROSE.EXP".
std::string CUISubAppEmbroidery::CDesignChoice::pathOf(const char* device, const PCC::CCatalogNode& node) {
  if (device == nullptr) return {};
  std::string path = node.getName();
  // Every folder up to the device's root, which has no parent.
  for (MMU::CRcPtrConst<PCC::CCatalogFolder> folder = node.getParent();
       !folder.isNull() && !folder->getParent().isNull(); folder = folder->getParent()) {
    path = folder->getName() + "/" + path;
  }
  return std::string(device) + "/" + path;
}

void CUISubAppEmbroidery::CDesignChoice::visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& entry) {
  UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
  if (catalog == nullptr || entry.isNull()) return;
  const std::string path = pathOf(catalog->getDeviceName(), *entry);
  // An empty path means that the catalog has no device name, as any other result holds at least
  // the device and a slash. The lambda below captures the path by value because it runs on the
  // control's thread, when this call may have returned.
  if (path.empty()) return;
  // The control's state says what becomes of it; a design that does not
  // load is logged by the control.
  (void)UICEby::CUICEbyControl::post([path](UICEby::CUICEbyControl& control) { (void)control.chooseDesign(path); });
}

void CUISubAppEmbroidery::CDesignChoice::onFolderChanged(const SDDI::TCatalogFolderPtr& folder) {
  UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
  if (catalog == nullptr || folder.isNull() || catalog->getDeviceName() == nullptr) return;
  // The device's root has no parent and no name in the path.
  const std::string path = folder->getParent().isNull() ? std::string(catalog->getDeviceName())
                                                        : pathOf(catalog->getDeviceName(), *folder);
  (void)UICEby::CUICEbyControl::post([path](UICEby::CUICEbyControl& control) { control.setShownFolder(path); });
}

void CUISubAppEmbroidery::CDesignChoice::visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& folder) {
  UICUtil::CUIStorageDeviceCatalog* catalog = getCatalog();
  // The callback receives a pointer to a const folder while openFolder takes the catalog's
  // non-const pointer type, hence the cast.
  if (catalog != nullptr) catalog->openFolder(SDDI::TCatalogFolderPtr(const_cast<PCC::CCatalogFolder*>(folder.get())));
}

PARI::TParameterConstPtr CUISubAppEmbroidery::CDesignChoice::getThumbnail(SDDI::ILogicDevice* device,
                                                                          const SDDI::TCatalogFolderPtr& folder,
                                                                          const SDDI::TCatalogEntryPtr& entry) {
  return UICEby::designThumbnail(device, folder, entry);
}

CUISubAppEmbroidery::CUISubAppEmbroidery() = default;
CUISubAppEmbroidery::~CUISubAppEmbroidery() = default;

bool CUISubAppEmbroidery::create() {
  if (!CUICEbyApp::create()) return false;
  // The catalog is used without a null check, so this has to follow the component's successful
  // create. It gets the address of a member, which terminateChildren takes back.
  getStorageDeviceCatalog()->setCatalogCB(&choice_);
  window_ = std::make_unique<CUIWinEmbroidery>(this);
  return true;
}

void CUISubAppEmbroidery::activate(UICI::CUIConfirmationTokenPtr token) {
  UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator();
  if (delegator != nullptr) delegator->enableDelegators(true);
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
  UICEby::ebyPresentation() = {true, true, kPreviewSize, kPreviewSize};
  if (UICUtil::CUIStorageDeviceCatalog* catalog = getStorageDeviceCatalog()) {
    // Set before openMachineDesignsFirst below can acquire a device.
    catalog->setDisplayPropertyId(PARI::VYX_CATALOG_NODE_INDEX);
  }
  if (UICUtil::CUIActionInvokeSYMModeFactory* modes = getActionInvokeSYMModeFactory()) {
    bindKey(delegator, 46, modes->createChangeSystemMode(SYMI::eSetup, SYMI::eSubModeHome));
    bindKey(delegator, 18, modes->createChangeSystemMode(SYMI::eSetup, SYMI::eSubModeIdle));
    bindKey(delegator, 21, modes->createChangeSystemMode(SYMI::eSewing, SYMI::eSubModeDefault));
    // In these two sub modes key 17 is the way back to the mode before; in other sub modes this
    // method gives it no action.
    if (getSubMode() == SYMI::eSubModeUserEbyTestPattern || getSubMode() == SYMI::eSubModeUserEmbroidery) {
      bindKey(delegator, 17, modes->createChangeToPreviousSystemMode());
    }
  }
  if (getRunMode() == SYMI::eEmbroidery) {
    bindKey(delegator, 19, new UICUtil::CUIActionSelectValue(getModelTutorialIsActive(), 1.0f));
  }
  bindKey(delegator, 32, getActionStitchOut());
  // The token is moved into the container and must not be used after this. The catalog is opened
  // after the children are initialized, and the control hears of the screen last.
  getContainer().initialize(std::move(token));
  openMachineDesignsFirst();
  tellControlShown(true);
}

void CUISubAppEmbroidery::tellControlShown(bool shown) {
  (void)UICEby::CUICEbyControl::post([shown](UICEby::CUICEbyControl& control) { control.setScreenShown(shown); });
}

void CUISubAppEmbroidery::openMachineDesignsFirst() {
  UICUtil::CUIStorageDeviceCatalog* catalog = getStorageDeviceCatalog();
  // A null device name marks a catalog that shows no device yet. On a later activation the name is
  // normally set, so the user's place is kept.
  if (catalog != nullptr && catalog->getDeviceName() == nullptr) {
    catalog->acquireDevice(embroidery::kMachineDesigns, PARI::TParameterConstPtr(), true);
  }
}

void CUISubAppEmbroidery::deactivate(UICI::CUIConfirmationTokenPtr token) {
  // Both windows may be null here: window_ when create failed, hoopWindow_ when the hoop selection
  // was never shown.
  if (window_ != nullptr) window_->close();
  if (hoopWindow_ != nullptr) hoopWindow_->close();
  tellControlShown(false);
  getContainer().deinitialize(std::move(token));
}

void CUISubAppEmbroidery::onEnterSetup() {
  // The component's own hook runs first, then the keys go off. onExitSetup must mirror both the
  // key and the visibility change, or the screen would come back with dead keys and a control that
  // takes it for hidden.
  CUICEbyApp::onEnterSetup();
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(false);
  tellControlShown(false);
}

void CUISubAppEmbroidery::onExitSetup() {
  CUICEbyApp::onExitSetup();
  if (UICUtil::CUIVFMActionDelegator* delegator = getVFMActionDelegator()) delegator->enableDelegators(true);
  tellControlShown(true);
}

void CUISubAppEmbroidery::showMode(std::int32_t runMode, std::int32_t subMode) {
  CUICEbyApp::showMode(runMode, subMode);
  // The component handles the mode first, so the widgets are built after it has taken in the new
  // run mode and sub mode.
  if (window_ != nullptr) window_->createWidgets(screenRootWindow());
}

void CUISubAppEmbroidery::showHoopSelection() {
  if (hoopWindow_ == nullptr) hoopWindow_ = std::make_unique<CUIWinEmbroiderySelectHoop>(this);
  hoopWindow_->createWidgets(screenRootWindow());
}

void CUISubAppEmbroidery::terminateChildren() {
  // Widgets are deleted first, while their windows, the callback and the component's objects still
  // exist. The windows follow, and the component's children go last.
  if (window_ != nullptr) window_->deleteWidgetsNow();
  if (hoopWindow_ != nullptr) hoopWindow_->deleteWidgetsNow();
  // The catalog may outlive the sub-application in a widget's hands.
  if (UICUtil::CUIStorageDeviceCatalog* catalog = getStorageDeviceCatalog()) catalog->setCatalogCB(nullptr);
  window_.reset();
  hoopWindow_.reset();
  CUICEbyApp::terminateChildren();
}

}  // namespace UICMirel1
