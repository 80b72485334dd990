/*
 * Keeps two tables of machine-level links keyed by parameter id, one of control inputs and one of
 * state outputs. Both are filled either from the constant rows below or from two parameter sets
 * handed in, and each source entry becomes a new parameter wrapped in a link of its own. Creating
 * the instance fills it before the pointer is returned. A refill puts new links in the tables, so
 * a link fetched earlier stays usable but is no longer the one a lookup returns.
 */
#include "stitchprogram/model/rez/machine_default_factory.h"

#include <array>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/internal/definition_rows.h"
#include "stitchprogram/processor/rez/control_link.h"

namespace REZ {
namespace {

// Null means there is no instance. destroyInstance sets it back to null, so a later createInstance
// can build a new one.
CMachineDefaultFactory* gInstance = nullptr;

using definitionrows::eachOfOneType;
using definitionrows::newDefinition;
using definitionrows::SDefinition;

// In the order in which they are built.
constexpr auto kControlInputs = std::to_array<SDefinition>({
    {PARI::SEW_MULTI_PATTERN_MOVE, false, false, true},
    {PARI::SEW_TIE_UP_STITCHES, 0, 0, 999},
    {PARI::SEW_PRESSER_FOOT_PRESSURE, 0.5F, 0.0F, 1.0F},
    {PARI::SEW_PATTERN_NEEDS_FEED_DOG_INACTIVE, false, false, true},
    {PARI::SEW_BACK_STEPPING, false, false, true},
    {PARI::SEW_PERMANENT_REVERSE_Y, false, false, true},
    {PARI::SEW_TEMPORARY_REVERSE_Y, false, false, true},
    {PARI::SEW_X_AXIS_RESOLUTION, 0.1F, 0.001F, 1.0F},
    {PARI::SEW_Y_AXIS_RESOLUTION, 0.05F, 0.001F, 1.0F},
    {PARI::VYX_FADE_DISTANCE_TO_STOP, 3, 0, 10},
    {PARI::SEW_COMBINATION_TEMPORARY_BREAK_AT_END, 0, 0, 3},
    {PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 0, 0, 3},
    {PARI::SEW_SEGMENT_TEMPORARY_BREAK_AT_END, 0, 0, 3},
    {PARI::SEW_MODE_IS_COMBINATION, false, false, true},
    {PARI::SEW_MIN_STEP_X, 0.0F, 0.0F, 0.0F},
    {PARI::SEW_MAX_STEP_X, 0.0F, -5.5F, 5.5F},
    {PARI::SEW_MIN_STEP_Y, 0.0F, 0.0F, 0.0F},
    {PARI::SEW_MAX_STEP_Y, 0.0F, -5.0F, 5.0F},
    {PARI::SEW_RESTRICTED_RANGE_X, 0.0F, -4.5F, 4.5F},
    {PARI::SEW_MACHINE_RANGE_X, 0.0F, -4.5F, 4.5F},
    {PARI::SEW_MACHINE_RANGE_FFX, 0.0F, -1.08F, 1.08F},
    {PARI::SEW_MACHINE_RANGE_Y, 0.0F, -5.0F, 5.0F},
    {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, 10.0F, 0.0F, 100.0F},
});

// Each row is id, default, minimum, maximum. The index rows start at their minimum of -1, the
// elongation style at its maximum of 2.
constexpr auto kStateOutputs = std::to_array<SDefinition>({
    {PARI::SEW_ELEMENT_COMBINATION_INDEX, -1, -1, 9999},
    {PARI::SEW_ELEMENT_PATTERN_INDEX, -1, -1, 9999},
    {PARI::SEW_ELEMENT_SEGMENT_INDEX, -1, -1, 9999},
    {PARI::SEW_ELEMENT_ACTION_INDEX, -1, -1, 9999},
    {PARI::SEW_ELONGATION_STYLE, 2, 1, 2},
});

// Checked while compiling, so a row that fails the test stops the build. Keep the literals of a
// row alike: 0.5F goes with 0.0F and 1.0F.
static_assert(eachOfOneType(kControlInputs) && eachOfOneType(kStateOutputs));

template <std::size_t N>
void build(const std::array<SDefinition, N>& rows, std::map<std::int32_t, TOperandPtr>& links) {
  for (const SDefinition& row : rows) {
    // Assignment by id means that, of two rows with the same id, the later one would win.
    links[row.id] = TOperandPtr(new CMachineControlLink(PARI::TParameterPtr(newDefinition(row))));
  }
}

void copyLinks(const PARI::IParameterSet& parameters, std::map<std::int32_t, TOperandPtr>& links) {
  PARI::IParameterSet::Iterator position = parameters.begin();
  while (parameters.hasNext(position)) {
    const PARI::TParameterConstPtr parameter = parameters.getNext(position);
    // The clone separates the link's parameter from the caller's set, which can change or go away
    // afterwards.
    const PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
    links[copy->getId()] = TOperandPtr(new CMachineControlLink(copy));
  }
}

void keysOf(const std::map<std::int32_t, TOperandPtr>& links, PARI::CParamIdKeySet& keys) {
  keys.clear();
  for (const auto& [id, link] : links) keys.insert(id);
}

// Uses find because a lookup must not add an empty entry for an unknown id.
TOperandPtr linkOf(const std::map<std::int32_t, TOperandPtr>& links, std::int32_t id) {
  const auto found = links.find(id);
  return found != links.end() ? found->second : TOperandPtr();
}

}  // namespace

CMachineDefaultFactory* CMachineDefaultFactory::createInstance() {
  if (gInstance == nullptr) {
    gInstance = new CMachineDefaultFactory;
    gInstance->initDefaults();
  }
  // An existing instance is returned without a refill, so values given to setDefaults stay in
  // force.
  return gInstance;
}

void CMachineDefaultFactory::destroyInstance() {
  if (gInstance == nullptr) return;
  gInstance->clearDefaults();
  delete gInstance;
  gInstance = nullptr;
}

void CMachineDefaultFactory::getControlInputKeys(PARI::CParamIdKeySet& keys) const {
  keysOf(controlInputs_, keys);
}

void CMachineDefaultFactory::getStateOutputKeys(PARI::CParamIdKeySet& keys) const {
  keysOf(stateOutputs_, keys);
}

TOperandPtr CMachineDefaultFactory::getControlInput(std::int32_t id) const {
  return linkOf(controlInputs_, id);
}

TOperandPtr CMachineDefaultFactory::getStateOutput(std::int32_t id) const {
  return linkOf(stateOutputs_, id);
}

void CMachineDefaultFactory::setDefaults(const PARI::IParameterSet& controlInputs,
                                         const PARI::IParameterSet& stateOutputs) {
  // This replaces and does not merge: an id that is in neither set is gone afterwards, even if it
  // has a built-in default.
  clearDefaults();
  copyLinks(controlInputs, controlInputs_);
  copyLinks(stateOutputs, stateOutputs_);
}

void CMachineDefaultFactory::initDefaults() {
  clearDefaults();
  build(kControlInputs, controlInputs_);
  build(kStateOutputs, stateOutputs_);
}

void CMachineDefaultFactory::clearDefaults() {
  controlInputs_.clear();
  stateOutputs_.clear();
}

}  // namespace REZ
