// The save and restore charts over directory devices in a temporary data
// root, whose folder "PC_CARD" is the memory stick: the stick's wait, where
// the backup is found, the backup read whole before anything is erased, the
// settings files swapped in whole, and the round trip onto a fresh machine.
#include "update/auc/auc_restore_user_settings.h"
#include "update/auc/auc_save_user_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "support/string_log.h"
#include "support/trace_capture.h"
#include "update/auc/auc_device_fixture.h"
#include "update/auc/auc_settings_files.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_version.h"

namespace auc_user_settings_test {
namespace {

using auctest::TLines;
using oxf::VirtualClock;
using TFiles = std::map<std::string, std::string>;

using auctest::archiveOf;
using auctest::parameterValuesOf;
using auctest::pattern;


// The outcome of each run, and whether it came on the charts' thread.
class CReports final : public AUCI::IAUCTaskResult {
 public:
  explicit CReports(oxf::OMThread& thread) : thread_(thread) {}
  void taskFailed(std::int32_t reason) override { add("failed " + std::to_string(reason)); }
  void taskSucceededWithValue(float) override { add("value"); }
  void taskSucceeded() override { add("succeeded"); }
  TLines take() { return log_.take(); }

 private:
  // A report that comes on another thread gets a suffix, so a plain comparison with "succeeded"
  // also fails when the outcome is right but the thread is wrong.
  void add(const std::string& line) {
    log_.add(oxf::OMThread::getCurrentThread() == &thread_ ? line : line + " (elsewhere)");
  }
  oxf::OMThread& thread_;
  vyxtest::CStringLog log_;
};

// Each test arranges files under root_, runs a chart against them and compares three things: the
// reported outcome, the files left behind and the requests the devices saw.
class UserSettingsCharts : public auctest::DeviceJobs {
 protected:
  // Each name is used twice: directly under the data root for the machine's own file, and under
  // the backup folder for its copy.
  static constexpr const char* kSettings[] = {"UserSettings.oba", "ParamEEPromBackup.bin", "sewhistory.bin"};

  void SetUp() override {
    DeviceJobs::SetUp();
    registerDevices();
  }
  void TearDown() override {
    // The charts were given the address of the inherited thread_, so they go before the base is
    // torn down.
    dropCharts();
    DeviceJobs::TearDown();
  }

  // The stick's two devices and the three internal ones, over their
  // folders, made as at start-up (a test takes the stick away).
  void registerDevices() {
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    for (const char* name : {"PC_CARD", "PC_CARD/Backup"}) {
      auto* device = new auctest::CFailingDevice(name, requests_);
      // The manager is handed a plain pointer; the entry in devices_ is the test's own hold on the
      // device and the list by which it is later unregistered.
      devices_.emplace_back(device);
      SDDI::IDeviceMGR::getInstance()->registerDevice(device);
    }
    VirtualClock::drain();
    // Kept apart because the tests plant their failures and request hooks on this device. It is
    // set anew whenever the devices are made again, as the old pointer would dangle.
    personal_ = &addDevice("Personal");
    addDevice("MyCombination");
    addDevice("MyDesign");
  }
  void dropCharts() {
    // Events still queued for a chart are worked off while the chart exists; only then are the
    // charts destroyed.
    VirtualClock::drain();
    AUC::CAUCVersion::releaseThread();
    save_.reset();
    restore_.reset();
    AUC::CAUCVersion::releaseThread();
  }
  // Unregisters the devices and starts again on an empty data root.
  void freshMachine() {
    // The order matters: charts first, then the devices leave the manager, the queue is drained,
    // and only then does devices_ let go of them.
    dropCharts();
    for (const SDD::TProviderPtr& device : devices_) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device.get());
    VirtualClock::drain();
    devices_.clear();
    // Assigning the new root alone would build it while the old one still exists; reset() ends the
    // old one first.
    root_.reset();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    registerDevices();
  }

