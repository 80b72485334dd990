// The safety circuit's configuration is whatever its stored record held:
// the first byte chooses whether the record is compressed, the rest is the
// record. Whatever the bytes, loading it never crashes; what is accepted
// leaves every time-out and period at 1 ms or more, and a loaded
// configuration writes a stored form that reads back to the same values.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "../storage/record_archive.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "serialization/seri/stored_values.h"
#include "storage/pla/class_class.h"

namespace {

constexpr std::uint16_t kClassId = 1501;

void check(bool rule) {
  if (!rule) std::abort();
}

// The circuit's stored values as the stored object they are.
using CStoredValues = SERI::TStoredValues<USSOM2::SUpperShaftSecurityValues>;

struct CStoredClass {
  CStoredClass(vyxfuzz::CRecordArchive& archive, bool compressed)
      : entry(nullptr, kClassId, "USS_CUpperShaftSecurity", "MachineConfig.oba", "", ".xml") {
    entry.setStoreCompressed(compressed);
    entry.setArchive(&archive);
  }
  PLA::CClassClass entry;
};

std::string bytesOf(CStoredValues& values) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream(&writer).doWriteObject(values);
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool compressed = (data[0] & 1) != 0;
  vyxfuzz::CRecordArchive archive(kClassId);
  archive.record.assign(reinterpret_cast<const char*>(data + 1), size - 1);
  CStoredValues first(USSOM2::CUpperShaftSecurity::kClassName);
  if (!CStoredClass(archive, compressed).entry.loadFromArchive(first.getObjectId(), &first)) return 0;
  const std::string stored = bytesOf(first);
  CStoredValues second(USSOM2::CUpperShaftSecurity::kClassName);
  SERI::CBinaryBufferReader reader(stored.data(), static_cast<std::int32_t>(stored.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(second);
  check(streamer.getState() == SERI::eStateOk && reader.isGood());
  check(bytesOf(second) == stored);
  (void)first.acceptValues();
  check(first.TimeOutUSS >= 1 && first.WaitRetriggerMs >= 1 && first.TimeWaitCtlMs >= 1 &&
        first.TimeOutMonoFlopMs >= 1);
  return 0;
}
