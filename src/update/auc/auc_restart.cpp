/*
 * Holds one atomic hook pointer; restartMachine loads it once, so null check and call see the same
 * value.
 */
#include "update/auc/auc_restart.h"

#include <atomic>

namespace AUC {
namespace {

std::atomic<TRestartHook> gRestartHook{nullptr};

}  // namespace

void setRestartHook(TRestartHook hook) noexcept { gRestartHook.store(hook); }

void restartMachine() {
  const TRestartHook hook = gRestartHook.load();
  if (hook != nullptr) hook();
}

}  // namespace AUC