  // The charts are made on the test's thread and work on the charts'.
  AUC::CAUCSaveUserSettings& save() {
    // Made on first use and then kept, so two runs in one test go through the same chart object
    // and show whether a run leaves anything behind for the next.
    if (save_ == nullptr) {
      VirtualClock::drain();
      AUC::CAUCVersion::releaseThread();
      save_ = std::make_unique<AUC::CAUCSaveUserSettings>(&thread_);
      AUC::CAUCVersion::releaseThread();
    }
    return *save_;
  }
  AUC::CAUCRestoreUserSettings& restore() {
    // Kept like the save chart, which is what lets a test check that the retry counter starts
    // again at 0 on a second run.
    if (restore_ == nullptr) {
      VirtualClock::drain();
      AUC::CAUCVersion::releaseThread();
      restore_ = std::make_unique<AUC::CAUCRestoreUserSettings>(&thread_);
      AUC::CAUCVersion::releaseThread();
    }
    return *restore_;
  }
  TLines run(AUC::CAUCUserSettingsChart& chart) {
    // Draining runs what is due now but does not move the clock on. A restore that has to wait for
    // the stick therefore gives an empty list here; such tests call start() and advance the time
    // themselves.
    EXPECT_TRUE(chart.start(&reports_));
    VirtualClock::drain();
    return reports_.take();
  }
  static bool useStickRoot() {
    AUC::CAUCVersion::releaseThread();
    const bool on = AUC::CAUCVersion::getUseStickRoot();
    AUC::CAUCVersion::releaseThread();
    return on;
  }

  // Entries in folders whose names the devices do not share (a directory
  // device's root folder is "\" on every device, so its file is shared).
  void seedMachine() {
    store("Personal", "A", "a", pattern(3000, 1));
    store("Personal", "A", "b", pattern(10, 2));
    // B holds no entry of its own, only the folder C, so the seed also covers a folder without
    // entries and a nested one; the save writes a file for both.
    std::filesystem::create_directories(root_->file("Personal/B/C"));
    store("Personal", "B/C", "c", pattern(2048, 3));
    store("MyCombination", "K", "k", pattern(700, 4));
    makeFile("MyDesign/d.exp", pattern(50, 5));
    // These two need content that reads as real, because a restore looks into their copies and
    // refuses plain pattern bytes. The sewing history is not looked into, so a pattern will do.
    makeFile("UserSettings.oba", archiveOf(6));
    makeFile("ParamEEPromBackup.bin", parameterValuesOf(7));
    makeFile("sewhistory.bin", pattern(1025, 8));
    (void)requests();
  }
  // Every file below the data-root folder, by its path under it.
  TFiles filesUnder(const std::string& folder) const {
    TFiles files;
    // A missing folder gives an empty map; the directory iterator would throw on it.
    if (!root_->exists(folder)) return files;
    for (const auto& file : std::filesystem::recursive_directory_iterator(root_->file(folder))) {
      // Folders are passed over, so two trees that differ only in an empty folder compare equal.
      if (!file.is_regular_file()) continue;
      const std::string path = std::filesystem::relative(file.path(), root_->file(folder)).string();
      files[path] = root_->read(folder + "/" + path);
    }
    return files;
  }
  // "<path> <size> <digest>" of every file of the three devices and of the
  // settings files.
  TLines machine() const {
    // Collecting in a map sorts the lines by path, since directory iteration has no fixed order.
    // The digest comes from std::hash, so lines can be compared within one run of the program but
    // not stored as expected values.
    TFiles files;
    for (const char* device : {"Personal", "MyCombination", "MyDesign"}) {
      for (const auto& [path, bytes] : filesUnder(device)) files[std::string(device) + "/" + path] = bytes;
    }
    for (const char* name : kSettings) {
      // A missing settings file gives no line while an empty one gives a line with size 0, so the
      // two states stay distinct.
      if (root_->exists(name)) files[name] = root_->read(name);
    }
    TLines lines;
    for (const auto& [path, bytes] : files)
      lines.push_back(path + " " + std::to_string(bytes.size()) + " " + std::to_string(std::hash<std::string>{}(bytes)));
    return lines;
  }
  // A backup made by the save chart of the seeded machine; answers the
  // machine as saved. The combination is deleted since, so a restore makes
  // it anew: a directory device refuses to replace an entry by one without
  // properties, and its entries have none.
  TLines saveSeededMachine() {
    seedMachine();
    // Tests that loop remove the whole stick between rounds; without this folder the save would
    // end with "failed 1".
    std::filesystem::create_directories(root_->file("PC_CARD"));
    EXPECT_EQ(run(save()), TLines{"succeeded"});
    (void)requests();
    // Taken before the combination is deleted, so the answer includes "MyCombination/K/k". A test
    // that expects nothing to change must take machine() again instead of using this.
    const TLines saved = machine();
    std::filesystem::remove(root_->file("MyCombination/K/k"));
    return saved;
  }
  TLines requestsOf(const std::string& kind) {
    TLines lines;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test:
    // "delete" finds the requests that begin with it, not those that merely contain it.
    for (const std::string& line : requests())
      if (line.rfind(kind, 0) == 0) lines.push_back(line);
    return lines;
  }

