// The choice of the data root, the storage devices made in it, and the
// readers and writers of the system's file access.
#include "storage/fsawin32/file_access_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temp_dir.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/system_runtime.h"

namespace {

class DataRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vyx-root-XXXXXX";
    base_ = ::mkdtemp(pattern);
    places_ = {base_ + "/bin", "vyx", base_ + "/common", base_ + "/tmp"};
    ASSERT_FALSE(osl::createDirectories(places_.executableFolder));
    ASSERT_FALSE(osl::createDirectories(places_.commonAppDataFolder));
  }
  void TearDown() override {
    osl::setDataRoot("");
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  std::string base_;
  FSAWin32::CDataRootPlaces places_;
};

TEST_F(DataRoot, IsAppDataBesideTheExecutableWithItsProbeFile) {
  ASSERT_FALSE(osl::createDirectories(places_.executableFolder + "/AppData"));
  EXPECT_EQ(FSAWin32::chooseDataRoot(places_), places_.executableFolder + "/AppData");
  EXPECT_TRUE(osl::fileSize(places_.executableFolder + "/AppData/checkreadwrite.txt").has_value());
}

TEST_F(DataRoot, MissingAppDataIsMadeBesideTheExecutable) {
  EXPECT_EQ(FSAWin32::chooseDataRoot(places_), places_.executableFolder + "/AppData");
  EXPECT_TRUE(osl::isDirectory(places_.executableFolder + "/AppData"));
}

TEST_F(DataRoot, WithoutAppDataAFolderNamedAfterTheProgramInTheCommonPlaceWins) {
  ASSERT_FALSE(osl::createDirectories(places_.commonAppDataFolder + "/vyx"));
  EXPECT_EQ(FSAWin32::chooseDataRoot(places_), places_.commonAppDataFolder + "/vyx");
  EXPECT_FALSE(osl::pathExists(places_.executableFolder + "/AppData")) << "no probe anywhere";
}

TEST_F(DataRoot, UnusableAppDataMovesTheRootToTheTemporaryFolderWithCopiesOfItsFiles) {
  // A file where the folder should be: it can be neither used nor made.
  ASSERT_FALSE(osl::writeFileAtomically(places_.executableFolder + "/AppData", "x"));
  EXPECT_EQ(FSAWin32::chooseDataRoot(places_), places_.temporaryFolder);
  EXPECT_TRUE(osl::isDirectory(places_.temporaryFolder));
}

class StorageDevices : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    char pattern[] = "/tmp/vyx-dev-XXXXXX";
    root_ = ::mkdtemp(pattern);
    osl::setDataRoot(root_);
    SDDI::IDeviceMGR::setInstance(new SDD::CDeviceMGR());
  }
  void TearDown() override {
    SDDI::IDeviceMGR::destroyInstance();
    osl::setDataRoot("");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
    SystemRuntime::TearDown();
  }
  std::string root_;
};

TEST_F(StorageDevices, AreMadeInTheDataRootAndRegisteredInTheirOrder) {
  SDDWin32::createStorageDevices();
  std::vector<std::string> names;
  for (SDDI::IStorageDevice* d : SDDI::IDeviceMGR::getInstance()->getDevices()) {
    names.push_back(d->getName());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"PC_CARD", "PC_CARD/Backup", "EBY_PC_CARD"}));
  for (const char* folder : {"/PC_CARD", "/PC_CARD/Backup", "/EBY_PC_CARD"}) {
    EXPECT_TRUE(osl::isDirectory(root_ + folder)) << folder;
  }
  SDDWin32::destroyStorageDevices();
  EXPECT_TRUE(SDDI::IDeviceMGR::getInstance()->getDevices().empty());
}

TEST_F(StorageDevices, DeviceManagerRunsItsOwnThreadOwner) {
  EXPECT_NE(THM::CThreadMgr::instance().getConfigurationItem("SDD"), nullptr);
  EXPECT_EQ(THM::CThreadMgr::instance().getConfigurationItem("SDD")->getPriority(), 22u);
}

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

TEST_F(FileAccessFactory, CommittedContentTakesThePlaceAtOnce) {
  osl_test::writeText(root_ / "cfg.xml", "old content");
  {
    std::unique_ptr<FSAI::IWriter> writer(factory_.createFileWriter(0, "cfg.xml", true));
    writer->write("new", 3);
    EXPECT_TRUE(writer->commit());
    EXPECT_EQ(read("cfg.xml"), "new");
    EXPECT_FALSE(writer->isOk());
    EXPECT_EQ(writer->write("more", 4), 0);
    EXPECT_FALSE(writer->commit());
  }
  EXPECT_EQ(read("cfg.xml"), "new");
  EXPECT_EQ(entries(), 1u);
}

TEST_F(FileAccessFactory, WriterOutsideTheDataRootOrFolderIsNotOk) {
  std::unique_ptr<FSAI::IWriter> outside(factory_.createFileWriter(1, "C:\\x.xml", true));
  EXPECT_FALSE(outside->isOk());
  std::unique_ptr<FSAI::IWriter> noFolder(factory_.createFileWriter(1, "absent\\x.xml", true));
  EXPECT_FALSE(noFolder->isOk());
  EXPECT_EQ(noFolder->write("x", 1), 0);
}

TEST_F(FileAccessFactory, APathEndingInASeparatorNamesNoFile) {
  for (const bool truncate : {true, false}) {
    for (const char* path : {"sub/", "sub\\", "V:\\sub\\"}) {
      std::unique_ptr<FSAI::IWriter> writer(factory_.createFileWriter(0, path, truncate));
      ASSERT_NE(writer, nullptr);
      EXPECT_FALSE(writer->isOk()) << path;
      EXPECT_EQ(writer->write("x", 1), 0) << path;
    }
  }
  EXPECT_EQ(entries(), 0u) << "no file \"sub\" was made";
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
