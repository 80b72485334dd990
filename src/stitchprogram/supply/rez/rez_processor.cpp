/*
 * Answers the sewing controller's questions about the loaded combination and forwards its commands
 * to the stitch program processor. Queries fetch the combination afresh on each call and walk down
 * by child index, usually starting from the current position, and give up quietly when an element
 * is missing. Settings are read through one helper that yields an empty optional for an absent
 * value, so that "not set" stays distinct from zero. The shared adapter takes its processor and
 * error manager from the registry when it is first requested.
 */
#include "stitchprogram/supply/rez/rez_processor.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "core/helpers/helpers.h"
#include "core/helpers/number_text.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_error_handler.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

// Set by `getInstance`; cleared by `deleteInstance` or by the destructor of the shared adapter.
CRez2003Processor* gInstance = nullptr;

// An orientation angle turns the fabric only strictly inside these bounds;
// both settings are single-precision values, and so are the comparisons.
constexpr float kMinTurningAngle = 0.01F;
constexpr float kMaxTurningAngle = 359.99F;
// A distortion below this, in size, leaves the stitches where they are.
constexpr float kNoDistortion = 0.001F;

// Empty when the parameter holds no `TEMP` value. The check must come before `getValue`, whose
// result is dereferenced at once.
std::optional<double> valueOf(const PARI::TParameterConstPtr& parameter) {
  if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return std::nullopt;
  return parameter->getValue(PARI::TEMP, true)->getDouble();
}

// The explicit conversion selects the overload above; passing the parameter on unchanged would
// make this function call itself.
std::optional<double> valueOf(const PARI::TParameterPtr& parameter) {
  return valueOf(PARI::TParameterConstPtr(parameter));
}

// The angle is narrowed before the comparison so that a setting on a bound compares equal to it. A
// stored 0.01 becomes 0.01F, is not greater than the lower bound and does not turn the fabric; 90
// does, 360 does not. A missing angle counts as not turning.
bool isTurningAngle(const std::optional<double>& angle) {
  if (!angle) return false;
  const auto degrees = static_cast<float>(*angle);
  return degrees > kMinTurningAngle && degrees < kMaxTurningAngle;
}

// A missing pattern or a pattern without a type is not a marker, so searches simply step over it.
bool isLoopMarker(const TElementPtr& pattern) {
  if (pattern.isNull()) return false;
  const std::optional<double> type = valueOf(pattern->getProperty(PARI::SEW_PATTERN_TYPE));
  return type && static_cast<std::int32_t>(*type) == Csew_pattern_type::LOOP_MARKER;
}

// "%4d".
std::string indexText(std::int32_t index) {
  char digits[helpers::kNumberTextCapacity];
  helpers::formatSigned(index, digits);
  // 7 becomes three spaces and "7", -1 becomes two spaces and "-1", which keeps the columns of the
  // position text aligned.
  return helpers::padLeft(digits, ' ', 4);
}

std::string titleOf(const TElementPtr& element) { return element->getTitle(); }

}  // namespace

CRez2003Processor* CRez2003Processor::getInstance() {
  if (gInstance == nullptr) {
    // The processor is looked up only at this moment. A substitute installed later does not reach
    // an adapter that already exists; it has to be deleted and requested again. The error manager
    // comes from the registry even when the processor is a substitute, so the registry is created
    // here in either case.
    gInstance = new CRez2003Processor(&CRezManager::supplyProcessor(),
                                      CRezManager::instance()->getErrorManager());
    TCSI::assertThat(gInstance != nullptr, kAssertSource);
  }
  return gInstance;
}

CRez2003Processor::CRez2003Processor(IProcessor* processor, IErrorManager* errorManager)
    : itsProcessor(processor) {
  // The processor is borrowed: the adapter never deletes it, so it has to outlive the adapter. The
  // later methods use the pointer without checking it again.
  TCSI::assertThat(itsProcessor != nullptr, kAssertSource);
  itsErrorHandler = std::make_unique<CSwcREZErrorHandler>(errorManager);
}

