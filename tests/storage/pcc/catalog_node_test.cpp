// Catalog nodes: lookup by name and path, ordered listings, properties on
// demand, the walker, feature values, the stored form, and the life of
// nodes under their two counts.
#include "storage/pcc/catalog_node.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "storage/pcc/catalog_walker.h"
#include "storage/pcc/pcc_utils.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"

namespace catalog_node_test {
namespace {

using MMU::CRcPtr;
using MMU::CRcPtrConst;
using PARI::CParameter;
using PARI::CVariant;
using PCC::CCatalogEntry;
using PCC::CCatalogFolder;
using PCC::CCatalogNode;

using TParameter = CRcPtrConst<CParameter>;

// Hands the new parameter straight to a counted pointer, so a test can pass the result on without
// freeing it.
TParameter longProperty(std::int32_t id, std::int32_t value) {
  return TParameter(new CParameter(id, new CVariant(value)));
}

// What a child of a memory catalog is made of.
struct CChildSpec {
  std::string name;
  // Decides which kind of node getChildren makes; the children below matter for a folder and the
  // properties are served by the factory of the folder around it.
  bool folder = false;
  // Long properties the device holds for it, loaded on demand.
  std::vector<std::pair<std::int32_t, std::int32_t>> properties;
  std::vector<CChildSpec> children;
};

using TProperties = std::vector<std::pair<std::int32_t, std::int32_t>>;

CChildSpec entry(const char* name, TProperties properties = {}) {
  return {name, false, std::move(properties), {}};
}
CChildSpec folder(const char* name, std::vector<CChildSpec> children) {
  return {name, true, {}, std::move(children)};
}

// How often the memory catalogs loaded and unloaded their children, asked
// for properties, and went.
struct CCatalogLog {
  // Raised when a factory lists its specs, so a folder that is unloaded and asked again counts
  // twice.
  int loads = 0;
  int unloads = 0;
  int propertyRequests = 0;
  int factoriesGone = 0;
};

// A device's catalog held in memory: lists its children from specs when
// first asked, and again after unloading them.
class CMemoryNodes final : public PCC::IChildNodeFactory {
 public:
  // The log is held by reference and shared with the factories of sub-folders, so it has to
  // outlive the whole tree.
  CMemoryNodes(std::vector<CChildSpec> specs, CCatalogLog& log)
      : specs_(std::move(specs)), log_(log) {}
  ~CMemoryNodes() override {
    // Gives up the list's references before the factory is counted as gone, so a test that sees
    // the count also sees the released nodes.
    unloadChildren();
    ++log_.factoriesGone;
  }

