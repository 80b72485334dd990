// The blocking catalog over the directory devices: opening a device's
// catalog by name, counting, finding and deleting entries, readers and
// writers, each request waited for on a thread of the test's own, and the
// refusal to wait on the storage thread itself.
#include "storage/sddi/synchronous_catalog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/oxf/virtual_clock.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/fake_device_provider.h"
#include "support/storage_devices.h"
#include "support/string_log.h"
#include "support/system_runtime.h"

namespace synchronous_catalog_test {
namespace {

using oxf::VirtualClock;
using SDDI::CSynchronousStorageDeviceCatalog;
using TLines = std::vector<std::string>;
using vyxtest::CNote;

// Drives the blocking catalog against real directory devices under a temporary data root: the
// fixture fills the card, installs the device manager and creates the devices, and each test opens
// a catalog by device name. A request goes to the storage thread and the catalog's call returns
// once the answer is there, so the tests can look at the files straight afterwards. Two helper
// classes step into that path: one stands between catalog and device to note the order of requests
// and answers, the other makes a request from the storage thread itself.
PARI::TParameterConstPtr nameIs(const char* name) {
  return PARI::TParameterConstPtr(
      new PARI::CParameter(PCC::kPropertyName, new PARI::CVariant(name)));
}

// Gives one comparable string for a node. The root is itself named with a backslash, so a node
// directly below it starts with two: for T the folder path is "\", then comes the separator, then
// the name, which makes "\\T". A null node gives "(none)", so a failed search shows as a plain
// mismatch.
std::string pathOf(const PCC::CCatalogNode* node) {
  if (node == nullptr) return "(none)";
  std::string path;
  node->getFolderPath(path);
  return path + "\\" + node->getName();
}

class SynchronousCatalog : public vyxtest::SystemRuntime {
 protected:
  // The order matters: the directories must exist before the devices that look at them, and the
  // manager before the devices that register with it.
  void SetUp() override {
    SystemRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    // PC_CARD: Three holds three entries and Sub, which holds two.
    for (const char* file : {"Three/e1.xml", "Three/e2.xml", "Three/e3.xml", "Three/Sub/s1.xml",
                             "Three/Sub/s2.xml", "top.xml"}) {
      // The parent is made for each file. Making a directory that exists already is no error, so
      // the files of Three can share theirs.
      std::filesystem::create_directories(
          std::filesystem::path(root_->file(std::string("PC_CARD/") + file)).parent_path());
      root_->write(std::string("PC_CARD/") + file, "<root/>");
    }
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SDDWin32::createStorageDevices();
  }
  // Undoes SetUp backwards. The drain lets the storage thread work off what the destruction queued
  // while the manager is still installed, and the directories go only after that.
  void TearDown() override {
    SDDWin32::destroyStorageDevices();
    VirtualClock::drain();
    SDDI::IDeviceMGR::uninstall();
    root_.reset();
    SystemRuntime::TearDown();
  }

