#include "designs/uepexp/stitch_coord.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <new>
#include <string>

#include "designs/uepexp/uepexp_trace.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

// Allocations between two looks at the low-memory flag.
constexpr std::uint32_t kAllocationsPerCheck = 1000;

std::atomic<std::uint32_t> gAllocations{0};
std::atomic<bool> gRefused{false};
// Entries made and not deleted; whether the pool's filling up was told.
std::atomic<std::size_t> gLive{0};
std::atomic<bool> gFullTold{false};

// Takes room for up to `want` entries while fewer than `room` are live;
// answers how many it took, 0 (the pool full is told once) when none.
std::size_t takeRoom(std::size_t want, std::size_t room) noexcept {
  room = std::min(room, CStitchCoord::kCapacity);
  std::size_t live = gLive.load(std::memory_order_relaxed);
  while (live < room) {
    const std::size_t taken = std::min(want, room - live);
    if (gLive.compare_exchange_weak(live, live + taken, std::memory_order_relaxed)) return taken;
  }
  if (room >= CStitchCoord::kCapacity && !gFullTold.exchange(true, std::memory_order_relaxed)) {
    traceLine(TCSI::eTraceError, "Allocate UEPExp::CStitchCoord failed! The pool is full (" +
                                     std::to_string(CStitchCoord::kCapacity) + " entries)");
  }
  return 0;
}

void giveRoom(std::size_t count) noexcept {
  if (count == 0) return;
  gLive.fetch_sub(count, std::memory_order_relaxed);
  if (gFullTold.load(std::memory_order_relaxed)) gFullTold.store(false, std::memory_order_relaxed);
}

bool isRefused() {
  // A plain count is enough: it only spaces out the looks at the flag, and a
  // lost count between threads moves the next look by one allocation.
  const std::uint32_t count = gAllocations.load(std::memory_order_relaxed) + 1;
  gAllocations.store(count, std::memory_order_relaxed);
  if (!gRefused.load(std::memory_order_relaxed) && count > kAllocationsPerCheck) {
    EXMI::IExmMGR* const exm = EXMI::IExmMGR::instance();
    if (exm != nullptr && exm->isMemoryLow()) {
      gRefused.store(true, std::memory_order_relaxed);
      traceLine(TCSI::eTraceError, "Allocate UEPExp::CStitchCoord failed! Not enough Memory!");
    }
    gAllocations.store(0, std::memory_order_relaxed);
  }
  return gRefused.load(std::memory_order_relaxed);
}

}  // namespace

CStitchCoord* CStitchCoord::allocate() {
  if (isRefused() || takeRoom(1, kCapacity) == 0) return nullptr;
  return ::new (getPool().allocate()) CStitchCoord();
}

void* CStitchCoord::operator new(std::size_t size) {
  TCSI::assertThat(size == sizeof(CStitchCoord), "uepexp/defaultconfig/cstitchcoord");
  gLive.fetch_add(1, std::memory_order_relaxed);
  return getPool().allocate();
}

void CStitchCoord::operator delete(void* block) noexcept {
  if (block == nullptr) return;
  getPool().free(block);
  giveRoom(1);
}

MMU::CPagedPool& CStitchCoord::getPool() {
  static MMU::CPagedPool pool(static_cast<std::uint32_t>(sizeof(CStitchCoord)), "CStitchCoord");
  return pool;
}

void CStitchCoord::deleteChain(CStitchCoord* first) noexcept {
  std::array<void*, 64> blocks{};
  std::size_t count = 0;
  while (first != nullptr) {
    CStitchCoord* const entry = first;
    first = entry->next;
    entry->~CStitchCoord();
    blocks[count++] = entry;
    if (count == blocks.size()) {
      getPool().freeMany(blocks.data(), count);
      giveRoom(count);
      count = 0;
    }
  }
  getPool().freeMany(blocks.data(), count);
  giveRoom(count);
}

CStitchCoordBatch::~CStitchCoordBatch() {
  CStitchCoord::getPool().freeMany(blocks_.data() + next_, count_ - next_);
  giveRoom(count_ - next_);
}

CStitchCoord* CStitchCoordBatch::allocate() {
  if (isRefused()) {
    outOfRoom_ = false;
    return nullptr;
  }
  if (next_ == count_) {
    // The room is taken for the blocks of a batch at once, as they are.
    const std::size_t taken = takeRoom(kBlocks, room_);
    if (taken == 0) {
      outOfRoom_ = true;
      return nullptr;
    }
    CStitchCoord::getPool().allocateMany(blocks_.data(), taken);
    next_ = 0;
    count_ = taken;
  }
  return ::new (blocks_[next_++]) CStitchCoord();
}

std::size_t CStitchCoord::getLiveCount() noexcept { return gLive.load(std::memory_order_relaxed); }

void CStitchCoord::resetAllocationGuard() noexcept {
  gAllocations.store(0, std::memory_order_relaxed);
  gRefused.store(false, std::memory_order_relaxed);
}

}  // namespace UEPExp