CRez2003Processor::~CRez2003Processor() {
  // An adapter constructed directly, beside the shared one, must not clear the shared pointer when
  // it goes.
  if (gInstance == this) gInstance = nullptr;
}

void CRez2003Processor::deleteInstance() {
  // This deletes the shared adapter, whichever adapter the call is made on. Called on the shared
  // one it ends that object's life, so the caller must not use its pointer afterwards. The static
  // pointer is cleared first, so the destructor finds nothing left to reset.
  CRez2003Processor* const instance = gInstance;
  gInstance = nullptr;
  delete instance;
}

// ---- observers ----

bool CRez2003Processor::addControlInputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) {
  // The true returned here and by the three observer methods below is a constant; it does not tell
  // whether the processor changed its list.
  itsProcessor->addControlInputObserver(o);
  return true;
}

bool CRez2003Processor::addStateOutputObserver(USPI::IUniversalSewingProcessorParameterObserver* o) {
  itsProcessor->addStateOutputObserver(o);
  return true;
}

bool CRez2003Processor::removeControlInputObserver(
    USPI::IUniversalSewingProcessorParameterObserver* o) {
  itsProcessor->removeControlInputObserver(o);
  return true;
}

bool CRez2003Processor::removeStateOutputObserver(
    USPI::IUniversalSewingProcessorParameterObserver* o) {
  itsProcessor->removeStateOutputObserver(o);
  return true;
}

// ---- parameters ----

PARI::TParameterConstPtr CRez2003Processor::getParameter(std::int32_t id, bool saved) {
  return itsProcessor->getControlInput(id, saved);
}

PARI::TParameterConstPtr CRez2003Processor::getElementParameter(std::int32_t id,
                                                                std::int32_t pattern,
                                                                std::int32_t segment,
                                                                std::int32_t action, bool saved) {
  return itsProcessor->getControlInput(id, pattern, segment, action, saved);
}

PARI::TParameterConstPtr CRez2003Processor::getControlInputParameter(std::int32_t id) {
  return itsProcessor->getMachineControlInput(id);
}

PARI::TParameterPtr CRez2003Processor::getStateOutputParameter(std::int32_t id) {
  return itsProcessor->getStateOutput(id);
}

PARI::TParameterPtr CRez2003Processor::getElementStateOutputParameter(std::int32_t id,
                                                                      std::int32_t pattern,
                                                                      std::int32_t segment,
                                                                      std::int32_t action) {
  return itsProcessor->getStateOutput(id, pattern, segment, action);
}

PARI::TParameterPtr CRez2003Processor::getParameterAtPosition(std::int32_t pattern,
                                                              std::int32_t segment,
                                                              std::int32_t action,
                                                              std::int32_t id) {
  // Reads the property from the deepest element that the indices reach. For pattern 2, segment 0
  // and action 9, where that segment has no action 9, the segment's own property is returned. Null
  // comes back without a combination; a missing child only ends the descent.
  TElementPtr element = itsProcessor->getCombination();
  if (element.isNull()) return PARI::TParameterPtr();
  for (const std::int32_t index : {pattern, segment, action}) {
    const TElementPtr child = element->getChild(index);
    if (child.isNull()) break;
    element = child;
  }
  return element->getProperty(id);
}

bool CRez2003Processor::setControlLinkRange(const PARI::TParameterPtr& parameter,
                                            bool notifyObservers, bool notifyLink, bool force) {
  return itsProcessor->setControlLinkRange(parameter, notifyObservers, notifyLink, force);
}

bool CRez2003Processor::setElementControlLinkRange(const PARI::TParameterPtr& parameter,
                                                   std::int32_t pattern, std::int32_t segment,
                                                   std::int32_t action, bool notifyObservers,
                                                   bool notifyLink, bool force) {
  return itsProcessor->setControlLinkRange(parameter, pattern, segment, action, notifyObservers,
                                           notifyLink, force);
}

