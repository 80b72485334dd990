/*
 * Rebuilds stitches for a new length and density. execute fetches the machine's Y range, then
 * takes the selected pattern, or all of them without a selection, through
 * elongatePatternWithDensity, which chooses a rebuild by each segment's style. A satin segment is
 * refilled with evenly spaced stitches whose X is looked up on the scaled design outline; a step
 * segment is restored from its design, scaled and split where a stitch leaves the machine range.
 * Both work from the referenced design elements, write through the index-based edits of the base
 * class and end with closeSegmentX. The range members must be set before a step segment is
 * handled.
 */
#include "stitchprogram/processor/rez/stitch_density_editor.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/processor/rez/element_position.h"
#include "stitchprogram/processor/rez/element_tree_editor.h"
#include "stitchprogram/processor/rez/internal/editor_values.h"
#include "stitchprogram/processor/rez/processor_interface.h"
#include "stitchprogram/supply/rez/rez_manager.h"
#include "system/tcsi/assertion.h"
#include "system/tcsi/trace_source.h"

namespace REZ {
namespace {

using creatorvalues::operandValue;
using creatorvalues::ownValue;
using editorvalues::kSatinStyle;
using editorvalues::kStepStyle;
using editorvalues::xOf;
using editorvalues::yOf;
using segmentvalues::rounded;

// The Y range of one stitch when the machine names none.
constexpr double kDefaultRangeYMin = -5.0;
constexpr double kDefaultRangeYMax = 5.0;
// Stands in when a pattern carries no density of its own; as a distance along Y it is the spacing
// between two satin stitches.
constexpr float kDefaultDensity = 0.3F;
// A closing feed below this counts as none: the column ends on its last
// full step.
constexpr double kSmallFeed = 0.05;
// The outline is searched on a grid of this step.
constexpr double kSearchGrid = 0.05;

// Both limits are excluded: 0.04 and -0.04 are small, 0.05 is a real feed.
bool isSmallFeed(double y) { return -kSmallFeed < y && y < kSmallFeed; }

TElementPtr designOf(const TElementPtr& segment, std::int32_t index) {
  // An index outside the design gives a null handle instead of an access out of bounds. choosePair
  // relies on this, since its neighbours can lie beyond the end of a short outline.
  if (index < 0 || index >= segment->getReferencedElementCount()) return TElementPtr();
  return segment->getReferencedElement(index);
}

}  // namespace

CSwcEditorElongationAndDensity::CSwcEditorElongationAndDensity(CSwcCombinationSupplier* supplier,
                                                               IStitchManager* stitchManager)
    : CSwcEditor(supplier, stitchManager) {}

CSwcEditorElongationAndDensity::~CSwcEditorElongationAndDensity() = default;

bool CSwcEditorElongationAndDensity::execute() {
  // The line names the elongation editor: both editors are one step of the
  // stitch manager.
  traceLine(TCSI::eTraceInfo, TCSI::eKindDefault,
            " =========>  CSwcEditorElongation::execute()  aufgerufen  *******");
  const TCSI::CTraceTimer timer(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
                                "REZ::CSwcEditorStitchDensity::execute()");
  const CRezManager* const manager = CRezManager::instance();
  const CElementTreeEditor* const editor = manager->getElementTreeEditor();
  // The tree editor is tested here because the base class dereferences it on each edit and read
  // that follows.
  if (editor == nullptr || manager->getProcessor() == nullptr) return false;
  IProcessor& processor = CRezManager::supplyProcessor();

  // Set anew on each run, so a range from an earlier run does not linger. Below, each limit falls
  // back by itself when the machine names only the other one.
  machineRangeYMin = kDefaultRangeYMin;
  machineRangeYMax = kDefaultRangeYMax;
  const PARI::TParameterConstPtr range =
      processor.getMachineControlInput(PARI::SEW_MACHINE_RANGE_Y);
  if (!range.isNull() && !range->isValueNull(PARI::TEMP, true)) {
    machineRangeYMin = segmentvalues::numberOf(range->getMin()).value_or(kDefaultRangeYMin);
    machineRangeYMax = segmentvalues::numberOf(range->getMax()).value_or(kDefaultRangeYMax);
  }

  const TElementPtr combination = editor->getCombination();
  TCSI::assertThat(!combination.isNull(), kAssertSource);
  // Stays -1 when there is no current position, and the loop then takes every pattern. With a
  // position in pattern 2, the others are skipped.
  std::int32_t selected = -1;
  if (const IElementPosition* const position = processor.getCurrentPosition()) {
    std::int32_t segment = -1;
    std::int32_t action = -1;
    position->getPosition(selected, segment, action);
  }

  bool ok = true;
  for (std::int32_t i = 0; i < combination->getChildCount(); ++i) {
    if (selected >= 0 && i != selected) continue;
    const TElementPtr pattern = getPattern(i);
    if (pattern.isNull()) continue;
    const bool mirrored = editorvalues::isMirroredVertically(pattern.get());
    // The rebuilt stitches have other extents.
    pattern->setMaxStepX(-1.0F);
    for (std::int32_t h = 0; h < pattern->getChildCount(); ++h) {
      pattern->getChild(h)->setMaxStepX(-1.0F);
    }
    // The flag was read once before the change, so this call and the one after the rebuild form a
    // pair: the pattern is turned for the rebuild and turned back afterwards. An early exit
    // between them would leave it turned.
    if (mirrored) editorvalues::mirrorPattern(pattern);
    {
      const TCSI::CTraceTimer rebuild(
          traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault,
          "REZ::CSwcEditorStitchDensity::execute()     ein Pattern elongieren ");
      // The call stands left of && so that it runs even after an earlier pattern failed; one
      // failure makes the result false but does not stop the others.
      ok = elongatePatternWithDensity(pattern, i) && ok;
    }
    if (mirrored) editorvalues::mirrorPattern(pattern);
    // Recorded once the stitches have been rebuilt. Without an operand value the pattern keeps the
    // figure it had.
    if (const auto size = operandValue(pattern.get(), PARI::SEW_ELONGATION_SIZE_FACTOR)) {
      pattern->setElongationSizeFactor(*size);
    }
    if (const auto density = operandValue(pattern.get(), PARI::SEW_STITCH_DENSITY)) {
      pattern->setStitchDensity(*density);
    }
  }
  return ok;
}

bool CSwcEditorElongationAndDensity::elongatePatternWithDensity(const TElementPtr& pattern,
                                                                std::int32_t patternIndex) {
  if (pattern.isNull()) return true;
  const std::optional<double> size = ownValue(pattern.get(), PARI::SEW_ELONGATION_SIZE_FACTOR);
  // No size factor means there is nothing to resize, which counts as success and leaves the
  // stitches as they are.
  if (!size) return true;
  const double sizeFactor = rounded(*size);
  const float density = static_cast<float>(
      ownValue(pattern.get(), PARI::SEW_STITCH_DENSITY).value_or(kDefaultDensity));
  const std::optional<double> finalize = ownValue(pattern.get(), PARI::SEW_FINALIZE_PATTERN);

  bool ok = true;
  const std::int32_t segments = pattern->getChildCount();
  for (std::int32_t h = 0; h < segments; ++h) {
    const TElementPtr segment = pattern->getChild(h);
    TCSI::assertThat(!segment.isNull(), kAssertSource);
    double nextX = 0.0;
    // An absent value is treated like a finalized pattern; just an explicit 0 takes this branch,
    // and just for the last segment, h = 2 of three.
    if (finalize && *finalize == 0.0 && h == segments - 1) {
      // A pattern that is not finalized ends where it began: its last step
      // goes back.
      const std::int32_t last = segment->getChildCount() - 1;
      // The new X is stored and also kept in nextX, because a satin rebuild needs it as the offset
      // of its outline's end. A last step of 1.5 becomes -1.5.
      const TElementPtr action = getAction(patternIndex, h, last);
      nextX = -xOf(action);
      setActionPosition(patternIndex, h, last, nextX, yOf(action));
    } else {
      // The next segment has not been rebuilt yet at this point, except for the last of several
      // segments, where the wrap leads to segment 0, which has already been through this loop.
      nextX = xOf(getFirstActionOfNextSegment(patternIndex, h));
    }
    // The rebuilds address the segment by index in the tree editor's combination, so they cannot
    // work when that address leads nowhere, and the loop ends.
    if (getSegment(patternIndex, h).isNull()) {
      ok = false;
      break;
    }
    // A style other than these two gets no rebuild and does not count as a failure.
    const std::int32_t style = editorvalues::elongationStyleOf(segment.get());
    if (style == kSatinStyle) {
      ok = densitySatinSegment(segment, sizeFactor, h, patternIndex, density, nextX) && ok;
    } else if (style == kStepStyle) {
      ok = densityStepSegment(segment, sizeFactor, h, patternIndex) && ok;
    }
  }
  return ok;
}

bool CSwcEditorElongationAndDensity::densityStepSegment(const TElementPtr& segment,
                                                        double sizeFactor,
                                                        std::int32_t segmentIndex,
                                                        std::int32_t patternIndex) {
  // Starting from the design instead of the present stitches keeps repeated runs from scaling an
  // already scaled segment again.
  TCSI::assertThat(!segment.isNull() && segment->getChildCount() >= 2, kAssertSource);
  const auto at = [&](std::int32_t a) { return getAction(patternIndex, segmentIndex, a); };
  const auto set = [&](std::int32_t a, double x, double y) {
    return setActionPosition(patternIndex, segmentIndex, a, x, y);
  };

  // Back to the design's stitches.
  const std::int32_t held = segment->getChildCount();
  // A segment of two is overwritten in place. A longer one may hold stitches split by an earlier
  // run, so it is emptied and filled again from the design.
  if (held < 3) {
    for (std::int32_t j = 0; j < 2; ++j) {
      const TElementPtr design = designOf(segment, j);
      if (!design.isNull()) set(j, design->getX(), design->getY());
    }
  } else {
    // Index 0 is removed each time because the rest move up. The number of rounds was taken
    // beforehand, as the child count shrinks during the loop.
    for (std::int32_t r = 0; r < held; ++r) tryRemoveElement(patternIndex, segmentIndex, 0);
    for (std::int32_t j = 0; j < segment->getReferencedElementCount(); ++j) {
      const TElementPtr design = designOf(segment, j);
      if (design.isNull()) break;
      // The action has to exist before its position can be set, so inserting comes first.
      insertAction(patternIndex, segmentIndex, j);
      set(j, design->getX(), design->getY());
    }
  }

  // Read again after the restoring, because the design may have another number of stitches than
  // the segment held.
  std::int32_t count = segment->getChildCount();
  bool ok = closeSegmentX(segment, segmentIndex, patternIndex);
  ok = editorvalues::joinNextSegment(*this, patternIndex, segmentIndex, count - 1) && ok;
  // The whole part of the factor is the number of parts per stitch: 2.7 gives 2, while 1.5 and 0.8
  // give 1.
  const std::int32_t k = sizeFactor > 1.0 ? static_cast<std::int32_t>(sizeFactor) : 1;
  const auto outOfRange = [this](double y) { return y < machineRangeYMin || y > machineRangeYMax; };
  const auto setPresent = [&](std::int32_t a, double x, double y) {
    return at(a).isNull() || set(a, x, y);
  };

  // Starts at 1, so the first action keeps its place unscaled. Both d and count grow inside the
  // body when a stitch is split.
  for (std::int32_t d = 1; d < count; ++d) {
    const TElementPtr action = at(d);
    if (k > 1) {
      if (action.isNull()) break;
      double x = editorvalues::shareOf(action->getX(), k);
      // With factor 2.5 and k = 2, a design Y of 4 gives two parts of 5. A Y of 4.4 gives 5.5,
      // which a limit of 5 rejects, so three parts of 2 * 5.5 / 3 = 3.67 are used; the total stays
      // 11.
      double y = sizeFactor * action->getY() / k;
      std::int32_t extra = 0;
      if (outOfRange(y)) {
        // One part more keeps every part inside the range.
        extra = 1;
        x = k * x / (k + 1);
        y = k * y / (k + 1);
      }
      // One insertion fewer than there are parts, as the stitch itself is one. Each writes both
      // halves of the split and moves on to the second, so for three parts from d = 1 the loop
      // ends on 3 and the outer step goes to 4, the next design stitch.
      for (std::int32_t r = 1; r < k + extra; ++r) {
        ok = insertAction(patternIndex, segmentIndex, d) && ok;
        ++count;
        ok = setPresent(d, x, y) && ok;
        ok = setPresent(d + 1, x, y) && ok;
        ++d;
      }
    } else if (!action.isNull()) {
      // Below factor 2 a stitch is split just when it has to be: a Y of 4 at factor 1.5 gives 6,
      // outside a limit of 5, and becomes two stitches of 3. Inside the range it is scaled in
      // place.
      double x = action->getX();
      double y = sizeFactor * action->getY();
      if (outOfRange(y)) {
        insertAction(patternIndex, segmentIndex, d);
        x /= 2.0;
        y /= 2.0;
        ok = setPresent(d, x, y) && ok;
        ok = setPresent(d + 1, x, y) && ok;
        ++count;
        ++d;
      } else {
        ok = set(d, x, y) && ok;
      }
    }
  }
  // Shares stored as float need not add up exactly to the original X, so the last action is
  // adjusted once more.
  return closeSegmentX(segment, segmentIndex, patternIndex) && ok;
}

bool CSwcEditorElongationAndDensity::densitySatinSegment(const TElementPtr& segment,
                                                         double sizeFactor,
                                                         std::int32_t segmentIndex,
                                                         std::int32_t patternIndex, float density,
                                                         double nextX) {
  TCSI::assertThat(!segment.isNull() && segment->getChildCount() >= 2, kAssertSource);
  const double xOffset = rounded(nextX);
  // toAbsolute overwrites the design's relative steps with absolute positions, so it is given a
  // copy to work on.
  const TElementPtr copy = segment->makeDeepCopy();
  const std::int32_t dn = copy->getReferencedElementCount();

  SAbsoluteOutline outline;
  bool ok = toAbsolute(copy, xOffset, sizeFactor, outline);
  outline.absX = rounded(outline.absX);
  outline.absY = rounded(outline.absY);
  outline.lastY = rounded(outline.lastY);
  outline.minX = rounded(outline.minX);
  outline.maxX = rounded(outline.maxX);
  const double totalY = outline.absY;
  if (totalY < 0.0) density = -density;

  bool startsRight = dn > 2 && xOf(designOf(copy, 1)) - xOf(designOf(copy, 0)) < 0.0;
  // The outline search yields absolute X values while actions hold steps, so the X reached so far
  // is carried along, starting from the first action.
  double curX = xOf(getAction(patternIndex, segmentIndex, 0));

  std::int32_t k = 2;
  const double spacing = std::fabs(density);
  if (2.0 * spacing < std::fabs(totalY)) {
    // Half a spacing is added before truncating, which rounds to the nearest count: a height of 10
    // at 0.3 gives 10.15 / 0.3 = 33.8, so 33 steps.
    k = static_cast<std::int32_t>((std::fabs(totalY) + spacing / 2.0) / spacing);
  } else {
    // A column no higher than two spacings still gets at least two steps, so its density becomes
    // half its height: 0.5 high at 0.3 gives 0.25. The processor is told the changed value through
    // a clone, as the input is const.
    density = static_cast<float>(totalY / 2.0);
    IProcessor& processor = CRezManager::supplyProcessor();
    const PARI::TParameterConstPtr input =
        processor.getControlInput(PARI::SEW_STITCH_DENSITY, false);
    if (!input.isNull()) {
      const PARI::TParameterPtr sent(PARI::CParameter::clone(input.get()));
      sent->setTempFloat(density);
      processor.setControlLinkValue(sent, true, true, false, PARI::TEMP);
    }
  }
  // The column ends on the side it began on.
  if (dn % 2 == k % 2) ++k;
  const std::int32_t kAll = k;
  // The number of actions still follows kAll, but a small closing feed takes no share of the
  // height. A height of 10 with kAll = 33 is then spread over 32 steps of 0.3125.
  if (outline.smallLastY) --k;
  const double step = totalY / k;

  // A refused edit (traced by the base) ends the resizing, which would
  // otherwise never end.
  while (segment->getChildCount() > kAll + 1) {
    // kAll steps need kAll + 1 actions, counting the first. Removing and inserting at index 1
    // leaves that first action in place, and the loop below sets the coordinates of the new ones.
    if (!tryRemoveElement(patternIndex, segmentIndex, 1)) break;
  }
  while (segment->getChildCount() < kAll + 1) {
    if (!insertAction(patternIndex, segmentIndex, 1)) break;
  }

  double y = 0.0;
  std::int32_t searchIndex = 0;
  // Absolute values let the loop run for columns in either Y direction; a height of 0 gives no
  // round at all. y is the start of the stitch being set, and its end is one step further.
  for (std::int32_t n = 1; std::fabs(totalY) > std::fabs(y); ++n) {
    const double x =
        std::clamp(findXAt(copy, y, step, startsRight, searchIndex), outline.minX, outline.maxX);
    const double dx = x - curX;
    curX = x;
    double dy = step;
    const bool last = n >= segment->getChildCount() - 1;
    if (last && isSmallFeed(outline.lastY)) dy = 0.0;
    ok = setActionPosition(patternIndex, segmentIndex, n, dx, dy) && ok;
    if (last) break;
    y += step;
    // Each stitch crosses the column, so the next one has to look for its X on the other edge.
    startsRight = !startsRight;
  }
  return closeSegmentX(segment, segmentIndex, patternIndex) && ok;
}

bool CSwcEditorElongationAndDensity::toAbsolute(const TElementPtr& copy, double xOffset,
                                                double yScale, SAbsoluteOutline& outline) {
  // The first element already is its own absolute position, so it seeds the sums and the loop
  // starts at 1.
  const TElementPtr first = designOf(copy, 0);
  if (first.isNull()) return false;
  outline.absX = first->getX();
  outline.absY = first->getY();
  widenRange(outline.absX, outline.minX, outline.maxX);
  const std::int32_t dn = copy->getReferencedElementCount();
  for (std::int32_t b = 1; b < dn; ++b) {
    const TElementPtr design = designOf(copy, b);
    if (b == dn - 1) {
      // lastY and smallLastY keep the unscaled feed, so the size factor does not decide whether
      // the closing feed is small. The last point's X also takes in the offset to what follows the
      // segment.
      outline.lastY = design->getY();
      outline.smallLastY = isSmallFeed(design->getY());
      outline.absX += design->getX() + xOffset;
    } else {
      outline.absX += design->getX();
    }
    outline.absY += yScale * design->getY();
    // Each step is replaced by its running sum, so this may run just once per copy. From (0, 0),
    // steps (4, 1) and (-4, 1) at scale 2 become (4, 2) and (0, 4).
    design->setX(static_cast<float>(outline.absX));
    design->setY(static_cast<float>(outline.absY));
    widenRange(outline.absX, outline.minX, outline.maxX);
  }
  return true;
}

double CSwcEditorElongationAndDensity::findXAt(const TElementPtr& copy, double y, double step,
                                               bool startsRight, std::int32_t& searchIndex) {
  const std::int32_t e = copy->getReferencedElementCount();
  // The search resumes where the last stitch left off, which works because the caller asks for
  // heights that grow away from 0.
  std::int32_t c = searchIndex;
  if (c <= e - 2) {
    // Both heights are put on the same grid, so tiny rounding differences do not move the search
    // on by a point. With points at 0, 2, 4, 6, 8 and 10, a height of 2.5 stops at index 2, the
    // first point above it; the index goes no further than e - 3.
    const double height = rounded(std::fabs(y), kSearchGrid);
    while (c < e - 3 &&
           !(height < 0.001 || height < rounded(std::fabs(yOf(designOf(copy, c))), kSearchGrid))) {
      ++c;
    }
  }
  searchIndex = c;
  std::int32_t i1 = c;
  std::int32_t i2 = c + 1;
  if (c >= e - 1) {
    i1 = e - 1;
    i2 = e - 2;
  }
  // Tells which side point c lies on, since the outline swings from side to side; compared with
  // startsRight it decides which edge to use.
  const bool rightward = xOf(designOf(copy, i2)) > xOf(designOf(copy, i1));
  double x1 = 0.0;
  double y1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  choosePair(copy, rightward, startsRight, c, x1, y1, x2, y2);
  return interpolateX(y, step, x1, x2, y1, y2);
}

bool CSwcEditorElongationAndDensity::choosePair(const TElementPtr& copy, bool rightward,
                                                bool startsRight, std::int32_t c, double& x1,
                                                double& y1, double& x2, double& y2) {
  const std::int32_t d = copy->getReferencedElementCount();
  std::optional<std::pair<std::int32_t, std::int32_t>> pair;
  // Points two apart lie on the same edge of a zigzag outline, so the line through them is that
  // edge. Here it is the edge of c itself: c = 2 gives points 2 and 4.
  if (rightward == startsRight) {
    if (c == 0) {
      pair = {0, 2};
    } else if (d >= 4 && c > d - 4) {
      // Near the end the pair moves back but stays on its edge. With d = 8 and c = 5 it is 3 and
      // 5, not 5 and 7, which avoids the last point with its added offset.
      if (d == c + 3 || d == c + 2) {
        pair = {c - 2, c};
      } else if (d == c + 1) {
        pair = {c - 4, c - 2};
      }
    } else {
      pair = {c, c + 2};
    }
  } else {
    // The opposite edge, made of the neighbours of c: c = 2 gives points 1 and 3. The first point
    // has no neighbour before it, so the pair starts at 1.
    if (c == 0) {
      pair = {1, 3};
    } else if (d >= 3 && c > d - 3) {
      if (d == c + 2 || d == c + 1) pair = {c - 3, c - 1};
    } else {
      pair = {c - 1, c + 1};
    }
  }
  const TElementPtr first = pair ? designOf(copy, pair->first) : TElementPtr();
  const TElementPtr second = pair ? designOf(copy, pair->second) : TElementPtr();
  x1 = xOf(first);
  y1 = yOf(first);
  x2 = xOf(second);
  y2 = yOf(second);
  return pair.has_value();
}

}  // namespace REZ
