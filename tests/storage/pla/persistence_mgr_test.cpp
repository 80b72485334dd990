// The persistence manager: what it makes when its subsystem is created, how
// its requests reach the storage handler, the first start with only the
// factory catalog of this version, object ids across restarts and a new
// factory catalog, and the 21 devices it builds, registers and lets go.
#include "storage/pla/persistence_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "core/msgi/msg_channel.h"
#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/file_container.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/class_catalog.h"
#include "storage/pla/persistence_devices.h"
#include "storage/pla/xml_file_device.h"
#include "storage/sddi/device_mgr.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/stored_setting.h"
#include "support/system_runtime.h"
#include "support/zip_archive.h"
#include "system/thm/thread_mgr.h"

namespace persistence_mgr_test {
namespace {

using PLA::CClassClass;
using PLA::CPersistenceMGR;
using PLA::CStorageHandler;

// The import name that a start reports, EmulatorOrvanelTavi_V33.20.31_, is this file name without
// its ending 1.xml; the two have to change together.
constexpr const char* kFactoryCatalog = "EmulatorOrvanelTavi_V33.20.31_1.xml";
constexpr const char* kSettings = "Settings";

// Its class is in none of the catalogs written here, so a load of it shows how a request is passed
// on and refused without needing any stored data.
class CNothing final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CNothing"; }
  void describe(SERI::ISerContext&) override {}
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}
};

// A device manager that notes what is registered and unregistered.
class CDeviceRegistry final : public SDDI::IDeviceMGR {
 public:
  const char* getName() const override { return "SDD"; }
  unsigned getDefaultPriority() const override { return 20; }
  bool getDeviceByName(const char*, SDDI::IDeviceNotificationCB*) override { return true; }
  bool getKnownDevices(SDDI::IDeviceNotificationCB*) override { return true; }
  // Only the name is noted and no reference is taken. The lists therefore stay readable after the
  // manager has let its devices go, and a device's reference count shows the manager's own share
  // alone.
  bool registerDevice(SDDI::ILogicDeviceProvider* provider) override {
    const std::lock_guard lock(m);
    registered.push_back(provider->getName());
    return true;
  }
  bool registerNotificationCB(SDDI::IDeviceNotificationCB*) override { return true; }
  bool unregisterDevice(SDDI::ILogicDeviceProvider* provider) override {
    const std::lock_guard lock(m);
    unregistered.push_back(provider->getName());
    return true;
  }
  bool unregisterNotificationCB(SDDI::IDeviceNotificationCB*) override { return true; }

  std::mutex m;
  std::vector<std::string> registered;
  std::vector<std::string> unregistered;
};

