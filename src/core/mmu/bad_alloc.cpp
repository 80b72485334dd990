/*
 * Keeps one process-wide slot for each of two callbacks and turns pool reports into calls through
 * them. Installing swaps the slot atomically and hands back the previous callback, so a caller can
 * restore it later.
 */
#include "core/mmu/bad_alloc.h"

#include <atomic>

#include "system/tcsi/assertion.h"

namespace MMU {
namespace {
constinit std::atomic<CBadAlloc::TMemoryPoolLowCallback> gLow{nullptr};
constinit std::atomic<CBadAlloc::TMemoryPoolEmptyCallback> gEmpty{nullptr};
}  // namespace

CBadAlloc::TMemoryPoolLowCallback CBadAlloc::setMemoryPoolLowCallback(
    TMemoryPoolLowCallback callback) noexcept {
  return gLow.exchange(callback);
}

CBadAlloc::TMemoryPoolEmptyCallback CBadAlloc::setMemoryPoolEmptyCallback(
    TMemoryPoolEmptyCallback callback) noexcept {
  return gEmpty.exchange(callback);
}

void CBadAlloc::reportMemoryPoolLow(const char* poolName, std::int32_t freeCount) {
  if (TMemoryPoolLowCallback callback = gLow.load()) callback(poolName, freeCount);
}

void CBadAlloc::reportMemoryPoolEmpty(const char* poolName) {
  // One load serves both the test and the call, so a callback cleared meanwhile cannot become a
  // call through null.
  TMemoryPoolEmptyCallback callback = gEmpty.load();
  if (callback == nullptr) raise();
  callback(poolName, 0);
}

void CBadAlloc::raise() { TCSI::assertionFailed("mmu/defaultconfig/cbadalloc", __LINE__); }

}  // namespace MMU
