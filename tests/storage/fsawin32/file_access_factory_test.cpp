// The choice of the data root, and the storage devices made in it.
#include "storage/fsawin32/file_access_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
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

}  // namespace
