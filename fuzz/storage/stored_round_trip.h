// Fuzz support of the stored-object targets: the fuzzer's bytes loaded as
// the one stored record of a class, and the rule every loaded object keeps:
// its stored form reads back into a fresh object that writes the same bytes.
// A broken rule aborts, which the fuzzer reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "record_archive.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/pla/class_class.h"

namespace vyxfuzz {

// The stored form of the object, bit for bit.
inline std::string storedBytesOf(SERI::IComplexType& object) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream(&writer).doWriteObject(object);
  return bytes;
}

// Loads `size` bytes at `data` as the record of the class (`classId`, named
// as `first` names itself, in the archive `archiveName`) into `first`; false
// when it does not load. A loaded object's stored form must read back into
// `second` and write the same bytes.
inline bool loadAndRoundTrip(std::uint16_t classId, const char* archiveName, const std::uint8_t* data,
                             std::size_t size, bool compressed, SERI::IComplexType& first,
                             SERI::IComplexType& second) {
  CRecordArchive archive(classId);
  archive.record.assign(reinterpret_cast<const char*>(data), size);
  PLA::CClassClass entry(nullptr, classId, first.getClassName(), archiveName, "", ".xml");
  entry.setStoreCompressed(compressed);
  entry.setArchive(&archive);
  if (!entry.loadFromArchive(first.getObjectId(), &first)) return false;
  const std::string stored = storedBytesOf(first);
  SERI::CBinaryBufferReader reader(stored.data(), static_cast<std::int32_t>(stored.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(second);
  check(streamer.getState() == SERI::eStateOk && reader.isGood());
  check(storedBytesOf(second) == stored);
  return true;
}

}  // namespace vyxfuzz
