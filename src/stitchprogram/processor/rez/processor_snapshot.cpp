// The visual stitch snapshot: the combination, one pattern or one segment as
// display stitches in micrometres, made by a fresh iterator in snapshot mode
// so that nothing of the processor's position, history or listeners changes.
//
// The snapshot gathers the commands of each run (up to a stop-skip) and the
// point generator turns them into relative stitches, replaying the run as
// often as the segment is repeated, with stitch skipping, tapering, the X
// range clamp and the range test of every needle position.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/helpers/helpers.h"
#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "serialization/bti/range_vector.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/internal/segment_values.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/internal/processor_values.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {

using namespace processorvalues;
using segmentvalues::layerValueOf;
using segmentvalues::numberOf;
using segmentvalues::temporaryOf;

// Where the snapshot stands while it walks.
struct CProcessor::SSnapshot {
  // Index of the segment within the current pattern: back to -1 at each pattern origin and raised
  // by each segment origin, so the first segment counts as 0.
  std::int32_t patternCounter = -1;
  std::int32_t segmentCounter = -1;
  // Both angles are added for every command; the pattern's is read again at each segment origin.
  double combinationAngle = 0.0;
  double patternAngle = 0.0;
  // The elongation stretch and the dynamic feed factor of the feed in Y.
  double stretch = 1.0;
  // Set at each segment origin and multiplied, together with the stretch, into the feed of the
  // commands that follow it.
  double dynamicFeed = 1.0;
  // Borrowed from a local of getVisualStitchSnapshot(). Null means that no usable range was given,
  // and then no needle position counts as in range.
  const BTI::CRangeVector<double>* range = nullptr;
  // Both pointers lead into the caller's stitches and are cleared at an origin before anything
  // else is done, so a failed origin cannot add stitches to the previous pattern or segment.
  MSBI::CSewPatternStitches* patternStitches = nullptr;
  MSBI::CSewSegmentStitches* segmentStitches = nullptr;
  // The current segment is not shown (another sibling is).
  bool hidden = false;
  bool connecting = false;
  // An angle or a distortion acts on the pattern. Like sideway motion, this keeps the sideways sum
  // at a stop-skip instead of bringing it back to zero.
  bool turned = false;
  bool sideways = false;
  // A connecting pattern's offsets towards the pattern it leads to.
  double offsetX = 0.0;
  double offsetY = 0.0;
  double offsetBalanceX = 0.0;
  double offsetBalanceY = 0.0;
  std::int32_t skipCount = -1;
  std::int32_t rounds = 1;
  double segmentLength = 0.0;
  // The run being gathered. A stop-skip hands it to the point generator and leaves it empty for
  // the next run; a new origin drops an unfinished one.
  std::vector<RcCommandPtr> commands;
};

// What the snapshot hands the point generator for one run of commands.
struct CProcessor::SSegmentWork {
  double offsetBalanceX = 0.0;
  double offsetBalanceY = 0.0;
  double segmentLength = 0.0;
  // True for a run of the pattern's first segment: its start point is stored for the closing
  // stitches.
  bool rememberStart = false;
  // True for a run of the last segment: its final stop may sew back to the stored start point.
  bool returnToStart = false;
  bool keepAccumulatedX = false;
  bool connecting = false;
  // How often the run is replayed. The generator makes at least one pass, whatever the number.
  std::int32_t rounds = 1;
  std::int32_t skipCount = -1;
  const BTI::CRangeVector<double>* range = nullptr;
  // Not owned. The generator takes the pattern, segment and element from its present position, so
  // it has to run before the walk goes on.
  CCommandIterator* iterator = nullptr;
  std::vector<RcCommandPtr> commands;
  MSBI::CSewSegmentStitches* segmentStitches = nullptr;
};

