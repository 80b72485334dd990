// The storage handler: the class catalog as stored and loaded, every request
// with its answer codes and texts, ids that survive a restart, the waiting
// forms, and the end of the service.
#include "storage/pla/storage_handler.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/osswin32/os_service_mgr.h"
#include "platform/oxf/om_thread.h"
#include "platform/oxf/virtual_clock.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "storage/pla/archive_creator_registry.h"
#include "storage/pla/pla_trace.h"
#include "storage/plai/pal_events.h"
#include "core/msgi/channel_fixture.h"
#include "support/assertion_catcher.h"
#include "support/data_root.h"
#include "support/stored_setting.h"
#include "support/exm_mgr_double.h"
#include "support/full_volume.h"
#include "support/system_runtime.h"
#include "system/exmi/exm_mgr.h"
#include "system/sym/manager_slot.h"

namespace storage_handler_test {
namespace {

using PLA::CClassClass;
using PLA::CStorageHandler;
using PLAI::CAccessSynch;

using CSetting = vyxtest::CStoredSetting;

// An object of a class that no catalog holds, with a class name or none.
class CStray final : public SERI::IComplexType {
 public:
  explicit CStray(const char* name) : name_(name) {}
  const char* getClassName() const override { return name_; }
  void describe(SERI::ISerContext&) override {}
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t) override {}

 private:
  // Only the pointer is kept, so the text must outlive the object; the tests pass literals.
  const char* name_;
};

class CSettings final : public SERI::IComplexTypeFactory {
 public:
  SERI::IComplexType* create(const std::string& name) override {
    // Selecting "csetting" arrives here in the catalog's capitals, so only that spelling is
    // compared. Other names get null. The new object passes to whoever receives the answer.
    return name == "CSETTING" || name == "PROPERTYSTREAM" ? new CSetting : nullptr;
  }
};


// The answers of the requests, in order: "data" or the status.
class CAnswers final : public PLAI::IReceiveDataCB {
 public:
  // Received objects are not deleted by themselves. A test that gets a newly made one adds it to
  // owned.
  ~CAnswers() override {
    for (SERI::IComplexType* object : owned) delete object;
  }
  void onDataReceived(SERI::IComplexType* object) override {
    std::lock_guard lk(m);
    // A null object is noted as an answer of its own, so that a missing object cannot pass for
    // data or for a status.
    answers.push_back(object != nullptr ? "data" : "null");
    objects.push_back(object);
  }
  void onRequestDone(int status) override {
    std::lock_guard lk(m);
    // In these tests 1 stands for success, 2 for a failed or refused request, 3 for a catalog that
    // could not be stored and 4 for a class without an archive.
    answers.push_back(std::to_string(status));
  }
  // Answers usually arrive on the "PLA" thread, while the test reads them on its own after
  // settle().
  std::mutex m;
  std::vector<std::string> answers;
  std::vector<SERI::IComplexType*> objects;
  std::vector<SERI::IComplexType*> owned;
};

// The handler serves its requests on the thread "PLA". Tests post requests, call settle() and then
// check the answers; calling start() again is a restart on the same data root.
class StorageHandler : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // Created after the base is set up and removed before it is torn down, which is why it is held
    // by pointer and not as a plain member.
    root_ = std::make_unique<vyxtest::CDataRoot>();
    // The archives of this system; the EEPROM's is not there.
    savedFlash_ = PLA::getCreatorByIndex(PLA::kFlashFileArchiveIndex);
    savedEeprom_ = PLA::getCreatorByIndex(PLA::kEepromArchiveIndex);
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, &PLA::CFlashFileArchive::create);
    // Without a creator the class CDEVICE, kept in "Eeprom", has no archive. The answer 4 depends
    // on this.
    PLA::registerCreatorByIndex(PLA::kEepromArchiveIndex, nullptr);
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm_, "test");
    thread_.start();
  }
  void TearDown() override {
    // The handler is drained and destroyed while its thread still runs; once the thread has ended,
    // nobody would serve what is queued.
    stop();
    CStorageHandler::CCatalogLoader::clearImportName();
    thread_.end();
    // The slot holds the address of a member, so it is emptied before the fixture goes.
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm_);
    PLA::registerCreatorByIndex(PLA::kFlashFileArchiveIndex, savedFlash_);
    PLA::registerCreatorByIndex(PLA::kEepromArchiveIndex, savedEeprom_);
    root_.reset();
    SystemRuntime::TearDown();
  }

  // The catalog of these tests, stored as the handler stores it.
  void writeCatalog(bool withProperties = true) {
    PLA::CFlashFileArchive archive(CStorageHandler::kCatalogArchive);
    IClassClassList entries;
    // "Setting" is the front part of the object's file name and also its folder: object 7 is
    // looked for in Setting7.xml, and byte streams lie under Setting.
    auto* settings = new CClassClass(nullptr, 10, "CSETTING", "Objects.oba", "Setting", ".xml");
    settings->setNextObjectIds({1});
    entries.push_back(settings);
    // Without these entries the record holds a single class and is short enough to compare byte by
    // byte.
    if (withProperties) {
      auto* properties = new CClassClass(nullptr, 11, "PROPERTYSTREAM", "Objects.oba", "", ".xml");
      properties->setNextObjectIds({1});
      auto* personal = new CClassClass(nullptr, 12, "PERSONAL", "Objects.oba", "", ".xml");
      personal->setNextObjectIds({1});
      auto* device = new CClassClass(nullptr, 13, "CDEVICE", "Eeprom", "", ".xml");
      device->setNextObjectIds({1});
      // Classes 11 to 13 each have their own free list starting at 1, so objects of different
      // classes can share an id.
      entries.insert(entries.end(), {properties, personal, device});
    }
    CStorageHandler::CCatalogLoader loader(entries);
    CClassClass entry(nullptr, 1, "CLASS_CATALOG", CStorageHandler::kCatalogArchive, "", ".xml");
    // The catalog's own entry is not in the list it stores. It is made by hand, with its archive
    // set directly, because there is no catalog yet to look it up in.
    entry.setArchive(&archive);
    ASSERT_TRUE(entry.storeObject(&loader));
    // The entries are still needed while the loader is stored, so they are deleted only now.
    for (PLA::IClassClass* e : entries) delete e;
  }

  CStorageHandler& start(const std::string& importName = "") {
    stop();
    // The import name is static and has to be settled before the handler is built. A name left by
    // an earlier start would make this one look for that import.
    if (importName.empty()) {
      CStorageHandler::CCatalogLoader::clearImportName();
    } else {
      CStorageHandler::CCatalogLoader::setImportName(importName);
    }
    handler_ = std::make_unique<CStorageHandler>(&thread_);
    EXPECT_TRUE(handler_->startBehavior());
    return *handler_;
  }
  // Lets the handler finish what it does, then lets it go.
  void stop() {
    // Queued requests hold pointers to the objects and callbacks of the tests, so they are served
    // before the handler goes.
    oxf::VirtualClock::drain();
    handler_.reset();
  }
  void settle() { oxf::VirtualClock::drain(); }

  std::vector<std::string> exceptions() {
    // Exceptions are reported from the handler's thread, so a copy is made under the lock and
    // handed out.
    std::lock_guard lk(exmLock_);
    return exmTexts_;
  }

  using IClassClassList = PLA::IClassClass::TCatalog;

  std::unique_ptr<vyxtest::CDataRoot> root_;
  PLA::TArchiveCreator savedFlash_ = nullptr;
  PLA::TArchiveCreator savedEeprom_ = nullptr;
  // The texts of the data errors the exception manager is handed.
  std::mutex exmLock_;
  std::vector<std::string> exmTexts_;
  // The callback uses the mutex and the texts, which are declared before it and so outlive it.
  vyxtest::CExmMGRDouble exm_{[this](EXMI::IException& exception) {
    std::lock_guard lk(exmLock_);
    // The form is type, text and severity, as in "3/doDeleteObject: class CStray not in class
    // catalog/1".
    exmTexts_.push_back(std::to_string(exception.getTypeId()) + "/" + exception.getText() + "/" +
                        std::to_string(exception.getSeverity()));
  }};
  // Declared before handler_, so the thread outlives the handler that runs on it.
  oxf::OMThread thread_{"PLA"};
  std::unique_ptr<CStorageHandler> handler_;
  vyxtest::CLineCapture lines_;
  CSettings factory_;
};

