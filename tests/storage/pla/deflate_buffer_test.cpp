// Compressed buffers: typed values through zlib streams, stored or
// compressed, several streams in one string, and what a reader makes of
// streams that end, are cut short or damaged.
#include "storage/pla/deflate_buffer.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "support/trace_capture.h"

namespace deflate_buffer_test {
namespace {

// Tests count this text in the captured trace, so a count of one shows that the reader reported a
// failure and didn't repeat it.
constexpr const char* kReadFailed = "PLA::CInflateBufferReader failed - invalid data! z_err: ";

// Every typed value once, in the order the tests read them back.
template <class Writer>
void writeEveryType(Writer& writer) {
  writer.writeChar('c');
  // 200 doesn't fit a signed char, 54321 doesn't fit a signed 16-bit value and 3234567890 doesn't
  // fit a signed 32-bit one, so a mix-up of signed and unsigned would show.
  writer.writeUChar(200);
  writer.writeShort(-12345);
  writer.writeUShort(54321);
  writer.writeLong(-1234567890);
  writer.writeULong(3234567890u);
  // 1.5 and -2.25 have exact binary forms, which lets the read test compare them with plain
  // equality.
  writer.writeFloat(1.5f);
  writer.writeDouble(-2.25);
  writer.writeBool(true);
  writer.writeString("text");
  writer.writeCString("c text");
  std::uint8_t bytes[] = {1, 2, 3};
  BTI::CByteArray array;
  array.assign(bytes, 3);
  writer.writeByteArray(array);
  writer.writeByteArray(BTI::CByteArray());
  // Raw bytes carry no length in the stream, so the reader has to ask for exactly these 3.
  writer.writeRaw("raw", 3);
}

// The whole of one zlib stream at the start of the bytes; the bytes of the
// stream it took are added to `used`.
std::string inflateOne(const std::string& bytes, std::size_t& used) {
  // Value-initialising leaves the allocator hooks null, which makes zlib use its own allocation,
  // and gives inflateInit an empty input.
  z_stream stream{};
  EXPECT_EQ(inflateInit(&stream), Z_OK);
  // next_in may be declared without const, hence the cast; inflate reads the input and doesn't
  // write to it.
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  std::string out;
  int result = Z_OK;
  // Z_OK means that more may follow. Damaged input ends the loop with an error code, and input cut
  // short ends it with Z_BUF_ERROR once no progress is possible, so it can't spin forever.
  while (result == Z_OK) {
    char chunk[512];
    stream.next_out = reinterpret_cast<Bytef*>(chunk);
    stream.avail_out = sizeof(chunk);
    result = inflate(&stream, Z_NO_FLUSH);
    // avail_out is the room left over. A plain text of 1200 bytes arrives as 512, 512 and 176.
    out.append(chunk, sizeof(chunk) - stream.avail_out);
  }
  EXPECT_EQ(result, Z_STREAM_END) << "a complete zlib stream";
  // total_in stops at the end of this stream, so bytes behind it aren't counted. Adding instead of
  // assigning lets a caller sum over several streams.
  used += stream.total_in;
  inflateEnd(&stream);
  return out;
}

// Makes a stream with zlib alone, without the writer under test, so reader tests can choose the
// plain bytes freely, including ones that break off inside a value.
std::string zlibOf(const std::string& plain) {
  // compressBound gives the largest size the result can have. compress then overwrites it with the
  // real size, and the resize below cuts the string down to that.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string out(size, '\0');
  EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size,
                     reinterpret_cast<const Bytef*>(plain.data()), static_cast<uLong>(plain.size())),
            Z_OK);
  out.resize(size);
  return out;
}

TEST(DeflateBufferWriter, WritesTheByteStreamEncodingAsOneZlibStreamStoredOrCompressed) {
  std::string plain;
  {
    SERI::CBinaryBufferWriter binary(plain);
    writeEveryType(binary);
  }
  for (const bool compress : {true, false}) {
    std::string stream;
    {
      PLA::CDeflateBufferWriter writer(stream, compress);
      writeEveryType(writer);
      writer.flush();
      EXPECT_TRUE(writer.isGood());
      // The position counts compressed bytes in the target, not the plain bytes handed to the
      // writer.
      EXPECT_EQ(writer.getPosition(), static_cast<std::int32_t>(stream.size()));
    }
    std::size_t used = 0;
    EXPECT_EQ(inflateOne(stream, used), plain) << "compress " << compress;
    // The writer is already destroyed here. Had its destructor appended another stream, even an
    // empty one, the target would be longer than the one stream inflated.
    EXPECT_EQ(used, stream.size()) << "the destructor adds nothing after a flush";
  }
}