  // The cast is unchecked, so the name must be that of a folder, and the catalog must have opened,
  // as its root is used without a test. The count lives in the node, so a second pointer made from
  // the raw one shares it.
  static SDDI::TCatalogFolderPtr folderAt(CSynchronousStorageDeviceCatalog& catalog,
                                          const char* name) {
    const MMU::CRcPtr<PCC::CCatalogNode> node = catalog.getRootFolder()->findChild(name);
    return SDDI::TCatalogFolderPtr(static_cast<PCC::CCatalogFolder*>(node.get()));
  }
  // The same for entries: a folder's name here would be cast to the wrong type.
  static SDDI::TCatalogEntryPtr entryAt(const SDDI::TCatalogFolderPtr& folder, const char* name) {
    const MMU::CRcPtr<PCC::CCatalogNode> node = folder->findChild(name);
    return SDDI::TCatalogEntryPtr(static_cast<PCC::CCatalogEntry*>(node.get()));
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
};

TEST_F(SynchronousCatalog, OpensTheCatalogOfADeviceByItsName) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  ASSERT_FALSE(catalog.getRootFolder().isNull());
  EXPECT_EQ(catalog.getRootFolder()->getName(), "\\");
  EXPECT_EQ(catalog.getDevice()->getName(), "PC_CARD");
  // SetUp writes only Three and top.xml; Backup is the directory of another device, made when the
  // devices were created.
  EXPECT_EQ(catalog.getRootFolder()->getChildCount(), 3) << "Backup, Three and top.xml";
}

// Two files lie on the card and the filter names one, so a count of 1 shows that the filter
// reached the device.
TEST_F(SynchronousCatalog, OpensAFilteredCatalog) {
  root_->write("EBY_PC_CARD/a.exp", "x");
  root_->write("EBY_PC_CARD/b.dst", "x");
  PARI::CRwParamSet filter;
  filter.addParameterRc(nameIs("b.dst"));
  CSynchronousStorageDeviceCatalog catalog("EBY_PC_CARD", filter);
  ASSERT_FALSE(catalog.getRootFolder().isNull());
  EXPECT_EQ(catalog.countEntries(catalog.getRootFolder(), false), 1);
  EXPECT_FALSE(catalog.findEntryByProperty(catalog.getRootFolder(), nameIs("b.dst")).isNull());
}

// An unknown name is not an error: nothing is traced and the catalog stays usable, with neutral
// answers. A caller has to test the root folder to notice.
TEST_F(SynchronousCatalog, ANameThatNoDeviceHasLeavesItEmptyWithoutAWord) {
  vyxtest::CLineCapture trace;
  CSynchronousStorageDeviceCatalog catalog("NO_CARD");
  EXPECT_TRUE(catalog.getRootFolder().isNull());
  EXPECT_EQ(catalog.getDevice(), nullptr);
  EXPECT_TRUE(trace.lines().empty());
  // A folder from outside, so that the calls below get a valid argument and their empty results
  // come from the missing device.
  const SDDI::TCatalogFolderPtr stranger = vyxtest::newFolder("\\", nullptr);
  EXPECT_EQ(catalog.countEntries(stranger, true), 0);
  EXPECT_TRUE(catalog.createCatalogEntry(stranger, "a.xml", {}).isNull());
}

// Here the device is found but its directory does not exist, so opening answers with an error.
// Unlike with an unknown name, the device is kept and the failure is traced.
TEST_F(SynchronousCatalog, SaysSoWhenADevicesCatalogDoesNotOpen) {
  vyxtest::CLineCapture trace;
  auto* missing = new SDDWin32::CWin32FsDevice("MISSING", false);
  // The test's own reference keeps the device alive when the manager lets go of it; it is given
  // back last.
  missing->addRef();
  SDDI::IDeviceMGR::getInstance()->registerDevice(missing);
  {
    // The catalog lives in a block of its own so that it is gone before its device is unregistered
    // and released.
    CSynchronousStorageDeviceCatalog catalog("MISSING");
    EXPECT_TRUE(catalog.getRootFolder().isNull());
    EXPECT_NE(catalog.getDevice(), nullptr);
    EXPECT_TRUE(trace.has("SDDI/Error/Default> StorageDevice: MISSING not available"));
  }
  SDDI::IDeviceMGR::getInstance()->unregisterDevice(missing);
  missing->release();
}

// The devices go first, then the manager they registered with, as in TearDown.
TEST_F(SynchronousCatalog, SaysSoWithoutADeviceManager) {
  SDDWin32::destroyStorageDevices();
  VirtualClock::drain();
  SDDI::IDeviceMGR::uninstall();
  vyxtest::CLineCapture trace;
  {
    CSynchronousStorageDeviceCatalog catalog("PC_CARD");
    EXPECT_TRUE(catalog.getRootFolder().isNull());
    EXPECT_TRUE(trace.has("SDDI/Error/Default> CUIStorageDevice: no SDDI::IDeviceMGR available!"));
  }
  // TearDown uninstalls a manager, so there has to be one again. The devices are not made anew.
  SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
}

// Three itself holds 3 entries; with the 2 in Sub that makes 5. Folders do not count, and a null
// folder counts 0.
TEST_F(SynchronousCatalog, CountsTheEntriesOfAFolderOrOfAllBelowIt) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogFolderPtr three = folderAt(catalog, "Three");
  EXPECT_EQ(catalog.countEntries(three, false), 3);
  EXPECT_EQ(catalog.countEntries(three, true), 5);
  EXPECT_EQ(catalog.countEntries({}, true), 0);
}

// The device of the catalog, with every deletion and its answer noted.
class CWatchedDevice final : public SDDI::ILogicDevice, public vyxtest::CDeviceClient {
 public:
  CWatchedDevice(SDDI::ILogicDevice& device, vyxtest::CStringLog& log)
      : device_(device), log_(log) {}

