#include "storage/fsawin32/file_access_factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"

namespace {

// The system's factory over a data root in a fresh folder.
class FileAccessFactory : public ::testing::Test {
 protected:
  FileAccessFactory() { osl::setDataRoot(root_.path()); }
  ~FileAccessFactory() override { osl::setDataRoot(""); }

  std::string read(const std::string& name) { return osl_test::readText(root_ / name); }
  std::size_t entries() {
    std::error_code error;
    return osl::listDirectory(root_.path(), error).size();
  }

  osl_test::CTempDir root_;
  FSAWin32::CFileAccessFactory factory_;
};

TEST_F(FileAccessFactory, NewContentReplacesTheFileWhenTheWriterGoes) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createFileWriter(0, "V:\\cfg.xml", true));
    ASSERT_TRUE(writer->isOk());
    EXPECT_EQ(writer->write("new", 3), 3);
    EXPECT_EQ(writer->tell(), 3);
    EXPECT_EQ(read("cfg.xml"), "old content");
  }
  EXPECT_EQ(read("cfg.xml"), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileAccessFactory, DiscardedContentLeavesTheOldFile) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createFileWriter(0, "cfg.xml", true));
    writer->write("half", 4);
    writer->discard();
    EXPECT_FALSE(writer->isOk());
    EXPECT_EQ(writer->write("more", 4), 0);
  }
  EXPECT_EQ(read("cfg.xml"), "old content");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileAccessFactory, WriterOutsideTheDataRootOrFolderIsNotOk) {
  std::unique_ptr<FSAI::IWriter> outside(factory_.createFileWriter(1, "C:\\x.xml", true));
  EXPECT_FALSE(outside->isOk());
  std::unique_ptr<FSAI::IWriter> noFolder(factory_.createFileWriter(1, "absent\\x.xml", true));
  EXPECT_FALSE(noFolder->isOk());
  EXPECT_EQ(noFolder->write("x", 1), 0);
}

TEST_F(FileAccessFactory, UpdatingWriterKeepsTheRestOfTheFile) {
  osl_test::writeText(root_ / "log.bin", "abcdef");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createFileWriter(0, "log.bin", false));
    ASSERT_TRUE(writer->seek(2, FSAI::eSeekStart));
    writer->write("XY", 2);
  }
  EXPECT_EQ(read("log.bin"), "abXYef");
}

}  // namespace
