// The backup and restore jobs on directory devices under a temporary data
// root: one record per folder on the stick, the folder order both ways, the
// round trip of a device, and the verify run over damaged backups.
#include "update/auc/auc_device_transfer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/xml_stream.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "storage/sddi/synchronous_catalog.h"
#include "support/fake_device_provider.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"
#include "update/auc/auc_device_fixture.h"
#include "update/auc/auc_trace.h"
#include "update/auc/auc_test_records.h"
#include "update/auc/auc_version.h"

namespace auc_device_transfer_test {
namespace {

using auctest::TLines;

using auctest::pattern;

// One entry of a record written by hand, as writeRecord takes it. Empty bytes give an entry
// without data, since appendBytes then adds no chunk.
struct SEntry {
  std::string name;
  std::string bytes;
  std::int32_t persistentId;  // 0: none
};

// A backup record made by hand.
class CRecord final : public AUC::CAUCDevice {
 public:
  CRecord(oxf::OMThread* thread, const std::string& deviceName, const std::vector<SEntry>& entries)
      : CAUCDevice(thread) {
    deviceName_ = deviceName;
    for (const SEntry& e : entries) {
      AUC::CAUCEntry* entry = createEntry();
      entries_.push_back(entry);
      entry->setName(e.name);
      auctest::appendBytes(*entry, e.bytes);
      // Id 0 leaves the property off altogether, so the record then carries no id rather than an
      // id of 0.
      if (e.persistentId != 0) {
        entry->addProperty(new PARI::CParameter(PARI::VYX_PERSISTENT_OBJECT_ID, new PARI::CVariant(e.persistentId)));
      }
    }
  }
  // The record in the active data version's form.
  std::string text() {
    std::string out;
    // The form follows the data version in force at the time of the call, so a test that wants a
    // hand-made XML record has to call useDataVersion before writeRecord.
    if (AUC::CAUCVersion::usesBinaryFiles()) {
      SERI::CBinaryBufferWriter output(out);
      SERI::CObj2ByteStream streamer(&output);
      streamer.doWriteObject(*this);
      streamer.flush();
    } else {
      SERI::CStringBufferWriter output(out);
      SERI::CObj2XMLStreamer streamer(&output);
      streamer.doWriteObject(*this);
      streamer.flush();
    }
    return out;
  }
};

// The stick is a plain directory here: no test of this class registers a device for PC_CARD, and
// the files the jobs leave there are looked at through root_.
class Transfer : public auctest::DeviceJobs {
 protected:
  void SetUp() override {
    DeviceJobs::SetUp();
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    { AUC::CAUCVersion version; }  // the data version back to the current one
    // The version values are used from one thread at a time. The test's thread lets go of them
    // here so that the job's thread can take them; the helpers below that read or write a record
    // themselves do so before and after their work.
    AUC::CAUCVersion::releaseThread();
  }
  // The files of the stick's backup folder, sorted.
  TLines backupFiles() const {
    TLines names;
    for (const auto& file : std::filesystem::directory_iterator(root_->file("PC_CARD/Backup")))
      names.push_back(file.path().filename().string());
    // A directory_iterator gives the files in no specified order, so the names are sorted to make
    // the list repeatable.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The data-root path of a file in the stick's backup folder, its name's
  // backslashes taken as separators as the file access does (the root
  // folder "\\" has the file ".bin").
  static std::string stickFile(std::string name) {
    // A backslash followed by .bin becomes "PC_CARD/Backup//.bin". A doubled separator counts as
    // one, so the plain name ".bin" leads to the same file.
    std::replace(name.begin(), name.end(), '\\', '/');
    return "PC_CARD/Backup/" + name;
  }
  // The "DeviceName" of the record in the stick's file.
  std::string deviceNameOf(const std::string& file) {
    const std::string bytes = root_->read(stickFile(file));
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader);
    // This job is never started; it serves as an empty device record for the streamer to fill. The
    // bytes are read in the binary form, so the helper suits .bin files and not the XML ones.
    AUC::CAUCDeviceGetFreeSpace record(&thread_);
    AUC::CAUCVersion::releaseThread();
    streamer.doReadObject(record);
    AUC::CAUCVersion::releaseThread();
    EXPECT_EQ(streamer.getState(), SERI::eStateOk) << file;
    return record.getDeviceName();
  }
  // "<name> <bytes>" of each entry of the record in the stick's file.
  TLines entriesOf(const std::string& file) {
    const std::string bytes = root_->read(stickFile(file));
    SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    SERI::CByteStream2Obj streamer(&reader);
    AUC::CAUCDeviceGetFreeSpace record(&thread_);
    AUC::CAUCVersion::releaseThread();
    streamer.doReadObject(record);
    AUC::CAUCVersion::releaseThread();
    EXPECT_EQ(streamer.getState(), SERI::eStateOk) << file;
    TLines lines;
    for (AUC::CAUCEntry* entry : record.getEntries()) {
      std::size_t size = 0;
      char buffer[AUC::kRawChunkSize];
      // One read gives at most kRawChunkSize bytes, so the sizes are summed until a read gives
      // nothing more. The line therefore holds the length of the data and not its contents: two
      // entries of equal length look alike here.
      for (std::int32_t got; (got = entry->getData().read(buffer, AUC::kRawChunkSize)) > 0;) size += static_cast<std::size_t>(got);
      lines.push_back(entry->getName() + " " + std::to_string(size));
    }
    return lines;
  }
  // The names of the requests of the kind since the last look, in order.
  TLines requestsOf(const std::string& kind) {
    // The kind is passed with its trailing space, so "reader a" leaves "a". requests() empties the
    // log, so requests of other kinds are gone after this call and cannot be checked any more.
    TLines names;
    for (const std::string& line : requests())
      if (line.rfind(kind, 0) == 0) names.push_back(line.substr(kind.size()));
    return names;
  }
  // Reads a version record of the data version, as a restore does first.
  static void useDataVersion(std::uint32_t dataVersion) {
    AUC::CAUCVersion::releaseThread();
    {
      // The block ends the version object before the thread is released. The data version it read
      // stays in force after that, and the jobs run next choose the form of their files by it;
      // SetUp puts it back for the next test.
      AUC::CAUCVersion version;
      ASSERT_EQ(auctest::readVersionRecord(version, auctest::versionRecord(dataVersion)), SERI::eStateOk);
    }
    AUC::CAUCVersion::releaseThread();
  }
  // Writes the hand-made record of the folder to the stick.
  void writeRecord(const std::string& folder, const std::string& deviceName, const std::vector<SEntry>& entries) {
    AUC::CAUCVersion::releaseThread();
    CRecord record(&thread_, deviceName, entries);
    root_->write(stickFile(AUC::folderBackupFile(folder)), record.text());
    AUC::CAUCVersion::releaseThread();
  }
  // The job's report is there only after the drain, so results_ and requests() must not be looked
  // at between start and drain.
  void run(AUC::CAUCDevice& job, const char* device) {
    job.start(device, &results_);
    oxf::VirtualClock::drain();
  }
};

TEST_F(Transfer, ABackupWritesOneFilePerFolderWithItsOwnEntries) {
  addDevice("Personal");
  // B holds no file and C lies inside B, so the test covers a folder without entries and a nested
  // one. C's file is named after the folder alone, C.bin, and not after its path.
  std::filesystem::create_directories(root_->file("Personal/B/C"));
  store("Personal", "A", "a1", pattern(3000, 1));
  store("Personal", "A", "a2", pattern(10, 2));
  (void)requests();
  AUC::getTraceSource().setLevel(TCSI::eTraceInfo);
  vyxtest::CTraceCapture trace;
  AUC::CAUCDeviceBackup job(&thread_);
  run(job, "Personal");
  AUC::getTraceSource().resetLevel();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  const TLines files = backupFiles();
  // Three files belong to the folders A, B and C; the fourth is that of the device's root.
  EXPECT_EQ(files.size(), 4u);
  for (const char* name : {"A.bin", "B.bin", "C.bin"}) {
    EXPECT_NE(std::find(files.begin(), files.end(), name), files.end()) << name;
  }
  EXPECT_EQ(trace.count("visitEntry( 'a1');"), 1u);
  // Once when found, once when its turn comes.
  EXPECT_EQ(trace.count("visitFolder( 'C');"), 2u);
  EXPECT_EQ(entriesOf("A.bin"), (TLines{"a1 3000", "a2 10"}));
  // A folder without entries still gets its record. The restore relies on that, because it ends
  // with reason 2 at a folder whose file is missing.
  EXPECT_EQ(entriesOf("B.bin"), TLines{});
  EXPECT_EQ(entriesOf("C.bin"), TLines{});
}

// The planted reader answers false in all three ways of reading, so that answer alone cannot tell
// the job whether the entry was read. Reading nothing and a failed stream must fail the backup,
// while an entry that came in whole must be kept.
TEST_F(Transfer, AnEntryWhoseReadFailsFailsTheBackupWithItsNameAndOneThatReadWholeDoesNot) {
  using auctest::EPlantedRead;
  std::map<std::string, auctest::CFailingDevice*> devices;
  for (const char* device : {"Personal", "MyDesign"}) {
    devices[device] = &addDevice(device);
    store(device, "A", "a", pattern(100, 1));
    // b is stored with 700 bytes, but its planted reader holds 3000. The size 3000 expected
    // further down thus proves that the data came through the planted reader and not from the
    // stored file.
    store(device, "A", "b", pattern(700, 2));
  }
  const struct {
    const char* device;
    EPlantedRead how;
    bool read;
  } cases[] = {
      {"Personal", EPlantedRead::eNothing, false},
      {"Personal", EPlantedRead::eFailedStream, false},
      {"Personal", EPlantedRead::eWholeAnsweringFalse, true},
      {"MyDesign", EPlantedRead::eNothing, false},
      {"MyDesign", EPlantedRead::eFailedStream, false},
      {"MyDesign", EPlantedRead::eWholeAnsweringFalse, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.device) + " " + std::to_string(static_cast<int>(c.how)));
    // The stick is emptied for each case, as an A.bin left by a case that succeeded would hide
    // that a failing one wrote none.
    std::filesystem::remove_all(root_->file("PC_CARD/Backup"));
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    devices.at(c.device)->plantReader("b", c.how);
    vyxtest::CTraceCapture trace;
    AUC::CAUCDeviceBackup job(&thread_);
    run(job, c.device);
    EXPECT_EQ(results_.take(), TLines{c.read ? "succeeded" : "failed 3"});
    EXPECT_EQ(trace.count("CAUCDeviceBackup: the entry 'b' in the folder 'A' of " + std::string(c.device) +
                              " could not be read; the backup is not saved",
                          TCSI::eTraceError),
              c.read ? 0u : 1u);
    // The entry a was read without trouble, yet its folder gets no file when b fails: a record is
    // saved whole or not at all.
    EXPECT_EQ(root_->exists("PC_CARD/Backup/A.bin"), c.read) << "no record of a folder whose entry failed";
    if (c.read && std::string(c.device) == "Personal") {
      EXPECT_EQ(entriesOf("A.bin"), (TLines{"a 100", "b 3000"}));
    }
    // For MyDesign the data of an entry lies in a file of its own beside the records, under the
    // entry's name. For Personal it is inside the folder's record, which is why the two devices
    // are checked in different ways.
    if (c.read && std::string(c.device) == "MyDesign") {
      EXPECT_EQ(root_->read("PC_CARD/Backup/b"), pattern(3000, 9)) << "the design's own file";
    }
  }
}

TEST_F(Transfer, ARecordThatCannotBeWrittenFailsTheBackupWithItsPath) {
  addDevice("Personal");
  store("Personal", "A", "a", pattern(100, 1));
  // A folder in the record's place takes no bytes.
  std::filesystem::create_directories(root_->file("PC_CARD/Backup/A.bin"));
  vyxtest::CTraceCapture trace;
  AUC::CAUCDeviceBackup job(&thread_);
  run(job, "Personal");
  EXPECT_EQ(results_.take(), TLines{"failed 3"});
  // The first count shows that the job traces a single error in all, the second that this error
  // names the file.
  EXPECT_EQ(trace.count("CAUCDeviceBackup: ", TCSI::eTraceError), 1u);
  EXPECT_EQ(trace.count("A.bin cannot be written", TCSI::eTraceError), 1u) << ::testing::PrintToString(trace.lines);
}

TEST_F(Transfer, ARoundTripGivesBackEveryEntryWithItsBytesInTheSameFolderOrder) {
  for (const char* device : {"Personal", "MyCombination", "MyDesign"}) {
    addDevice(device);
    std::filesystem::create_directories(root_->file(std::string(device) + "/B/C"));
    // The sizes cover the chunking: 2048 bytes is the largest chunk, so 5000 bytes need three
    // (2048, 2048 and 904), 2048 fill one exactly, and a single byte is the smallest entry with
    // data.
    store(device, "", "r", pattern(5000, 3));
    store(device, "A", "a", pattern(2048, 4));
    store(device, "B/C", "c", pattern(1, 5));
  }
  (void)requests();
  AUC::getTraceSource().setLevel(TCSI::eTraceInfo);
  for (const char* device : {"Personal", "MyCombination", "MyDesign"}) {
    SCOPED_TRACE(device);
    const std::string d(device);
    // These are the device's files as stored, so the comparison after the restore covers the form
    // in which the device keeps an entry and not just its data.
    const std::string before[] = {root_->read(d + "/r"), root_->read(d + "/A/a"), root_->read(d + "/B/C/c")};
    // The three devices have the same folder names, so their records would share file names on the
    // stick. Emptying it makes sure that a restore reads the backup of its own device.
    std::filesystem::remove_all(root_->file("PC_CARD/Backup"));
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    (void)requests();
    AUC::CAUCDeviceBackup backup(&thread_);
    run(backup, device);
    EXPECT_EQ(results_.take(), TLines{"succeeded"});
    const TLines backupOrder = requestsOf("reader ");
    AUC::CAUCDeviceErase erase(&thread_);
    run(erase, device);
    EXPECT_EQ(results_.take(), TLines{"succeeded"});
    // Without this check a restore that did nothing would pass, since the old files would still be
    // there to compare.
    ASSERT_FALSE(root_->exists(d + "/A/a"));
    (void)requests();
    AUC::CAUCDeviceRestore restore(&thread_);
    run(restore, device);
    EXPECT_EQ(results_.take(), TLines{"succeeded"});
    EXPECT_EQ(root_->read(d + "/r"), before[0]);
    EXPECT_EQ(root_->read(d + "/A/a"), before[1]);
    EXPECT_EQ(root_->read(d + "/B/C/c"), before[2]);
    // Two empty strings would compare equal as well, so the contents must be shown to be real.
    EXPECT_FALSE(before[0].empty());
    // The root's entry, then those of B's folder C, then A's.
    EXPECT_EQ(backupOrder, (TLines{"r", "c", "a"}));
    // The entries are created in the order in which the backup read them, so both jobs walk the
    // folders in the same way: the folder found last goes first, and its subfolders go before its
    // neighbours.
    EXPECT_EQ(requestsOf("create "), backupOrder);
  }
  AUC::getTraceSource().resetLevel();
}

TEST_F(Transfer, AFolderWithoutItsFileEndsTheRestoreWithReason2) {
  addDevice("Personal");
  store("Personal", "A", "a", pattern(100, 1));
  AUC::CAUCDeviceBackup backup(&thread_);
  run(backup, "Personal");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  // The folder is made after the backup, so the stick has no file for it. The erase that follows
  // deletes entries only, and New is still there when the restore walks the folders.
  std::filesystem::create_directories(root_->file("Personal/New"));
  AUC::CAUCDeviceErase erase(&thread_);
  run(erase, "Personal");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  vyxtest::CTraceCapture trace;
  AUC::CAUCDeviceRestore restore(&thread_);
  run(restore, "Personal");
  EXPECT_EQ(results_.take(), TLines{"failed 2"});
  // The message names both possible forms of the file, whichever the data version calls for.
  EXPECT_EQ(trace.count("CAUCDeviceRestore: could not load file: New.xml/.bin", TCSI::eTraceError), 1u);
}

}  // namespace