  // thread_ belongs to the base class, which is built before this member, so its address is valid
  // here.
  CReports reports_{thread_};
  auctest::CFailingDevice* personal_ = nullptr;
  std::unique_ptr<AUC::CAUCSaveUserSettings> save_;
  std::unique_ptr<AUC::CAUCRestoreUserSettings> restore_;
};

// ---- save ----

TEST_F(UserSettingsCharts, ASaveWithoutAStickEndsWithReason1BeforeWritingAnything) {
  seedMachine();
  // No device "PC_CARD" either: the free space is -1, and is passed over.
  for (const SDD::TProviderPtr& device : devices_) {
    // The prefix catches both stick devices, "PC_CARD" and "PC_CARD/Backup".
    if (device->getName().rfind("PC_CARD", 0) == 0) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device.get());
  }
  VirtualClock::drain();
  std::filesystem::remove_all(root_->file("PC_CARD"));
  EXPECT_EQ(run(save()), TLines{"failed 1"});
  // The save must not make the stick's folder by itself: that would put a backup on the machine's
  // own disk.
  EXPECT_FALSE(root_->exists("PC_CARD"));
  EXPECT_TRUE(requestsOf("reader").empty()) << "no backup job ran";
}

TEST_F(UserSettingsCharts, ASaveMakesTheBackupFolderAndWritesEverythingIntoIt) {
  seedMachine();
  // "PC_CARD" itself stays, so the stick counts as present and only its backup folder has to be
  // made.
  std::filesystem::remove_all(root_->file("PC_CARD/Backup"));
  EXPECT_EQ(run(save()), TLines{"succeeded"});
  const TFiles stick = filesUnder("PC_CARD/Backup");
  // The personal folders A, B and C and the combination folder K give one file each, named by the
  // last part of the path: "B/C" becomes "C.bin". The devices' root folder gives ".bin".
  for (const char* file : {"AUCVersion.xml", "A.bin", "B.bin", "C.bin", "K.bin", ".bin"}) {
    EXPECT_EQ(stick.count(file), 1u) << file;
  }
  // at() throws for a missing file, so a copy that was not written fails the test instead of
  // comparing as empty.
  for (const char* name : kSettings) EXPECT_EQ(stick.at(name), root_->read(name)) << name;
  EXPECT_EQ(stick.count("d.exp"), 0u) << "no embroidery subsystem: no designs";
  EXPECT_FALSE(useStickRoot());
  // A second save finds the folder there: no error.
  EXPECT_EQ(run(save()), TLines{"succeeded"});
}

TEST_F(UserSettingsCharts, ASaveWhoseJobFailsLeavesTheSticksBackupByteForByteAndNothingStaged) {
  seedMachine();
  std::filesystem::create_directories(root_->file("PC_CARD"));
  ASSERT_EQ(run(save()), TLines{"succeeded"});
  // The first save gives a real backup to compare with; the assertion on the version record keeps
  // the later comparison from passing on two empty maps.
  const TFiles before = filesUnder("PC_CARD/Backup");
  ASSERT_EQ(before.count("AUCVersion.xml"), 1u);
  // What a new backup would hold differs from the one on the stick.
  store("Personal", "A", "n", pattern(900, 11));
  // Without these changes a failed save that had overwritten the stick would leave the same bytes
  // and go unnoticed.
  makeFile("sewhistory.bin", pattern(99, 12));
  makeFile("UserSettings.oba", archiveOf(13));
  personal_->failAt("reader", 1);
  EXPECT_EQ(run(save()), TLines{"failed 3"});
  EXPECT_EQ(filesUnder("PC_CARD/Backup"), before);
  // "Backup.new" is where the new backup is staged before it takes the old one's place, so a
  // failure must clear it away.
  EXPECT_FALSE(root_->exists("PC_CARD/Backup.new"));
  EXPECT_FALSE(useStickRoot());
}

TEST_F(UserSettingsCharts, AnEntryThatCannotBeReadFailsTheSaveWithItsNameAndTheStickKeepsItsBackup) {
  seedMachine();
  std::filesystem::create_directories(root_->file("PC_CARD"));
  ASSERT_EQ(run(save()), TLines{"succeeded"});
  const TFiles before = filesUnder("PC_CARD/Backup");
  store("Personal", "A", "n", pattern(900, 11));
  makeFile("sewhistory.bin", pattern(99, 12));
  makeFile("UserSettings.oba", archiveOf(13));
  for (const auctest::EPlantedRead how : {auctest::EPlantedRead::eNothing, auctest::EPlantedRead::eFailedStream}) {
    SCOPED_TRACE(static_cast<int>(how));
    // Planted anew in each round, on the entry "b" in the folder "A". The capture is also new each
    // round, so exactly one error line is expected per run.
    personal_->plantReader("b", how);
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(run(save()), TLines{"failed 3"});
    EXPECT_EQ(trace.count("AUC/Error/Default> CAUCDeviceBackup: the entry 'b' in the folder 'A' of Personal could "
                          "not be read; the backup is not saved"),
              1u);
    // The first round must leave the stick as it was, so both rounds can be compared with the same
    // snapshot.
    EXPECT_EQ(filesUnder("PC_CARD/Backup"), before);
    EXPECT_FALSE(root_->exists("PC_CARD/Backup.new"));
  }
}