// Each test has a data root, the captured trace lines and at most one running manager. A restart
// is simply another start() on the same data root.
class PersistenceManager : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // The creators are registered for the whole process, so the one found here is kept and put
    // back in TearDown(); otherwise later tests would run with this fixture's choice.
    savedFlash_ = PLA::getCreatorByIndex(PLA::kFlashFileArchiveIndex);
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, &PLA::CFlashFileArchive::create);
  }
  void TearDown() override {
    // The manager ends first, while the archive creator it was started with is still registered.
    stop();
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, savedFlash_);
    // The import name is static and a start from an import leaves it set, so it is cleared before
    // another test starts.
    CStorageHandler::CCatalogLoader::clearImportName();
    // A damaged catalog is reported through a message that waits, held, for
    // a start-up that never comes here.
    MSGI::detail::resetMessageDelivery();
    SystemRuntime::TearDown();
  }

  // One further catalog entry. Its name also serves as the fifth CClassClass argument, and its
  // class id has to be free within the archive named.
  struct SClass {
    const char* name;
    std::uint16_t classId;
    const char* archive;
  };

  // The factory catalog of this version in the data root: one class
  // "Settings" with the free ids given, when named the class "Practical"
  // kept in that archive, and the further classes given (free ids from 1).
  void writeFactoryCatalog(std::deque<std::uint16_t> freeIds,
                           const std::string& practicalArchive = "",
                           const std::vector<SClass>& more = {}) {
    PLA::IClassClass::TCatalog entries;
    // Class id 10 in Objects.oba is what the entry "Clash" runs into further down, while
    // "Elsewhere" may use 10 because it names another archive.
    auto* settings = new CClassClass(nullptr, 10, "Settings", "Objects.oba", "Settings", ".xml");
    // The last id in the list opens the range not used yet: with {3, 5} the ids handed out are 3,
    // 5 and then 6.
    settings->setNextObjectIds(std::move(freeIds));
    entries.push_back(settings);
    if (!practicalArchive.empty()) {
      // The odd spelling makes the choice of the Practical device depend on finding the class
      // whatever its case.
      auto* practical = new CClassClass(nullptr, 11, "pRaCtIcAl", practicalArchive, "", ".xml");
      practical->setNextObjectIds({1});
      entries.push_back(practical);
    }
    for (const SClass& c : more) {
      auto* entry = new CClassClass(nullptr, c.classId, c.name, c.archive, c.name, ".xml");
      entry->setNextObjectIds({1});
      entries.push_back(entry);
    }
    {
      // The text is written from the entry objects, so they are deleted only after this scope has
      // ended the writing.
      CStorageHandler::CCatalogLoader loader(entries);
      SERI::CTextFileOutput out(kFactoryCatalog, 2);
      out.doWriteObject(loader);
    }
    for (PLA::IClassClass* entry : entries) delete entry;
  }

  CPersistenceMGR& start() {
    // A manager still running is ended properly first; assigning to manager_ alone would destroy
    // it while it is still registered and not terminated. A reference from an earlier start() is
    // invalid from here on.
    stop();
    manager_ = std::make_unique<CPersistenceMGR>();
    THM::CThreadMgr::instance().registerThreadOwner(manager_.get());
    manager_->doCreateSubSystem();
    return *manager_;
  }
  void stop() {
    // Tests call stop() themselves and TearDown() calls it again, so having no manager is a normal
    // case.
    if (manager_ == nullptr) return;
    manager_->doTerminate();
    // Termination leaves work to the handler's thread. Draining lets that work finish before the
    // manager is destroyed.
    oxf::VirtualClock::drain();
    // The thread manager was given a plain pointer, so the owner is taken out before reset()
    // destroys it.
    THM::CThreadMgr::instance().unregisterThreadOwner(manager_.get());
    manager_.reset();
  }
  // Stores a new setting; answers the id it got.
  std::uint16_t storeNew(CPersistenceMGR& manager, std::int32_t value) {
    vyxtest::CStoredSetting setting(kSettings);
    setting.value_ = value;
    PLAI::CAccessSynch synch;
    manager.storeObject(&setting, &synch);
    // The request works on the local setting and the local waiter, and the new id is written into
    // the setting. Returning or reading the id before the answer would be too early.
    synch.wait();
    EXPECT_TRUE(synch.isSuccessful());
    return setting.getObjectId();
  }

  // The data root is declared first and the manager last, so the manager would go before the files
  // it works on.
  vyxtest::CDataRoot root_;
  vyxtest::CLineCapture lines_;
  PLA::TArchiveCreator savedFlash_ = nullptr;
  std::unique_ptr<CPersistenceMGR> manager_;
};

TEST_F(PersistenceManager, ARequestBeforeTheStorageHandlerExistsIsAnAssertionFailure) {
  // Built without doCreateSubSystem(), the manager has no storage handler yet. Requests must then
  // fail in an assertion that names the manager, not through a null pointer.
  CPersistenceMGR manager;
  EXPECT_EQ(manager.getStorageHandler(), nullptr);
  CNothing object;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager.loadObject(object); }),
            "pla/defaultconfig/cpersistencemgr");
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { manager.isClassInCatalog("CNothing"); }),
            "pla/defaultconfig/cpersistencemgr");
}

TEST_F(PersistenceManager, CreatedItServesZipArchivesAndPassesRequestsToItsStorageHandler) {
  // The single member "member" is 6 bytes long, the size checked below. The file stays in place to
  // the end, so the last check fails to open it for want of a handler, not of a file.
  root_.write("a.zip", vyxtest::makeZip({{"m", "member"}}));
  CPersistenceMGR& manager = start();
  ASSERT_NE(manager.getStorageHandler(), nullptr);
  // No factory catalog was written, so the handler starts with an empty catalog and still has to
  // answer.
  EXPECT_TRUE(lines_.has("CStorageHandler: no class catalog"));
  EXPECT_EQ(SERI::IFileContainer::CFactory::getInstance().openContainer("a.zip")->getFileSize("m"), 6);
  CNothing object;
  EXPECT_FALSE(manager.isClassInCatalog("CNothing"));
  EXPECT_FALSE(manager.loadObject(object)) << "answered: not in the catalog";
  EXPECT_TRUE(lines_.has("doLoadObject: class persistence_mgr_test::(anonymous namespace)::CNothing(CNothing) "
                         "not in class catalog"));
  EXPECT_TRUE(manager.storeCatalog());
  // The pointer is fetched before termination and stays usable after it, since the manager is not
  // destroyed until stop(). That call terminates the manager a second time, which it has to bear.
  auto* handler = static_cast<CStorageHandler*>(manager.getStorageHandler());
  manager.doTerminate();
  oxf::VirtualClock::drain();
  EXPECT_TRUE(handler->isBehaviorEnded());
  stop();
  EXPECT_TRUE(SERI::IFileContainer::CFactory::getInstance().openContainer("a.zip").isNull())
      << "no ZIP file handler any more";
}

