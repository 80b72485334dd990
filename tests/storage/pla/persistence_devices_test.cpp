// The persistence devices: archive-based entries as stored objects with ids
// of their own, file-based entries as files in their folders' directories,
// transfers through the devices' readers and writers, creating, deleting
// and renaming entries, unique names, and what a catalog may not name.
#include "storage/pla/persistence_devices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "parameters/pari/param_ids.h"
#include "persistence_device_fixture.h"

namespace persistence_devices_test {
namespace {

// The size is a signed 32-bit value because readBytes and writeBytes count in std::int32_t.
// Reading and writing share it, so the lengths around 2048 in the tests below sit on the piece
// border of both.
constexpr std::int32_t kPiece = 2048;

// Raw bytes as their readers take them: pieces of 2048 until a short one.
void pullPieces(SERI::IInputStreamer& streamer, std::string& bytes) {
  char piece[kPiece];
  std::int32_t got = 0;
  // The loop ends at the first piece that isn't full, so a length that is a multiple of 2048 costs
  // one more read: 4096 bytes come as 2048, 2048 and 0, while 2049 come as 2048 and 1. A result of
  // zero or less appends nothing and also ends the loop.
  do {
    got = streamer.readBytes(piece, kPiece);
    if (got > 0) bytes.append(piece, static_cast<std::size_t>(got));
  } while (got == kPiece);
}

// Cuts the bytes into full pieces and one remainder: 5000 bytes go out as 2048, 2048 and 904. An
// empty string makes no writeBytes call at all, and no length or end mark is written, so the
// reader has to find the end by its short piece.
void pushPieces(SERI::IOutputStreamer& streamer, const std::string& bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
    const std::size_t count = std::min<std::size_t>(kPiece, bytes.size() - at);
    streamer.writeBytes(bytes.data() + at, static_cast<std::int32_t>(count));
  }
}

std::string patternOf(std::int32_t length) {
  std::string bytes;
  // Since i * 13 alone repeats every 256 bytes, all pieces of 2048 would look the same. The added
  // i / 509 shifts the sequence by one every 509 bytes, so byte 0 is 0 but byte 2048 is 4, and a
  // piece that is lost, doubled or out of order shows up in a comparison.
  for (std::int32_t i = 0; i < length; ++i) bytes.push_back(static_cast<char>((i * 13 + i / 509) & 0xFF));
  return bytes;
}

// Raw bytes as the content of what is transferred, read and written in
// pieces.
template <class TBase>
class TRawContent : public TBase {
 public:
  // The bytes read are added to those already in bytes_, so an object has to be empty before it is
  // read into; the tests take a fresh one for each read.
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override {
    pullPieces(streamer, bytes_);
    return streamer;
  }
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override {
    pushPieces(streamer, bytes_);
    return streamer;
  }

  std::string bytes_;
};

// A stored object whose content is raw bytes after its header, as stitch
// programs are.
class CRawStitch final : public TRawContent<SERI::IComplexType> {
 public:
  const char* getClassName() const override { return "CRawStitch"; }
  // No attribute is described, because the content goes through the read and write inherited from
  // TRawContent.
  void describe(SERI::ISerContext&) override {}
  std::uint16_t getObjectId() const override { return id_; }
  void setObjectId(std::uint16_t id) override { id_ = id; }