  void loadProperty(const CCatalogNode& node, PARI::CRwParamSet& properties,
                    std::int32_t id) override {
    // Counted before the search, so a request for a property that nobody has is counted as well.
    ++log_.propertyRequests;
    for (const CChildSpec& spec : specs_) {
      // Nodes are matched to specs by name alone: a node renamed after loading would no longer
      // find its properties.
      if (spec.name != node.getName()) continue;
      for (const auto& [key, value] : spec.properties) {
        // kAllProperties takes each property of the spec, any other id just the one equal to it.
        if (id == PCC::kAllProperties || id == key) {
          properties.addParameter(new CParameter(key, new CVariant(value)));
        }
      }
    }
  }
  CRcPtr<CCatalogEntry> createEntry(const std::string& name, const PARI::IParameterSet&) override {
    return createEntry(name);
  }
  CRcPtr<CCatalogEntry> createEntry(const std::string& name) override {
    const BTI::CMutexGuard guard(getMutex());
    auto* entry = new CCatalogEntry(name, owner_);
    // The list takes its reference first, then the returned pointer takes the caller's. The node
    // therefore stays in the list when the caller lets go.
    list(entry);
    return CRcPtr<CCatalogEntry>(entry);
  }
  CRcPtr<CCatalogFolder> createFolder(const std::string& name) override {
    const BTI::CMutexGuard guard(getMutex());
    // A new folder gets a factory without specs, so it starts empty but reports to the same log.
    auto* folder = new CCatalogFolder(name, owner_, new CMemoryNodes({}, log_));
    list(folder);
    return CRcPtr<CCatalogFolder>(folder);
  }
  TChildren& getChildren() override {
    const BTI::CMutexGuard guard(getMutex());
    // The specs are turned into nodes on the first call; later calls return the same nodes until
    // unloadChildren clears the flag.
    if (!loaded_) {
      loaded_ = true;
      ++log_.loads;
      for (const CChildSpec& spec : specs_) {
        if (spec.folder) {
          // The children get owner_ as their parent, so setOwnerFolder has to run before the first
          // listing.
          list(new CCatalogFolder(spec.name, owner_, new CMemoryNodes(spec.children, log_)));
        } else {
          list(new CCatalogEntry(spec.name, owner_));
        }
      }
    }
    return children_;
  }
  void unloadChildren() override {
    const BTI::CMutexGuard guard(getMutex());
    TChildren gone;
    // The list is emptied before any node is released, so code that runs during a release cannot
    // find nodes that are already gone.
    gone.swap(children_);
    // The check keeps the destructor from counting a second unloading when the children had been
    // unloaded before.
    if (loaded_) ++log_.unloads;
    // The next request lists the specs again. Nodes added through createEntry or createFolder are
    // not among them and do not return.
    loaded_ = false;
    for (CCatalogNode* child : gone) child->release();
  }
  bool removeEntry(const std::string&) override { return false; }
  bool removeFolder(const std::string&) override { return false; }
  void setOwnerFolder(CCatalogFolder* folder) override { owner_ = folder; }
  bool storeCatalog() override { return true; }

 private:
  void list(CCatalogNode* node) {
    // This is the list's own reference; unloadChildren gives it back with release.
    node->addRef();
    children_.push_back(node);
  }

  std::vector<CChildSpec> specs_;
  CCatalogLog& log_;
  CCatalogFolder* owner_ = nullptr;
  TChildren children_;
  bool loaded_ = false;
};

class Catalog : public ::testing::Test {
 protected:
  CRcPtr<CCatalogFolder> makeRoot(std::vector<CChildSpec> children) {
    return CRcPtr<CCatalogFolder>(
        new CCatalogFolder("ROOT", nullptr, new CMemoryNodes(std::move(children), log_)));
  }
  // Every node made by a test has gone when it ends.
  void TearDown() override {
    // The pools are shared by all tests of the process, so a node leaked by one test would also
    // spoil the counts of the next. Nodes held by locals of the test body are gone by now.
    EXPECT_EQ(CCatalogFolder::getPool().getUsedCount(), 0u);
    EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 0u);
  }

