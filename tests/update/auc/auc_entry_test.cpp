/*
 * Checks that AUC entries and their raw data keep their content when written to a record and read
 * back. Most tests fill one object, turn it into a string with writeInForm, read that string into
 * a second object and compare the two. The entry tests run in a fixture with a data root on disk,
 * because part of an entry can live in files beside the record. What goes into those files depends
 * on the data version, a static value of CAUCVersion, so useVersion has to run before an entry is
 * written or read. The last tests feed damaged records and check which names are accepted.
 */
#include "update/auc/auc_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"
#include "update/auc/auc_test_records.h"
#include "update/auc/auc_version.h"

namespace auc_entry_test {
namespace {

using vyxtest::EStreamForm;

// Byte i is (31 * i + 5) mod 256, so the run starts 5, 36, 67 and goes through all 256 values
// before it repeats. Neighbouring bytes always differ, which makes a dropped or doubled byte show
// up in a comparison.
std::string pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 31 + 5) & 0xff);
  return bytes;
}

// Every piece `read` delivers, up to and including the first 0.
std::vector<std::int32_t> drain(AUC::IAUCRawData& data, std::string* bytes = nullptr) {
  std::vector<std::int32_t> sizes;
  std::array<char, AUC::kRawChunkSize> buffer{};
  // The limit of 100 reads ends the loop even if read never returns 0; the list of sizes then
  // fails its comparison instead of the test hanging.
  for (int guard = 0; guard < 100; ++guard) {
    const std::int32_t count = data.read(buffer.data(), AUC::kRawChunkSize);
    sizes.push_back(count);
    if (bytes != nullptr) bytes->append(buffer.data(), static_cast<std::size_t>(count));
    if (count == 0) break;
  }
  return sizes;
}

// The bytes as the raw content after an object's header, streamed into the
// reader object as a device's reader would.
template <class Reader>
void pullRaw(Reader& reader, const std::string& bytes) {
  SERI::CBinaryBufferReader input(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&input);
  reader.read(streamer);
}

// The way back from pullRaw: the reader object streams out the content its data object holds. The
// chunk borders leave no trace in the result, so it can be compared directly with the bytes that
// went in.
template <class Reader>
std::string pushRaw(Reader& reader) {
  std::string out;
  SERI::CBinaryBufferWriter output(out);
  SERI::CObj2ByteStream streamer(&output);
  reader.write(streamer);
  return out;
}

// ---- chunking ----

struct SChunking {
  std::size_t size;
  // Sizes that successive reads return, with the closing 0 included. The number of stored chunks
  // is therefore one less than the number of pieces.
  std::vector<std::int32_t> pieces;
};

// The sizes sit on the edges of the 2048-byte chunk. No bytes give no chunk at all, 4096 gives two
// full chunks with no empty third, and 5000 splits into 2048 + 2048 + 904.
const std::array<SChunking, 5> kChunking = {{
    {0, {0}},
    {1, {1, 0}},
    {2048, {2048, 0}},
    {4096, {2048, 2048, 0}},
    {5000, {2048, 2048, 904, 0}},
}};

// The two data classes are checked by different routes: the first is drained through read, the
// second is streamed out again by its own reader object.
TEST(AUCRawData, BytesTravelInChunksOfAtMost2048ThroughBothReaders) {
  for (const SChunking& c : kChunking) {
    const std::string bytes = pattern(c.size);
    {
      AUC::CAUCElementTreePackerData data;
      AUC::CAUCElementTreePackerDataReader reader(&data);
      pullRaw(reader, bytes);
      EXPECT_EQ(data.getChunkCount(), c.pieces.size() - 1) << c.size;
      std::string back;
      EXPECT_EQ(drain(data, &back), c.pieces) << c.size;
      EXPECT_EQ(back, bytes) << c.size;
    }
    {
      AUC::CAUCExpFileData data;
      AUC::CAUCExpFileDataReader reader(&data);
      pullRaw(reader, bytes);
      EXPECT_EQ(data.getChunkCount(), c.pieces.size() - 1) << c.size;
      EXPECT_EQ(pushRaw(reader), bytes) << c.size;
    }
  }
}