 private:
  std::uint16_t id_ = 0;
};

// Data that is no stored object, only bytes, as a design file is.
using CRawBytes = TRawContent<SERI::ISerializable>;

using platest::CHeld;
using platest::CStitch;
using PLA::CArchiveBasedDevice;
using PLA::CFileBasedDevice;

// Adds helpers that each put one request to a device with a client of their own, so their answers
// never mix with the lines a test checks on its own client. Devices and folder pointers are locals
// of the test bodies and so are given up before TearDown destroys the storage handler.
class PersistenceDevices : public platest::PersistenceDevices {
 protected:
  // The folder's entry of that name, made through the device.
  SDDI::TCatalogEntryPtr createEntry(SDDI::ILogicDeviceProvider& device,
                                     const SDDI::TCatalogFolderPtr& folder, const char* name,
                                     const SDDI::TPropertiesPtr& set = {}) {
    // A refused entry comes back as a null pointer, which the tests for refused names and for
    // folders without a class check for.
    vyxtest::CDeviceClient client;
    device.createCatalogEntry(name, set, folder, &client);
    return client.entry();
  }
  // Writes the stitch into the entry through the device's writer.
  bool write(SDDI::ILogicDeviceProvider& device, const SDDI::TCatalogEntryPtr& entry,
             SERI::ISerializable& object) {
    vyxtest::CDeviceClient client;
    device.openCatalogEntryWriter(entry, &client);
    // False covers both a device that gave no writer and a writer that failed; a test that needs
    // to tell them apart has to open the writer itself.
    return !client.writer().isNull() && client.writer()->write(object);
  }
  // The text read from the entry through the device's reader, or "(failed)".
  std::string read(SDDI::ILogicDeviceProvider& device, const SDDI::TCatalogEntryPtr& entry) {
    vyxtest::CDeviceClient client;
    device.openCatalogEntryReader(entry, &client);
    // Starts without text, so a text that comes back was read from the store. As "(failed)" stands
    // for a missing reader or a failed read, no test may store that text itself.
    CStitch stitch;
    if (client.reader().isNull() || !client.reader()->read(stitch)) return "(failed)";
    return stitch.text_;
  }
  SDDI::TCatalogEntryPtr entryOf(const SDDI::TCatalogFolderPtr& folder, const std::string& name) {
    // The local pointer holds a reference to the child after childOf has released the list's
    // mutex. The cast is made only once isEntry has confirmed the kind, so a folder of that name
    // gives a null pointer just as a missing name does.
    const MMU::CRcPtr<PCC::CCatalogNode> node = childOf(folder, name);
    return node.isNull() || !node->isEntry()
               ? SDDI::TCatalogEntryPtr()
               : SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node.get()));
  }
  static std::int32_t objectIdOf(const SDDI::TCatalogEntryPtr& entry) {
    // The property is used without a null check, so the entry must carry an object id. Archive
    // entries made through createEntry do; one put into the list by storeList without properties
    // does not.
    return entry->getProperty(PARI::VYX_PERSISTENT_OBJECT_ID)->getValue(PARI::TEMP, true)->getLong();
  }
};

// ---- archive-based entries ----

TEST_F(PersistenceDevices, ArchiveEntriesGetIdsOfTheFoldersClassThatSurviveARestart) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  SDDI::TCatalogFolderPtr root = openRoot(**device);
  const std::int32_t first = objectIdOf(createEntry(**device, root, "A"));
  const std::int32_t second = objectIdOf(createEntry(**device, root, "B"));
  // The fixture's catalog starts class SEWALPHABETS at 1 and the device's own class, from which
  // folders get their ids, at 10. The values 1 and 2 therefore show that the ids were drawn from
  // the class named like the folder.
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  // The folder is let go before start() destroys the handler it was loaded through. The first
  // device was given that same handler, so everything after the restart goes through a new device.
  root = {};
  start();
  // Not seeded, since the root folder is already in the stored list from before the restart.
  auto again = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent, false);
  root = openRoot(**again);
  EXPECT_EQ(namesIn(root), (std::vector<std::string>{"A", "B"}));
  // start() doesn't write the class catalog again, so the new handler knows the next id only from
  // what the old one stored. Had the counter not been stored, this entry would get 1 again.
  EXPECT_EQ(objectIdOf(createEntry(**again, root, "C")), 3) << "the class catalog was stored";
}

TEST_F(PersistenceDevices, AnArchiveEntryHoldsTheObjectItsWriterStoredForItsReader) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr a = createEntry(**device, root, "A");
  const SDDI::TCatalogEntryPtr b = createEntry(**device, root, "B");
  CStitch zigzag("zigzag");
  CStitch straight("straight");
  // Both objects are written before either is read, so two entries sharing one stored object would
  // show as "straight" for A.
  EXPECT_TRUE(write(**device, a, zigzag));
  EXPECT_TRUE(write(**device, b, straight));
  EXPECT_EQ(read(**device, a), "zigzag");
  EXPECT_EQ(read(**device, b), "straight");
  // The stitch began with id 0; storing it gave it the id of its entry.
  EXPECT_EQ(zigzag.getObjectId(), objectIdOf(a));
}

