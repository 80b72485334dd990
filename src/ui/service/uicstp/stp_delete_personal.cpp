/*
 * Empties the personal sewing catalogs according to the last scope set, and holds a reference on
 * itself from `create` to `terminate`.
 */
#include "ui/service/uicstp/stp_delete_personal.h"

#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICStp {

CUIActionStpDeletePersonalSewingProgram::CUIActionStpDeletePersonalSewingProgram(
    UICUtil::CUIStorageDeviceCatalog* personal, UICUtil::CUIStorageDeviceCatalog* myCombination)
    : myCombination_(myCombination), personal_(personal) {}

void CUIActionStpDeletePersonalSewingProgram::execute(float /*value*/) {
  // Scope 4 ends here with both catalogs untouched.
  if (appScope_ != kScopeSewing && appScope_ != kScopeBoth) return;
  if (myCombination_ != nullptr) {
    if (setupActivated.load()) {
      myCombination_->deleteAllEntriesRecursively();
    } else {
      myCombination_->emptyAllEntries();
    }
  }
  // Not tied to `setupActivated`, which decides only how the stored combinations are treated.
  if (personal_ != nullptr) personal_->deleteAllEntriesRecursively();
}

bool CUIActionStpDeletePersonalSewingProgram::create() {
  UICI::IUIAction::addRef();
  return true;
}

void CUIActionStpDeletePersonalSewingProgram::terminate() { UICI::IUIAction::release(); }

}  // namespace UICStp
