// The manager package's catalog visitors: finding a folder or an entry by a
// relative path, and changing an entry's or a folder's properties.
#include "storage/sdd/catalog_visitors.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/trace_capture.h"

namespace catalog_visitors_test {
namespace {

using MMU::CRcPtr;
using PARI::CParameter;
using PARI::CVariant;
using PCC::CCatalogEntry;
using PCC::CCatalogFolder;
using PCC::CCatalogNode;

// One node of a catalog kept in memory.
struct CSpec {
  std::string name;
  bool folder = false;
  std::vector<CSpec> children;
};

CSpec entry(const char* name) { return {name, false, {}}; }
CSpec folder(const char* name, std::vector<CSpec> children) {
  return {name, true, std::move(children)};
}

// What the memory catalogs did.
struct CStats {
  int loads = 0;
  int stores = 0;
  int renames = 0;
  bool storedUnderLock = false;
};

// The children of one folder, listed from specs when asked and again after
// they were unloaded; renames and stores as the test says.
class CMemoryChildren final : public PCC::IChildNodeFactory {
 public:
  CMemoryChildren(std::vector<CSpec>& specs, CStats& stats, bool renames, bool stores)
      : specs_(specs), stats_(stats), renames_(renames), stores_(stores) {}
  ~CMemoryChildren() override { unloadChildren(); }

  MMU::CRcPtr<CCatalogEntry> createEntry(const std::string&, const PARI::IParameterSet&) override {
    return {};
  }
  MMU::CRcPtr<CCatalogEntry> createEntry(const std::string&) override { return {}; }
  MMU::CRcPtr<CCatalogFolder> createFolder(const std::string&) override { return {}; }
  TChildren& getChildren() override {
    const BTI::CMutexGuard guard(getMutex());
    if (!loaded_) {
      ++stats_.loads;
      for (CSpec& spec : specs_) {
        CCatalogNode* node =
            spec.folder ? static_cast<CCatalogNode*>(new CCatalogFolder(
                              spec.name, owner_,
                              new CMemoryChildren(spec.children, stats_, renames_, stores_)))
                        : new CCatalogEntry(spec.name, owner_);
        node->addRef();
        children_.push_back(node);
      }
      loaded_ = true;
    }
    return children_;
  }
  void unloadChildren() override {
    const BTI::CMutexGuard guard(getMutex());
    TChildren gone;
    gone.swap(children_);
    for (CCatalogNode* node : gone) node->release();
    loaded_ = false;
  }
  bool removeEntry(const std::string&) override { return false; }
  bool removeFolder(const std::string&) override { return false; }
  bool renameNode(CCatalogNode& node, const std::string& name) override {
    ++stats_.renames;
    if (!renames_) return false;
    for (CSpec& spec : specs_) {
      if (spec.name == node.getName()) spec.name = name;
    }
    node.setName(name);
    return true;
  }
  void setOwnerFolder(CCatalogFolder* folder) override { owner_ = folder; }
  bool storeCatalog() override {
    ++stats_.stores;
    bool free = false;
    std::thread probe([&] {
      free = getMutex().tryLock();
      if (free) getMutex().unlock();
    });
    probe.join();
    stats_.storedUnderLock = !free;
    return stores_;
  }

 private:
  std::vector<CSpec>& specs_;
  CStats& stats_;
  bool renames_;
  bool stores_;
  bool loaded_ = false;
  TChildren children_;
  CCatalogFolder* owner_ = nullptr;
};

// A catalog: its root folder over the specs.
class CMemoryCatalog {
 public:
  explicit CMemoryCatalog(std::vector<CSpec> specs, bool renames = false, bool stores = true)
      : specs_(std::move(specs)),
        root_(new CCatalogFolder("\\", nullptr,
                                 new CMemoryChildren(specs_, stats_, renames, stores))) {}

  const SDDI::TCatalogFolderPtr& root() const { return root_; }
  CStats& stats() { return stats_; }
  std::vector<CSpec>& specs() { return specs_; }
  // A child of the root, listed now.
  CRcPtr<CCatalogNode> child(const std::string& name) { return root_->findChild(name); }