TEST(DeflateBufferWriter, TheDestructorCompletesAStreamNotFlushed) {
  std::string stream;
  { PLA::CDeflateBufferWriter(stream, true).writeString("left open"); }
  std::size_t used = 0;
  // The text is stored as a two-byte length, low byte first, then its 9 characters: 11 bytes. The
  // explicit 11 is needed because the literal holds a zero byte, at which the string would
  // otherwise end.
  EXPECT_EQ(inflateOne(stream, used), std::string("\x09\x00left open", 11));
}

TEST(DeflateBufferWriter, WritingAfterAFlushStartsASecondStreamInTheSameTarget) {
  std::string stream;
  PLA::CDeflateBufferWriter writer(stream, true);
  writer.writeLong(1);
  writer.flush();
  // The size after the first flush marks where the second stream has to begin.
  const std::size_t first = stream.size();
  writer.writeLong(2).writeLong(3);
  writer.flush();
  ASSERT_GT(stream.size(), first);
  std::size_t used = 0;
  EXPECT_EQ(inflateOne(stream, used), std::string("\1\0\0\0", 4));
  EXPECT_EQ(used, first);
  // Two longs of four bytes, low byte first. `used` already holds the first stream's length, so
  // after this call it must equal the whole target.
  EXPECT_EQ(inflateOne(stream.substr(first), used), std::string("\2\0\0\0\3\0\0\0", 8));
  EXPECT_EQ(used, stream.size());
}

TEST(DeflateBufferWriter, StreamsOfWholeChunksComeOutComplete) {
  // Stored blocks grow with their input byte by byte, so some size of input
  // gives a stream of exactly two chunks.
  bool met = false;
  for (std::size_t n = 8000; n < 8200 && !met; ++n) {
    std::string stream;
    const std::string plain(n, 'a');
    {
      // With compression off the output grows along with n, which is what lets the loop hit a
      // whole number of chunks. The closing brace destroys the writer and completes the stream
      // before its size is tested.
      PLA::CDeflateBufferWriter writer(stream, false);
      writer.writeRaw(plain.data(), static_cast<std::int32_t>(n));
    }
    if (stream.size() % PLA::CDeflateBufferWriter::kChunkSize != 0) continue;
    met = true;
    std::size_t used = 0;
    EXPECT_EQ(inflateOne(stream, used), plain);
    EXPECT_EQ(used, stream.size());
  }
  // Without this check the test would pass without having compared anything if no size in the
  // range fitted.
  EXPECT_TRUE(met) << "no input size gave whole chunks";
}

TEST(DeflateBufferWriter, NothingWrittenAndFlushedIsACompleteEmptyStream) {
  std::string stream;
  PLA::CDeflateBufferWriter(stream, true).flush();
  std::size_t used = 0;
  // Even with no plain bytes a zlib stream has a header and a checksum, so inflating must reach a
  // proper end and not run out of input.
  EXPECT_EQ(inflateOne(stream, used), "");

  vyxtest::CTraceCapture trace;
  PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  // The 7 is a marker: a failed read must leave the caller's variable as it was.
  std::int32_t value = 7;
  reader.readLong(value);
  EXPECT_EQ(value, 7);
  EXPECT_FALSE(reader.isGood());
  EXPECT_EQ(trace.count(kReadFailed), 1u);
}

TEST(DeflateBufferWriter, ATextTooLongOrAPositionChangeStopsTheWriter) {
  for (const bool byPosition : {false, true}) {
    vyxtest::CTraceCapture trace;
    std::string stream;
    {
      PLA::CDeflateBufferWriter writer(stream, true);
      writer.writeLong(5);
      if (byPosition) {
        writer.setPosition(0);
      } else {
        // 65536 is one more than the two-byte length in front of a text can express.
        writer.writeString(std::string(65536, 'z'));
      }
      EXPECT_FALSE(writer.isGood());
      // Flushing a writer that has failed must not finish the stream, and neither may the
      // destructor that runs right after. Otherwise a reader would take the partial data for a
      // complete block.
      writer.flush();
    }
    EXPECT_EQ(trace.count("operation setCurrentPos in DeflateBufferWriter not possible!"),
              byPosition ? 1u : 0u);
    std::size_t used = 0;
    // inflateOne can't be used here, as it expects a complete stream and would itself report a
    // failure.
    z_stream probe{};
    ASSERT_EQ(inflateInit(&probe), Z_OK);
    probe.next_in = reinterpret_cast<Bytef*>(stream.data());
    probe.avail_in = static_cast<uInt>(stream.size());
    // 16 bytes are ample for the one four-byte long written before the failure, so a result other
    // than Z_STREAM_END can't be blamed on lack of output room.
    char out[16];
    probe.next_out = reinterpret_cast<Bytef*>(out);
    probe.avail_out = sizeof(out);
    EXPECT_NE(inflate(&probe, Z_FINISH), Z_STREAM_END) << "no complete stream from a failed writer";
    inflateEnd(&probe);
    (void)used;
  }
}