namespace {

TEST_F(Transfer, RestoringCombinationsReplacesCreatesPassesOverEmptyOnesAndKeepsTheRest) {
  addDevice("MyCombination");
  store("MyCombination", "", "same", pattern(50, 1));
  store("MyCombination", "", "kept", pattern(60, 2));
  // The record holds one entry for each way: "same" is on the device and is changed, "empty" has
  // no data and leads to no request, and "new" is created. "kept" is on the device but not in the
  // record and must stay as it is.
  writeRecord("\\", "MyCombination", {{"same", pattern(70, 3), 3}, {"empty", "", 0}, {"new", pattern(80, 4), 0}});
  const std::string kept = root_->read("MyCombination/kept");
  (void)requests();
  AUC::CAUCDeviceRestore restore(&thread_);
  run(restore, "MyCombination");
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(requests(), (TLines{"open", "change same", "writer same", "create new", "writer new"}));
  EXPECT_FALSE(root_->exists("MyCombination/empty"));
  EXPECT_EQ(root_->read("MyCombination/kept"), kept);
  // What the restore wrote reads back as the record's bytes.
  AUC::CAUCDeviceBackup backup(&thread_);
  run(backup, "MyCombination");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  // The entries come in the order in which the device lists them, not in that of the record.
  // "same" now has the 70 bytes of the record instead of the 50 stored at first.
  EXPECT_EQ(entriesOf(".bin"), (TLines{"kept 60", "new 80", "same 70"}));
}

TEST_F(Transfer, APersonalRestoreCollectsTheIdsThatChangedAndKeepsThemOverStarts) {
  addDevice("Personal");
  // Entry a carries the persistent id 7 and b none, so only a can end up with an id that differs
  // from its old one.
  writeRecord("\\", "Personal", {{"a", pattern(5, 1), 7}, {"b", pattern(5, 2), 0}});
  AUC::CAUCDeviceRestore restore(&thread_);
  restore.patchPropertyStreamIds();  // none collected: nothing is sent, nothing is needed
  EXPECT_TRUE(restore.getIdPairs().empty());
  run(restore, "Personal");
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  // The directory device numbers no entry: 7 became 0, b kept its 0.
  using TPairs = AUC::CAUCDeviceRestore::TIdPairs;
  EXPECT_EQ(restore.getIdPairs(), (TPairs{{7, 0}}));
  // With both files gone the second run creates the entries again, just as the first did, and so
  // collects the pair for a once more.
  std::filesystem::remove(root_->file("Personal/a"));
  std::filesystem::remove(root_->file("Personal/b"));
  run(restore, "Personal");
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  // A pair holds the old id and then the new one. Pairs are appended without a look for
  // duplicates, so two runs give 7 and 0 twice.
  EXPECT_EQ(restore.getIdPairs(), (TPairs{{7, 0}, {7, 0}})) << "the pairs survive a start";
  // With pairs at hand the call uses them up: the list is empty afterwards, and a later restore
  // starts collecting from nothing.
  restore.patchPropertyStreamIds();
  EXPECT_TRUE(restore.getIdPairs().empty());
}

struct SPatternCase {
  const char* deviceName;  // in the record
  TLines requests;
  std::size_t pairs;
};

// What follows "::" in a record's device name is the pattern id for its folder. "Personal::P17"
// leads to a change of folder A, and "Personal::" has an empty id and changes nothing, but both
// keep the job from collecting pairs. Plain "Personal" gives one pair, as the id 9 is lost on this
// device.
TEST_F(Transfer, ADeviceNameWithAPatternIdSetsItOnTheFolderAndCollectsNoPairs) {
  addDevice("Personal");
  std::filesystem::create_directories(root_->file("Personal/A"));
  const SPatternCase cases[] = {
      {"Personal::P17", {"open", "folder A", "create a", "writer a"}, 0},
      {"Personal::", {"open", "create a", "writer a"}, 0},
      {"Personal", {"open", "create a", "writer a"}, 1},
  };
  for (const SPatternCase& c : cases) {
    // In the first case there is no file yet; remove then just answers false. Later it makes sure
    // that each case creates the entry and does not change an old one.
    std::filesystem::remove(root_->file("Personal/A/a"));
    // The root needs a record of its own even without entries, since a missing file would end the
    // restore with reason 2 before the case is decided.
    writeRecord("\\", "Personal", {});
    writeRecord("A", c.deviceName, {{"a", pattern(5, 1), 9}});
    (void)requests();
    // A new job for each case keeps the counts apart, because pairs outlive a start.
    AUC::CAUCDeviceRestore restore(&thread_);
    run(restore, "Personal");
    // The directory device refuses the folder change; the answer goes to
    // the dummy callback and the run goes on.
    EXPECT_EQ(results_.take(), TLines{"succeeded"}) << c.deviceName;
    EXPECT_EQ(requests(), c.requests) << c.deviceName;
    EXPECT_EQ(restore.getIdPairs().size(), c.pairs) << c.deviceName;
  }
}

TEST_F(Transfer, AfterAVersion2RecordTheFilesAreXml) {
  addDevice("Personal");
  store("Personal", "A", "a", pattern(3000, 1));
  // The entry is stored before the switch, so only the backup and the restore run under version 2.
  // The restore needs no second call, as the version stays in force.
  useDataVersion(2);
  AUC::CAUCDeviceBackup backup(&thread_);
  run(backup, "Personal");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_TRUE(root_->exists("PC_CARD/Backup/A.xml"));
  EXPECT_FALSE(root_->exists("PC_CARD/Backup/A.bin"));
  // The record's element is the very start of the file; nothing, such as an XML declaration, comes
  // before it.
  EXPECT_EQ(root_->read("PC_CARD/Backup/A.xml").rfind("<AUCDevice", 0), 0u);
  const std::string before = root_->read("Personal/A/a");
  std::filesystem::remove(root_->file("Personal/A/a"));
  AUC::CAUCDeviceRestore restore(&thread_);
  run(restore, "Personal");
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(root_->read("Personal/A/a"), before);
}

TEST_F(Transfer, AtVersion4TheFilesAreBinary) {
  addDevice("Personal");
  // No version is read in this test, so the backup runs under the one SetUp put in force. The
  // folder may stay empty, because its record is written in any case.
  std::filesystem::create_directories(root_->file("Personal/A"));
  AUC::CAUCDeviceBackup backup(&thread_);
  run(backup, "Personal");
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_TRUE(root_->exists("PC_CARD/Backup/A.bin"));
  EXPECT_FALSE(root_->exists("PC_CARD/Backup/A.xml"));
}

}  // namespace