TEST_F(PersistenceDevices, AnArchiveEntryGivesBackRawContentOfAnyLengthWhole) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  // The lengths cover no piece at all, a single short piece, one byte to either side of a full
  // piece, an exact multiple (4096), whose end is found only by an empty read, and 65537, one more
  // than 16 bits can count.
  constexpr std::array<std::int32_t, 10> kLengths = {0, 1, 10, 2047, 2048, 2049, 3000, 5000, 4096, 65537};
  for (const std::int32_t length : kLengths) {
    // Every length gets an entry name of its own, because a name already taken in the folder is
    // refused.
    const std::string name = "L" + std::to_string(length);
    const SDDI::TCatalogEntryPtr entry = createEntry(**device, root, name.c_str());
    ASSERT_FALSE(entry.isNull()) << length;
    CRawStitch written;
    written.bytes_ = patternOf(length);
    EXPECT_TRUE(write(**device, entry, written)) << length;
    vyxtest::CDeviceClient client;
    (*device)->openCatalogEntryReader(entry, &client);
    ASSERT_FALSE(client.reader().isNull()) << length;
    CRawStitch read;
    EXPECT_TRUE(client.reader()->read(read)) << length;
    EXPECT_EQ(read.bytes_.size(), written.bytes_.size()) << length;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing up to 65537 raw bytes; the size
    // check before it reports a cut or overlong result by number.
    EXPECT_TRUE(read.bytes_ == written.bytes_) << length;
  }
  // Equal bytes are not enough: a line naming loadFromArchive, logged for any of the lengths,
  // fails the test too.
  for (const std::string& line : lines_.lines()) EXPECT_EQ(line.find("loadFromArchive"), std::string::npos) << line;
}

TEST_F(PersistenceDevices, AnArchiveWriterStoresNothingButStoredObjects) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr a = createEntry(**device, root, "A");
  // It can be passed to a writer as an ISerializable but is no IComplexType, so it has no object
  // id under which an archive could keep it.
  platest::CPlainValue plain;
  EXPECT_FALSE(write(**device, a, plain));
  EXPECT_EQ(read(**device, a), "(failed)") << "nothing was stored";
}

TEST_F(PersistenceDevices, AnArchiveEntryWithoutObjectIdIsNeitherDeletedNorWritten) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  // storeList goes round createCatalogEntry, which would have given the entry an id, and a null
  // property set leaves it without one. The nodes are deleted by storeList after storing.
  storeList(root, {new PCC::CCatalogEntry("Plain", nullptr)}, kSew);
  // Drops the children held in memory, so that the next look at the folder loads the list just
  // stored, with "Plain" in it.
  root->getChildNodeFactory()->unloadChildren();
  vyxtest::CDeviceClient client;
  (*device)->deleteCatalogEntry("Plain", root, &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"error"});
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"Plain"});
  CStitch stitch("x");
  EXPECT_FALSE(write(**device, entryOf(root, "Plain"), stitch));
  // Clears the "error" of the deletion, so the next comparison sees only the answer to the change.
  client.clear();
  (*device)->changeCatalogEntry(entryOf(root, "Plain"), properties(PARI::SEW_PATTERN_TYPE, 2),
                                true, &client);
  // With the flag set to true the change also asks for the content to be removed. Having no object
  // to remove doesn't fail the request: the entry is still the answer, and only the log tells of
  // it.
  EXPECT_EQ(client.lines(), std::vector<std::string>{"entry Plain"});
  EXPECT_TRUE(lines_.has("CArchiveBasedDevice::removeEntryData: Plain names no stored object"));
}

TEST_F(PersistenceDevices, DeletingAnArchiveEntryDeletesItsObject) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr a = createEntry(**device, root, "A");
  CStitch stitch("x");
  ASSERT_TRUE(write(**device, a, stitch));
  vyxtest::CDeviceClient client;
  (*device)->deleteCatalogEntry("A", root, &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"success"});
  EXPECT_TRUE(namesIn(root).empty());
  // The pointer keeps the entry alive after the folder has dropped it, so the device can still be
  // asked for the object under the old id.
  EXPECT_EQ(read(**device, a), "(failed)");
}

TEST_F(PersistenceDevices, AnArchiveFolderThatNamesNoStoredClassMakesNoEntries) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Holiday", root, &client);
  // The folder itself can be made without a class of its name, as its id comes from the device's
  // class. Only an entry needs the class "Holiday", which the fixture's catalog doesn't hold.
  ASSERT_FALSE(client.folder().isNull());
  EXPECT_TRUE(createEntry(**device, client.folder(), "1").isNull());
  EXPECT_TRUE(lines_.has("CArchiveBasedDeviceNodeFactory::createEntry: class Holiday not in "
                         "class catalog"));
}

