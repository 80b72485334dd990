/*
 * Checks the file facades CTextFileOutput and CTextFileInput: how the format is chosen, where a
 * file is looked up, and what is left behind when something fails. Most tests run on CMemoryFiles,
 * installed as the process-wide file access factory, and look into its map of files and its lists
 * of requests. The two tests at the end use real files below a temporary data root and undo both
 * global settings themselves. Outputs sit in inner scopes, so they are finished before the stored
 * content is compared.
 */
#include "serialization/seri/text_file.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "memory_files.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "storage/fsawin32/file_access_factory.h"
#include "stream_helpers.h"
#include "support/assertion_catcher.h"
#include "support/full_volume.h"
#include "support/trace_capture.h"
#include "test_types.h"

namespace text_file_test {
namespace {

using seritest::CMemoryFiles;

class TextFile : public ::testing::Test {
 protected:
  // The facades reach the files through the global factory, so it has to be set before a test
  // creates one. The pointer is kept to prepare and inspect files. The fixture never deletes it
  // itself, it only calls deleteFileAccessFactory.
  TextFile() : files_(new CMemoryFiles) {
    FSAI::setFileAccessFactory(files_);
    seritest::registerTestTypes();
  }
  ~TextFile() override { FSAI::deleteFileAccessFactory(); }

