// The EEPROM's service-data area as an object archive: seven fixed objects of
// the machine's service classes (class id 1032), each a block of its own size
// at its own place from the start of the service data. The persistence layer
// stores the objects of every class whose archive is "Eeprom" through it.
//
//   object id   place   size
//   101         0       64
//   102         64      64
//   201         384     56
//   203         440     232
//   602         672     176
//   701         848     176
//   801         1024    232
//
// Reading an object gives its whole block; writing one puts the data at the
// start of its block and leaves the rest of the block as it was; data longer
// than the block is refused with a trace. Nothing is ever erased. The class
// id given to the operations is not used: the object id selects the block.
// Every device access holds `IEepromDevice::CAcquire`; without an installed
// device reads and writes answer false.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "storage/fsai/archive_access.h"

namespace FSAWin32 {

class CEepRomArchiveSimulation final : public FSAI::IArchiveAccess {
 public:
  static constexpr std::uint16_t kClassId = 1032;

  // One block of the service data.
  struct CServiceObject {
    std::uint16_t size;
    std::uint16_t relativeAddress;
  };

  CEepRomArchiveSimulation();

  // The creator of the archive-creator registry (the name is not used).
  static FSAI::IArchiveAccess* create(const std::string& storageName);

  // The row of an object id, or none.
  const CServiceObject* findObject(std::uint16_t objectId) const;

  // Nothing to make room for.
  bool collectGarbage(std::uint16_t) override { return true; }
  bool getFirstObject(std::uint16_t& objectId, std::uint16_t& classId) override;
  bool getNextObject(std::uint16_t& objectId, std::uint16_t& classId) override;
  // Whether the object exists; nothing is erased.
  bool deleteObject(std::uint16_t classId, std::uint16_t objectId) override;
  bool readObject(std::uint16_t classId, std::uint16_t objectId, std::string& data) override;
  bool writeObject(std::uint16_t classId, std::uint16_t objectId,
                   const std::string& data) override;

 private:
  using TTable = std::map<std::uint16_t, CServiceObject>;

  // The row at the position, answered as the current object.
  bool answerAt(TTable::const_iterator row, std::uint16_t& objectId, std::uint16_t& classId);

  TTable table_;
  TTable::const_iterator position_;
};

}  // namespace FSAWin32
