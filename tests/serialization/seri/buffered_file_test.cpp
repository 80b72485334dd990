/*
 * Exercises the buffered file reader and writer through the installed file access factory. Most
 * tests install a factory that keeps files in memory, plant contents under exact paths and then
 * inspect which paths were requested, how large the reads and writes were and what was left
 * behind. Two further tests run the same classes against a temporary folder set as the data root.
 * Both fixtures install their factory before a reader or writer is built and delete it afterwards,
 * because the factory is process-wide state. Many writer checks sit behind an inner block, since
 * the new file appears under its name when the writer ends.
 */
#include "serialization/seri/buffered_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "memory_files.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "serialization/seri/file_container.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/assertion_catcher.h"

namespace buffered_file_test {
namespace {

using seritest::CMemoryFiles;

// Files in memory behind the installed file-access factory.
class BufferedFileInMemory : public ::testing::Test {
 protected:
  // The factory slot gets the raw pointer and files_ keeps a second one for inspection, so the
  // fixture has no delete of its own. files_ must not be used once deleteFileAccessFactory has
  // run.
  BufferedFileInMemory() : files_(new CMemoryFiles) { FSAI::setFileAccessFactory(files_); }
  ~BufferedFileInMemory() override { FSAI::deleteFileAccessFactory(); }

  // Reads at most 100 bytes, so planted contents must be shorter than that. The count is clamped
  // at zero because a negative one would become a huge size in resize.
  static std::string readAll(BTI::ITypedReader& reader) {
    std::string text(100, '\0');
    text.resize(static_cast<std::size_t>(std::max(0, reader.readRaw(text.data(), 100))));
    return text;
  }