TEST_F(PersistenceDevices, AnArchiveFolderDeletionIsAnsweredWithAnError) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  vyxtest::CDeviceClient client;
  (*device)->createCatalogFolder("Decorative", root, &client);
  // Removes the answer to the folder's creation, so the single line expected below belongs to the
  // deletion.
  client.clear();
  (*device)->deleteCatalogFolder("Decorative", root, &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"error"});
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"Decorative"});
}

TEST_F(PersistenceDevices, AnArchiveEntryCannotBeRenamed) {
  auto device = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr a = createEntry(**device, root, "A");
  // Renaming is asked for by a property set that carries the new node name. It is built here by
  // hand because the properties helper takes only integer values.
  SDDI::TPropertiesPtr rename(new PARI::CSharedReadParamSet);
  rename->addParameterPtr(PARI::TParameterPtr(
      new PARI::CParameter(PARI::VYX_CATALOG_NODE_NAME, new PARI::CVariant("B"))));
  vyxtest::CDeviceClient client;
  (*device)->changeCatalogEntry(a, rename, false, &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"error"});
}

// ---- file-based entries ----

TEST_F(PersistenceDevices, DesignsOfTheSameNameInTwoFoldersAreKeptApartWhereTheyAreRead) {
  auto motifs = makeDevice<CFileBasedDevice>(kEby, "Motifs", 3, kEbyParent);
  // Both devices have the same catalog class, root id and parent path and differ only in name. The
  // helper's seeding is left out because it demands a new folder; the call below makes one without
  // checking the result.
  auto mine = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent, false);
  (void)(*mine)->getNodeFactory()->createFolder("MyDesign");
  const SDDI::TCatalogFolderPtr motifsRoot = openRoot(**motifs);
  const SDDI::TCatalogFolderPtr myRoot = openRoot(**mine);
  const SDDI::TCatalogEntryPtr rose = createEntry(**motifs, motifsRoot, "Rose.exp");
  const SDDI::TCatalogEntryPtr myRose = createEntry(**mine, myRoot, "Rose.exp");
  CStitch red("red");
  CStitch white("white");
  // Both designs are written before either is read; if they shared one file, the first read would
  // give "white".
  ASSERT_TRUE(write(**motifs, rose, red));
  ASSERT_TRUE(write(**mine, myRose, white));
  EXPECT_EQ(read(**motifs, rose), "red");
  EXPECT_EQ(read(**mine, myRose), "white");
  EXPECT_TRUE(root_->exists(
      "EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/Motifs/Rose.exp"));
  // The entry's name alone must not serve as the path, or both roses would end up in this one
  // file.
  EXPECT_FALSE(root_->exists("Rose.exp"));
}

TEST_F(PersistenceDevices, DataThatIsNoStoredObjectIsAFileEntrysWholeFile) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  for (const std::int32_t length : {1, 2049, 5000}) {
    const std::string name = "D" + std::to_string(length) + ".exp";
    const SDDI::TCatalogEntryPtr entry = createEntry(**device, root, name.c_str());
    CRawBytes written;
    written.bytes_ = patternOf(length);
    EXPECT_TRUE(write(**device, entry, written)) << length;
    // The file is compared from outside the device, so a header or any other addition around the
    // bytes would fail here even if the reader took it off again.
    EXPECT_TRUE(root_->read("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/" + name) ==
                written.bytes_)
        << length;
    vyxtest::CDeviceClient client;
    (*device)->openCatalogEntryReader(entry, &client);
    CRawBytes read;
    ASSERT_FALSE(client.reader().isNull());
    (void)client.reader()->read(read);
    EXPECT_TRUE(read.bytes_ == written.bytes_) << length;
  }
}

TEST_F(PersistenceDevices, AFileEntryThatCannotBeWrittenAnswersFalse) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr entry = createEntry(**device, root, "A.exp");
  // A file where the entry's directory belongs.
  std::filesystem::create_directories(root_->file("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns"));
  // Works only as long as no directory MyDesign exists: creating the entry above has put it in the
  // list without making a directory for it. From here on, no file can be opened below that path.
  root_->write("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign", "in the way");
  CRawBytes bytes;
  bytes.bytes_ = patternOf(100);
  CStitch stitch("x");
  // Raw bytes and a stored object are both tried, since each has to report the failure through the
  // result of write.
  EXPECT_FALSE(write(**device, entry, bytes));
  EXPECT_FALSE(write(**device, entry, stitch));
  EXPECT_EQ(root_->read("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign"), "in the way");
}

