// The staging of a new backup beside the stick's: it takes the old one's
// place whole or not at all, with the file access's swap of two folders and
// without one, and what a cut-off save leaves is cleared or moved back.
#include "update/auc/auc_backup_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "storage/fsai/file_access.h"
#include "support/data_root.h"
#include "support/forwarding_file_access.h"
#include "support/trace_capture.h"
#include "update/auc/auc_version.h"

namespace auc_backup_folder_test {
namespace {

using TFiles = std::map<std::string, std::string>;

// The file access of the data root without a swap of two folders in one
// step, as on a stick whose file system has none.
class CNoSwapFileAccess final : public vyxtest::CForwardingFileAccess {
 public:
  // Refuses each swap, so a commit has to get the new folder into place by other means; all other
  // calls are left to the base class.
  bool exchangeFolders(const std::string&, const std::string&) override { return false; }
};

// Runs each test with a file access of either kind: true keeps the data root's own, false puts in
// the one that refuses the swap. The tests lay out folders on the stick, call the staging
// functions and compare the files that are left. Whether a backup is being staged is state of
// CAUCVersion and not of the fixture, so SetUp and TearDown reset it.
class BackupFolder : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!GetParam()) {
      FSAI::deleteFileAccessFactory();
      FSAI::setFileAccessFactory(new CNoSwapFileAccess());
    }
    AUC::CAUCVersion::releaseThread();
    AUC::CAUCVersion::setUseStickRoot(false);
    // Only the stick's own folder is made; the first backup has to find no Backup folder.
    std::filesystem::create_directories(root_.file("PC_CARD"));
  }
  void TearDown() override {
    // A test may end with a staging still open, as the one on the cut-off save does, and the next
    // test's paths would then lead to Backup.new.
    AUC::CAUCVersion::setStaging(false);
    AUC::CAUCVersion::releaseThread();
  }

  void write(const std::string& path, const std::string& bytes) const {
    std::filesystem::create_directories(std::filesystem::path(root_.file(path)).parent_path());
    root_.write(path, bytes);
  }
  // Every file below the folder of the data root, by its name in it.
  TFiles filesIn(const std::string& folder) const {
    // Looks one level deep: a folder inside appears as "<folder>". A missing folder gives the same
    // empty map as an empty one, so its absence is checked with exists().
    TFiles files;
    if (!root_.exists(folder)) return files;
    for (const auto& file : std::filesystem::directory_iterator(root_.file(folder))) {
      files[file.path().filename().string()] = file.is_directory() ? "<folder>" : root_.read(folder + "/" + file.path().filename().string());
    }
    return files;
  }
  // The files of a backup, written where the stick paths point now.
  void writeBackup(const std::string& mark) const {
    // makePath decides where the files go, so beginStagedBackup() must come first or they would
    // land in the current backup. Mark "new " makes the content of A.bin "new A.bin".
    for (const char* name : {"AUCVersion.xml", "A.bin", ".bin"}) {
      root_.write(AUC::CAUCVersion::makePath(name, true), mark + name);
    }
  }

  vyxtest::CDataRoot root_;
};

TEST_P(BackupFolder, AStagedBackupTakesTheOldOnesPlaceWholeOnlyWhenCommitted) {
  write("PC_CARD/Backup/AUCVersion.xml", "old version");
  // No file of this name is in the new backup, so its disappearance shows that the folder was
  // replaced and not merely written over.
  write("PC_CARD/Backup/Gone.bin", "a folder the machine no longer has");
  const TFiles old = filesIn("PC_CARD/Backup");
  ASSERT_TRUE(AUC::beginStagedBackup());
  EXPECT_EQ(AUC::CAUCVersion::makePath("A.bin", true), "PC_CARD/Backup.new/A.bin");
  writeBackup("new ");
  EXPECT_EQ(filesIn("PC_CARD/Backup"), old) << "nothing of the new backup before the commit";
  vyxtest::CTraceCapture trace;
  ASSERT_TRUE(AUC::commitStagedBackup());
  EXPECT_EQ(filesIn("PC_CARD/Backup"),
            (TFiles{{"AUCVersion.xml", "new AUCVersion.xml"}, {"A.bin", "new A.bin"}, {".bin", "new .bin"}}));
  EXPECT_FALSE(root_.exists("PC_CARD/Backup.new"));
  EXPECT_FALSE(root_.exists("PC_CARD/Backup.old"));
  EXPECT_EQ(AUC::CAUCVersion::makePath("A.bin", true), "PC_CARD/Backup/A.bin");
  // With or without the swap, a commit that succeeds leaves no line in the trace.
  EXPECT_EQ(trace.lines, std::vector<std::string>{});
}

