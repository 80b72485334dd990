/*
 * Appends construction notes to a fixed static array and hands out copies of ranges of it, with
 * one mutex guarding array and counter. The counter runs on past the array's end, so readers clamp
 * to both.
 */
#include "core/mmu/construction_record.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>

namespace MMU {
namespace {

constinit std::mutex gLock;
constinit std::size_t gCount = 0;
constinit std::array<SConstructionEntry, kConstructionRecordSize> gEntries{};

}  // namespace

void noteConstruction(EConstructionKind kind, const char* name, std::uint32_t capacity,
                      std::uint32_t elementSize) noexcept {
  std::lock_guard guard(gLock);
  // The count grows even when the array is full: the 2049th note gets index 2048 and is only
  // counted.
  const std::size_t index = gCount++;
  if (index >= gEntries.size()) return;
  SConstructionEntry& entry = gEntries[index];
  entry.kind = kind;
  entry.capacity = capacity;
  entry.elementSize = elementSize;
  if (name != nullptr) {
    // Leaves room for the terminator: a 70-character name keeps its first 63.
    const std::size_t length = std::min(std::strlen(name), kRecordedNameSize - 1);
    std::memcpy(entry.name, name, length);
    entry.name[length] = '\0';
  }
}

std::size_t getConstructionCount() noexcept {
  std::lock_guard guard(gLock);
  return gCount;
}

std::vector<SConstructionEntry> getConstructionRecord(std::size_t first, std::size_t end) {
  std::lock_guard guard(gLock);
  end = std::min({end, gCount, gEntries.size()});
  if (first >= end) return {};
  return {gEntries.begin() + static_cast<std::ptrdiff_t>(first),
          gEntries.begin() + static_cast<std::ptrdiff_t>(end)};
}

}  // namespace MMU
