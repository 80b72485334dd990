#include "core/msgi/timer_cb_mgr.h"

#include <mutex>

namespace MSGI {
namespace {

struct CTable {
  std::mutex lock;
  bool initialised = false;
  std::array<std::uint8_t, CTimerCBMgr::kEntryCount> nextFree{};
  std::uint8_t freeHead = CTimerCBMgr::kEndOfList;
  std::uint8_t freeCount = CTimerCBMgr::kEntryCount;
};

CTable& table() {
  static CTable t;
  return t;
}

}  // namespace

void CTimerCBMgr::initFreeList() {
  CTable& t = table();
  std::lock_guard lk(t.lock);
  if (t.initialised) return;
  for (std::uint8_t i = 0; i < kEntryCount; ++i) {
    t.nextFree[i] = i + 1 < kEntryCount ? static_cast<std::uint8_t>(i + 1) : kEndOfList;
  }
  t.freeHead = 0;
  t.freeCount = kEntryCount;
  t.initialised = true;
}

std::uint8_t CTimerCBMgr::getFreeCount() {
  CTable& t = table();
  std::lock_guard lk(t.lock);
  return t.freeCount;
}

std::uint8_t CTimerCBMgr::getNextFree(std::uint8_t entry) {
  CTable& t = table();
  std::lock_guard lk(t.lock);
  return entry < kEntryCount ? t.nextFree[entry] : kEndOfList;
}

std::uint8_t CTimerCBMgr::getFreeListHead() {
  CTable& t = table();
  std::lock_guard lk(t.lock);
  return t.freeHead;
}

}  // namespace MSGI