bool CRez2003Processor::setControlLinkValue(const PARI::TParameterPtr& parameter,
                                            bool notifyObservers, bool notifyLink, bool force,
                                            std::int32_t layer) {
  return itsProcessor->setControlLinkValue(parameter, notifyObservers, notifyLink, force, layer);
}

bool CRez2003Processor::setElementControlLinkValue(const PARI::TParameterPtr& parameter,
                                                   std::int32_t pattern, std::int32_t segment,
                                                   std::int32_t action, bool notifyObservers,
                                                   bool notifyLink, bool force,
                                                   std::int32_t layer) {
  return itsProcessor->setControlLinkValue(parameter, pattern, segment, action, notifyObservers,
                                           notifyLink, force, layer);
}

// ---- titles and positions ----

void CRez2003Processor::getPositionText(std::string& text, std::int32_t pattern,
                                        std::int32_t segment, std::int32_t action) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return;
  // From here on the old text is replaced; without a combination it stays as it was.
  text = "title: C: " + titleOf(combination);
  struct SLevel {
    const char* label;
    std::int32_t index;
  };
  TElementPtr element = combination;
  // Each level adds its index and title to the same line. If pattern 2 exists but the segment does
  // not, the text ends after the pattern's title, so a partial text shows how far the indices were
  // valid.
  for (const SLevel& level : {SLevel{"  P: idx=", pattern}, SLevel{"  S: idx=", segment},
                              SLevel{"  A: idx=", action}}) {
    element = element->getChild(level.index);
    if (element.isNull()) return;
    text += level.label + indexText(level.index) + "  " + titleOf(element);
  }
}

// The unnamed flag has no influence on the result.
void CRez2003Processor::getCombinationValue(std::int32_t& first, std::int32_t& second, bool) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return;
  first = combination->getMaxSpeed();
  second = first;
}

bool CRez2003Processor::getCombinationTitle(std::string& title) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) {
    // The title is overwritten in both cases, so the return value is what tells a placeholder from
    // a real title.
    title = "no combination loaded....";
    return false;
  }
  title = titleOf(combination);
  return true;
}

std::int32_t CRez2003Processor::getCurrentPosition(std::int32_t& pattern, std::int32_t& segment,
                                                   std::int32_t& action) {
  // The outputs are preset so that they read -1 when the processor has no position. The return
  // value is then -1 too; otherwise it is whatever the position object reports.
  pattern = -1;
  segment = -1;
  action = -1;
  const IElementPosition* position = itsProcessor->getCurrentPosition();
  return position != nullptr ? position->getPosition(pattern, segment, action) : -1;
}

std::int32_t CRez2003Processor::getCommandIteratorPosition(std::int32_t& pattern,
                                                           std::int32_t& segment,
                                                           std::int32_t& action) {
  return getCurrentPosition(pattern, segment, action);
}

void CRez2003Processor::getCurrentPatternTitle(std::string& title) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return;
  std::int32_t pattern = -1, segment = -1, action = -1;
  getCurrentPosition(pattern, segment, action);
  // With no current pattern the caller's string keeps its old content, as it does on the other
  // early returns; a caller that reuses a string should clear it first.
  if (pattern < 0) return;
  const TElementPtr current = combination->getChild(pattern);
  if (!current.isNull()) title = titleOf(current);
}

void CRez2003Processor::getCurrentSegmentTitle(std::string& title) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return;
  std::int32_t pattern = -1, segment = -1, action = -1;
  getCurrentPosition(pattern, segment, action);
  // Both indices are needed, because the segment index counts within its pattern and not across
  // the combination.
  if (pattern < 0 || segment < 0) return;
  const TElementPtr current = combination->getChild(pattern);
  if (current.isNull()) return;
  const TElementPtr currentSegment = current->getChild(segment);
  if (!currentSegment.isNull()) title = titleOf(currentSegment);
}

