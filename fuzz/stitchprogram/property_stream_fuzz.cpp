// Reads arbitrary bytes as a stored property stream (the byte count, then
// that many bytes: one parameter layer of a pattern as the stitch supply
// stores it), then takes a setting out of what it read. Whatever the input,
// reading may not crash, assert, leak, read past the stored count or leave
// a parameter set, parameter or value behind in its pool. A stream that
// reads holds exactly its count of bytes and writes back to the bytes it was
// read from; one that does not read holds nothing. Taking a setting out of a
// buffer that does not read leaves it as it was; one that reads is rewritten
// into a buffer that reads again.
// Any broken rule aborts, which the fuzzer reports.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "live_objects.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "stitchprogram/supply/rez/property_stream.h"

namespace property_stream_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

std::string written(REZ::CPropertyStream& stream) {
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream streamer(&writer);
    stream.write(streamer);
    streamer.flush();
    check(streamer.getState() == SERI::eStateOk);
  }
  return bytes;
}

void exercise(const std::string& input) {
  REZ::CPropertyStream stream;
  SERI::CBinaryBufferReader reader(input.data(), static_cast<std::int32_t>(input.size()));
  SERI::CByteStream2Obj streamer(&reader);
  stream.read(streamer);
  const bool good = SERI::canContinue(streamer);
  if (!good) {
    check(stream.getBuffer().empty());
    check(stream.getLength() == 0);
    return;
  }
  check(stream.getBuffer().size() == stream.getLength());
  check(reader.getPosition() == static_cast<std::int32_t>(4 + stream.getLength()));
  check(input.compare(0, 4 + stream.getLength(), written(stream)) == 0);

  // The id to take out: one a stored list may well hold.
  const std::int32_t id = static_cast<unsigned char>(input[input.size() - 1]) % 64;
  const std::string before = stream.getBuffer();
  if (!stream.removeSetting(id)) {
    check(stream.getBuffer() == before);
    return;
  }
  check(stream.removeSetting(id));
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const auto live = fuzzlive::liveObjects();
  exercise(std::string(reinterpret_cast<const char*>(data), size));
  check(fuzzlive::liveObjects() == live);
  return 0;
}

VYX_FUZZ_TARGET(property_stream_fuzz, fuzzOneInput, nullptr);

}  // namespace property_stream_fuzz