 private:
  std::vector<CSpec> specs_;
  CStats stats_;
  SDDI::TCatalogFolderPtr root_;
};

std::string pathOf(const CCatalogNode* node) {
  if (node == nullptr) return "(none)";
  std::string path;
  node->getFolderPath(path);
  return path + "\\" + node->getName();
}

SDDI::TPropertiesPtr properties(std::vector<CParameter*> parameters) {
  SDDI::TPropertiesPtr set(new PARI::CSharedReadParamSet);
  for (CParameter* parameter : parameters) set->addParameter(parameter);
  return set;
}

CParameter* longProperty(std::int32_t id, std::int32_t value) {
  return new CParameter(id, new CVariant(value));
}

CParameter* nameProperty(const char* name) {
  return new CParameter(PCC::kPropertyName, new CVariant(name));
}

// ---- finder ----

class CatalogEntryFinder : public ::testing::Test {
 protected:
  CMemoryCatalog catalog_{{folder("A", {folder("B", {entry("c.xml")}), entry("d.xml")}),
                           folder("Data", {}), folder("data", {}), folder("Extra", {})}};
  SDD::CCatalogEntryFinder finder_;
};

TEST_F(CatalogEntryFinder, TakesBothSeparators) {
  EXPECT_EQ(pathOf(finder_.findFolder(catalog_.root(), "A\\B").get()), "\\\\A\\B");
  EXPECT_EQ(pathOf(finder_.findFolder(catalog_.root(), "A/B").get()), "\\\\A\\B");
  EXPECT_EQ(pathOf(finder_.findEntry(catalog_.root(), "A/B\\c.xml").get()), "\\\\A\\B\\c.xml");
}

struct CPathCase {
  const char* path;
  const char* folder;  // what findFolder answers
  const char* entry;   // what findEntry answers
};

TEST_F(CatalogEntryFinder, AnswersWhatThePathNamesExactlyAndNothingElse) {
  const CPathCase cases[] = {
      {"", "\\", "(none)"},        {"A", "\\\\A", "(none)"},
      {"A/", "\\\\A", "(none)"},   {"A/d.xml", "(none)", "\\\\A\\d.xml"},
      {"/A", "(none)", "(none)"},  {"A//B", "(none)", "(none)"},
      {"A/X", "(none)", "(none)"}, {"A/d.xml/e", "(none)", "(none)"},
      {"Z", "(none)", "(none)"},
      // Each name exactly, whole and with its case: a name of another case,
      // one it begins or one that begins it names another node.
      {"data", "\\\\data", "(none)"},  {"Data", "\\\\Data", "(none)"},
      {"DATA", "(none)", "(none)"},      {"Dat", "(none)", "(none)"},
      {"Extras", "(none)", "(none)"},    {"Ext", "(none)", "(none)"},
      {"a/B", "(none)", "(none)"},       {"A/b", "(none)", "(none)"},
      {"A/B/C.XML", "(none)", "(none)"}, {"A/B/c.xml", "(none)", "\\\\A\\B\\c.xml"},
      {"A/B/c.xm", "(none)", "(none)"},  {"A/B/c.xml.bak", "(none)", "(none)"},
  };
  for (const CPathCase& c : cases) {
    const SDDI::TCatalogFolderPtr found = finder_.findFolder(catalog_.root(), c.path);
    const std::string folderPath =
        found.get() == catalog_.root().get() ? "\\" : pathOf(found.get());
    EXPECT_EQ(folderPath, c.folder) << '"' << c.path << '"';
    EXPECT_EQ(pathOf(finder_.findEntry(catalog_.root(), c.path).get()), c.entry)
        << '"' << c.path << '"';
  }
}

TEST_F(CatalogEntryFinder, LetsTheListingsGoOnceItHasLooked) {
  const int loads = catalog_.stats().loads;
  const SDDI::TCatalogEntryPtr found = finder_.findEntry(catalog_.root(), "A/d.xml");
  ASSERT_FALSE(found.isNull());
  EXPECT_EQ(catalog_.stats().loads, loads + 2) << "the root and A";
  (void)catalog_.child("A");
  EXPECT_EQ(catalog_.stats().loads, loads + 3) << "the root listed anew";
  EXPECT_EQ(found->getParent()->getName(), "A") << "the found entry keeps its parent";
}

// ---- changes ----

TEST(EntryChange, StopsAtARefusedRenameWithTheEarlierPropertiesApplied) {
  CMemoryCatalog catalog({entry("a.xml")}, /*renames=*/false);
  const SDDI::TCatalogEntryPtr old(static_cast<CCatalogEntry*>(catalog.child("a.xml").get()));
  SDD::CEntryChange change;
  const SDDI::TCatalogEntryPtr changed = change.change(
      old, properties({longProperty(PARI::VYX_PERSISTENT_OBJECT_ID, 7), nameProperty("b.xml"),
                       longProperty(PARI::VYX_FEATURE_LONG_VALUE, 9)}));
  EXPECT_TRUE(changed.isNull());
  EXPECT_EQ(catalog.stats().renames, 1);
  EXPECT_EQ(catalog.stats().stores, 0);
  const CRcPtr<CCatalogNode> fresh = catalog.root()->getChildNodeFactory()->getChildren().front();
  EXPECT_TRUE(fresh->hasProperty(PARI::VYX_PERSISTENT_OBJECT_ID)) << "id 45, before the name";
  EXPECT_FALSE(fresh->hasProperty(PARI::VYX_FEATURE_LONG_VALUE)) << "id 236, after it";
}

TEST(EntryChange, AnswersTheFreshlyLoadedEntryMadeDurable) {
  CMemoryCatalog catalog({entry("a.xml")});
  const SDDI::TCatalogEntryPtr old(static_cast<CCatalogEntry*>(catalog.child("a.xml").get()));
  SDD::CEntryChange change;
  const SDDI::TCatalogEntryPtr changed =
      change.change(old, properties({longProperty(PARI::VYX_PERSISTENT_OBJECT_ID, 7),
                                     longProperty(PARI::VYX_FEATURE_LONG_VALUE, 9)}));
  ASSERT_FALSE(changed.isNull());
  EXPECT_NE(changed.get(), old.get());
  EXPECT_EQ(changed->getName(), "a.xml");
  EXPECT_EQ(
      changed->getProperty(PARI::VYX_FEATURE_LONG_VALUE)->getValue(PARI::TEMP, true)->getLong(), 9);
  EXPECT_TRUE(changed->hasProperty(PARI::VYX_PERSISTENT_OBJECT_ID));
  EXPECT_EQ(catalog.stats().stores, 1);
  EXPECT_TRUE(catalog.stats().storedUnderLock);
}

TEST(EntryChange, RenamesThroughTheFactory) {
  CMemoryCatalog catalog({entry("a.xml")}, /*renames=*/true);
  const SDDI::TCatalogEntryPtr old(static_cast<CCatalogEntry*>(catalog.child("a.xml").get()));
  SDD::CEntryChange change;
  const SDDI::TCatalogEntryPtr changed = change.change(old, properties({nameProperty("b.xml")}));
  ASSERT_FALSE(changed.isNull());
  EXPECT_EQ(changed->getName(), "b.xml");
  EXPECT_EQ(catalog.specs().front().name, "b.xml");
}

TEST(EntryChange, NeverRenamesToANameThatCouldLeaveTheDevice) {
  vyxtest::CTraceCapture trace;
  CMemoryCatalog catalog({entry("a.xml")}, /*renames=*/true);
  const SDDI::TCatalogEntryPtr old(static_cast<CCatalogEntry*>(catalog.child("a.xml").get()));
  SDD::CEntryChange change;
  EXPECT_TRUE(change.change(old, properties({nameProperty("..\\..\\EEPROM")})).isNull());
  EXPECT_EQ(catalog.stats().renames, 0);
  EXPECT_EQ(catalog.specs().front().name, "a.xml");
  EXPECT_EQ(trace.count("CEntryChange: refused the name \"..\\..\\EEPROM\""), 1u);
}

TEST(EntryChange, ChangesNothingForNothingOrNobody) {
  CMemoryCatalog catalog({entry("a.xml")});
  const SDDI::TCatalogEntryPtr old(static_cast<CCatalogEntry*>(catalog.child("a.xml").get()));
  const int loads = catalog.stats().loads;
  SDD::CEntryChange change;
  EXPECT_TRUE(change.change(old, {}).isNull());
  EXPECT_TRUE(change.change(old, properties({})).isNull());
  EXPECT_EQ(catalog.stats().loads, loads) << "not even listed anew";
  catalog.specs().clear();
  EXPECT_TRUE(
      change.change(old, properties({longProperty(PARI::VYX_FEATURE_LONG_VALUE, 1)})).isNull())
      << "no child of the name any more";
  EXPECT_EQ(catalog.stats().stores, 0);
}

TEST(EntryChange, FindsTheEntryUnderAnotherCase) {
  CMemoryCatalog catalog({entry("a.xml")});
  const SDDI::TCatalogEntryPtr other(new CCatalogEntry("A.XML", catalog.root().get()));
  SDD::CEntryChange change;
  const SDDI::TCatalogEntryPtr changed =
      change.change(other, properties({longProperty(PARI::VYX_FEATURE_LONG_VALUE, 1)}));
  ASSERT_FALSE(changed.isNull());
  EXPECT_EQ(changed->getName(), "a.xml");
}

TEST(EntryChange, AnswersNothingWhenTheChangeCannotBeMadeDurable) {
  CMemoryCatalog catalog({entry("a.xml")}, /*renames=*/false, /*stores=*/false);
  const SDDI::TCatalogEntryPtr old(static_cast<CCatalogEntry*>(catalog.child("a.xml").get()));
  SDD::CEntryChange change;
  EXPECT_TRUE(
      change.change(old, properties({longProperty(PARI::VYX_FEATURE_LONG_VALUE, 1)})).isNull());
  EXPECT_EQ(catalog.stats().stores, 1);
}

TEST(FolderChange, AnswersTheFreshlyLoadedFolder) {
  CMemoryCatalog catalog({folder("X", {}), entry("X.xml")});
  const SDDI::TCatalogFolderPtr old(static_cast<CCatalogFolder*>(catalog.child("X").get()));
  SDD::CFolderChange change;
  const SDDI::TCatalogFolderPtr changed =
      change.change(old, properties({longProperty(PARI::VYX_FEATURE_LONG_VALUE, 4)}));
  ASSERT_FALSE(changed.isNull());
  EXPECT_NE(changed.get(), old.get());
  EXPECT_EQ(changed->getName(), "X");
  EXPECT_TRUE(changed->hasProperty(PARI::VYX_FEATURE_LONG_VALUE));
  EXPECT_EQ(catalog.stats().stores, 1);
}

TEST(FolderChange, RefusesANameAmongTheProperties) {
  vyxtest::CTraceCapture trace;
  CMemoryCatalog catalog({folder("X", {})}, /*renames=*/true);
  const SDDI::TCatalogFolderPtr old(static_cast<CCatalogFolder*>(catalog.child("X").get()));
  SDD::CFolderChange change;
  EXPECT_TRUE(change
                  .change(old, properties({longProperty(PARI::VYX_PERSISTENT_OBJECT_ID, 3),
                                           nameProperty("Y")}))
                  .isNull());
  EXPECT_EQ(catalog.stats().renames, 0);
  EXPECT_EQ(catalog.stats().stores, 0);
  EXPECT_EQ(trace.count("CFolderChange: \"X\" is not renamed through its properties"), 1u);
}

}  // namespace
}  // namespace catalog_visitors_test
