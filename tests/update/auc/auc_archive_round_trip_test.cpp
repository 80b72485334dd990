// The backup and restore jobs over the persistence devices, whose entries
// keep properties of their own: a round trip of the archive-based personal
// stitch patterns and of the file-based personal designs (with their colour
// information and thumbnail as side files on the stick) gives back every
// entry's name, properties and stored bytes in its folder.
#include "update/auc/auc_device_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/pla/persistence_device_fixture.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "update/auc/auc_device_fixture.h"
#include "update/auc/auc_restore_user_settings.h"
#include "update/auc/auc_save_user_settings.h"
#include "update/auc/auc_statics.h"
#include "update/auc/auc_version.h"

namespace auc_archive_round_trip_test {
namespace {

using auctest::TLines;

// Runs the backup, erase, restore and verify jobs on two devices of a fresh data root: "Personal"
// for archive-based entries and "MyDesign" for design files. A test stores entries, writes the
// device's state as lines of text with contents() or designs(), runs the jobs one after another
// through run(), and compares the lines again. The jobs share aucThread_ and report into results_.
// They get a device by its name alone, so both devices must be registered before a job starts.
class ArchiveRoundTrip : public platest::PersistenceDevices {
 protected:
  void SetUp() override {
    // The base comes first, since the data root and the helpers that make devices are its own and
    // are used below.
    PersistenceDevices::SetUp();
    AUC::buildStatics();
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    ASSERT_TRUE(aucThread_.start());
    AUC::CAUCVersion::releaseThread();
    { AUC::CAUCVersion version; }  // the data version the current one
    AUC::CAUCVersion::releaseThread();
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    personal_ = makeDevice<PLA::CArchiveBasedDevice>(kSew, "Personal", 2, kSewParent);
    designs_ = makeDevice<PLA::CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
    SDDI::IDeviceMGR::getInstance()->registerDevice(&**personal_);
    SDDI::IDeviceMGR::getInstance()->registerDevice(&**designs_);
    // Nothing waits in real time here: work that is queued runs when the virtual clock is drained,
    // so the registrations are worked off before a test begins.
    oxf::VirtualClock::drain();
  }
  // Takes things down in the reverse order: the devices leave the manager while both still exist,
  // the drain between lets what the unregistering queued run against living devices, and only then
  // do the devices, the manager and the thread go.
  void TearDown() override {
    oxf::VirtualClock::drain();
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(&**personal_);
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(&**designs_);
    oxf::VirtualClock::drain();
    personal_.reset();
    designs_.reset();
    SDDI::IDeviceMGR::uninstall();
    aucThread_.end();
    AUC::CAUCVersion::releaseThread();
    PersistenceDevices::TearDown();
  }

