/*
 * Builds message boxes and puts them on the bus with this package's trace source. A box whose
 * answer matters takes the showKept path, which records its id for getId; the rest take showPlain
 * and leave the recorded id as it was.
 */
#include "update/auc/auc_message_box.h"

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "update/auc/auc_trace.h"

namespace AUC {
namespace {

void showPlain(const char* text, const char* name) {
  MSBI::sendOnBus(new MSBI::CMsgUIMessageBox(text, name), getTraceSource());
}

}  // namespace

void CAUCMessageBox::showKept(std::int32_t kind, const char* name) {
  std::int32_t id = 0;
  // The message is built first because id holds the box's number only after the constructor has
  // run; until then it is 0.
  auto* message = new MSBI::CMsgUIMessageBox(kind, "", id, name);
  // Kept before the box goes out, so that no answer can come first.
  id_.store(id);
  MSBI::sendOnBus(message, getTraceSource());
}

void CAUCMessageBox::showInvalidFiles(std::int32_t kind) { showKept(kind, "VYX_UPD_INVALID_FILES"); }
void CAUCMessageBox::showInsufficientMemory(std::int32_t kind) {
  showKept(kind, "VYX_UPD_INSUFFICIENT_MEMORY");
}
void CAUCMessageBox::showNoMemoryStick(std::int32_t kind) { showKept(kind, "VYX_UPD_NO_MEMORYSTICK"); }
void CAUCMessageBox::showSoftwareUpdateFailed() { showPlain("", "VYX_UPD_SWUPDATE_FAILED"); }
void CAUCMessageBox::showUpdateSucceeded() { showPlain("", "VYX_UPD_UPDATE_SUCCEEDED"); }
void CAUCMessageBox::showRestoreFailed() { showPlain("", "VYX_UPD_RESTORE_FAILED"); }

// Passes its text literally and leaves the name empty, the reverse of the named boxes.
void showResetMachineFailed() {
  showPlain("IWatchDog::resetMachine() failed. Please turn Machine Off and On manually!", "");
}

}  // namespace AUC
