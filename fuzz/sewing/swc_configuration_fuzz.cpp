// The sewing controller's configuration is whatever its stored record held:
// the first byte chooses whether the record is compressed, the rest is the
// record. Whatever the bytes, loading it never crashes; a configuration
// that loads writes a stored form that reads back to the same values, bit
// for bit. Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../storage/record_archive.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "storage/pla/class_class.h"

namespace {

constexpr std::uint16_t kClassId = 40;

void check(bool rule) {
  if (!rule) std::abort();
}

struct CStoredClass {
  CStoredClass(vyxfuzz::CRecordArchive& archive, bool compressed)
      : entry(nullptr, kClassId, "SWC::CSWCCONFIGURATION", "SwcConfiguration.oba", "", ".xml") {
    entry.setStoreCompressed(compressed);
    entry.setArchive(&archive);
  }
  PLA::CClassClass entry;
};

// The stored form of every value, bit for bit.
std::string bytesOf(SWC::CSwcConfiguration& configuration) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream(&writer).doWriteObject(configuration);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  vyxfuzz::CRecordArchive archive(kClassId);
  archive.record.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  SWC::CSwcConfiguration first;
  if (!CStoredClass(archive, compressed).entry.loadFromArchive(first.getObjectId(), &first)) return 0;
  const std::string stored = bytesOf(first);
  SWC::CSwcConfiguration second;
  SERI::CBinaryBufferReader reader(stored.data(), static_cast<std::int32_t>(stored.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(second);
  check(streamer.getState() == SERI::eStateOk && reader.isGood());
  check(bytesOf(second) == stored);
  return 0;
}
