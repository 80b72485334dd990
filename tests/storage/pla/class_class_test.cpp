// The class catalog's entries: object ids, names, the stored forms of an
// object (compressed, plain, the EEPROM's), linked classes, updates of every
// object, the import of files, references between stored objects, and the
// entries of XML files.
#include "storage/pla/class_class.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "serialization/seri/buffer_writers.h"
#include "serialization/seri/byte_stream.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/reference.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "serialization/seri/text_file.h"
#include "storage/fsai/file_access.h"
#include "storage/pla/class_streamers.h"
#include "storage/pla/flash_file_archive.h"
#include "support/data_root.h"
#include "support/trace_capture.h"
#include "support/zip_archive.h"
#include "storage/pla/zip_file_handler.h"
#include "storage/pla/deflate_buffer.h"

namespace class_class_test {
namespace {

using PLA::CClassClass;
using PLA::IClassClass;

// A stored object with a number and a text.
class CSetting final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "CSetting"; }
  // The same description serves writing and reading, because the attributes hold pointers to the
  // fields. Its order fixes the stored layout, the number first and then the text, which the
  // EEPROM test compares byte by byte. The id is not described here, so it is no attribute of the
  // object.
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> value("Value", &value_);
    SERI::CSimpleAttribute<std::string> text("Text", &text_);
    context.addSimple(value);
    context.addSimple(text);
  }
  std::uint16_t getObjectId() const override { return id_; }
  void setObjectId(std::uint16_t id) override { id_ = id; }

  std::int32_t value_ = 0;
  std::string text_;
  std::uint16_t id_ = 0;
};

class CSettingFactory final : public SERI::IComplexTypeFactory {
 public:
  // Answers to the upper-case name, the spelling the entries in these tests are created with, and
  // gives null for any other. The caller owns the new object, which is why the import tests delete
  // what they get.
  SERI::IComplexType* create(const std::string& className) override {
    return className == "CSETTING" ? new CSetting : nullptr;
  }
};

// The archive in memory.
class CMemoryArchive final : public FSAI::IArchiveAccess {
 public:
  using TKey = std::pair<std::uint16_t, std::uint16_t>;  // object id, class id

  // Drops the objects of the class in one go. The answer is the preset flag and does not depend on
  // whether anything was there to drop.
  bool collectGarbage(std::uint16_t classId) override {
    std::erase_if(objects, [&](const auto& o) { return o.first.second == classId; });
    return dropSucceeds;
  }
  // Starts a walk and must come before getNextObject, as next_ points nowhere until then. The walk
  // covers the objects of all classes in key order, object id first: with objects 1 to 3 of class
  // 9 and object 2 of class 10 it gives 1/9, 2/9, 2/10, 3/9. Picking out one class is left to the
  // caller.
  bool getFirstObject(std::uint16_t& objectId, std::uint16_t& classId) override {
    next_ = objects.begin();
    return answer(objectId, classId);
  }
  bool getNextObject(std::uint16_t& objectId, std::uint16_t& classId) override {
    return answer(objectId, classId);
  }
  // The arguments come as class and object, while the key is object and class, so the order is
  // turned round here. True means that something was really removed; removeObject relies on this
  // to free no id for an object that was never stored.
  bool deleteObject(std::uint16_t classId, std::uint16_t objectId) override {
    return objects.erase({objectId, classId}) == 1;
  }
  bool patchObjectIds(std::uint16_t, const FSAI::TObjectIdPairs&) override { return true; }
  bool readObject(std::uint16_t classId, std::uint16_t objectId, std::string& data) override {
    const auto found = objects.find({objectId, classId});
    if (found == objects.end()) return false;
    data = found->second;
    return true;
  }
  bool writeObject(std::uint16_t classId, std::uint16_t objectId, const std::string& data) override {
    objects[{objectId, classId}] = data;
    return true;
  }

  std::map<TKey, std::string> objects;
  bool dropSucceeds = true;

 private:
  // Steps next_ on before returning, so the caller may delete or overwrite the object it was just
  // given without harming the walk: a map's erase invalidates no iterator but the one to the
  // erased element. At the end both ids are left as they were.
  bool answer(std::uint16_t& objectId, std::uint16_t& classId) {
    if (next_ == objects.end()) return false;
    objectId = next_->first.first;
    classId = next_->first.second;
    ++next_;
    return true;
  }
  std::map<TKey, std::string>::iterator next_;
};

// Undoes the compressed form. The buffer limits the result to 4096 bytes, and a larger object
// would fail the expectation; uncompress sets size to the real length, to which the buffer is then
// cut.
std::string inflated(const std::string& stream) {
  std::string out(4096, '\0');
  uLongf size = static_cast<uLongf>(out.size());
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &size,
                       reinterpret_cast<const Bytef*>(stream.data()), static_cast<uLong>(stream.size())),
            Z_OK);
  out.resize(size);
  return out;
}

// Builds the plain stored form independently of the entry, as the value to compare with. The flush
// comes before the return so that the string is complete.
std::string byteStreamOf(SERI::IComplexType& object) {
  std::string bytes;
  SERI::CBinaryBufferWriter writer(bytes);
  SERI::CObj2ByteStream streamer(&writer);
  streamer.doWriteObject(object);
  streamer.flush();
  return bytes;
}

// A catalog published for the streamers while it lives.
class CPublished {
 public:
  // Passes on the address of the catalog, so the catalog has to outlive this object. The tests
  // declare the catalog first for that reason, as locals are destroyed in reverse order.
  explicit CPublished(const IClassClass::TCatalog& catalog) { IClassClass::setCatalog(&catalog); }
  ~CPublished() { IClassClass::clearCatalog(); }
};

