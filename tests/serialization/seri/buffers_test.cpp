/*
 * Pins down the exact bytes, positions and states of the buffer writers and readers in their
 * binary and text forms. The writers stage small values and hand them to a target string in
 * pieces, so a test has to flush or end the writer before it looks at the whole result. The
 * readers keep a good state until a read fails, and a failed number read leaves its target alone.
 * The last group reads through an 8192-byte window over a file object held in memory, with
 * contents whose values reveal their own offset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/utilities.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace buffers_test {
namespace {

// --- writers ---

class CCountingCallback final : public SERI::IStringBufferCB {
 public:
  // Keeps a reference to the target, so the string must outlive the callback.
  explicit CCountingCallback(std::string& target) : target_(target) {}
  void onBufferFull() override {
    ++calls;
    sizes.push_back(target_.size());
  }
  int calls = 0;
  std::vector<std::size_t> sizes;

 private:
  std::string& target_;
};

// 496 bytes are 124 values of 4 bytes. After 300 values, 992 bytes have been handed over in two
// spills and 208 are still staged; the flush brings the target to 1200.
TEST(BinaryBufferWriter, ValuesReachTheTargetInSpillsOf496) {
  std::string target;
  SERI::CBinaryBufferWriter writer(target);
  std::vector<std::size_t> seen;
  for (std::int32_t i = 0; i < 300; ++i) {
    writer.writeLong(i);
    seen.push_back(target.size());
    // The position counts staged bytes as well, so it moves with each value while the target grows
    // in steps.
    EXPECT_EQ(writer.getPosition(), 4 * (i + 1));
  }
  // The 125th value finds 496 bytes staged and hands them over first.
  EXPECT_EQ(seen[123], 0u);
  EXPECT_EQ(seen[124], 496u);
  EXPECT_EQ(seen[247], 496u);
  EXPECT_EQ(seen[248], 992u);
  EXPECT_EQ(target.size(), 992u);
  writer.flush();
  EXPECT_EQ(target.size(), 1200u);
  std::int32_t last = 0;
  // The last value starts at 1200 - 4 = 1196.
  std::memcpy(&last, target.data() + 1196, 4);
  EXPECT_EQ(last, 299);
}

TEST(BinaryBufferWriter, CallbackRunsOnSpillsAndRawWritesNeverOnFlush) {
  std::string target;
  CCountingCallback callback(target);
  SERI::CBinaryBufferWriter writer(target, &callback, 1000);
  const std::string block(600, 'x');
  writer.writeString(block);  // 602 bytes: below the threshold
  EXPECT_EQ(callback.calls, 0);
  writer.writeBytes(block.data(), 600);  // raw write: target 1202
  EXPECT_EQ(callback.calls, 1);
  writer.writeLong(1);
  // The target passes the threshold of 1000 again here and reaches 1206, yet no call may follow: a
  // callback that itself flushes the writer would otherwise be entered again.
  writer.flush();  // flush never notifies
  EXPECT_EQ(callback.calls, 1);
  EXPECT_EQ(target.size(), 1206u);
}

// An owner that writes its target out from the callback flushes the writer
// first, as the buffered file writer does.
class CDrainingCallback final : public SERI::IStringBufferCB {
 public:
  CDrainingCallback(std::string& target, std::string& drained) : target_(target), drained_(drained) {}
  // The flush comes first so that staged bytes join the target behind the earlier ones. Draining
  // and clearing before it would leave them for a later round.
  void onBufferFull() override {
    writer->flush();
    drained_ += target_;
    target_.clear();
  }
  // Set after construction, because the writer needs the callback in its constructor and the
  // callback needs the writer. It must be set before the first value is written.
  BTI::ITypedWriter* writer = nullptr;

 private:
  std::string& target_;
  std::string& drained_;
};

TEST(BinaryBufferWriter, FlushFromTheCallbackHandsEveryByteOverOnce) {
  std::string target;
  std::string drained;
  CDrainingCallback callback(target, drained);
  SERI::CBinaryBufferWriter writer(target, &callback, 1000);
  callback.writer = &writer;
  for (std::int32_t i = 0; i < 1000; ++i) writer.writeLong(i);
  writer.flush();
  // The last flush does not notify, so what it put into the target has to be collected by hand.
  drained += target;
  ASSERT_EQ(drained.size(), 4000u);
  for (std::int32_t i = 0; i < 1000; ++i) {
    std::int32_t value = -1;
    std::memcpy(&value, drained.data() + 4 * i, 4);
    // Comparing each value with its index finds lost, doubled and swapped bytes alike, which the
    // total of 4000 alone would not.
    ASSERT_EQ(value, i) << "at " << i;
  }
}

TEST(BinaryBufferWriter, SetPositionOnlyWarns) {
  vyxtest::CTraceCapture trace;
  std::string target;
  SERI::CBinaryBufferWriter writer(target);
  writer.writeLong(5);
  writer.setPosition(0);
  // The request to go back to 0 is ignored: the position stays behind the 4 bytes written.
  EXPECT_EQ(writer.getPosition(), 4);
  EXPECT_EQ(trace.count("SERI/Warning/Default> operation setCurrentPos in BinaryBufferWriter depreciated!"), 1u);
}

// The binary form stores a text's length in 16 bits, so 65535 is the longest that fits. One
// character more raises an assertion instead of writing a wrapped length.
TEST(BinaryBufferWriter, TextLongerThan65535IsACallersError) {
  std::string target;
  SERI::CBinaryBufferWriter writer(target);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { writer.writeString(std::string(65536, 'a')); }),
            "seri/defaultconfig/cbinarybufferwriter");
}

TEST(StringBufferWriter, PrintsValuesAsTheTextFormWants) {
  struct Case {
    const char* label;
    void (*write)(BTI::ITypedWriter&);
    const char* expected;
  };
  // Numbers are followed by a blank, which separates them for the reader. Strings get quotes, with
  // inner quotes and backslashes escaped, and a char is written bare. The exponent has three
  // digits, while C's %e asks for at least two.
  static constexpr std::array<Case, 9> cases{{
      {"long", [](BTI::ITypedWriter& w) { w.writeLong(-5); }, "-5 "},
      {"bool", [](BTI::ITypedWriter& w) { w.writeBool(true); }, "1 "},
      {"string", [](BTI::ITypedWriter& w) { w.writeString("a\"b"); }, "\"a\\\"b\""},
      {"char", [](BTI::ITypedWriter& w) { w.writeChar('x'); }, "x"},
      {"double", [](BTI::ITypedWriter& w) { w.writeDouble(1.5); }, "1.500000e+000 "},
      {"float", [](BTI::ITypedWriter& w) { w.writeFloat(-2.0f); }, "-2.000000e+000 "},
      {"ushort", [](BTI::ITypedWriter& w) { w.writeUShort(65535); }, "65535 "},
      {"cstring", [](BTI::ITypedWriter& w) { w.writeCString("\\"); }, "\"\\\\\""},
      {"byte array without buffer", [](BTI::ITypedWriter& w) { w.writeByteArray(BTI::CByteArray()); },
       "\"\""},
  }};
  for (const Case& c : cases) {
    std::string target;
    {
      // The writer is not flushed explicitly; the end of its scope has to bring the staged text
      // into target.
      SERI::CStringBufferWriter writer(target);
      c.write(writer);
    }
    EXPECT_EQ(target, c.expected) << c.label;
  }
}

TEST(StringBufferWriter, LongByteArrayIsBase64InLinesInsideQuotes) {
  std::string target;
  {
    SERI::CStringBufferWriter writer(target);
    // 58 zero bytes: the first 57 encode to 76 characters, a full line, and the one left over
    // becomes AA== on the next.
    writer.writeByteArray(BTI::CByteArray(58));
  }
  EXPECT_EQ(target, "\"" + std::string(76, 'A') + "\r\nAA==\"");
}

// --- readers ---

TEST(BinaryBufferReader, ShortInputLeavesTheTargetTracesOnceAndRecovers) {
  vyxtest::CTraceCapture trace;
  const char data[2] = {1, 2};
  SERI::CBinaryBufferReader reader(data, 2);
  std::int32_t value = 77;
  // A long needs 4 bytes and there are 2. The first attempt fails and traces; the second finds the
  // reader already not good and stays silent, hence the single trace.
  reader.readLong(value);
  reader.readLong(value);
  EXPECT_EQ(value, 77);
  EXPECT_FALSE(reader.isGood());
  EXPECT_EQ(trace.count("CBinaryBufferReader::checkForRead tried to read behind end!"), 1u);
  reader.setPosition(0);
  EXPECT_TRUE(reader.isGood());
  std::int16_t small = 0;
  reader.readShort(small);
  // Bytes 1 and 2 with the low byte first.
  EXPECT_EQ(small, 0x0201);
  EXPECT_TRUE(reader.isGood());  // a value read that ends at the end keeps it good
}

TEST(BinaryBufferReader, RawReadThatEndsAtTheEndKeepsItGood) {
  const char data[5] = {3, 0, 'a', 'b', 'c'};
  SERI::CBinaryBufferReader reader(data, 5);
  std::string text;
  reader.readString(text);
  EXPECT_EQ(text, "abc");
  EXPECT_TRUE(reader.isGood());
  EXPECT_EQ(reader.getRemaining(), 0);
  char more = 0;
  // Good means that no read has failed, not that bytes remain. The state changes with this first
  // read beyond the end.
  EXPECT_EQ(reader.readRaw(&more, 1), 0);
  EXPECT_FALSE(reader.isGood());
}

// The held bytes are the rest of the buffer; skipping some is reading them,
// up to the end, which keeps the reader good as a read that ends there does.
TEST(BinaryBufferReader, HeldBytesAreTheRestAndSkippingThemReadsThem) {
  const std::uint8_t data[6] = {1, 2, 3, 4, 5, 6};
  SERI::CBinaryBufferReader reader(data, 6);
  std::uint8_t first = 0;
  reader.readUChar(first);
  const std::uint8_t* held = nullptr;
  // One of six bytes has been read, so five are held, and the pointer leads straight into the
  // caller's array without a copy.
  ASSERT_EQ(reader.peekHeld(held), 5);
  EXPECT_EQ(held, data + 1);
  reader.skipHeld(3);
  EXPECT_EQ(reader.getPosition(), 4);
  std::uint8_t next = 0;
  reader.readUChar(next);
  // Position 1 plus 3 skipped is 4, where the value 5 lies.
  EXPECT_EQ(next, 5);
  ASSERT_EQ(reader.peekHeld(held), 1);
  EXPECT_EQ(*held, 6);
  reader.skipHeld(1);
  EXPECT_TRUE(reader.isGood());
  EXPECT_EQ(reader.peekHeld(held), 0);
  EXPECT_EQ(reader.readRaw(&next, 1), 0);
  EXPECT_FALSE(reader.isGood());
  // Cleared so that the last check can tell whether peekHeld touches the pointer when it returns
  // 0.
  held = nullptr;
  // 7 lies beyond the six bytes, so the seek itself makes the reader not good.
  reader.setPosition(7);
  EXPECT_EQ(reader.peekHeld(held), 0);  // not good: none held
  EXPECT_EQ(held, nullptr);
}

// Reading too far is a matter of input and sets the state, but skipping more than peekHeld offered
// is a misuse and asserts.
TEST(BinaryBufferReader, SkippingMoreThanIsHeldIsACallersError) {
  const std::uint8_t data[2] = {1, 2};
  SERI::CBinaryBufferReader reader(data, 2);
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { reader.skipHeld(3); }), "seri/defaultconfig/cbinarybufferreader");
}

// The prefix claims 9 characters and 2 follow. Unlike a number, a string target does not keep its
// old value but receives what was there.
TEST(BinaryBufferReader, TextLongerThanTheInputIsCutAndNotGood) {
  const char data[4] = {9, 0, 'a', 'b'};
  SERI::CBinaryBufferReader reader(data, 4);
  std::string text = "old";
  reader.readString(text);
  EXPECT_EQ(text, "ab");
  EXPECT_EQ(reader.getRemaining(), 0);
  EXPECT_FALSE(reader.isGood());
}

TEST(BinaryBufferReader, NullBufferIsACallersError) {
  SERI::CBinaryBufferReader reader;
  EXPECT_FALSE(reader.isGood());
  // A null pointer with a length above zero asserts, whereas a reader without a buffer is merely
  // not good.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { reader.setBuffer(nullptr, 3); }),
            "seri/defaultconfig/cbinarybufferreader");
}

TEST(StringBufferReader, ReadsNumbersAndStopsBeforeTheLastBlank) {
  const std::string text = "12 -3 ";
  SERI::CStringBufferReader reader(text.data(), 6);
  std::int32_t a = 0;
  std::int32_t b = 0;
  reader.readLong(a).readLong(b);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -3);
  // The second number covers offsets 3 and 4; the blank at 5 is left unread, which keeps the
  // reader good.
  EXPECT_EQ(reader.getPosition(), 5);
  EXPECT_TRUE(reader.isGood());
}

TEST(StringBufferReader, ReadsTheThreeDigitExponentAndOthers) {
  const std::string text = "1.500000e+000 -2.5e-5 +4 inf 7";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  double a = 0;
  double b = 0;
  float c = 0;
  double d = 0;
  std::uint16_t e = 0;
  // Covers forms beyond those the writer tests print: a short exponent, a leading plus, inf, and a
  // number that ends with the text and has no blank behind it.
  reader.readDouble(a).readDouble(b).readFloat(c).readDouble(d).readUShort(e);
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, -2.5e-5);
  EXPECT_EQ(c, 4.0f);
  EXPECT_TRUE(std::isinf(d));
  EXPECT_EQ(e, 7);
  EXPECT_FALSE(reader.hasBadFormat());
}

TEST(StringBufferReader, NoNumberKeepsTheTargetAndIsBadFormat) {
  const std::string text = " x1";
  SERI::CStringBufferReader reader(text.data(), 3);
  std::int16_t v = 4;
  // The leading blank is skipped; the x after it can't begin a number.
  reader.readShort(v);
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(reader.hasBadFormat());
  EXPECT_FALSE(reader.isGood());
}

// Running out of text while skipping blanks counts as the end of input, so a caller can tell it
// from a malformed number by hasBadFormat.
TEST(StringBufferReader, OnlyBlanksLeftIsTheEndNotABadFormat) {
  const std::string text = "5   ";
  SERI::CStringBufferReader reader(text.data(), 4);
  std::int32_t a = 0;
  std::int32_t b = 9;
  reader.readLong(a).readLong(b);
  EXPECT_EQ(b, 9);
  EXPECT_FALSE(reader.hasBadFormat());
  EXPECT_FALSE(reader.isGood());
}

TEST(StringBufferReader, BoolKeepsTheLowestByte) {
  // 256 is 0x100 with a low byte of 0, hence false; 257 is 0x101, hence true. The targets start
  // with the opposite values, so one left untouched would be noticed.
  const std::string text = "256 257 0 ";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  bool a = true;
  bool b = false;
  bool c = true;
  reader.readBool(a).readBool(b).readBool(c);
  EXPECT_FALSE(a);
  EXPECT_TRUE(b);
  EXPECT_FALSE(c);
}

TEST(StringBufferReader, QuotedStrings) {
  struct Case {
    const char* label;
    const char* text;
    const char* expected;
    bool good;
    bool badFormat;
  };
  // Text before the opening quote is skipped, as the x in the third row shows. A missing quote at
  // either end is plain end of input, but a backslash with nothing behind it is a bad format.
  static constexpr std::array<Case, 4> cases{{
      {"escapes", "\"a\\\\b\" ", "a\\b", true, false},
      {"no quote at all", "abc", "", false, false},
      {"unterminated", "x \"abc", "abc", false, false},
      {"backslash at the end", "\"ab\\", "ab", false, true},
  }};
  for (const Case& c : cases) {
    SERI::CStringBufferReader reader(c.text, static_cast<std::int32_t>(std::strlen(c.text)));
    // Replaced in each row, even where no quote is found.
    std::string value = "old";
    reader.readString(value);
    EXPECT_EQ(value, c.expected) << c.label;
    EXPECT_EQ(reader.isGood(), c.good) << c.label;
    EXPECT_EQ(reader.hasBadFormat(), c.badFormat) << c.label;
  }
}

TEST(StringBufferReader, ByteArrayOfMoreThan65534BytesIsRefused) {
  std::string encoded;
  const std::vector<std::uint8_t> big(65535, 1);
  SERI::base64Encode(big.data(), 65535, encoded);
  const std::string text = "\"" + encoded + "\"";
  SERI::CStringBufferReader reader(text.data(), static_cast<std::int32_t>(text.size()));
  BTI::CByteArray array(2);
  reader.readByteArray(array);
  // The array keeps its two bytes: a refused text does not resize or clear it.
  EXPECT_EQ(array.getSize(), 2);
  EXPECT_TRUE(reader.hasBadFormat());
}

TEST(StringBufferReader, CharAtTheEndIsZeroAndStaysInside) {
  const std::string text = "a";
  SERI::CStringBufferReader reader(text.data(), 1);
  char c = 0;
  reader.readChar(c);
  EXPECT_EQ(c, 'a');
  // At the end a char read delivers zero instead of keeping the target, and the position stays at
  // 1.
  reader.readChar(c);
  EXPECT_EQ(c, '\0');
  EXPECT_EQ(reader.getPosition(), 1);
}

// A file held in memory behind the reader interface of the storage layer.
class CMemoryFile final : public FSAI::IReader {
 public:
  explicit CMemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  bool seek(std::int32_t offset, std::int32_t origin) override {
    // Offsets count from the end for eSeekEnd and from the start for any other origin; seeking
    // relative to the current position is not modelled.
    position_ = (origin == FSAI::eSeekEnd ? static_cast<std::int32_t>(bytes_.size()) : 0) + offset;
    ok_ = position_ >= 0 && position_ <= static_cast<std::int32_t>(bytes_.size());
    return ok_;
  }
  std::int32_t tell() override { return position_; }
  std::int32_t read(void* buffer, std::int32_t count) override {
    ++reads;
    const std::int32_t left = static_cast<std::int32_t>(bytes_.size()) - position_;
    const std::int32_t n = std::min(count, left);
    std::memcpy(buffer, bytes_.data() + position_, static_cast<std::size_t>(n));
    position_ += n;
    // A short read clears the state, and a later seek within the file sets it again.
    if (n < count) ok_ = false;
    return n;
  }
  bool isOk() const override { return ok_; }
  int reads = 0;

 private:
  std::string bytes_;
  std::int32_t position_ = 0;
  bool ok_ = true;
};

// Places the value i at byte 4 * i, so the expected value at an offset is the offset divided by 4.
std::string numbered(std::int32_t count) {
  std::string bytes(static_cast<std::size_t>(count) * 4, '\0');
  for (std::int32_t i = 0; i < count; ++i) std::memcpy(bytes.data() + 4 * i, &i, 4);
  return bytes;
}

TEST(BinaryReader, ValuesAcrossTheWindowBoundaryReloadIt) {
  auto* file = new CMemoryFile(numbered(5000));
  // The TFileReader takes the raw pointer; the test has no delete for it.
  SERI::CBinaryReader reader{SERI::CBinaryReader::TFileReader(file)};
  ASSERT_TRUE(reader.isGood());
  // The two bytes at 8190 are the last of the first window, so the next value has to come from a
  // fresh load.
  reader.setPosition(8190);
  std::int16_t half = 0;
  reader.readShort(half);
  std::int32_t value = 0;
  reader.readLong(value);  // bytes 8192..8195: the value 2048
  EXPECT_EQ(value, 2048);
  // The file has 20000 bytes, so this is its last value. Reading it keeps the reader good; the
  // read after it fails and leaves 4999 in place.
  reader.setPosition(19996);
  reader.readLong(value);
  EXPECT_EQ(value, 4999);
  EXPECT_TRUE(reader.isGood());
  reader.readLong(value);
  EXPECT_FALSE(reader.isGood());
  EXPECT_EQ(value, 4999);
}

TEST(BinaryReader, LargeBlocksComeStraightFromTheFile) {
  auto* file = new CMemoryFile(numbered(5000));
  SERI::CBinaryReader reader{SERI::CBinaryReader::TFileReader(file)};
  std::vector<char> block(10000);
  EXPECT_EQ(reader.readBytes(block.data(), 10000), 10000);
  EXPECT_EQ(reader.getPosition(), 10000);
  std::int32_t value = 0;
  // The block is larger than the window. The value at 10000 / 4 = 2500 shows that the window
  // continues behind the block and holds no stale bytes.
  reader.readLong(value);
  EXPECT_EQ(value, 2500);
}

// The held bytes are the rest of the window: once they are skipped, the next
// read loads the window behind them, and the next bytes are held again.
TEST(BinaryReader, HeldBytesAreTheRestOfTheWindowAndSkippingThemReadsThem) {
  auto* file = new CMemoryFile(numbered(5000));
  SERI::CBinaryReader reader{SERI::CBinaryReader::TFileReader(file)};
  std::int32_t value = -1;
  reader.readLong(value);
  EXPECT_EQ(value, 0);
  const std::uint8_t* held = nullptr;
  ASSERT_EQ(reader.peekHeld(held), 8188);
  std::memcpy(&value, held, 4);
  EXPECT_EQ(value, 1);
  reader.skipHeld(8188);
  EXPECT_EQ(reader.getPosition(), 8192);
  // Zero held bytes don't mean the end of the file: 11808 more follow, and the next read fetches
  // them.
  EXPECT_EQ(reader.peekHeld(held), 0);
  reader.readLong(value);
  EXPECT_EQ(value, 2048);
  ASSERT_EQ(reader.peekHeld(held), 8188);
  std::memcpy(&value, held, 4);
  EXPECT_EQ(value, 2049);
  EXPECT_TRUE(reader.isGood());
  // One byte more than the 8188 held.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { reader.skipHeld(8189); }), "seri/defaultconfig/cbinaryreader");
}

TEST(BinaryReader, NoFileIsNotGood) {
  SERI::CBinaryReader reader{SERI::CBinaryReader::TFileReader()};
  EXPECT_FALSE(reader.isGood());
  const std::uint8_t* held = nullptr;
  EXPECT_EQ(reader.peekHeld(held), 0);
  std::int32_t value = 3;
  reader.readLong(value);
  EXPECT_EQ(value, 3);
}

}  // namespace
}  // namespace buffers_test
