#include "stitchprogram/model/rez/element_default_factory.h"

#include <array>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/internal/definition_rows.h"
#include "system/tcsi/assertion.h"

namespace REZ {
namespace {

using definitionrows::eachOfOneType;
using definitionrows::newDefinition;
using definitionrows::SDefinition;

CElementDefaultFactory* gInstance = nullptr;

// The built-in definitions of each level, in the order in which they are
// built. The placeholder texts ("(nameless author)", "(...)", ...) stand
// until a stored program brings its own.
constexpr auto kCombinationDefinitions = std::to_array<SDefinition>({
    {PARI::SEW_COMBINATION_RELEASE_INFO, "approved", "approved", "approved"},
    {PARI::SEW_DESIGN_AUTHOR, "(nameless author)", "(nameless author)", "(nameless author)"},
    {PARI::SEW_DESIGN_VERSION, 0, 0, 99999},
    {PARI::SEW_SELECTED_PATTERN_INDEX, 0, 0, 1000},
    {PARI::SEW_COMBINATION_OFFSET_X, 0.0F, -1.0F, 1.0F},
    {PARI::SEW_COMBINATION_SCALE_X, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_COMBINATION_SCALE_Y, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_COMBINATION_THREAD_TENSION_OFFSET, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_COMBINATION_REPEAT_COUNT, 0, 0, 10},
    {PARI::SEW_MAX_SPEED, 2147483647, 100, 2147483647},
    {PARI::SEW_BALANCE_X, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_UPPER_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_COMBINATION_MIRROR_HORIZONTAL, false, false, true},
    {PARI::SEW_COMBINATION_MIRROR_VERTICAL, false, false, true},
    {PARI::SEW_LENGTH_CONTROL_MODE, 0, 0, 7},
    {PARI::SEW_COMBINATION_NUMBER, 99, 0, 99999},
    {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0F, 0.0F, 360.0F},
    {PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 0.5F, 0.0F, 1.0F},
});

constexpr auto kPatternDefinitions = std::to_array<SDefinition>({
    {PARI::SEW_PATTERN_SIBLING_INDEX, 0, 0, 1000},
    {PARI::SEW_PATTERN_NUMBER, 99, 0, 99999},
    {PARI::SEW_PATTERN_ZOOM_X, 1.0F, 0.01F, 100.0F},
    {PARI::SEW_PATTERN_ZOOM_Y, 1.0F, 0.01F, 100.0F},
    {PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 0.5F, 0.0F, 1.0F},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_X, 0, -1000000, 1000000},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_Y, 0, -1000000, 1000000},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X, 0, -1000000, 1000000},
    {PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y, 0, -1000000, 1000000},
    {PARI::SEW_BASELINE_POSITION, 2.2F, -100.0F, 100.0F},
    {PARI::SEW_PATTERN_OFFSET_X, 0.0F, -1.0F, 1.0F},
    {PARI::SEW_PATTERN_SCALE_X, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_PATTERN_SCALE_Y, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_PATTERN_EXTREMA_X, 9.0F, 0.0F, 1000.0F},
    {PARI::SEW_PATTERN_EXTREMA_Y, 3.0F, 0.0F, 1000.0F},
    {PARI::SEW_PATTERN_REPEAT_COUNT, 0, 0, 10},
    {PARI::SEW_BREAK_AT_END, 1, 0, 3},
    {PARI::SEW_MAX_SPEED, 2147483647, 100, 2147483647},
    {PARI::SEW_DISTORTION_X, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_DISTORTION_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_X, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_UPPER_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F},
    {PARI::SEW_THREAD_TENSION_STRATEGY, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, 0, 0, 99},
    {PARI::SEW_PATTERN_TIE_UP_STRATEGY, 0, 0, 99},
    {PARI::SEW_SCALE_X_RESTRICTION, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_SCALE_Y_RESTRICTION, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_PATTERN_MIRROR_HORIZONTAL, false, false, true},
    {PARI::SEW_PATTERN_MIRROR_VERTICAL, false, false, true},
    {PARI::SEW_PATTERN_IS_ALLOWED_IN_COMBINATION_MODE, false, false, true},
    {PARI::SEW_PATTERN_IS_ALPHABET_TYPE, false, false, true},
    {PARI::SEW_PATTERN_ALPHABET_WITH_SHIFTED_BASELINE, false, false, true},
    {PARI::SEW_INSERT_SECURING_STITCHES, false, false, true},
    {PARI::KLV_INSERT_SECURING_STITCHES, false, false, true},
    {PARI::SEW_ELONGATION_FACTOR, 1, 1, 5},
    {PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F, 0.1F, 1000.0F},
    {PARI::SEW_STITCH_DENSITY, 0.0F, 0.0F, 1000.0F},
    {PARI::SEW_DESIGN_VERSION, 0, 0, 99999},
    {PARI::SEW_DESIGN_AUTHOR, "(ToDo: description for nameless author)",
     "(ToDo: description for nameless author)", "(ToDo: description for nameless author)"},
    {PARI::SEW_FINALIZE_PATTERN, false, false, true},
    {PARI::SEW_PATTERN_ASCII_VALUE, 0, 0, 99999},
    {PARI::SEW_PATTERN_FAMILY, "(ToDo: description for pattern family)",
     "(ToDo: description for pattern family)", "(ToDo: description for pattern family)"},
    {PARI::SEW_PATTERN_FAMILY_INDEX, 0, 0, 99999},
    {PARI::SEW_PATTERN_DARNING_LENGTH, 10.0F, 4.0F, 100.0F},
    {PARI::SEW_PATTERN_CUTTING_SPACE_LENGTH, 10.0F, 4.0F, 100.0F},
    {PARI::SEW_PATTERN_CUTTING_SPACE_WIDTH, 0.37F, 0.0F, 10.0F},
    {PARI::SEW_PATTERN_CUTTING_SPACE_SYMETRY_IS_RIGHT, false, false, true},
    {PARI::SEW_PATTERN_SHOW_PENETRATION_POINT, false, false, true},
    {PARI::VYX_PRESSER_FOOT_RECOMMENDATION, "(...)", "", ""},
    {PARI::VYX_PRESSER_FOOT_ALTERNATIVES, "(...)", "", ""},
    {PARI::VYX_PRESSER_FOOT_ACCESSORIES, "(...)", "", ""},
    {PARI::VYX_NEEDLE_RECOMMENDATION, "(...)", "", ""},
    {PARI::VYX_NEEDLE_ALTERNATIVES, "(...)", "", ""},
    {PARI::VYX_NEEDLE_ACCESSORIES, "(...)", "", ""},
    {PARI::VYX_STITCH_PLATE_RECOMMENDATION, "(...)", "", ""},
    {PARI::VYX_STITCH_PLATE_ALTERNATIVES, "(...)", "", ""},
    {PARI::VYX_STITCH_PLATE_ACCESSORIES, "(...)", "", ""},
    {PARI::SEW_SHOW_LENGTH_TYPE, 0, 0, 100},
    {PARI::SEW_PATTERN_TYPE, 0, 0, 100},
    {PARI::SEW_PATTERN_INITIAL_WIDTH, 4.0F, 0.0F, 100.0F},
    {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, 10.0F, 0.0F, 100.0F},
    {PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED, false, false, true},
    {PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, false, false, true},
    {PARI::SEW_LMS_IS_ACTIVE, false, false, true},
    {PARI::SEW_STITCH_COUNTER_IS_ACTIVE, false, false, true},
    {PARI::SEW_MM_COUNTER_IS_ACTIVE, false, false, true},
    {PARI::SEW_MANUAL_IS_ACTIVE, false, false, true},
    {PARI::SEW_TAPERING_IS_ACTIVE, false, false, true},
    {PARI::SEW_PATTERN_TAPERING_CENTER_LINE_POSITION, -1.0F, -1.0F, 1.0F},
    {PARI::SEW_PATTERN_TAPERING_ANGLE, 45.0F, 0.0F, 90.0F},
    {PARI::SEW_PATTERN_TAPERING_LENGTH, 40.0F, -10000.0F, 10000.0F},
    {PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, true, true, true},
    {PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, false, false, true},
    {PARI::SEW_PATTERN_ORIENTATION_ANGLE, 0.0F, 0.0F, 360.0F},
    {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END_NOT_ALLOWED, false, false, true},
    {PARI::SEW_SKIP_STITCHES_COUNT, 0, 0, 99999},
});