bool CRez2003Processor::isSecondActionOfFirstSegment() {
  const IElementPosition* position = itsProcessor->getCurrentPosition();
  return position != nullptr && position->isSecondActionOfFirstSegment();
}

bool CRez2003Processor::getCurrentChildCounts(std::int32_t& patterns, std::int32_t& segments,
                                              std::int32_t& actions) {
  patterns = -1;
  segments = -1;
  actions = -1;
  // The result says only whether the combination is processed, not whether the counts were filled.
  // With three patterns, a current pattern of two segments and no current segment found, the
  // outputs are 3, 2 and -1 and the result is still true. Callers have to check each count for -1.
  const bool ready = itsProcessor->isProcessed();
  const TElementPtr combination = itsProcessor->getCombination();
  if (!ready || combination.isNull()) return ready;
  std::int32_t pattern = -1, segment = -1, action = -1;
  getCurrentPosition(pattern, segment, action);
  patterns = combination->getChildCount();
  const TElementPtr current = combination->getChild(pattern);
  if (current.isNull()) return ready;
  segments = current->getChildCount();
  const TElementPtr currentSegment = current->getChild(segment);
  if (!currentSegment.isNull()) actions = currentSegment->getChildCount();
  return ready;
}

// ---- loop markers ----

bool CRez2003Processor::findPreviousPatternOfType35(std::int32_t& index) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return false;
  if (index < 0) {
    index = 0;
    return false;
  }
  // The search includes the starting index and returns the first pattern after the marker. With
  // markers at 2 and 5, index 4 gives 3; index 2, itself a marker, also gives 3. From index 1 no
  // marker is found, so the index becomes 0, the start of the combination, and the result is
  // false.
  for (std::int32_t n = index; n >= 0; --n) {
    if (isLoopMarker(combination->getChild(n))) {
      index = n + 1;
      return true;
    }
  }
  index = 0;
  return false;
}

bool CRez2003Processor::findNextPatternOfType35(std::int32_t& index) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return false;
  const std::int32_t count = combination->getChildCount();
  // An index at or past the end is left unchanged, unlike a negative one, which is moved to the
  // first pattern.
  if (index >= count) return false;
  if (index < 0) index = 0;
  // Mirror image of the backward search: it returns the last pattern before the marker. With
  // markers at 2 and 5, index 3 gives 4; together with the backward result 3 this bounds the
  // stretch 3 to 4 between the markers. Without a marker ahead the last pattern's index is given
  // and the result is false. A marker at the starting index itself yields the index before it.
  for (std::int32_t n = index; n < count; ++n) {
    if (isLoopMarker(combination->getChild(n))) {
      index = n - 1;
      return true;
    }
  }
  index = count - 1;
  return false;
}

bool CRez2003Processor::getLastPatternIndex(std::int32_t& index) {
  index = itsProcessor->getLastPatternIndex();
  return true;
}

// ---- the patterns' settings ----

bool CRez2003Processor::getCommonPresserFootRecommendation(std::string& recommendation) {
  const TElementPtr combination = itsProcessor->getCombination();
  // Nothing loaded counts as agreement, so true does not prove that `recommendation` was written.
  if (combination.isNull()) return true;
  const auto textOf = [](const TElementPtr& pattern) -> std::optional<std::string> {
    if (pattern.isNull()) return std::nullopt;
    const PARI::TParameterConstPtr parameter =
        pattern->getConstProperty(PARI::VYX_PRESSER_FOOT_RECOMMENDATION);
    if (!PARI::hasParameterValue(parameter, PARI::TEMP, true)) return std::nullopt;
    return parameter->getValue(PARI::TEMP, true)->getString();
  };
  // The first pattern sets the standard, and one without a value counts as an empty text. Later
  // patterns without a value are skipped: "A", none, "A" agree on "A", whereas none, "A" disagree.
  const std::string common = textOf(combination->getChild(0)).value_or(std::string());
  for (std::int32_t n = 1; n < combination->getChildCount(); ++n) {
    const std::optional<std::string> other = textOf(combination->getChild(n));
    // On disagreement the caller's string keeps its old content, because it is written only after
    // the whole loop has passed.
    if (other && *other != common) return false;
  }
  recommendation = common;
  return true;
}