namespace {

// Guards against a walk that never reaches the end of what was asked.
constexpr std::int32_t kMaximumSnapshotCommands = 1 << 20;

// The start of a skip run, kept between the runs of a segment: where its
// stitches return to at the end of the pattern.
struct SStartPoint {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
  std::int32_t balanceX = 0;
  std::int32_t balanceY = 0;
};
// Kept outside generatePoints() because one call stores it and a later one uses it. There is one
// value for all processors; the first segment of a pattern must therefore be generated before its
// last one.
SStartPoint startPoint;

// Counts the runs of all processors together, for the trace line.
std::int32_t snapshotRuns = 0;

// Thousandths to micrometres, cut toward zero.
std::int32_t micrometres(double millimetres) {
  // The cast drops the fraction, so 1.2349 gives 1234 and -1.2349 gives -1234. Differences of
  // doubles are therefore rounded before they come here.
  return static_cast<std::int32_t>(millimetres * 1000.0);
}

// Both types close a run. In a repeated run they differ: eStopSkip is left out before the last
// round, while eStopSkipMove yields a point in every round.
bool isStopSkip(std::int32_t type) { return type == eStopSkip || type == eStopSkipMove; }

// A missing element or a layer without a value gives 0.0, so a caller cannot tell "not set" from a
// real zero.
double linkValue(const AElement* element, std::int32_t id, std::int32_t layer = PARI::TEMP) {
  if (element == nullptr) return 0.0;
  return layerValueOf(parameterOf(element->findControlInputLink(id)), layer).value_or(0.0);
}

// Accepts null, which lets the search for a connecting pattern's target ask for the type before it
// tests the pointer. A pattern without a type value gives 0 as well.
std::int32_t patternTypeOf(const AElement* pattern) {
  if (pattern == nullptr) return 0;
  return static_cast<std::int32_t>(
      temporaryOf(pattern->getConstProperty(PARI::SEW_PATTERN_TYPE)).value_or(0.0));
}

// Leaves snapshot mode on every way out, a failure midway included.
class CSnapshotMode {
 public:
  explicit CSnapshotMode(CProcessor& processor) : processor_(processor) {
    processor_.enterSnapshotMode();
  }
  ~CSnapshotMode() { processor_.leaveSnapshotMode(); }
  // A copy would leave snapshot mode a second time, while the first guard still counts on it.
  CSnapshotMode(const CSnapshotMode&) = delete;
  CSnapshotMode& operator=(const CSnapshotMode&) = delete;

 private:
  CProcessor& processor_;
};

// A copy of the command's values into the working command.
void copyValues(CCommand& working, const CCommand& command) {
  // The balance is not among the copied values; generatePoints() sets it separately. The working
  // command also keeps the x range it was created with.
  working.setType(command.getType());
  working.setMyAbsoluteX(command.getMyAbsoluteX());
  working.setMyXDistanceToNextAbsX(command.getMyXDistanceToNextAbsX());
  working.setMyFFX(command.getMyFFX());
  working.setMyFFY(command.getMyFFY());
}

}  // namespace

// ---- balance ----

void CProcessor::applyBalance(const AElement& element, const RcCommandPtr& command) const {
  // Yields the linked balance, or nothing when the element has none or is an action left out of a
  // selective balance. An action without the flag property counts as left out, since a missing
  // value is read as 0.
  const auto balanceOf = [&](std::int32_t id, std::int32_t selective, std::int32_t balanced) {
    std::optional<double> value = temporaryOf(element.findControlInputLink(id));
    // An action of a selectively balanced segment is balanced only when it
    // says so.
    if (value && element.getLevel() == 4 && element.hasPropertyInHierarchy(selective) &&
        temporaryOf(element.getConstProperty(balanced)).value_or(0.0) == 0.0) {
      value.reset();
    }
    return value;
  };
  // Without a value the command keeps the balance it came with; it is not set to zero.
  if (const auto x = balanceOf(PARI::SEW_BALANCE_X, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_X,
                               PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED)) {
    command->setMyBalanceX(static_cast<float>(*x));
  }
  if (const auto y = balanceOf(PARI::SEW_BALANCE_Y, PARI::SEW_SEGMENT_HAS_SELECTIVE_BALANCE_Y,
                               PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED)) {
    command->setMyBalanceY(static_cast<float>(*y));
  }
}

// ---- the snapshot ----