TEST_F(UserSettingsCharts, ASecondSaveReplacesTheBackupWholeAndLeavesNothingStaged) {
  seedMachine();
  std::filesystem::create_directories(root_->file("PC_CARD"));
  ASSERT_EQ(run(save()), TLines{"succeeded"});
  ASSERT_EQ(filesUnder("PC_CARD/Backup").count("C.bin"), 1u);
  // This takes the nested folder C along, which is why both B.bin and C.bin must be gone
  // afterwards. Merging the new files into the old backup would keep them.
  std::filesystem::remove_all(root_->file("Personal/B"));
  makeFile("sewhistory.bin", pattern(99, 12));
  // The counterpart of the unreadable entry: all bytes arrive although the reader's answer is
  // false, and the save must go by the bytes.
  personal_->plantReader("a", auctest::EPlantedRead::eWholeAnsweringFalse);
  EXPECT_EQ(run(save()), TLines{"succeeded"}) << "a reader that reads whole and answers false read the entry";
  const TFiles stick = filesUnder("PC_CARD/Backup");
  EXPECT_EQ(stick.count("B.bin"), 0u) << "a folder gone from the machine is gone from the backup";
  EXPECT_EQ(stick.count("C.bin"), 0u);
  EXPECT_EQ(stick.count("A.bin"), 1u);
  for (const char* name : kSettings) EXPECT_EQ(stick.at(name), root_->read(name)) << name;
  EXPECT_FALSE(root_->exists("PC_CARD/Backup.new"));
  EXPECT_FALSE(root_->exists("PC_CARD/Backup.old"));
}

TEST_F(UserSettingsCharts, ASettingsFileMissingInTheDataRootIsSavedEmpty) {
  seedMachine();
  std::filesystem::create_directories(root_->file("PC_CARD"));
  for (const char* name : kSettings) {
    SCOPED_TRACE(name);
    // The content is put back at the end of the round, so each round lacks just one of the three
    // files.
    const std::string kept = root_->read(name);
    std::filesystem::remove(root_->file(name));
    EXPECT_EQ(run(save()), TLines{"succeeded"});
    // Existence and emptiness are checked apart: the save leaves an empty copy to stand for a file
    // the machine did not have.
    EXPECT_TRUE(root_->exists(std::string("PC_CARD/Backup/") + name));
    EXPECT_EQ(root_->read(std::string("PC_CARD/Backup/") + name), "");
    root_->write(name, kept);
  }
}

struct SWriteErrorCase {
  const char* file;
  const char* outcome;
};

TEST_F(UserSettingsCharts, OnlyAWriteErrorOnTheUserSettingsFailsTheSave) {
  seedMachine();
  const SWriteErrorCase cases[] = {
      {"UserSettings.oba", "failed 3"},
      {"ParamEEPromBackup.bin", "succeeded"},
      {"sewhistory.bin", "succeeded"},
  };
  for (const SWriteErrorCase& c : cases) {
    SCOPED_TRACE(c.file);
    std::filesystem::remove_all(root_->file("PC_CARD"));
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    // This text marks the old backup. Finding it after the run means the old backup still stands;
    // any other content means the new one replaced it.
    root_->write("PC_CARD/Backup/AUCVersion.xml", "the backup the stick had");
    // Once the new backup is staged, a folder in the file's place takes no
    // bytes.
    personal_->onRequest = [&](const std::string& request) {
      // The folder is made when Personal gets an "open" request, at which time the staging folder
      // is in use. Opening a path that is a directory for writing fails, and that is the write
      // error the test needs.
      if (request == "open") std::filesystem::create_directories(root_->file(std::string("PC_CARD/Backup.new/") + c.file));
    };
    EXPECT_EQ(run(save()), TLines{c.outcome});
    // The hook holds a reference to the loop's case, so it must not stay on the device beyond this
    // round.
    personal_->onRequest = nullptr;
    const bool saved = std::string(c.outcome) == "succeeded";
    // Two truth values are compared: the marker text must be there exactly when the save failed.
    EXPECT_EQ(root_->read("PC_CARD/Backup/AUCVersion.xml") == "the backup the stick had", !saved);
    for (const char* name : kSettings) {
      // One side is made a std::string so that the text is compared, not two pointers.
      if (name == std::string(c.file)) continue;
      // The stick was set up with the version record alone, so after a failed save none of these
      // names may exist there.
      EXPECT_EQ(root_->exists(std::string("PC_CARD/Backup/") + name), saved) << name;
      if (saved) {
        EXPECT_EQ(root_->read(std::string("PC_CARD/Backup/") + name), root_->read(name)) << "the others are written";
      }
    }
  }
}