// ---- the class catalog at start ----

TEST_F(PersistenceManager, TheFirstStartWithOnlyTheFactoryCatalogReadsItLikeEveryLaterStart) {
  writeFactoryCatalog({1});
  CPersistenceMGR& first = start();
  EXPECT_FALSE(root_.exists(kFactoryCatalog)) << "consumed";
  EXPECT_TRUE(root_.exists(CStorageHandler::kCatalogArchive));
  EXPECT_TRUE(first.isClassInCatalog("Settings")) << "the storage handler knows it at once";
  EXPECT_EQ(CStorageHandler::CCatalogLoader::getImportName(), "EmulatorOrvanelTavi_V33.20.31_");
  // The free list {1} gives the first setting id 1, under which the second start looks for it.
  EXPECT_EQ(storeNew(first, 7), 1);
  // The import is consumed by now, so class and object can come only from what the first start
  // stored.
  CPersistenceMGR& later = start();
  EXPECT_TRUE(later.isClassInCatalog("SETTINGS"));
  vyxtest::CStoredSetting setting(kSettings);
  setting.setObjectId(1);
  EXPECT_TRUE(later.loadObject(setting));
  EXPECT_EQ(setting.value_, 7);
}

// A cut import on a fresh data root is not taken in part: it stays as it is
// for the run command to replace, no catalog is stored, and why names the
// file and where its text breaks off (right after a start tag here).
TEST_F(PersistenceManager, ACutImportIsLeftAsItIsAndItsFaultNamesTheFileAndWhereItBreaksOff) {
  writeFactoryCatalog({1});
  std::string text = root_.read(kFactoryCatalog);
  const std::size_t tag = text.find("<ImportFileExt>");
  ASSERT_NE(tag, std::string::npos);
  // The start tag is 15 characters long, so the text ends directly behind it, before any content
  // or end tag.
  text.resize(tag + 15);
  root_.write(kFactoryCatalog, text);
  // Lines count from 1: the line of the break is one more than the line ends before it. The byte
  // reported is the length of the cut text.
  const std::string line = std::to_string(1 + std::count(text.begin(), text.end(), '\n'));
  const std::string fault = std::string("the catalog import ") + kFactoryCatalog +
                            " cannot be read: the text ends inside the element ImportFileExt at line " + line +
                            ", byte " + std::to_string(text.size());
  {
    // Building the catalog is enough to run the import; no manager or thread is needed. The scope
    // ends this catalog before a second one is built on the same data root.
    const PLA::CClassCatalog catalog;
    EXPECT_EQ(catalog.getImportFault(), fault);
    EXPECT_TRUE(catalog.getClasses().empty());
  }
  EXPECT_TRUE(lines_.has("CClassCatalog: " + fault + "; it is left as it is"));
  // The file has to be the same byte for byte, neither consumed nor rewritten.
  EXPECT_EQ(root_.read(kFactoryCatalog), text);
  EXPECT_FALSE(root_.exists(CStorageHandler::kCatalogArchive));
  // Whole again, it is taken in and leaves no fault.
  writeFactoryCatalog({1});
  // The failed attempt stored nothing, so this counts as a first import again and needs no
  // cleaning up.
  const PLA::CClassCatalog mended;
  EXPECT_EQ(mended.getImportFault(), "");
  EXPECT_NE(mended.findClass("SETTINGS"), nullptr);
}

