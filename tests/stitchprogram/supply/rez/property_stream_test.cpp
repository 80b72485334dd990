// The property stream: its stored form read back in chunks and never beyond
// its count, the stored counts it refuses, the parameter layer it takes from
// and gives to the packer, and one setting taken out of it.
#include "stitchprogram/supply/rez/property_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/collections.h"
#include "stitchprogram/model/rez/packer_test_support.h"
#include "support/trace_capture.h"

namespace property_stream_test {
namespace {

using REZ::CPropertyStream;

// The binary buffer reader, noting the length of every raw request.
class CRequestRecorder final : public BTI::ITypedReader {
 public:
  // Reads a copy of the bytes.
  explicit CRequestRecorder(std::string bytes)
      : bytes_(std::move(bytes)), inner_(bytes_.data(), static_cast<std::int32_t>(bytes_.size())) {}

  std::int32_t getPosition() const override { return inner_.getPosition(); }
  bool isGood() const override { return inner_.isGood(); }
  ITypedReader& readChar(char& v) override { return pass(inner_.readChar(v)); }
  ITypedReader& readByteArray(BTI::CByteArray& v) override { return pass(inner_.readByteArray(v)); }
  ITypedReader& readUShort(std::uint16_t& v) override { return pass(inner_.readUShort(v)); }
  ITypedReader& readULong(std::uint32_t& v) override { return pass(inner_.readULong(v)); }
  ITypedReader& readString(std::string& v) override { return pass(inner_.readString(v)); }
  ITypedReader& readShort(std::int16_t& v) override { return pass(inner_.readShort(v)); }
  ITypedReader& readLong(std::int32_t& v) override { return pass(inner_.readLong(v)); }
  ITypedReader& readFloat(float& v) override { return pass(inner_.readFloat(v)); }
  ITypedReader& readDouble(double& v) override { return pass(inner_.readDouble(v)); }
  ITypedReader& readUChar(std::uint8_t& v) override { return pass(inner_.readUChar(v)); }
  std::int32_t readRaw(void* data, std::int32_t length) override {
    requests.push_back(length);
    return inner_.readRaw(data, length);
  }
  std::int32_t readBytes(void* data, std::int32_t length) override {
    requests.push_back(length);
    return inner_.readBytes(data, length);
  }
  void setPosition(std::int32_t position) override { inner_.setPosition(position); }
  std::int32_t getRemaining() const override { return inner_.getRemaining(); }

  std::vector<std::int32_t> requests;

