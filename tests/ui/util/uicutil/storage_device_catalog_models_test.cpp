// The catalog's presentation models: node labels and thumbnails, the
// listing's states, the device's free space and state, filter counts, folder
// names and the way up, on the catalog's test bed.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "ui/util/uicutil/storage_device_catalog_fixture.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace storage_device_catalog_models_test {
namespace {

using vyxtest::CScriptedDevice;
using vyxtest::StorageDeviceCatalogTest;
using vyxtest::TLines;
using vyxtest::addEntry;
using vyxtest::boolProperty;
using vyxtest::bytesProperty;
using vyxtest::longProperty;
using vyxtest::nameOf;
using vyxtest::textProperty;

using Catalog = UICUtil::CUIStorageDeviceCatalog;
using NodeModel = Catalog::CNodePresentationModel;

// Null text and empty text both come back as "", so a test that uses this cannot tell the two
// apart.
std::string textOf(UIF::CUIFPresentationModel& model) {
  const char* text = model.getTextProvider()->getText();
  return text == nullptr ? std::string() : text;
}

PARI::TParameterPtr floatProperty(std::int32_t id, float value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

// Adds node models that a test makes and holds itself, beside those the catalog hands out by
// position.
class CatalogModelsTest : public StorageDeviceCatalogTest {
 public:
  // A node model the test holds, over an entry of the root.
  std::unique_ptr<NodeModel, void (*)(NodeModel*)> modelOf(const SDDI::TCatalogEntryPtr& entry,
                                                           std::int32_t label = PCC::kPropertyName) {
    // The model is reference counted: the test takes one reference here and the deleter gives it
    // back with release() instead of deleting. As the pointer is a unique_ptr, this also happens
    // when an ASSERT leaves the test early.
    auto* model = new NodeModel(catalog_, TCatalogNodePtr(entry.get()), 0);
    model->setLabelPropertyId(label);
    model->addRef();
    return {model, [](NodeModel* held) { held->release(); }};
  }
  using TCatalogNodePtr = UICUtil::TCatalogNodeConstPtr;
  // Positions travel as float values, as in the catalog's other value calls. The result is
  // dereferenced unchecked, so the position must be a listed one.
  UIF::CUIFPresentationModel& nodeAt(std::int32_t position) { return *catalog_->getModelForValue(float(position)); }
};

TEST(CatalogNodeName, LosesAFourCharacterExtensionOnlyWhenItIsLongEnough) {
  struct Case {
    const char* name;
    const char* shown;
  };
  // Four characters go when the name is longer than four and the fourth from the end is a dot.
  // "a.exp" has five and becomes "a"; ".exp" has exactly four and would be left empty, so it
  // stays; in "ab.cd" the fourth from the end is "b", so it stays too.
  constexpr std::array kCases{Case{"a.exp", "a"}, Case{"Wave1.exp", "Wave1"}, Case{".exp", ".exp"},
                              Case{"ab.cd", "ab.cd"}, Case{"abcdefg", "abcdefg"}};
  for (const Case& c : kCases) EXPECT_EQ(NodeModel::getNameWithoutExtension(c.name), c.shown) << c.name;
}

TEST_F(CatalogModelsTest, LabelsShowTheLabelPropertyByItsType) {
  struct Case {
    const char* name;
    std::int32_t label;
    PARI::TParameterPtr property;
    const char* shown;
  };
  // The float gets two decimals, a bool has no text, and neither has a node that lacks the label
  // property or a label of -1. Only a name loses its extension: the text property keeps
  // "Wave.exp". In the UTF-8 name, C3 A9 is U+00E9 and becomes the single byte E9, while D0 96 is
  // U+0416, decimal 1046, which has no such byte and is written as "&#1046;".
  const std::vector<Case> cases{
      {"a.exp", PCC::kPropertyName, nullptr, "a"},
      {"Wave1.exp", PCC::kPropertyName, nullptr, "Wave1"},
      {".exp", PCC::kPropertyName, nullptr, ".exp"},
      // A host's name in UTF-8 is shown in the machine's text.
      {"Caf\xC3\xA9 \xD0\x96.exp", PCC::kPropertyName, nullptr, "Caf\xE9 &#1046;"},
      {"f", 43, floatProperty(43, 1.5f), "1.50"},
      {"l", 43, longProperty(43, 7), "7"},
      {"b", 43, boolProperty(43, true), ""},
      {"none", 43, nullptr, ""},
      {"off", -1, longProperty(43, 7), ""},
      {"t", 43, textProperty(43, "Wave.exp"), "Wave.exp"},
  };
  for (const Case& c : cases) {
    std::vector<PARI::TParameterPtr> properties;
    // A null property in the table means an entry with nothing but its name, so the label lookup
    // has to cope with a missing property.
    if (!c.property.isNull()) properties.push_back(c.property);
    // The entry goes straight into the tree and the model reads the node, so the device need not
    // be opened for this.
    const auto model = modelOf(addEntry(root_, c.name, properties), c.label);
    EXPECT_EQ(textOf(*model), c.shown) << c.name;
    // Made once: the same provider again.
    EXPECT_EQ(model->getTextProvider(), model->getTextProvider());
  }
}

TEST_F(CatalogModelsTest, TheNameStandsInForAMissingThumbnailWhenFlagged) {
  // Both entries carry a value for the label property 43, and only the second has the thumbnail
  // property 44. With the flag set the first shows its name less the extension, "bare", in place
  // of "7"; the second keeps its label "8".
  const auto bare = modelOf(addEntry(root_, "bare.exp", {longProperty(43, 7)}), 43);
  const auto pictured = modelOf(addEntry(root_, "pic.exp", {longProperty(43, 8), bytesProperty(44)}), 43);
  bare->setShowNameIfNoThumbnail(true);
  pictured->setShowNameIfNoThumbnail(true);
  EXPECT_EQ(textOf(*bare), "bare");
  EXPECT_EQ(textOf(*pictured), "8");
  EXPECT_NE(pictured->getBitmapProvider(), nullptr);
  EXPECT_EQ(bare->getBitmapProvider(), nullptr);
}

// The catalog's callback for entries without a stored thumbnail, counting
// how often it is asked; it makes none.
class CCountingThumbnails final : public Catalog::ICatalogCB {
 public:
  void visitEntry(const MMU::CRcPtrConst<PCC::CCatalogEntry>& /*entry*/) override {}
  void visitFolder(const MMU::CRcPtrConst<PCC::CCatalogFolder>& /*folder*/) override {}
  PARI::TParameterConstPtr getThumbnail(SDDI::ILogicDevice* /*device*/, const SDDI::TCatalogFolderPtr& /*folder*/,
                                        const SDDI::TCatalogEntryPtr& /*entry*/) override {
    // Counts the question and answers with a null parameter, which stands for no thumbnail.
    ++asked;
    return {};
  }
  int asked = 0;
};

TEST_F(CatalogModelsTest, AnEntryThatGivesNoThumbnailIsNotReadAgainAtEveryRedraw) {
  CCountingThumbnails thumbnails;
  catalog_->setCatalogCB(&thumbnails);
  // The entry has no property 44, so the model has to turn to the callback for a picture.
  const auto unreadable = modelOf(addEntry(root_, "cut.exp"));
  // With this flag the text also depends on whether there is a thumbnail. Three redraws therefore
  // need the answer six times, for bitmap and text, yet the callback may be asked once: the model
  // has to remember the failure as well as a success.
  unreadable->setShowNameIfNoThumbnail(true);
  for (int redraw = 0; redraw < 3; ++redraw) {
    EXPECT_EQ(unreadable->getBitmapProvider(), nullptr);
    EXPECT_EQ(textOf(*unreadable), "cut");
  }
  EXPECT_EQ(thumbnails.asked, 1);
  // The counting client is a local and is gone by the time TearDown() runs, where the catalog
  // still works with its client while it is being ended. The fixture's own client is put back
  // first.
  catalog_->setCatalogCB(&client_);
}

TEST_F(CatalogModelsTest, TheHelpPageIsTheNodesHelpProperty) {
  // A node without the help property gives a null page, not an empty string, so callers can tell
  // that there is no help.
  const auto helped = modelOf(addEntry(root_, "h", {textProperty(PARI::VYX_HELP, "page7")}));
  const auto plain = modelOf(addEntry(root_, "p"));
  ASSERT_NE(helped->getHelpPage(), nullptr);
  EXPECT_STREQ(helped->getHelpPage(), "page7");
  EXPECT_EQ(plain->getHelpPage(), nullptr);
}

// The cache is shared by the node models and has kThumbnailCacheSize places, taken per model and
// not per entry: all models here stand over the same entry and still fill it. When it is full, the
// thumbnail that came first leaves.
TEST_F(CatalogModelsTest, TheFortySixthThumbnailPushesOutTheOldestAndReleasesIt) {
  const SDDI::TCatalogEntryPtr pictured = addEntry(root_, "pic", {bytesProperty(44)});
  // Taken before the first model exists, so the last check can show that the models gave back the
  // places they took.
  const std::size_t before = NodeModel::getCachedThumbnailCount();
  std::vector<decltype(modelOf(pictured))> models;
  models.push_back(modelOf(pictured));
  UIF::IUIFBitmapProvider* oldest = models.front()->getBitmapProvider();
  ASSERT_NE(oldest, nullptr);
  // The test's own reference keeps the provider alive after it is pushed out, so its count can
  // still be read: 2 while the cache holds it, 1 afterwards.
  oldest->addRef();
  EXPECT_EQ(oldest->getRefCount(), 2);
  // Asked again, the model keeps its decoded thumbnail.
  EXPECT_EQ(models.front()->getBitmapProvider(), oldest);
  // One model is in already, so the loop stops when the cache size is reached exactly and the
  // oldest is still held.
  while (models.size() < NodeModel::kThumbnailCacheSize) {
    models.push_back(modelOf(pictured));
    ASSERT_NE(models.back()->getBitmapProvider(), nullptr);
  }
  EXPECT_EQ(oldest->getRefCount(), 2);
  EXPECT_LE(NodeModel::getCachedThumbnailCount(), NodeModel::kThumbnailCacheSize);
  // One model more than there are places: the oldest loses the cache's reference, and the number
  // of cached thumbnails stays at the limit.
  models.push_back(modelOf(pictured));
  ASSERT_NE(models.back()->getBitmapProvider(), nullptr);
  EXPECT_EQ(oldest->getRefCount(), 1);
  EXPECT_EQ(NodeModel::getCachedThumbnailCount(), NodeModel::kThumbnailCacheSize);
  oldest->release();
  // Models that end take their thumbnails out of the cache, which would otherwise keep pictures
  // nobody shows.
  models.clear();
  EXPECT_EQ(NodeModel::getCachedThumbnailCount(), before);
}

TEST_F(CatalogModelsTest, FoldersArePressedAndTheEnableSetDisablesEntriesOnly) {
  open();
  // a (120 = true), b, c (120 = false), Sub, Void, Three.
  catalog_->setPropertyFilter(boolProperty(120, true));
  // An ASSERT, because the positions used below mean nothing if the listing differs.
  ASSERT_EQ(listed(), (TLines{"a", "b", "c", "Sub", "Void", "Three"}));
  EXPECT_TRUE(nodeAt(0).isEnabled());
  EXPECT_FALSE(nodeAt(2).isEnabled());
  EXPECT_FALSE(nodeAt(1).isEnabled());
  EXPECT_TRUE(nodeAt(3).isEnabled());
  EXPECT_TRUE(nodeAt(3).isPressed());
  EXPECT_FALSE(nodeAt(0).isPressed());
  // The model of a position is kept until the next refresh.
  UIF::CUIFPresentationModel* const first = &nodeAt(0);
  EXPECT_EQ(&nodeAt(0), first);
  // Switching off the catalog itself goes further than the filter and disables folders as well.
  catalog_->setEnabled(false);
  EXPECT_FALSE(nodeAt(3).isEnabled());
}

TEST_F(CatalogModelsTest, TheFreeSpaceIsAPercentageOfTheCapacityFromZeroToAHundred) {
  Catalog::CModelDeviceFreeSpacePercentage* space = catalog_->getModelStorageUsage();
  ASSERT_NE(space, nullptr);
  // No device yet.
  EXPECT_EQ(space->getValue(), 0.0f);
  EXPECT_TRUE(space->isPressed());
  EXPECT_FALSE(space->isEnabled());
  EXPECT_EQ(space->getMax(), 100.0f);
  EXPECT_EQ(space->getMin(), 0.0f);
  open();
  // The scripted device starts with a fifth of its capacity free.
  EXPECT_FLOAT_EQ(space->getValue(), 20.0f);
  EXPECT_TRUE(space->isEnabled());
  struct Case {
    double free;
    double total;
    float shown;
  };
  // 6000 of 5000 would be 120 percent and is cut to 100; -10 of 5000 would be -0.2 and is raised
  // to 0; a capacity of 0 gives 0; 2500 of 5000 is 50.
  constexpr std::array kCases{Case{6000.0, 5000.0, 100.0f}, Case{-10.0, 5000.0, 0.0f}, Case{10.0, 0.0, 0.0f},
                              Case{2500.0, 5000.0, 50.0f}};
  for (const Case& c : kCases) {
    // The value goes 20, 100, 0, 0, 50 through the cases, so in all but the third the old value
    // differs from the new one and shows that the model had not read the device again.
    const float previous = space->getValue();
    device().setSpace(c.free, c.total);
    // Cached until invalidated.
    EXPECT_EQ(space->getValue(), previous);
    space->invalidate();
    EXPECT_FLOAT_EQ(space->getValue(), c.shown) << c.free << " of " << c.total;
  }
}

TEST_F(CatalogModelsTest, EqualFilterParametersShareOneModelThatCountsTheMatchingEntries) {
  open();
  // Each call makes a new parameter object. Getting the same model back shows that parameters are
  // matched by id and value, not by address; the value false gets a model of its own, and a null
  // parameter gets none.
  Catalog::CModelFilterResult* sideways = catalog_->getModelFilterResult(boolProperty(120, true));
  ASSERT_NE(sideways, nullptr);
  EXPECT_EQ(catalog_->getModelFilterResult(boolProperty(120, true)), sideways);
  Catalog::CModelFilterResult* straight = catalog_->getModelFilterResult(boolProperty(120, false));
  EXPECT_NE(straight, sideways);
  EXPECT_EQ(catalog_->getModelFilterResult({}), nullptr);
  // In the root only a has 120 = true: b lacks the property and c has false. The model follows the
  // folder shown, so in the empty "Void" the count drops to 0 and the model is disabled.
  EXPECT_EQ(sideways->getValue(), 1.0f);
  EXPECT_TRUE(sideways->isVisible());
  showFolder("Void");
  EXPECT_EQ(sideways->getValue(), 0.0f);
  EXPECT_FALSE(sideways->isEnabled());
}

TEST_F(CatalogModelsTest, TheFolderNameLookupFindsTheTopLevelFolderIgnoringCase) {
  open();
  // The value is the place of the folder's name in the comma-separated list, counted from 0, or -1
  // when it is not there. With true the model looks at the top-level folder on the path, with
  // false at the folder shown.
  Catalog::CModelFolderNameLookup* top = catalog_->createModelFolderNameLookup("Alpha,sub", true);
  Catalog::CModelFolderNameLookup* here = catalog_->createModelFolderNameLookup("Alpha,sub,INNER", false);
  // The test holds a reference to both models until the release() calls at its end, since it reads
  // them across several folder changes.
  top->addRef();
  here->addRef();
  // The maximum is the number of names, here 2, and not the last place in the list, which is 1.
  EXPECT_EQ(top->getMax(), 2.0f);
  EXPECT_EQ(top->getMin(), -1.0f);
  EXPECT_EQ(top->getValue(), -1.0f);
  showFolder("Sub");
  // "Sub" matches "sub" at place 1 in both lists. One level further down, in "Inner", the first
  // model stays at 1, while the second moves to 2, where "INNER" stands.
  EXPECT_EQ(top->getValue(), 1.0f);
  EXPECT_EQ(here->getValue(), 1.0f);
  catalog_->openFolder(SDDI::TCatalogFolderPtr(
      static_cast<PCC::CCatalogFolder*>(folderNamed("Sub")->findChild("Inner").get())));
  oxf::VirtualClock::drain();
  EXPECT_EQ(top->getValue(), 1.0f);
  EXPECT_EQ(here->getValue(), 2.0f);
  // No device answers to this name, so there is no folder left to look up and the value falls back
  // to -1.
  catalog_->acquireDevice("Nowhere", {}, false);
  oxf::VirtualClock::drain();
  EXPECT_EQ(top->getValue(), -1.0f);
  top->release();
  here->release();
}

TEST_F(CatalogModelsTest, GoToParentIsInvisibleAtTheRootAndShowsTheDepth) {
  Catalog::CGoToParentFolderModel* up = catalog_->getModelDevice();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->getValue(), 0.0f);
  open();
  EXPECT_FALSE(up->isVisible());
  EXPECT_EQ(up->getValue(), 0.0f);
  showFolder("Sub");
  EXPECT_TRUE(up->isVisible());
  EXPECT_EQ(up->getValue(), 1.0f);
  // Writing a value is the request to go up, and the number need not be a depth: 5 from depth 1
  // leads to the root, whose name is a single backslash. The folder is checked once the queue has
  // run.
  up->setValue(5.0f);
  oxf::VirtualClock::drain();
  EXPECT_EQ(nameOf(catalog_->getCurrentFolder().get()), "\\");
  EXPECT_FALSE(up->isVisible());
}

TEST_F(CatalogModelsTest, TheDeviceStateIsSelectedForTheDeviceShown) {
  static const char* const kPersonal = "Personal";
  static const char* const kOther = "Other";
  // Asking twice for one device gives one shared model, and another name gives another. The
  // registered device is enabled before it is shown; selected it becomes only when the catalog
  // shows it.
  Catalog::CModelDeviceState* personal = catalog_->getModelDeviceState(kPersonal);
  EXPECT_EQ(catalog_->getModelDeviceState(kPersonal), personal);
  Catalog::CModelDeviceState* other = catalog_->getModelDeviceState(kOther);
  EXPECT_NE(other, personal);
  EXPECT_STREQ(personal->getTextProvider()->getText(), "Personal");
  EXPECT_FALSE(personal->isSelected());
  EXPECT_TRUE(personal->isEnabled());
  Catalog::CActionOpenDevice* action = catalog_->createActionOpenDevice(kPersonal, {});
  action->addRef();
  // Opening the device is finished by the queue, so the action is held until drain() returns and
  // the selection is read after that.
  action->execute(0.0f);
  oxf::VirtualClock::drain();
  action->release();
  EXPECT_TRUE(personal->isSelected());
  EXPECT_FALSE(other->isSelected());
}

TEST_F(CatalogModelsTest, HasEntriesAndTheSelectedNodeFollowTheListing) {
  open();
  Catalog::CModelHasEntries* entries = catalog_->getModelHasEntries();
  EXPECT_TRUE(entries->isVisible());
  Catalog::CSelectedNodePresentationModel* selected = catalog_->getModelSelectedNode();
  // Nothing selected: the model of no node shows no text.
  EXPECT_EQ(textOf(*selected), "");
  // Selects position 1, which is b in the stored order.
  catalog_->setValue(1.0f);
  oxf::VirtualClock::drain();
  EXPECT_EQ(textOf(*selected), "b");
  showFolder("Void");
  EXPECT_FALSE(entries->isEnabled());
  EXPECT_FALSE(entries->isVisible());
}

TEST_F(CatalogModelsTest, TheSelectedFolderShowsTheFolderByItsLabelProperty) {
  // Set before the device is opened, so the folder model starts with the index as its label. The
  // root has no such property and shows an empty text; "Three" has 195 = 6 and shows "6".
  catalog_->setDisplayPropertyId(PCC::kPropertyIndex);
  open();
  Catalog::CSelectedFolderPresentationModel* folder = catalog_->getModelSelectedFolder();
  EXPECT_EQ(catalog_->getModelSelectedFolder(), folder);
  EXPECT_EQ(textOf(*folder), "");
  showFolder("Three");
  EXPECT_EQ(textOf(*folder), "6");
  // A new label property takes effect on a model that has already given out a text.
  folder->setLabelPropertyId(PCC::kPropertyName);
  EXPECT_EQ(textOf(*folder), "Three");
}

// Edits the parameter it is given to a value and answers as told.
class CEditingBoxFactory final : public UICUtil::IUIWinMsgBox::IFactory {
 public:
  // The counter belongs to the test and is held by reference, because the factory itself is handed
  // over to IUIWinMsgBox.
  CEditingBoxFactory(std::int32_t value, std::int32_t answer, int& calls)
      : value_(value), answer_(answer), calls_(calls) {}
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter,
                      UICUtil::IUIWinMsgBox**) override {
    ++calls_;
    EXPECT_EQ(type, UICUtil::IUIWinMsgBox::kTypeTextEntry);
    EXPECT_EQ(text, nullptr);
    // Plays the user's typing: the value goes into the temporary value of the parameter, where the
    // action finds it. No box is made, the last argument stays untouched, and the answer alone
    // says whether the edit counts.
    parameter->setTempLong(value_);
    return answer_;
  }

