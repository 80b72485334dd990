// The archive creator registry of the persistence layer: which class serves
// each kind of object archive. Each kind's package enters a creator function
// under the kind's index at static construction (through a registrar
// object); the storage handler then asks for a new archive by index and
// storage name.
//
// Kinds: 1 the flash file archive, 2 the EEPROM archive; index 0 stays empty.
// The registry is made on first use (so registrars of any translation unit
// find it) and needs nothing at exit. Registration happens during static
// construction, before any thread of the system runs; lookups may come from
// any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "storage/fsai/archive_access.h"

namespace PLA {

// Makes a new archive for the storage name, or none.
using TArchiveCreator = FSAI::IArchiveAccess* (*)(const std::string& storageName);

inline constexpr std::int32_t kArchiveCreatorSlots = 3;
inline constexpr std::int32_t kFlashFileArchiveIndex = 1;
inline constexpr std::int32_t kEepromArchiveIndex = 2;

// Enters the creator under the index, replacing what was there. An index
// outside 0 … 2 is an assertion failure.
void registerCreatorByIndex(std::int32_t index, TArchiveCreator creator);

// The creator under the index; none when the slot is empty or the index lies
// outside 0 … 2.
TArchiveCreator getCreatorByIndex(std::int32_t index) noexcept;

// A new archive from the creator under the index; none when the slot is empty
// or the index lies outside 0 … 2.
std::unique_ptr<FSAI::IArchiveAccess> createArchiveByIndex(std::int32_t index,
                                                           const std::string& storageName);

// A static object whose construction registers a creator:
// `const PLA::CArchiveCreatorRegistrar gRegistrar(PLA::kEepromArchiveIndex, &create);`
class CArchiveCreatorRegistrar {
 public:
  CArchiveCreatorRegistrar(std::int32_t index, TArchiveCreator creator) {
    registerCreatorByIndex(index, creator);
  }
};

}  // namespace PLA