 private:
  ITypedReader& pass(ITypedReader&) { return *this; }
  std::string bytes_;
  SERI::CBinaryBufferReader inner_;
};

// The stream's own stored form (no object header): count, then bytes.
std::string storedForm(CPropertyStream& stream) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  stream.write(streamer);
  streamer.flush();
  return bytes;
}

std::string countOf(std::uint32_t count) {
  return std::string(reinterpret_cast<const char*>(&count), sizeof count);
}

struct SRead {
  bool good;
  std::string failure;
};

SRead readInto(CPropertyStream& stream, BTI::ITypedReader& reader) {
  SERI::CByteStream2Obj streamer(&reader);
  stream.read(streamer);
  return {SERI::canContinue(streamer), streamer.getFailureText()};
}

TEST(PropertyStream, ReadsItsBytesBackInChunksOfAtMost512AndNeverPastItsCount) {
  CPropertyStream written;
  std::string bytes(700, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  written.setBuffer(bytes);
  const std::string stored = storedForm(written);
  ASSERT_EQ(stored, countOf(700) + bytes);
  EXPECT_EQ(written.getLength(), 700u);

  CRequestRecorder reader(stored + "next object");
  CPropertyStream read;
  EXPECT_TRUE(readInto(read, reader).good);
  EXPECT_EQ(read.getBuffer(), bytes);
  EXPECT_EQ(read.getLength(), 700u);
  EXPECT_EQ(reader.requests, (std::vector<std::int32_t>{512, 188}));
  EXPECT_EQ(reader.getPosition(), 704) << "what follows the stream is left alone";
}

struct SRefused {
  const char* what;
  std::string stored;
  const char* failure;
};

TEST(PropertyStream, AnEmptyOrAllOnesOrShortStoredStreamIsRefusedAndLeftEmpty) {
  CPropertyStream empty;
  const std::string emptyForm = storedForm(empty);
  ASSERT_EQ(emptyForm, countOf(0)) << "an empty stream writes the count 0";
  const std::vector<SRefused> cases = {
      {"the count 0 an empty stream writes", emptyForm,
       "CPropertyStream::read()  invalid stored length 0"},
      {"the count of all ones", countOf(0xFFFFFFFFu) + "abc",
       "CPropertyStream::read()  invalid stored length 4294967295"},
      {"fewer bytes than the count", countOf(600) + std::string(520, 'x'),
       "CPropertyStream::read()  the input ends after 520 of 600 bytes"},
  };
  for (const SRefused& c : cases) {
    CPropertyStream stream;
    stream.setBuffer("old settings");
    SERI::CBinaryBufferReader reader(c.stored.data(), static_cast<std::int32_t>(c.stored.size()));
    const SRead result = readInto(stream, reader);
    EXPECT_FALSE(result.good) << c.what;
    EXPECT_EQ(result.failure, c.failure) << c.what;
    EXPECT_TRUE(stream.getBuffer().empty()) << c.what;
    EXPECT_EQ(stream.getLength(), 0u) << c.what;
  }
}

TEST(PropertyStream, IsStoredUnderItsClassNameWithItsObjectId) {
  CPropertyStream stream(17);
  EXPECT_STREQ(stream.getClassName(), "PropertyStream");
  EXPECT_EQ(stream.getObjectId(), 17);
  stream.setObjectId(18);
  stream.setBuffer("ab");
  std::string bytes;
  {
    SERI::CBinaryBufferWriter writer(bytes);
    SERI::CObj2ByteStream(&writer).doWriteObject(stream);
  }
  CPropertyStream read;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(read);
  EXPECT_TRUE(SERI::canContinue(streamer));
  EXPECT_EQ(read.getObjectId(), 18);
  EXPECT_EQ(read.getBuffer(), "ab");
}

// ---- with the packer ----

class PropertyStreamLayers : public ::testing::Test {
 protected:
  // A program of one pattern of two segments with TEMP values on the
  // combination (speed), the pattern (scale X) and both segments (tension).
  static REZ::TElementPtr program(std::int32_t speed, float scale, float tension) {
    const REZ::TElementPtr combination = reztest::newProgram(1, 2, 2, 0);
    combination->setProperty(reztest::tempParameter(PARI::SEW_MAX_SPEED, speed));
    combination->getChild(0)->setProperty(reztest::tempParameter(PARI::SEW_PATTERN_SCALE_X, scale));
    for (std::int32_t s = 0; s < 2; ++s) {
      combination->getChild(0)->getChild(s)->setProperty(
          reztest::tempParameter(PARI::SEW_THREAD_TENSION, tension));
    }
    return combination;
  }
  static float tempFloatOf(const REZ::AElement& element, std::int32_t id) {
    const PARI::TParameterConstPtr parameter = element.getConstProperty(id);
    return parameter->getValue(PARI::TEMP, false)->getFloat();
  }

  reztest::CPackerRegistrations registrations;
  REZ::CElementTreePacker& packer = *registrations.packer;
};

TEST_F(PropertyStreamLayers, CarryALayerFromOneProgramToAnother) {
  packer.setCombination(program(700, 1.5F, 4.0F));
  CPropertyStream stream;
  stream.setBuffer("stale");
  stream.fillFromPacker(packer, PARI::TEMP);
  EXPECT_NE(stream.getBuffer(), "stale");

  const REZ::TElementPtr other = program(100, 1.0F, 2.0F);
  packer.setCombination(other);
  EXPECT_TRUE(stream.applyToPacker(packer, PARI::TEMP));
  EXPECT_EQ(reztest::tempLongOf(*other, PARI::SEW_MAX_SPEED), 700);
  EXPECT_EQ(tempFloatOf(*other->getChild(0), PARI::SEW_PATTERN_SCALE_X), 1.5F);
  EXPECT_EQ(tempFloatOf(*other->getChild(0)->getChild(1), PARI::SEW_THREAD_TENSION), 4.0F);
}

TEST_F(PropertyStreamLayers, ASettingTakenOutIsGoneFromEverySetAndTheOthersStay) {
  packer.setCombination(program(700, 1.5F, 4.0F));
  CPropertyStream stream;
  stream.fillFromPacker(packer, PARI::TEMP);
  const std::string full = stream.getBuffer();

  EXPECT_TRUE(stream.removeSetting(PARI::SEW_BREAK_AT_END));
  EXPECT_EQ(stream.getBuffer(), full) << "an id no set holds rewrites the same settings";

  EXPECT_TRUE(stream.removeSetting(PARI::SEW_THREAD_TENSION));
  EXPECT_LT(stream.getBuffer().size(), full.size());
  const REZ::TElementPtr other = program(100, 1.0F, 2.0F);
  packer.setCombination(other);
  EXPECT_TRUE(stream.applyToPacker(packer, PARI::TEMP));
  EXPECT_EQ(reztest::tempLongOf(*other, PARI::SEW_MAX_SPEED), 700);
  EXPECT_EQ(tempFloatOf(*other->getChild(0), PARI::SEW_PATTERN_SCALE_X), 1.5F);
  for (std::int32_t s = 0; s < 2; ++s) {
    EXPECT_EQ(tempFloatOf(*other->getChild(0)->getChild(s), PARI::SEW_THREAD_TENSION), 2.0F)
        << "the tension was not carried";
  }
}

TEST_F(PropertyStreamLayers, ADamagedBufferLosesNoSettingWhenOneIsTakenOut) {
  packer.setCombination(program(700, 1.5F, 4.0F));
  CPropertyStream stream;
  stream.fillFromPacker(packer, PARI::TEMP);
  const std::string cut = stream.getBuffer().substr(0, stream.getBuffer().size() - 3);
  stream.setBuffer(cut);
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(stream.removeSetting(PARI::SEW_THREAD_TENSION));
  EXPECT_EQ(stream.getBuffer(), cut);
  CPropertyStream empty;
  EXPECT_FALSE(empty.removeSetting(PARI::SEW_THREAD_TENSION));
  EXPECT_TRUE(empty.getBuffer().empty());
}

}  // namespace
}  // namespace property_stream_test