// --- object ids ---

TEST(ClassClassIds, HandsOutTheFrontIdAndFreedIdsFirst) {
  CClassClass entry(nullptr, 5, "CSETTING", "a.oba", "Setting", ".xml");
  // The last id in the list is the next one never used, those before it are freed ones. 3 is taken
  // off the front; 8 is the last, so taking it leaves 9, and taking 9 leaves 10.
  entry.setNextObjectIds({3, 8});
  EXPECT_EQ(entry.allocateObjectId(), 3);
  EXPECT_EQ(entry.allocateObjectId(), 8);
  EXPECT_EQ(entry.allocateObjectId(), 9);
  EXPECT_EQ(entry.getNextObjectIds(), (std::deque<std::uint16_t>{10}));
  CMemoryArchive archive;
  entry.setArchive(&archive);
  ASSERT_TRUE(archive.writeObject(5, 5, "x"));
  ASSERT_TRUE(archive.writeObject(5, 10, "x"));
  EXPECT_TRUE(entry.removeObject(5, true));
  // The freed 5 goes in front of 10, so the list stays sorted and the open end stays last. Were it
  // appended behind 10, the numbering would go on from 5 and reach ids already in use.
  EXPECT_EQ(entry.getNextObjectIds(), (std::deque<std::uint16_t>{5, 10}));
  EXPECT_TRUE(entry.removeObject(10, true)) << "an id already free is not added twice";
  EXPECT_EQ(entry.getNextObjectIds(), (std::deque<std::uint16_t>{5, 10}));
  EXPECT_FALSE(entry.removeObject(77, true)) << "nothing stored: no id freed";
  EXPECT_EQ(entry.allocateObjectId(), 5);
}

TEST(ClassClassIds, TheHighestIdIsHandedOutOnceAndThenNoneWithATrace) {
  vyxtest::CTraceCapture trace;
  CClassClass entry(nullptr, 5, "CSETTING", "a.oba", "Setting", ".xml");
  // The ids are 16 bits wide. The 0 is skipped, 65534 is handed out and leaves 65535, and after
  // that there is no successor, as one more would wrap to 0. From then on 0 is the answer, meaning
  // no id.
  entry.setNextObjectIds({0, 65534});
  EXPECT_EQ(entry.allocateObjectId(), 65534) << "a 0 in a damaged list is no id";
  EXPECT_EQ(entry.getNextObjectIds(), (std::deque<std::uint16_t>{65535}));
  EXPECT_EQ(entry.allocateObjectId(), 65535);
  EXPECT_EQ(entry.allocateObjectId(), 0);
  EXPECT_EQ(trace.count("no free object id left in class CSETTING"), 1u);
  CSetting setting;
  CMemoryArchive archive;
  entry.setArchive(&archive);
  // The setting still has id 0 and would need a new one. With none left the store fails before
  // anything reaches the archive.
  EXPECT_FALSE(entry.storeObject(&setting));
  EXPECT_TRUE(archive.objects.empty());
}

// --- names ---

