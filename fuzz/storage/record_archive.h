// Fuzz support of the stored-object targets: an archive that holds one
// record of one class, the fuzzer's bytes, whatever object id is asked for
// or written.
#pragma once

#include <cstdint>
#include <string>

#include "storage/fsai/archive_access.h"

namespace vyxfuzz {

class CRecordArchive final : public FSAI::IArchiveAccess {
 public:
  explicit CRecordArchive(std::uint16_t classId) : classId_(classId) {}

  bool collectGarbage(std::uint16_t) override { return true; }
  bool getFirstObject(std::uint16_t&, std::uint16_t&) override { return false; }
  bool getNextObject(std::uint16_t&, std::uint16_t&) override { return false; }
  bool deleteObject(std::uint16_t, std::uint16_t) override { return false; }
  bool readObject(std::uint16_t classId, std::uint16_t, std::string& data) override {
    if (classId != classId_) return false;
    data = record;
    return true;
  }
  bool writeObject(std::uint16_t classId, std::uint16_t, const std::string& data) override {
    if (classId != classId_) return false;
    record = data;
    return true;
  }

  std::string record;

 private:
  std::uint16_t classId_;
};

}  // namespace vyxfuzz