TEST(AUCRawData, AnotherDescribeStartsTheReadingAtTheFirstChunkAgain) {
  AUC::CAUCElementTreePackerData data;
  const std::string bytes = pattern(5000);
  AUC::CAUCElementTreePackerDataReader reader(&data);
  pullRaw(reader, bytes);
  const std::string record = vyxtest::writeInForm(EStreamForm::eByteStream, data);
  // Writing runs through all the chunks, so a second write gives the same record only if it begins
  // again at the first chunk.
  ASSERT_EQ(vyxtest::writeInForm(EStreamForm::eByteStream, data), record);
  AUC::CAUCElementTreePackerData copy;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, record, copy), SERI::eStateOk);
  std::string back;
  EXPECT_EQ(drain(copy, &back), (std::vector<std::int32_t>{2048, 2048, 904, 0}));
  EXPECT_EQ(back, bytes);
}

TEST(AUCRawData, TheStoredObjectsIdAndVersionReachTheRecord) {
  AUC::CAUCElementTreePackerData data;
  AUC::CAUCElementTreePackerDataReader reader(&data);
  // The reader object keeps nothing of its own that differs here: what is set through it must be
  // visible in the data object, and its getters must give the same values.
  EXPECT_TRUE(reader.setReadObjectId(17));
  EXPECT_TRUE(reader.setReadVersion(3));
  EXPECT_EQ(data.getRawDataObjectId(), 17);
  EXPECT_EQ(data.getRawDataVersion(), 3u);
  EXPECT_EQ(reader.getObjectId(), 17);
  EXPECT_EQ(reader.getVersion(), 3);
  EXPECT_STREQ(reader.getClassName(), "ElementTreePacker");
}

// A device reader and writer over bytes in memory, streaming as a device
// does an object that is no complex type.
class CMemoryReader final : public SDDI::CDeviceCatalogReader {
 public:
  explicit CMemoryReader(std::string bytes) : bytes_(std::move(bytes)) {}
  bool read(SERI::ISerializable& object) override {
    // The buffer reader is built anew on each call, so every read delivers the bytes from the
    // start.
    SERI::CBinaryBufferReader input(bytes_.data(), static_cast<std::int32_t>(bytes_.size()));
    SERI::CByteStream2Obj streamer(&input);
    object.read(streamer);
    return true;
  }
  std::string bytes_;
};
class CMemoryWriter final : public SDDI::CDeviceCatalogWriter {
 public:
  bool write(SERI::ISerializable& object) override {
    SERI::CBinaryBufferWriter output(bytes_);
    SERI::CObj2ByteStream streamer(&output);
    object.write(streamer);
    return true;
  }
  // Public, so that a test can look at what was written after the entry has finished with the
  // writer.
  std::string bytes_;
};

// ---- entry records ----