bool CRez2003Processor::patternHasSewingModeParameter(std::int32_t pattern) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return false;
  const TElementPtr element = combination->getChild(pattern);
  if (element.isNull()) return false;
  // Only the presence of one of these properties counts; their values are not read, so a mode that
  // is present but switched off still gives true.
  return std::ranges::any_of(
      std::to_array({PARI::SEW_MM_COUNTER_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE,
                     PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE}),
      [&](std::int32_t id) { return element->hasProperty(id); });
}

bool CRez2003Processor::hasSidewaysMotion(bool currentPatternOnly) {
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return false;
  // An angle on the whole combination affects every pattern, so it decides before any single one
  // is looked at, even when only the current pattern was asked about.
  if (isTurningAngle(valueOf(itsProcessor->getControlInput(
          PARI::SEW_COMBINATION_ORIENTATION_ANGLE, false)))) {
    return true;
  }
  const auto movesSideways = [&](std::int32_t index) {
    const TElementPtr pattern = combination->getChild(index);
    if (pattern.isNull()) return false;
    // The presence of this property is enough; its value is not read. The two settings below are
    // compared by value, because a neutral angle or distortion may well be set.
    if (pattern->hasProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)) return true;
    if (isTurningAngle(valueOf(itsProcessor->getControlInput(
            PARI::SEW_PATTERN_ORIENTATION_ANGLE, index, -1, -1, false)))) {
      return true;
    }
    const std::optional<double> distortion =
        valueOf(itsProcessor->getControlInput(PARI::SEW_DISTORTION_X, index, -1, -1, false));
    // The size is compared, so distortions to either side count: -0.5 moves the fabric, 0.0005
    // does not. An absent distortion gives false.
    return distortion && std::fabs(static_cast<float>(*distortion)) >= kNoDistortion;
  };
  if (currentPatternOnly) {
    std::int32_t pattern = -1, segment = -1, action = -1;
    getCurrentPosition(pattern, segment, action);
    return movesSideways(pattern);
  }
  for (std::int32_t n = 0; n < combination->getChildCount(); ++n) {
    if (movesSideways(n)) return true;
  }
  return false;
}

// ---- coordinate ranges ----

namespace {

// The range values a pattern records when it is compiled, in the order in
// which the outputs take them: the widest X step, the largest and smallest
// X, the largest and smallest fabric feed X, the widest Y step, the largest
// change of the Y step and the smallest Y step.
struct SRanges {
  explicit SRanges(const AElement& pattern)
      : r{static_cast<float>(pattern.getMaxStepX()),      static_cast<float>(pattern.getMaxX()),
          static_cast<float>(pattern.getMinX()),          static_cast<float>(pattern.getMaxFeedX()),
          static_cast<float>(pattern.getMinFeedX()),      static_cast<float>(pattern.getMaxStepY()),
          static_cast<float>(pattern.getMaxStepChangeY()), static_cast<float>(pattern.getMinStepY())} {}

  // X values (r1 to r3) and Y values (r6 to r8) by the scales that have one.
  void scale(const std::optional<double>& scaleX, const std::optional<double>& scaleY) {
    // The array counts from zero, so r1 to r3 are entries 0 to 2 and r6 to r8 are entries 5 to 7.
    // Entries 3 and 4, the fabric feed, stay unscaled. With an X scale of 0.5, a step of 3 and X
    // from -4 to 6 become 1.5 and -2 to 3. An absent scale leaves its values alone.
    for (std::size_t i : {0U, 1U, 2U}) {
      if (scaleX) r[i] = static_cast<float>(r[i] * *scaleX);
    }
    for (std::size_t i : {5U, 6U, 7U}) {
      if (scaleY) r[i] = static_cast<float>(r[i] * *scaleY);
    }
  }

