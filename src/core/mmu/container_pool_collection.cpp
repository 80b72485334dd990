/*
 * Serves small blocks from three fixed pools that live together in one heap object behind an
 * atomic pointer. `create` publishes that object, `pools` asserts that it exists before a block or
 * statistic is taken from it, and `destroy` removes it. The size alone picks the pool, so a block
 * must be freed with a size from the range it was allocated with.
 */
#include "core/mmu/container_pool_collection.h"

#include <atomic>

#include "core/mmu/bad_alloc.h"
#include "system/tcsi/assertion.h"

namespace MMU {
namespace {
constexpr const char* kSource = "mmu/defaultconfig/ccontainerpoolcollection";

struct SPools {
  CUntypedMemPool list{CContainerPoolCollection::kCapacity, CContainerPoolCollection::kListNodeLimit,
                       "listNodePool"};
  CUntypedMemPool set{CContainerPoolCollection::kCapacity, CContainerPoolCollection::kSetNodeLimit,
                      "setNodePool"};
  CUntypedMemPool map{CContainerPoolCollection::kCapacity, CContainerPoolCollection::kMapNodeLimit,
                      "mapNodePool"};
};

constinit std::atomic<SPools*> gPools{nullptr};

SPools& pools() {
  SPools* p = gPools.load(std::memory_order_acquire);
  TCSI::assertThat(p != nullptr, kSource);
  return *p;
}
}  // namespace

void CContainerPoolCollection::create() {
  SPools* fresh = new SPools;
  SPools* expected = nullptr;
  // Only one caller can replace null; a later one deletes its own unpublished set and leaves the
  // published pools alone.
  if (!gPools.compare_exchange_strong(expected, fresh)) {
    delete fresh;
    TCSI::assertionFailed(kSource, __LINE__);
  }
}

void CContainerPoolCollection::destroy() { delete gPools.exchange(nullptr); }

bool CContainerPoolCollection::exists() noexcept { return gPools.load() != nullptr; }

void* CContainerPoolCollection::allocate(std::size_t size) {
  SPools& p = pools();
  // The limits are tested in rising order, so the tightest pool wins: 12 bytes go to the list
  // pool, 13 to the set pool, 21 to the map pool.
  if (size <= kListNodeLimit) return p.list.allocate();
  if (size <= kSetNodeLimit) return p.set.allocate();
  if (size <= kMapNodeLimit) return p.map.allocate();
  CBadAlloc::reportMemoryPoolEmpty(kInvalidSizeText);
  return nullptr;
}

void CContainerPoolCollection::free(void* block, std::size_t size) {
  SPools& p = pools();
  if (size <= kListNodeLimit) {
    p.list.free(block);
  } else if (size <= kSetNodeLimit) {
    p.set.free(block);
  } else {
    p.map.free(block);
  }
}

std::array<CPoolStatistics, 3> CContainerPoolCollection::getStatistics() {
  SPools& p = pools();
  return {p.list.getStatistics(), p.map.getStatistics(), p.set.getStatistics()};
}

}  // namespace MMU