  // Gives the root's folder of that name and makes it when there is none, so even a mere look
  // through contents() leaves the folder behind. The child is cast without a check, so the name
  // must be a folder's. The result is null when the making failed.
  SDDI::TCatalogFolderPtr folderOf(const std::string& name) {
    const SDDI::TCatalogFolderPtr root = openRoot(**personal_);
    const MMU::CRcPtr<PCC::CCatalogNode> node = childOf(root, name);
    if (!node.isNull()) return SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(node.get()));
    vyxtest::CDeviceClient client;
    (*personal_)->createCatalogFolder(name.c_str(), root, &client);
    return client.folder();
  }
  // An entry of the folder (named like a stored class) with two properties
  // of its own and the bytes as its stored data.
  void storeEntry(const std::string& folderName, const char* name, std::int32_t mark, const std::string& bytes) {
    // An entry is made in two steps: first it is created with its properties, then a writer is
    // opened on it for the bytes. A mark of 3 gives the properties 1000=3 and 1001=6. A failed
    // ASSERT leaves only this helper, and the test itself goes on.
    const SDDI::TCatalogFolderPtr folder = folderOf(folderName);
    ASSERT_FALSE(folder.isNull()) << folderName;
    SDDI::TPropertiesPtr set = properties(1000, mark);
    set->addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(1001, new PARI::CVariant(mark * 2))));
    vyxtest::CDeviceClient client;
    (*personal_)->createCatalogEntry(name, set, folder, &client);
    ASSERT_FALSE(client.entry().isNull()) << name;
    vyxtest::CDeviceClient writing;
    (*personal_)->openCatalogEntryWriter(client.entry(), &writing);
    ASSERT_FALSE(writing.writer().isNull()) << name;
    AUC::CAUCVersion::releaseThread();
    // This job is never started; it serves only to make an empty entry object that can write
    // itself to the device's writer.
    AUC::CAUCDeviceGetFreeSpace maker(&aucThread_);
    std::unique_ptr<AUC::CAUCEntry> data(maker.createEntry());
    data->setName(name);
    auctest::appendBytes(*data, bytes);
    data->writeTo(writing.writer());
    // The entry is destroyed before the thread's version is released; contents() keeps the same
    // order with its inner block.
    data.reset();
    AUC::CAUCVersion::releaseThread();
  }
  // "<folder>/<entry> <property>=<value>... <bytes>" for every entry of the
  // two folders, the entry's own id (45) left out: a restore makes new ones.
  TLines contents() {
    TLines lines;
    for (const char* folderName : {"DECORATIVE", "SEWALPHABETS"}) {
      const SDDI::TCatalogFolderPtr folder = folderOf(folderName);
      for (const std::string& name : namesIn(folder)) {
        const MMU::CRcPtr<PCC::CCatalogNode> node = childOf(folder, name);
        std::string line = std::string(folderName) + "/" + name;
        const PARI::CReadParamSet& set = node->getProperties();
        // getNext moves the position on by itself, so the continue below skips a property without
        // stopping the loop.
        for (auto at = set.begin(); set.hasNext(at);) {
          const PARI::TParameterConstPtr parameter = set.getNext(at);
          if (parameter->getId() == PARI::VYX_PERSISTENT_OBJECT_ID) continue;
          const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
          line += " " + std::to_string(parameter->getId()) + "=" +
                  (value != nullptr && value->getType() == PARI::eVariantLong ? std::to_string(value->getLong()) : "?");
        }
        vyxtest::CDeviceClient reading;
        (*personal_)->openCatalogEntryReader(SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node.get())), &reading);
        AUC::CAUCVersion::releaseThread();
        {
          AUC::CAUCDeviceGetFreeSpace maker(&aucThread_);
          std::unique_ptr<AUC::CAUCEntry> data(maker.createEntry());
          // Without a reader the entry stays empty and its line ends in a digest of size 0, so a
          // lost data stream shows up as a difference between the lines and not as a crash.
          if (!reading.reader().isNull()) data->readFrom(reading.reader());
          std::string bytes;
          char buffer[AUC::kRawChunkSize];
          // Reads until a call gives nothing or a negative count, and adds only the bytes really
          // got, since the last piece may be shorter than the buffer.
          for (std::int32_t got; (got = data->getData().read(buffer, AUC::kRawChunkSize)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
          line += " " + digest(bytes);
        }
        AUC::CAUCVersion::releaseThread();
        lines.push_back(line);
      }
    }
    return lines;
  }
  // Starts the job and drains the clock until it is through, so the outcome is in results_ on
  // return. The caller takes it after each run; otherwise the next comparison with a single
  // "succeeded" would see the earlier line too.
  void run(AUC::CAUCDevice& job, const char* device = "Personal") {
    job.start(device, &results_);
    oxf::VirtualClock::drain();
  }
  // A design of the device's root folder with these bytes, a colour record
  // and a thumbnail, and a property of its own.
  void storeDesign(const char* name, const std::string& bytes, const std::string& colours,
                   const std::string& thumbnail) {
    // The entry and its file are stored separately: the catalog gets the properties with the two
    // byte arrays, and the file is written straight into the data root.
    const SDDI::TCatalogFolderPtr root = openRoot(**designs_);
    SDDI::TPropertiesPtr set = properties(1000, 7);
    set->addParameterPtr(byteArray(PARI::EBY_DESIGN_COLOR_INFORMATION, colours));
    set->addParameterPtr(byteArray(PARI::VYX_THUMBNAIL, thumbnail));
    vyxtest::CDeviceClient client;
    (*designs_)->createCatalogEntry(name, set, root, &client);
    ASSERT_FALSE(client.entry().isNull()) << name;
    // The design file is put where the device keeps it.
    std::filesystem::create_directories(root_->file(kDesignFolder));
    root_->write(std::string(kDesignFolder) + name, bytes);
  }
  // The size is kept in 16 bits while the copy takes the full length, so the bytes must not be
  // more than 65535. The array is handed on to the variant and that to the parameter; nothing is
  // deleted here.
  static PARI::TParameterPtr byteArray(std::int32_t id, const std::string& bytes) {
    auto* array = new BTI::CByteArray(static_cast<std::uint16_t>(bytes.size()));
    std::memcpy(array->getData(), bytes.data(), bytes.size());
    return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(array)));
  }
  // "<entry> <property>=<value or size:digest>..." of the designs, and the
  // digest of each one's file.
  TLines designs() {
    TLines lines;
    const SDDI::TCatalogFolderPtr root = openRoot(**designs_);
    for (const std::string& name : namesIn(root)) {
      std::string line = name;
      const PARI::CReadParamSet& set = childOf(root, name)->getProperties();
      for (auto at = set.begin(); set.hasNext(at);) {
        const PARI::TParameterConstPtr parameter = set.getNext(at);
        const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
        // A value that is missing, or neither a long nor a byte array, stays "?", so a property
        // whose type changed on the way is seen in the comparison.
        std::string text = "?";
        if (value != nullptr && value->getType() == PARI::eVariantLong) text = std::to_string(value->getLong());
        if (value != nullptr && value->isByteArray()) {
          const BTI::CByteArray& array = value->getByteArray();
          text = digest(std::string(reinterpret_cast<const char*>(array.getDataPtr()), static_cast<std::size_t>(array.getSize())));
        }
        line += " " + std::to_string(parameter->getId()) + "=" + text;
      }
      // The file's digest comes last behind the word "file", which lets a test cut it off the line
      // and compare it without the properties.
      line += " file " + digest(root_->read(std::string(kDesignFolder) + name));
      lines.push_back(line);
    }
    return lines;
  }
  // Size and hash, such as "5000:" and a number, keep the lines short where the bytes themselves
  // would flood a failure message. std::hash promises equal results only within one run of the
  // program, so a digest must not be written down as an expected value.
  static std::string digest(const std::string& bytes) {
    return std::to_string(bytes.size()) + ":" + std::to_string(std::hash<std::string>{}(bytes));
  }

  // Relative to the data root. The slash at the end is needed, since file names are appended
  // directly to it.
  static constexpr const char* kDesignFolder = "EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/";

  oxf::OMThread aucThread_{"AUC"};
  auctest::CResults results_;
  // Each holder is itself held by a pointer so that it can be dropped and made anew during a test.
  // Hence the two stars to reach the device, and the address taken of it for the device manager.
  std::unique_ptr<platest::CHeld<PLA::CArchiveBasedDevice>> personal_;
  std::unique_ptr<platest::CHeld<PLA::CFileBasedDevice>> designs_;
};