// ---- restore: the stick and the backup ----

TEST_F(UserSettingsCharts, ARestoreWithoutAStickGivesUpAtThe21stCheckWithoutAnyJob) {
  seedMachine();
  std::filesystem::remove_all(root_->file("PC_CARD"));
  const TLines before = machine();
  restore().start(&reports_);
  VirtualClock::drain();
  EXPECT_EQ(reports_.take(), TLines{});
  // The checks come once a second, the first at 0 ms. Those from 0 to 19000 ms find no stick and
  // bring the counter to 20; the 21st is due at 20000 ms, 10 ms after this point.
  VirtualClock::advance(19990);
  EXPECT_EQ(reports_.take(), TLines{}) << "20 checks repeated, the 21st not yet";
  EXPECT_EQ(restore().getRetryCounter(), 20);
  VirtualClock::advance(10);
  EXPECT_EQ(reports_.take(), TLines{"failed 1"});
  EXPECT_EQ(requests(), TLines{}) << "no device was asked anything";
  EXPECT_EQ(machine(), before);
  VirtualClock::advance(5000);
  EXPECT_EQ(reports_.take(), TLines{}) << "one report";
}

TEST_F(UserSettingsCharts, ARestoreToldToWaitNoMoreEndsAtItsNextCheckAndTheNextRunWaitsAgain) {
  seedMachine();
  std::filesystem::remove_all(root_->file("PC_CARD"));
  const TLines before = machine();
  restore().start(&reports_);
  // The checks at 0, 1000 and 2000 ms have failed by now, so the counter stands at 3 and the next
  // check is due at 3000 ms.
  VirtualClock::advance(2500);
  EXPECT_EQ(reports_.take(), TLines{});
  restore().stopWaiting();
  VirtualClock::advance(499);
  EXPECT_EQ(reports_.take(), TLines{}) << "the wait between two checks is not cut";
  VirtualClock::advance(1);
  EXPECT_EQ(reports_.take(), TLines{"failed 1"});
  // The check at 3000 ms ends the run without counting itself, so the counter stays at 3.
  EXPECT_EQ(restore().getRetryCounter(), 3);
  EXPECT_EQ(requests(), TLines{});
  EXPECT_EQ(machine(), before);
  // The next run waits its 20 checks again.
  restore().start(&reports_);
  // This shows that a new start forgets both the stop and the count: a stop still in force would
  // end the run at an early check, and a counter going on from 3 would give up about three seconds
  // sooner.
  VirtualClock::advance(19990);
  EXPECT_EQ(reports_.take(), TLines{});
  VirtualClock::advance(10);
  EXPECT_EQ(reports_.take(), TLines{"failed 1"});
}

TEST_F(UserSettingsCharts, AStickInsertedWhileTheRestoreWaitsLetsItGoOn) {
  saveSeededMachine();
  // Renaming takes the stick away with its content whole, and renaming it back stands for the
  // insertion.
  std::filesystem::rename(root_->file("PC_CARD"), root_->file("away"));
  restore().start(&reports_);
  // The seven checks from 0 to 6000 ms have failed. The stick comes back at 6500 ms and is found
  // at 7000 ms, which leaves the counter at 7.
  VirtualClock::advance(6500);
  EXPECT_EQ(reports_.take(), TLines{});
  std::filesystem::rename(root_->file("away"), root_->file("PC_CARD"));
  VirtualClock::advance(500);
  EXPECT_EQ(reports_.take(), TLines{"succeeded"});
  EXPECT_EQ(restore().getRetryCounter(), 7);
  // The next run counts from 0 again.
  std::filesystem::remove(root_->file("MyCombination/K/k"));
  // The stick is there at the first check, so no time has to pass, and draining alone brings the
  // run to its end.
  EXPECT_EQ(run(restore()), TLines{"succeeded"});
  EXPECT_EQ(restore().getRetryCounter(), 0);
}