// ---- verify ----

namespace {

// A device record as written, with elements of any class.
class CFreeDevice final : public SERI::IComplexType {
 public:
  ~CFreeDevice() override {
    // The record owns its elements, whatever their class, so callers of the push below hand their
    // objects over and must not delete them.
    for (auto* element : elements_) delete element;
  }
  // The class name and the attribute names are those of a device record, so a reader takes the
  // frame as valid and a refusal comes from the elements put inside.
  const char* getClassName() const override { return "AUCDevice"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::uint32_t> version("ImplementationVersion", &version_);
    context.addSimple(version);
    SERI::CSimpleAttribute<std::string> name("DeviceName", &name_);
    context.addSimple(name);
    SERI::CComplexCollection<SERI::IComplexType> entries("Entries", &elements_, nullptr);
    context.addCollection(entries);
  }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

  std::uint32_t version_ = 1;
  std::string name_ = "Personal";
  std::vector<SERI::IComplexType*> elements_;
};

// The bytes returned by damage replace A's file. The answer "(remove)" is a mark of this test and
// means that the file is to be deleted instead.
struct SDamagedBackup {
  const char* what;
  const char* device;
  // The bytes of A's file from a sound one (the record of one good entry).
  std::function<std::string(const std::string&)> damage;
};

// Builds the record of one entry with the given name, holding one element for each pair of size
// and class name. The entry belongs to the record, and the bytes are written before both go.
std::string freeRecord(const std::string& name, std::vector<std::pair<std::int32_t, std::string>> chunks) {
  CFreeDevice record;
  auto* entry = new auctest::CFreeEntry(name);
  for (const auto& [size, className] : chunks) entry->data_.elements_.push_back(auctest::chunk(size, className));
  record.elements_.push_back(entry);
  return vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, record);
}