TEST(InflateBufferReader, ReadsEveryTypedValueBack) {
  for (const bool compress : {true, false}) {
    std::string stream;
    {
      // No flush here: the reader gets a stream completed by the writer's destructor.
      PLA::CDeflateBufferWriter writer(stream, compress);
      writeEveryType(writer);
    }
    PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
    char c = 0;
    std::uint8_t uc = 0;
    std::int16_t s = 0;
    std::uint16_t us = 0;
    std::int32_t l = 0;
    std::uint32_t ul = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    std::string text;
    std::string cText;
    BTI::CByteArray array;
    BTI::CByteArray empty;
    char raw[3] = {};
    // The reads follow the order of writeEveryType. The stream holds no type marks that could
    // reveal a swapped pair, so both lists have to change together.
    reader.readChar(c).readUChar(uc).readShort(s).readUShort(us).readLong(l).readULong(ul);
    // readString serves for both texts, because writeString and writeCString leave the same
    // encoding.
    reader.readFloat(f).readDouble(d).readBool(b).readString(text).readString(cText);
    reader.readByteArray(array).readByteArray(empty);
    EXPECT_EQ(reader.readRaw(raw, 3), 3);
    EXPECT_TRUE(reader.isGood());
    EXPECT_EQ(c, 'c');
    EXPECT_EQ(uc, 200);
    EXPECT_EQ(s, -12345);
    EXPECT_EQ(us, 54321);
    EXPECT_EQ(l, -1234567890);
    EXPECT_EQ(ul, 3234567890u);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(d, -2.25);
    EXPECT_TRUE(b);
    EXPECT_EQ(text, "text");
    EXPECT_EQ(cText, "c text");
    ASSERT_EQ(array.getSize(), 3);
    EXPECT_EQ(array.getDataPtr()[2], 3);
    EXPECT_EQ(empty.getSize(), 0);
    EXPECT_EQ(std::string(raw, 3), "raw");
    EXPECT_EQ(reader.getPosition(), static_cast<std::int32_t>(stream.size()))
        << "the whole block consumed, trailer included";
  }
}

TEST(InflateBufferReader, ReadingAValuePastTheEndOfTheStreamFails) {
  vyxtest::CTraceCapture trace;
  const std::string stream = zlibOf(std::string("\x01\x02\x03\x04", 4));
  PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  std::uint32_t value = 0;
  reader.readULong(value);
  // Bytes 01 02 03 04 are taken low byte first, giving 0x04030201.
  EXPECT_EQ(value, 0x04030201u);
  EXPECT_TRUE(reader.isGood());
  // Reading the last value already brings the reader to the end of the stream; no further read is
  // needed to find out.
  EXPECT_EQ(reader.getStatus(), Z_STREAM_END);
  EXPECT_TRUE(reader.endsHere());
  char raw = 0;
  // At the end, raw and typed reads differ: a raw read returns 0 and the reader stays good, while
  // the typed read below fails and sets Z_STREAM_ERROR.
  EXPECT_EQ(reader.readRaw(&raw, 1), 0) << "raw bytes: nothing is left";
  EXPECT_TRUE(reader.isGood());
  char more = 'x';
  reader.readChar(more);
  EXPECT_EQ(more, 'x');
  EXPECT_EQ(reader.getStatus(), Z_STREAM_ERROR);
  EXPECT_FALSE(reader.isGood());
  EXPECT_EQ(trace.count(kReadFailed), 1u);
  EXPECT_EQ(reader.readRaw(&raw, 1), 0) << "nothing after a failure";
  // The count is unchanged, so a read after a failure stays silent and doesn't report a second
  // time.
  EXPECT_EQ(trace.count(kReadFailed), 1u);
}