TEST_F(PersistenceManager, ObjectIdsComeFromTheFreeListsAndAreNotHandedOutTwiceAcrossARestart) {
  // The list runs 3, 5 and then on from 5, so the third object gets 6 although a restart lies
  // between.
  writeFactoryCatalog({3, 5});
  CPersistenceMGR& first = start();
  EXPECT_EQ(storeNew(first, 1), 3);
  EXPECT_EQ(storeNew(first, 2), 5);
  CPersistenceMGR& later = start();
  EXPECT_EQ(storeNew(later, 3), 6);
  PLAI::CAccessSynch deleted;
  // After 6 was handed out the list goes on at 7. Deleting object 3 puts its id in front, so the
  // last start hands out 3 and then 7.
  later.deleteObject("settings", 3, &deleted);
  deleted.wait();
  EXPECT_TRUE(deleted.isSuccessful());
  CPersistenceMGR& last = start();
  EXPECT_EQ(storeNew(last, 4), 3) << "the id freed last comes first";
  EXPECT_EQ(storeNew(last, 5), 7);
}

TEST_F(PersistenceManager, ANewFactoryCatalogKeepsTheStoredEntriesWholeAndAddsOnlyNewClasses) {
  writeFactoryCatalog({1});
  CPersistenceMGR& first = start();
  EXPECT_EQ(storeNew(first, 1), 1);
  EXPECT_EQ(storeNew(first, 2), 2);
  stop();
  // A later factory set brings the catalog again with the ids it started
  // with, a class of its own, and one whose class id is taken in its archive.
  writeFactoryCatalog({1, 9}, "", {{"Later", 12, "Objects.oba"}, {"Clash", 10, "Objects.oba"},
                                   {"Elsewhere", 10, "Other.oba"}});
  CPersistenceMGR& updated = start();
  EXPECT_FALSE(root_.exists(kFactoryCatalog)) << "consumed";
  // Two objects were stored before, so the stored list continues with 3, whatever the import says.
  EXPECT_EQ(storeNew(updated, 3), 3) << "the stored free list goes on; 1 and 2 hold objects";
  vyxtest::CStoredSetting kept(kSettings);
  kept.setObjectId(2);
  EXPECT_TRUE(updated.loadObject(kept));
  EXPECT_EQ(kept.value_, 2);
  EXPECT_TRUE(updated.isClassInCatalog("Later"));
  EXPECT_TRUE(updated.isClassInCatalog("Elsewhere")) << "the same id in another archive";
  EXPECT_FALSE(updated.isClassInCatalog("Clash"));
  EXPECT_TRUE(lines_.has("CClassCatalog: the class CLASH is refused: its class id 10 in "
                         "Objects.oba is that of the class SETTINGS"));
  // The merged catalog was stored at once: the next start reads it as it is.
  CPersistenceMGR& next = start();
  EXPECT_TRUE(next.isClassInCatalog("Later"));
  EXPECT_FALSE(next.isClassInCatalog("Clash"));
  EXPECT_EQ(storeNew(next, 4), 4);
}

TEST_F(PersistenceManager, AStoredEntryThatTheFactoryDescribesOtherwiseIsKeptAndTheDifferenceTracedOnce) {
  writeFactoryCatalog({1}, "", {{"Later", 12, "Objects.oba"}});
  CPersistenceMGR& first = start();
  EXPECT_EQ(storeNew(first, 1), 1);
  stop();
  // Both the class id and the archive differ from the stored entry. The objects already stored
  // depend on that entry, so it is not changed.
  writeFactoryCatalog({1}, "", {{"Later", 13, "Moved.oba"}});
  CPersistenceMGR& updated = start();
  EXPECT_EQ(storeNew(updated, 2), 2);
  // The catalog names classes in capitals, so "Later" is traced as LATER.
  const std::string difference =
      "CClassCatalog: the class LATER is kept as stored; the imported catalog describes it otherwise";
  EXPECT_TRUE(lines_.has(difference));
  // The stored free list has moved to 2 while the import still says 1. That alone does not count
  // as another description.
  EXPECT_FALSE(lines_.has("SETTINGS is kept as stored; the imported catalog describes it otherwise"))
      << "described alike";
  (void)start();
  const auto lines = lines_.lines();
  // A trace line begins with its source and level, so the end is compared. The third start has no
  // import to compare with, so the count stays at one.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.ends_with(difference); }),
            1);
}

// ---- a damaged stored catalog ----

constexpr const char* kDamaged = "ClassCatalog.oba.damaged";

