/*
 * Holds a fixed table of atomic function pointers, which registration stores into and creation
 * reads from without a lock. Creation calls the loaded pointer and wraps the result in a
 * unique_ptr, so the caller owns the archive.
 */
#include "storage/pla/archive_creator_registry.h"

#include <array>
#include <atomic>

#include "system/tcsi/assertion.h"

namespace PLA {
namespace {
using TSlots = std::array<std::atomic<TArchiveCreator>, kArchiveCreatorSlots>;

// Function pointers only: nothing to destroy at exit.
TSlots& slots() noexcept {
  // The empty braces leave each slot null, which lookups read as an empty slot.
  static TSlots table{};
  return table;
}

bool validIndex(std::int32_t index) noexcept { return index >= 0 && index < kArchiveCreatorSlots; }
}  // namespace

void registerCreatorByIndex(std::int32_t index, TArchiveCreator creator) {
  TCSI::assertThat(validIndex(index), "pla/defaultconfig/archivecreatorregistry");
  slots()[static_cast<std::size_t>(index)].store(creator);
}

TArchiveCreator getCreatorByIndex(std::int32_t index) noexcept {
  return validIndex(index) ? slots()[static_cast<std::size_t>(index)].load() : nullptr;
}

std::unique_ptr<FSAI::IArchiveAccess> createArchiveByIndex(std::int32_t index,
                                                           const std::string& storageName) {
  // Loaded once, so the null test and the call use the same pointer.
  const TArchiveCreator creator = getCreatorByIndex(index);
  if (creator == nullptr) return nullptr;
  return std::unique_ptr<FSAI::IArchiveAccess>(creator(storageName));
}

}  // namespace PLA