TEST_F(StorageHandler, TheCatalogIsOneCompressedRecordOfClassOneAndIdOne) {
  writeCatalog(false);
  const std::string file = root_->read(CStorageHandler::kCatalogArchive);
  ASSERT_GE(file.size(), 16u);
  // Class id 1 and object id 1 take two bytes each, low byte first. The length 4 is given because
  // the text contains zero bytes and would otherwise end at the first.
  EXPECT_EQ(file.substr(0, 4), std::string("\x01\x00\x01\x00", 4));
  // The length covers the whole record, its 8 leading bytes included. As it equals the file size,
  // nothing follows the one record.
  const std::uint32_t length = static_cast<std::uint8_t>(file[4]) | (static_cast<std::uint8_t>(file[5]) << 8);
  EXPECT_EQ(file.size(), length);
  // uncompress() needs room for the whole result. It takes the buffer's size in "size" and leaves
  // the real length there, to which the text is cut afterwards.
  std::string plain(1024, '\0');
  uLongf size = static_cast<uLongf>(plain.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                       reinterpret_cast<const Bytef*>(file.data() + 8),
                       static_cast<uLong>(file.size() - 8)),
            Z_OK);
  plain.resize(size);
  const auto text = [](const std::string& s) {
    // A text is stored as its length in two bytes, low byte first, and then its characters:
    // "Setting" becomes 07 00 and seven letters. This short form holds for texts below 256
    // characters.
    return std::string(1, static_cast<char>(s.size())) + '\0' + s;
  };
  // Class id 10 appears as 0A 00, and the entry's four texts follow in the order of the
  // CClassClass arguments. Each literal with zero bytes is given its length.
  const std::string expected =
      text("CLASS_CATALOG") + std::string("\x01\x00", 2) + std::string(4, '\0') +
      std::string("\x01\x00\x00\x00", 4) + text("CClassClass") + std::string("\x0A\x00", 2) +
      text("CSETTING") + text("Objects.oba") + text("Setting") + text(".xml") +
      std::string("\x01\x00\x00\x00\x01\x00", 6) + std::string("\x01\x00", 2);
  EXPECT_EQ(plain, expected);
}