constexpr auto kSegmentDefinitions = std::to_array<SDefinition>({
    {PARI::SEW_HIDDEN_SEGMENT, true, false, true},
    {PARI::SEW_SEGMENT_OFFSET_X, 0.0F, -1.0F, 1.0F},
    {PARI::SEW_SEGMENT_SCALE_X, 1.0F, 0.0F, 1.0F},
    {PARI::SEW_SEGMENT_SCALE_Y, 1.0F, 0.0F, 1.0F},
    {PARI::SEW_SEGMENT_REPEAT_COUNT, 0, 0, 10},
    {PARI::SEW_SEGMENT_CHANGE, false, false, true},
    {PARI::SEW_STITCH_COUNTER_AMOUNT, 5, 0, 10000},
    {PARI::SEW_MM_COUNTER_AMOUNT, 40.0F, 0.0F, 100000.0F},
    {PARI::SEW_BREAK_AT_END, 1, 0, 3},
    {PARI::SEW_MAX_SPEED, 2147483647, 100, 2147483647},
    {PARI::SEW_DISTORTION_X, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_DISTORTION_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_X, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_BALANCE_UPPER_Y, 0.0F, -0.5F, 0.5F},
    {PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F},
    {PARI::SEW_THREAD_TENSION_STRATEGY, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, 0, 0, 99},
    {PARI::SEW_SCALE_X_RESTRICTION, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_SCALE_Y_RESTRICTION, 1.0F, 0.0F, 100.0F},
    {PARI::SEW_SEGMENT_MIRROR_HORIZONTAL, false, false, true},
    {PARI::SEW_SEGMENT_MIRROR_VERTICAL, false, false, true},
    {PARI::SEW_ELONGATION_STYLE, 2, 1, 2},
    {PARI::SEW_LMS_CURRENT_LENGTH, 0.0F, -10000000.0F, 10000000.0F},
    {PARI::SEW_DYNAMIC_FEED_RANGE, 0.2F, 0.2F, 2.0F},
    {PARI::SEW_SEGMENT_SUPPRESS_LOCAL_SCALE_Y, true, true, true},
    {PARI::SEW_SEGMENT_TAPERING_CENTER_LINE_POSITION, -1.0F, -1.0F, 1.0F},
    {PARI::SEW_SEGMENT_TAPERING_ANGLE, 45.0F, 0.0F, 90.0F},
    {PARI::SEW_SEGMENT_LENGTH, 9.0F, -10000.0F, 10000.0F},
    {PARI::SEW_UPPER_FEED_Y_FACTOR, 1.0F, 0.0F, 2.0F},
    {PARI::SEW_UPPER_FEED_Y_OFFSET, 0.0F, -6.0F, 6.0F},
    {PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X, true, true, true},
    {PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y, true, true, true},
});