 private:
  std::int32_t value_;
  std::int32_t answer_;
  int& calls_;
};

// Follows an edit from the box to the device. The box must be confirmed before the device is
// asked, and the device must accept before the stored value changes.
TEST_F(CatalogModelsTest, AConfirmedFolderPropertyIsStoredOnTheDevice) {
  catalog_->setDisplayPropertyId(PCC::kPropertyIndex);
  open();
  Catalog::CSelectedFolderPresentationModel* folder = catalog_->getModelSelectedFolder();
  struct Case {
    const char* what;
    std::int32_t answer;
    std::int32_t property;
    bool refused;
    int boxes;
    TLines asked;
    std::int32_t stored;
  };
  const TLines change{"openCatalog", "changeCatalogFolder Three"};
  // The box writes 9 in each case where it opens. Escaped, the folder still has 6, so the edit
  // must not work on the folder's own parameter. For a property the folder lacks, neither box nor
  // device is asked. The confirmed case has to come last: the tree is not renewed between these
  // cases, and its 9 stays.
  const std::vector<Case> cases{
      {"escaped", UICUtil::IUIWinMsgBox::kEscaped, PCC::kPropertyIndex, false, 1, {}, 6},
      {"a property the folder lacks", UICUtil::IUIWinMsgBox::kConfirmed, 18, false, 0, {}, 6},
      {"refused by the device", UICUtil::IUIWinMsgBox::kConfirmed, PCC::kPropertyIndex, true, 1, change, 6},
      {"confirmed", UICUtil::IUIWinMsgBox::kConfirmed, PCC::kPropertyIndex, false, 1, change, 9},
  };
  for (const Case& c : cases) {
    showFolder("Three");
    int boxes = 0;
    // Each round needs a new factory, because the counter it refers to lives for that round only.
    UICUtil::IUIWinMsgBox::setFactory(new CEditingBoxFactory(9, c.answer, boxes));
    device().clearScripts();
    if (c.refused) device().script("changeCatalogFolder", {CScriptedDevice::EAnswer::eError, 0});
    auto* action = folder->createActionChangeFolderProperty(c.property);
    // The action is given back before the queue runs, so the change it started has to finish
    // without it.
    action->addRef();
    action->execute(0.0f);
    action->release();
    oxf::VirtualClock::drain();
    EXPECT_EQ(boxes, c.boxes) << c.what;
    EXPECT_EQ(device().log().take(), c.asked) << c.what;
    // Read from the tree itself and not through the model, to see what is stored and not what is
    // shown.
    EXPECT_EQ(folderNamed("Three")->getProperty(PCC::kPropertyIndex)->getValue(PARI::TEMP, true)->getLong(), c.stored)
        << c.what;
  }
  // Shown again, the folder shows the stored value.
  showFolder("Three");
  EXPECT_EQ(textOf(*folder), "9");
  // Takes the factory away, so that it does not answer for a later test.
  UICUtil::IUIWinMsgBox::deleteFactory();
}