TEST_F(UserSettingsCharts, ARestoreWithoutTheUserSettingsOrTheVersionRecordErasesNothing) {
  for (const char* missing : {"UserSettings.oba", "AUCVersion.xml"}) {
    SCOPED_TRACE(missing);
    // Starts each round without a stick, so that the file removed in the round before is missing
    // no longer.
    std::filesystem::remove_all(root_->file("PC_CARD"));
    saveSeededMachine();
    std::filesystem::remove(root_->file(std::string("PC_CARD/Backup/") + missing));
    const TLines before = machine();
    EXPECT_EQ(run(restore()), TLines{"failed 2"});
    EXPECT_EQ(machine(), before);
    EXPECT_EQ(requestsOf("delete"), TLines{});
  }
}

TEST_F(UserSettingsCharts, ABackupInTheSticksOwnFolderIsReadFromThereInTheStickRootMode) {
  const TLines saved = saveSeededMachine();
  // The backup moves up into "PC_CARD"; the folder "Backup" keeps a decoy
  // without a version record.
  for (const auto& [path, bytes] : filesUnder("PC_CARD/Backup")) root_->write("PC_CARD/" + path, bytes);
  // Removed only after the files were copied up; the decoy then makes a folder that exists and
  // holds user settings, but no version record, so the search must pass it over.
  std::filesystem::remove_all(root_->file("PC_CARD/Backup"));
  makeFile("PC_CARD/Backup/UserSettings.oba", "decoy");
  root_->write("UserSettings.oba", "changed since");
  // One changed settings file and one missing entry, besides the combination deleted after the
  // save, give the restore something to bring back on every side; equality with saved then proves
  // it read the moved backup.
  std::filesystem::remove(root_->file("Personal/A/a"));
  EXPECT_EQ(run(restore()), TLines{"succeeded"});
  EXPECT_EQ(machine(), saved);
  EXPECT_FALSE(useStickRoot()) << "off after the run";

  // A run that fails after the search leaves the mode on.
  root_->write("PC_CARD/A.bin", "damaged");
  // The damaged folder file is met only after the backup was found in the stick's own folder, so
  // the run ends with the mode already switched on.
  EXPECT_EQ(run(restore()), TLines{"failed 2"});
  EXPECT_TRUE(useStickRoot());
  // The stick is cleared so that the next save starts on an empty one, without the moved files.
  std::filesystem::remove_all(root_->file("PC_CARD"));
  saveSeededMachine();
  EXPECT_FALSE(useStickRoot()) << "a save switches it off";
}

TEST_F(UserSettingsCharts, WithoutTheEmbroiderySubsystemTheDesignsAreNeitherErasedNorRestored) {
  saveSeededMachine();
  makeFile("MyDesign/e.exp", "made since");
  // The snapshot holds the saved design and the one made since. Erasing would lose them, so an
  // unchanged folder shows that the designs were left alone.
  const TFiles designs = filesUnder("MyDesign");
  EXPECT_EQ(run(restore()), TLines{"succeeded"});
  EXPECT_EQ(filesUnder("MyDesign"), designs);
}

// ---- restore: checked whole before anything is erased ----

struct SDamagedBackup {
  const char* what;
  // Works on the finished backup, so each case differs from a good one in a single file.
  std::function<void(const vyxtest::CDataRoot&)> damage;
};

TEST_F(UserSettingsCharts, ADamagedBackupEndsTheRestoreWithReason2BeforeAnythingIsErased) {
  const SDamagedBackup cases[] = {
      {"a version record that does not read", [](const vyxtest::CDataRoot& r) { r.write("PC_CARD/Backup/AUCVersion.xml", "<AUCVersion AucVersion=\""); }},
      {"a personal folder's file cut off", [](const vyxtest::CDataRoot& r) {
         // C is the folder nested in B. Cutting five bytes off its end leaves a file that starts
         // well, so the damage shows only when it is read to its end.
         const std::string sound = r.read("PC_CARD/Backup/C.bin");
         r.write("PC_CARD/Backup/C.bin", sound.substr(0, sound.size() - 5));
       }},
      {"a personal folder's file missing", [](const vyxtest::CDataRoot& r) { std::filesystem::remove(r.file("PC_CARD/Backup/A.bin")); }},
      {"a combination folder's file of garbage", [](const vyxtest::CDataRoot& r) { r.write("PC_CARD/Backup/K.bin", pattern(64, 9)); }},
      {"an empty combination folder's file", [](const vyxtest::CDataRoot& r) { r.write("PC_CARD/Backup/K.bin", ""); }},
  };
  for (const SDamagedBackup& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_->file("PC_CARD"));
    saveSeededMachine();
    c.damage(*root_);
    // Makes the machine differ from the backup: a restore that copied the settings before noticing
    // the damage would change this file and fail the comparison.
    root_->write("UserSettings.oba", "changed since");
    const TLines before = machine();
    EXPECT_EQ(run(restore()), TLines{"failed 2"});
    EXPECT_EQ(machine(), before) << "devices and settings untouched";
    const TLines changes = requestsOf("delete");
    EXPECT_EQ(changes, TLines{});
  }
}

