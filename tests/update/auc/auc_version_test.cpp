/*
 * Checks how CAUCVersion writes and reads the version record and which paths it builds for update
 * files. The data version, the updater and the stick root mode are reached through static calls,
 * so reading or constructing one object changes what the whole class reports. The record tests use
 * this: they load a record through one object, from text or from a file in the temporary data
 * root, and then ask the class. The path tests set a mode first and compare the names that
 * makePath returns.
 */
#include "update/auc/auc_version.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/data_root.h"
#include "update/auc/auc_test_records.h"

namespace auc_version_test {
namespace {

// The modes are static and outlive a test, so the stick root mode is set to false on both sides: a
// test neither inherits it nor leaves it behind. The members are built before the constructor body
// runs, so root_ can already name the Backup folder there.
class AUCVersionRecord : public ::testing::Test {
 protected:
  AUCVersionRecord() {
    std::filesystem::create_directories(root_.file("PC_CARD/Backup"));
    AUC::CAUCVersion::setUseStickRoot(false);
  }
  ~AUCVersionRecord() override { AUC::CAUCVersion::setUseStickRoot(false); }
  vyxtest::CDataRoot root_;
};

TEST_F(AUCVersionRecord, TheRecordWrittenHoldsVersion4AndTheApplicationVersion) {
  AUC::CAUCVersion record;
  AUC::CAUCVersion older;
  // Reading a version 2 record after both objects exist pulls the shared version down to 2. The 4
  // seen after write() must therefore come from the write and cannot be left over from
  // construction.
  ASSERT_EQ(auctest::readVersionRecord(older, auctest::versionRecord(2)), SERI::eStateOk);
  ASSERT_EQ(AUC::CAUCVersion::getDataVersion(), 2u);
  EXPECT_TRUE(record.write());
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 4u);
  const std::string text = root_.read("PC_CARD/Backup/AUCVersion.xml");
  EXPECT_NE(text.find("<AucVersion>4 </AucVersion>"), std::string::npos) << text;
  EXPECT_NE(text.find("EmulatorOrvanelTavi_V33.20.31"), std::string::npos) << text;

  // A version 3 record replaces the file first, so that reading the saved text back has something
  // to change: the version goes 4, 3, 4. Without this step the last read would pass even if it set
  // nothing.
  root_.write("PC_CARD/Backup/AUCVersion.xml", auctest::versionRecord(3));
  AUC::CAUCVersion other;
  ASSERT_TRUE(other.read());
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 3u);
  EXPECT_EQ(other.getApplicationVersion(), "Other_V01.02.03");
  root_.write("PC_CARD/Backup/AUCVersion.xml", text);
  ASSERT_TRUE(other.read());
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 4u);
  EXPECT_EQ(other.getApplicationVersion(), "EmulatorOrvanelTavi_V33.20.31");
}

TEST_F(AUCVersionRecord, EveryConstructionMakesTheCurrentVersionActive) {
  AUC::CAUCVersion first;
  ASSERT_EQ(auctest::readVersionRecord(first, auctest::versionRecord(2)), SERI::eStateOk);
  // The first object is still alive and its record said 2, yet constructing another one lifts the
  // shared version back to 4. A record has to be read after the last construction for its version
  // to count.
  AUC::CAUCVersion second;
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 4u);
  EXPECT_EQ(second.getApplicationVersion(), "EmulatorOrvanelTavi_V33.20.31");
}

TEST_F(AUCVersionRecord, AVersion1RecordHasNoApplicationVersionAndInstallsTheUpdater) {
  AUC::CAUCVersion record;
  root_.write("PC_CARD/Backup/AUCVersion.xml", auctest::versionRecord(1, false));
  ASSERT_TRUE(record.read());
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 1u);
  EXPECT_FALSE(AUC::CAUCVersion::usesBinaryFiles());
  EXPECT_TRUE(AUC::CAUCVersion::isBeforeVersion4());
  EXPECT_TRUE(AUC::CAUCVersion::hasUpdater());
  // The updater goes with the next record read of another version.
  root_.write("PC_CARD/Backup/AUCVersion.xml", auctest::versionRecord(3));
  ASSERT_TRUE(record.read());
  EXPECT_FALSE(AUC::CAUCVersion::hasUpdater());
  EXPECT_TRUE(AUC::CAUCVersion::usesBinaryFiles());
  EXPECT_TRUE(AUC::CAUCVersion::isBeforeVersion4());
}