  // Passes itself on as the callback in place of the caller's, so the answer comes through this
  // object and can be noted before the waiting caller hears of it.
  bool deleteCatalogEntry(const char* name, const SDDI::TCatalogFolderPtr& parent,
                          SDDI::ILogicDeviceClientCB* callback) override {
    log_.add(std::string("delete ") + name);
    // Stored before the request goes out, because the answer may come before the call returns.
    // There is one place for it, so one deletion at a time can be under way.
    client_ = callback;
    return device_.deleteCatalogEntry(name, parent, this);
  }
  void logicDeviceSuccess() override {
    log_.add("success");
    // Passed on last: this wakes the caller, whose next request would otherwise be noted before
    // this answer.
    client_.load()->logicDeviceSuccess();
  }
  void logicDeviceError() override {
    log_.add("error");
    client_.load()->logicDeviceError();
  }

  // From here on the requests are stubs that return false and never answer. A catalog over this
  // device can therefore only delete; a blocking request of another kind has no answer to wait
  // for.
  bool changeCatalogEntry(const SDDI::TCatalogEntryPtr&, const SDDI::TPropertiesPtr&, bool,
                          SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool createCatalogEntry(const char*, const SDDI::TPropertiesPtr&, const SDDI::TCatalogFolderPtr&,
                          SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool createCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                           SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool deleteCatalogFolder(const char*, const SDDI::TCatalogFolderPtr&,
                           SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  double getFreeMediumSpace() override { return 0.0; }
  double getFreeSpace() override { return 0.0; }
  const std::string& getName() const override { return device_.getName(); }
  double getMediumSpace() override { return 0.0; }
  bool makeUniqueName(const SDDI::TCatalogFolderPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool openCatalog(SDDI::ILogicDeviceClientCB*) override { return false; }
  bool openCatalogPF(const PARI::IParameterSet*, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool openCatalogEntryReader(const SDDI::TCatalogEntryPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool openCatalogEntryWriter(const SDDI::TCatalogEntryPtr&, SDDI::ILogicDeviceClientCB*) override {
    return false;
  }
  bool registerObserver(SDDI::ILogicDeviceClientCB*) override { return false; }
  bool unregisterObserver(SDDI::ILogicDeviceClientCB*) override { return false; }

 private:
  SDDI::ILogicDevice& device_;
  vyxtest::CStringLog& log_;
  // Atomic because the requesting thread writes it and the storage thread reads it when the answer
  // arrives.
  std::atomic<SDDI::ILogicDeviceClientCB*> client_{nullptr};
};

// The strict change between request and answer is the point: five pairs in ten lines. If the
// catalog sent its requests without waiting, two deletions would stand next to each other.
TEST_F(SynchronousCatalog, DeletesAllEntriesOneRequestAfterTheOther) {
  CSynchronousStorageDeviceCatalog opened("PC_CARD");
  vyxtest::CStringLog log;
  CWatchedDevice device(*opened.getDevice(), log);
  // Works on the same tree as the first catalog but through the watching device. The first one
  // must stay alive, since the watcher only refers to its device.
  CSynchronousStorageDeviceCatalog catalog(&device, opened.getRootFolder());
  catalog.deleteAllEntries(folderAt(catalog, "Three"), true);
  EXPECT_EQ(log.entries(),
            (TLines{"delete s1.xml", "success", "delete s2.xml", "success", "delete e1.xml",
                    "success", "delete e2.xml", "success", "delete e3.xml", "success"}))
      << "depth first in name order: Sub comes before e1.xml";
  EXPECT_TRUE(std::filesystem::is_empty(root_->file("PC_CARD/Three/Sub")));
  EXPECT_TRUE(std::filesystem::is_directory(root_->file("PC_CARD/Three/Sub"))) << "folders stay";
  EXPECT_TRUE(root_->exists("PC_CARD/top.xml"));
}

TEST_F(SynchronousCatalog, TheDeleterCollectsFirstAndDeletesOneEntryPerStep) {
  CSynchronousStorageDeviceCatalog opened("PC_CARD");
  vyxtest::CStringLog log;
  CWatchedDevice device(*opened.getDevice(), log);
  // Not recursive, so it collects the three entries of Three and leaves out Sub.
  SDDI::CDeleteEntries deleter(&device, folderAt(opened, "Three"), false);
  EXPECT_EQ(log.entries(), TLines{}) << "the constructor only collects";
  EXPECT_TRUE(deleter.hasNext());
  // The result tells whether more entries are left, not whether this deletion worked: three
  // entries give true, true, false.
  EXPECT_TRUE(deleter.deleteNext());
  EXPECT_EQ(log.entries(), (TLines{"delete e1.xml", "success"}));
  EXPECT_TRUE(root_->exists("PC_CARD/Three/e2.xml"));
  EXPECT_TRUE(deleter.deleteNext());
  EXPECT_FALSE(deleter.deleteNext()) << "the third was the last";
  EXPECT_FALSE(deleter.hasNext());
  EXPECT_FALSE(deleter.deleteNext()) << "nothing left: no request";
  // Three deletions with two lines each; the fourth call added none.
  EXPECT_EQ(log.entries().size(), 6u);
  EXPECT_FALSE(root_->exists("PC_CARD/Three/e3.xml"));
}

// The counterpart to the recursive run: the file in Sub has to survive.
TEST_F(SynchronousCatalog, DeletesOnlyTheFoldersOwnEntriesUnlessRecursive) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  catalog.deleteAllEntries(folderAt(catalog, "Three"), false);
  EXPECT_FALSE(root_->exists("PC_CARD/Three/e1.xml"));
  EXPECT_TRUE(root_->exists("PC_CARD/Three/Sub/s1.xml"));
}

TEST_F(SynchronousCatalog, FindsEntriesByAPropertyOrBySeveral) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogFolderPtr root = catalog.getRootFolder();
  // The search starts at the root and has to go down two levels to find this one.
  EXPECT_EQ(pathOf(catalog.findEntryByProperty(root, nameIs("s2.xml")).get()),
            "\\\\Three\\Sub\\s2.xml");
  PARI::CRwParamSet both;
  both.addParameterRc(nameIs("e3.xml"));
  EXPECT_EQ(pathOf(catalog.findEntryByProperties(root, both).get()), "\\\\Three\\e3.xml");
  EXPECT_TRUE(catalog.findEntryByProperty(root, nameIs("nothing.xml")).isNull());
  // A null property matches nothing, rather than everything.
  EXPECT_TRUE(catalog.findEntryByProperty(root, {}).isNull());
}

// The folders are met in name order: A, T, Three. A search for T enters A first and finds the
// inner one, then compares T itself and takes that instead. A search for Deep finds it below A,
// after which the outer T is compared but not entered. Code that relies on the first match would
// get the wrong folder here.
TEST_F(SynchronousCatalog, FindsAFolderAndTheLastMatchOnTheWayUpWins) {
  std::filesystem::create_directories(root_->file("PC_CARD/A/T/Deep"));
  std::filesystem::create_directories(root_->file("PC_CARD/T/Deep"));
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogFolderPtr root = catalog.getRootFolder();
  EXPECT_EQ(pathOf(catalog.findFolder(root, nameIs("Sub")).get()), "\\\\Three\\Sub");
  EXPECT_EQ(pathOf(catalog.findFolder(root, nameIs("T")).get()), "\\\\T")
      << "A\\T matched first; T, compared on the level above, replaced it";
  EXPECT_EQ(pathOf(catalog.findFolder(root, nameIs("Deep")).get()), "\\\\A\\T\\Deep")
      << "no folder entered once one was found";
  EXPECT_TRUE(catalog.findFolder(root, nameIs("Nowhere")).isNull());
}

TEST_F(SynchronousCatalog, FindsNoFolderForAPropertyWithoutAValue) {
  // The raw pointer is kept to read the number of listings after the folder has been given the
  // object.
  auto* children = new vyxtest::CNoChildren;
  const SDDI::TCatalogFolderPtr root(new PCC::CCatalogFolder("\\", nullptr, children));
  CSynchronousStorageDeviceCatalog opened("PC_CARD");
  CSynchronousStorageDeviceCatalog catalog(opened.getDevice(), root);
  const PARI::TParameterConstPtr valueless(new PARI::CParameter(PCC::kPropertyName));
  EXPECT_TRUE(catalog.findFolder(root, valueless).isNull());
  // A parameter without a value has to be turned away before the tree is touched.
  EXPECT_EQ(children->getListings(), 0) << "nothing listed";
  EXPECT_TRUE(catalog.findFolder(root, nameIs("X")).isNull());
  // The same folder is listed once for a proper property, which shows that the counter works and
  // that the 0 above means something.
  EXPECT_EQ(children->getListings(), 1);
}

TEST_F(SynchronousCatalog, DeletingAnEntryIsDoneOnceTheDeviceHasAnswered) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogEntryPtr top = entryAt(catalog.getRootFolder(), "top.xml");
  EXPECT_TRUE(catalog.deleteCatalogEntry(top));
  EXPECT_FALSE(root_->exists("PC_CARD/top.xml"));
  // True means that the device has answered, not that a file was deleted. A caller who needs to
  // know has to look at the catalog again.
  EXPECT_TRUE(catalog.deleteCatalogEntry(top)) << "its file is gone already: answered all the same";
  EXPECT_FALSE(catalog.deleteCatalogEntry({}));
}

// Goes the whole way: the entry is created, written through one object and read into another, so
// the text can only have come by way of the file.
TEST_F(SynchronousCatalog, WritesAndReadsEntries) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogFolderPtr three = folderAt(catalog, "Three");
  const SDDI::TCatalogEntryPtr entry = catalog.createCatalogEntry(three, "note.xml", {});
  ASSERT_FALSE(entry.isNull());
  const SDDI::TCatalogWriterPtr writer = catalog.openCatalogEntryWriter(entry);
  ASSERT_FALSE(writer.isNull());
  CNote note;
  note.text_ = "kept";
  ASSERT_TRUE(writer->write(note));
  const SDDI::TCatalogReaderPtr reader = catalog.openCatalogEntryReader(entry);
  ASSERT_FALSE(reader.isNull());
  CNote read;
  ASSERT_TRUE(reader->read(read));
  EXPECT_EQ(read.text_, "kept");
  // The three files from SetUp and note.xml.
  EXPECT_EQ(catalog.countEntries(three, false), 4);
}

TEST_F(SynchronousCatalog, ChangesAnswerTheChangedNodeOrNothing) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogFolderPtr three = folderAt(catalog, "Three");
  // A property other than the name, so the entry is marked and not renamed.
  SDDI::TPropertiesPtr mark(new PARI::CSharedReadParamSet);
  mark->addParameter(new PARI::CParameter(PARI::VYX_FEATURE_LONG_VALUE, new PARI::CVariant(2)));
  const SDDI::TCatalogEntryPtr changed =
      catalog.changeCatalogEntry(entryAt(three, "e1.xml"), mark, false);
  ASSERT_FALSE(changed.isNull());
  EXPECT_TRUE(changed->hasProperty(PARI::VYX_FEATURE_LONG_VALUE));
  // The device leaves this request to the interface's default, which answers with an error; the
  // catalog turns that into a null folder.
  EXPECT_TRUE(catalog.changeCatalogFolder(three, mark).isNull()) << "not offered by the device";
  EXPECT_TRUE(catalog.changeCatalogEntry({}, mark, false).isNull());
}

TEST_F(SynchronousCatalog, AnErrorAnswerGivesNothing) {
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  const SDDI::TCatalogEntryPtr top = entryAt(catalog.getRootFolder(), "top.xml");
  // Succeeds while the device is active, so the null below comes from the device's state and not
  // from the entry.
  ASSERT_FALSE(catalog.openCatalogEntryWriter(top).isNull());
  SDDWin32::destroyStorageDevices();
  VirtualClock::drain();
  EXPECT_TRUE(catalog.openCatalogEntryWriter(top).isNull()) << "the device is passive now";
  EXPECT_TRUE(catalog.createCatalogEntry(catalog.getRootFolder(), "n.xml", {}).isNull());
  // Gives TearDown devices to destroy again.
  SDDWin32::createStorageDevices();
}

// Asks the catalog for a reader from the storage thread itself.
class CStorageThreadCaller final : public SDDI::IDeviceNotificationCB {
 public:
  // Keeps a reference to the catalog, which must outlive the caller; the entry is held by a
  // counted pointer.
  CStorageThreadCaller(CSynchronousStorageDeviceCatalog& catalog, SDDI::TCatalogEntryPtr entry)
      : catalog_(catalog), entry_(std::move(entry)) {}
  void deviceNotificationReceiveKnownDevices(SDDI::CDeviceEnumerator* devices) override {
    // The enumerator comes as a raw pointer and belongs to the receiver.
    delete devices;
    // Runs inside the callback, hence on the storage thread. The assertion is caught here, so it
    // does not leave the callback, and its source is kept for the test.
    refusedBy = vyxtest::assertionSourceOf([&] { (void)catalog_.openCatalogEntryReader(entry_); });
  }
  void deviceNotificationOnActivated(SDDI::ILogicDevice*) override {}
  void deviceNotificationOnPassivated(SDDI::ILogicDevice*) override {}
  void deviceNotificationReceiveDevice(SDDI::ILogicDevice*) override {}

  // Stays empty if the callback never ran or nothing was refused, and the test fails in both
  // cases.
  std::string refusedBy;

 private:
  CSynchronousStorageDeviceCatalog& catalog_;
  SDDI::TCatalogEntryPtr entry_;
};

// A blocking request on this thread would stop the thread that has to produce the answer. The
// refusal must therefore come before the wait begins, or the test would hang instead of failing.
TEST_F(SynchronousCatalog, RefusesToWaitOnTheStorageThread) {
  vyxtest::CLineCapture trace;
  CSynchronousStorageDeviceCatalog catalog("PC_CARD");
  CStorageThreadCaller caller(catalog, entryAt(catalog.getRootFolder(), "top.xml"));
  SDDI::IDeviceMGR::getInstance()->getKnownDevices(&caller);
  // Lets the request and its callback run to the end before the result is read.
  VirtualClock::drain();
  EXPECT_EQ(caller.refusedBy, "sddi/defaultconfig/csynchronousstoragedevicecatalog");
  EXPECT_TRUE(
      trace.has("CSynchronousStorageDeviceCatalog: a blocking request on the storage "
                "thread \"SDD\", which would wait for ever for its own answer"));
}

}  // namespace
}  // namespace synchronous_catalog_test
