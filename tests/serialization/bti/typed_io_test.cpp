/*
 * Checks the default operations of the typed writer and reader interfaces, and that values survive
 * the way from one to the other. Two in-memory implementations supply the other operations: the
 * writer appends little-endian bytes to a vector, and the reader walks over a copy of them. The
 * format carries no type marks, so reads must follow the order of the writes. Texts and byte
 * arrays carry a 16-bit length in front.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "serialization/bti/typed_reader.h"
#include "serialization/bti/typed_writer.h"

namespace typed_io_test {
namespace {

// A binary writer over a byte vector that keeps the interface's own
// `writeCString` and `writeBool`, and records which operations were called.
class CVectorWriter final : public BTI::ITypedWriter {
 public:
  std::vector<std::uint8_t> bytes;
  // Filled by `put` and `writeString` only; raw bytes leave no entry. This shows which operation a
  // default forwards to.
  std::vector<std::string> calls;

  ITypedWriter& flush() override { return *this; }
  std::int32_t getPosition() const override { return static_cast<std::int32_t>(bytes.size()); }
  bool isGood() const override { return true; }
  ITypedWriter& writeChar(char v) override { return put("char", &v, 1); }
  ITypedWriter& writeByteArray(const BTI::CByteArray& v) override {
    writeUShort(v.getSize());
    writeBytes(v.getDataPtr(), v.getSize());
    return *this;
  }
  ITypedWriter& writeUShort(std::uint16_t v) override { return put("ushort", &v, 2); }
  ITypedWriter& writeULong(std::uint32_t v) override { return put("ulong", &v, 4); }
  // The characters follow the length without a terminator: "ab" becomes 2, 0, 'a', 'b'. Two calls
  // are recorded, "string" and then "ushort" for the length.
  ITypedWriter& writeString(const std::string& v) override {
    calls.emplace_back("string");
    writeUShort(static_cast<std::uint16_t>(v.size()));
    writeRaw(v.data(), static_cast<std::int32_t>(v.size()));
    return *this;
  }
  ITypedWriter& writeShort(std::int16_t v) override { return put("short", &v, 2); }
  ITypedWriter& writeLong(std::int32_t v) override { return put("long", &v, 4); }
  ITypedWriter& writeFloat(float v) override { return put("float", &v, 4); }
  ITypedWriter& writeDouble(double v) override { return put("double", &v, 8); }
  ITypedWriter& writeUChar(std::uint8_t v) override { return put("uchar", &v, 1); }
  void setPosition(std::int32_t) override {}
  std::int32_t writeRaw(const void* data, std::int32_t length) override {
    return writeBytes(data, length);
  }
  std::int32_t writeBytes(const void* data, std::int32_t length) override {
    // Nothing is written for a length of 0, so the null pointer of an empty byte array never gets
    // as far as the pointer arithmetic.
    if (length <= 0) return 0;
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + length);
    return length;
  }

 private:
  ITypedWriter& put(const char* call, const void* value, int size) {
    calls.emplace_back(call);
    writeBytes(value, size);  // little-endian host
    return *this;
  }
};

// Its counterpart, keeping the interface's own `readBool`.
class CVectorReader final : public BTI::ITypedReader {
 public:
  explicit CVectorReader(std::vector<std::uint8_t> data) : bytes_(std::move(data)) {}

  std::int32_t getPosition() const override { return static_cast<std::int32_t>(pos_); }
  bool isGood() const override { return good_; }
  ITypedReader& readChar(char& v) override { return get(&v, 1); }
  ITypedReader& readByteArray(BTI::CByteArray& v) override {
    // Stays 0 if the length cannot be read, and the array then ends up empty.
    std::uint16_t size = 0;
    readUShort(size);
    v.allocate(size);
    readBytes(v.getData(), size);
    return *this;
  }
  ITypedReader& readUShort(std::uint16_t& v) override { return get(&v, 2); }
  ITypedReader& readULong(std::uint32_t& v) override { return get(&v, 4); }
  ITypedReader& readString(std::string& v) override {
    std::uint16_t size = 0;
    readUShort(size);
    // The string needs its full size first so that `data()` has room for the read. Afterwards it
    // is cut to the bytes that came, which is none if the read failed.
    v.assign(size, '\0');
    v.resize(static_cast<std::size_t>(readRaw(v.data(), size)));
    return *this;
  }
  ITypedReader& readShort(std::int16_t& v) override { return get(&v, 2); }
  ITypedReader& readLong(std::int32_t& v) override { return get(&v, 4); }
  ITypedReader& readFloat(float& v) override { return get(&v, 4); }
  ITypedReader& readDouble(double& v) override { return get(&v, 8); }
  ITypedReader& readUChar(std::uint8_t& v) override { return get(&v, 1); }
  std::int32_t readRaw(void* data, std::int32_t length) override { return readBytes(data, length); }
  std::int32_t readBytes(void* data, std::int32_t length) override {
    // A read delivers the whole length or nothing. With 1 byte left, a request for 2 returns 0,
    // leaves the position alone and clears `good_`.
    if (length <= 0 || pos_ + static_cast<std::size_t>(length) > bytes_.size()) {
      // A length of 0 or less keeps the state as it was; a short read clears it. Nothing sets it
      // back to true, so one check after a chain of reads covers them all.
      good_ = length <= 0 && good_;
      return 0;
    }
    std::memcpy(data, bytes_.data() + pos_, static_cast<std::size_t>(length));
    pos_ += static_cast<std::size_t>(length);
    return length;
  }
  void setPosition(std::int32_t position) override { pos_ = static_cast<std::size_t>(position); }

 private:
  // The target is written only when all its bytes came, so a failed read leaves the caller's value
  // as it was. The scratch buffer fits the widest type, a double of 8 bytes.
  ITypedReader& get(void* value, int size) {
    std::uint8_t scratch[8];
    if (readBytes(scratch, size) == size) std::memcpy(value, scratch, static_cast<std::size_t>(size));
    return *this;
  }
  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  bool good_ = true;
};

TEST(TypedWriter, BoolIsASixteenBitShortByDefault) {
  CVectorWriter writer;
  // `CVectorWriter` does not override `writeBool`, so the default runs and ends in `writeShort`:
  // true becomes 1, 0 and false 0, 0.
  writer.writeBool(true).writeBool(false);
  EXPECT_EQ(writer.bytes, (std::vector<std::uint8_t>{1, 0, 0, 0}));
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"short", "short"}));
}

TEST(TypedWriter, CStringIsAStringByDefault) {
  CVectorWriter writer;
  // A null pointer is written as an empty text, which is just the length 0, 0.
  writer.writeCString("ab").writeCString(nullptr);
  EXPECT_EQ(writer.bytes, (std::vector<std::uint8_t>{2, 0, 'a', 'b', 0, 0}));
  EXPECT_EQ(writer.calls.front(), "string");
}

TEST(TypedReader, BoolIsTrueForAnyNonZeroShort) {
  // Read as little-endian pairs, the bytes give 2, 0 and 256. The last has a low byte of 0, so a
  // default that looked at that byte alone would wrongly yield false.
  CVectorReader reader({2, 0, 0, 0, 0, 1});
  // Each flag starts as the opposite of what is expected, so the result has to come from the read.
  bool a = false, b = true, c = false;
  reader.readBool(a).readBool(b).readBool(c);
  EXPECT_TRUE(a);
  EXPECT_FALSE(b);
  EXPECT_TRUE(c);  // 0x0100
}

TEST(TypedReader, FailedBoolReadLeavesTheTarget) {
  // One byte is too few for the 16-bit value behind a bool.
  CVectorReader reader({1});
  bool flag = true;
  reader.readBool(flag);
  EXPECT_TRUE(flag);
  EXPECT_FALSE(reader.isGood());
}

TEST(TypedIo, EveryValueTypeRoundTrips) {
  CVectorWriter writer;
  const BTI::CByteArray blob("\x01\x02\xFF", 3);
  writer.writeChar('q')
      .writeUChar(200)
      .writeShort(-12345)
      .writeUShort(54321)
      .writeLong(-2'000'000'000)
      .writeULong(4'000'000'000u)
      .writeFloat(1.5F)
      .writeDouble(-2.25e100)
      .writeBool(true)
      .writeString("text with \"quotes\"")
      .writeCString("c text")
      .writeByteArray(blob);
  // One term per value in the order written, 61 bytes in all. The last three include their 2-byte
  // lengths: 18 + 2, 6 + 2 and 3 + 2.
  EXPECT_EQ(writer.getPosition(), 1 + 1 + 2 + 2 + 4 + 4 + 4 + 8 + 2 + 20 + 8 + 5);

  CVectorReader reader(writer.bytes);
  char c = 0;
  std::uint8_t uc = 0;
  std::int16_t s = 0;
  std::uint16_t us = 0;
  std::int32_t l = 0;
  std::uint32_t ul = 0;
  float f = 0;
  double d = 0;
  bool b = false;
  std::string text, ctext;
  BTI::CByteArray array;
  reader.readChar(c).readUChar(uc).readShort(s).readUShort(us).readLong(l).readULong(ul);
  // The text written by `writeCString` is read with `readString`, because both writers produce the
  // same layout.
  reader.readFloat(f).readDouble(d).readBool(b).readString(text).readString(ctext);
  reader.readByteArray(array);
  EXPECT_TRUE(reader.isGood());
  // Equal positions show that the reader consumed each byte written, with none left over.
  EXPECT_EQ(reader.getPosition(), writer.getPosition());
  EXPECT_EQ(c, 'q');
  EXPECT_EQ(uc, 200);
  EXPECT_EQ(s, -12345);
  EXPECT_EQ(us, 54321);
  EXPECT_EQ(l, -2'000'000'000);
  EXPECT_EQ(ul, 4'000'000'000u);
  EXPECT_EQ(f, 1.5F);
  EXPECT_EQ(d, -2.25e100);
  EXPECT_TRUE(b);
  EXPECT_EQ(text, "text with \"quotes\"");
  EXPECT_EQ(ctext, "c text");
  EXPECT_EQ(array, blob);
}

}  // namespace
}  // namespace typed_io_test