  std::array<float, 8> r;
};

void traceChildFailed(std::int32_t index, const std::string& tail) {
  TCSI::CTraceSource& source = traceSource();
  // Leaving early avoids opening and formatting a trace line that would not be recorded.
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceWarning)) return;
  auto line = TCSI::openTraceLine(source, TCSI::eTraceWarning, TCSI::eKindProcessing);
  line->writeString(
      "In \"CSewingController::setMaxDifferenceCoords()\"  =========>  "
      "pCombination->getChildByNumber( ");
  line->writeLong(index);
  line->writeString(" )  failed!!!" + tail);
}

}  // namespace

bool CRez2003Processor::getMaxDifferenceCoords(float& a1, float& a2, float& a3, float&, float&,
                                               float&, float&, float& a8, float& a9, float& a10,
                                               float& a11, float& a12) {
  // Outputs: a1 widest X step, a2 and a3 smallest and largest X, a8 and a9 smallest and largest
  // feed X, a10 largest change of the Y step, a11 smallest and a12 widest Y step. The pairs run
  // smallest first, while `SRanges` stores the largest first, so the assignments below cross over.
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return false;
  bool evaluated = false;
  // In combination mode the outputs are also inputs: each pattern only widens what the caller
  // passed in. An a2 that starts at 0 stays 0 when the smallest X is 1.5, so the starting values
  // matter. Outside this mode the outputs are simply overwritten.
  if (itsProcessor->isCombinationMode()) {
    double previousLastX = 0.0;
    for (std::int32_t n = 0; n < combination->getChildCount(); ++n) {
      const TElementPtr pattern = combination->getChild(n);
      if (pattern.isNull()) {
        traceChildFailed(n, "");
        // A missing pattern is traced and skipped; the next one found is then measured against the
        // last pattern that did exist.
        continue;
      }
      SRanges ranges(*pattern);
      ranges.scale(valueOf(pattern->getProperty(PARI::SEW_PATTERN_SCALE_X)),
                   valueOf(pattern->getProperty(PARI::SEW_PATTERN_SCALE_Y)));
      // The move from one pattern's end to the next one's start is an X step too. If the previous
      // pattern ends at 5 and this one starts at -2, the gap of 7 replaces a widest step of 4. The
      // first pattern evaluated has no predecessor. The gap is compared after scaling, so the
      // pattern's scale is not applied to it.
      if (evaluated) {
        const auto gap = static_cast<float>(std::fabs(pattern->getFirstAbsoluteX() - previousLastX));
        ranges.r[0] = std::max(ranges.r[0], gap);
      }
      previousLastX = pattern->getLastAbsoluteX();
      a1 = std::max(a1, ranges.r[0]);
      a3 = std::max(a3, ranges.r[1]);
      a2 = std::min(a2, ranges.r[2]);
      a9 = std::max(a9, ranges.r[3]);
      a8 = std::min(a8, ranges.r[4]);
      a12 = std::max(a12, ranges.r[5]);
      a10 = std::max(a10, ranges.r[6]);
      a11 = std::min(a11, ranges.r[7]);
      evaluated = true;
    }
    // False when no pattern could be read; the outputs then still hold the caller's values.
    return evaluated;
  }
  std::int32_t pattern = -1, segment = -1, action = -1;
  getCurrentPosition(pattern, segment, action);
  if (pattern < 0) return false;
  const TElementPtr current = combination->getChild(pattern);
  if (current.isNull()) {
    std::string title;
    getCurrentPatternTitle(title);
    traceChildFailed(pattern, "  Title: " + title);
    return false;
  }
  // Here the ranges come from the current pattern alone and are scaled by the current segment's
  // factors, not by the pattern's as in combination mode.
  const SRanges ranges(*current);
  a1 = ranges.r[0];
  a3 = ranges.r[1];
  a2 = ranges.r[2];
  a9 = ranges.r[3];
  a8 = ranges.r[4];
  a12 = ranges.r[5];
  a10 = ranges.r[6];
  a11 = ranges.r[7];
  const TElementPtr currentSegment = current->getChild(segment);
  // Without a current segment, or without a scale on it, the pattern's recorded ranges stand as
  // they are and the call still succeeds.
  if (!currentSegment.isNull()) {
    if (const auto scaleX = valueOf(currentSegment->getProperty(PARI::SEW_SEGMENT_SCALE_X))) {
      // The same three X values that `SRanges::scale` covers; a8 and a9, the fabric feed, are left
      // out here as well.
      for (float* value : {&a1, &a3, &a2}) *value = static_cast<float>(*value * *scaleX);
    }
    if (const auto scaleY = valueOf(currentSegment->getProperty(PARI::SEW_SEGMENT_SCALE_Y))) {
      for (float* value : {&a10, &a12, &a11}) *value = static_cast<float>(*value * *scaleY);
    }
  }
  return true;
}

