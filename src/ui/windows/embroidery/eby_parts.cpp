#include "ui/windows/embroidery/eby_parts.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICMirel1::embroidery {

namespace {

// The entries a user may delete: those not marked read-only.
PARI::TParameterConstPtr deletableFilter() {
  return PARI::TParameterConstPtr(new PARI::CParameter(PARI::VYX_CATALOG_IS_READ_ONLY, new PARI::CVariant(false)));
}

}  // namespace

UIF::CUIFPresentationModel* CEbyParts::model(std::int32_t id) {
  UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
  switch (id) {
    case eSetupActive:
      return window_.getModelSetupActive();
    case eTutorialActive:
      return window_.getModelTutorialIsActive();
    case eControl:
      return window_.getControl();
    case eCatalog:
      return catalog;
    case eGoToParent:
      return catalog != nullptr ? catalog->getModelDevice() : nullptr;
    case eMachineDevice:
      return catalog != nullptr ? catalog->getModelDeviceState(kMachineDesigns) : nullptr;
    case eStickDevice:
      return catalog != nullptr ? catalog->getModelDeviceState(kMemoryStick) : nullptr;
    case eDeletable:
      return catalog != nullptr ? catalog->getModelFilterResult(deletableFilter()) : nullptr;
    case eHasEntries:
      return catalog != nullptr ? catalog->getModelHasEntries() : nullptr;
    default:
      return nullptr;
  }
}

UIF::IUIFActionCB* CEbyParts::action(std::int32_t id, const char* /*text*/) {
  UICUtil::CUIStorageDeviceCatalog* catalog = window_.getCatalog();
  switch (id) {
    case eEscape:
      return window_.getActionEscape();
    case eOpenMachine:
      return catalog != nullptr ? catalog->createActionOpenDevice(kMachineDesigns, PARI::TParameterConstPtr()) : nullptr;
    case eOpenStick:
      return catalog != nullptr ? catalog->createActionOpenDevice(kMemoryStick, PARI::TParameterConstPtr()) : nullptr;
    case eDeleteDesign:
      return window_.getActionDeleteDesign();
    case eSelectByNumber:
      return window_.getActionSelectDesignByNumber();
    default:
      return nullptr;
  }
}

}  // namespace UICMirel1::embroidery