  CMemoryFiles* files_;
};

// --- lookup ---

TEST_F(BufferedFileInMemory, LooksInTheFolderThenUnderAppDataThenUnderTheBaseName) {
  struct Case {
    const char* folder;
    const char* name;
    std::array<const char*, 3> paths;
  };
  // The second row shows that the directory part of the name is dropped for the two fallbacks:
  // dir\b.txt becomes b.txt. The third shows that a folder already ending in a backslash gets no
  // second one. In the last row the first and third paths are equal and are still requested twice.
  static constexpr std::array<Case, 4> cases{{
      {"PC_CARD", "a.xml", {"PC_CARD\\a.xml", "PC_CARD\\AppData\\a.xml", "a.xml"}},
      {"", "dir\\b.txt", {"dir\\b.txt", "PC_CARD\\AppData\\b.txt", "b.txt"}},
      {"V:\\VuzuriRovo\\ConceptsUtilities\\THM\\",
       "ThreadOwnerData.xml",
       {"V:\\VuzuriRovo\\ConceptsUtilities\\THM\\ThreadOwnerData.xml",
        "PC_CARD\\AppData\\ThreadOwnerData.xml", "ThreadOwnerData.xml"}},
      {"", "c.bin", {"c.bin", "PC_CARD\\AppData\\c.bin", "c.bin"}},
  }};
  for (const Case& c : cases) {
    files_->readers.clear();
    SERI::CBufferedFileReader reader(c.name, c.folder, SERI::eFormatXmlenv, true);
    EXPECT_FALSE(reader.isGood()) << c.name;
    // 7 is a marker: reading without a file must leave the target as it was.
    std::uint16_t value = 7;
    reader.readUShort(value);
    EXPECT_EQ(value, 7);
    // The flag is true for the path built from folder and name and false for both fallbacks; the
    // order of the requests is compared too.
    const std::vector<CMemoryFiles::CRequest> expected{
        {true, c.paths[0]}, {false, c.paths[1]}, {false, c.paths[2]}};
    EXPECT_EQ(files_->readers, expected) << c.name;
  }
  // Copying was allowed in these cases, but with no source found no writer may be requested.
  EXPECT_TRUE(files_->writers.empty());
}

TEST_F(BufferedFileInMemory, TheFirstPlaceThatHasTheFileWins) {
  files_->files["PC_CARD\\AppData\\a.xml"] = "app data";
  files_->files["a.xml"] = "data root";
  SERI::CBufferedFileReader reader("a.xml", "PC_CARD", SERI::eFormatXmlenv, false);
  ASSERT_TRUE(reader.isGood());
  EXPECT_EQ(readAll(reader), "app data");
  // The miss on PC_CARD\a.xml and the hit under AppData make two requests; the copy in the data
  // root is not asked for.
  EXPECT_EQ(files_->readers.size(), 2u);
}

TEST_F(BufferedFileInMemory, FileFoundOutsideTheDataRootIsCopiedUnderItsBaseName) {
  struct Case {
    const char* foundAt;
    bool allow;
    bool copied;
  };
  // A copy needs both permission and a source other than the target. In the last row the file is
  // found at cfg.xml itself, so there is nothing to copy.
  static constexpr std::array<Case, 4> cases{{
      {"USB\\cfg.xml", true, true},
      {"PC_CARD\\AppData\\cfg.xml", true, true},
      {"USB\\cfg.xml", false, false},
      {"cfg.xml", true, false},
  }};
  for (const Case& c : cases) {
    files_->files.clear();
    files_->writers.clear();
    files_->files[c.foundAt] = "<root/>";
    {
      SERI::CBufferedFileReader reader("cfg.xml", "USB", SERI::eFormatText, c.allow);
      ASSERT_TRUE(reader.isGood()) << c.foundAt;
      EXPECT_EQ(readAll(reader), "<root/>");
    }
    // The base name exists afterwards for either of two reasons: it was copied there, or it was
    // the place where the file was found.
    EXPECT_EQ(files_->files.count("cfg.xml") == 1, c.copied || std::string(c.foundAt) == "cfg.xml")
        << c.foundAt;
    EXPECT_EQ(!files_->writers.empty(), c.copied) << c.foundAt;
    if (c.copied) {
      EXPECT_EQ(files_->writers[0], (CMemoryFiles::CRequest{false, "cfg.xml"}));
      EXPECT_EQ(files_->files["cfg.xml"], "<root/>");
    }
  }
}

// With 4 of the 10 bytes missing, the reader still reports the full length and fills the gap with
// zeros. Copying that would replace a complete older file with a damaged one, so the import is
// dropped while reading goes on.
TEST_F(BufferedFileInMemory, FileThatCannotBeReadWholeIsNotCopied) {
  files_->files["USB\\cfg.xml"] = "0123456789";
  files_->files["cfg.xml"] = "good old copy";
  files_->shortPath = "USB\\cfg.xml";
  files_->shortBy = 4;
  SERI::CBufferedFileReader reader("cfg.xml", "USB", SERI::eFormatText, true);
  ASSERT_TRUE(reader.isGood());
  // The explicit length 10 is needed because the literal holds zero characters, at which the plain
  // constructor would stop.
  EXPECT_EQ(readAll(reader), std::string("012345\0\0\0\0", 10));
  EXPECT_TRUE(files_->writers.empty());
  EXPECT_EQ(files_->files["cfg.xml"], "good old copy");
}

TEST_F(BufferedFileInMemory, LargeBinaryFileIsReadThroughTheWindow) {
  std::string bytes(100000, '\0');
  for (std::int32_t i = 0; i < 25000; ++i) std::memcpy(bytes.data() + 4 * i, &i, 4);
  files_->files["big.bin"] = bytes;
  SERI::CBufferedFileReader reader("big.bin", "", SERI::eFormatBinary, false);
  ASSERT_TRUE(reader.isGood());
  for (std::int32_t i = 0; i < 25000; ++i) {
    std::int32_t value = -1;
    reader.readLong(value);
    ASSERT_EQ(value, i);
  }
  // 25000 values make 100000 bytes, yet no single read may exceed 8192.
  EXPECT_LE(files_->largestRead, 8192);
  EXPECT_EQ(reader.getPosition(), 100000);
}

TEST_F(BufferedFileInMemory, ImportedBinaryFileIsReadFromMemory) {
  const std::int32_t value = 0x01020304;
  files_->files["USB\\v.bin"] = std::string(reinterpret_cast<const char*>(&value), 4);
  SERI::CBufferedFileReader reader("v.bin", "USB", SERI::eFormatBinary, true);
  std::int32_t read = 0;
  reader.readLong(read);
  EXPECT_EQ(read, value);
  EXPECT_EQ(files_->largestRead, 4);
  // The copy is complete while the reader still exists, so the import does not wait for its end.
  EXPECT_EQ(files_->files["v.bin"].size(), 4u);
}

// An archive kind of the tests: every member reads as its own name.
class CNameArchive final : public SERI::IFileContainer {
 public:
  void close() override {}
  std::int32_t getFileSize(const std::string& member) override {
    return static_cast<std::int32_t>(member.size());
  }
  TEnumeratorPtr getEnumerator(const std::string&) override { return TEnumeratorPtr(); }
  // Plants the member's content under a key with a prefix, so that it can't be mistaken for an
  // ordinary path, and opens it through the factory. The cast holds only while a CMemoryFiles is
  // installed.
  TReaderPtr openFile(const std::string& member) override {
    auto* files = static_cast<CMemoryFiles*>(FSAI::getFileAccessFactory());
    files->files["member:" + member] = member;
    return TReaderPtr(files->createReader(0, "member:" + member));
  }
  bool open() override { return true; }
};

TEST_F(BufferedFileInMemory, ArchiveMemberIsReadAndNeverCopied) {
  // The registry is a singleton that outlives the test, so the static makes the registration
  // happen once per process even if the test is repeated.
  static const bool registered = [] {
    SERI::IFileContainer::CFactory::getInstance().registerExtension(
        "tstarc",
        [](const std::string&) { return SERI::IFileContainer::TContainerPtr(new CNameArchive); },
        nullptr);
    return true;
  }();
  ASSERT_TRUE(registered);
  // The bar separates the archive from its member. Copying is allowed here, so the missing writer
  // below is due to the archive.
  SERI::CBufferedFileReader reader("x.tstarc|y.xml", "USB", SERI::eFormatXmlenv, true);
  ASSERT_TRUE(reader.isGood());
  EXPECT_EQ(readAll(reader), "y.xml");
  EXPECT_TRUE(files_->writers.empty());
}

// --- writer ---

TEST_F(BufferedFileInMemory, WriterGoesOutInPiecesOfAtLeast32768Bytes) {
  {
    SERI::CBufferedFileWriter writer("out.bin", true);
    ASSERT_TRUE(writer.isGood());
    std::int32_t last = 0;
    for (std::int32_t i = 0; i < 10000; ++i) {
      writer.writeLong(i);
      // The position may lag behind the values staged, so the loop just demands that it does not
      // go back.
      EXPECT_GE(writer.getPosition(), last);
      last = writer.getPosition();
    }
    EXPECT_GE(files_->writtenBytes(), 32768);
    // Checked before the flush, since the flush sends whatever is left, here at most 7232 of the
    // 40000 bytes.
    for (std::int32_t n : files_->writes) EXPECT_GE(n, 32768);
    writer.flush();
    EXPECT_EQ(files_->writtenBytes(), 40000);
    EXPECT_EQ(writer.getPosition(), 40000);
    // Even after a flush the file is not there under its name; it shows up once the writer has
    // ended.
    EXPECT_EQ(files_->files.count("out.bin"), 0u);
  }
  EXPECT_EQ(files_->writers, (std::vector<CMemoryFiles::CRequest>{{true, "out.bin"}}));
  const std::string& bytes = files_->files["out.bin"];
  ASSERT_EQ(bytes.size(), 40000u);
  for (std::int32_t i = 0; i < 10000; ++i) {
    std::int32_t value = -1;
    std::memcpy(&value, bytes.data() + 4 * i, 4);
    ASSERT_EQ(value, i);
  }
}

TEST_F(BufferedFileInMemory, TextWriterPrintsAndPositionSeeksAfterAFlush) {
  {
    SERI::CBufferedFileWriter writer(0, "out.txt", false);
    writer.writeLong(12);
    writer.writeCString("a\"b");
    EXPECT_EQ(writer.getPosition(), 0);  // still staged
    // The staged text is 12 "a\"b" and must go out before the seek. The X then lands on the first
    // character and gives X2; seeking first would put it somewhere else.
    writer.setPosition(0);
    writer.writeBytes("X", 1);
  }
  EXPECT_FALSE(files_->writers[0].external);
  EXPECT_EQ(files_->files["out.txt"], "X2 \"a\\\"b\"");
}

TEST_F(BufferedFileInMemory, WriterWithoutAFileWritesNothing) {
  files_->files["locked.bin"] = "old";
  files_->failingPath = "locked.bin";
  {
    SERI::CBufferedFileWriter writer("locked.bin", true);
    EXPECT_FALSE(writer.isGood());
    writer.writeLong(1);
    EXPECT_EQ(writer.writeBytes("abc", 3), 0);
    writer.flush();
  }
  EXPECT_TRUE(files_->writes.empty());
  EXPECT_EQ(files_->files["locked.bin"], "old");
}

TEST_F(BufferedFileInMemory, DiscardedWriterLeavesTheOldFile) {
  files_->files["cfg.bin"] = "old";
  {
    SERI::CBufferedFileWriter writer("cfg.bin", true);
    // 40000 characters exceed the 32768 at which a piece goes out, so the discard must also cope
    // with content that has already left the buffer.
    writer.writeString(std::string(40000, 'x'));
    writer.discard();
    EXPECT_FALSE(writer.isGood());
    writer.writeLong(1);
  }
  EXPECT_EQ(files_->files["cfg.bin"], "old");
}

// A plain TEST without fixture, so no factory is installed when the writer is built.
TEST(BufferedFileWriter, WriterNeedsTheFileAccessFactory) {
  EXPECT_EQ(vyxtest::assertionSourceOf([] { SERI::CBufferedFileWriter writer("x.bin", true); }),
            "seri/defaultconfig/cbufferedfilewriter");
}

// --- on the host, through the system's factory ---

class BufferedFileOnDisk : public ::testing::Test {
 protected:
  BufferedFileOnDisk() {
    // root_ is a member and thus built before this body runs, so its path is valid here. The
    // destructor resets the data root for later tests.
    osl::setDataRoot(root_.path());
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory);
  }
  ~BufferedFileOnDisk() override {
    FSAI::deleteFileAccessFactory();
    osl::setDataRoot("");
  }
  osl_test::CTempDir root_;
};

TEST_F(BufferedFileOnDisk, ConfigurationFoundInTheVFolderIsCopiedIntoTheDataRoot) {
  // The V: path used below resolves to this folder under the data root, and the older file at the
  // root must be replaced.
  osl_test::writeText(root_ / "VuzuriRovo/ConceptsUtilities/THM/ThreadOwnerData.xml",
                      "<root/>\r\n");
  osl_test::writeText(root_ / "ThreadOwnerData.xml", "older");
  {
    SERI::CBufferedFileReader reader(
        "ThreadOwnerData.xml", "V:\\VuzuriRovo\\ConceptsUtilities\\THM", SERI::eFormatXmlenv, true);
    ASSERT_TRUE(reader.isGood());
  }
  EXPECT_EQ(osl_test::readText(root_ / "ThreadOwnerData.xml"), "<root/>\r\n");
  std::error_code error;
  // The two entries are the VuzuriRovo folder and the copied file.
  EXPECT_EQ(osl::listDirectory(root_.path(), error).size(), 2u);  // no temporary file left
}

TEST_F(BufferedFileOnDisk, NewContentReplacesTheFileOnlyWhenTheWriterGoes) {
  osl_test::writeText(root_ / "PC_CARD/AppData/user.txt", "old");
  {
    SERI::CBufferedFileWriter writer("PC_CARD\\AppData\\user.txt", false);
    writer.writeString(std::string(50000, 'n'));
    writer.flush();
    EXPECT_EQ(osl_test::readText(root_ / "PC_CARD/AppData/user.txt"), "old");
  }
  // The 50000 characters plus the two quotes of the text form.
  EXPECT_EQ(osl_test::readText(root_ / "PC_CARD/AppData/user.txt").size(), 50002u);
}

}  // namespace
}  // namespace buffered_file_test