bool CProcessor::getVisualStitchSnapshot(std::int32_t pattern, std::int32_t segment,
                                         MSBI::CSewCombinationStitches& stitches,
                                         const PARI::TParameterConstPtr& range, bool& inRange) {
  // This and the next early exit come before anything is cleared, so on false the caller's
  // stitches and inRange are as they were.
  if (myCombination.isNull()) {
    traceLine(TCSI::eTraceWarning,
              "REZ::CProcessor::getVisualStitchSnapshot()   myCombination.isNull()");
    return false;
  }
  ++snapshotRuns;
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "REZ::CProcessor::getVisualStitchSnapshot()");
  if (isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    traceLine(TCSI::eTraceInfo,
              "snapshot  runCount = " + std::to_string(snapshotRuns) +
                  "   CProcessor::getVisualStitchSnapshot( aPatternIndex = " +
                  std::to_string(pattern) + "  aSegmentIndex = " + std::to_string(segment));
  }
  if (!myIsProcessed) {
    reportError(kErrorNotProcessed, "CProcessor::getVisualStitchSnapshot()");
    return false;
  }
  SSnapshot snapshot;
  snapshot.patternCounter = pattern >= 0 ? pattern - 1 : pattern;
  snapshot.segmentCounter = segment;
  snapshot.combinationAngle =
      temporaryOf(myCombination->findControlInputLink(PARI::SEW_COMBINATION_ORIENTATION_ANGLE))
          .value_or(0.0);
  // The result is built from empty. The processor's own myStitches is emptied too, although the
  // walk fills the caller's object.
  stitches.clear();
  myStitches.clear();
  CCommandIterator iterator(this, CElementPointer(myCombination.get(), false), CCommandCreator());
  iterator.getCreator().setMode(CCommandIterator::kModeSnapshot);
  iterator.rewindTo(pattern, segment, -1, true, false);
  // Declared after the iterator and thus destroyed before it: snapshot mode ends while the
  // iterator still exists.
  const CSnapshotMode mode(*this);
  // Has to live as long as the walk, because the snapshot and each run's work keep a pointer to
  // it.
  BTI::CRangeVector<double> ranges;
  if (const PARI::CVariant* const bounds =
          range.isNull() ? nullptr : range->getValue(PARI::TEMP, true);
      bounds != nullptr && bounds->isDoubleVector() && !bounds->getDoubleVector().empty()) {
    ranges.assignBoundaries(bounds->getDoubleVector());
    snapshot.range = &ranges;
  } else {
    // Later results are joined with "and", so this stays false to the end. With a range nothing is
    // set here: the caller must pass in true to learn whether all points fit.
    inRange = false;
  }
  std::string title;
  myCombination->copyTitle(title);
  stitches.setName(title.empty() ? "undefined" : title);
  stitches.setWholeCombination(pattern < 0);

  // Set once the end of the request is reached. Commands are still taken while the end condition
  // holds, and the first one beyond it stops the walk: for false, true, true, false the fourth
  // command is dropped.
  bool atTheEnd = false;
  for (std::int32_t taken = 0;; ++taken) {
    // The limit is 1048576 commands. Hitting it is traced as an error, but what was gathered stays
    // and the result is still true.
    if (taken == kMaximumSnapshotCommands) {
      traceLine(TCSI::eTraceError,
                "CProcessor::getVisualStitchSnapshot()  the walk does not end; stopped");
      break;
    }
    bool lastPattern = false;
    bool lastActionOfSegment = false;
    bool endOfPattern = false;
    const RcCommandPtr command =
        iterator.getNextCommand(true, false, lastPattern, lastActionOfSegment, endOfPattern);
    if (command.isNull()) break;
    const bool patternEnds = iterator.isEndOfPattern(false, true);
    // The end is the pattern's end when a pattern was asked for, the last action when a segment
    // was, and the end of the last pattern for the whole combination.
    const bool end = (pattern >= 0 && patternEnds) ||
                     (segment >= 0 && iterator.isLastAction(false, true)) ||
                     (pattern < 0 && iterator.isLastPattern() && patternEnds);
    if (atTheEnd && !end) break;
    atTheEnd = atTheEnd || end;
    // Uses the factors left by earlier origins; an origin sets them for the commands after it. A
    // feed of 2.0 with a stretch of 1.5 and a dynamic feed of 1.0 becomes 3.0. For a connecting
    // pattern the feed is replaced later, except at the start-skip.
    command->setMyFFY(command->getMyFFY() * snapshot.stretch * snapshot.dynamicFeed);
    takeSnapshotCommand(snapshot, iterator, command, stitches, inRange);
  }
  return true;
}

