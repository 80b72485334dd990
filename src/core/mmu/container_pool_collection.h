// Three fixed pools for the nodes of lists, sets and maps: "listNodePool"
// (requests up to 12 bytes), "setNodePool" (up to 20) and "mapNodePool" (up
// to 28), 1000 blocks each. The program entry builds them at start and tears
// them down at the end; no container of the system is bound to them yet (the
// standard containers keep the standard allocator).
#pragma once

#include <array>
#include <cstddef>

#include "core/mmu/untyped_mem_pool.h"

namespace MMU {

class CContainerPoolCollection {
 public:
  static constexpr std::uint16_t kCapacity = 1000;
  static constexpr std::size_t kListNodeLimit = 12;
  static constexpr std::size_t kSetNodeLimit = 20;
  static constexpr std::size_t kMapNodeLimit = 28;
  static constexpr const char* kInvalidSizeText =
      "CContainerPoolCollection::allocate - invalid size requested";

  CContainerPoolCollection() = delete;

  // Builds the three pools; a second `create` without `destroy` is an
  // assertion failure.
  static void create();
  // Deletes them; nothing when they do not exist.
  static void destroy();
  static bool exists() noexcept;

  // A block from the pool for the size; a size above 28 reports an empty pool
  // with the invalid-size text and yields no block. Using the pools while they
  // do not exist is an assertion failure.
  static void* allocate(std::size_t size);
  // Gives the block back to the pool chosen by the same size rule (sizes above
  // 20 go to "mapNodePool"); a block that did not come from that pool goes to
  // the global release.
  static void free(void* block, std::size_t size);
  // The statistics of the list, map and set pools, in that order.
  static std::array<CPoolStatistics, 3> getStatistics();
};

}  // namespace MMU