  CMemoryFiles* files_;
};

TEST(TextFileFormat, ChosenByTheEndOfTheNameWithoutCase) {
  struct Case {
    const char* name;
    std::int32_t format;
  };
  // The ending is compared without needing a dot, so configxml counts as XML. Only the very end
  // matters, so config.xml.bak does not. A name with neither known ending is binary.
  static constexpr std::array<Case, 8> cases{{
      {"Config.XML", SERI::eFormatXmlenv},
      {"config.xml", SERI::eFormatXmlenv},
      {"configxml", SERI::eFormatXmlenv},
      {"notes.TXT", SERI::eFormatText},
      {"notes.txt", SERI::eFormatText},
      {"data.bin", SERI::eFormatBinary},
      {"noextension", SERI::eFormatBinary},
      {"config.xml.bak", SERI::eFormatBinary},
  }};
  for (const Case& c : cases) EXPECT_EQ(SERI::chooseFormatByName(c.name), c.format) << c.name;
}

TEST_F(TextFile, EmptyXmlFileIsTheRootFrame) {
  {
    // No object is written, so the file shows what the output adds by itself. The file is compared
    // after this scope, when the output is gone.
    SERI::CTextFileOutput output("empty.xml", SERI::eFormatByName);
    EXPECT_TRUE(output.isGood());
  }
  EXPECT_EQ(files_->files["empty.xml"], "<root>\r\n</root>\r\n");
  EXPECT_EQ(files_->writers, (std::vector<CMemoryFiles::CRequest>{{true, "empty.xml"}}));
}

TEST_F(TextFile, EachFormReadsBackWhatItWrote) {
  struct Case {
    const char* name;
    std::string_view begins;
  };
  using namespace std::string_view_literals;
  // The binary beginnings contain a zero byte, so the literals need the sv suffix; a plain C
  // string would end there. The bytes 0F 00 are the length 15 of TST::CContainer, low byte first.
  static constexpr std::array<Case, 4> cases{{
      {"c.xml", "<root>\r\n<TST::CContainer ID=\"6\">\r\n"sv},
      {"c.TXT", "TST::CContainer 6 \r\n"sv},
      {"c.bin", "\x0f\x00TST::CContainer"sv},
      {"c", "\x0f\x00TST::CContainer"sv},
  }};
  for (const Case& c : cases) {
    seritest::CContainer out;
    seritest::fillContainer(out);
    // An id other than the initial 0 shows that the header line carries it: ID="6" in XML, and 6
    // after the class name in text.
    out.id = 6;
    {
      SERI::CTextFileOutput output(0, c.name, SERI::eFormatByName);
      ASSERT_TRUE(output.isGood()) << c.name;
      output.doWriteObject(out);
      EXPECT_EQ(output.getState(), SERI::eStateOk) << c.name;
    }
    // Only the beginning is compared, enough to tell the formats apart. Reading the object back
    // covers the rest.
    EXPECT_EQ(files_->files[c.name].substr(0, c.begins.size()), c.begins) << c.name;
    seritest::CContainer in;
    SERI::CTextFileInput input(c.name, SERI::eFormatByName);
    ASSERT_TRUE(input.isGood()) << c.name;
    input.doReadObject(in);
    EXPECT_EQ(input.getState(), SERI::eStateOk) << c.name;
    EXPECT_EQ(in.id, 6) << c.name;
    EXPECT_EQ(in.tail, "end") << c.name;
    EXPECT_EQ(in.values, out.values) << c.name;
    ASSERT_EQ(in.points.size(), 2u) << c.name;
  }
}

TEST_F(TextFile, FacadeOverATypedWriterWithoutCodeWritesTheByteStream) {
  std::string bytes;
  SERI::CTextFileOutput::TWriterPtr writer(new SERI::CBinaryBufferWriter(bytes));
  seritest::CCfg cfg;
  cfg.speed = 3;
  cfg.name = "n";
  {
    // A writer brings no file name to judge by. The choice then falls to the byte stream, the same
    // form as for a name without a known ending.
    SERI::CTextFileOutput output(writer, SERI::eFormatByName);
    output.doWriteObject(cfg);
  }
  // The test still holds the writer after the output has gone, so its buffer is flushed by hand
  // before the bytes are compared. The direct writer below ends with its scope instead.
  writer->flush();
  std::string expected;
  {
    SERI::CBinaryBufferWriter direct(expected);
    SERI::CObj2ByteStream streamer(&direct);
    streamer.doWriteObject(cfg);
  }
  EXPECT_EQ(seritest::hex(bytes), seritest::hex(expected));
}

TEST_F(TextFile, MissingFileIsNotGoodAndReadsNothing) {
  seritest::CCfg cfg;
  cfg.speed = 8;
  // The constructor does the lookup, so the state is already an error before any read. The calls
  // below must leave their targets alone: cfg.speed stays 8 and value stays 4.
  SERI::CTextFileInput input("absent.xml", "V:\\somewhere", SERI::eFormatByName, true);
  EXPECT_FALSE(input.isGood());
  EXPECT_EQ(input.getState(), SERI::eStateReadWriteError);
  EXPECT_EQ(input.getPosition(), 0);
  input.doReadObject(cfg);
  std::int32_t value = 4;
  input.readLong(value);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(cfg.speed, 8);
  // One request for each place that was tried. The parse test further down shows files found under
  // the plain name, in the given folder and in PC_CARD\AppData.
  EXPECT_EQ(files_->readers.size(), 3u);
}

TEST_F(TextFile, FileThatCannotBeOpenedForOutputStaysNotGood) {
  files_->failingPath = "locked.xml";
  files_->files["locked.xml"] = "old";
  {
    SERI::CTextFileOutput output("locked.xml", SERI::eFormatByName);
    EXPECT_FALSE(output.isGood());
    EXPECT_EQ(output.getState(), SERI::eStateReadWriteError);
    // Writing to an output that is not good is an assertion, while reading from an input that is
    // not good just returns. Callers have to check isGood before they write.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { output.writeLong(1); }),
              "seri/defaultconfig/ctextfileoutput");
  }
  EXPECT_EQ(files_->files["locked.xml"], "old");
}

TEST_F(TextFile, ObjectThatCannotBeWrittenLeavesTheOldFile) {
  files_->files["texts.xml"] = "old content";
  seritest::CCfg cfg;
  cfg.name = "a \"<b>\"";  // XMLENV has no form for it
  {
    // Declared before the output, so it is destroyed after it and its handlers are in place for as
    // long as the output can report.
    seritest::CReportCounter reports;
    SERI::CTextFileOutput output("texts.xml", SERI::eFormatByName);
    output.doWriteObject(cfg);
    EXPECT_EQ(output.getState(), SERI::eStateBadFormat);
  }
  // An output in an error state does not replace the file, even though its scope has ended
  // normally.
  EXPECT_EQ(files_->files["texts.xml"], "old content");
}

TEST_F(TextFile, ReadsThroughTheFolderLookup) {
  // Name stands before Speed here, the reverse of the order in CCfg::describe. Both values must
  // still arrive, so in XML an attribute is found by its name and not by its position.
  files_->files["PC_CARD\\AppData\\cfg.xml"] =
      "<root><CCfg ID=\"2\"><Name>n</Name><Speed>9</Speed></CCfg></root>";
  seritest::CCfg cfg;
  // The folder asked for does not hold the file. The lookup goes on to PC_CARD\AppData and finds
  // it there.
  SERI::CTextFileInput input("cfg.xml", "V:\\Setup", SERI::eFormatByName, true);
  ASSERT_TRUE(input.isGood());
  input.doReadObject(cfg);
  EXPECT_EQ(input.getState(), SERI::eStateOk);
  EXPECT_EQ(cfg.speed, 9);
  EXPECT_EQ(files_->files.count("cfg.xml"), 1u);  // imported into the data root
}

TEST_F(TextFile, BinaryFileReadsTheSameWhereverItWasFound) {
  // The object ends in a string, whose bytes end the file.
  std::string bytes;
  {
    seritest::CCfg out;
    out.speed = 21;
    out.name = "last";
    // Writer and output both end with this scope, so no flush is needed before bytes is used
    // below.
    SERI::CTextFileOutput::TWriterPtr writer(new SERI::CBinaryBufferWriter(bytes));
    SERI::CTextFileOutput output(writer, SERI::eFormatBinary);
    output.doWriteObject(out);
  }
  struct Case {
    const char* label;
    const char* stored;
    const char* folder;
    bool allowImport;
  };
  static constexpr std::array<Case, 3> cases{{
      {"in the data root", "cfg.bin", "", true},
      {"on a stick, read there", "USB\\cfg.bin", "USB", false},
      {"on a stick, imported", "USB\\cfg.bin", "USB", true},
  }};
  for (const Case& c : cases) {
    // Without this the cfg.bin of the first case would still be in the data root, and the later
    // cases could find that copy instead of the one on the stick.
    files_->files.clear();
    files_->files[c.stored] = bytes;
    seritest::CCfg in;
    SERI::CTextFileInput input("cfg.bin", c.folder, SERI::eFormatByName, c.allowImport);
    ASSERT_TRUE(input.isGood()) << c.label;
    input.doReadObject(in);
    // Checked again after reading: taking the very last byte of the file must not count as running
    // past its end.
    EXPECT_TRUE(input.isGood()) << c.label;
    EXPECT_EQ(input.getState(), SERI::eStateOk) << c.label;
    EXPECT_EQ(in.speed, 21) << c.label;
    EXPECT_EQ(in.name, "last") << c.label;
  }
}

// The error says where the text breaks off, and its line names the file
// where the lookup found it.
TEST_F(TextFile, XmlFileThatDoesNotParseGivesBadFormatNamingTheFileAndThePlace) {
  struct Case {
    const char* stored;
    const char* folder;
  };
  static constexpr std::array<Case, 3> cases{{
      {"bad.xml", ""},
      {"V:\\Setup\\bad.xml", "V:\\Setup"},
      {"PC_CARD\\AppData\\bad.xml", "V:\\Setup"},
  }};
  for (const Case& c : cases) {
    vyxtest::CTraceCapture trace;
    files_->files.clear();
    files_->files[c.stored] = "<root>\r\n<CCfg><Speed>1</Speed>";
    seritest::CCfg cfg;
    // The XML text is parsed while the input is constructed, so the failure shows before any
    // object is read. Import is off, so the file keeps the path that the trace line has to name.
    SERI::CTextFileInput input("bad.xml", c.folder, SERI::eFormatByName, false);
    EXPECT_FALSE(input.isGood()) << c.stored;
    EXPECT_EQ(input.getState(), SERI::eStateBadFormat) << c.stored;
    EXPECT_EQ(input.getFailureText(), "the text ends inside the element CCfg at line 2, byte 30") << c.stored;
    EXPECT_EQ(trace.count(std::string("CXMLENVParser::parse(). Error in ") + c.stored +
                          ": the text ends inside the element CCfg at line 2, byte 30"),
              1u)
        << c.stored;
    // The broken text does contain a Speed of 1, but nothing of it may reach the object.
    input.doReadObject(cfg);
    EXPECT_EQ(cfg.speed, 0) << c.stored;
  }
}

TEST_F(TextFile, ARefusalByTheReaderIsTheInputsStateAndFailureText) {
  vyxtest::CTraceCapture trace;
  files_->files["plain.txt"] = "abc";
  SERI::CTextFileInput input("plain.txt", SERI::eFormatText);
  char c = 0;
  // A successful read first, to show that the input is good and its failure text empty until the
  // refusal.
  ASSERT_EQ(input.readBytes(&c, 1), 1);
  EXPECT_EQ(input.getFailureText(), "");
  input.refuseInput("the first character is not a digit");
  // Only the first reason is kept. Later refusals usually follow from it and must not hide it.
  input.refuseInput("a consequence");
  EXPECT_FALSE(input.isGood());
  EXPECT_EQ(input.getState(), SERI::eStateBadFormat);
  EXPECT_EQ(input.getFailureText(), "the first character is not a digit");
}

TEST(TextFileOnDisk, WrittenXmlFileReadsBackFromTheDataRoot) {
  osl_test::CTempDir root;
  osl::setDataRoot(root.path());
  // The call returns an error value, so false means that the folders were made.
  ASSERT_FALSE(osl::createDirectories(root / "PC_CARD/AppData"));
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
  seritest::CCfg out;
  out.speed = 12;
  out.name = " padded";
  {
    SERI::CTextFileOutput output("PC_CARD\\AppData\\cfg.xml", SERI::eFormatByName);
    output.doWriteObject(out);
  }
  // The quotes keep the leading blank as part of the name, and the number carries a trailing
  // blank. The id was never set and is written as 0.
  EXPECT_EQ(osl_test::readText(root / "PC_CARD/AppData/cfg.xml"),
            "<root>\r\n<CCfg ID=\"0\">\r\n<Speed>12 </Speed>\r\n<Name>\" padded\"</Name>\r\n"
            "</CCfg>\r\n</root>\r\n");
  seritest::CCfg in;
  {
    // Only the file name and PC_CARD are given, yet the file lies one folder deeper, in AppData.
    SERI::CTextFileInput input("cfg.xml", "PC_CARD", SERI::eFormatByName, false);
    input.doReadObject(in);
    EXPECT_EQ(input.getState(), SERI::eStateOk);
  }
  EXPECT_EQ(in.speed, 12);
  EXPECT_EQ(in.name, " padded");
  // Factory and data root are global to the process and would carry over into the next test. Both
  // streams have ended by now, so none is left using the factory.
  FSAI::deleteFileAccessFactory();
  osl::setDataRoot("");
}

// The one who stores the object says which file failed and why.
TEST(TextFileOnDisk, AFileThatCannotBeCompletedKeepsItsOldContentAndTellsWhy) {
  osl_test::CTempDir root;
  osl::setDataRoot(root.path());
  FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
  osl_test::writeText(root / "cfg.xml", "old content");
  seritest::CCfg cfg;
  cfg.speed = 12;
  std::string failure;
  {
    // The volume counts as full only within this scope. The second attempt below then succeeds
    // with the same object and the same path.
    vyxtest::CFullVolume full(20);
    SERI::CTextFileOutput output("cfg.xml", SERI::eFormatByName);
    output.doWriteObject(cfg);
    // Calling complete reports the outcome to the caller. Leaving it to the destructor would give
    // no way to learn that storing failed, or why.
    EXPECT_FALSE(output.complete(failure));
  }
  EXPECT_EQ(failure, root / "cfg.xml" + " cannot be written: No space left on device");
  EXPECT_EQ(osl_test::readText(root / "cfg.xml"), "old content");
  {
    SERI::CTextFileOutput output("cfg.xml", SERI::eFormatByName);
    output.doWriteObject(cfg);
    EXPECT_TRUE(output.complete(failure));
    // The output still exists here, so it is complete that puts the new file in place, not the
    // destructor.
    EXPECT_EQ(osl_test::readText(root / "cfg.xml").substr(0, 6), "<root>") << "in place at once";
  }
  FSAI::deleteFileAccessFactory();
  osl::setDataRoot("");
}

}  // namespace
}  // namespace text_file_test