TEST_F(AUCVersionRecord, AVersion2RecordWithoutApplicationVersionFails) {
  AUC::CAUCVersion record;
  EXPECT_NE(auctest::readVersionRecord(record, auctest::versionRecord(2, false)), SERI::eStateOk);
}

// No file is in the Backup folder, since the version 1 record was handed over as text. Version 1
// suits the check because it differs from the 4 set by construction and brings an updater, so a
// failed read that reset either would show.
TEST_F(AUCVersionRecord, AMissingRecordLeavesVersionAndUpdaterAsTheyWere) {
  AUC::CAUCVersion record;
  ASSERT_EQ(auctest::readVersionRecord(record, auctest::versionRecord(1, false)), SERI::eStateOk);
  EXPECT_FALSE(record.read());
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 1u);
  EXPECT_TRUE(AUC::CAUCVersion::hasUpdater());
}

// The updater is not counted per object: the end of the inner one removes it although kept lives
// on.
TEST_F(AUCVersionRecord, DestroyingAnyRecordRemovesTheUpdater) {
  AUC::CAUCVersion kept;
  {
    AUC::CAUCVersion other;
    ASSERT_EQ(auctest::readVersionRecord(other, auctest::versionRecord(1, false)), SERI::eStateOk);
    ASSERT_TRUE(AUC::CAUCVersion::hasUpdater());
  }
  EXPECT_FALSE(AUC::CAUCVersion::hasUpdater());
}

TEST_F(AUCVersionRecord, TheRecordIsFoundInTheStickRootInThatMode) {
  AUC::CAUCVersion record;
  root_.write("PC_CARD/AUCVersion.xml", auctest::versionRecord(3));
  EXPECT_FALSE(record.read());
  AUC::CAUCVersion::setUseStickRoot(true);
  EXPECT_TRUE(record.read());
  EXPECT_EQ(AUC::CAUCVersion::getDataVersion(), 3u);
}

TEST(AUCPaths, MakePathInBothModesAndBare) {
  struct SCase {
    bool stickRoot;
    bool onStick;
    const char* path;
  };
  for (const SCase c : {SCase{false, true, "PC_CARD/Backup/AUCVersion.xml"}, SCase{true, true, "PC_CARD/AUCVersion.xml"},
                        SCase{false, false, "AUCVersion.xml"}, SCase{true, false, "AUCVersion.xml"}}) {
    AUC::CAUCVersion::setUseStickRoot(c.stickRoot);
    EXPECT_EQ(AUC::CAUCVersion::makePath("AUCVersion.xml", c.onStick), c.path);
  }
  AUC::CAUCVersion::setUseStickRoot(false);
  // An empty name gives the folder with its closing slash.
  EXPECT_EQ(AUC::CAUCVersion::makePath("", true), "PC_CARD/Backup/");
}

TEST(AUCPaths, TheStagingModeNamesTheStagingFolderAndTurnsTheStickRootOff) {
  AUC::CAUCVersion::setUseStickRoot(true);
  AUC::CAUCVersion::setStaging(true);
  EXPECT_FALSE(AUC::CAUCVersion::getUseStickRoot());
  EXPECT_EQ(AUC::CAUCVersion::makePath("A.bin", true), "PC_CARD/Backup.new/A.bin");
  EXPECT_EQ(AUC::CAUCVersion::makePath("A.bin", false), "A.bin");
  // Leaving the staging mode leads to the Backup folder, not back to the stick root that was on
  // before it.
  AUC::CAUCVersion::setStaging(false);
  EXPECT_EQ(AUC::CAUCVersion::makePath("A.bin", true), "PC_CARD/Backup/A.bin");
}

TEST(AUCPaths, CreateBackupFolderSwitchesTheStickRootOffAndMakesTheFolder) {
  vyxtest::CDataRoot root;
  std::filesystem::create_directories(root.file("PC_CARD"));
  AUC::CAUCVersion::setUseStickRoot(true);
  AUC::CAUCVersion::createBackupFolder();
  EXPECT_FALSE(AUC::CAUCVersion::getUseStickRoot());
  EXPECT_TRUE(std::filesystem::is_directory(root.file("PC_CARD/Backup")));
}

}  // namespace
}  // namespace auc_version_test