TEST_F(StorageHandler, LoadsItsCatalogAndKnowsItsClassesWhateverTheCase) {
  writeCatalog();
  CStorageHandler& handler = start();
  EXPECT_EQ(handler.getCatalog().size(), 4u);
  EXPECT_TRUE(handler.isClassInCatalog("PropertyStream"));
  EXPECT_TRUE(handler.isClassInCatalog("personal"));
  EXPECT_FALSE(handler.isClassInCatalog("CStray"));
  // A null name is answered as unknown, as is a name that no entry has.
  EXPECT_FALSE(handler.isClassInCatalog(nullptr));
  EXPECT_TRUE(handler.isClassKeptIn("personal", "Objects.oba"));
  // The class is known but kept in Objects.oba: both the class and the archive have to match.
  EXPECT_FALSE(handler.isClassKeptIn("CSetting", "UserSettings.oba"));
  EXPECT_FALSE(handler.isClassKeptIn("CStray", "Objects.oba"));
  EXPECT_FALSE(handler.isClassKeptIn(nullptr, "Objects.oba"));
  // The static lookup and the handler's own must give the same entry object, not merely an equal
  // one.
  EXPECT_EQ(PLA::IClassClass::findByName("csetting"), handler.findClass("CSETTING"));
}

TEST_F(StorageHandler, StoresLoadsAndSelectsObjects) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  CSetting setting;
  setting.value_ = 42;
  handler.storeObject(&setting, &answers);
  settle();
  // A new object has id 0; storing writes the first free id into it.
  EXPECT_EQ(setting.getObjectId(), 1);
  CSetting loaded;
  // Loading fills an object the caller already has, chosen by its id. Selecting, below, makes a
  // new one through the factory and hands it to the callback.
  loaded.setObjectId(1);
  EXPECT_TRUE(handler.loadObject(loaded));
  EXPECT_EQ(loaded.value_, 42);
  handler.selectObject("csetting", 1, &factory_, &answers);
  settle();
  ASSERT_EQ(answers.answers, (std::vector<std::string>{"1", "data"}));
  // The selected object was made for the receiver, so it is added to owned and deleted with the
  // answers.
  answers.owned.push_back(answers.objects.back());
  EXPECT_EQ(static_cast<CSetting*>(answers.objects.back())->value_, 42);
}

// A file put in the place of an archive's (the user settings restored from
// a backup) is what the archive reads and stores into afterwards: what it
// had read of the old file (where each record lay) must not lead it into
// the new one.
TEST_F(StorageHandler, AnArchiveFileReplacedThroughTheHandlerIsReadAfresh) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  CSetting first;
  first.value_ = 1;
  handler.storeObject(&first, &answers);
  settle();
  // Taken while the file holds only the first setting with value 1. What is stored later must be
  // gone after the replacement.
  const std::string backup = root_->read("Objects.oba");
  CSetting second;
  second.value_ = 2;
  handler.storeObject(&second, &answers);
  settle();
  // The setting already has id 1, so this writes a new record for the same object and supersedes
  // the old one.
  first.value_ = 3;
  handler.storeObject(&first, &answers);
  settle();
  ASSERT_EQ(second.getObjectId(), 2);
  root_->write("Objects.oba.restore", backup);
  // The call answers only when the exchange is done, so the files can be checked right after it.
  // The source file is used up.
  ASSERT_TRUE(handler.replaceArchiveFile("Objects.oba.restore", "Objects.oba"));
  EXPECT_FALSE(root_->exists("Objects.oba.restore"));
  EXPECT_EQ(root_->read("Objects.oba"), backup);
  CSetting loaded;
  loaded.setObjectId(1);
  EXPECT_TRUE(handler.loadObject(loaded));
  // The value is 1 from the backup and not 3, which the replaced file held last.
  EXPECT_EQ(loaded.value_, 1);
  // A store marks the record it supersedes deleted: in the new file, not at
  // a place the old one had it.
  first.value_ = 5;
  handler.storeObject(&first, &answers);
  settle();
  // A new handler knows no record positions from before, so it reads what really lies in the file.
  CStorageHandler& restarted = start();
  CSetting reread;
  reread.setObjectId(1);
  EXPECT_TRUE(restarted.loadObject(reread));
  EXPECT_EQ(reread.value_, 5);
  CSetting dropped;
  dropped.setObjectId(2);
  EXPECT_FALSE(restarted.loadObject(dropped)) << "the backup did not hold it";
  // One answer for each of the four stores. The replacement reports through its return value
  // instead.
  EXPECT_EQ(answers.answers, (std::vector<std::string>{"1", "1", "1", "1"}));
  EXPECT_FALSE(lines_.has("damaged")) << "the new file was written where its records lie";
}