  CCatalogLog log_;
};

std::vector<std::string> namesOf(const CCatalogFolder& folder, std::int32_t id, bool ascending) {
  std::vector<CRcPtrConst<CCatalogNode>> children;
  folder.listChildren(id, ascending, children);
  std::vector<std::string> names;
  for (const auto& child : children) names.push_back(child->getName());
  return names;
}

// ---- lookup ----

TEST_F(Catalog, PathsNameChildrenBySlashAndStopAtAnEntry) {
  const auto root = makeRoot({folder("a", {entry("b"), folder("c", {entry("d")})}), entry("x"), entry("a")});
  struct Case {
    const char* path;
    const char* found;  // its name, or none
  };
  // "x/y" gives "x" because an entry ends the search and the rest is ignored. "a/" finds nothing,
  // as no child has an empty name, and "A/b" fails because the lookup heeds case.
  constexpr std::array<Case, 8> kCases{{
      {"a/b", "b"},
      {"a/c/d", "d"},
      {"b", nullptr},
      {"a/", nullptr},
      {"a", "a"},
      {"x/y", "x"},
      {"A/b", nullptr},
      {"", nullptr},
  }};
  for (const Case& c : kCases) {
    // The cast selects the const overload, so both versions of find are checked against each
    // other.
    const CRcPtrConst<CCatalogNode> found = static_cast<const CCatalogFolder&>(*root).find(c.path);
    const CRcPtr<CCatalogNode> modifiable = root->find(c.path);
    if (c.found == nullptr) {
      EXPECT_TRUE(found.isNull()) << c.path;
      EXPECT_TRUE(modifiable.isNull()) << c.path;
    } else {
      ASSERT_FALSE(found.isNull()) << c.path;
      EXPECT_EQ(found->getName(), c.found) << c.path;
      EXPECT_EQ(found.get(), modifiable.get()) << c.path;
    }
  }
  EXPECT_FALSE(root->findChild("a")->isEntry()) << "the first of two of one name";
  // Counts direct children: the folder "a", "x" and the entry "a", but nothing inside the folder.
  EXPECT_EQ(root->getChildCount(), 3);
  EXPECT_TRUE(root->hasSubFolders());
}

TEST_F(Catalog, FolderPathsJoinTheAncestorsByBackslashes) {
  const auto root = makeRoot({folder("a", {entry("b"), folder("c", {entry("d")})}), entry("x")});
  std::string path = "stale";
  // The old text must be overwritten even when the answer is empty, as it is for a node without a
  // parent.
  root->getFolderPath(path);
  EXPECT_EQ(path, "");
  root->find("x")->getFolderPath(path);
  EXPECT_EQ(path, "ROOT");
  root->find("a/c/d")->getFolderPath(path);
  // The path names the folders above the node and leaves out the node itself. It uses backslashes,
  // while find takes slashes.
  EXPECT_EQ(path, "ROOT\\a\\c");
  EXPECT_EQ(root->find("a/c/d")->getParent()->getName(), "c");
  EXPECT_TRUE(root->getParent().isNull());
}

// ---- order ----

TEST_F(Catalog, ListingsKeepTheStoredOrderOrSortByAProperty) {
  const auto root = makeRoot({
      entry("beta", {{PARI::VYX_CATALOG_NODE_INDEX, 2}, {300, 5}}),
      entry("Alpha", {{PARI::VYX_CATALOG_NODE_INDEX, 3}}),
      entry("gamma", {{PARI::VYX_CATALOG_NODE_INDEX, 1}, {300, 4}}),
      entry("ALPHA2", {{PARI::VYX_CATALOG_NODE_INDEX, 4}, {300, 6}}),
  });
  struct Case {
    std::int32_t id;
    bool ascending;
    std::vector<std::string> names;
  };
  // Ascending by VYX_CATALOG_NODE_INDEX gives the stored order untouched, although the indexes
  // there run 2, 3, 1, 4. Descending really sorts, to 4, 3, 2, 1. By name, case is ignored, so
  // "Alpha" precedes "ALPHA2" as its shorter beginning.
  const std::array<Case, 7> kCases{{
      {PCC::kAllProperties, true, {"beta", "Alpha", "gamma", "ALPHA2"}},
      {PCC::kAllProperties, false, {"beta", "Alpha", "gamma", "ALPHA2"}},
      {PARI::VYX_CATALOG_NODE_INDEX, true, {"beta", "Alpha", "gamma", "ALPHA2"}},
      {PARI::VYX_CATALOG_NODE_INDEX, false, {"ALPHA2", "Alpha", "beta", "gamma"}},
      {PARI::VYX_CATALOG_NODE_NAME, true, {"Alpha", "ALPHA2", "beta", "gamma"}},
      {PARI::VYX_CATALOG_NODE_NAME, false, {"gamma", "beta", "ALPHA2", "Alpha"}},
      // Only some have property 300: those without come first ascending.
      {300, true, {"Alpha", "gamma", "beta", "ALPHA2"}},
  }};
  for (const Case& c : kCases) {
    EXPECT_EQ(namesOf(*root, c.id, c.ascending), c.names) << c.id << " " << c.ascending;
  }
  const auto descending = namesOf(*root, 300, false);
  EXPECT_EQ(descending.back(), "Alpha") << "and last descending";
  // Names that differ only in case are equal keys.
  EXPECT_FALSE(PCC::CCatalogNodeCompare(PARI::VYX_CATALOG_NODE_NAME, true)
                   .isLess(root->findChild("Alpha").get(), root->findChild("Alpha").get()));
}

TEST_F(Catalog, SortingTheStoredListIsSkippedForNoPropertyAndForTheLastOrder) {
  const auto root = makeRoot({entry("b", {{300, 1}}), entry("a", {{300, 2}})});
  root->sortChildren(PCC::kAllProperties, true);
  EXPECT_EQ(namesOf(*root, PCC::kAllProperties, true), (std::vector<std::string>{"b", "a"}));
  root->sortChildren(PARI::VYX_CATALOG_NODE_NAME, true);
  EXPECT_EQ(namesOf(*root, PCC::kAllProperties, true), (std::vector<std::string>{"a", "b"}));
  // Already in this order, since "a" has 2 and "b" has 1, so the listing does not change, but the
  // folder now remembers this as its last order.
  root->sortChildren(300, false);
  EXPECT_EQ(namesOf(*root, PCC::kAllProperties, true), (std::vector<std::string>{"a", "b"}));
  // The list changes behind the folder's back; the same order is not made
  // again.
  root->getChildNodeFactory()->unloadChildren();
  // The reloaded list runs b, a again. A real sort would put "a" with 2 first, so the order b, a
  // shows that the call did nothing.
  root->sortChildren(300, false);
  EXPECT_EQ(namesOf(*root, PCC::kAllProperties, true), (std::vector<std::string>{"b", "a"}));
}

// ---- properties ----

TEST_F(Catalog, NameSizeAndReadOnlyAreTheNodesOwnWhateverTheSetHolds) {
  const auto root = makeRoot({entry("file", {{PARI::VYX_CATALOG_NODE_NAME, 1}})});
  const CRcPtr<CCatalogNode> file = root->findChild("file");
  // Stores a competing value under the name's id; the answer below must still come from the node's
  // own name.
  file->setProperty(TParameter(new CParameter(PARI::VYX_CATALOG_NODE_NAME, new CVariant("other"))));
  file->setName("renamed");
  file->setSize(1234);
  EXPECT_EQ(file->getProperty(PARI::VYX_CATALOG_NODE_NAME)->getValue(PARI::TEMP, true)->getString(),
            "renamed");
  EXPECT_EQ(file->getProperty(PARI::VYX_CATALOG_NODE_SIZE)->getValue(PARI::TEMP, true)->getLong(),
            1234);
  EXPECT_FALSE(file->getProperty(PARI::VYX_CATALOG_IS_READ_ONLY)->getValue(PARI::TEMP, true)->getBool());
  EXPECT_FALSE(file->isReadOnly());
  // The default is false, so setting it again adds no parameter to the set.
  file->setReadOnly(false);
  EXPECT_FALSE(file->hasProperty(PARI::VYX_CATALOG_IS_READ_ONLY)) << "nothing stored";
  file->setReadOnly(true);
  EXPECT_TRUE(file->isReadOnly());
  EXPECT_TRUE(file->hasProperty(PARI::VYX_CATALOG_IS_READ_ONLY));
}

TEST_F(Catalog, PropertiesAreAskedOfTheDeviceOnlyWhileTheSetLacksThem) {
  const auto root = makeRoot({entry("file", {{300, 7}, {301, 8}})});
  const CRcPtr<CCatalogNode> file = root->findChild("file");
  EXPECT_EQ(file->getProperty(300)->getValue(PARI::TEMP, true)->getLong(), 7);
  EXPECT_EQ(log_.propertyRequests, 1);
  EXPECT_TRUE(file->hasProperty(300));
  EXPECT_EQ(log_.propertyRequests, 1) << "held now";
  EXPECT_TRUE(file->getProperty(302).isNull());
  // A property that the device lacks is asked for as well, and the empty answer is not an error.
  EXPECT_EQ(log_.propertyRequests, 2);
  const PARI::CReadParamSet all = file->getProperties();
  // Property 300 was already held when the device delivered it again, and it still counts once.
  EXPECT_EQ(all.size(), 2);
  EXPECT_EQ(log_.propertyRequests, 3) << "all of them, always asked";
}

TEST_F(Catalog, ANodeMatchesASetWhoseEveryParameterItHoldsEqually) {
  const auto root = makeRoot({entry("file", {{300, 7}, {301, 8}})});
  const CRcPtr<CCatalogNode> file = root->findChild("file");
  PARI::CReadParamSet filter;
  EXPECT_TRUE(file->matches(filter)) << "an empty set";
  filter.addParameterRc(longProperty(300, 7));
  EXPECT_TRUE(file->matches(filter));
  filter.addParameterRc(longProperty(301, 9));
  EXPECT_FALSE(file->matches(filter));
  filter.addParameterRc(longProperty(301, 8));
  filter.addParameterRc(longProperty(302, 1));
  EXPECT_FALSE(file->matches(filter)) << "a property it lacks";
}

TEST_F(Catalog, ACopiedEntryKeepsNameAndPropertiesButNoPlace) {
  const auto root = makeRoot({entry("file", {{300, 7}})});
  const CRcPtr<CCatalogNode> file = root->findChild("file");
  file->setSize(9);
  file->setObjectId(4);
  file->setFlag(1);
  (void)file->getProperty(300);
  // Property 300 was loaded just before, so it is in the set that the copy takes over. The cast
  // holds because the spec made an entry.
  const CRcPtr<CCatalogEntry> copy(static_cast<CCatalogEntry*>(file.get())->clone());
  EXPECT_EQ(copy->getName(), "file");
  EXPECT_EQ(copy->getProperty(300)->getValue(PARI::TEMP, true)->getLong(), 7);
  EXPECT_TRUE(copy->getParent().isNull());
  EXPECT_EQ(copy->getSize(), 0);
  EXPECT_EQ(copy->getObjectId(), 0);
  EXPECT_FALSE(copy->hasFlag(1));
  EXPECT_TRUE(file->hasFlag(1));
}

// ---- the walker and visitors ----

TEST_F(Catalog, TheWalkerFindsTheFirstMatchingEntryDepthFirst) {
  const auto root = makeRoot({
      folder("sub", {entry("deep", {{300, 1}, {301, 2}})}),
      entry("top", {{300, 1}}),
      entry("last", {{300, 3}, {301, 2}}),
  });
  PCC::CCatalogWalker walker;
  // "top" has the same value but comes after the folder "sub", whose inside is searched first.
  EXPECT_EQ(walker.collect(root, longProperty(300, 1))->getName(), "deep");
  EXPECT_EQ(walker.collect(root, longProperty(300, 3))->getName(), "last");
  EXPECT_TRUE(walker.collect(root, longProperty(300, 9)).isNull());
  PARI::CReadParamSet filter;
  EXPECT_TRUE(walker.collect(root, filter).isNull()) << "an empty set finds nothing";
  filter.addParameterRc(longProperty(301, 2));
  filter.addParameterRc(longProperty(300, 3));
  // "deep" has 301 = 2 as well but fails on 300 = 3, so the whole set has to match and not just
  // one parameter.
  EXPECT_EQ(walker.collect(root, filter)->getName(), "last");
}

TEST_F(Catalog, VisitorsSeeEachNodeAsWhatItIs) {
  struct CNames final : PCC::ICatalogVisitor {
    void visitEntry(const CRcPtr<CCatalogEntry>& entry) override { seen += "e:" + entry->getName(); }
    void visitFolder(const CRcPtr<CCatalogFolder>& folder) override {
      seen += "f:" + folder->getName();
    }
    std::string seen;
  } names;
  const auto root = makeRoot({entry("file")});
  root->accept(&names);
  root->findChild("file")->accept(&names);
  EXPECT_EQ(names.seen, "f:ROOTe:file");
  EXPECT_NE(vyxtest::assertionSourceOf([&] { root->accept(static_cast<PCC::ICatalogVisitor*>(nullptr)); }),
            "");
}

// ---- feature values ----

TEST_F(Catalog, AFeatureKeepsItsValueInThePropertyItsTypeNames) {
  const auto root = makeRoot({entry("feature")});
  const CRcPtr<CCatalogNode> feature = root->findChild("feature");
  // Checked before the loop gives the feature a type, as a missing type is an assertion while an
  // unknown one is answered with null.
  EXPECT_NE(vyxtest::assertionSourceOf([&] { (void)PCC::CPccUtils::getFeatureValue(feature); }), "")
      << "a feature without a type";
  struct Case {
    std::int32_t type;
    std::int32_t property;  // -1: none
  };
  constexpr std::array<Case, 8> kCases{{
      {1, PARI::VYX_FEATURE_LONG_VALUE},
      {3, PARI::VYX_FEATURE_LONG_VALUE},
      {2, PARI::VYX_FEATURE_STRING_VALUE},
      {4, PARI::VYX_FEATURE_STRING_VALUE},
      {5, PARI::VYX_FEATURE_BOOL_VALUE},
      {6, PARI::VYX_FEATURE_BOOL_VALUE},
      {0, -1},
      {7, -1},
  }};
  for (const Case& c : kCases) {
    feature->setProperty(longProperty(PARI::VYX_FEATURE_TYPE, c.type));
    // The value differs for each type, so one left by an earlier type cannot pass: types 1 and 3
    // share a property but store 41 and 43.
    const CVariant value(std::int32_t{40 + c.type});
    PCC::CPccUtils::setFeatureValue(feature, &value);
    const TParameter found = PCC::CPccUtils::getFeatureValue(feature);
    if (c.property < 0) {
      // The values stored for types 1 to 6 are still on the node at this point; the type alone
      // makes the answer null.
      EXPECT_TRUE(found.isNull()) << c.type;
      continue;
    }
    ASSERT_FALSE(found.isNull()) << c.type;
    EXPECT_EQ(found->getId(), c.property);
    // The number comes back unchanged from the text and boolean properties too: type 5 keeps 45,
    // so the value is stored without being converted.
    EXPECT_EQ(found->getValue(PARI::TEMP, true)->getLong(), 40 + c.type);
  }
  EXPECT_TRUE(PCC::CPccUtils::getFeatureValue(CRcPtr<CCatalogNode>()).isNull());
}

// ---- stored form ----

TEST_F(Catalog, AFolderIsStoredWithItsNamePropertiesAndFolderId) {
  const auto root = makeRoot({});
  root->setObjectId(12);
  root->setProperty(longProperty(300, 5));
  const std::string xml = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, *root);
  EXPECT_NE(xml.find("CatalogFolder"), std::string::npos) << xml;
  EXPECT_NE(xml.find("ROOT"), std::string::npos) << xml;
  EXPECT_NE(xml.find("FolderId"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Properties"), std::string::npos) << xml;
  const auto copy = makeRoot({});
  EXPECT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, xml, *copy), SERI::eStateOk);
  EXPECT_EQ(copy->getName(), "ROOT");
  EXPECT_EQ(copy->getObjectId(), 12);
  EXPECT_TRUE(copy->hasProperty(300));
}