TEST(ClassClassNames, NamesReadFromAStreamAreFoundWhateverTheCase) {
  CClassClass written(nullptr, 7, "PropertyStream", "a.oba", "", ".xml");
  written.setNextObjectIds({1});
  // An entry is itself an object that can be streamed, so it goes through the same writer as a
  // setting. It is written from the mixed-case name and must come back in upper case, the form in
  // which the lookups below find it.
  const std::string bytes = byteStreamOf(written);
  auto* read = new CClassClass;
  SERI::CBinaryBufferReader reader(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  SERI::CByteStream2Obj streamer(&reader);
  streamer.doReadObject(*read);
  ASSERT_EQ(streamer.getState(), SERI::eStateOk);
  EXPECT_EQ(read->getName(), "PROPERTYSTREAM");
  EXPECT_EQ(read->getObjectId(), 7);
  const IClassClass::TCatalog catalog{read};
  CPublished published(catalog);
  EXPECT_EQ(IClassClass::findByName("PROPERTYSTREAM"), read);
  EXPECT_EQ(IClassClass::findByName("propertystream"), read);
  EXPECT_EQ(IClassClass::findByName("Personal"), nullptr);
  delete read;
}

// --- stored forms ---

TEST(ClassClassStore, AnObjectWithoutIdGetsOneAndIsStoredCompressedOrPlain) {
  // Both forms hold the same object bytes and differ in the compression alone, so one body covers
  // them. Each round has its own archive and entry, which makes the id start at 4 again.
  for (const bool compressed : {true, false}) {
    CMemoryArchive archive;
    CClassClass entry(nullptr, 9, "CSETTING", "a.oba", "Setting", ".xml");
    entry.setNextObjectIds({4});
    entry.setStoreCompressed(compressed);
    entry.setArchive(&archive);
    CSetting setting;
    setting.value_ = 31;
    setting.text_ = "thirty-one";
    ASSERT_TRUE(entry.storeObject(&setting));
    EXPECT_EQ(setting.getObjectId(), 4);
    EXPECT_EQ(entry.getNextObjectIds(), (std::deque<std::uint16_t>{5}));
    const std::string& stored = archive.objects.at({4, 9});
    // The expected bytes are made after the store, when the setting already carries id 4. The
    // compressed form is inflated first and compared by content, so the test does not depend on
    // the exact output of the compressor.
    EXPECT_EQ(compressed ? inflated(stored) : stored, byteStreamOf(setting)) << compressed;
    CSetting loaded;
    ASSERT_TRUE(entry.loadFromArchive(4, &loaded));
    EXPECT_EQ(loaded.value_, 31);
    EXPECT_EQ(loaded.text_, "thirty-one");
    // The fresh object had id 0 before the load, so the 4 can only have been set by loading.
    EXPECT_EQ(loaded.getObjectId(), 4);
  }
}

TEST(ClassClassStore, TheEepromsObjectsHaveNoHeader) {
  CMemoryArchive archive;
  CClassClass entry(nullptr, 1032, "CSERVICE", "Eeprom", "", ".xml");
  entry.setStoreCompressed(false);
  entry.setArchive(&archive);
  CSetting setting;
  setting.setObjectId(101);
  setting.value_ = 0x01020304;
  setting.text_ = "ab";
  ASSERT_TRUE(entry.storeObject(&setting));
  // The number 0x01020304 is stored low byte first as 04 03 02 01, followed by the text's length 2
  // as 02 00 and its two characters, eight bytes in all. The literal is split before "ab" because
  // a and b are hex digits and would be taken into the escape. The size is given because the
  // string contains a zero byte.
  EXPECT_EQ(archive.objects.at({101, 1032}), std::string("\x04\x03\x02\x01\x02\x00" "ab", 8));
  // The EEPROM hands back the whole block, longer than the object.
  archive.objects[{101, 1032}] += std::string(20, '\xFF');
  CSetting loaded;
  // The eight bytes hold the number and the text and nothing else, so the id cannot come from the
  // stored form and is set by the caller beforehand.
  loaded.setObjectId(101);
  ASSERT_TRUE(entry.loadFromArchive(101, &loaded));
  EXPECT_EQ(loaded.value_, 0x01020304);
  EXPECT_EQ(loaded.text_, "ab");
}

TEST(ClassClassStore, AStoredObjectOfAnotherClassIsNotReadIntoThisOne) {
  CMemoryArchive archive;
  CClassClass entry(nullptr, 9, "CSETTING", "a.oba", "", ".xml");
  entry.setArchive(&archive);
  // A catalog entry serves here as an object of some other class. Its bytes are compressed
  // properly below, so they inflate, and the refusal has to come from what the stream holds.
  CClassClass other(nullptr, 3, "X", "b.oba", "", ".xml");
  archive.objects[{2, 9}] = std::string();
  {
    std::string bytes;
    PLA::CDeflateBufferWriter writer(bytes, true);
    SERI::CObj2ByteStream(&writer).doWriteObject(other);
    // Flushed before the bytes are copied into the archive, since the compressed stream is
    // complete only once the writer has finished it.
    writer.flush();
    archive.objects[{2, 9}] = bytes;
  }
  vyxtest::CTraceCapture trace;
  CSetting loaded;
  EXPECT_FALSE(entry.loadFromArchive(2, &loaded));
  EXPECT_FALSE(entry.loadFromArchive(3, &loaded)) << "nothing stored";
  // The damaged one is named with the file that holds it; a missing one is
  // no fault.
  EXPECT_EQ(trace.count("PLA/Error/Default> CClassClass::loadFromArchive: the object 2 of the "
                        "class CSETTING in a.oba cannot be read"),
            1u);
  EXPECT_EQ(trace.count("loadFromArchive"), 1u);
}

// Both classes store objects under the same id, 4, and the link ties them together. Removing
// personal object 4 also takes property object 4 and leaves property object 5 alone. The 4 returns
// to the list of the class that was asked, giving 4 and 9, while the linked class's list keeps its
// single 9.
TEST(ClassClassLinks, RemovingAnObjectRemovesTheLinkedClasssObjectAndFreesOnlyItsOwnId) {
  CMemoryArchive archive;
  CClassClass personal(nullptr, 20, "PERSONAL", "a.oba", "", ".xml");
  CClassClass properties(nullptr, 21, "PROPERTYSTREAM", "a.oba", "", ".xml");
  personal.setNextObjectIds({9});
  properties.setNextObjectIds({9});
  personal.setArchive(&archive);
  properties.setArchive(&archive);
  personal.setLinkedClass(&properties);
  archive.objects[{4, 20}] = "p";
  archive.objects[{4, 21}] = "s";
  archive.objects[{5, 21}] = "s";
  EXPECT_TRUE(personal.removeObject(4, true));
  EXPECT_EQ(archive.objects.size(), 1u);
  EXPECT_EQ(archive.objects.count({5, 21}), 1u);
  EXPECT_EQ(personal.getNextObjectIds(), (std::deque<std::uint16_t>{4, 9}));
  EXPECT_EQ(properties.getNextObjectIds(), (std::deque<std::uint16_t>{9}));
}

// An operator that counts what it sees and sets the number of every object.
class CSetEvery final : public PLAI::IInstanceUpdateOperator {
 public:
  // The three flags choose the steps of the walk: a null object to load or to store makes the walk
  // leave that step out, and the second flag is the answer of update.
  CSetEvery(bool load, bool updates, bool store) : load_(load), updates_(updates), store_(store) {}
  SERI::IComplexType* getObjectToLoad() override { return load_ ? &object : nullptr; }
  SERI::IComplexType* getObjectToStore() override { return store_ ? &object : nullptr; }
  // Notes the text before changing anything, so seen shows what had been loaded at each call. The
  // number is set to 99 even when the answer is false; whether that reaches the archive depends on
  // the store step alone. One object is reused for the whole walk.
  bool update() override {
    seen.push_back(object.text_);
    object.value_ = 99;
    return updates_;
  }
  CSetting object;
  std::vector<std::string> seen;

 private:
  bool load_;
  bool updates_;
  bool store_;
};

// The cases fix how the results combine. With a store step the store's result decides, so a failed
// update still goes through all three objects and leaves three values of 99. Without one the
// update's own answer decides, and a false ends the walk after the first object. With nothing
// loaded the operator is still called once for each of the three objects.
TEST(ClassClassUpdate, AppliesTheOperatorToEveryObjectOfTheClassUntilOneFails) {
  struct SCase {
    const char* name;
    bool load;
    bool updates;
    bool store;
    bool result;
    std::size_t updated;  // objects the operator saw
    int storedValues;     // objects whose number became 99
  };
  constexpr SCase kCases[] = {
      {"load, update, store", true, true, true, true, 3, 3},
      {"an update that fails still stores, and the store's result counts", true, false, true, true,
       3, 3},
      {"an update that fails without store ends the walk", true, false, false, false, 1, 0},
      {"nothing loaded", false, true, false, true, 3, 0},
  };
  for (const SCase& c : kCases) {
    CMemoryArchive archive;
    CClassClass entry(nullptr, 9, "CSETTING", "a.oba", "", ".xml");
    entry.setArchive(&archive);
    for (std::uint16_t id = 1; id <= 3; ++id) {
      CSetting s;
      s.setObjectId(id);
      s.text_ = "object " + std::to_string(id);
      ASSERT_TRUE(entry.storeObject(&s));
    }
    // In key order this object lies between objects 2 and 3 of class 9, so the walk meets it
    // midway. If it were not passed over, the operator would be called four times instead of
    // three.
    archive.objects[{2, 10}] = "another class";
    auto* op = new CSetEvery(c.load, c.updates, c.store);
    // The smart pointer owns the operator; the raw pointer is kept to read its notes afterwards
    // and is valid as long as held lives.
    PLAI::TUpdateOperatorPtr held(op);
    EXPECT_EQ(entry.updateAllObjects(held), c.result) << c.name;
    EXPECT_EQ(op->seen.size(), c.updated) << c.name;
    if (c.load && !op->seen.empty()) {
      EXPECT_EQ(op->seen.front(), "object 1") << c.name;
    }
    int nines = 0;
    for (std::uint16_t id = 1; id <= 3; ++id) {
      CSetting s;
      ASSERT_TRUE(entry.loadFromArchive(id, &s));
      nines += s.value_ == 99 ? 1 : 0;
    }
    EXPECT_EQ(nines, c.storedValues) << c.name;
  }
  CClassClass empty(nullptr, 9, "CSETTING", "a.oba", "", ".xml");
  CMemoryArchive none;
  empty.setArchive(&none);
  // This operator would answer false if it were called. The true below therefore shows that an
  // empty archive never reaches it.
  PLAI::TUpdateOperatorPtr op(new CSetEvery(true, false, false));
  EXPECT_TRUE(empty.updateAllObjects(op)) << "an empty archive";
}

// --- import ---

class ClassClassImport : public ::testing::Test {
 protected:
  void SetUp() override {
    entry_.setNextObjectIds({1});
    entry_.setArchive(&archive_);
  }
  // The object inside the file carries id 12 whatever the file is called, so a test can give a
  // file a name for another id, as the one with Setting4.xml does. The output object goes out of
  // scope on return, before the test reads the file.
  void writeXml(const std::string& name, std::int32_t value) {
    CSetting s;
    s.value_ = value;
    s.setObjectId(12);
    SERI::CTextFileOutput out(name, 2);
    out.doWriteObject(s);
  }

  // Declared before the archive, because members are constructed in this order and destroyed in
  // reverse: the data root is there before the archive is opened and outlasts it.
  vyxtest::CDataRoot root_;
  PLA::CFlashFileArchive archive_{"Settings.oba"};
  CClassClass entry_{nullptr, 9, "CSETTING", "Settings.oba", "Setting", ".xml"};
  CSettingFactory factory_;
};

// The stored object has the value 1 and the file the value 2, so the value tells where a load got
// its data. The first load takes the file, stores its object and deletes the file. The second
// finds no file, so its 2 can come from nowhere but the archive.
TEST_F(ClassClassImport, AFileOfTheObjectsNameReplacesTheStoredObjectAndIsConsumed) {
  CSetting stored;
  stored.setObjectId(12);
  stored.value_ = 1;
  ASSERT_TRUE(entry_.storeObject(&stored));
  writeXml("Setting12.xml", 2);
  CSetting loaded;
  loaded.setObjectId(12);
  SERI::IComplexType* object = &loaded;
  ASSERT_TRUE(entry_.loadObject(&object, 12, nullptr, nullptr));
  EXPECT_EQ(loaded.value_, 2);
  EXPECT_FALSE(root_.exists("Setting12.xml"));
  CSetting again;
  again.setObjectId(12);
  object = &again;
  ASSERT_TRUE(entry_.loadObject(&object, 12, nullptr, nullptr));
  EXPECT_EQ(again.value_, 2) << "from the archive now";
}

// The values 5 and 6 tell the two files of the same name apart. The null object makes the entry
// ask the factory for a new one, which the test then owns and deletes.
TEST_F(ClassClassImport, ANamedFileIsTakenFromTheImportFolderAndOnlyThatFileIsDeleted) {
  std::filesystem::create_directories(root_.file("Setting"));
  writeXml("Setting\\Item.xml", 5);
  writeXml("Item.xml", 6);
  SERI::IComplexType* object = nullptr;
  ASSERT_TRUE(entry_.loadObject(&object, 12, &factory_, "Item.xml"));
  EXPECT_EQ(static_cast<CSetting*>(object)->value_, 5);
  EXPECT_FALSE(root_.exists("Setting/Item.xml"));
  EXPECT_TRUE(root_.exists("Item.xml")) << "another file of the same name stays";
  delete object;
}

TEST_F(ClassClassImport, RefusesImportNamesThatReachOutOfTheImportFolder) {
  vyxtest::CTraceCapture trace;
  writeXml("ClassCatalog.xml", 7);
  CSetting loaded;
  loaded.setObjectId(3);
  SERI::IComplexType* object = &loaded;
  // The name leads to an existing, readable file, so the load fails because of the name and not
  // for want of a file. Nothing is stored under id 3 either, so there is no object to fall back
  // on.
  EXPECT_FALSE(entry_.loadObject(&object, 3, nullptr, "..\\ClassCatalog.xml"));
  EXPECT_TRUE(root_.exists("ClassCatalog.xml"));
  EXPECT_EQ(trace.count("CClassClass::importObject: refused the name"), 1u);
}

TEST_F(ClassClassImport, ASelectedObjectIsMadeByTheFactoryForItsId) {
  // Without a name the file is looked for under the entry's prefix, the id and the extension:
  // Setting, 4 and .xml. The id 12 inside the file plays no part in finding it.
  writeXml("Setting4.xml", 44);
  SERI::IComplexType* object = nullptr;
  ASSERT_TRUE(entry_.loadObject(&object, 4, &factory_, nullptr));
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(static_cast<CSetting*>(object)->value_, 44);
  EXPECT_FALSE(root_.exists("Setting4.xml"));
  delete object;
}

// A damaged import is named with its host path and the reader's reason and
// stays where it is. One that does not even parse leaves the object alone,
// so the stored object is loaded instead; one read in part is not taken by
// the caller's object, while an object the entry makes is made afresh for
// the stored one.
struct SDamagedImport {
  const char* what;
  std::function<void(std::string&)> damage;
  const char* reason;
  // Whether a load into the caller's own object succeeds in spite of the damage. It does if
  // reading stopped before the object was touched, as the stored object can then still be loaded
  // into it.
  bool callersObjectLoaded;
};

// The second case replaces the ten characters of "<Value>2 <", so it depends on the test writing
// the value 2 and on the blank that the writer puts after the number. The file still parses as
// XML, and the fault appears only when the number is read.
const SDamagedImport kDamagedImports[] = {
    {"cut short", [](std::string& text) { text.resize(text.size() / 2); },
     "the text ends inside the element", true},
    {"a value that is no number",
     [](std::string& text) { text.replace(text.find("<Value>2 <"), 10, "<Value>two<"); },
     "failed to read the number of: Value", false},
};

TEST_F(ClassClassImport, ADamagedFileIsNamedAndKeptAndNeverTakenInPart) {
  CSetting stored;
  stored.setObjectId(12);
  stored.value_ = 1;
  stored.text_ = "stored";
  ASSERT_TRUE(entry_.storeObject(&stored));
  for (const SDamagedImport& c : kDamagedImports) {
    SCOPED_TRACE(c.what);
    // Written anew for each case, because the damaged file of the case before is still there and
    // the next damage has to start from a whole one.
    writeXml("Setting12.xml", 2);
    std::string text = root_.read("Setting12.xml");
    c.damage(text);
    root_.write("Setting12.xml", text);
    vyxtest::CTraceCapture trace;

    CSetting loaded;
    loaded.setObjectId(12);
    SERI::IComplexType* object = &loaded;
    EXPECT_EQ(entry_.loadObject(&object, 12, nullptr, nullptr), c.callersObjectLoaded);
    if (c.callersObjectLoaded) {
      EXPECT_EQ(loaded.text_, "stored");
    }
    // With a null object the entry makes its own and can throw away one that was read in part.
    // This load therefore succeeds in both cases, while the one above depends on the kind of
    // damage.
    object = nullptr;
    ASSERT_TRUE(entry_.loadObject(&object, 12, &factory_, nullptr));
    EXPECT_EQ(static_cast<CSetting*>(object)->value_, 1);
    EXPECT_EQ(static_cast<CSetting*>(object)->text_, "stored");
    delete object;

    EXPECT_EQ(root_.read("Setting12.xml"), text);
    const std::string named = "PLA/Error/Default> CClassClass::importObject: " +
                              root_.file("Setting12.xml") + " cannot be read (";
    // Two lines, one for each of the two loads above: the file stays in place, so the second load
    // meets it again and reports it again.
    EXPECT_EQ(std::count_if(trace.lines.begin(), trace.lines.end(),
                            [&](const std::string& line) {
                              return line.starts_with(named) &&
                                     line.find(c.reason) != std::string::npos &&
                                     line.ends_with("); it is not taken and stays as it is");
                            }),
              2);
  }
}

// A stored object that is there but cannot be read (bytes that do not
// inflate leave the object untouched; those of another class fill it in
// part) is rebuilt from the factory's copy of its import, ".factory" in the
// data root: the archive is kept as it was, the copy's object stored, and
// one line names the object, the archive and the copy. Without a copy the
// load fails and the line names the copy that is missing; nothing changes.
struct SDamagedRecord {
  const char* what;
  // A function and not a string, so the bytes are made when a case runs and not while the table is
  // initialized.
  std::function<std::string()> bytes;
  // The reason expected in brackets in the line, or null where the test does not check the reason.
  const char* why;
};

// The lines of the storage layer ("PLA").
std::vector<std::string> storageLines(const vyxtest::CTraceCapture& trace) {
  // Keeps the lines that begin with the storage layer's own mark. The streamers may report the
  // same damage in lines of their own, which would upset an exact count.
  std::vector<std::string> lines;
  std::copy_if(trace.lines.begin(), trace.lines.end(), std::back_inserter(lines),
               [](const std::string& line) { return line.starts_with("PLA/"); });
  return lines;
}

const SDamagedRecord kDamagedRecords[] = {
    {"bytes that do not inflate", [] { return std::string("\x78\x9c\xff\xff\xff\xff\xff\xff", 8); },
     "its bytes do not inflate"},
    {"an object of another class",
     [] {
       CClassClass other(nullptr, 3, "X", "b.oba", "", ".xml");
       std::string bytes;
       PLA::CDeflateBufferWriter writer(bytes, true);
       SERI::CObj2ByteStream(&writer).doWriteObject(other);
       writer.flush();
       return bytes;
     },
     nullptr},
};

TEST_F(ClassClassImport, AStoredObjectThatCannotBeReadIsRebuiltFromItsFactoryCopy) {
  const std::string line = "PLA/Error/Default> CClassClass::loadObject: the object 12 of the class CSETTING in " +
                           root_.file("Settings.oba") + " cannot be read";
  const std::string rebuilt = "; it is rebuilt from the factory copy " + root_.file(".factory/Setting12.xml") +
                              ", the archive as it was kept as ";
  std::filesystem::create_directories(root_.file(".factory"));
  writeXml(".factory/Setting12.xml", 7);
  // Four rounds: both kinds of damage, each with an object made by the entry and with one of the
  // caller's. The caller's object is worth its own round because bytes of another class may have
  // filled it in part before the rebuild.
  for (const bool made : {true, false}) {
    for (const SDamagedRecord& c : kDamagedRecords) {
      SCOPED_TRACE(std::string(c.what) + (made ? ", made by the entry" : ", the caller's object"));
      // The round before ended with a sound object in the archive, so the damage is put in again.
      // The kept archive is removed next, so that this round's copy gets the plain .bad name once
      // more and can be compared with its own snapshot.
      ASSERT_TRUE(archive_.writeObject(9, 12, c.bytes()));
      std::filesystem::remove(root_.file("Settings.oba.bad"));
      const std::string damaged = root_.read("Settings.oba");
      vyxtest::CTraceCapture trace;
      CSetting own;
      own.setObjectId(12);
      SERI::IComplexType* object = made ? nullptr : &own;
      ASSERT_TRUE(entry_.loadObject(&object, 12, &factory_, nullptr));
      EXPECT_EQ(static_cast<CSetting*>(object)->value_, 7) << "the factory's value";
      if (made) delete object;
      // The storage's one line (the reader of another class's bytes says
      // what it met, too).
      const std::vector<std::string> said = storageLines(trace);
      ASSERT_EQ(said.size(), 1u) << (said.empty() ? std::string("no line") : said.front());
      EXPECT_TRUE(said.front().starts_with(line)) << said.front();
      if (c.why != nullptr) {
        EXPECT_NE(said.front().find(std::string(" (") + c.why + ")"), std::string::npos) << said.front();
      }
      EXPECT_TRUE(said.front().ends_with(rebuilt + root_.file("Settings.oba.bad"))) << said.front();
      EXPECT_EQ(root_.read("Settings.oba.bad"), damaged) << "the archive as it was";
      EXPECT_TRUE(root_.exists(".factory/Setting12.xml")) << "the copy stays for the next time";
      CSetting again;
      again.setObjectId(12);
      // Loads from the archive directly, past any file, so the 7 must have been stored there by
      // the rebuild. The count of lines after it stays at one, as the new record reads without
      // complaint.
      ASSERT_TRUE(entry_.loadFromArchive(12, &again));
      EXPECT_EQ(again.value_, 7) << "stored anew";
      EXPECT_EQ(storageLines(trace).size(), 1u);
    }
  }
}

TEST_F(ClassClassImport, WithoutAFactoryCopyADamagedObjectFailsItsLoadNamingTheMissingCopy) {
  for (const SDamagedRecord& c : kDamagedRecords) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(archive_.writeObject(9, 12, c.bytes()));
    const std::string damaged = root_.read("Settings.oba");
    vyxtest::CTraceCapture trace;
    // Stays null if the load makes nothing, and deleting null does nothing, so the delete below is
    // right whatever the failed load leaves behind.
    SERI::IComplexType* object = nullptr;
    EXPECT_FALSE(entry_.loadObject(&object, 12, &factory_, nullptr));
    delete object;
    const std::vector<std::string> said = storageLines(trace);
    ASSERT_EQ(said.size(), 1u) << said.front();
    EXPECT_TRUE(said.front().starts_with("PLA/Error/Default> CClassClass::loadObject: the object 12 of the "
                                         "class CSETTING in " + root_.file("Settings.oba") + " cannot be read"))
        << said.front();
    EXPECT_TRUE(said.front().ends_with(", and there is no factory copy " + root_.file(".factory/Setting12.xml") +
                                       " to rebuild it from"))
        << said.front();
    // A rebuild that cannot take place must leave no trace: the archive has the same bytes as
    // before, and no .bad copy is made.
    EXPECT_EQ(root_.read("Settings.oba"), damaged);
    EXPECT_FALSE(root_.exists("Settings.oba.bad"));
  }
  // Never stored is no damage: nothing to rebuild, nothing said.
  vyxtest::CTraceCapture trace;
  SERI::IComplexType* object = nullptr;
  EXPECT_FALSE(entry_.loadObject(&object, 13, &factory_, nullptr));
  delete object;
  EXPECT_TRUE(trace.lines.empty());
}

