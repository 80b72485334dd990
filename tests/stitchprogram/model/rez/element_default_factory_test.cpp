// The element default factory: the four levels' built-in definitions whole,
// the private copies it hands out, definitions taken from parameter sets,
// the descriptions it answers through its table, and its one instance.
#include "stitchprogram/model/rez/element_default_factory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"

namespace element_default_factory_test {
namespace {

using REZ::CElementDefaultFactory;

using TValue = std::variant<bool, std::int32_t, float, const char*>;

struct SRow {
  const char* key;
  std::int32_t id;
  PARI::EVariantType type;
  TValue defaultValue;
  TValue minimum;
  TValue maximum;
};

constexpr PARI::EVariantType kBool = PARI::eVariantBool;
constexpr PARI::EVariantType kLong = PARI::eVariantLong;
constexpr PARI::EVariantType kFloat = PARI::eVariantFloat;
constexpr PARI::EVariantType kString = PARI::eVariantString;

const auto kCombinationRows = std::to_array<SRow>({
    {"SEW_COMBINATION_RELEASE_INFO", 634, kString, "approved", "approved", "approved"},
    {"SEW_DESIGN_AUTHOR", 169, kString, "(nameless author)", "(nameless author)",
     "(nameless author)"},
    {"SEW_DESIGN_VERSION", 168, kLong, 0, 0, 99999},
    {"SEW_SELECTED_PATTERN_INDEX", 556, kLong, 0, 0, 1000},
    {"SEW_COMBINATION_OFFSET_X", 5, kFloat, 0.0F, -1.0F, 1.0F},
    {"SEW_COMBINATION_SCALE_X", 3, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_COMBINATION_SCALE_Y", 4, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_COMBINATION_THREAD_TENSION_OFFSET", 581, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_COMBINATION_REPEAT_COUNT", 22, kLong, 0, 0, 10},
    {"SEW_MAX_SPEED", 1, kLong, 2147483647, 100, 2147483647},
    {"SEW_BALANCE_X", 12, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_Y", 13, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_UPPER_Y", 408, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_COMBINATION_MIRROR_HORIZONTAL", 33, kBool, false, false, true},
    {"SEW_COMBINATION_MIRROR_VERTICAL", 36, kBool, false, false, true},
    {"SEW_LENGTH_CONTROL_MODE", 82, kLong, 0, 0, 7},
    {"SEW_COMBINATION_NUMBER", 43, kLong, 99, 0, 99999},
    {"SEW_COMBINATION_ORIENTATION_ANGLE", 338, kFloat, 0.0F, 0.0F, 360.0F},
    {"SEW_DEDICATED_PRESSER_FOOT_PRESSURE", 519, kFloat, 0.5F, 0.0F, 1.0F},
});

const auto kPatternRows = std::to_array<SRow>({
    {"SEW_PATTERN_SIBLING_INDEX", 562, kLong, 0, 0, 1000},
    {"SEW_PATTERN_NUMBER", 582, kLong, 99, 0, 99999},
    {"SEW_PATTERN_ZOOM_X", 517, kFloat, 1.0F, 0.01F, 100.0F},
    {"SEW_PATTERN_ZOOM_Y", 518, kFloat, 1.0F, 0.01F, 100.0F},
    {"SEW_DEDICATED_PRESSER_FOOT_PRESSURE", 519, kFloat, 0.5F, 0.0F, 1.0F},
    {"SEW_CHANGE_PATTERN_OFFSET_X", 382, kLong, 0, -1000000, 1000000},
    {"SEW_CHANGE_PATTERN_OFFSET_Y", 383, kLong, 0, -1000000, 1000000},
    {"SEW_CHANGE_PATTERN_OFFSET_BALANCE_X", 404, kLong, 0, -1000000, 1000000},
    {"SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y", 405, kLong, 0, -1000000, 1000000},
    {"SEW_BASELINE_POSITION", 113, kFloat, 2.2F, -100.0F, 100.0F},
    {"SEW_PATTERN_OFFSET_X", 8, kFloat, 0.0F, -1.0F, 1.0F},
    {"SEW_PATTERN_SCALE_X", 6, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_PATTERN_SCALE_Y", 7, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_PATTERN_EXTREMA_X", 288, kFloat, 9.0F, 0.0F, 1000.0F},
    {"SEW_PATTERN_EXTREMA_Y", 289, kFloat, 3.0F, 0.0F, 1000.0F},
    {"SEW_PATTERN_REPEAT_COUNT", 23, kLong, 0, 0, 10},
    {"SEW_BREAK_AT_END", 98, kLong, 1, 0, 3},
    {"SEW_MAX_SPEED", 1, kLong, 2147483647, 100, 2147483647},
    {"SEW_DISTORTION_X", 617, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_DISTORTION_Y", 618, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_X", 12, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_Y", 13, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_UPPER_Y", 408, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_THREAD_TENSION", 14, kFloat, 0.5F, 0.0F, 1.0F},
    {"SEW_THREAD_TENSION_STRATEGY", 391, kLong, 0, 0, 99},
    {"SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING", 402, kLong, 0, 0, 99},
    {"SEW_PATTERN_TIE_UP_STRATEGY", 397, kLong, 0, 0, 99},
    {"SEW_SCALE_X_RESTRICTION", 197, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_SCALE_Y_RESTRICTION", 198, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_PATTERN_MIRROR_HORIZONTAL", 34, kBool, false, false, true},
    {"SEW_PATTERN_MIRROR_VERTICAL", 37, kBool, false, false, true},
    {"SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE", 116, kBool, false, false, true},
    {"SEW_PATTERN_IS_ALPHABET_TYPE", 121, kBool, false, false, true},
    {"SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE", 112, kBool, false, false, true},
    {"SEW_INSERT_SECURING_STITCHES", 56, kBool, false, false, true},
    {"KLV_INSERT_SECURING_STITCHES", 292, kBool, false, false, true},
    {"SEW_ELONGATION_FACTOR", 183, kLong, 1, 1, 5},
    {"SEW_ELONGATION_SIZE_FACTOR", 520, kFloat, 1.0F, 0.1F, 1000.0F},
    {"SEW_STITCH_DENSITY", 521, kFloat, 0.0F, 0.0F, 1000.0F},
    {"SEW_DESIGN_VERSION", 168, kLong, 0, 0, 99999},
    {"SEW_DESIGN_AUTHOR", 169, kString, "(ToDo: description for nameless author)",
     "(ToDo: description for nameless author)", "(ToDo: description for nameless author)"},
    {"SEW_FINALIZE_PATTERN", 57, kBool, false, false, true},
    {"SEW_PATTERN_ASCII_VALUE", 111, kLong, 0, 0, 99999},
    {"SEW_PATTERN_FAMILY", 202, kString, "(ToDo: description for pattern family)",
     "(ToDo: description for pattern family)", "(ToDo: description for pattern family)"},
    {"SEW_PATTERN_FAMILY_INDEX", 203, kLong, 0, 0, 99999},
    {"SEW_PATTERN_DARNING_LENGTH", 395, kFloat, 10.0F, 4.0F, 100.0F},
    {"SEW_PATTERN_CUTTING_SPACE_LENGTH", 167, kFloat, 10.0F, 4.0F, 100.0F},
    {"SEW_PATTERN_CUTTING_SPACE_WIDTH", 128, kFloat, 0.37F, 0.0F, 10.0F},
    {"SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT", 125, kBool, false, false, true},
    {"SEW_PATTERN_SHOW_PENETRATION_POINT", 114, kBool, false, false, true},
    {"VYX_PRESSER_FOOT_RECOMMENDATION", 217, kString, "(...)", "", ""},
    {"VYX_PRESSER_FOOT_ALTERNATIVES", 218, kString, "(...)", "", ""},
    {"VYX_PRESSER_FOOT_ACCESSORIES", 219, kString, "(...)", "", ""},
    {"VYX_NEEDLE_RECOMMENDATION", 220, kString, "(...)", "", ""},
    {"VYX_NEEDLE_ALTERNATIVES", 221, kString, "(...)", "", ""},
    {"VYX_NEEDLE_ACCESSORIES", 222, kString, "(...)", "", ""},
    {"VYX_STITCH_PLATE_RECOMMENDATION", 223, kString, "(...)", "", ""},
    {"VYX_STITCH_PLATE_ALTERNATIVES", 224, kString, "(...)", "", ""},
    {"VYX_STITCH_PLATE_ACCESSORIES", 225, kString, "(...)", "", ""},
    {"SEW_SHOW_LENGTH_TYPE", 555, kLong, 0, 0, 100},
    {"SEW_PATTERN_TYPE", 59, kLong, 0, 0, 100},
    {"SEW_PATTERN_INITIAL_WIDTH", 249, kFloat, 4.0F, 0.0F, 100.0F},
    {"SEW_SNAPSHOT_SEGMENT_LENGTH", 251, kFloat, 10.0F, 0.0F, 100.0F},
    {"SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED", 28, kBool, false, false, true},
    {"SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED", 29, kBool, false, false, true},
    {"SEW_LMS_IS_ACTIVE", 122, kBool, false, false, true},
    {"SEW_STITCH_COUNTER_IS_ACTIVE", 123, kBool, false, false, true},
    {"SEW_MM_COUNTER_IS_ACTIVE", 314, kBool, false, false, true},
    {"SEW_MANUAL_IS_ACTIVE", 61, kBool, false, false, true},
    {"SEW_TAPERING_IS_ACTIVE", 301, kBool, false, false, true},
    {"SEW_PATTERN_TAPERING_CENTER_LINE_POSITION", 302, kFloat, -1.0F, -1.0F, 1.0F},
    {"SEW_PATTERN_TAPERING_ANGLE", 303, kFloat, 45.0F, 0.0F, 90.0F},
    {"SEW_PATTERN_TAPERING_LENGTH", 304, kFloat, 40.0F, -10000.0F, 10000.0F},
    {"SEW_PATTERN_HAS_SIDEWAY_MOTION", 120, kBool, true, true, true},
    {"SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE", 329, kBool, false, false, true},
    {"SEW_PATTERN_ORIENTATION_ANGLE", 334, kFloat, 0.0F, 0.0F, 360.0F},
    {"SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED", 496, kBool, false, false, true},
    {"SEW_SKIP_STITCHES_COUNT", 213, kLong, 0, 0, 99999},
});

const auto kSegmentRows = std::to_array<SRow>({
    {"SEW_HIDDEN_SEGMENT", 537, kBool, true, false, true},
    {"SEW_SEGMENT_OFFSET_X", 11, kFloat, 0.0F, -1.0F, 1.0F},
    {"SEW_SEGMENT_SCALE_X", 9, kFloat, 1.0F, 0.0F, 1.0F},
    {"SEW_SEGMENT_SCALE_Y", 10, kFloat, 1.0F, 0.0F, 1.0F},
    {"SEW_SEGMENT_REPEAT_COUNT", 24, kLong, 0, 0, 10},
    {"SEW_SEGMENT_CHANGE", 20, kBool, false, false, true},
    {"SEW_STITCH_COUNTER_AMOUNT", 63, kLong, 5, 0, 10000},
    {"SEW_MM_COUNTER_AMOUNT", 323, kFloat, 40.0F, 0.0F, 100000.0F},
    {"SEW_BREAK_AT_END", 98, kLong, 1, 0, 3},
    {"SEW_MAX_SPEED", 1, kLong, 2147483647, 100, 2147483647},
    {"SEW_DISTORTION_X", 617, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_DISTORTION_Y", 618, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_X", 12, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_Y", 13, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_BALANCE_UPPER_Y", 408, kFloat, 0.0F, -0.5F, 0.5F},
    {"SEW_THREAD_TENSION", 14, kFloat, 0.5F, 0.0F, 1.0F},
    {"SEW_THREAD_TENSION_STRATEGY", 391, kLong, 0, 0, 99},
    {"SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING", 402, kLong, 0, 0, 99},
    {"SEW_SCALE_X_RESTRICTION", 197, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_SCALE_Y_RESTRICTION", 198, kFloat, 1.0F, 0.0F, 100.0F},
    {"SEW_SEGMENT_MIRROR_HORIZONTAL", 35, kBool, false, false, true},
    {"SEW_SEGMENT_MIRROR_VERTICAL", 38, kBool, false, false, true},
    {"SEW_ELONGATION_STYLE", 182, kLong, 2, 1, 2},
    {"SEW_LMS_CURRENT_LENGTH", 118, kFloat, 0.0F, -10000000.0F, 10000000.0F},
    {"SEW_DYNAMIC_FEED_RANGE", 187, kFloat, 0.2F, 0.2F, 2.0F},
    {"SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y", 207, kBool, true, true, true},
    {"SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION", 310, kFloat, -1.0F, -1.0F, 1.0F},
    {"SEW_SEGMENT_TAPERING_ANGLE", 309, kFloat, 45.0F, 0.0F, 90.0F},
    {"SEW_SEGMENT_LENGTH", 305, kFloat, 9.0F, -10000.0F, 10000.0F},
    {"SEW_UPPER_FEED_Y_FACTOR", 312, kFloat, 1.0F, 0.0F, 2.0F},
    {"SEW_UPPER_FEED_Y_OFFSET", 315, kFloat, 0.0F, -6.0F, 6.0F},
    {"SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X", 293, kBool, true, true, true},
    {"SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y", 129, kBool, true, true, true},
});

const auto kActionRows = std::to_array<SRow>({
    {"SEW_BREAK_AT_END", 98, kLong, 1, 0, 3},
    {"SEW_THREAD_TENSION", 14, kFloat, 0.5F, 0.0F, 1.0F},
    {"SEW_THREAD_TENSION_STRATEGY", 391, kLong, 0, 0, 99},
    {"SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING", 402, kLong, 0, 0, 99},
    {"SEW_ACTION_ALLOW_ADJUST_Y", 30, kBool, false, false, true},
    {"SEW_ACTION_HAS_TO_BE_X_BALANCED", 188, kBool, true, true, true},
    {"SEW_ACTION_HAS_TO_BE_Y_BALANCED", 130, kBool, true, true, true},
    {"SEW_ACTION_SKIP", 127, kBool, true, true, true},
});

// One level of the tree: its rows and the factory's two questions about it.
struct SLevel {
  const char* name;
  std::span<const SRow> rows;
  PARI::TParameterPtr (CElementDefaultFactory::*lookup)(std::int32_t) const;
  PARI::CParamIdKeySet (CElementDefaultFactory::*keys)() const;
};

const auto kLevels = std::to_array<SLevel>({
    {"Combination", kCombinationRows, &CElementDefaultFactory::getCombinationDefault,
     &CElementDefaultFactory::getCombinationKeys},
    {"Pattern", kPatternRows, &CElementDefaultFactory::getPatternDefault,
     &CElementDefaultFactory::getPatternKeys},
    {"Segment", kSegmentRows, &CElementDefaultFactory::getSegmentDefault,
     &CElementDefaultFactory::getSegmentKeys},
    {"Action", kActionRows, &CElementDefaultFactory::getActionDefault,
     &CElementDefaultFactory::getActionKeys},
});

void expectValue(const PARI::CVariant* value, const SRow& row, const TValue& expected,
                 const std::string& what) {
  ASSERT_NE(value, nullptr) << what;
  ASSERT_EQ(value->getType(), row.type) << what;
  switch (row.type) {
    case PARI::eVariantBool:
      EXPECT_EQ(value->getBool(), std::get<bool>(expected)) << what;
      break;
    case PARI::eVariantLong:
      EXPECT_EQ(value->getLong(), std::get<std::int32_t>(expected)) << what;
      break;
    case PARI::eVariantFloat:
      EXPECT_EQ(value->getFloat(), std::get<float>(expected)) << what;
      break;
    default:
      EXPECT_EQ(value->getString(), std::get<const char*>(expected)) << what;
  }
}

std::vector<std::int32_t> idsOf(const PARI::CParamIdKeySet& keys) {
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  return ids;
}

// Every test starts and ends without an instance.
class ElementDefaultFactory : public testing::Test {
 protected:
  ElementDefaultFactory() { CElementDefaultFactory::destroyInstance(); }
  ~ElementDefaultFactory() override { CElementDefaultFactory::destroyInstance(); }
  static CElementDefaultFactory& factory() { return *CElementDefaultFactory::getInstance(); }
};

TEST_F(ElementDefaultFactory, EachLevelDefinesExactlyItsBuiltInTable) {
  for (const SLevel& level : kLevels) {
    std::vector<std::int32_t> expectedIds;
    for (const SRow& row : level.rows) {
      const std::string what = std::string(level.name) + " " + row.key;
      expectedIds.push_back(row.id);
      ASSERT_EQ(PARI::CParamInfo::getIdByName(row.key), row.id) << what;
      const PARI::TParameterPtr definition = (factory().*level.lookup)(row.id);
      ASSERT_FALSE(definition.isNull()) << what;
      EXPECT_EQ(definition->getId(), row.id) << what;
      EXPECT_FALSE(definition->hasLayerValue(PARI::USER)) << what;
      EXPECT_FALSE(definition->hasLayerValue(PARI::TEMP)) << what;
      expectValue(definition->getValue(PARI::DEFAULT, false), row, row.defaultValue,
                  what + " default");
      expectValue(definition->getMin(), row, row.minimum, what + " minimum");
      expectValue(definition->getMax(), row, row.maximum, what + " maximum");
    }
    std::sort(expectedIds.begin(), expectedIds.end());
    EXPECT_EQ(idsOf((factory().*level.keys)()), expectedIds) << level.name;
  }
}

TEST_F(ElementDefaultFactory, LevelsHoldNineteenSeventyEightThirtyThreeAndEightIds) {
  constexpr std::array<std::size_t, 4> kCounts = {19, 78, 33, 8};
  for (std::size_t level = 0; level < kLevels.size(); ++level) {
    EXPECT_EQ(idsOf((factory().*kLevels[level].keys)()).size(), kCounts[level])
        << kLevels[level].name;
  }
}

// A key asked at a level that does not define it answers nothing, even where
// another level does define it.
TEST_F(ElementDefaultFactory, AnIdTheLevelDoesNotDefineAnswersNothing) {
  struct SCase {
    std::size_t level;
    std::int32_t id;
  };
  constexpr std::size_t kCombination = 0, kPattern = 1, kSegment = 2, kAction = 3;
  constexpr auto kCases = std::to_array<SCase>({
      {kAction, PARI::SEW_MAX_SPEED},
      {kPattern, PARI::SEW_COMBINATION_SCALE_X},
      {kSegment, PARI::SEW_COMBINATION_OFFSET_X},
      {kCombination, PARI::SEW_PATTERN_SCALE_X},
      {kSegment, PARI::SEW_PATTERN_OFFSET_X},
      {kCombination, PARI::SEW_SEGMENT_LENGTH},
      {kAction, PARI::SEW_SEGMENT_LENGTH},
      {kSegment, PARI::SEW_ACTION_SKIP},
      {kPattern, PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET},
  });
  for (const SCase& entry : kCases) {
    EXPECT_TRUE((factory().*kLevels[entry.level].lookup)(entry.id).isNull())
        << kLevels[entry.level].name << " " << PARI::CParamInfo::getName(entry.id);
  }
}

// The zoom factors are lists of doubles in the catalogue; their definitions
// stay floats.
TEST_F(ElementDefaultFactory, ZoomDefinitionsKeepFloatsWhatEverTheCatalogueSays) {
  for (const std::int32_t id : {PARI::SEW_PATTERN_ZOOM_X, PARI::SEW_PATTERN_ZOOM_Y}) {
    EXPECT_EQ(PARI::CParamInfo::getType(id), PARI::eVariantDoubleVector);
    const PARI::TParameterPtr zoom = factory().getPatternDefault(id);
    ASSERT_FALSE(zoom.isNull());
    EXPECT_EQ(zoom->getValue(PARI::DEFAULT, false)->getType(), PARI::eVariantFloat);
    EXPECT_EQ(zoom->getMin()->getFloat(), 0.01F);
  }
}

TEST_F(ElementDefaultFactory, ACopyChangedByItsCallerLeavesTheDefinitionAsItWas) {
  const PARI::TParameterPtr first = factory().getPatternDefault(PARI::SEW_PATTERN_SCALE_X);
  ASSERT_FALSE(first.isNull());
  first->setTempFloat(7.5F);
  first->setUserFloat(3.0F);
  first->setDefault(new PARI::CVariant(2.0F));

  const PARI::TParameterPtr second = factory().getPatternDefault(PARI::SEW_PATTERN_SCALE_X);
  ASSERT_FALSE(second.isNull());
  EXPECT_NE(second.get(), first.get());
  EXPECT_FALSE(second->hasLayerValue(PARI::TEMP));
  EXPECT_FALSE(second->hasLayerValue(PARI::USER));
  EXPECT_EQ(second->getValue(PARI::DEFAULT, false)->getFloat(), 1.0F);
  EXPECT_EQ(first->getValue(PARI::TEMP, false)->getFloat(), 7.5F);
}

TEST_F(ElementDefaultFactory, EmptySetsLeaveNoDefinitionUntilTheBuiltInTableIsBuiltAgain) {
  const PARI::CReadParamSet empty;
  factory().setDefaults(empty, empty, empty, empty);
  for (const SLevel& level : kLevels) {
    EXPECT_TRUE((factory().*level.keys)().isEmpty()) << level.name;
    for (const SRow& row : level.rows) {
      EXPECT_TRUE((factory().*level.lookup)(row.id).isNull()) << level.name << " " << row.key;
    }
  }
  factory().initDefaults();
  for (const SLevel& level : kLevels) {
    EXPECT_EQ(idsOf((factory().*level.keys)()).size(), level.rows.size()) << level.name;
  }
  EXPECT_EQ(factory().getSegmentDefault(PARI::SEW_ELONGATION_STYLE)->getMax()->getLong(), 2);
}

// The sets come in the order combination, segment, pattern, action; each
// level then shares the parameters of its own set.
TEST_F(ElementDefaultFactory, GivenSetsReplaceTheLevelsInTheirArgumentOrder) {
  constexpr std::array<std::int32_t, 4> kIdsInArgumentOrder = {
      PARI::SEW_COMBINATION_NUMBER, PARI::SEW_SEGMENT_LENGTH, PARI::SEW_PATTERN_NUMBER,
      PARI::SEW_ACTION_SKIP};
  std::array<PARI::CReadParamSet, 4> sets;
  std::array<PARI::TParameterPtr, 4> given;
  for (std::size_t index = 0; index < sets.size(); ++index) {
    given[index] = new PARI::CParameter(kIdsInArgumentOrder[index],
                                        new PARI::CVariant(static_cast<std::int32_t>(index)));
    sets[index].addParameterPtr(given[index]);
  }
  factory().setDefaults(sets[0], sets[1], sets[2], sets[3]);

  struct SExpected {
    std::size_t level;
    std::size_t argument;
  };
  // Level index (combination, pattern, segment, action) and argument index.
  constexpr auto kExpected = std::to_array<SExpected>({{0, 0}, {1, 2}, {2, 1}, {3, 3}});
  for (const SExpected& entry : kExpected) {
    const SLevel& level = kLevels[entry.level];
    const std::int32_t id = kIdsInArgumentOrder[entry.argument];
    EXPECT_EQ(idsOf((factory().*level.keys)()), std::vector<std::int32_t>{id}) << level.name;
    const PARI::TParameterPtr copy = (factory().*level.lookup)(id);
    ASSERT_FALSE(copy.isNull()) << level.name;
    EXPECT_NE(copy.get(), given[entry.argument].get()) << level.name << " hands out a copy";
    // Shared, not copied: a change of the given parameter is what the next
    // lookup sees.
    given[entry.argument]->setDefault(new PARI::CVariant(std::int32_t{40}));
    EXPECT_EQ((factory().*level.lookup)(id)->getValue(PARI::DEFAULT, false)->getLong(), 40)
        << level.name;
  }
}

TEST_F(ElementDefaultFactory, DescriptionsAreAnsweredThroughTheOwnedTable) {
  EXPECT_EQ(factory().getPropertyDescription(PARI::SEW_SEGMENT_LENGTH),
            "(no description available for this property)");
  EXPECT_EQ(&factory().getPropertyDescription(PARI::SEW_MAX_SPEED),
            &factory().getPropertyDescriptionTable().getPropertyDescription(PARI::SEW_MAX_SPEED));
  EXPECT_EQ(factory().getPropertyDescription(PARI::SEW_MAX_SPEED).rfind("=====", 0), 0U);

  factory().setPropertyDescription(PARI::SEW_SEGMENT_LENGTH, "length of one segment");
  EXPECT_EQ(factory().getPropertyDescription(PARI::SEW_SEGMENT_LENGTH), "length of one segment");
}

TEST_F(ElementDefaultFactory, OneInstanceUntilDestroyedThenANewOneFilledAgain) {
  CElementDefaultFactory* const first = CElementDefaultFactory::getInstance();
  EXPECT_EQ(CElementDefaultFactory::getInstance(), first);
  CElementDefaultFactory::createInstance();
  EXPECT_EQ(CElementDefaultFactory::getInstance(), first);

  first->setPropertyDescription(PARI::SEW_MAX_SPEED, "changed");
  const PARI::CReadParamSet empty;
  first->setDefaults(empty, empty, empty, empty);
  CElementDefaultFactory::destroyInstance();
  CElementDefaultFactory::destroyInstance();

  CElementDefaultFactory& renewed = factory();
  EXPECT_EQ(idsOf(renewed.getPatternKeys()).size(), kPatternRows.size());
  EXPECT_EQ(renewed.getPropertyDescription(PARI::SEW_MAX_SPEED).rfind("=====", 0), 0U);
}

}  // namespace
}  // namespace element_default_factory_test