class AUCEntryRecord : public ::testing::Test {
 protected:
  // Side files and design files go into this folder. Without it a design stays in the chunks, as a
  // later test checks by removing it.
  AUCEntryRecord() {
    std::filesystem::create_directories(root_.file("PC_CARD/Backup"));
  }
  // Reads a version record into version_, which changes the static version that entries go by. A
  // failed ASSERT leaves only this helper; the calling test carries on with the failure recorded.
  void useVersion(std::uint32_t version) {
    ASSERT_EQ(auctest::readVersionRecord(version_, auctest::versionRecord(version, version > 1)),
              SERI::eStateOk);
    ASSERT_EQ(AUC::CAUCVersion::getDataVersion(), version);
  }
  // The size is held in 16 bits, so the content may be at most 65535 bytes. The test code never
  // deletes the array, the variant or the parameter after handing them on.
  static PARI::CParameter* bytesParameter(std::int32_t id, const std::string& bytes) {
    auto* array = new BTI::CByteArray(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    return new PARI::CParameter(id, new PARI::CVariant(array));
  }
  // The two markers in brackets let a failed comparison tell a missing property from one that
  // holds something other than bytes.
  static std::string bytesOf(const PARI::IParameterSet& set, std::int32_t id) {
    const auto parameter = set.getParameterById(id);
    if (parameter.isNull()) return "(none)";
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    if (value == nullptr || !value->isByteArray()) return "(no bytes)";
    const BTI::CByteArray& array = value->getByteArray();
    // The size is passed along because the content may contain zero bytes.
    return std::string(reinterpret_cast<const char*>(array.getDataPtr()), array.getSize());
  }

  // Declared before version_, so it is built first and destroyed last.
  vyxtest::CDataRoot root_;
  AUC::CAUCVersion version_;
};

TEST_F(AUCEntryRecord, AStitchProgramReadsBackEqualInBothFormsAndEveryVersion) {
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml}) {
    for (std::uint32_t version = 1; version <= 4; ++version) {
      useVersion(version);
      AUC::CAUCEntry entry(new AUC::CAUCElementTreePackerData());
      entry.setName("Heart.xml");
      entry.addProperty(new PARI::CParameter(PARI::VYX_PERSISTENT_OBJECT_ID, new PARI::CVariant(std::int32_t{12})));
      // 3000 bytes need two chunks, 2048 + 952, so the round trip also covers the joining of
      // chunks.
      const std::string bytes = pattern(3000);
      AUC::CAUCElementTreePackerDataReader reader(&entry.getData());
      pullRaw(reader, bytes);
      const std::string record = vyxtest::writeInForm(form, entry);

      AUC::CAUCEntry back(new AUC::CAUCElementTreePackerData());
      ASSERT_EQ(vyxtest::readInForm(form, record, back), SERI::eStateOk) << record;
      EXPECT_EQ(back.getName(), "Heart.xml");
      // The name read for the entry has to reach its data object too.
      EXPECT_EQ(back.getData().getName(), "Heart.xml");
      EXPECT_TRUE(back.hasData());
      std::string data;
      drain(back.getData(), &data);
      EXPECT_EQ(data, bytes);
      const PARI::CReadParamSet properties = back.getProperties();
      ASSERT_FALSE(properties.getParameterById(PARI::VYX_PERSISTENT_OBJECT_ID).isNull());
      EXPECT_EQ(properties.getParameterById(PARI::VYX_PERSISTENT_OBJECT_ID)->getValue(PARI::TEMP, true)->getLong(), 12);
      // Only a version-1 backup makes its entries writable.
      const auto readOnly = properties.getParameterById(PARI::VYX_CATALOG_IS_READ_ONLY);
      // The object id is the one property stored by the test. For version 1 the read adds the
      // read-only flag, set to false, which makes two.
      EXPECT_EQ(properties.size(), version == 1 ? 2 : 1) << version;
      if (version == 1) {
        ASSERT_FALSE(readOnly.isNull());
        EXPECT_FALSE(readOnly->getValue(PARI::TEMP, true)->getBool());
      }
    }
  }
}