// ---- life ----

TEST_F(Catalog, AHeldFolderKeepsItsChildrenLoaded) {
  const auto root = makeRoot({entry("a"), entry("b")});
  EXPECT_EQ(root->getChildCount(), 2);
  { const CRcPtr<CCatalogNode> a = root->findChild("a"); }
  // Releasing the only outside pointer to "a" causes no second load, because the folder's list
  // still refers to it.
  EXPECT_EQ(log_.loads, 1);
  EXPECT_EQ(log_.unloads, 0);
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 2u);
}

TEST_F(Catalog, TheLastUserOfAFolderLetsItsUnheldSubtreeGo) {
  auto root = makeRoot({folder("a", {entry("b")}), entry("c")});
  (void)root->find("a/b");
  EXPECT_EQ(CCatalogFolder::getPool().getUsedCount(), 2u);
  root = CRcPtr<CCatalogFolder>();
  // One factory for the root and one for the folder "a"; each goes with its folder.
  EXPECT_EQ(log_.factoriesGone, 2);
  EXPECT_EQ(CCatalogFolder::getPool().getUsedCount(), 0u);
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 0u);
}

// A child held by a user keeps its folder, and the chain above it, alive
// through its link; the rest of the tree goes. The last link given up lets
// the chain go.
TEST_F(Catalog, AHeldChildKeepsItsAncestorsAliveThroughItsLink) {
  auto root = makeRoot({folder("a", {entry("b"), entry("other")}), entry("c")});
  CRcPtr<CCatalogNode> b = root->find("a/b");
  // Drops the last pointer to the root. The entries "c" and "other" go at once, but both folders
  // stay because "b" links to "a" and "a" to the root.
  root = CRcPtr<CCatalogFolder>();
  EXPECT_EQ(log_.factoriesGone, 0);
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 1u) << "only b is left of the entries";
  std::string path;
  b->getFolderPath(path);
  EXPECT_EQ(path, "ROOT\\a");
  {
    const CRcPtrConst<CCatalogFolder> a = b->getParent();
    EXPECT_EQ(a->getChildCount(), 2) << "listed again when asked";
    // The held "b" plus a new "b" and a new "other": listing again makes fresh nodes and does not
    // take up the held one.
    EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 3u);
  }
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 1u) << "let go again with its last user";
  b = CRcPtr<CCatalogNode>();
  EXPECT_EQ(log_.factoriesGone, 2);
}