TEST_P(BackupFolder, ADiscardedBackupLeavesTheSticksAsItWas) {
  write("PC_CARD/Backup/AUCVersion.xml", "old version");
  const TFiles old = filesIn("PC_CARD/Backup");
  ASSERT_TRUE(AUC::beginStagedBackup());
  writeBackup("new ");
  AUC::discardStagedBackup();
  EXPECT_EQ(filesIn("PC_CARD/Backup"), old);
  EXPECT_FALSE(root_.exists("PC_CARD/Backup.new"));
  EXPECT_FALSE(AUC::CAUCVersion::isStaging());
}

TEST_P(BackupFolder, AFirstBackupMakesTheBackupFolder) {
  ASSERT_TRUE(AUC::beginStagedBackup());
  writeBackup("first ");
  // There is no old backup to set aside here, and the commit must succeed all the same.
  ASSERT_TRUE(AUC::commitStagedBackup());
  EXPECT_EQ(filesIn("PC_CARD/Backup").size(), 3u);
  EXPECT_FALSE(root_.exists("PC_CARD/Backup.new"));
}

TEST_P(BackupFolder, WhatACutOffSaveStagedIsClearedFirst) {
  write("PC_CARD/Backup.new/A.bin", "cut off");
  write("PC_CARD/Backup.new/Other.bin", "cut off");
  ASSERT_TRUE(AUC::beginStagedBackup());
  EXPECT_EQ(filesIn("PC_CARD/Backup.new"), TFiles{});
}

TEST_P(BackupFolder, AStagingFolderHoldingAFolderIsNoneOfTheSavesAndIsKept) {
  write("PC_CARD/Backup/AUCVersion.xml", "old version");
  // The helper makes the folder Photos on the way, and this folder, not the file in it, is what
  // the error text below names.
  write("PC_CARD/Backup.new/Photos/sun.jpg", "the user's");
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(AUC::beginStagedBackup());
  EXPECT_FALSE(AUC::CAUCVersion::isStaging());
  EXPECT_EQ(root_.read("PC_CARD/Backup.new/Photos/sun.jpg"), "the user's");
  EXPECT_EQ(root_.read("PC_CARD/Backup/AUCVersion.xml"), "old version");
  EXPECT_EQ(trace.count("CAUCSaveUserSettings: the folder 'PC_CARD/Backup.new' for the new backup cannot be made (it "
                        "holds the folder 'Photos', which is not the machine's); nothing is saved",
                        TCSI::eTraceError),
            1u);
}

TEST_P(BackupFolder, ABackupSetAsideByACutBetweenTheTwoRenamesIsMovedBack) {
  // The state between the two renames: the old backup is already set aside, the new one is not yet
  // in its place, and there is no Backup folder. The old one has to come back, not the staged one.
  write("PC_CARD/Backup.old/AUCVersion.xml", "old version");
  write("PC_CARD/Backup.new/AUCVersion.xml", "the cut one");
  vyxtest::CTraceCapture trace;
  AUC::recoverBackupFolder();
  EXPECT_EQ(root_.read("PC_CARD/Backup/AUCVersion.xml"), "old version");
  EXPECT_FALSE(root_.exists("PC_CARD/Backup.old"));
  EXPECT_EQ(trace.count("is back in 'PC_CARD/Backup'", TCSI::eTraceWarning), 1u);
  // A second call finds the backup in place and must neither move nor report anything.
  AUC::recoverBackupFolder();
  EXPECT_EQ(trace.lines.size(), 1u) << "nothing more to move";
}

// The two suites differ only in the value GetParam() gives, and their names tell in a failure
// which way of replacing the folder was in use.
INSTANTIATE_TEST_SUITE_P(SwapInOneStep, BackupFolder, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(NoSwapInOneStep, BackupFolder, ::testing::Values(false));

}  // namespace
}  // namespace auc_backup_folder_test