// Origins open a pattern or a segment; other commands are prepared and collected until a stop-skip
// completes the run and has its points generated.
void CProcessor::takeSnapshotCommand(SSnapshot& snapshot, CCommandIterator& iterator,
                                     const RcCommandPtr& command,
                                     MSBI::CSewCombinationStitches& stitches, bool& inRange) {
  switch (command->getType()) {
    case ePatternOrigin:
      startSnapshotPattern(snapshot, iterator, stitches);
      return;
    case eSegmentOrigin:
      startSnapshotSegment(snapshot, iterator);
      return;
    default:
      break;
  }
  // There is no place for stitches before a segment origin, or when that origin found no pattern
  // or segment or belongs to a sibling that is not shown.
  if (snapshot.segmentStitches == nullptr) return;
  if (snapshot.hidden || command->getMyIsSecuringStitch()) return;
  // The angles add up, 10 and 5 to 15, and the sum must be on the command before the orientation
  // is applied to it.
  command->setMyAngle(snapshot.combinationAngle + snapshot.patternAngle);
  command->setMyIsConcatenationStitch(false);
  myCommandIterator->applyOrientationAngle(command, RcCommandPtr());
  // A connecting pattern gets no element balance here; the generator uses the offset balance of
  // the target pattern for it.
  if (!snapshot.connecting) {
    if (const AElement* const element = iterator.getElementPointer().getElement();
        element != nullptr) {
      applyBalance(*element, command);
    }
  } else if (command->getType() != eStartSkip) {
    // Written after the orientation was applied, so the offsets themselves are not turned. The
    // start-skip is exempt and keeps its own feed.
    command->setMyFFX(snapshot.offsetX / 1000.0);
    command->setMyFFY(snapshot.offsetY / 1000.0);
  }
  snapshot.commands.push_back(command);
  if (!isStopSkip(command->getType())) return;
  SSegmentWork work;
  work.offsetBalanceX = snapshot.offsetBalanceX;
  work.offsetBalanceY = snapshot.offsetBalanceY;
  work.segmentLength = snapshot.segmentLength;
  // First and last segment are asked for now, while the iterator still stands at the stop-skip of
  // this run.
  work.rememberStart = iterator.isFirstSegment();
  work.returnToStart = iterator.isLastSegment(false);
  work.keepAccumulatedX = snapshot.sideways || snapshot.turned;
  work.connecting = snapshot.connecting;
  work.rounds = snapshot.rounds;
  work.skipCount = snapshot.skipCount;
  work.range = snapshot.range;
  work.iterator = &iterator;
  // The swap moves the run over without copying and leaves the snapshot with the new work's empty
  // list.
  work.commands.swap(snapshot.commands);
  work.segmentStitches = snapshot.segmentStitches;
  // Called on a line of its own: inside the "and" below, a run after the first one out of range
  // would be skipped and its stitches would be missing.
  const bool generated = generatePoints(work);
  inRange = inRange && generated;
}