std::string otherElement() {
  CFreeDevice record;
  // A chunk stands directly among the entries, where a reader expects an entry.
  record.elements_.push_back(auctest::chunk(10));
  return vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, record);
}

TEST_F(Transfer, AVerifyRunFailsEachDamagedBackupWithReason2AndLeavesTheDeviceAlone) {
  using TChunks = std::vector<std::pair<std::int32_t, std::string>>;
  // Each row has one thing wrong. The rows on names carry no chunks, and an entry without data is
  // no error in itself, so the name must be what is refused. The last row hands the sound bytes
  // back, because there the loop deletes the entry's own file instead.
  const SDamagedBackup cases[] = {
      {"a cut-off file", "Personal", [](const std::string& sound) { return sound.substr(0, sound.size() / 2); }},
      {"an empty file", "Personal", [](const std::string&) { return std::string(); }},
      {"a record element of another class", "Personal", [](const std::string&) { return otherElement(); }},
      {"an empty chunk", "Personal", [](const std::string&) { return freeRecord("a", TChunks{{10, "AUCByteArray"}, {0, "AUCByteArray"}}); }},
      {"a chunk above 2048 bytes", "Personal", [](const std::string&) { return freeRecord("a", TChunks{{2049, "AUCByteArray"}}); }},
      {"a data element of another class", "Personal", [](const std::string&) { return freeRecord("a", TChunks{{10, "AUCEntry"}}); }},
      {"an empty name", "Personal", [](const std::string&) { return freeRecord("", {}); }},
      {"a name with a slash", "Personal", [](const std::string&) { return freeRecord("../a/b.exp", {}); }},
      {"a name with a backslash", "Personal", [](const std::string&) { return freeRecord("a\\b.xml", {}); }},
      {"a name with a control character", "Personal", [](const std::string&) { return freeRecord("a\x01.xml", {}); }},
      {"a name with a line feed", "Personal", [](const std::string&) { return freeRecord("a\n.xml", {}); }},
      {"the name .", "Personal", [](const std::string&) { return freeRecord(".", {}); }},
      {"the name ..", "Personal", [](const std::string&) { return freeRecord("..", {}); }},
      {"the file of A missing", "Personal", [](const std::string&) { return std::string("(remove)"); }},
      {"a design's own file missing", "MyDesign", [](const std::string& sound) { return sound; }},
  };
  for (const char* device : {"Personal", "MyDesign"}) {
    addDevice(device);
    store(device, "", "r", pattern(100, 1));
    store(device, "A", "a", pattern(3000, 2));
  }
  for (const SDamagedBackup& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string d = c.device;
    std::filesystem::remove_all(root_->file("PC_CARD/Backup"));
    std::filesystem::create_directories(root_->file("PC_CARD/Backup"));
    AUC::CAUCDeviceBackup backup(&thread_);
    run(backup, c.device);
    ASSERT_EQ(results_.take(), TLines{"succeeded"});
    AUC::CAUCDeviceRestore verify(&thread_);
    (void)requests();
    // The sound backup has to pass first; otherwise the failure after the damage would prove
    // nothing. The same job then runs again, so the test also shows that a passed run leaves
    // nothing behind that would let the next one pass.
    verify.startVerify(c.device, &results_);
    oxf::VirtualClock::drain();
    ASSERT_EQ(results_.take(), TLines{"succeeded"}) << "the sound backup";
    ASSERT_EQ(requests(), TLines{"open"});
    const std::string rootEntry = root_->read(d + "/r");
    const std::string folderEntry = root_->read(d + "/A/a");
    const std::string damaged = c.damage(root_->read(stickFile("A.bin")));
    if (damaged == "(remove)") {
      std::filesystem::remove(root_->file(stickFile("A.bin")));
    } else {
      root_->write(stickFile("A.bin"), damaged);
    }
    // Only the design keeps the data of a in a separate file on the stick. With it gone the verify
    // run must fail although A.bin is intact.
    if (d == "MyDesign") std::filesystem::remove(root_->file(stickFile("a")));
    vyxtest::CTraceCapture trace;
    verify.startVerify(c.device, &results_);
    oxf::VirtualClock::drain();
    EXPECT_EQ(results_.take(), TLines{"failed 2"});
    EXPECT_EQ(requests(), TLines{"open"}) << "nothing made, changed or written";
    EXPECT_EQ(trace.count("CAUCDeviceRestore: could not load file: ", TCSI::eTraceError), 1u);
    // The entries in the root and in A are compared with their state before the damage, as a run
    // that began to restore the root before it reached A's file would change the first.
    EXPECT_EQ(root_->read(d + "/r"), rootEntry);
    EXPECT_EQ(root_->read(d + "/A/a"), folderEntry);
    EXPECT_FALSE(folderEntry.empty());
  }
}

}  // namespace