TEST(InflateBufferReader, AValueOrByteArrayTheStreamEndsInsideOfFails) {
  struct SCase {
    const char* name;
    std::string plain;
    bool byteArray;
  };
  // The second literal is split because a hex escape takes as many hex digits as follow, and the a
  // and b would become part of it. Its bytes announce a length of 5 and deliver 2.
  const std::vector<SCase> cases = {
      {"a long of 3 bytes", std::string("\x01\x02\x03", 3), false},
      {"a byte array of 5 with 2 bytes", std::string("\x05\x00" "ab", 4), true},
  };
  for (const SCase& c : cases) {
    vyxtest::CTraceCapture trace;
    const std::string stream = zlibOf(c.plain);
    PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
    if (c.byteArray) {
      BTI::CByteArray array;
      reader.readByteArray(array);
    } else {
      std::int32_t value = 7;
      reader.readLong(value);
      // The three bytes that did arrive must not leak into the value.
      EXPECT_EQ(value, 7) << c.name;
    }
    EXPECT_FALSE(reader.isGood()) << c.name;
    EXPECT_EQ(trace.count(kReadFailed), 1u) << c.name;
  }
}

// Raw bytes at the end of a stream, read as a stored object's reader takes
// them: pieces of 2048 until a short one. Every length comes back whole and
// the reader stays good, whether the last piece is short or whole.
TEST(InflateBufferReader, RawBytesReadInPiecesComeBackWholeAndLeaveTheReaderGood) {
  constexpr std::int32_t kPiece = 2048;
  // The lengths sit around the piece size: one below, equal and one above, two whole pieces at
  // 4096, and 65537, which a 16-bit count couldn't hold.
  constexpr std::array<std::int32_t, 10> kLengths = {0, 1, 10, 2047, 2048, 2049, 3000, 4096, 5000, 65537};
  for (const std::int32_t length : kLengths) {
    std::string bytes(static_cast<std::size_t>(length), '\0');
    // i * 7 alone repeats every 256 bytes, so all pieces would look alike. Adding i / 251 shifts
    // the pattern: byte 0 is 0 but byte 2048 is 8, and a piece lost, doubled or swapped is
    // noticed.
    for (std::int32_t i = 0; i < length; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    std::string stream;
    {
      PLA::CDeflateBufferWriter writer(stream, true);
      writer.writeString("head");
      writer.writeRaw(bytes.data(), length);
    }
    vyxtest::CTraceCapture trace;
    PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
    std::string head;
    reader.readString(head);
    EXPECT_EQ(head, "head") << length;
    std::string back;
    char piece[kPiece];
    std::int32_t got = 0;
    // A length of 5000 comes as 2048, 2048 and 904. A length of 4096 comes as 2048, 2048 and then
    // 0, and that last empty read must not count as a failure.
    do {
      got = reader.readRaw(piece, kPiece);
      // A negative count would turn into a huge size in the cast, so it is raised to 0 first.
      back.append(piece, static_cast<std::size_t>(std::max(got, 0)));
    } while (got == kPiece);
    EXPECT_EQ(back.size(), bytes.size()) << length;
    EXPECT_TRUE(back == bytes) << length;
    EXPECT_TRUE(reader.isGood()) << length;
    EXPECT_EQ(trace.count(kReadFailed), 0u) << length;
  }
}

TEST(InflateBufferReader, DecodesBoolsAndTextsByTheirBytes) {
  struct SCase {
    const char* name;
    std::string plain;
    bool boolean;
    std::string text;
    bool good;
  };
  // The plain bytes are a two-byte bool, then a text with its two-byte length. The last case
  // announces 9 characters and has 3.
  const std::vector<SCase> cases = {
      {"any non-zero bool is true", std::string("\x02\x00\x00\x00", 4), true, "", true},
      {"zero bool, empty text", std::string("\x00\x00\x00\x00", 4), false, "", true},
      {"text", std::string("\x01\x00\x03\x00" "abc", 7), true, "abc", true},
      {"text cut short", std::string("\x01\x00\x09\x00" "abc", 7), true, "", false},
  };
  for (const SCase& c : cases) {
    vyxtest::CTraceCapture trace;
    const std::string stream = zlibOf(c.plain);
    PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
    // Both variables start with something other than the expected result, so a read that did
    // nothing is caught. A text cut short comes back empty, whereas a failed readLong leaves its
    // variable alone.
    bool boolean = !c.boolean;
    std::string text = "before";
    reader.readBool(boolean).readString(text);
    EXPECT_EQ(boolean, c.boolean) << c.name;
    EXPECT_EQ(text, c.text) << c.name;
    EXPECT_EQ(reader.isGood(), c.good) << c.name;
  }
}

TEST(InflateBufferReader, DamagedOrShortBlocksMakeItNotGood) {
  const std::string stream = zlibOf(std::string(100, 'y') + "tail");
  std::string damaged = stream;
  // A zlib stream ends in a four-byte checksum of the plain data. The second last byte lies inside
  // it, so the compressed data itself remains intact and the checksum alone is wrong.
  damaged[damaged.size() - 2] = static_cast<char>(damaged[damaged.size() - 2] ^ 0x55);
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cut in half", stream.substr(0, stream.size() / 2)},
      {"checksum damaged", damaged},
      {"no zlib header", "not a stream at all"},
      {"empty", ""},
  };
  for (const auto& [name, bytes] : cases) {
    vyxtest::CTraceCapture trace;
    PLA::CInflateBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    // 104 is the full plain length, 100 times y plus the 4 of "tail", so the read asks for all
    // that an undamaged stream would give.
    std::string block(104, '\0');
    const std::int32_t read = reader.readRaw(block.data(), 104);
    const bool whole = reader.isGood() && reader.endsHere();
    EXPECT_FALSE(read == 104 && whole) << name;
    EXPECT_FALSE(reader.isGood()) << name;
    EXPECT_GE(trace.count(kReadFailed), 1u) << name;
  }
}