void CProcessor::startSnapshotPattern(SSnapshot& snapshot, CCommandIterator& iterator,
                                      MSBI::CSewCombinationStitches& stitches) {
  ++snapshot.patternCounter;
  snapshot.segmentCounter = -1;
  // Cleared before the pattern is looked up. If there is none, the following segment origins and
  // commands find null and are dropped.
  snapshot.segmentStitches = nullptr;
  snapshot.patternStitches = nullptr;
  snapshot.commands.clear();
  AElement* const pattern = iterator.getCreator().getPattern();
  if (pattern == nullptr) return;
  // The elongation an editor left on the pattern stretches its feed.
  if (const auto size =
          temporaryOf(pattern->findControlInputLink(PARI::SEW_ELONGATION_SIZE_FACTOR))) {
    // The linked size relative to the element's own factor: 1.2 over 0.8 stretches the feed by
    // 1.5. The test for a positive factor prevents a division by zero, and the tolerance ignores
    // rounding noise.
    const double factor = pattern->getElongationSizeFactor();
    if (factor > 0.0 && std::abs(*size - factor) > 1e-13) snapshot.stretch = *size / factor;
  }
  snapshot.connecting = patternTypeOf(pattern) == Csew_pattern_type::CONNECTING_STITCH;
  // Back to zero, so that no pattern inherits the offsets of an earlier connecting one. They also
  // stay zero when no target is found.
  snapshot.offsetX = snapshot.offsetY = snapshot.offsetBalanceX = snapshot.offsetBalanceY = 0.0;
  if (snapshot.connecting) {
    // The connecting stitches lead to the next pattern that is sewn.
    const std::int32_t patterns = myCombination->getChildCount();
    const std::int32_t own = iterator.getElementPointer().getPatternNumber();
    // Goes round the combination once and ends at the pattern itself: with four patterns and own
    // number 2 the order is 3, 0, 1, 2. Securing, break and loop marker patterns are passed over.
    for (std::int32_t step = 1; step <= patterns; ++step) {
      const TElementPtr target = myCombination->getChild((own + step) % patterns);
      const std::int32_t type = patternTypeOf(target.get());
      if (target.isNull() || type == Csew_pattern_type::SECURING ||
          type == Csew_pattern_type::BREAK || type == Csew_pattern_type::LOOP_MARKER) {
        continue;
      }
      // The offsets are stored at the pattern that is led to, not at the connecting one.
      snapshot.offsetX = linkValue(target.get(), PARI::SEW_CHANGE_PATTERN_OFFSET_X);
      snapshot.offsetY = linkValue(target.get(), PARI::SEW_CHANGE_PATTERN_OFFSET_Y);
      snapshot.offsetBalanceX = linkValue(target.get(), PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_X);
      snapshot.offsetBalanceY = linkValue(target.get(), PARI::SEW_CHANGE_PATTERN_OFFSET_BALANCE_Y);
      break;
    }
  }
  snapshot.skipCount = static_cast<std::int32_t>(
      temporaryOf(pattern->findControlInputLink(PARI::SEW_SKIP_STITCHES_COUNT)).value_or(-1.0));
  // A connecting pattern is judged by the default layer of its angle. startSnapshotSegment()
  // chooses the layer in the same way; the two must agree, or the angle applied would not match
  // this test.
  const std::int32_t angleLayer = snapshot.connecting ? PARI::DEFAULT : PARI::TEMP;
  snapshot.turned = std::abs(snapshot.combinationAngle) > 0.0001 ||
                    std::abs(linkValue(pattern, PARI::SEW_PATTERN_ORIENTATION_ANGLE, angleLayer)) >
                        0.0001 ||
                    std::abs(linkValue(pattern, PARI::SEW_DISTORTION_X)) > 0.0001;
  const bool sideways =
      temporaryOf(pattern->getConstProperty(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION)).value_or(0.0) !=
      0.0;
  snapshot.sideways = sideways;
  PARI::CReadParamSet properties;
  if (const PARI::TParameterPtr type = pattern->getProperty(PARI::SEW_PATTERN_TYPE);
      !type.isNull()) {
    // The display gets a new parameter object instead of the pointer held by the pattern.
    properties.addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(*type)));
  }
  // A turned or distorted pattern is reported as having sideway motion even if its own property
  // says no, because its stitches do move sideways on display.
  if (!snapshot.connecting && (sideways || snapshot.turned)) {
    properties.addParameterPtr(PARI::TParameterPtr(new PARI::CParameter(
        PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION, new PARI::CVariant(true))));
  }
  const PARI::TParameterPtr penetration =
      parameterOf(pattern->findStateOutputLink(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT));
  // This property is present in every pattern: without a linked parameter it is added as false.
  properties.addParameterPtr(
      !penetration.isNull()
          ? PARI::TParameterPtr(new PARI::CParameter(*penetration))
          : PARI::TParameterPtr(new PARI::CParameter(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT,
                                                     new PARI::CVariant(false))));
  double passes = 0.0;
  const std::int32_t repeats = pattern->getRepeatCountSnapshot(passes);
  std::string title;
  pattern->copyTitle(title);
  // The number comes from the iterator's position in the combination, so a single pattern keeps
  // its real number in the snapshot.
  snapshot.patternStitches = &stitches.addPattern(
      static_cast<std::uint16_t>(iterator.getElementPointer().getPatternNumber()),
      static_cast<std::uint16_t>(repeats), properties, title);
}