namespace {

TEST_F(Transfer, ARestoreFromADamagedFileCreatesNothingOfItAndEndsWithReason2) {
  addDevice("MyCombination");
  // The two backslashes become two slashes in stickFile and count as one separator, so the record
  // lands in ".bin" like that of a single backslash.
  writeRecord("\\\\", "MyCombination", {{"a", pattern(70, 3), 0}});
  const std::string sound = root_->read(stickFile(".bin"));
  // Only the last three bytes are missing, so most of the entry could still be read. That no
  // "create a" follows shows that the record must be read to its end before the device is sent a
  // request for it.
  root_->write(stickFile(".bin"), sound.substr(0, sound.size() - 3));
  (void)requests();
  vyxtest::CTraceCapture trace;
  AUC::CAUCDeviceRestore restore(&thread_);
  run(restore, "MyCombination");
  EXPECT_EQ(results_.take(), TLines{"failed 2"});
  EXPECT_EQ(requests(), TLines{"open"});
  EXPECT_EQ(trace.count("CAUCDeviceRestore: could not load file: \\.xml/.bin", TCSI::eTraceError), 1u);
  EXPECT_FALSE(root_->exists("MyCombination/a"));
}

TEST_F(Transfer, ADeviceErrorOnAWriterEndsTheRestoreWithReason3) {
  auctest::CFailingDevice& device = addDevice("Personal");
  writeRecord("\\\\", "Personal", {{"a", pattern(70, 3), 0}, {"b", pattern(70, 4), 0}});
  // The creation of a succeeds and the request for its writer fails, so the error comes in the
  // middle of an entry. Reason 3 marks an error of the device, while a bad or missing file gives
  // 2.
  device.failAt("writer", 1);
  (void)requests();
  AUC::CAUCDeviceRestore restore(&thread_);
  run(restore, "Personal");
  EXPECT_EQ(results_.take(), TLines{"failed 3"});
  EXPECT_EQ(requests(), (TLines{"open", "create a", "writer a", "error"})) << "no request after the error";
}

}  // namespace