// A settings file the next start cannot read would stop every start: its
// copy is looked at before anything is erased, and the backup refused.
struct SDamagedSettingsCopy {
  const char* what;
  const char* name;
  // Takes the sound copy's bytes and answers the damaged ones, so cuts and additions start from
  // what the save really wrote.
  std::function<std::string(const std::string&)> damage;
  // Goes on the error line right after the opening bracket. The first case stops before the
  // offset, so the rest of that line is left open.
  const char* reason;
};

TEST_F(UserSettingsCharts, ADamagedSettingsCopyEndsTheRestoreWithReason2BeforeAnythingIsErased) {
  // The seeded archive has 304 bytes and its last record opens at 208. Cut by 20 bytes, 284 are
  // left and that record runs past the end; with three bytes added, a new header opens at 304 and
  // the file ends inside it. The padded parameter backup comes to 1048577 bytes, one more than the
  // bound.
  const SDamagedSettingsCopy cases[] = {
      {"user settings of random bytes", "UserSettings.oba", [](const std::string&) { return pattern(3000, 11); },
       "the record header at offset "},
      {"user settings cut inside a record", "UserSettings.oba",
       [](const std::string& sound) { return sound.substr(0, sound.size() - 20); },
       "the record at offset 208 is cut short by the end of the file)"},
      {"user settings cut inside a header", "UserSettings.oba",
       [](const std::string& sound) { return sound + std::string("\x4e\x06\x01", 3); },
       "the file ends inside a record header at offset 304)"},
      {"user settings with a record longer than the file", "UserSettings.oba",
       [](const std::string& sound) {
         std::string damaged = sound;
         damaged[6] = '\x10';  // the first record's length, 1 MiB and more
         return damaged;
       },
       "the record header at offset 0 opens no whole record)"},
      {"a parameter backup of random bytes", "ParamEEPromBackup.bin",
       [](const std::string&) { return pattern(4096, 12); }, "its parameter values do not read whole)"},
      {"a parameter backup cut short", "ParamEEPromBackup.bin",
       [](const std::string& sound) { return sound.substr(0, sound.size() - 1); },
       "its parameter values do not read whole)"},
      {"a parameter backup past the bound", "ParamEEPromBackup.bin",
       [](const std::string& sound) { return sound + std::string((1 << 20) + 1 - sound.size(), '\0'); },
       "it holds more than 1048576 bytes)"},
  };
  for (const SDamagedSettingsCopy& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_->file("PC_CARD"));
    saveSeededMachine();
    const std::string copy = std::string("PC_CARD/Backup/") + c.name;
    root_->write(copy, c.damage(root_->read(copy)));
    // Sound content that differs from the copies on the stick, so that any replaced file would
    // show in machine().
    root_->write("UserSettings.oba", archiveOf(21));
    root_->write("ParamEEPromBackup.bin", parameterValuesOf(22));
    const TLines before = machine();
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(run(restore()), TLines{"failed 2"});
    EXPECT_EQ(machine(), before) << "devices and settings untouched";
    EXPECT_EQ(requestsOf("delete"), TLines{});
    // The copy's path is part of the expected line, so the error must name the damaged file and
    // the right reason, not just report a failure.
    const std::string line = "CAUCRestoreUserSettings: '" + copy + "' on the stick is damaged (" + c.reason;
    EXPECT_EQ(trace.count(line, TCSI::eTraceError), 1u) << line;
    EXPECT_EQ(trace.count("); the backup is not restored", TCSI::eTraceError), 1u);
    // A settings file is written under its name with ".restore" added before it takes the target's
    // place; a refused backup must leave none of these.
    for (const char* name : kSettings) EXPECT_FALSE(root_->exists(std::string(name) + ".restore")) << name;
  }
}