// A replacement that cannot be made keeps the archive's file and says so.
TEST_F(StorageHandler, AnArchiveFileThatCannotBeReplacedIsKept) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  CSetting setting;
  setting.value_ = 4;
  handler.storeObject(&setting, &answers);
  settle();
  // The source file does not exist, so the exchange must fail before Objects.oba is touched.
  EXPECT_FALSE(handler.replaceArchiveFile("Missing.restore", "Objects.oba"));
  EXPECT_TRUE(lines_.has("PLA/Error/Default> CStorageHandler: 'Objects.oba' could not be replaced by 'Missing.restore'"));
  CSetting loaded;
  loaded.setObjectId(1);
  EXPECT_TRUE(handler.loadObject(loaded));
  EXPECT_EQ(loaded.value_, 4);
}

TEST_F(StorageHandler, AnIdHandedOutWhileStoringIsNotHandedOutAgainAfterARestart) {
  writeCatalog();
  CStorageHandler* handler = &start();
  CAnswers answers;
  CSetting first;
  handler->storeObject(&first, &answers);
  settle();
  EXPECT_EQ(first.getObjectId(), 1);
  handler = &start();
  CSetting second;
  handler->storeObject(&second, &answers);
  settle();
  EXPECT_EQ(second.getObjectId(), 2);
  // No object is stored under id 3, yet after the restart the next id is 4: handing out an id is
  // enough to move the stored list on.
  EXPECT_EQ(handler->assignNewObjectId("CSetting"), 3);
  handler = &start();
  EXPECT_EQ(handler->assignNewObjectId("CSetting"), 4);
}

TEST_F(StorageHandler, DeletingAnObjectFreesItsIdForGoodAndTakesItsPropertiesWithIt) {
  writeCatalog();
  CStorageHandler* handler = &start();
  CAnswers answers;
  CSetting personal;
  CSetting properties;
  // The class name given replaces the object's own, so the two settings count as different
  // classes. Each gets id 1 from its own free list, and the equal id ties the properties to the
  // personal object.
  handler->storeObject(&personal, &answers, "Personal");
  handler->storeObject(&properties, &answers, "PropertyStream");
  settle();
  handler->deleteObject("PERSONAL", 1, &answers);
  settle();
  // Two stores and one deletion. The properties deleted along with the object give no answer of
  // their own.
  EXPECT_EQ(answers.answers, (std::vector<std::string>{"1", "1", "1"}));
  CSetting loaded;
  loaded.setObjectId(1);
  EXPECT_FALSE(handler->loadObject(loaded, "PropertyStream"));
  EXPECT_FALSE(lines_.has("could not be selected")) << "property streams fail quietly";
  handler = &start();
  EXPECT_EQ(handler->assignNewObjectId("Personal"), 1) << "freed, and stored so";
  // The id of the properties is not given back: the next one is 2, while "Personal" starts at 1
  // again.
  EXPECT_EQ(handler->assignNewObjectId("PropertyStream"), 2);
}