TEST_F(PersistenceDevices, DeletingAFileEntryWhoseFileIsMissingStillRemovesIt) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr written = createEntry(**device, root, "A.exp");
  (void)createEntry(**device, root, "B.exp");
  CStitch stitch("x");
  // Only A.exp is written, so B.exp has an entry in the list but no file on disk.
  ASSERT_TRUE(write(**device, written, stitch));
  vyxtest::CDeviceClient client;
  (*device)->deleteCatalogEntry("A.exp", root, &client);
  (*device)->deleteCatalogEntry("B.exp", root, &client);
  EXPECT_EQ(client.lines(), (std::vector<std::string>{"success", "success"}));
  EXPECT_TRUE(namesIn(root).empty());
  EXPECT_FALSE(root_->exists("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/A.exp"));
  // Both deletions are answered with success, so the log is the only place where the missing file
  // of B.exp shows.
  EXPECT_FALSE(lines_.has("CFileBasedDeviceNodeFactory::removeEntry: A.exp failed"));
  EXPECT_TRUE(lines_.has("CFileBasedDeviceNodeFactory::removeEntry: B.exp failed"));
}

TEST_F(PersistenceDevices, RenamingAFileEntryMovesItsFileAndRemovingContentDeletesIt) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  const SDDI::TCatalogEntryPtr a = createEntry(**device, root, "A.exp");
  CStitch stitch("kept");
  ASSERT_TRUE(write(**device, a, stitch));
  SDDI::TPropertiesPtr rename(new PARI::CSharedReadParamSet);
  rename->addParameterPtr(PARI::TParameterPtr(
      new PARI::CParameter(PARI::VYX_CATALOG_NODE_NAME, new PARI::CVariant("B.exp"))));
  vyxtest::CDeviceClient client;
  (*device)->changeCatalogEntry(a, rename, false, &client);
  ASSERT_EQ(client.lines(), std::vector<std::string>{"entry B.exp"});
  // The entry from the answer is read, not the pointer from before the change; getting "kept"
  // shows that the file followed the new name.
  EXPECT_EQ(read(**device, client.entry()), "kept");
  EXPECT_EQ(namesIn(root), std::vector<std::string>{"B.exp"});

  // The next call takes client.entry() after this, so it relies on clear() emptying the recorded
  // lines while keeping the entry.
  client.clear();
  (*device)->changeCatalogEntry(client.entry(), properties(PARI::SEW_PATTERN_TYPE, 4), true,
                                &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"entry B.exp"});
  // The entry stays in the answer while its file goes: removing the content is not the same as
  // deleting the entry.
  EXPECT_FALSE(root_->exists("EBY_DATA/INTERN_EBY_DESIGNS/EmbroideryUserDesigns/MyDesign/B.exp"));
}

TEST_F(PersistenceDevices, AFileEntryTakesItsPropertiesAndReadOnlyFlagAtCreation) {
  auto device = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  const SDDI::TCatalogFolderPtr root = openRoot(**device);
  SDDI::TPropertiesPtr set = properties(PARI::SEW_PATTERN_TYPE, 7);
  set->addParameterPtr(PARI::TParameterPtr(
      new PARI::CParameter(PARI::VYX_CATALOG_IS_READ_ONLY, new PARI::CVariant(true))));
  (void)createEntry(**device, root, "A.exp", set);
  // Without unloading, the checks below would see the entry still in memory; now the flag and the
  // pattern type have to come from the stored list.
  root->getChildNodeFactory()->unloadChildren();
  const SDDI::TCatalogEntryPtr a = entryOf(root, "A.exp");
  ASSERT_FALSE(a.isNull());
  EXPECT_TRUE(a->isReadOnly());
  EXPECT_EQ(a->getProperty(PARI::SEW_PATTERN_TYPE)->getValue(PARI::TEMP, true)->getLong(), 7);
}

// ---- both kinds ----

TEST_F(PersistenceDevices, ATakenOrRefusedEntryNameIsAnsweredWithAnError) {
  auto archive = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  auto files = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  // The first * gives the holder and the second the device it holds, so both kinds can go through
  // the same steps as pointers to their common base.
  for (PLA::CInternalStorage* device :
       std::array<PLA::CInternalStorage*, 2>{&**archive, &**files}) {
    const SDDI::TCatalogFolderPtr root = openRoot(*device);
    ASSERT_FALSE(createEntry(*device, root, "Taken").isNull());
    vyxtest::CDeviceClient client;
    for (const char* name : {"Taken", "..", "a\\b", "..\\..\\EEPROM", ""}) {
      device->createCatalogEntry(name, {}, root, &client);
    }
    // One error is expected for each of the five names: one that is taken, one that is only dots,
    // two with backslashes and an empty one. The client is new for each device, so the count
    // starts at zero.
    EXPECT_EQ(client.lines(), std::vector<std::string>(5, "error")) << device->getName();
    EXPECT_EQ(namesIn(root), std::vector<std::string>{"Taken"}) << device->getName();
  }
}

