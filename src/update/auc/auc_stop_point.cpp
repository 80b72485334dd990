/*
 * Keeps one process-wide hook in an atomic pointer.
 */
#include "update/auc/auc_stop_point.h"

#include <atomic>

namespace AUC {
namespace {

std::atomic<TStopPointHook> gStopPointHook{nullptr};

}  // namespace

void setStopPointHook(TStopPointHook hook) noexcept { gStopPointHook.store(hook); }

void passStopPoint(const char* point) {
  // Loaded once, so the null test and the call see the same pointer.
  const TStopPointHook hook = gStopPointHook.load();
  if (hook != nullptr) hook(point);
}

}  // namespace AUC