constexpr auto kActionDefinitions = std::to_array<SDefinition>({
    {PARI::SEW_BREAK_AT_END, 1, 0, 3},
    {PARI::SEW_THREAD_TENSION, 0.5F, 0.0F, 1.0F},
    {PARI::SEW_THREAD_TENSION_STRATEGY, 0, 0, 99},
    {PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING, 0, 0, 99},
    {PARI::SEW_ACTION_ALLOW_ADJUST_Y, false, false, true},
    {PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, true, true, true},
    {PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, true, true, true},
    {PARI::SEW_ACTION_SKIP, true, true, true},
});

static_assert(eachOfOneType(kCombinationDefinitions) && eachOfOneType(kPatternDefinitions) &&
              eachOfOneType(kSegmentDefinitions) && eachOfOneType(kActionDefinitions));

template <std::size_t N>
void build(const std::array<SDefinition, N>& rows, PARI::CReadParamSet& level) {
  for (const SDefinition& row : rows) {
    level.addSharedParameter(newDefinition(row));
  }
}

PARI::TParameterPtr copyOf(const PARI::CReadParamSet& level, std::int32_t id) {
  const PARI::TParameterConstPtr definition = level.getParameterById(id);
  if (definition.isNull()) return {};
  return PARI::TParameterPtr(PARI::CParameter::clone(definition.get()));
}