// A record header damaged so that it opens no whole record hides the
// object's record: the archive lacks the object, whose id was handed out.
// That object is rebuilt from its factory copy as one damaged inside its
// record is, with the line naming it; the records behind it read, and an
// object never stored is still none.
TEST_F(ClassClassImport, AnObjectWhoseRecordHeaderIsDamagedIsRebuiltFromItsFactoryCopy) {
  // With 14 as the next id, the ids 11 to 13 count as handed out. This is what later separates
  // object 12, which is missing though its id was given, from object 14, which never existed.
  entry_.setNextObjectIds({14});
  std::filesystem::create_directories(root_.file(".factory"));
  writeXml(".factory/Setting12.xml", 7);
  for (const std::uint16_t id : {11, 12, 13}) {
    CSetting s;
    s.value_ = 100 + id;
    s.setObjectId(id);
    ASSERT_TRUE(entry_.storeObject(&s));
  }
  // The second record's length: 0xFFFFFFF0.
  std::string bytes = root_.read("Settings.oba");
  // Bytes 4 and 5 are the low half of the first record's length, low byte first. The length
  // includes the header, so it is also the offset of the second record. The two bytes are enough
  // for a record as small as this one. The next check confirms the place by the object id, which
  // stands at byte 2 of a record.
  const std::size_t second = static_cast<std::uint8_t>(bytes[4]) | static_cast<std::size_t>(static_cast<std::uint8_t>(bytes[5])) << 8;
  ASSERT_EQ(static_cast<std::uint8_t>(bytes[second + 2]), 12u) << "the object 12's record";
  bytes.replace(second + 4, 4, std::string("\xF0\xFF\xFF\xFF", 4));
  root_.write("Settings.oba", bytes);
  // The file was rewritten without the archive object's knowledge, so it has to be opened again
  // before the damaged header can be noticed.
  archive_.reopen();

  vyxtest::CTraceCapture trace;
  EXPECT_TRUE(entry_.holdsObject(12, nullptr)) << "lost, not never stored";
  SERI::IComplexType* object = nullptr;
  ASSERT_TRUE(entry_.loadObject(&object, 12, &factory_, nullptr));
  EXPECT_EQ(static_cast<CSetting*>(object)->value_, 7) << "the factory's value";
  delete object;
  const std::vector<std::string> said = storageLines(trace);
  // Counts the matching lines instead of expecting a single one, because the storage layer may
  // also report the damaged header itself. The offset in the text ties the line to the header
  // changed above.
  const auto named = std::count_if(said.begin(), said.end(), [&](const std::string& line) {
    return line.starts_with("PLA/Error/Default> CClassClass::loadObject: the object 12 of the class CSETTING in " +
                            root_.file("Settings.oba") + " cannot be read (its record is lost: the record header at "
                            "offset " + std::to_string(second)) &&
           line.find("; it is rebuilt from the factory copy " + root_.file(".factory/Setting12.xml")) !=
               std::string::npos;
  });
  EXPECT_EQ(named, 1) << testing::PrintToString(said);
  CSetting again;
  again.setObjectId(12);
  ASSERT_TRUE(entry_.loadFromArchive(12, &again));
  EXPECT_EQ(again.value_, 7) << "stored anew";
  CSetting behind;
  behind.setObjectId(13);
  ASSERT_TRUE(entry_.loadFromArchive(13, &behind));
  // The third object was stored as 100 + 13. Reading it shows that one bad length does not cost
  // the records behind it, although the length is what normally leads to the next record.
  EXPECT_EQ(behind.value_, 113);
  EXPECT_FALSE(entry_.holdsObject(14, nullptr));
  SERI::IComplexType* never = nullptr;
  EXPECT_FALSE(entry_.loadObject(&never, 14, &factory_, nullptr)) << "never handed out, never stored";
  delete never;
  EXPECT_TRUE(root_.exists("Settings.oba.bad")) << "the damaged archive is kept";
  // A second copy would carry the suffix .2. The loads after the rebuild find a readable archive
  // and so keep no further one.
  EXPECT_FALSE(root_.exists("Settings.oba.bad.2")) << "once";
}

