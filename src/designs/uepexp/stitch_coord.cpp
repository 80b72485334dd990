#include "designs/uepexp/stitch_coord.h"

#include <array>
#include <atomic>
#include <new>

#include "designs/uepexp/uepexp_trace.h"
#include "system/exmi/exm_mgr.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

// Allocations between two looks at the low-memory flag.
constexpr std::uint32_t kAllocationsPerCheck = 1000;

std::atomic<std::uint32_t> gAllocations{0};
std::atomic<bool> gRefused{false};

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
  if (isRefused()) return nullptr;
  return new CStitchCoord();
}

void* CStitchCoord::operator new(std::size_t size) {
  TCSI::assertThat(size == sizeof(CStitchCoord), "uepexp/defaultconfig/cstitchcoord");
  return getPool().allocate();
}

void CStitchCoord::operator delete(void* block) noexcept { getPool().free(block); }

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
      count = 0;
    }
  }
  getPool().freeMany(blocks.data(), count);
}

CStitchCoordBatch::~CStitchCoordBatch() {
  CStitchCoord::getPool().freeMany(blocks_.data() + next_, count_ - next_);
}

CStitchCoord* CStitchCoordBatch::allocate() {
  if (isRefused()) return nullptr;
  if (next_ == count_) {
    CStitchCoord::getPool().allocateMany(blocks_.data(), kBlocks);
    next_ = 0;
    count_ = kBlocks;
  }
  return ::new (blocks_[next_++]) CStitchCoord();
}

void CStitchCoord::resetAllocationGuard() noexcept {
  gAllocations.store(0, std::memory_order_relaxed);
  gRefused.store(false, std::memory_order_relaxed);
}

}  // namespace UEPExp