TEST_F(AUCEntryRecord, ADesignOfVersion4LeavesItsPropertiesInSideFilesWhateverTheCaseOfItsName) {
  for (const std::string name : {"Star.EXP", "Star.exp"}) {
    // Clears the files of the previous name; both names lead to the same Star.inf and Star.bmp, so
    // leftovers could hide a missing write.
    std::filesystem::remove_all(root_.file("PC_CARD/Backup"));
    std::filesystem::create_directories(root_.file("PC_CARD/Backup"));
    useVersion(4);
    AUC::CAUCEntry entry(new AUC::CAUCExpFileData());
    entry.setName(name);
    entry.addProperty(bytesParameter(PARI::EBY_DESIGN_COLOR_INFORMATION, "colours"));
    entry.addProperty(bytesParameter(PARI::VYX_THUMBNAIL, "bmppixels"));
    const std::string record = vyxtest::writeInForm(EStreamForm::eAttributeXml, entry);
    EXPECT_EQ(root_.read("PC_CARD/Backup/Star.inf"), "colours") << name;
    // The tag "bmp" in front of the thumbnail is cut off in the file, and the read puts it back.
    EXPECT_EQ(root_.read("PC_CARD/Backup/Star.bmp"), "pixels") << name;
    // Writing the record moves both properties out to the files, so the written entry itself no
    // longer holds them.
    EXPECT_EQ(entry.getProperties().size(), 0);

    AUC::CAUCEntry back(new AUC::CAUCExpFileData());
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eAttributeXml, record, back), SERI::eStateOk);
    EXPECT_FALSE(back.hasData());
    EXPECT_EQ(bytesOf(back.getProperties(), PARI::EBY_DESIGN_COLOR_INFORMATION), "colours") << name;
    EXPECT_EQ(bytesOf(back.getProperties(), PARI::VYX_THUMBNAIL), "bmppixels") << name;
  }
}

TEST_F(AUCEntryRecord, ADesignBeforeVersion4KeepsItsPropertiesInTheRecord) {
  useVersion(3);
  AUC::CAUCEntry entry(new AUC::CAUCExpFileData());
  entry.setName("Star.exp");
  entry.addProperty(bytesParameter(PARI::VYX_THUMBNAIL, "bmppixels"));
  const std::string record = vyxtest::writeInForm(EStreamForm::eByteStream, entry);
  EXPECT_FALSE(root_.exists("PC_CARD/Backup/Star.bmp"));
  AUC::CAUCEntry back(new AUC::CAUCExpFileData());
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, record, back), SERI::eStateOk);
  EXPECT_EQ(bytesOf(back.getProperties(), PARI::VYX_THUMBNAIL), "bmppixels");
}

TEST_F(AUCEntryRecord, OnlyABitmapThumbnailLosesItsTagInTheSideFile) {
  struct SCase {
    const char* thumbnail;
    const char* file;
  };
  // Each round writes the same Moon.bmp, so the new content has to replace the old. On the way
  // back, "BM.." gets its "bmp" in front again, while the files that still begin with "png", "gif"
  // or "peg" must come back unchanged.
  for (const SCase c : {SCase{"bmpBM..", "BM.."}, SCase{"pngPNG..", "pngPNG.."}, SCase{"gifGIF", "gifGIF"},
                        SCase{"pegJFIF", "pegJFIF"}}) {
    useVersion(4);
    AUC::CAUCEntry entry(new AUC::CAUCExpFileData());
    entry.setName("Moon.exp");
    entry.addProperty(bytesParameter(PARI::VYX_THUMBNAIL, c.thumbnail));
    const std::string record = vyxtest::writeInForm(EStreamForm::eByteStream, entry);
    EXPECT_EQ(root_.read("PC_CARD/Backup/Moon.bmp"), c.file);
    AUC::CAUCEntry back(new AUC::CAUCExpFileData());
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, record, back), SERI::eStateOk);
    EXPECT_EQ(bytesOf(back.getProperties(), PARI::VYX_THUMBNAIL), c.thumbnail);
  }
}