void CProcessor::startSnapshotSegment(SSnapshot& snapshot, CCommandIterator& iterator) {
  ++snapshot.segmentCounter;
  snapshot.segmentStitches = nullptr;
  // Must be cleared per segment, otherwise everything after the first hidden sibling would be
  // dropped as well.
  snapshot.hidden = false;
  snapshot.commands.clear();
  const CCommandCreator& creator = iterator.getCreator();
  AElement* const pattern = creator.getPattern();
  AElement* const segment = creator.getSegment();
  if (pattern == nullptr || segment == nullptr) return;
  snapshot.patternAngle = linkValue(pattern, PARI::SEW_PATTERN_ORIENTATION_ANGLE,
                                    snapshot.connecting ? PARI::DEFAULT : PARI::TEMP);
  double length = 0.0;
  std::int32_t rounds = segment->getRepeatCountSnapshot(length);
  snapshot.segmentLength = length;
  // Scales each feed by the segment's length per round: a length of 30 in 4 rounds gives 7.5.
  // Without the property, or with no rounds or length, the feed is unchanged. It is worked out
  // before the rounds of a connecting pattern are cut to one.
  snapshot.dynamicFeed = segment->hasProperty(PARI::SEW_DYNAMIC_FEED_RANGE) && rounds > 0 &&
                                 length > 0.0
                             ? length / rounds
                             : 1.0;
  if (snapshot.connecting) rounds = 1;
  if (snapshot.patternStitches == nullptr) return;
  const std::int32_t count = pattern->getChildCount();
  std::int32_t shown = snapshot.segmentCounter;
  if (temporaryOf(pattern->findControlInputLink(PARI::SEW_PATTERN_MIRROR_VERTICAL)).value_or(0.0) !=
      0.0) {
    // Mirroring reverses the order of the segments: of three, index 0 is shown as 2 and index 2 as
    // 0.
    shown = count - shown - 1;
  }
  const auto sibling = temporaryOf(pattern->findControlInputLink(PARI::SEW_PATTERN_SIBLING_INDEX));
  // The sibling index is compared with the index after mirroring. A pattern with a single segment
  // ignores it.
  if (sibling.has_value() && count > 1) {
    // Only the chosen sibling is shown, as the pattern's one segment.
    if (shown != static_cast<std::int32_t>(*sibling)) {
      // With this flag set, and segmentStitches still null, the commands of the segment are
      // discarded until the next origin.
      snapshot.hidden = true;
      return;
    }
    shown = 0;
  }
  std::string title;
  segment->copyTitle(title);
  snapshot.segmentStitches = &snapshot.patternStitches->addSegment(
      static_cast<std::uint16_t>(shown), 1, title);
  // Reached just for shown segments; a hidden one generates nothing and needs no rounds.
  snapshot.rounds = rounds;
}

// ---- the point generator ----