// Callers put "CClassCatalog: " in front and may add an ending, such as the number of classes
// kept.
std::string rebuiltText(const std::string& aside) {
  return std::string("ClassCatalog.oba cannot be read; it was put aside as ") + aside +
         "; the class catalog is rebuilt from " + kFactoryCatalog;
}

// Ways a stored catalog comes to harm: the file given.
struct SDamage {
  // Names the case in a failure message. The function beside it is a plain pointer, so the lambdas
  // in the table cannot capture anything.
  const char* what;
  void (*apply)(const std::string& path);
};

// Changes count bytes in place and keeps the file's length. The range must lie inside the file, as
// get() finds no byte past the end.
void changeBytes(const std::string& path, std::size_t from, std::size_t count) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  for (std::size_t i = from; i < from + count; ++i) {
    file.seekg(static_cast<std::streamoff>(i));
    // Each byte read is certain to change, because the value it is combined with is not zero.
    const char c = static_cast<char>(file.get() ^ 0x5A);
    // Reading moved the file's one position on by a byte. It is set back so that the changed byte
    // lands where it was read, and a stream needs a seek between reading and writing anyway.
    file.seekp(static_cast<std::streamoff>(i));
    file.put(c);
  }
}

const std::vector<SDamage> kDamages{
    {"cut", [](const std::string& p) { std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2); }},
    {"one byte changed",
     [](const std::string& p) { changeBytes(p, std::filesystem::file_size(p) / 2, 1); }},
    {"random",
     [](const std::string& p) {
       std::string bytes;
       std::uint32_t x = 12345;
       // A fixed start value gives the same 300 bytes in every run. The unsigned product wraps at
       // 32 bits and the top byte is used: the first step gives 3554416254, hence the byte 211.
       for (int i = 0; i < 300; ++i) bytes += static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
       std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
     }},
    {"empty", [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
    {"a folder",
     [](const std::string& p) {
       // A folder cannot be created while a file has that name.
       std::filesystem::remove(p);
       std::filesystem::create_directory(p);
     }},
};

TEST_F(PersistenceManager, ADamagedStoredCatalogIsPutAsideAndRebuiltFromTheImport) {
  for (const SDamage& damage : kDamages) {
    // The manager has to be gone before its files are removed below.
    stop();
    // The objects go too, so that ids start at 1 again. The file put aside goes because a name
    // already taken would give the next one the ending "-2".
    for (const char* name : {CStorageHandler::kCatalogArchive, kDamaged, "Objects.oba"}) {
      std::filesystem::remove_all(root_.file(name));
    }
    writeFactoryCatalog({1});
    // Value 41 under id 1 is the object that must outlive the loss of the catalog.
    EXPECT_EQ(storeNew(start(), 41), 1) << damage.what;
    stop();
    damage.apply(root_.file(CStorageHandler::kCatalogArchive));
    // The first start consumed the import, and without a new one there would be nothing to rebuild
    // from.
    writeFactoryCatalog({1});  // the run command brings the import

    CPersistenceMGR& rebuilt = start();
    EXPECT_TRUE(rebuilt.isClassInCatalog("Settings")) << damage.what;
    EXPECT_TRUE(lines_.has("CClassCatalog: " + rebuiltText(kDamaged))) << damage.what;
    EXPECT_TRUE(root_.exists(kDamaged)) << damage.what << ": kept aside";
    EXPECT_FALSE(root_.exists(kFactoryCatalog)) << damage.what << ": consumed";
    vyxtest::CStoredSetting stored(kSettings);
    stored.setObjectId(1);
    EXPECT_TRUE(rebuilt.loadObject(stored)) << damage.what;
    EXPECT_EQ(stored.value_, 41) << damage.what;
    // The import's free list begins at 1, but object 1 is still in Objects.oba. The rebuilt list
    // has to pass over it, so the new object gets 2.
    EXPECT_EQ(storeNew(rebuilt, 42), 2) << damage.what << ": the stored object's id is not handed out";
    // The rebuilt catalog was stored: the next start reads it.
    EXPECT_TRUE(start().isClassInCatalog("Settings")) << damage.what;
    // Without this the message of one case would satisfy the check of the next.
    lines_.clear();
  }
}

TEST_F(PersistenceManager, WithoutAnImportADamagedCatalogIsPutAsideAndTheNextImportRebuildsIt) {
  writeFactoryCatalog({1});
  EXPECT_EQ(storeNew(start(), 41), 1);
  stop();
  std::filesystem::resize_file(root_.file(CStorageHandler::kCatalogArchive), 0);
  // The folder occupies the usual name, so the damaged file has to be put aside under the name
  // ending in "-2".
  ASSERT_TRUE(std::filesystem::create_directory(root_.file(kDamaged))) << "a name taken before";
  EXPECT_FALSE(start().isClassInCatalog("Settings"));
  EXPECT_TRUE(lines_.has("CClassCatalog: ClassCatalog.oba cannot be read; it was put aside as " +
                         std::string(kDamaged) + "-2; there is no catalog import (" + kFactoryCatalog +
                         ") to rebuild the class catalog from: the run command installs it"));
  // No empty catalog is stored in its place, so the next start can take the import.
  EXPECT_FALSE(root_.exists(CStorageHandler::kCatalogArchive));
  writeFactoryCatalog({1});
  CPersistenceMGR& rebuilt = start();
  EXPECT_TRUE(rebuilt.isClassInCatalog("Settings"));
  // The import offers 1 again, but the object stored before the damage still holds it, even though
  // a start without any catalog lies between.
  EXPECT_EQ(storeNew(rebuilt, 42), 2);
}

TEST_F(PersistenceManager, ClassesTheMachineAddedAreKeptWhereTheDamagedCatalogStillReadsThem) {
  // An earlier factory set brought the class "Added", which this one lacks;
  // the stored catalog lists it first (by name).
  writeFactoryCatalog({1}, "", {{"Added", 12, "Objects.oba"}});
  CPersistenceMGR& first = start();
  EXPECT_EQ(storeNew(first, 41), 1);
  stop();
  const std::string archive = root_.file(CStorageHandler::kCatalogArchive);
  const auto size = std::filesystem::file_size(archive);
  // The range reaches exactly to the last byte: with 203 bytes, size / 4 is 50 and bytes 153 to
  // 202 change.
  changeBytes(archive, size - size / 4, size / 4);  // the record's last quarter
  writeFactoryCatalog({1});
  CPersistenceMGR& rebuilt = start();
  // The import does not list this class, so it can come only from the part of the damaged catalog
  // that is still readable.
  EXPECT_TRUE(rebuilt.isClassInCatalog("Added"));
  EXPECT_TRUE(rebuilt.isClassInCatalog("Settings"));
  EXPECT_TRUE(lines_.has("CClassCatalog: " + rebuiltText(kDamaged) + ", keeping 1 class still readable in it"));
}

// What a damaged catalog still reads whole may be an entry whose name the
// damage changed: it holds a class id that the import gives to another name
// (an id never passes to another class). The import's class takes the id,
// instead of being refused for it.
TEST_F(PersistenceManager, AnEntryOfADamagedCatalogGivesWayToTheImportsClassOfItsId) {
  writeFactoryCatalog({1}, "", {{"Added", 12, "Objects.oba"}});
  EXPECT_EQ(storeNew(start(), 41), 1);
  stop();
  const std::string archive = root_.file(CStorageHandler::kCatalogArchive);
  const auto size = std::filesystem::file_size(archive);
  changeBytes(archive, size - size / 4, size / 4);  // the record's last quarter
  // "Adder" has class id 12 in Objects.oba, the same as the stored "Added". Both cannot stay, and
  // after damage the import is believed.
  writeFactoryCatalog({1}, "", {{"Adder", 12, "Objects.oba"}});
  CPersistenceMGR& rebuilt = start();
  EXPECT_TRUE(rebuilt.isClassInCatalog("Adder"));
  EXPECT_FALSE(rebuilt.isClassInCatalog("Added"));
  EXPECT_TRUE(rebuilt.isClassInCatalog(kSettings));
  // With an undamaged catalog the stored entry wins and the import's class is refused, as with
  // "Clash" above. Here it is the other way round.
  EXPECT_FALSE(lines_.has("is refused"));
}

TEST_F(PersistenceManager, TheSameImportTakenInAgainChangesNothingStored) {
  writeFactoryCatalog({1}, "", {{"Later", 12, "Objects.oba"}});
  EXPECT_EQ(storeNew(start(), 41), 1);
  stop();
  // The stored free list stands at 2 while the import below says 1 again. Equal bytes afterwards
  // show that the stored list was kept.
  const std::string stored = root_.read(CStorageHandler::kCatalogArchive);
  writeFactoryCatalog({1}, "", {{"Later", 12, "Objects.oba"}});
  CPersistenceMGR& again = start();
  EXPECT_FALSE(root_.exists(kFactoryCatalog)) << "consumed";
  // Compared before the next store, since handing out an id moves the stored free list on.
  EXPECT_EQ(root_.read(CStorageHandler::kCatalogArchive), stored);
  EXPECT_EQ(storeNew(again, 42), 2);
}

// ---- the devices ----

TEST_F(PersistenceManager, PracticalIsTheXmlFileDeviceOnlyWhenItsClassIsKeptInAZipArchive) {
  struct Case {
    const char* archive;  // none: no catalog at all
    bool xml;
  };
  const std::vector<Case> cases{{nullptr, false}, {"Practical.oba", false}, {"Practical.zip", true}};
  for (const Case& c : cases) {
    stop();
    // A stored entry is kept against a differing import, so without this the Practical.oba entry
    // of the second case would still hold in the third.
    std::filesystem::remove(root_.file(CStorageHandler::kCatalogArchive));
    if (c.archive != nullptr) writeFactoryCatalog({1}, c.archive);
    CPersistenceMGR& manager = start();
    // The devices exist as soon as the subsystem is created. The count is asserted because the
    // next line reads index 5.
    ASSERT_EQ(manager.getDevices().size(), 21u);
    SDDI::ILogicDeviceProvider* practical = manager.getDevices()[5];
    EXPECT_EQ(practical->getName(), "Practical");
    EXPECT_EQ(dynamic_cast<PLA::CXMLFileDevice*>(practical) != nullptr, c.xml)
        << (c.archive != nullptr ? c.archive : "no catalog");
    // The other form is checked as well, so a device of neither kind cannot pass.
    EXPECT_EQ(dynamic_cast<PLA::CArchiveBasedDevice*>(practical) != nullptr, !c.xml);
  }
}

TEST_F(PersistenceManager, InitialisedItRegistersTheTwentyOneDevicesAndLetsThemGoBeforeTermination) {
  auto* registry = new CDeviceRegistry;
  // Installed before the start, so the device manager is in place when relations are resolved and
  // devices registered.
  SDDI::IDeviceMGR::install(registry);
  CPersistenceMGR& manager = start();
  ASSERT_TRUE(manager.doResolveRelations());
  EXPECT_TRUE(registry->registered.empty()) << "not before initialisation";
  manager.doInitialize(SYMI::TConfirmationTokenPtr());
  // The order counts: a device's place here is also its index in getDevices(), such as 5 for
  // Practical and 11 for INTERN_EBY_DESIGNS.
  const std::vector<std::string> expected{
      "INTERN_SEW_STITCHES", "SewAlphabets", "Buttonhole", "Decorative", "Quilt", "Practical",
      "Personal", "MyCombination", "PatternFamilies", "Utility", "KLV", "INTERN_EBY_DESIGNS",
      "EmbroideryUserDesigns", "EbyAlphabets", "Motifs", "MyDesign", "EmbroideryTestDesigns",
      "SrcFeedDogBalanceStitches", "SrcDurationRunStitches", "PTButtonhole",
      "PTFeedDogBalanceStitches"};
  EXPECT_EQ(registry->registered, expected);
  EXPECT_EQ(manager.getDevices()[11]->getRefCount(), 1) << "the manager's own reference";
  EXPECT_NE(dynamic_cast<PLA::CFileBasedDevice*>(manager.getDevices()[11]), nullptr);
  manager.doPrepareTerminate(SYMI::TConfirmationTokenPtr());
  // The devices are unregistered in the order in which they were registered, not in reverse.
  EXPECT_EQ(registry->unregistered, expected);
  EXPECT_TRUE(manager.getDevices().empty());
  // The manager ends completely while the device manager it used is still installed.
  stop();
  SDDI::IDeviceMGR::uninstall();
}

TEST_F(PersistenceManager, WithoutADeviceManagerTheDevicesAreBuiltButNotRegistered) {
  CPersistenceMGR& manager = start();
  // Having no device manager is not a failure: the relations resolve, and the later steps must do
  // without it, including letting the devices go.
  ASSERT_TRUE(manager.doResolveRelations());
  manager.doInitialize(SYMI::TConfirmationTokenPtr());
  EXPECT_EQ(manager.getDevices().size(), 21u);
  manager.doPrepareTerminate(SYMI::TConfirmationTokenPtr());
  EXPECT_TRUE(manager.getDevices().empty());
}

}  // namespace
}  // namespace persistence_mgr_test
