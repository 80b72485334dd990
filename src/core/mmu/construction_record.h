// The process-wide record of the pools, channels and trace sources built so
// far, in the order they were built: how a test or a probe sees what the
// start-up series built, in which order and with which sizes.
//
// Rules. Every fixed pool, paged pool, channel and trace source notes itself
// when it is built; nothing is noted when it goes. The record keeps the first
// `kConstructionRecordSize` entries of the process (start-up is what it is
// for) and only counts the ones after. Names are copied (up to
// `kRecordedNameSize` - 1 characters), so an entry stays readable after its
// object is gone.
//
// Threads and lifetime: noting and reading take one mutex; the record is
// constant-initialised, so it works from the first static initialiser of the
// process to the last static destructor, and costs no allocation.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace MMU {

enum EConstructionKind : std::uint8_t {
  eBuiltFixedPool,
  eBuiltPagedPool,
  eBuiltChannel,
  eBuiltTraceSource,
};

inline constexpr std::size_t kConstructionRecordSize = 2048;
inline constexpr std::size_t kRecordedNameSize = 64;

struct SConstructionEntry {
  EConstructionKind kind = eBuiltFixedPool;
  // Fixed pools: the block count; otherwise 0.
  std::uint32_t capacity = 0;
  // Pools: bytes per block; otherwise 0.
  std::uint32_t elementSize = 0;
  char name[kRecordedNameSize] = {};

  std::string_view getName() const noexcept { return name; }
};

// Notes one construction (a null name is kept as empty).
void noteConstruction(EConstructionKind kind, const char* name, std::uint32_t capacity = 0,
                      std::uint32_t elementSize = 0) noexcept;

// How many constructions were noted, kept or not.
std::size_t getConstructionCount() noexcept;

// A copy of the kept entries from `first` up to (not including) `end`.
std::vector<SConstructionEntry> getConstructionRecord(std::size_t first = 0,
                                                      std::size_t end = kConstructionRecordSize);

}  // namespace MMU