bool CProcessor::generatePoints(SSegmentWork& work) {
  const CCommandCreator& creator = work.iterator->getCreator();
  const AElement* const pattern = creator.getPattern();
  AElement* const segment = creator.getSegment();
  double min = kNoRangeMin;
  double max = kNoRangeMax;
  getMachineRangeX(min, max);
  // The limits in whole micrometres, so that clamping works in the same units as the sum of the
  // steps.
  const std::int32_t lowest = micrometres(min);
  const std::int32_t highest = micrometres(max);
  // One command is reused for all points. Skipping and tapering change it and not the gathered
  // commands, which every further round reads again.
  const RcCommandPtr working = CCommand::create(eSew, 0.0, 0.0, 0.0, min, max, 0.0);
  const auto skipCount = static_cast<std::int32_t>(
      pattern == nullptr ? 0.0
                         : temporaryOf(pattern->findControlInputLink(PARI::SEW_SKIP_STITCHES_COUNT))
                               .value_or(0.0));
  // Closing the pattern is the default; just a property value of 0 turns it off.
  const bool finalize =
      pattern == nullptr ||
      temporaryOf(pattern->getConstProperty(PARI::SEW_FINALIZE_PATTERN)).value_or(1.0) != 0.0;
  const bool free = isSidewayMotionIncluded() || getOrientationAngle() > 0.0;
  const AElement* const element = work.iterator->getElementPointer().getElement();
  const bool tapering = element != nullptr && element->hasTaperingActive();
  const auto maximumOf = [this](std::int32_t id) {
    const PARI::TParameterPtr range = parameterOf(findControlInput(id));
    return range.isNull() ? 0.0 : numberOf(range->getMax()).value_or(0.0);
  };
  // Balances are fractions of the machine's maximum: with a maximum of 4.5, a balance of 0.5
  // becomes 2250 micrometres. Without a range parameter the scale, and so the balance, is 0.
  const double balanceScaleX = maximumOf(PARI::SEW_MACHINE_RANGE_FFX) * 1000.0;
  const double balanceScaleY = maximumOf(PARI::SEW_MACHINE_RANGE_Y) * 1000.0;

  bool allInRange = true;
  bool startSeen = false;
  // The sideways position in micrometres, the sum of the steps given out. Clamping and the return
  // at a stop-skip depend on it.
  std::int32_t accumulatedX = 0;
  double previousX = 0.0;
  // Lives outside the rounds, so tapering sees the feed of the whole repeated segment and does not
  // begin anew in each round.
  double feedSum = 0.0;
  // Points given out so far over all rounds; stitch skipping uses it to decide which stitches to
  // leave out.
  std::int32_t points = 0;
  const auto addStitch = [&](std::int32_t dx, std::int32_t dy, std::int32_t bx, std::int32_t by,
                             bool move, bool inRange) {
    // Steps are passed on in full width, but the balances are narrowed to 16 bits.
    work.segmentStitches->addStitch(dx, dy, static_cast<std::int16_t>(bx),
                                    static_cast<std::int16_t>(by), move, inRange);
    ++points;
  };
  std::int32_t rounds = work.rounds;
  do {
    // Taken before the countdown: three rounds give false, false, true, and the loop ends when the
    // count reaches 0.
    const bool lastRound = rounds <= 1;
    --rounds;
    // Stitch skipping may restart the round; it cannot do so for ever, as
    // every restart follows a point that moved the counter on.
    std::int32_t restarts = 0;
    for (std::size_t index = 0; index < work.commands.size(); ++index) {
      const RcCommandPtr& command = work.commands[index];
      TCSI::assertThat(!command.isNull(), kAssertSource);
      bool skipped = false;
      const std::int32_t type = command->getType();
      if (type == eStartSkip) {
        // The start-skip is a start just once. In later rounds its values are added to what the
        // working command still holds from the stop of the round before, and both become one sewn
        // stitch joining the rounds.
        if (!startSeen) {
          copyValues(*working, *command);
          startSeen = true;
        } else {
          working->incrementValues(command);
          working->setType(eSew);
        }
      } else if (type == eStopSkip) {
        traceLine(TCSI::eTraceInfo, "CProcessor::generatePoints()  eStopSkip");
        copyValues(*working, *command);
        // Before the last round the stop yields no point. Its values wait in the working command
        // for the start of the next round.
        if (!lastRound) {
          working->setType(eSew);
          skipped = true;
        }
      } else {
        copyValues(*working, *command);
      }
      // Needed because copyValues() and the joining of rounds leave the balance alone.
      working->setMyBalanceX(command->getMyBalanceX());
      working->setMyBalanceY(command->getMyBalanceY());
      if (CCommandIterator::applyStitchSkipping(working, skipCount, points,
                                                working->getType() == eStopSkip)) {
        skipped = true;
        // With a skip count of 2 this allows three restarts per round. After that the stitch is
        // just left out and the round goes on.
        if (restarts++ <= skipCount) {
          // The loop's increment wraps this to 0, so the round begins again at its first command.
          index = static_cast<std::size_t>(-1);
          continue;
        }
      }
      // previousX is not moved on for a skipped stitch, so the next step covers the whole way from
      // the last point given out.
      if (skipped) continue;
      bool tapered = false;
      if (tapering && segment != nullptr) {
        feedSum += working->getMyFFY();
        double extent = 0.0;
        // The taper is worked out from the segment's length, its scaled y-extent and the feed
        // summed up to and including this stitch.
        segment->getScaledExtendY(extent, 0.01);
        const double length =
            temporaryOf(segment->findControlInputLink(PARI::SEW_SEGMENT_LENGTH)).value_or(0.0);
        work.iterator->getCreator().taperCommand(working, length, feedSum, extent);
        tapered = true;
      }
      double step = working->getMyAbsoluteX() - previousX;
      // Rounding comes first because micrometres() cuts: 0.3 - 0.1 is slightly less than 0.2 as a
      // double and would give 199 instead of 200.
      helpers::roundToMultiple(step, CCommand::kLengthStep);
      // Needle step plus sideways feed: 1.5 and 0.25 give 1750. previousX follows the needle
      // position alone, so the feed is not counted again in the next step.
      std::int32_t dx = micrometres(step) + micrometres(working->getMyFFX());
      const std::int32_t dy = micrometres(working->getMyFFY());
      // Offset balances are used as they are, without the machine scale. The start-skip keeps its
      // scaled balance.
      const bool offsetBalance = work.connecting && working->getType() != eStartSkip;
      const std::int32_t bx = offsetBalance ? static_cast<std::int32_t>(work.offsetBalanceX)
                                            : static_cast<std::int32_t>(balanceScaleX *
                                                                        working->getMyBalanceX());
      const std::int32_t by = offsetBalance ? static_cast<std::int32_t>(work.offsetBalanceY)
                                            : static_cast<std::int32_t>(balanceScaleY *
                                                                        working->getMyBalanceY());
      previousX = working->getMyAbsoluteX();
      const std::int32_t kind = working->getType();
      // Stop-skips are not tested. Once one position is out of range the flag stays false, so
      // later tested stitches of the run are marked too.
      if (!isStopSkip(kind)) {
        double x = working->getMyAbsoluteX();
        helpers::roundToMultiple(x, myValueStep);
        allInRange = allInRange && work.range != nullptr && work.range->contains(x, 0.00001);
      }
      const auto clamp = [&] {
        // Limits the position and not the step: at 4000 with a highest of 4500, a step of 1000
        // shrinks to 500. It must run before the sum is moved on.
        if (!free) dx = std::clamp(accumulatedX + dx, lowest, highest) - accumulatedX;
      };
      // A tapered run goes through here for every type of command, so it neither stores the start
      // point nor sews back to it.
      if (tapered) {
        clamp();
        accumulatedX += dx;
        if (isStopSkip(kind) && accumulatedX != 0 && !work.keepAccumulatedX) {
          // Cancels the whole sum, this step included: 300 before and a step of 50 give a sum of
          // 350 and a final step of -300, which ends at zero.
          dx -= accumulatedX;
          accumulatedX = 0;
        }
        addStitch(dx, dy, bx, by, kind != eSew, allInRange);
      } else if (kind == eMove) {
        clamp();
        accumulatedX += dx;
        addStitch(dx, dy, bx, by, true, allInRange);
      } else if (kind == eStartSkip) {
        clamp();
        // Stored after clamping, so the closing stitch aims at the point that was really given
        // out.
        if (work.rememberStart) startPoint = SStartPoint{dx, dy, bx, by};
        accumulatedX = dx;
        addStitch(dx, dy, bx, by, true, allInRange);
      } else if (isStopSkip(kind)) {
        const std::int32_t before = accumulatedX;
        accumulatedX += dx;
        if (accumulatedX != 0 && !work.keepAccumulatedX) {
          // Undoes the way made before the stop and ignores its own step: after 1200 the step is
          // -1200. For turned or sideways patterns the step stays as computed.
          dx = -before;
          accumulatedX = 0;
        }
        if (lastRound && work.returnToStart && finalize) {
          // Closes the pattern with a stitch onto its start point, followed by a move back by the
          // same amount. Together they advance by dx and dy, so what follows is not shifted.
          addStitch(dx + startPoint.dx, dy + startPoint.dy, bx + startPoint.balanceX,
                    by + startPoint.balanceY, false, true);
          addStitch(-startPoint.dx, -startPoint.dy, 0, 0, true, true);
        } else {
          addStitch(dx, dy, bx, by, true, true);
        }
      } else {
        clamp();
        accumulatedX += dx;
        addStitch(dx, dy, bx, by, false, allInRange);
      }
    }
  } while (rounds > 0);
  // False as soon as one tested needle position was outside, or when there was no range to test
  // against.
  return allInRange;
}

}  // namespace REZ