// An object that was never stored is a normal case, noted at Info level;
// one that is there but cannot be read is an error.
TEST_F(StorageHandler, AFailedLoadIsAnErrorOnlyWhenThereWasSomethingToLoad) {
  writeCatalog();
  CStorageHandler& handler = start();
  // A missing object is noted only at Info level, so that level has to be switched on for its line
  // to appear.
  PLA::traceSource().setLevel(TCSI::eTraceInfo);
  // Object 7 has a file, but its text breaks off inside the value. Object 5 has none at all.
  root_->write("Setting7.xml", "<root><CSetting ID=\"7\"><Value>not a number");
  const std::string text = "/Default> doLoadObject: PLA class CSetting could not be selected";
  struct SCase {
    std::uint16_t id;
    const char* level;
  };
  for (const SCase& c : {SCase{5, "Info"}, SCase{7, "Error"}}) {
    // Only lines traced from here on are searched, so the line of one case cannot answer for the
    // other.
    const std::size_t before = lines_.lines().size();
    CSetting loaded;
    loaded.setObjectId(c.id);
    EXPECT_FALSE(handler.loadObject(loaded));
    const std::vector<std::string> all = lines_.lines();
    const std::vector<std::string> traced(all.begin() + static_cast<std::ptrdiff_t>(before), all.end());
    const auto found = std::find_if(traced.begin(), traced.end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
    ASSERT_NE(found, traced.end()) << "object " << c.id;
    // The text is the same for both objects, so the whole line is compared to check its level.
    EXPECT_EQ(*found, "PLA/" + std::string(c.level) + text) << "object " << c.id;
  }
  PLA::traceSource().resetLevel();
}

TEST_F(StorageHandler, AnswersRequestsForAClassOutsideTheCatalogWithTheirTexts) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  CStray stray("CStray");
  // An empty class name is reported as "Unknown".
  CStray unnamed("");
  PLAI::TUpdateOperatorPtr none;
  struct SCase {
    const char* text;
    bool reported;  // also a data error for the exception manager
  };
  // The rows follow the order of the requests below. The exceptions are compared as a sequence, so
  // a new request needs its row in the same place.
  const std::vector<SCase> cases = {
      {"doSelectObject: class CStray not in class catalog", true},
      {"doDeleteObject: class CStray not in class catalog", true},
      {"doStoreObject: class CStray failed", false},
      {"doXchangeObject: class CStray failed", false},
      {"doLoadObject: class storage_handler_test::(anonymous namespace)::CStray(CStray) not in class catalog", true},
      {"doLoadObject: class storage_handler_test::(anonymous namespace)::CStray(Unknown) not in class catalog", true},
      {"doAssignNewObjectId: class CStray not in class catalog", true},
      {"doDeleteAllOfClass: class CStray not in class catalog", false},
      {"doPatchObjectIds: class CStray not in class catalog", true},
  };
  handler.selectObject("CStray", 1, &factory_, &answers);
  handler.deleteObject("CStray", 1, &answers);
  handler.storeObject(&stray, &answers);
  handler.xchangeObject(&stray, &answers, nullptr);
  EXPECT_FALSE(handler.loadObject(stray));
  EXPECT_FALSE(handler.loadObject(unnamed));
  std::uint16_t id = 0;
  // The event is sent directly because the answer should go to the callback. The id is written
  // through the pointer, so the variable must last until settle().
  ASSERT_TRUE(handler.send(new PLAI::evPALassignNewObjectId("CStray", &id, &answers)));
  handler.deleteAllOfClass("CStray", &answers);
  handler.patchObjectIds("CStray", {{1, 2}}, &answers);
  settle();
  // Seven requests carry the callback. The two loads wait for their answer and return false
  // instead, which makes up the nine rows.
  EXPECT_EQ(answers.answers, std::vector<std::string>(7, "2"));
  EXPECT_EQ(id, 0);
  std::vector<std::string> reported;
  for (const SCase& c : cases) {
    EXPECT_TRUE(lines_.has("PLA/Error/Default> " + std::string(c.text))) << c.text;
    // A refusal marked as reported has type 3 and severity 1. The other three are traced but raise
    // no exception.
    if (c.reported) reported.push_back("3/" + std::string(c.text) + "/1");
  }
  EXPECT_EQ(exceptions(), reported);
}

TEST_F(StorageHandler, DeletingAllObjectsOfAClassNeedsACallbackAndAnArchive) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  CSetting setting;
  handler.storeObject(&setting, &answers);
  // Without a callback the request is dropped and gives no answer, so the object can still be
  // loaded below.
  handler.deleteAllOfClass("CSetting", nullptr);
  settle();
  CSetting loaded;
  loaded.setObjectId(1);
  EXPECT_TRUE(handler.loadObject(loaded)) << "no callback: nothing done";
  handler.deleteAllOfClass("CSetting", &answers);
  // The EEPROM's archive kind is not registered here: no archive.
  handler.deleteAllOfClass("CDevice", &answers);
  settle();
  // The store and the deletion succeed. CDevice is in the catalog but has no archive, which is
  // answered with 4 and not with the 2 of an unknown class.
  EXPECT_EQ(answers.answers, (std::vector<std::string>{"1", "1", "4"}));
  EXPECT_FALSE(handler.loadObject(loaded));
}

// Sets every stored setting's value.
class CSetValue final : public PLAI::IInstanceUpdateOperator {
 public:
  SERI::IComplexType* getObjectToLoad() override { return &object_; }
  // The same object serves for loading and storing, so a stored setting is read into it, changed
  // by update() and written back under its id.
  SERI::IComplexType* getObjectToStore() override { return &object_; }
  bool update() override {
    object_.value_ = 5;
    return true;
  }

 private:
  CSetting object_;
};

