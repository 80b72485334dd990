// The update controller's message boxes. Every box goes out as a
// `CMsgUIMessageBox` on the message bus; the UI shows a named box as its help
// page and answers with a `CMsgUIMessageBoxResult` that carries the box id.
//
// Only the three boxes that wait for the user's answer keep their id: the
// controller hands a task only the answer to the last of them. The others
// are numbered from the message's second counter, so their ids may equal a
// kept one and are never compared.
//
// Threads: used on the controller's thread and, for the invalid-files box
// after a store, on the persistence manager's thread; the id is atomic.
#pragma once

#include <atomic>
#include <cstdint>

namespace AUC {

class CAUCMessageBox {
 public:
  CAUCMessageBox() = default;
  CAUCMessageBox(const CAUCMessageBox&) = delete;
  CAUCMessageBox& operator=(const CAUCMessageBox&) = delete;

  void showInvalidFiles(std::int32_t kind);
  void showInsufficientMemory(std::int32_t kind);
  void showNoMemoryStick(std::int32_t kind);
  void showSoftwareUpdateFailed();
  void showUpdateSucceeded();
  void showRestoreFailed();
  // The id of the last box that waits for an answer (0 before the first).
  std::int32_t getId() const noexcept { return id_.load(); }

 private:
  void showKept(std::int32_t kind, const char* name);

  std::atomic<std::int32_t> id_{0};
};

// The box that says the machine did not restart when it was told to.
void showResetMachineFailed();

}  // namespace AUC
