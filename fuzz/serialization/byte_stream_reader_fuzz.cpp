// Reads arbitrary bytes as a byte-stream object with references. Whatever the
// input, the reader must neither crash nor leak; an input that reads without
// failure must write back to bytes that read to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_types.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"

namespace {

int readRoot(const std::string& bytes, fuzztypes::CRoot& root) {
  SERI::TReferenceList references;
  SERI::CBinaryBufferReader reader;
  if (!bytes.empty()) reader.setBuffer(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader, &references);
  streamer.doReadObject(root);
  streamer.readReferences();
  return streamer.getState();
}

std::string writeRoot(fuzztypes::CRoot& root) {
  std::string bytes;
  SERI::TReferenceList references;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer, &references);
  streamer.doWriteObject(root);
  streamer.writeReferences();
  writer.flush();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztypes::registerTypes();
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzztypes::CRoot first;
  if (readRoot(input, first) != SERI::eStateOk) return 0;
  const std::string once = writeRoot(first);
  fuzztypes::CRoot second;
  if (readRoot(once, second) != SERI::eStateOk) std::abort();
  if (writeRoot(second) != once) std::abort();
  return 0;
}
