// A store of byte objects addressed by a 16-bit class id and a 16-bit object
// id: the archive interface of the file-system access layer, implemented by
// the flash file archive and the EEPROM service-object archive.
#pragma once

#include <cstdint>
#include <string>

namespace FSAI {

class IArchiveAccess {
 public:
  virtual ~IArchiveAccess() = default;

  // Makes room (a flash file archive collects its garbage).
  virtual bool compact(std::uint16_t id) = 0;
  // Enumeration; the archive keeps the position, so one runs at a time. False
  // when there is no (further) object.
  virtual bool getFirstObjectId(std::uint16_t& objectId, std::uint16_t& classId) = 0;
  virtual bool getNextObjectId(std::uint16_t& objectId, std::uint16_t& classId) = 0;
  virtual bool deleteObject(std::uint16_t classId, std::uint16_t objectId) = 0;
  virtual bool readObject(std::uint16_t classId, std::uint16_t objectId, std::string& data) = 0;
  virtual bool writeObject(std::uint16_t classId, std::uint16_t objectId,
                           const std::string& data) = 0;
};

}  // namespace FSAI