TEST_F(CatalogModelsTest, TheNodeTypeCheckTellsEntriesFromFolders) {
  Catalog::CCheckCatalogNodeType check;
  const UICUtil::TCatalogNodeConstPtr sub(folderNamed("Sub").get());
  const UICUtil::TCatalogNodeConstPtr entry(entryNamed(root_, "a").get());
  // A node of the wrong kind gives null, and so does a null node, which lets a caller test the
  // result in place of the type.
  EXPECT_EQ(check.asEntry(entry).get(), entry.get());
  EXPECT_TRUE(check.asFolder(entry).isNull());
  EXPECT_EQ(check.asFolder(sub).get(), sub.get());
  EXPECT_TRUE(check.asEntry(sub).isNull());
  EXPECT_TRUE(check.asEntry({}).isNull());
  // A leaf folder is one without folders inside: "Sub" holds "Inner" and is none, "Void" is empty
  // and is one. Null is not a leaf.
  EXPECT_FALSE(Catalog::CCheckCatalogNodeType::isLeafFolder(check.asFolder(sub)));
  EXPECT_TRUE(Catalog::CCheckCatalogNodeType::isLeafFolder(check.asFolder(UICUtil::TCatalogNodeConstPtr(folderNamed("Void").get()))));
  EXPECT_FALSE(Catalog::CCheckCatalogNodeType::isLeafFolder({}));
}

}  // namespace
}  // namespace storage_device_catalog_models_test