// The stored data ends in a piece shorter than the 2048 bytes that move at
// once, or is shorter than one.
TEST_F(ArchiveRoundTrip, GivesBackEveryEntryWithItsPropertiesAndBytes) {
  // The sizes cover the edges: 5000 is two full pieces of 2048 and 904 more, 10 does not fill one,
  // and 6145 is three full pieces and a single byte.
  const std::string bytes[] = {auctest::pattern(5000, 1), auctest::pattern(10, 2), auctest::pattern(6145, 3)};
  storeEntry("DECORATIVE", "d1", 1, bytes[0]);
  storeEntry("DECORATIVE", "d2", 2, bytes[1]);
  storeEntry("SEWALPHABETS", "s1", 3, bytes[2]);
  const TLines before = contents();
  // What the device holds is what was stored: the bytes, and the two
  // properties beside those the device keeps itself.
  ASSERT_EQ(before.size(), 3u);
  // The blank in front ties the match to the start of a property's number, and the digest right
  // behind 1001 shows that no other property follows it.
  EXPECT_NE(before[0].find(" 1000=1 1001=2 " + digest(bytes[0])), std::string::npos) << before[0];
  EXPECT_NE(before[1].find(" 1000=2 1001=4 " + digest(bytes[1])), std::string::npos) << before[1];
  EXPECT_NE(before[2].find(" 1000=3 1001=6 " + digest(bytes[2])), std::string::npos) << before[2];
  AUC::CAUCDeviceBackup backup(&aucThread_);
  run(backup);
  // An ASSERT, so that the erase below does not run after a backup that failed.
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  AUC::CAUCDeviceErase erase(&aucThread_);
  run(erase);
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  // contents() makes a missing folder again, so this holds whether the erase removed the folders
  // or only emptied them.
  EXPECT_EQ(contents(), TLines{});
  AUC::CAUCDeviceRestore restore(&aucThread_);
  run(restore);
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  // Whole lines are compared, so a changed name, property, order or byte fails here; only the
  // entry's own id is left out.
  EXPECT_EQ(contents(), before);
  // The store hands the ids out anew: a pair for each one that changed.
  for (const auto& [oldId, newId] : restore.getIdPairs()) EXPECT_NE(oldId, newId);
  AUC::CAUCVersion::releaseThread();
}

