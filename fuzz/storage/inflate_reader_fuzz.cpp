// A compressed buffer is whatever an archive record or the EEPROM held:
// whatever its bytes, the inflate reader reads typed values from it without
// a crash, never delivers more than it was asked for, keeps its bound of the
// bytes to come, and once not good delivers nothing. A stream that reads to
// its end is written again by the deflate writer to one that reads the same.
// Any broken rule aborts, which the fuzzer reports.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_target.h"
#include "serialization/bti/byte_array.h"
#include "storage/pla/deflate_buffer.h"

namespace inflate_reader_fuzz {

namespace {

void check(bool rule) {
  if (!rule) std::abort();
}

// What the values read were, as one string; the reader's pattern of values
// comes from the seed byte.
std::string readValues(const std::uint8_t* data, std::size_t size, std::uint8_t seed) {
  PLA::CInflateBufferReader reader(data, static_cast<std::int32_t>(size));
  std::string seen;
  for (int i = 0; i < 64 && reader.isGood(); ++i) {
    const std::int32_t before = reader.getRemaining();
    check(before >= 0);
    switch ((seed >> (i % 4)) % 5) {
      case 0: {
        std::string text;
        reader.readString(text);
        check(text.size() <= 0xFFFF);
        seen += text;
        break;
      }
      case 1: {
        std::int32_t value = 0;
        reader.readLong(value);
        seen += std::to_string(value);
        break;
      }
      case 2: {
        BTI::CByteArray bytes;
        reader.readByteArray(bytes);
        if (bytes.getDataPtr() != nullptr) {
          seen.append(reinterpret_cast<const char*>(bytes.getDataPtr()), bytes.getSize());
        }
        break;
      }
      case 3: {
        bool flag = false;
        reader.readBool(flag);
        seen += flag ? '1' : '0';
        break;
      }
      default: {
        char raw[37];
        const std::int32_t n = reader.readRaw(raw, sizeof(raw));
        check(n >= 0 && n <= static_cast<std::int32_t>(sizeof(raw)));
        seen.append(raw, static_cast<std::size_t>(n));
        break;
      }
    }
  }
  if (!reader.isGood()) {
    char more[8];
    check(reader.readRaw(more, sizeof(more)) == 0);
  }
  return seen;
}

}  // namespace

// The whole plain content of the zlib stream at the start of the bytes, as
// zlib itself gives it; false when they hold no whole stream.
bool zlibInflate(const std::uint8_t* data, std::size_t size, std::string& plain) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return false;
  stream.next_in = const_cast<Bytef*>(data);
  stream.avail_in = static_cast<uInt>(size);
  int result = Z_OK;
  while (result == Z_OK && plain.size() < (1u << 20)) {
    char chunk[4096];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof(chunk);
    result = inflate(&stream, Z_NO_FLUSH);
    plain.append(chunk, sizeof(chunk) - stream.avail_out);
  }
  inflateEnd(&stream);
  return result == Z_STREAM_END;
}

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  (void)readValues(data + 1, size - 1, data[0]);
  std::string plain;
  if (!zlibInflate(data + 1, size - 1, plain)) return 0;
  // The reader gives what zlib gives, and the stream ends there.
  PLA::CInflateBufferReader reader(data + 1, static_cast<std::int32_t>(size - 1));
  // Its bound of what is to come holds.
  check(reader.getRemaining() >= static_cast<std::int32_t>(plain.size()));
  std::string read(plain.size(), '\0');
  if (!plain.empty()) {
    check(reader.readRaw(read.data(), static_cast<std::int32_t>(read.size())) ==
          static_cast<std::int32_t>(read.size()));
  }
  check(read == plain);
  check(reader.endsHere());
  // Compressed again by the writer, the bytes read the same.
  std::string again;
  {
    PLA::CDeflateBufferWriter writer(again, true);
    if (!plain.empty()) writer.writeRaw(plain.data(), static_cast<std::int32_t>(plain.size()));
    writer.flush();
    check(writer.isGood());
  }
  std::string back;
  check(zlibInflate(reinterpret_cast<const std::uint8_t*>(again.data()), again.size(), back));
  check(back == plain);
  return 0;
}

VYX_FUZZ_TARGET(inflate_reader_fuzz, fuzzOneInput, nullptr);

}  // namespace inflate_reader_fuzz