TEST_F(StorageHandler, UpdatesRenumbersAndExchangesObjects) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  // The size is fixed at the start because the requests keep the addresses of the elements until
  // they are served; growing the vector would move them.
  std::vector<CSetting> settings(3);
  for (CSetting& s : settings) handler.storeObject(&s, &answers);
  handler.updateAllOfClass("CSetting", PLAI::TUpdateOperatorPtr(new CSetValue), &answers);
  // The requests are served in the order sent: object 3 is updated first and then becomes object
  // 9.
  handler.patchObjectIds("CSetting", {{3, 9}}, &answers);
  CSetting exchanged;
  exchanged.value_ = 8;
  handler.xchangeObject(&exchanged, &answers, "CSetting");
  settle();
  // Three stores, the update, the renumbering and the exchange make six answers.
  EXPECT_EQ(answers.answers, std::vector<std::string>(6, "1"));
  for (const std::uint16_t id : {1, 2, 9}) {
    CSetting loaded;
    loaded.setObjectId(id);
    ASSERT_TRUE(handler.loadObject(loaded)) << id;
    EXPECT_EQ(loaded.value_, 5) << id;
  }
  // Three ids were handed out, so the next is 4; the new number 9 did not move the free list.
  EXPECT_EQ(exchanged.getObjectId(), 4);
}

TEST_F(StorageHandler, AFailedCatalogStoreAnswersThree) {
  writeCatalog();
  CStorageHandler& handler = start();
  EXPECT_TRUE(handler.storeCatalog());
  // A folder where the archive file was: nothing can be written.
  std::filesystem::remove(root_->file(CStorageHandler::kCatalogArchive));
  std::filesystem::create_directory(root_->file(CStorageHandler::kCatalogArchive));
  CAnswers answers;
  // storeCatalog() tells only success or failure. The event is sent directly to see the status
  // code.
  ASSERT_TRUE(handler.send(new PLAI::evPALStoreCatalog(&answers)));
  settle();
  EXPECT_EQ(answers.answers, std::vector<std::string>{"3"});
  EXPECT_FALSE(handler.storeCatalog());
}

TEST_F(StorageHandler, WritesAndReadsObjectsInTheByteStreamForm) {
  writeCatalog();
  CStorageHandler& handler = start();
  CSetting written;
  written.value_ = 77;
  written.setObjectId(5);
  // The path uses a backslash and lies below the data root. A missing folder is not created by the
  // store.
  EXPECT_FALSE(handler.storeSerializable(written, "Setting\\five.bin")) << "the folder is missing";
  std::filesystem::create_directories(root_->file("Setting"));
  ASSERT_TRUE(handler.storeSerializable(written, "Setting\\five.bin"));
  CSetting read;
  // The folder given has no effect, because the class is in the catalog and its entry names
  // "Setting". For the unknown class below the folder given is used.
  ASSERT_TRUE(handler.loadSerializable(read, "ignored", "five.bin"));
  EXPECT_EQ(read.value_, 77);
  CStray stray("CStray");
  EXPECT_FALSE(handler.loadSerializable(stray, "Elsewhere", "five.bin"));
  EXPECT_TRUE(lines_.has("doLoadSerializable: from Elsewhere failed"));
}

TEST_F(StorageHandler, AStoreOnAFullDiskNamesTheFileAndTheReasonAndKeepsTheOldObject) {
  writeCatalog();
  CStorageHandler& handler = start();
  std::filesystem::create_directories(root_->file("Setting"));
  CSetting written;
  written.value_ = 77;
  written.setObjectId(5);
  ASSERT_TRUE(handler.storeSerializable(written, "Setting\\five.bin"));
  written.value_ = 78;
  {
    // The volume counts as full only while this object lives, so the read below runs under normal
    // conditions.
    vyxtest::CFullVolume full;
    EXPECT_FALSE(handler.storeSerializable(written, "Setting\\five.bin"));
  }
  EXPECT_TRUE(lines_.has("doStoreSerializable: store to Setting\\five.bin failed: " +
                         root_->file("Setting/five.bin") +
                         " cannot be written: No space left on device"));
  CSetting read;
  ASSERT_TRUE(handler.loadSerializable(read, "ignored", "five.bin"));
  // The old value shows that the failed store did not cut or overwrite the file already there.
  EXPECT_EQ(read.value_, 77);
}

TEST_F(StorageHandler, TheCatalogsImportFileIsTakenAtStartAndConsumed) {
  {
    IClassClassList entries;
    auto* imported = new CClassClass(nullptr, 20, "IMPORTED", "Imported.oba", "", ".xml");
    imported->setNextObjectIds({1});
    entries.push_back(imported);
    CStorageHandler::CCatalogLoader loader(entries);
    // The file name is the import name given to start() below, "Emulator_V1", with "_1.xml" behind
    // it.
    SERI::CTextFileOutput out("Emulator_V1_1.xml", 2);
    out.doWriteObject(loader);
    delete imported;
  }
  CStorageHandler& handler = start("Emulator_V1");
  EXPECT_TRUE(handler.isClassInCatalog("Imported"));
  EXPECT_FALSE(root_->exists("Emulator_V1_1.xml"));
  // The import is deleted, so the classes must have been stored for the next start to know them.
  EXPECT_TRUE(root_->exists(CStorageHandler::kCatalogArchive));
}