namespace {

TEST_F(Transfer, AFolderWithAPatternIdIsBackedUpUnderTheDeviceNameAndIt) {
  // A device whose folder A carries the pattern id, B none.
  auto* rootChildren = new vyxtest::CGivenChildren(true);
  const SDDI::TCatalogFolderPtr root(new PCC::CCatalogFolder("\\", nullptr, rootChildren));
  auto* aChildren = new vyxtest::CGivenChildren(true);
  auto* b = new PCC::CCatalogFolder("B", root.get(), new vyxtest::CGivenChildren(true));
  auto* a = new PCC::CCatalogFolder("A", root.get(), aChildren);
  // The id is set on A alone. The backup joins it to the device name with "::", giving
  // "Personal::P5", the form from which a restore takes the id again.
  a->setProperty(PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_PATTERN_ID, new PARI::CVariant("P5"))));
  rootChildren->add(a);
  rootChildren->add(b);
  auto* fake = new vyxtest::CFakeProvider("Personal", requests_);
  fake->setRoot(root);
  // devices_ holds the provider like those from addDevice, so TearDown unregisters it and lets it
  // go.
  devices_.emplace_back(fake);
  SDDI::IDeviceMGR::getInstance()->registerDevice(fake);
  oxf::VirtualClock::drain();
  AUC::CAUCDeviceBackup backup(&thread_);
  run(backup, "Personal");
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_EQ(deviceNameOf("A.bin"), "Personal::P5");
  EXPECT_EQ(deviceNameOf("B.bin"), "Personal");
  EXPECT_EQ(deviceNameOf(".bin"), "Personal");
  EXPECT_EQ(backup.getDeviceName(), "Personal") << "the job's own name is put back";
  // The tree built by hand is taken apart here. The lists of a and b are reached through plain
  // pointers, so they are let go before the root's list, which holds the two folders.
  fake->setRoot({});
  static_cast<vyxtest::CGivenChildren*>(a->getChildNodeFactory())->letGo();
  static_cast<vyxtest::CGivenChildren*>(b->getChildNodeFactory())->letGo();
  rootChildren->letGo();
}

}  // namespace

namespace {

// A verify run must leave no mark on the job: the next plain start has to write to the device
// again, also when the caller knows the job only as a CAUCDevice.
TEST_F(Transfer, AStartThroughTheBaseAfterAVerifyRunRestores) {
  addDevice("Personal");
  writeRecord("\\\\", "Personal", {{"a", pattern(70, 3), 0}});
  AUC::CAUCDeviceRestore restore(&thread_);
  restore.startVerify("Personal", &results_);
  oxf::VirtualClock::drain();
  ASSERT_EQ(results_.take(), TLines{"succeeded"});
  // The verify run passed but created nothing, so the file found at the end can only come from the
  // second run.
  EXPECT_FALSE(root_->exists("Personal/a"));
  AUC::CAUCDevice& job = restore;
  job.start("Personal", &results_);
  oxf::VirtualClock::drain();
  EXPECT_EQ(results_.take(), TLines{"succeeded"});
  EXPECT_TRUE(root_->exists("Personal/a"));
}

}  // namespace
}  // namespace auc_device_transfer_test
