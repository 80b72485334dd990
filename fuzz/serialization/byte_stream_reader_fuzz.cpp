// Reads arbitrary bytes as a byte-stream object with references. Whatever the
// input, the reader must neither crash nor leak; an input that reads without
// failure must write back to bytes that read to the same bytes again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_target.h"
#include "round_trip.h"
#include "serialization/seri/byte_stream.h"

namespace byte_stream_reader_fuzz {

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

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  fuzztypes::checkRoundTrip(data, size, &readRoot, &writeRoot, 1);
  return 0;
}

VYX_FUZZ_TARGET(byte_stream_reader_fuzz, fuzzOneInput, nullptr);

}  // namespace byte_stream_reader_fuzz