TEST_F(StorageHandler, WithoutACatalogEveryClassIsUnknown) {
  CStorageHandler& handler = start();
  // A missing catalog does not stop the handler from starting: it runs with no classes, and a load
  // is refused.
  EXPECT_TRUE(handler.getCatalog().empty());
  CSetting setting;
  EXPECT_FALSE(handler.loadObject(setting));
  EXPECT_TRUE(lines_.has("CStorageHandler: no class catalog"));
}

TEST_F(StorageHandler, AfterShutDownNothingIsAnswered) {
  writeCatalog();
  CStorageHandler& handler = start();
  CAnswers answers;
  handler.shutDown();
  settle();
  EXPECT_TRUE(handler.isBehaviorEnded());
  CSetting setting;
  auto* request = new PLAI::evPALStoreObject(&setting, &answers, "");
  // If send() refuses the event, it still belongs to the sender and is deleted here; an accepted
  // one no longer does.
  if (!handler.send(request)) delete request;
  settle();
  EXPECT_TRUE(answers.answers.empty());
  // The id is still 0, so the request was not carried out silently either.
  EXPECT_EQ(setting.getObjectId(), 0);
}

TEST_F(StorageHandler, ARequestTheFullQueueRefusesIsAnsweredAsFailedAtOnce) {
  stop();
  // The queue holds a single request and the thread is not started yet. The first request
  // therefore stays in the queue and the second finds it full.
  oxf::OMThread narrow{"PLA", 0, 0, 1};
  CAnswers answers;
  {
    // In a scope of its own, so the handler is gone before its thread ends.
    CStorageHandler handler(&narrow);
    ASSERT_TRUE(handler.startBehavior());
    handler.deleteObject("CSetting", 1, &answers);
    handler.deleteObject("CSetting", 2, &answers);
    EXPECT_EQ(answers.answers, std::vector<std::string>{"2"}) << "the second, on this thread";
    EXPECT_TRUE(lines_.has("CStorageHandler: the request queue is full, request 4602 refused"));
    CSetting setting;
    // The waiting form is refused by the full queue too and returns false. Otherwise the test
    // would hang, as no thread is running to answer.
    EXPECT_FALSE(handler.loadObject(setting)) << "a waiting request does not wait for ever";
    narrow.start();
    settle();
    // The first request is answered after the second. Its status is 2 as well, because there is no
    // catalog and the class is unknown.
    EXPECT_EQ(answers.answers, (std::vector<std::string>{"2", "2"})) << "the first, served";
  }
  narrow.end();
}

// Waiting for an answer on the thread that gives the answers never ends.
TEST_F(StorageHandler, AWaitingRequestOnItsOwnThreadIsAnAssertionFailureWithItsReason) {
  writeCatalog();
  CStorageHandler& handler = start();
  vyxtest::CRunner onPla(&thread_);
  std::string source;
  onPla.run([&] {
    CSetting setting;
    // The load is made on the thread that would have to serve it. The assertion has to come before
    // the wait, or the thread would block itself.
    source = vyxtest::assertionSourceOf([&] { (void)handler.loadObject(setting); });
  });
  EXPECT_EQ(source, "plai/defaultconfig/caccesssynch");
  EXPECT_TRUE(lines_.has(
      "CAccessSynch: a blocking persistence request on the \"PLA\" thread would wait for itself"));
}

TEST_F(StorageHandler, AWaitingRequestOnItsOwnThreadStopsTheProcess) {
  // In this style the child process runs the test anew instead of going on from a fork, which
  // matters because the fixture already has threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  writeCatalog();
  CStorageHandler& handler = start();
  EXPECT_DEATH(
      {
        vyxtest::CRunner onPla(&thread_);
        onPla.run([&] {
          CSetting setting;
          (void)handler.loadObject(setting);
        });
      },
      "Assertion failed! \\(plai/defaultconfig/caccesssynch:");
}

TEST_F(StorageHandler, LoadsAreTimedOnThePersistenceTrace) {
  writeCatalog();
  CStorageHandler& handler = start();
  PLA::traceSource().setLevel(TCSI::eTraceInfo);
  CSetting setting;
  setting.setObjectId(1);
  (void)handler.loadObject(setting);
  (void)handler.loadObject(setting, "CSetting");
  PLA::traceSource().resetLevel();
  // Counts the time lines for exactly one signature. The text includes the closing bracket, so the
  // shorter overload does not match the longer one.
  const auto timed = [&](const std::string& text) {
    const std::vector<std::string> all = lines_.lines();
    return std::count_if(all.begin(), all.end(), [&](const std::string& line) {
      return line.find("Time: " + text + " delayed ") != std::string::npos;
    });
  };
  // One line for each call: the overload with a class name must not be timed under the other
  // signature as well.
  EXPECT_EQ(timed("PLA::CStorageHandler::loadObject(SERI::SERIComplexType & aComplexTypeObject)"), 1);
  EXPECT_EQ(timed("PLA::CStorageHandler::loadObject(SERI::SERIComplexType & aComplexTypeObject, "
                  "const char* aClassName)"),
            1);
}