TEST(InflateBufferReader, APositionChangeOnlyWarns) {
  vyxtest::CTraceCapture trace;
  const std::string stream = zlibOf(std::string("\x05\x00\x06\x00", 4));
  PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  std::uint16_t first = 0;
  std::uint16_t second = 0;
  reader.readUShort(first);
  reader.setPosition(0);
  reader.readUShort(second);
  EXPECT_TRUE(reader.isGood());
  EXPECT_EQ(first, 5);
  // Had the position really gone back to 0, this would read 5 again. The 6 shows that reading
  // simply carried on.
  EXPECT_EQ(second, 6);
  EXPECT_EQ(trace.count("operation setCurrentPos in InflateBufferReader not possible!"), 1u);
}

TEST(InflateBufferReader, BoundsTheBytesToComeSoThatADamagedCountIsRefused) {
  // A collection count of two thousand million in a stream of a few bytes.
  const std::string stream = zlibOf(std::string("\x00\x00\x00\x7F", 4));
  PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  // Before reading, the remaining size is an estimate from above, not the exact 4 bytes to come.
  // It still has to lie below the count of 0x7F000000 for a comparison of the two to expose the
  // count.
  EXPECT_GT(reader.getRemaining(), 4);
  EXPECT_LT(reader.getRemaining(), 0x7F000000);
  std::int32_t count = 0;
  reader.readLong(count);
  EXPECT_EQ(reader.getRemaining(), 0) << "the stream has ended";
}

// One object with a few attributes, for a whole streamer pass.
class CSample final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CSample"; }
  // Writing and reading both go through this one list, so the order of the attributes is the same
  // in both directions. They point at the members, which lets a read fill the object in place.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::string> name("Name", &name_);
    SERI::CSimpleAttribute<std::int32_t> count("Count", &count_);
    context.addSimple(name);
    context.addSimple(count);
  }
  // The id isn't among the described attributes; the streamers carry it through these two methods,
  // and the test checks that it arrives.
  std::uint16_t getObjectId() const override { return id_; }
  void setObjectId(std::uint16_t id) override { id_ = id; }

  std::string name_;
  std::int32_t count_ = 0;
  std::uint16_t id_ = 0;
};

TEST(CompressedBuffers, CarryAnObjectThroughTheByteStreamers) {
  CSample written;
  written.name_ = std::string(5000, 'n');
  written.count_ = 42;
  written.id_ = 9;
  std::string stream;
  {
    PLA::CDeflateBufferWriter writer(stream, true);
    SERI::CObj2ByteStream streamer(&writer);
    streamer.doWriteObject(written);
    streamer.flush();
    EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  }
  // Measured after the writer is destroyed, so the stream is complete. 5000 equal characters
  // shrink to under 200 bytes only if compression took place.
  EXPECT_LT(stream.size(), 200u);
  PLA::CInflateBufferReader reader(stream.data(), static_cast<std::int32_t>(stream.size()));
  SERI::CByteStream2Obj streamer(&reader);
  // A fresh object with an empty name and zeros, so the values checked below can only have come
  // from the stream.
  CSample read;
  streamer.doReadObject(read);
  EXPECT_EQ(streamer.getState(), SERI::eStateOk);
  EXPECT_EQ(read.name_, written.name_);
  EXPECT_EQ(read.count_, 42);
  EXPECT_EQ(read.id_, 9);
}

}  // namespace
}  // namespace deflate_buffer_test