// --- references ---

// A setting that refers to another stored setting.
class CSettingRef final : public SERI::IReference {
 public:
  CSettingRef() : IReference("CSettingRef", "CSetting") {}
  // Gives the reader an empty setting to fill when a stored reference is loaded.
  SERI::IComplexType* createObject() override { return new CSetting; }
};

class CHolder final : public SERI::IComplexType {
 public:
  // The referenced object is released together with the holder. The tests therefore hand over a
  // setting made with new and do not delete it themselves.
  ~CHolder() override { reference_.releaseObject(); }
  const char* getClassName() const override { return "CHolder"; }
  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleAttribute<std::int32_t> value("Value", &value_);
    SERI::CComplexAttribute other("Other", &reference_);
    context.addSimple(value);
    context.addComplex(other);
  }
  std::uint16_t getObjectId() const override { return id_; }
  void setObjectId(std::uint16_t id) override { id_ = id; }

  std::int32_t value_ = 0;
  CSettingRef reference_;
  std::uint16_t id_ = 0;
};

// Storing the holder first stores the setting it refers to, which gets 7 from its own class's
// list, and the holder's bytes then carry that 7. Had the holder been written before the setting
// had its id, the loaded reference could not name object 7.
TEST(ClassClassReferences, AnObjectStoresAndLoadsTheObjectsItRefersTo) {
  CMemoryArchive archive;
  auto* holders = new CClassClass(nullptr, 30, "CHOLDER", "a.oba", "", ".xml");
  auto* settings = new CClassClass(nullptr, 31, "CSETTING", "a.oba", "", ".xml");
  holders->setNextObjectIds({1});
  settings->setNextObjectIds({7});
  holders->setArchive(&archive);
  settings->setArchive(&archive);
  const IClassClass::TCatalog catalog{holders, settings};
  // The class of a reference is looked up in the published catalog, so it has to be published
  // before the store and stay so during the load.
  CPublished published(catalog);
  CHolder holder;
  holder.value_ = 3;
  auto* referenced = new CSetting;
  referenced->value_ = 77;
  holder.reference_.setObject(referenced);
  holders->setExchange(true);
  ASSERT_TRUE(holders->storeObject(&holder));
  EXPECT_EQ(referenced->getObjectId(), 7) << "stored through its own class";
  EXPECT_EQ(holder.reference_.getReferencedObjectId(), 7);
  CHolder loaded;
  ASSERT_TRUE(holders->loadFromArchive(holder.getObjectId(), &loaded));
  ASSERT_NE(loaded.reference_.getObject(), nullptr);
  EXPECT_EQ(static_cast<CSetting*>(loaded.reference_.getObject())->value_, 77);
  EXPECT_EQ(loaded.reference_.getReferencedObjectId(), 7) << "the id written was the new one";
  delete holders;
  delete settings;
}