// --- the request objects ---

TEST(PersistenceRequests, EventsCarryTheirIdsPoolsAndCopiesOfTheirTexts) {
  struct SCase {
    oxf::OMEventId id;
    std::uint16_t capacity;
    oxf::OMEventId expectedId;
    std::uint16_t expectedCapacity;
  };
  const std::vector<SCase> cases = {
      {PLAI::evPALSelectObject_id, PLAI::evPALSelectObject::kCapacity, 4601, 8},
      {PLAI::evPALDeleteObject_id, PLAI::evPALDeleteObject::kCapacity, 4602, 8},
      {PLAI::evPALStoreObject_id, PLAI::evPALStoreObject::kCapacity, 4603, 32},
      {PLAI::evPALRegisterCreator_id, PLAI::evPALRegisterCreator::kCapacity, 4604, 8},
      {PLAI::evPALShutDown_id, PLAI::evPALShutDown::kCapacity, 4605, 4},
      {PLAI::evPALLoadObject_id, PLAI::evPALLoadObject::kCapacity, 4606, 32},
      {PLAI::evPALassignNewObjectId_id, PLAI::evPALassignNewObjectId::kCapacity, 4607, 4},
      {PLAI::evPALstoreSerializable_id, PLAI::evPALstoreSerializable::kCapacity, 4608, 4},
      {PLAI::evPALloadSerializable_id, PLAI::evPALloadSerializable::kCapacity, 4609, 4},
      {PLAI::evPALStoreCatalog_id, PLAI::evPALStoreCatalog::kCapacity, 4610, 4},
      {PLAI::evPALUpdateAllOfClass_id, PLAI::evPALUpdateAllOfClass::kCapacity, 4611, 4},
      {PLAI::evPALdeleteAllOfClass_id, PLAI::evPALdeleteAllOfClass::kCapacity, 4612, 4},
      {PLAI::evPALxchangeObject_id, PLAI::evPALxchangeObject::kCapacity, 4613, 4},
      {PLAI::evPALPatchObjectIds_id, PLAI::evPALPatchObjectIds::kCapacity, 4614, 8},
      {PLAI::evPALReplaceArchiveFile_id, PLAI::evPALReplaceArchiveFile::kCapacity, 4615, 4},
  };
  // The expected values are written out as numbers, so a changed id or pool size fails here even
  // if the code that uses the names still agrees.
  for (const SCase& c : cases) {
    EXPECT_EQ(c.id, c.expectedId);
    EXPECT_EQ(c.capacity, c.expectedCapacity) << c.expectedId;
  }
  std::string name = "CSetting";
  PLAI::evPALDeleteObject event(name, 3, nullptr);
  // The caller may change or drop its text while the event waits in the queue, so the event must
  // hold a copy.
  name = "changed";
  EXPECT_EQ(event.className, "CSetting");
}

TEST(PersistenceRequests, AWaiterSucceedsOnDataOrStatusOne) {
  CSetting object;
  struct SCase {
    bool data;
    SERI::IComplexType* received;
    int status;
    bool successful;
  };
  // Data counts as success when the object is not null, and a status only when it is 1. The status
  // column is not used in the data rows.
  const std::vector<SCase> cases = {
      {true, &object, 0, true}, {true, nullptr, 0, false}, {false, nullptr, 1, true},
      {false, nullptr, 2, false}, {false, nullptr, 4, false}};
  for (const SCase& c : cases) {
    // A new waiter for each case, since one that has been answered stays answered.
    CAccessSynch synch;
    if (c.data) {
      synch.onDataReceived(c.received);
    } else {
      synch.onRequestDone(c.status);
    }
    synch.wait();  // answered already: the wait returns at once
    EXPECT_EQ(synch.isSuccessful(), c.successful);
    // An answer by status brings no object, so the data stays null there.
    EXPECT_EQ(synch.getData(), c.received);
  }
}

TEST(PersistenceRequests, ACopiedUpdateOperatorStartsUncounted) {
  // Installed before the counted objects are made and removed after the inner scope has destroyed
  // them.
  OSSI::IOSServiceMGR::install(new OSSWin32::COSServiceMGR());
  {
    CSetValue original;
    PLAI::TUpdateOperatorPtr held(new CSetValue);
    // The source is held once, by the pointer. A copied count of 1 would stand for a reference
    // that nobody holds.
    CSetValue copy(static_cast<const CSetValue&>(*held.get()));
    EXPECT_EQ(held->getRefCount(), 1);
    EXPECT_EQ(copy.getRefCount(), 0);
    // Assigning takes over the contents but not the count, so the target keeps its own 0.
    original = static_cast<const CSetValue&>(*held.get());
    EXPECT_EQ(original.getRefCount(), 0);
  }
  OSSI::IOSServiceMGR::uninstall();
}

}  // namespace
}  // namespace storage_handler_test