// ---- straight to the processor ----

void CRez2003Processor::applyIteratorValue(std::int32_t value) {
  double extent = value;
  itsProcessor->getCurrentSegmentScaledExtendY(&extent);
}

bool CRez2003Processor::checkPosition(std::int32_t first, std::int32_t second,
                                      std::int32_t third) {
  return itsProcessor->getSewCommand(first, second, third);
}

bool CRez2003Processor::getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                                                MSBI::CSewCombinationStitches& stitches,
                                                const PARI::TParameterConstPtr& range,
                                                bool& inRange, float&, float&) {
  // The two unnamed floats are not passed on and keep the caller's values.
  return itsProcessor->getVisualStitchSnapshot(pattern, segment, stitches, range, inRange);
}

bool CRez2003Processor::isCombinationReady() { return itsProcessor->isProcessed(); }

bool CRez2003Processor::combinationHasSidewaysMotion() {
  return itsProcessor->isSidewayMotionIncluded();
}

// Only asks the processor whether the stitch geometry has been modified; nothing is evaluated by
// this call itself.
bool CRez2003Processor::evaluateCombination() { return itsProcessor->isStitchGeometryModified(); }

std::int32_t CRez2003Processor::process(bool fromStart) {
  // The processor's yes or no becomes 1 or 0 for the integer interface; no other value is
  // returned.
  return itsProcessor->process(fromStart) ? 1 : 0;
}

void CRez2003Processor::reset() { itsProcessor->reset(); }

bool CRez2003Processor::rewind(std::int32_t pattern, std::int32_t segment, std::int32_t action,
                               bool silent) {
  // The order matters: on a combination that is not processed, the processor's `rewind` is not
  // called at all and the position stays where it is.
  return itsProcessor->isProcessed() && itsProcessor->rewind(pattern, segment, action, silent);
}

void CRez2003Processor::setProcessorOption(bool on) { itsProcessor->setPatternTypeSwitch(on); }

void CRez2003Processor::resetWithMode(bool observeBreakLinks) {
  // Goes to the processor's `setUp`, a different operation from the one `reset` calls.
  itsProcessor->setUp(observeBreakLinks);
}

void CRez2003Processor::updateSegmentLengthMeasurement(std::int32_t pattern,
                                                       std::int32_t segment) {
  // The update goes to the segment in the tree, not through the processor. A missing combination,
  // pattern or segment makes the call do nothing, and the caller gets no sign of it.
  const TElementPtr combination = itsProcessor->getCombination();
  if (combination.isNull()) return;
  const TElementPtr current = combination->getChild(pattern);
  if (current.isNull()) return;
  const TElementPtr currentSegment = current->getChild(segment);
  if (!currentSegment.isNull()) currentSegment->updateAfterLengthMeasurement();
}

}  // namespace REZ
