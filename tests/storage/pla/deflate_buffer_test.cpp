// Texts in a zlib stream: written and read back in order, stored or
// compressed, and what a reader makes of streams that are short, damaged or
// longer than their texts.
#include "storage/pla/deflate_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string streamOf(std::initializer_list<std::string> texts, bool compress = true) {
  std::string stream;
  PLA::CDeflateBufferWriter writer(stream, compress);
  for (const std::string& text : texts) EXPECT_TRUE(writer.writeString(text));
  EXPECT_TRUE(writer.finish());
  EXPECT_FALSE(writer.isGood()) << "nothing may follow the end";
  return stream;
}

TEST(DeflateBuffer, TextsComeBackInTheirOrderStoredOrCompressed) {
  for (const bool compress : {true, false}) {
    const std::string stream = streamOf({"first", "", std::string(3000, 'x')}, compress);
    EXPECT_EQ(stream.size() > 3000u, !compress) << "stored streams keep every byte";
    PLA::CInflateBufferReader reader(stream.data(), stream.size());
    std::string text;
    EXPECT_TRUE(reader.readString(text));
    EXPECT_EQ(text, "first");
    EXPECT_TRUE(reader.readString(text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(reader.readString(text));
    EXPECT_EQ(text, std::string(3000, 'x'));
    EXPECT_TRUE(reader.finish());
  }
}

TEST(DeflateBuffer, AStreamThatGoesOnBeyondTheTextsReadIsNotFinished) {
  const std::string stream = streamOf({"one", "two"});
  PLA::CInflateBufferReader reader(stream.data(), stream.size());
  std::string text;
  EXPECT_TRUE(reader.readString(text));
  EXPECT_FALSE(reader.finish());
}

TEST(DeflateBuffer, ATextMissingFromTheStreamIsEmptiedAndTheReaderStops) {
  const std::string stream = streamOf({"only"});
  PLA::CInflateBufferReader reader(stream.data(), stream.size());
  std::string text;
  EXPECT_TRUE(reader.readString(text));
  text = "kept?";
  EXPECT_FALSE(reader.readString(text));
  EXPECT_EQ(text, "");
  EXPECT_FALSE(reader.isGood());
}

TEST(DeflateBuffer, ShortOrDamagedStreamsGiveNoText) {
  const std::string stream = streamOf({std::string(100, 'y')});
  std::string damaged = stream;
  damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x55);
  for (const std::string& bytes : {stream.substr(0, stream.size() / 2), damaged,
                                   std::string("not a stream")}) {
    PLA::CInflateBufferReader reader(bytes.data(), bytes.size());
    std::string text = "x";
    const bool read = reader.readString(text) && reader.finish();
    EXPECT_FALSE(read);
  }
}

TEST(DeflateBuffer, AWriterRefusesATextLongerThanItsLengthField) {
  std::string stream;
  PLA::CDeflateBufferWriter writer(stream, true);
  EXPECT_FALSE(writer.writeString(std::string(65536, 'z')));
  EXPECT_FALSE(writer.finish());
}

}  // namespace