TEST_F(UserSettingsCharts, AnUnwritableUserSettingsTargetEndsTheRestoreWithReason3AndKeepsTheOthersWhole) {
  saveSeededMachine();
  const std::string history = root_->read("sewhistory.bin");
  root_->write("sewhistory.bin", "changed since");
  std::filesystem::remove(root_->file("UserSettings.oba"));
  // A folder under the target's name cannot be replaced by a plain file, so the last step of
  // bringing the user settings back fails.
  std::filesystem::create_directories(root_->file("UserSettings.oba"));
  EXPECT_EQ(run(restore()), TLines{"failed 3"});
  EXPECT_TRUE(std::filesystem::is_directory(root_->file("UserSettings.oba")));
  // The history was changed before the run, so finding the saved bytes again shows that the
  // failure on the user settings did not keep the other files from being restored.
  EXPECT_EQ(root_->read("sewhistory.bin"), history) << "the other files are restored";
  EXPECT_FALSE(root_->exists("UserSettings.oba.restore")) << "no copy is left beside it";
}

// A stick copy that is missing or empty (what the save writes for a file the
// data root did not have) holds nothing to bring back.
struct SNothingToRestore {
  const char* what;
  bool empty;
  // The middle part of the warning, between the stick's path and the name of the file that is
  // kept.
  const char* trace;
};

TEST_F(UserSettingsCharts, AParameterBackupOrHistoryMissingOrEmptyOnTheStickLeavesTheDataRootFileAsItIs) {
  const SNothingToRestore cases[] = {
      {"missing", false, "' on the stick; '"},
      {"empty", true, "' on the stick is empty; '"},
  };
  for (const SNothingToRestore& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(root_->file("PC_CARD"));
    saveSeededMachine();
    for (const char* name : {"ParamEEPromBackup.bin", "sewhistory.bin"}) {
      const std::string copy = std::string("PC_CARD/Backup/") + name;
      if (c.empty) {
        root_->write(copy, "");
      } else {
        std::filesystem::remove(root_->file(copy));
      }
      // Text that is not in the backup, so a file replaced by either the saved content or an empty
      // copy would be noticed.
      root_->write(name, std::string("kept ") + name);
    }
    vyxtest::CTraceCapture trace;
    EXPECT_EQ(run(restore()), TLines{"succeeded"});
    for (const char* name : {"ParamEEPromBackup.bin", "sewhistory.bin"}) {
      EXPECT_EQ(root_->read(name), std::string("kept ") + name);
      // For the missing history this gives: CAUCRestoreUserSettings: no
      // 'PC_CARD/Backup/sewhistory.bin' on the stick; 'sewhistory.bin' is kept.
      const std::string line = std::string("CAUCRestoreUserSettings: ") + (c.empty ? "'" : "no '") +
                               "PC_CARD/Backup/" + name + c.trace + name + "' is kept";
      EXPECT_EQ(trace.count(line, TCSI::eTraceWarning), 1u) << line;
      EXPECT_FALSE(root_->exists(std::string(name) + ".restore")) << name;
    }
  }
}

TEST_F(UserSettingsCharts, AnEmptyUserSettingsCopyOnTheStickIsRestoredAsItIs) {
  saveSeededMachine();
  // The user settings differ from the other two files: an empty copy is not passed over but
  // replaces the machine's file.
  root_->write("PC_CARD/Backup/UserSettings.oba", "");
  root_->write("UserSettings.oba", "changed since");
  EXPECT_EQ(run(restore()), TLines{"succeeded"});
  // Checked apart from the content, so that an emptied file is told from a deleted one.
  EXPECT_TRUE(root_->exists("UserSettings.oba"));
  EXPECT_EQ(root_->read("UserSettings.oba"), "");
}

// ---- the round trip ----

TEST_F(UserSettingsCharts, WhatOneMachineSavesAFreshOneRestoresWhole) {
  const TLines saved = saveSeededMachine();
  // The stick's files are held in memory, because freshMachine() gives up the data root they lie
  // in.
  const TFiles stick = filesUnder("PC_CARD");
  // Carried over by hand: the backup holds no designs here, yet machine() lists them, so the final
  // comparison needs this file.
  const std::string designFile = root_->read("MyDesign/d.exp");
  freshMachine();
  for (const auto& [path, bytes] : stick) makeFile("PC_CARD/" + path, bytes);
  // The folders the entries live in are the machine's own.
  for (const char* folder : {"Personal/A", "Personal/B/C", "MyCombination/K"})
    std::filesystem::create_directories(root_->file(folder));
  makeFile("MyDesign/d.exp", designFile);
  // Guards the test itself: if the fresh machine already matched, the restore would prove nothing.
  EXPECT_NE(machine(), saved);
  EXPECT_EQ(run(restore()), TLines{"succeeded"});
  // The comparison covers path, size and digest of each device file and settings file, including
  // the combination deleted after the save.
  EXPECT_EQ(machine(), saved);
  for (const char* name : kSettings) EXPECT_FALSE(root_->exists(std::string(name) + ".restore")) << name;
}

}  // namespace
}  // namespace auc_user_settings_test