TEST_F(Catalog, ASnapshotKeepsItsChildrenAfterTheFolderUnloadedThem) {
  const auto root = makeRoot({entry("a"), entry("b")});
  CCatalogFolder::CCatalogConstIterator children = root->getChildren(PCC::kAllProperties, true);
  root->getChildNodeFactory()->unloadChildren();
  // The folder's list is gone, so these two nodes live through the iterator's references alone.
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 2u);
  std::vector<std::string> names;
  while (root->hasNextChild(children)) names.push_back(root->nextChild(children)->getName());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(root->nextChild(children).isNull());
  // A copy takes references of its own, so clearing the original below frees nothing.
  CCatalogFolder::CCatalogConstIterator copy = children;
  children = CCatalogFolder::CCatalogConstIterator();
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 2u) << "the copy holds them";
  copy = CCatalogFolder::CCatalogConstIterator();
  EXPECT_EQ(CCatalogEntry::getPool().getUsedCount(), 0u);
}

// The last user of a folder and the last user of its last linked child let
// go on two threads at once: the folder goes exactly once.
TEST_F(Catalog, AFolderAndItsLastChildLetGoAtOnceOnTwoThreads) {
  for (int round = 0; round < 200; ++round) {
    auto root = makeRoot({entry("a")});
    CRcPtr<CCatalogNode> a = root->findChild("a");
    root->getChildNodeFactory()->unloadChildren();  // only the link holds the folder then
    std::atomic<int> ready{0};
    const auto letGo = [&ready](auto& pointer) {
      ++ready;
      // Each thread waits here until the other has arrived, so the two releases fall as close
      // together as possible. Repeating this 200 times varies which one comes last.
      while (ready.load() < 2) {
      }
      // The parameter is a reference, so its type is stripped to the pointer class before an empty
      // one is made and assigned.
      pointer = std::remove_reference_t<decltype(pointer)>();
    };
    std::thread user([&] { letGo(root); });
    std::thread child([&] { letGo(a); });
    user.join();
    child.join();
    ASSERT_EQ(CCatalogFolder::getPool().getUsedCount(), 0u) << round;
  }
  EXPECT_EQ(log_.factoriesGone, 200);
}

// Counting the children while another thread adds one reads the list under
// the folder's mutex (a thread sanitizer sees the race otherwise).
TEST_F(Catalog, ChildrenAreCountedWhileAnotherThreadAddsOne) {
  auto root = makeRoot({});
  constexpr int kAdded = 200;
  std::atomic<bool> done{false};
  std::thread adder([&] {
    for (int i = 0; i < kAdded; ++i) root->getChildNodeFactory()->createEntry("e" + std::to_string(i));
    // Set after the last addition, so the counting loop below overlaps the whole run of additions
    // and then ends.
    done.store(true);
  });
  std::int32_t last = 0;
  while (!done.load()) {
    const std::int32_t now = root->getChildCount();
    // Nothing is removed meanwhile, so a smaller number than before would mean a list read in the
    // middle of a change.
    EXPECT_GE(now, last);
    last = now;
  }
  adder.join();
  EXPECT_EQ(root->getChildCount(), kAdded);
}

}  // namespace
}  // namespace catalog_node_test