TEST(ClassClassReferences, AReferencedClassOutsideTheCatalogFailsWithATrace) {
  vyxtest::CTraceCapture trace;
  CMemoryArchive archive;
  auto* holders = new CClassClass(nullptr, 30, "CHOLDER", "a.oba", "", ".xml");
  holders->setNextObjectIds({1});
  holders->setArchive(&archive);
  // The setting's class is left out on purpose. The reference cannot be stored without it, and the
  // holder's store fails as a whole.
  const IClassClass::TCatalog catalog{holders};
  CPublished published(catalog);
  CHolder holder;
  holder.reference_.setObject(new CSetting);
  EXPECT_FALSE(holders->storeObject(&holder));
  EXPECT_EQ(trace.count("referenced class CSetting not in class catalog"), 1u);
  delete holders;
}

// --- XML files ---

TEST(ZIPClassClass, LoadsFromTheImportFolderThroughItsDirectoryOrFromTheArchive) {
  vyxtest::CDataRoot root;
  vyxtest::CTraceCapture trace;
  PLA::CZIPClassClass entry("CSETTING", "Practical", "Practical.zip", "Import", ".xml");
  std::filesystem::create_directories(root.file("Import"));
  std::filesystem::create_directories(root.file("Practical"));
  {
    CSetting s;
    s.value_ = 8;
    SERI::CTextFileOutput out("Import\\Eight.xml", 2);
    out.doWriteObject(s);
  }
  CSetting fromFolder;
  SERI::IComplexType* object = &fromFolder;
  ASSERT_TRUE(entry.loadObject(&object, 0, nullptr, "Eight.xml"));
  EXPECT_EQ(fromFolder.value_, 8);
  EXPECT_TRUE(root.exists("Practical/Eight.xml")) << "copied into the directory";

  // The archive holds the same XML under a name found neither in the import folder nor in the
  // directory, so loading Nine.xml has to go through the archive.
  root.write("Practical.zip", vyxtest::makeZip({{"Nine.xml", root.read("Practical/Eight.xml")}}));
  PLA::CZIPFileHandler handler;
  CSetting fromArchive;
  object = &fromArchive;
  ASSERT_TRUE(entry.loadObject(&object, 0, nullptr, "Nine.xml"));
  EXPECT_EQ(fromArchive.value_, 8);

  // The object still holds 8 from the load before, so the result and the trace are what show the
  // failure, not the object's value. The trace names the archive and the file inside it, joined by
  // a bar.
  object = &fromArchive;
  EXPECT_FALSE(entry.loadObject(&object, 0, nullptr, "Ten.xml"));
  EXPECT_EQ(trace.count("Failed to load File: Practical.zip|Ten.xml"), 1u);
}

TEST(ZIPClassClass, StoresAnObjectAsAnXmlFileOfItsClassAndId) {
  vyxtest::CDataRoot root;
  PLA::CZIPClassClass entry("CSETTING", "", "x.zip", "", ".xml");
  CSetting s;
  s.setObjectId(3);
  s.value_ = 4;
  ASSERT_TRUE(entry.storeObject(&s));
  // The file name is made of the class name as the object gives it, its id and the extension:
  // CSetting, 3 and .xml. The entry's own upper-case name is not used for it.
  ASSERT_TRUE(root.exists("CSetting3.xml"));
  CSetting loaded;
  SERI::CTextFileInput in("CSetting3.xml", 2);
  in.doReadObject(loaded);
  EXPECT_EQ(loaded.value_, 4);
  EXPECT_EQ(entry.getObjectId(), 1);
}

}  // namespace
}  // namespace class_class_test
