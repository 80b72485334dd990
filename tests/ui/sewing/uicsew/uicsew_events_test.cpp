// The pattern control's events: one class per id, each answering the type
// test for its own id only, and carrying the fields it was made with.
#include "ui/sewing/uicsew/uicsew_events.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "support/scripted_device.h"

namespace uicsew_events_test {
namespace {

using namespace UICSew;

template <class... E>
std::vector<std::unique_ptr<oxf::OMEvent>> makeAll() {
  std::vector<std::unique_ptr<oxf::OMEvent>> events;
  (events.push_back(std::make_unique<E>()), ...);
  return events;
}

TEST(UICSewEvents, EachAnswersTheTypeTestForItsOwnIdOnly) {
  const auto events =
      makeAll<evUICSewSelectCatalogEntry, evUICSewLoadCombination, evUICSewCombiMode, evUICSewSingleMode,
              evUICSewRemovePattern, evUICSewRemoveAllPatterns, evUICSewModeLoadNewCombination, evUICSewEscape,
              evUICSewModeOverwriteCombination, evUICSewSaveCombination, evUICSewModeDeleteCombination,
              evUICSewAddPatternToPersonalProgram, evUICSewError, evUICSewRemovePatternFromPersonalProgram,
              evUICSewUniqueEntryName, evUICSewSelectFamilyEntry, evUICSewSelectUtilityEntry,
              evUICSewInsertFamilyEntry, evUICSewCombinationChanged, evUICSewAddPatternToHistory, evUICSewSuccess,
              evUICSewBeginSave, evUICSewSave, evUICSewBeginDelete>();
  ASSERT_EQ(events.size(), 24U);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto own = static_cast<oxf::OMEventId>(evUICSewSelectCatalogEntryId + i);
    EXPECT_EQ(events[i]->getId(), own);
    for (oxf::OMEventId id = evUICSewSelectCatalogEntryId - 1; id <= evUICSewBeginDeleteId + 1; ++id) {
      EXPECT_EQ(events[i]->isTypeOf(id), id == own) << own << " asked " << id;
    }
  }
  EXPECT_TRUE(evUICSewEscape::isTypeOf(*events[7]));
  EXPECT_FALSE(evUICSewEscape::isTypeOf(*events[6]));
}

TEST(UICSewEvents, TheFieldsAreThoseGivenAtConstruction) {
  const SDDI::TCatalogEntryPtr entry = vyxtest::addEntry(vyxtest::newMemoryRoot(), "e", {});
  const evUICSewSelectFamilyEntry member(entry);
  EXPECT_EQ(member.entry.get(), entry.get());
  const evUICSewUniqueEntryName named(std::string("unique1"));
  EXPECT_EQ(named.name, "unique1");
  const PARI::TParameterConstPtr key(vyxtest::longProperty(PARI::SEW_PATTERN_TYPE, 7));
  const evUICSewSelectUtilityEntry utility(key);
  EXPECT_EQ(utility.key.get(), key.get());
  const evUICSewLoadCombination load(SDDI::TCatalogReaderPtr(), entry);
  EXPECT_TRUE(load.reader.isNull());
  EXPECT_EQ(load.entry.get(), entry.get());
}

}  // namespace
}  // namespace uicsew_events_test