TEST_F(ArchiveRoundTrip, ABackupOfTheDesignsPutsEachFileAndItsSideFilesBesideTheRecordForTheRestore) {
  const std::string rose = auctest::pattern(5000, 6);
  const std::string tulip = auctest::pattern(100, 7);
  const std::string colours = auctest::pattern(300, 4);
  // The first three bytes are the tag. The property is thus 503 bytes long, and the file expected
  // on the stick 500.
  const std::string thumbnail = "bmp" + auctest::pattern(500, 5);
  storeDesign("Rose.exp", rose, colours, thumbnail);
  storeDesign("Tulip.exp", tulip, auctest::pattern(20, 8), "png" + auctest::pattern(40, 9));
  const TLines before = designs();
  ASSERT_EQ(before.size(), 2u);
  AUC::CAUCDeviceBackup backup(&aucThread_);
  run(backup, "MyDesign");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  // The thumbnail's file is without its tag; one that is no bitmap keeps it.
  EXPECT_EQ(digest(root_->read("PC_CARD/Backup/Rose.exp")), digest(rose));
  EXPECT_EQ(digest(root_->read("PC_CARD/Backup/Rose.inf")), digest(colours));
  EXPECT_EQ(digest(root_->read("PC_CARD/Backup/Rose.bmp")), digest(thumbnail.substr(3)));
  EXPECT_EQ(root_->read("PC_CARD/Backup/Tulip.bmp").substr(0, 3), "png");
  // A verify of the backup reads every design back with its side files.
  AUC::CAUCDeviceRestore verify(&aucThread_);
  // A verify has a start of its own, so run() cannot be used and the clock is drained here.
  verify.startVerify("MyDesign", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(designs(), before) << "the device is left as it was";
  AUC::CAUCDeviceErase erase(&aucThread_);
  run(erase, "MyDesign");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(designs(), TLines{});
  // The erase has to remove the design's file as well as its catalog entry.
  EXPECT_FALSE(root_->exists(std::string(kDesignFolder) + "Rose.exp"));
  // The restore makes each design again with its file and its side files
  // as properties; what else the entry held stays behind on the machine.
  AUC::CAUCDeviceRestore restore(&aucThread_);
  run(restore, "MyDesign");
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(root_->read(std::string(kDesignFolder) + "Rose.exp"), rose);
  EXPECT_EQ(root_->read(std::string(kDesignFolder) + "Tulip.exp"), tulip);
  const TLines after = designs();
  ASSERT_EQ(after.size(), 2u);
  // Only the part from " file " on is compared, because the property 1000=7 does not come back.
  // The same index means the same design as long as both listings have the same order.
  for (std::size_t i = 0; i < after.size(); ++i) {
    const std::string file = before[i].substr(before[i].find(" file "));
    EXPECT_NE(after[i].find(file), std::string::npos) << after[i];
  }
  const std::string roseColours = " " + std::to_string(PARI::EBY_DESIGN_COLOR_INFORMATION) + "=" + digest(colours);
  // The digest is that of all 503 bytes, so the restore must have put the tag back in front of
  // what it read from the bitmap file.
  const std::string roseThumbnail = " " + std::to_string(PARI::VYX_THUMBNAIL) + "=" + digest(thumbnail);
  EXPECT_NE(after[0].find(roseColours), std::string::npos) << after[0];
  EXPECT_NE(after[0].find(roseThumbnail), std::string::npos) << after[0];
  AUC::CAUCVersion::releaseThread();
}

TEST_F(ArchiveRoundTrip, ADesignTheDeviceCannotWriteFailsTheRestore) {
  storeDesign("Rose.exp", auctest::pattern(3000, 6), auctest::pattern(30, 4), "bmp" + auctest::pattern(50, 5));
  AUC::CAUCDeviceBackup backup(&aucThread_);
  run(backup, "MyDesign");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  AUC::CAUCDeviceErase erase(&aucThread_);
  run(erase, "MyDesign");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  // A file where the designs' directory belongs.
  std::filesystem::remove_all(root_->file(kDesignFolder));
  // The last character is cut off so that the path names a plain file "MyDesign"; with a file of
  // that name there, the directory for the designs cannot be made.
  root_->write(std::string(kDesignFolder).substr(0, std::string(kDesignFolder).size() - 1), "in the way");
  AUC::CAUCDeviceRestore restore(&aucThread_);
  run(restore, "MyDesign");
  // The backup on the stick is good, so the failure comes from the device's side, and it must be
  // reported once.
  EXPECT_EQ(results_.take(), TLines{"failed 3"});
  AUC::CAUCVersion::releaseThread();
}

// ---- the charts over the persistence devices ----

class ChartsOverPersistence : public ArchiveRoundTrip {
 protected:
  // The base sets up the device manager that registerStick() needs, so it goes first; TearDown
  // drops the stick before the base takes the manager away.
  void SetUp() override {
    ArchiveRoundTrip::SetUp();
    registerStick();
  }
  void TearDown() override {
    dropStick();
    ArchiveRoundTrip::TearDown();
  }
  // The stick's devices and the combinations (none stored).
  void registerStick() {
    combinations_ = makeDevice<PLA::CArchiveBasedDevice>(kSew, "MyCombination", 2, kSewParent);
    SDDI::IDeviceMGR::getInstance()->registerDevice(&**combinations_);
    // The stick and its backup folder are two devices of their own, each over a directory that is
    // made before its device.
    for (const char* name : {"PC_CARD", "PC_CARD/Backup"}) {
      std::filesystem::create_directories(root_->file(name));
      auto* device = new SDDWin32::CWin32FsDevice(name, false);
      // stick_ keeps the device alive while the manager is given the bare pointer, so a device
      // must be unregistered before stick_ is cleared.
      stick_.emplace_back(device);
      SDDI::IDeviceMGR::getInstance()->registerDevice(device);
    }
    oxf::VirtualClock::drain();
  }
  void dropStick() {
    // The first drain finishes work still waiting on the devices, the second what the
    // unregistering queued; only then may they be destroyed.
    oxf::VirtualClock::drain();
    for (const SDD::TProviderPtr& device : stick_) SDDI::IDeviceMGR::getInstance()->unregisterDevice(device.get());
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(&**combinations_);
    oxf::VirtualClock::drain();
    stick_.clear();
    combinations_.reset();
  }
  // Everything of the machine goes: a new data root with an empty store
  // and new devices over it.
  void freshMachine() {
    // The devices go before stop() and the old root, and come back after start(), so none of them
    // ever stands over a store that is gone. The device manager and aucThread_ stay the same. The
    // stick's folder lies in the data root too, so its files are lost unless the caller has kept
    // them.
    dropStick();
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(&**personal_);
    SDDI::IDeviceMGR::getInstance()->unregisterDevice(&**designs_);
    oxf::VirtualClock::drain();
    personal_.reset();
    designs_.reset();
    stop();
    // Dropped explicitly first: a plain assignment would build the new root while the old one
    // still existed.
    root_.reset();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    writeClassCatalog();
    start();
    personal_ = makeDevice<PLA::CArchiveBasedDevice>(kSew, "Personal", 2, kSewParent);
    designs_ = makeDevice<PLA::CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
    SDDI::IDeviceMGR::getInstance()->registerDevice(&**personal_);
    SDDI::IDeviceMGR::getInstance()->registerDevice(&**designs_);
    registerStick();
  }
  // Runs a whole save or restore of the user settings and gives back its result lines. The chart
  // lives in an inner block, so it is destroyed before the last release of the thread's version,
  // and the outcome is kept outside that block.
  template <class TChart>
  TLines runChart() {
    oxf::VirtualClock::drain();
    AUC::CAUCVersion::releaseThread();
    TLines outcome;
    {
      TChart chart(&aucThread_);
      AUC::CAUCVersion::releaseThread();
      EXPECT_TRUE(chart.start(&results_));
      oxf::VirtualClock::drain();
      outcome = results_.take();
      AUC::CAUCVersion::releaseThread();
    }
    AUC::CAUCVersion::releaseThread();
    return outcome;
  }
  // A missing file reads "(none)" and an empty one has a digest of size 0, so the two are told
  // apart.
  TLines settings() const {
    TLines lines;
    for (const char* name : {"UserSettings.oba", "ParamEEPromBackup.bin", "sewhistory.bin"})
      lines.push_back(std::string(name) + " " + (root_->exists(name) ? digest(root_->read(name)) : "(none)"));
    return lines;
  }

  std::vector<SDD::TProviderPtr> stick_;
  std::unique_ptr<platest::CHeld<PLA::CArchiveBasedDevice>> combinations_;
};

TEST_F(ChartsOverPersistence, WhatOneMachineSavesAFreshOneRestoresWithItsPropertiesBytesAndSettings) {
  // 4100 bytes are two pieces of 2048 and 4 more, while 2000 stay below one piece.
  storeEntry("DECORATIVE", "d1", 1, auctest::pattern(4100, 1));
  storeEntry("SEWALPHABETS", "s1", 3, auctest::pattern(2000, 3));
  root_->write("UserSettings.oba", auctest::archiveOf(4));
  root_->write("ParamEEPromBackup.bin", auctest::parameterValuesOf(5));
  root_->write("sewhistory.bin", auctest::pattern(77, 6));
  const TLines saved = contents();
  const TLines savedSettings = settings();
  ASSERT_EQ(saved.size(), 2u);
  ASSERT_EQ(runChart<AUC::CAUCSaveUserSettings>(), TLines{"succeeded"});
  // The stick goes over to the fresh machine.
  std::vector<std::pair<std::string, std::string>> stick;
  for (const auto& file : std::filesystem::directory_iterator(root_->file("PC_CARD/Backup"))) {
    const std::string name = file.path().filename().string();
    // The bytes are held in memory because freshMachine() replaces the data root the stick's
    // folder lies in.
    stick.emplace_back(name, root_->read("PC_CARD/Backup/" + name));
  }
  freshMachine();
  for (const auto& [name, bytes] : stick) root_->write("PC_CARD/Backup/" + name, bytes);
  // The machine's own folders are there, empty.
  (void)folderOf("DECORATIVE");
  (void)folderOf("SEWALPHABETS");
  // Shows that the new machine starts out empty, so the entries found at the end can only come
  // from the restore.
  EXPECT_EQ(contents(), TLines{});
  EXPECT_NE(settings(), savedSettings);
  EXPECT_EQ(runChart<AUC::CAUCRestoreUserSettings>(), TLines{"succeeded"});
  EXPECT_EQ(contents(), saved);
  EXPECT_EQ(settings(), savedSettings);
}

}  // namespace
}  // namespace auc_archive_round_trip_test