TEST_F(AUCEntryRecord, AMissingEmptyOrOversizedSideFileLeavesItsPropertyOut) {
  struct SCase {
    const char* what;
    std::size_t infSize;  // ~0 for no file
    std::size_t bmpSize;
    bool withColours;
    bool withThumbnail;
  };
  // The largest std::size_t stands for "no file", since 0 is needed for a file that exists but is
  // empty.
  constexpr std::size_t kNone = ~std::size_t{0};
  // A property holds at most 65535 bytes. The thumbnail gains its 3-byte tag on reading, so its
  // file may have 65532 bytes (65532 + 3 = 65535), while 65533 is one too many. One unusable file
  // must not take the other property with it.
  for (const SCase c : {SCase{"no files", kNone, kNone, false, false},
                        SCase{"empty files", 0, 0, false, false},
                        SCase{"only colours", 5, kNone, true, false},
                        SCase{"only a thumbnail", kNone, 5, false, true},
                        SCase{"colours too large", 65536, 10, false, true},
                        SCase{"colours at the limit", 65535, 10, true, true},
                        SCase{"thumbnail too large with its tag", 3, 65533, true, false},
                        SCase{"thumbnail at the limit with its tag", 3, 65532, true, true}}) {
    std::filesystem::remove_all(root_.file("PC_CARD/Backup"));
    std::filesystem::create_directories(root_.file("PC_CARD/Backup"));
    if (c.infSize != kNone) root_.write("PC_CARD/Backup/Sun.inf", std::string(c.infSize, 'c'));
    if (c.bmpSize != kNone) root_.write("PC_CARD/Backup/Sun.bmp", std::string(c.bmpSize, 'p'));
    useVersion(4);
    auctest::CFreeEntry written("Sun.exp");
    const std::string record = vyxtest::writeInForm(EStreamForm::eByteStream, written);
    AUC::CAUCEntry back(new AUC::CAUCExpFileData());
    // A side file that can't be used only costs its property; the read itself still succeeds.
    ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, record, back), SERI::eStateOk) << c.what;
    const PARI::CReadParamSet properties = back.getProperties();
    EXPECT_EQ(properties.contains(PARI::EBY_DESIGN_COLOR_INFORMATION), c.withColours) << c.what;
    EXPECT_EQ(properties.contains(PARI::VYX_THUMBNAIL), c.withThumbnail) << c.what;
    if (c.withThumbnail) {
      // The three letters of the tag are followed by the first 'p' of the file's filling.
      EXPECT_EQ(bytesOf(properties, PARI::VYX_THUMBNAIL).substr(0, 4), "bmpp") << c.what;
    }
  }
}

TEST_F(AUCEntryRecord, AnOversizedSideFileIsNamedInAWarning) {
  root_.write("PC_CARD/Backup/Sun.inf", std::string(70000, 'c'));
  useVersion(4);
  auctest::CFreeEntry written("Sun.exp");
  const std::string record = vyxtest::writeInForm(EStreamForm::eByteStream, written);
  AUC::CAUCEntry back(new AUC::CAUCExpFileData());
  // Capturing starts after the record is written, so only warnings from the read are counted.
  vyxtest::CTraceCapture trace;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, record, back), SERI::eStateOk);
  // The oversized Sun.inf accounts for the single warning; the absent Sun.bmp adds none.
  EXPECT_EQ(trace.count("AUC/", TCSI::eTraceWarning), 1u);
  EXPECT_EQ(trace.count("PC_CARD/Backup/Sun.inf", TCSI::eTraceWarning), 1u);
  EXPECT_FALSE(back.getProperties().contains(PARI::EBY_DESIGN_COLOR_INFORMATION));
}

TEST_F(AUCEntryRecord, ADesignGoesToItsOwnFileAndComesBackFromTheFileOfTheNameRead) {
  useVersion(4);
  const std::string design = pattern(4500);
  AUC::CAUCEntry entry(new AUC::CAUCExpFileData());
  // The name has to be set before readFrom, because the design's file is named after it.
  entry.setName("Rose.exp");
  entry.readFrom(SDDI::TCatalogReaderPtr(new CMemoryReader(design)));
  EXPECT_FALSE(entry.hasData());
  EXPECT_EQ(root_.read("PC_CARD/Backup/Rose.exp"), design);

  const std::string record = vyxtest::writeInForm(EStreamForm::eByteStream, entry);
  AUC::CAUCEntry back(new AUC::CAUCExpFileData());
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eByteStream, record, back), SERI::eStateOk);
  // The plain pointer is kept to get at bytes_ afterwards; held has to stay alive for as long as
  // it is used.
  auto* writer = new CMemoryWriter();
  const SDDI::TCatalogWriterPtr held(writer);
  // The record carried no design bytes, only the name, so everything written here comes from
  // Rose.exp.
  back.writeTo(held);
  EXPECT_EQ(writer->bytes_, design);
}

