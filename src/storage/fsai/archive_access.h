// A store of byte objects addressed by a 16-bit class id and a 16-bit object
// id: the archive interface of the file-system access layer, implemented by
// the flash file archive and the EEPROM service-object archive.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace FSAI {

// Renumbering orders: each pair's first is an object's id now, its second
// the id it gets.
using TObjectIdPairs = std::vector<std::pair<std::int32_t, std::int32_t>>;

class IArchiveAccess {
 public:
  virtual ~IArchiveAccess() = default;

  // Makes room (a flash file archive collects its garbage); force asks for
  // it even when little would be won.
  virtual bool collectGarbage(std::uint16_t force) = 0;
  // Enumeration; the archive keeps the position, so one runs at a time. False
  // when there is no (further) object.
  virtual bool getFirstObject(std::uint16_t& objectId, std::uint16_t& classId) = 0;
  virtual bool getNextObject(std::uint16_t& objectId, std::uint16_t& classId) = 0;
  virtual bool deleteObject(std::uint16_t classId, std::uint16_t objectId) = 0;
  // Gives the objects of the class new ids; an archive that cannot answers
  // false (the default).
  virtual bool patchObjectIds(std::uint16_t classId, const TObjectIdPairs& pairs);
  virtual bool readObject(std::uint16_t classId, std::uint16_t objectId, std::string& data) = 0;
  virtual bool writeObject(std::uint16_t classId, std::uint16_t objectId,
                           const std::string& data) = 0;
  // The archive's file was replaced from outside: whatever was read of the
  // old one is forgotten and the next operation reads the new one. An
  // archive that keeps nothing between operations does nothing (the
  // default).
  virtual void reopen() {}
  // Copies the archive's file as it is beside it, under the first free
  // kept-copy name ("<name>.bad", "<name>.bad.2", ...), before an object in
  // it that cannot be read is replaced; answers the copy's name, or empty
  // when none was made (traced). An archive without a file of its own
  // keeps nothing (the default).
  virtual std::string keepCopy() { return {}; }
  // What damage of the archive's file passed over bytes that records may
  // have held, in words (where it lies); empty when nothing was passed over
  // (the default). It holds as long as the archive runs on that file, also
  // after a rewrite dropped those bytes: an object whose record they held
  // is then known as lost rather than as never stored.
  virtual std::string describeLostRecords() { return {}; }
};

}  // namespace FSAI
