// The stored condition sets: their stored form in every stream form, the
// factory of their sets, the item numbers of a set, the check of the item
// names, and the table of item names.
#include "machine/ccv/condition_sets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/ccvi/condition_items.h"
#include "serialization/seri/streamer.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace condition_sets_test {
namespace {

using CCV::CConditionSetDescriptorList;
using Names = std::vector<std::string>;
using vyxtest::EStreamForm;

// Returns a raw pointer that the callers pass straight to setConditionSet and do not delete
// afterwards.
CConditionSetDescriptorList::CConditionSetDescriptor* setOf(Names conditions) {
  auto* set = new CConditionSetDescriptorList::CConditionSetDescriptor();
  set->Conditions = std::move(conditions);
  return set;
}

// Copies names and conditions out, because two lists hold different set objects and comparing
// their pointers would fail even for equal content.
std::vector<std::pair<std::string, Names>> contentOf(const CConditionSetDescriptorList& list) {
  std::vector<std::pair<std::string, Names>> content;
  for (const auto& [name, set] : list.getConditionSets()) content.emplace_back(name, set->Conditions);
  return content;
}

TEST(ConditionSetsStoredForm, SetsComeBackWholeInEveryForm) {
  // The same three sets pass through each form: one with a repeated name, one with a single name
  // and one that is empty. A form that merged repeats or skipped empty sets would fail here.
  for (EStreamForm form : {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    SCOPED_TRACE(static_cast<int>(form));
    CConditionSetDescriptorList written;
    written.setConditionSet("USC_Default", setOf({"FeedDogRaised", "FeedDogRaised", "False"}));
    written.setConditionSet("UMS", setOf({"MainDriveUnblocked"}));
    written.setConditionSet("Empty", setOf({}));
    const std::string text = vyxtest::writeInForm(form, written);

    CConditionSetDescriptorList read;
    read.setConditionSet("Old", setOf({"HookTurnedIn"}));  // replaced by what is read
    EXPECT_EQ(vyxtest::readInForm(form, text, read), SERI::eStateOk);
    EXPECT_EQ(contentOf(read), contentOf(written));
    // Three sets mean that "Empty" was kept and that "Old" is gone, so reading replaces the
    // content and does not add to it.
    ASSERT_EQ(read.getConditionSets().size(), 3u);
    EXPECT_EQ(read.findConditionSet("USC_Default")->Conditions, (Names{"FeedDogRaised", "FeedDogRaised", "False"}));
  }
}

TEST(ConditionSetsStoredForm, NamesItsClassesAndAttributes) {
  CConditionSetDescriptorList list;
  list.setConditionSet("A", setOf({"FeedDogRaised"}));
  EXPECT_STREQ(list.getClassName(), "CCV_ConditionSets");
  EXPECT_EQ(list.getObjectId(), 1u);
  EXPECT_STREQ(list.findConditionSet("A")->getClassName(), "ConditionSet");
  EXPECT_EQ(list.findConditionSet("A")->getObjectId(), 1u);
  // The tag names and the TYPE value are part of the stored text. Renaming one of them changes the
  // form, and text stored under the former name would no longer fit.
  const std::string xml = vyxtest::writeInForm(EStreamForm::eAttributeXml, list);
  EXPECT_NE(xml.find("<ConditionSets SIZE="), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Conditions SIZE="), std::string::npos) << xml;
  EXPECT_NE(xml.find("TYPE=\"ConditionSet\""), std::string::npos) << xml;
}

TEST(ConditionSetsStoredForm, AValueOfAnotherClassFailsTheReadWithAnErrorLine) {
  vyxtest::CTraceCapture trace;
  CConditionSetDescriptorList list;
  // Calls the factory directly with a class name, without any stream. The result goes into a
  // unique_ptr because the caller has to delete it.
  const std::unique_ptr<SERI::IComplexType> made(list.create("ConditionSet"));
  EXPECT_NE(dynamic_cast<CConditionSetDescriptorList::CConditionSetDescriptor*>(made.get()), nullptr);
  // An unknown class gives a null pointer and one traced line naming the class.
  EXPECT_EQ(list.create("CWhiteListEntry"), nullptr);
  EXPECT_EQ(trace.count("CCV_ConditionSets: the class 'CWhiteListEntry' is no condition set"), 1u);
}

TEST(ConditionSets, FindsSetsByTheirExactName) {
  CConditionSetDescriptorList list;
  list.setConditionSet("Sew", setOf({"FeedDogRaised"}));
  list.setConditionSet("sew", setOf({"FeedDogLowered"}));
  // These assertions guard the dereferences below. The two sets differ in case alone and hold
  // different items, so mixing them up would show as 18 in place of 19.
  ASSERT_NE(list.findConditionSet("Sew"), nullptr);
  ASSERT_NE(list.findConditionSet("sew"), nullptr);
  EXPECT_EQ(list.findConditionSet("Sew")->getConditionItems(), std::vector<std::int32_t>{19});
  EXPECT_EQ(list.findConditionSet("sew")->getConditionItems(), std::vector<std::int32_t>{18});
  EXPECT_EQ(list.findConditionSet("SEW"), nullptr);
  EXPECT_EQ(list.findConditionSet("Sew "), nullptr) << "never trimmed";
}

// A list is valid exactly when no name is unknown. The items keep the order and the repeats of the
// conditions: a stranger between 19 and 22 leaves {19, 22}, and "False" twice gives {66, 66}.
struct SValidation {
  const char* name;
  Names conditions;
  bool valid;
  std::vector<std::string> unknown;
  std::vector<std::int32_t> items;
};

TEST(ConditionSets, ValidatesEveryNameAndLeavesTheStrangersOutOfTheItems) {
  const std::vector<SValidation> cases = {
      {"a stranger between two items", {"FeedDogRaised", "FeedDogIsUp", "PresserFootLowered"}, false,
       {"FeedDogIsUp"}, {19, 22}},
      {"UNDEFINED is no item", {"UNDEFINED", "False"}, false, {"UNDEFINED"}, {66}},
      {"a name in other case", {"feeddograised"}, false, {"feeddograised"}, {}},
      {"an item twice", {"False", "False"}, true, {}, {66, 66}},
      {"no item", {}, true, {}, {}},
  };
  for (const SValidation& c : cases) {
    SCOPED_TRACE(c.name);
    vyxtest::CTraceCapture trace;
    CConditionSetDescriptorList list;
    list.setConditionSet("Set", setOf(c.conditions));
    EXPECT_EQ(list.validateConditionNames(), c.valid);
    // The total is compared first, so that a line for a name outside the row's list fails as well;
    // the loop then wants one line per stranger.
    EXPECT_EQ(trace.count("Unknown Condition: "), c.unknown.size());
    for (const std::string& name : c.unknown) EXPECT_EQ(trace.count("Unknown Condition: " + name), 1u);
    EXPECT_EQ(list.findConditionSet("Set")->getConditionItems(), c.items);
    // A second call must give the same list, neither longer nor empty, in case the numbers are
    // kept after the first.
    EXPECT_EQ(list.findConditionSet("Set")->getConditionItems(), c.items) << "asked again";
  }
}

TEST(ConditionSets, AnEmptyMapIsValid) {
  vyxtest::CTraceCapture trace;
  CConditionSetDescriptorList list;
  EXPECT_TRUE(list.validateConditionNames());
  // Looks at all captured lines, not just at those about unknown conditions: an empty list is no
  // reason to trace.
  EXPECT_TRUE(trace.lines.empty());
}

TEST(ConditionItems, NamesAndNumbersAreOneTable) {
  struct SItem {
    const char* name;
    std::int32_t item;
  };
  for (const SItem& c : {SItem{"AdequateSewingTool", 1}, SItem{"FeedDogRaised", 19}, SItem{"PresserFootLowered", 22},
                         SItem{"MainDriveUnblocked", 37}, SItem{"PunchToolsClearance", 56},
                         SItem{"SelectedPresserfootFitsToOptic", 65}, SItem{"False", 66}}) {
    EXPECT_EQ(CCVI::getConditionItemId(c.name), c.item) << c.name;
    EXPECT_STREQ(CCVI::getConditionItemName(c.item), c.name);
  }
  EXPECT_STREQ(CCVI::getConditionItemName(0), "UNDEFINED");
  // Number 0 serves both as UNDEFINED and as the answer for a name that is not in the table, so a
  // caller cannot tell the two apart. "false" gives 0 while "False" is item 66.
  EXPECT_EQ(CCVI::getConditionItemId("UNDEFINED"), 0);
  EXPECT_EQ(CCVI::getConditionItemId("false"), 0);
  EXPECT_EQ(CCVI::getConditionItemId(""), 0);
}

}  // namespace
}  // namespace condition_sets_test