TEST_F(AUCEntryRecord, ADesignTravelsInTheChunksBeforeVersion4OrWhenItsFileCannotBeMade) {
  const std::string design = pattern(2500);
  for (const bool folder : {true, false}) {
    for (const std::uint32_t version : {3u, 4u}) {
      // Removes the parent folder as well, so in the rounds without a folder nothing exists for
      // the design file to be created in.
      std::filesystem::remove_all(root_.file("PC_CARD"));
      if (folder) std::filesystem::create_directories(root_.file("PC_CARD/Backup"));
      useVersion(version);
      // Of the four combinations only version 4 with a folder gives the design its own file. In
      // the other three the 2500 bytes stay in two chunks, 2048 + 452.
      const bool ownFile = folder && version == 4;
      AUC::CAUCEntry entry(new AUC::CAUCExpFileData());
      entry.setName("Leaf.exp");
      entry.readFrom(SDDI::TCatalogReaderPtr(new CMemoryReader(design)));
      EXPECT_EQ(entry.hasData(), !ownFile) << folder << version;
      EXPECT_EQ(entry.getData().getChunkCount(), ownFile ? 0u : 2u) << folder << version;
      EXPECT_EQ(root_.exists("PC_CARD/Backup/Leaf.exp"), ownFile) << folder << version;
    }
  }
}

// ---- damaged records ----

struct SDamage {
  const char* what;
  std::string name;
  std::vector<std::pair<std::int32_t, std::string>> chunks;  // size, class
};

// The first three cases damage the chunks under a good name, the other seven have a bad name and
// no chunks. Each is tried in both stream forms, since both have to refuse it.
TEST_F(AUCEntryRecord, ADamagedRecordFailsItsReadWithoutAnAssertion) {
  const std::array<SDamage, 10> cases = {{
      {"an empty chunk", "A.xml", {{10, "AUCByteArray"}, {0, "AUCByteArray"}}},
      {"a chunk above 2048 bytes", "A.xml", {{2049, "AUCByteArray"}}},
      {"a data element of another class", "A.xml", {{10, "AUCEntry"}}},
      {"an empty name", "", {}},
      {"a name with a slash", "../a/b.exp", {}},
      {"a name with a backslash", "a\\b.xml", {}},
      {"a name with a control character", "a\x01.xml", {}},
      {"a name with a line feed", "a\n.xml", {}},
      {"the name .", ".", {}},
      {"the name ..", "..", {}},
  }};
  useVersion(4);
  for (const EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml}) {
    for (const SDamage& c : cases) {
      auctest::CFreeEntry written(c.name);
      // The elements are put into the record directly, which allows sizes and class names that
      // filling a data object through its reader would not produce.
      for (const auto& [size, className] : c.chunks) written.data_.elements_.push_back(auctest::chunk(size, className));
      const std::string record = vyxtest::writeInForm(form, written);
      AUC::CAUCEntry back(new AUC::CAUCElementTreePackerData());
      int state = SERI::eStateOk;
      // An empty source means no assertion was raised. Bad input has to show in the returned state
      // alone, which the lambda hands out through the captured variable.
      EXPECT_EQ(vyxtest::assertionSourceOf([&] { state = vyxtest::readInForm(form, record, back); }), "")
          << c.what;
      EXPECT_NE(state, SERI::eStateOk) << c.what;
    }
  }
}

TEST(AUCEntryName, NamesThatNameAFileBesideTheRecordPass) {
  // These lie close to the refused names: "...x" begins with dots but is neither "." nor "..", a
  // space is allowed, and the bytes of "ü" must not be taken for control characters.
  for (const char* name : {"Heart.xml", "Star.EXP", "a b", "...x", "ü.exp"}) {
    EXPECT_EQ(AUC::CAUCEntry::checkName(name), "") << name;
  }
}

}  // namespace
}  // namespace auc_entry_test