TEST_F(PersistenceDevices, NamesFromAStoredCatalogThatWouldLeaveTheDataRootGetNoReaderOrWriter) {
  auto archive = makeDevice<CArchiveBasedDevice>(kSew, "SewAlphabets", 2, kSewParent);
  auto files = makeDevice<CFileBasedDevice>(kEby, "MyDesign", 3, kEbyParent);
  for (PLA::CInternalStorage* device :
       std::array<PLA::CInternalStorage*, 2>{&**archive, &**files}) {
    const SDDI::TCatalogFolderPtr root = openRoot(*device);
    // Put straight into the stored list, the name never passes the check made when an entry is
    // created. Opening the reader therefore has to refuse it by itself.
    storeList(root, {new PCC::CCatalogEntry("..\\..\\EEPROM", nullptr)},
              device->getCatalogClassName());
    root->getChildNodeFactory()->unloadChildren();
    const SDDI::TCatalogEntryPtr evil = entryOf(root, "..\\..\\EEPROM");
    // Loading the list keeps the entry, so the refusal is tested where the entry is opened.
    ASSERT_FALSE(evil.isNull());
    vyxtest::CDeviceClient client;
    device->openCatalogEntryReader(evil, &client);
    EXPECT_EQ(client.lines(), std::vector<std::string>{"error"}) << device->getName();
  }
  vyxtest::CDeviceClient client;
  const SDDI::TCatalogFolderPtr root = openRoot(**files);
  (*files)->openCatalogEntryWriter(entryOf(root, "..\\..\\EEPROM"), &client);
  EXPECT_EQ(client.lines(), std::vector<std::string>{"error"});
}

// One case: the kind of device, its root folder's name, the entries to create first and the name
// then expected. Unused places in names are null and skipped.
struct CUniqueNameCase {
  bool fileBased;
  const char* device;
  std::array<const char*, 3> names;
  const char* expected;
};

TEST_F(PersistenceDevices, AUniqueNameIsOneMoreThanTheLargestNumberInTheFolder) {
  // Names without a number, such as "Rose" and "Spring", don't count, and an empty archive folder
  // starts at "1". The last case needs the numbers compared by value: 12 is the largest and gives
  // 13, whereas compared as text "3" would win and give 4.
  constexpr std::array<CUniqueNameCase, 4> kCases{{
      {true, "MyDesign", {"MyDesign1.exp", "MyDesign7.exp", nullptr}, "MyDesign8.exp"},
      {true, "Motifs", {"Motifs3", "Rose", nullptr}, "Motifs4"},
      {false, "SewAlphabets", {nullptr, nullptr, nullptr}, "1"},
      {false, "Decorative", {"3", "12", "Spring"}, "13"},
  }};
  for (const CUniqueNameCase& c : kCases) {
    // Both holders are declared outside the branches because the plain device pointer owns
    // nothing: whichever is filled keeps its device until the end of this round.
    std::unique_ptr<CHeld<CFileBasedDevice>> files;
    std::unique_ptr<CHeld<CArchiveBasedDevice>> archive;
    PLA::CInternalStorage* device = nullptr;
    if (c.fileBased) {
      files = makeDevice<CFileBasedDevice>(kEby, c.device, 3, kEbyParent);
      device = &**files;
    } else {
      archive = makeDevice<CArchiveBasedDevice>(kSew, c.device, 2, kSewParent);
      device = &**archive;
    }
    const SDDI::TCatalogFolderPtr root = openRoot(*device);
    for (const char* name : c.names) {
      if (name != nullptr) {
        ASSERT_FALSE(createEntry(*device, root, name).isNull()) << name;
      }
    }
    vyxtest::CDeviceClient client;
    device->makeUniqueName(root, &client);
    // The client records the answer as "name " followed by the name, so the prefix is added here
    // and the cases hold the bare name.
    EXPECT_EQ(client.lines(), std::vector<std::string>{std::string("name ") + c.expected})
        << c.device;
  }
}

}  // namespace
}  // namespace persistence_devices_test