PARI::CParamIdKeySet keysOf(const PARI::CReadParamSet& level) {
  PARI::CParamIdKeySet keys;
  keys.fromParameterSet(level);
  return keys;
}

}  // namespace

CElementDefaultFactory::CElementDefaultFactory()
    : descriptions_(std::make_unique<CDefaultPropertyDescriptionTable>()) {}

CElementDefaultFactory::~CElementDefaultFactory() = default;

void CElementDefaultFactory::createInstance() {
  if (gInstance != nullptr) return;
  gInstance = new CElementDefaultFactory;
  gInstance->initDefaults();
  gInstance->initPropertyDescriptions();
}

CElementDefaultFactory* CElementDefaultFactory::getInstance() {
  createInstance();
  return gInstance;
}

void CElementDefaultFactory::destroyInstance() {
  delete gInstance;
  gInstance = nullptr;
}

const std::string& CElementDefaultFactory::getPropertyDescription(std::int32_t id) const {
  return getPropertyDescriptionTable().getPropertyDescription(id);
}

PARI::TParameterPtr CElementDefaultFactory::getActionDefault(std::int32_t id) const {
  return copyOf(actionDefaults_, id);
}

PARI::TParameterPtr CElementDefaultFactory::getCombinationDefault(std::int32_t id) const {
  return copyOf(combinationDefaults_, id);
}

PARI::TParameterPtr CElementDefaultFactory::getPatternDefault(std::int32_t id) const {
  return copyOf(patternDefaults_, id);
}

PARI::TParameterPtr CElementDefaultFactory::getSegmentDefault(std::int32_t id) const {
  return copyOf(segmentDefaults_, id);
}

PARI::CParamIdKeySet CElementDefaultFactory::getActionKeys() const {
  return keysOf(actionDefaults_);
}

PARI::CParamIdKeySet CElementDefaultFactory::getCombinationKeys() const {
  return keysOf(combinationDefaults_);
}

PARI::CParamIdKeySet CElementDefaultFactory::getPatternKeys() const {
  return keysOf(patternDefaults_);
}

PARI::CParamIdKeySet CElementDefaultFactory::getSegmentKeys() const {
  return keysOf(segmentDefaults_);
}

void CElementDefaultFactory::setDefaults(const PARI::IParameterSet& combination,
                                         const PARI::IParameterSet& segment,
                                         const PARI::IParameterSet& pattern,
                                         const PARI::IParameterSet& action) {
  clearDefaults();
  combinationDefaults_ = combination;
  segmentDefaults_ = segment;
  patternDefaults_ = pattern;
  actionDefaults_ = action;
}

void CElementDefaultFactory::initDefaults() {
  clearDefaults();
  build(kCombinationDefinitions, combinationDefaults_);
  build(kPatternDefinitions, patternDefaults_);
  build(kSegmentDefinitions, segmentDefaults_);
  build(kActionDefinitions, actionDefaults_);
}

void CElementDefaultFactory::clearDefaults() {
  actionDefaults_.detachAll();
  combinationDefaults_.detachAll();
  patternDefaults_.detachAll();
  segmentDefaults_.detachAll();
}

void CElementDefaultFactory::setPropertyDescription(std::int32_t id, const char* text) {
  getPropertyDescriptionTable().setPropertyDescription(id, text);
}

CDefaultPropertyDescriptionTable& CElementDefaultFactory::getPropertyDescriptionTable() const {
  TCSI::assertThat(descriptions_ != nullptr, kAssertSource);
  return *descriptions_;
}

}  // namespace REZ
