/*
 * Turns the stitches of one sewing pattern into points and paints them into widgets. Segments are
 * merged into a stored list, and their relative moves are summed into markers with absolute
 * positions; a transform then maps the markers to widget coordinates for drawing. Extent, end
 * point and stitch lookups read the same kind of marker list, which is rebuilt on each request, so
 * new segments take effect at the next call. The combination object supplies the selected pattern,
 * segment, repetition and occurrence. Drawing is steered either by the widget's style bits or,
 * when a view is in use, by that view's settings.
 */
#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "platform/peg/peg_thing.h"
#include "system/tcsi/assertion.h"
#include "ui/framework/uif/dialog.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/published_value.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/stitch_snapshot_combination.h"
#include "ui/sewing/uicsew/stitch_view.h"

namespace UICSew {

namespace {

using MSBI::CSewSegmentStitches;
using MSBI::CSewStitch;

constexpr std::uint32_t kStyleNoStitches = CUICSewStitchSnapshot::eStyleNoStitches;
constexpr std::uint32_t kStyleBalance = CUICSewStitchSnapshot::eStyleBalanceReference;
constexpr std::uint32_t kStyleWideMargin = CUICSewStitchSnapshot::eStyleWideMargin;

// The repetitions of a pattern that says 0.
constexpr std::int32_t kDefaultRepetitionsScreen = 50;
constexpr std::int32_t kDefaultRepetitions = 10;

// All four edges count as inside, so a point lying exactly on rect.right or rect.bottom still gets
// drawn.
bool inside(const peg::PegRect& rect, const SStitchPoint& p) {
  return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

peg::PegColor lineColor(const UIF::CUIFColor& color) {
  return peg::PegColor(color.getValue(), color.getValue(), peg::eColorNoFill);
}

}  // namespace

// ---------------------------------------------------------------- segment model

void CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CDrawer::drawMissing(peg::PegThing* caller) {
  // A caller that is not a widget is ignored, because the cast then yields null. Style bits and
  // style name exist only on the widget type.
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(caller);
  if (widget == nullptr || (widget->style() & kStyleNoStitches) != 0) return;
  model_->drawSegmentWidget(widget);
}

// The model takes one reference on its drawer here and gives it back in the destructor. The two
// calls must stay paired, since the drawer points back at this model through model_.
CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CSegmentPresentationModel(
    CUICSewStitchSnapshotPattern* snapshot, std::int32_t segmentIndex)
    : segmentIndex_(segmentIndex), drawer_(new CDrawer(this)), snapshot_(snapshot) {
  TCSI::assertThat(snapshot != nullptr, kAssertSource);
  drawer_->addRef();
}

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::~CSegmentPresentationModel() { drawer_->release(); }

// A view found under the widget's style name takes precedence: it is told which segment to show
// and the snapshot paints through it. Without such a view, the pattern is fitted into the widget
// and drawn by drawSegment according to the style bits.
void CUICSewStitchSnapshotPattern::CSegmentPresentationModel::drawSegmentWidget(UIF::CUIFWidget* widget) {
  const std::uint32_t style = widget->style();
  if ((style & kStyleNoStitches) != 0) return;
  if (CUICSewStitchView* view = CUICSewStitchView::find(widget->getStyleName())) {
    view->setSegmentIndex(segmentIndex_);
    snapshot_->drawThroughView(widget, view);
    return;
  }
  CSnapshotTransform transform;
  std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  // The extent uses the same balance bit and single repeat as drawSegment, so the box being fitted
  // is the box of what gets drawn. The four values start at 0 because getExtent leaves them alone
  // when there are no markers.
  snapshot_->getExtent(minX, maxX, minY, maxY, (style & kStyleBalance) != 0, true);
  const std::int32_t inset = (style & kStyleWideMargin) != 0 ? 3 : 2;
  const peg::PegRect& r = widget->real();
  // The inset is taken off each side: a widget spanning 0 to 99 with an inset of 2 leaves 2 to 97
  // for the stitches.
  transform.fit(minX, minY, maxX, maxY, r.left + inset, r.top + inset, r.right - inset, r.bottom - inset, true);
  snapshot_->drawSegment(segmentIndex_, transform, widget);
}

// ---------------------------------------------------------------- construction

CUICSewStitchSnapshotPattern::CUICSewStitchSnapshotPattern(CUICSewStitchSnapshotCombination* combination,
                                                           const MSBI::TSewPatternPtr& stitches)
    : combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
  setPatternStitches(stitches);
}

// Only the index is known at this point. The segment list is filled later by setPatternStitches,
// which also replaces the index with the number carried by the stitch data.
CUICSewStitchSnapshotPattern::CUICSewStitchSnapshotPattern(CUICSewStitchSnapshotCombination* combination,
                                                           std::uint16_t patternIndex)
    : patternIndex_(patternIndex), combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

CUICSewStitchSnapshotPattern::~CUICSewStitchSnapshotPattern() {
  segments_.clear();
  recent_.clear();
}

// These types are treated differently in several places: drawLines paints no stitch lines for
// them, drawStitches and drawInView may show an icon instead, and buildPlain can add markers that
// widen their extent. A type added here gets all of that at once.
bool CUICSewStitchSnapshotPattern::isSpecialPatternType(std::int32_t type) noexcept {
  return type == 31 || type == 32 || type == 35 || type == 44;
}

// ---------------------------------------------------------------- stitch data

void CUICSewStitchSnapshotPattern::setPatternStitches(const MSBI::TSewPatternPtr& stitches) {
  // New data is merged, not swapped in. A segment whose number is already held replaces the old
  // one at the same place, an unknown number is appended, and held segments that the new data does
  // not mention stay. With 0, 1, 2 held and 1, 3 arriving, the list becomes 0, new 1, 2, 3.
  TCSI::assertThat(!stitches.isNull(), kAssertSource);
  patternIndex_ = stitches->getPatternNumber();
  repetitions_ = stitches->getSecondValue();
  const PARI::CReadParamSet& parameters = stitches->getParameters();
  sidewayMotion_ = false;
  // This has to follow the assignment of repetitions_ above, because a pattern with sideway motion
  // is shown once whatever count the data carries.
  if (holdsTrue(parameters.getParameterById(PARI::SEW_PATTERN_HAS_SIDEWAY_MOTION))) {
    sidewayMotion_ = true;
    repetitions_ = 1;
    rotationAllowed_ = false;
  }
  showPoints_ = holdsTrue(parameters.getParameterById(PARI::SEW_PATTERN_SHOW_PENETRATION_POINT));
  patternType_ = stitches->getParameterValue();
  MSBI::CSewPatternStitches::TIterator it = stitches->getFirstSegment();
  MSBI::TSewSegmentPtr segment;
  while (stitches->nextSegment(it, segment)) {
    // The match is by segment number, not by position, so a delivery holding only some of the
    // segments updates the right entries.
    const auto same = std::find_if(segments_.begin(), segments_.end(), [&](const MSBI::TSewSegmentPtr& s) {
      return s->getSegmentNumber() == segment->getSegmentNumber();
    });
    if (same != segments_.end()) {
      *same = segment;
    } else {
      segments_.push_back(segment);
    }
  }
  // The first segments received become the reference for the balance drawing. Later deliveries put
  // new pointers into segments_ while recent_ keeps the old ones, and that difference is what
  // buildBalanced measures. Refreshing recent_ on every call would reduce it to nothing.
  if (recent_.empty()) keepRecentSegments(true);
  notifyChanged();
}

// Passing true makes the present segments the new balance reference. Passing false leaves no
// reference, and buildMarkers then falls back to plain markers even when the balance drawing is
// requested.
void CUICSewStitchSnapshotPattern::keepRecentSegments(bool on) {
  recent_.clear();
  if (on) recent_ = segments_;
}

// This counts runs through the whole segment list, which is separate from the repetitions each
// segment has of its own. A stored 0 gives 50 with the screen layout flag set and 10 without it.
std::int32_t CUICSewStitchSnapshotPattern::getRepetitions() const {
  if (repetitions_ != 0) return repetitions_;
  return getScreenLayoutFlag() ? kDefaultRepetitionsScreen : kDefaultRepetitions;
}

// The result is the highest zero-based repetition index, not a count: a segment repeated 3 times
// gives 2. Callers use it to clamp the combination's repetition, so 5 becomes 2 for that segment.
// An unknown segment number gives 0.
std::int32_t CUICSewStitchSnapshotPattern::getMaxRepetition(std::int32_t segmentNumber) const {
  for (const MSBI::TSewSegmentPtr& segment : segments_) {
    if (segment->getSegmentNumber() == segmentNumber) return segment->getRepetitions() - 1;
  }
  return 0;
}

// ---------------------------------------------------------------- markers

void CUICSewStitchSnapshotPattern::getMarkers(bool balanceReference, bool singleRepeat, TMarkers& markers) const {
  buildMarkers(balanceReference, singleRepeat, originX_, originY_, markers);
}

void CUICSewStitchSnapshotPattern::buildMarkers(bool balanceReference, bool singleRepeat, std::int32_t originX,
                                                std::int32_t originY, TMarkers& markers) const {
  // The balanced form needs a reference in recent_ and runs through the segment list once,
  // ignoring the repeat count. All other cases use the plain form. The list is cleared first, so a
  // caller may pass one that was used before.
  markers.clear();
  markers.reserve(300);
  const std::int32_t repeats = singleRepeat ? 1 : getRepetitions();
  if (balanceReference && !recent_.empty()) {
    buildBalanced(originX, originY, markers);
  } else {
    buildPlain(repeats, originX, originY, markers);
  }
}

void CUICSewStitchSnapshotPattern::buildPlain(std::int32_t repeats, std::int32_t x, std::int32_t y,
                                              TMarkers& markers) const {
  // The counter goes up per segment and is not reset between repeats: two segments over three
  // repeats are numbered 0 to 5. A marker's segment therefore equals the list position only in the
  // first repeat, so comparing it with a segment index finds that repeat alone. Lookups that also
  // call getMaxRepetition rely on segment numbers matching list positions.
  std::int32_t counter = 0;
  for (std::int32_t r = 0; r < repeats; ++r) {
    for (const MSBI::TSewSegmentPtr& segment : segments_) {
      for (std::int32_t m = 0; m < segment->getRepetitions(); ++m) {
        CSewSegmentStitches::TIterator it = segment->getFirstStitch();
        std::int32_t n = 0;
        while (const CSewStitch* stitch = segment->nextStitch(it)) {
          // The position runs on through all repetitions, segments and repeats, which is how
          // relative moves become absolute points. Skipped stitches move it too. Moves of 1000,
          // 500 (skipped) and 200 from 0 give 1000, 1500 and 1700, and the drawing joins 1000
          // directly to 1700.
          x += stitch->relativeX;
          if (stitch->relativeY != 0) y += stitch->relativeY;
          // The first stitch of each repetition is kept even when flagged as skipped, because n is
          // still 0 there.
          markers.push_back({counter, m, stitch->skip && n > 0, stitch->inRangeX, x, y});
          ++n;
        }
      }
      ++counter;
    }
  }
  if (getScreenLayoutFlag() && kSpecialPatternSize > 0 && isSpecialPatternType(patternType_)) {
    // Three extra markers make room for a special pattern. They are flagged as skipped, so the
    // line and point drawing passes over them, yet getExtent counts them. With d at 6000 the box
    // is widened to x - 3000 and x + 3000 and reaches y + 6000. The order matters as well, because
    // getEndPoint reports the last marker.
    constexpr std::int32_t d = kSpecialPatternSize * 1000;
    markers.push_back({0, 0, true, true, x + d / 2, y});
    markers.push_back({0, 0, true, true, x - d / 2, y});
    markers.push_back({0, 0, true, true, x, y + d});
  }
}

void CUICSewStitchSnapshotPattern::buildBalanced(std::int32_t x, std::int32_t y, TMarkers& markers) const {
  std::int32_t counter = 0;
  // Segments are paired by position, and those without a partner in the other list are left out.
  // This keeps both index accesses within range when segments were added after the reference was
  // taken.
  const std::size_t pairs = std::min(segments_.size(), recent_.size());
  for (std::size_t s = 0; s < pairs; ++s) {
    const CSewSegmentStitches& current = *segments_[s];
    const CSewSegmentStitches& recent = *recent_[s];
    for (std::int32_t m = 0; m < current.getRepetitions(); ++m) {
      // Both iterators restart for each repetition of the current segment, and the reference's own
      // repetition count is not used. A pass ends as soon as either segment runs out of stitches.
      CSewSegmentStitches::TIterator ci = current.getFirstStitch();
      CSewSegmentStitches::TIterator ri = recent.getFirstStitch();
      std::int32_t n = 0;
      for (;;) {
        const CSewStitch* c = current.nextStitch(ci);
        const CSewStitch* k = recent.nextStitch(ri);
        if (c == nullptr || k == nullptr) break;
        // Only the balance change since the reference is taken out of the move. With relativeX
        // 500, balanceX 120 now and 100 in the reference, bx is 20 and the position advances by
        // 480. Identical segments give the same positions as the plain form.
        const std::int32_t bx = c->balanceX - k->balanceX;
        const std::int32_t by = c->balanceY - k->balanceY;
        x += c->relativeX - bx;
        // The vertical correction applies only to stitches that move vertically themselves. A
        // stitch with relativeY 0 stays level even if its balanceY differs from the reference,
        // whereas the horizontal correction above is applied to each pair.
        if (c->relativeY != 0) y += c->relativeY - by;
        markers.push_back({counter, m, c->skip && n > 0, true, x, y});
        ++n;
      }
    }
    ++counter;
  }
}

// The two arguments work both ways: they carry the starting position in and the last marker's
// position out, after the full repeat count. Without markers they keep the start values.
void CUICSewStitchSnapshotPattern::getEndPoint(std::int32_t& x, std::int32_t& y) {
  TMarkers markers;
  buildMarkers(false, false, x, y, markers);
  if (markers.empty()) return;
  x = markers.back().x;
  y = markers.back().y;
}

void CUICSewStitchSnapshotPattern::getExtent(std::int32_t& minX, std::int32_t& maxX, std::int32_t& minY,
                                             std::int32_t& maxY, bool balanceReference, bool singleRepeat) {
  TMarkers markers;
  getMarkers(balanceReference, singleRepeat, markers);
  // Without markers the four outputs are left untouched, so callers must set them beforehand. The
  // box starts from the first marker and not from 0, which keeps the origin out of it unless a
  // marker lies there.
  if (markers.empty()) return;
  minX = maxX = markers.front().x;
  minY = maxY = markers.front().y;
  for (const SMarker& m : markers) {
    minX = std::min(minX, m.x);
    maxX = std::max(maxX, m.x);
    minY = std::min(minY, m.y);
    maxY = std::max(maxY, m.y);
  }
}

void CUICSewStitchSnapshotPattern::getSegmentPosition(std::int32_t /*patternIndex*/, std::int32_t segmentIndex,
                                                      std::int32_t occurrence, std::int32_t& x, std::int32_t& y) {
  // A position of 0, 0 is reported when no marker matches. An occurrence of -1 asks for the first
  // marker of the repetition, and other values count from 0. Skipped stitches are counted too, as
  // in currentMarker and drawSegment, so one occurrence means the same stitch in all three.
  x = y = 0;
  const std::int32_t repetition = std::min(combination_->getRepetition(), getMaxRepetition(segmentIndex));
  TMarkers markers;
  getMarkers(false, true, markers);
  std::int32_t k = 0;
  for (const SMarker& m : markers) {
    if (m.segment != segmentIndex || m.repetition != repetition) continue;
    if (occurrence == -1 || k == occurrence) {
      x = m.x;
      y = m.y;
      return;
    }
    ++k;
  }
}

// ---------------------------------------------------------------- segment model

bool CUICSewStitchSnapshotPattern::isSelected() {
  return combination_->getSelected() == patternIndex_ || combination_->hasAllPatternsSelected();
}

UIF::CUIFPresentationModel* CUICSewStitchSnapshotPattern::getModelForValue(float value) {
  return new CSegmentPresentationModel(this, static_cast<std::int32_t>(value));
}

float CUICSewStitchSnapshotPattern::getValue() { return static_cast<float>(combination_->getSegment()); }

// Nothing is stored in this object: the index is passed on through sendLong, while getValue reads
// the segment from the combination. The float is cut to a whole number, so 2.0 becomes segment 2.
void CUICSewStitchSnapshotPattern::setValue(float value) {
  sendLong(PARI::SEW_ELEMENT_SEGMENT_INDEX, static_cast<std::int32_t>(value));
}

// ---------------------------------------------------------------- drawing

namespace {

const UIF::CUIFColor kBlue(0, 0, 255);
const UIF::CUIFColor kRed(191, 0, 0);
const UIF::CUIFColor kMarkerGreen(0, 221, 0);
const UIF::CUIFColor kSegmentGreen(0, 255, 0);
const UIF::CUIFColor kDarkBlue(0, 0, 187);
const UIF::CUIFColor kWhite(255, 255, 255);
const UIF::CUIFColor kBlack(0, 0, 0);
// The penetration crosses: black that lets most of what lies below show.
const UIF::CUIFColor kCross(0, 0, 0, 180);
// One bit in four is set, starting with the lowest, so patternedLine paints steps 0, 4, 8 and so
// on.
constexpr std::uint32_t kPatternedLine = 0x11111111u;
// This is also one of the special types, for which drawLines paints no lines. The patterned line
// from first to last marker stands in for them.
constexpr std::int32_t kTypeMultiMoveLine = 44;
constexpr std::uint32_t kStyleSelectedSegment = 0x0010;
constexpr std::uint32_t kStyleMultiMove = 0x0020;
constexpr std::uint32_t kStyleSelectionMark = 0x0100;
constexpr std::uint32_t kStyleStrip = CUICSewStitchSnapshot::eStyleOutline;
constexpr std::uint32_t kStyleFollowSelected = CUICSewStitchSnapshot::eStyleCombination;
constexpr std::uint16_t kFlagIcon = 0x100;

peg::PegColor fillColor(const UIF::CUIFColor& frame, const UIF::CUIFColor& fill) {
  return peg::PegColor(frame.getValue(), fill.getValue(), peg::eColorFill);
}

void bitmapCentred(UIF::CUIFWidget* widget, const peg::PegBitmap& bitmap, std::int32_t x, std::int32_t y) {
  // Halves are rounded down: a bitmap 7 wide starts 3 to the left of x and so covers x - 3 to x +
  // 3.
  widget->bitmap(peg::PegPoint{static_cast<std::int16_t>(x - bitmap.width / 2),
                               static_cast<std::int16_t>(y - bitmap.height / 2)},
                 bitmap);
}

void drawPenetrationMarker(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y) {
  UIF::CUIFLoadableBitmapProvider* provider = penetrationMarker();
  provider->setTransparentColor(255, 255, 255);
  // When no bitmap can be had, the marker is left out.
  if (peg::PegBitmap* bitmap = provider->getBitmap()) bitmapCentred(widget, *bitmap, x, y);
}

void box(UIF::CUIFWidget* widget, std::int32_t x, std::int32_t y, std::int32_t half, const UIF::CUIFColor& frame,
         const UIF::CUIFColor& fill, std::int32_t width) {
  widget->rectangle(peg::PegRect(static_cast<std::int16_t>(x - half), static_cast<std::int16_t>(y - half),
                                 static_cast<std::int16_t>(x + half), static_cast<std::int16_t>(y + half)),
                    fillColor(frame, fill), width);
}

// A line drawn only where the repeating 32-bit pattern has its bit set,
// pixel for pixel along the longer axis.
void patternedLine(UIF::CUIFWidget* widget, SStitchPoint from, SStitchPoint to, const UIF::CUIFColor& color) {
  const std::int32_t dx = to.x - from.x;
  const std::int32_t dy = to.y - from.y;
  // The longer axis sets the number of steps, so no pixel position along it is missed. From 0, 0
  // to 8, 4 there are 8 steps, and the pattern leaves 0, 0 then 4, 2 then 8, 4. When both ends
  // coincide, steps is 0 and the checks below avoid dividing by it.
  const std::int32_t steps = std::max(std::abs(dx), std::abs(dy));
  for (std::int32_t i = 0; i <= steps; ++i) {
    if (((kPatternedLine >> (i % 32)) & 1u) == 0) continue;
    const std::int32_t x = steps == 0 ? from.x : from.x + dx * i / steps;
    const std::int32_t y = steps == 0 ? from.y : from.y + dy * i / steps;
    widget->line(x, y, x, y, lineColor(color), 1);
  }
}

// A row of dashes from `left` while short of `limit`.
void dashes(UIF::CUIFWidget* widget, std::int32_t left, std::int32_t limit, std::int32_t y, std::int32_t width,
            std::int32_t length, std::int32_t gap, const UIF::CUIFColor& color) {
  // The gap is the distance from one dash's start to the next, not the blank between them: length
  // 2 with gap 4 leaves 2 blank. It must be above 0 or the loop would not end. Only a dash's start
  // is held against the limit, so the last one may reach past it.
  for (std::int32_t x = left; x < limit; x += gap) {
    widget->rectangle(peg::PegRect(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                   static_cast<std::int16_t>(x + length - 1), static_cast<std::int16_t>(y + width - 1)),
                      fillColor(color, color), 0);
  }
}

// The same, downwards.
void verticalDashes(UIF::CUIFWidget* widget, std::int32_t top, std::int32_t limit, std::int32_t x,
                    std::int32_t width, std::int32_t length, std::int32_t gap, const UIF::CUIFColor& color) {
  for (std::int32_t y = top; y < limit; y += gap) {
    widget->rectangle(peg::PegRect(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                                   static_cast<std::int16_t>(x + width - 1), static_cast<std::int16_t>(y + length - 1)),
                      fillColor(color, color), 0);
  }
}

}  // namespace

std::vector<std::int32_t> CUICSewStitchSnapshotPattern::needleOffsets(const CSnapshotTransform& transform) {
  // The parameter lists ranges as pairs of ends, and the middle of each pair gives one offset. For
  // -4, -2, 2, 4 the middles are -3000 and 3000 after scaling by 1000. Subtracting the mapped zero
  // removes the transform's shift and leaves a pure distance. A last value without a partner is
  // ignored.
  std::vector<std::int32_t> offsets;
  const PARI::CVariant* range = effectiveValue(PARI::getLastParameterChanged(PARI::VYX_NEEDLE_WIDTH_RANGE));
  if (range != nullptr && range->isDoubleVector()) {
    const std::vector<double>& v = range->getDoubleVector();
    const std::int32_t zero = transform.map(0, 0).x;
    for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
      const auto centre = static_cast<std::int32_t>(std::trunc((v[i] + v[i + 1]) * 1000.0 / 2.0));
      offsets.push_back(transform.map(centre, 0).x - zero);
    }
  }
  // A single 0 ensures that the callers' loops over the offsets run once, so a pattern without
  // usable ranges is still drawn.
  if (offsets.empty()) offsets.push_back(0);
  return offsets;
}

bool CUICSewStitchSnapshotPattern::drawIcon(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                            bool centreOnStitches) {
  UIF::IUIFBitmapProvider* provider = s_patternTypeIcons.findIcon(patternType_);
  peg::PegBitmap* bitmap = provider != nullptr ? provider->getBitmap() : nullptr;
  if (bitmap == nullptr) return false;
  if (centreOnStitches) {
    std::int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    getExtent(minX, maxX, minY, maxY, false, true);
    // Two opposite corners are mapped and then averaged, which gives the middle even if the
    // transform turns an axis round and a ends up beyond b.
    const SStitchPoint a = transform.map(minX, minY);
    const SStitchPoint b = transform.map(maxX, maxY);
    bitmapCentred(widget, *bitmap, (a.x + b.x) / 2, (a.y + b.y) / 2);
  } else {
    const peg::PegRect& r = widget->real();
    widget->bitmap(peg::PegPoint{static_cast<std::int16_t>(r.left + (r.width() - bitmap->width) / 2),
                                 static_cast<std::int16_t>(r.top + (r.height() - bitmap->height) / 2)},
                   *bitmap);
  }
  return true;
}

const CUICSewStitchSnapshotPattern::SMarker* CUICSewStitchSnapshotPattern::currentMarker(const TMarkers& markers,
                                                                                       std::int32_t& segment,
                                                                                       std::int32_t& occurrence,
                                                                                       bool& selected) const {
  // The pointer parameter can override the combination's choice. Its first three entries are
  // pattern, segment and occurrence, and a negative entry keeps the combination's value: -1, 2, 5
  // changes only segment and occurrence. The repetition always comes from the combination.
  std::int32_t sel = combination_->getSelected();
  segment = combination_->getSegment();
  occurrence = combination_->getOccurrence();
  const PARI::CVariant* pointer = effectiveValue(PARI::getLastParameterChanged(PARI::SEW_ELEMENT_POINTER_INDEX));
  if (pointer != nullptr && pointer->isLongVector() && pointer->getLongVector().size() > 2) {
    const std::vector<std::int32_t>& p = pointer->getLongVector();
    if (p[0] >= 0) sel = p[0];
    if (p[1] >= 0) segment = p[1];
    if (p[2] >= 0) occurrence = p[2];
  }
  selected = sel == patternIndex_;
  // A null result has two meanings, and the selected flag tells them apart: either another pattern
  // is selected, or this one is and no marker matches. drawCurrentStitch relies on that to draw
  // the sideways cross in the second case.
  if (!selected) return nullptr;
  const std::int32_t repetition = std::min(combination_->getRepetition(), getMaxRepetition(segment));
  std::int32_t k = 0;
  for (const SMarker& m : markers) {
    if (m.segment != segment || m.repetition != repetition) continue;
    if (k == occurrence) return &m;
    ++k;
  }
  return nullptr;
}

void CUICSewStitchSnapshotPattern::drawSidewaysCross(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                                     const TMarkers& markers) {
  if (!sidewayMotion_) return;
  // The cross sits on the first marker that is not skipped. Only its centre is tested against the
  // widget, not the arms, which reach 10 to each side.
  const auto first = std::find_if(markers.begin(), markers.end(), [](const SMarker& m) { return !m.skip; });
  if (first == markers.end()) return;
  const SStitchPoint p = transform.map(first->x, first->y);
  if (!inside(widget->real(), p)) return;
  widget->line(p.x - 10, p.y, p.x + 10, p.y, lineColor(kRed), 2);
  widget->line(p.x, p.y - 10, p.x, p.y + 10, lineColor(kRed), 2);
}

void CUICSewStitchSnapshotPattern::drawLines(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                             const TMarkers& markers, const TLinePen& pen, bool crosses) {
  const peg::PegRect& r = widget->real();
  const std::vector<std::int32_t> offsets = needleOffsets(transform);
  const bool special = isSpecialPatternType(patternType_);
  const SMarker* start = nullptr;
  SStitchPoint from;
  for (const SMarker& m : markers) {
    if (m.skip) continue;
    const SStitchPoint to = transform.map(m.x, m.y);
    // A line is drawn when at least one of its ends lies in the widget. The pen receives both
    // markers because its colour may depend on either end, as it does for stitches out of range.
    if (start != nullptr && (inside(r, from) || inside(r, to))) {
      UIF::CUIFColor color;
      std::int32_t width = 1;
      pen(*start, m, color, width);
      if (!special && !(from == to)) {
        for (const std::int32_t off : offsets) {
          widget->line(from.x - off, from.y, to.x - off, to.y, lineColor(color), width);
        }
      }
      if (crosses) {
        for (const std::int32_t off : offsets) {
          const std::int32_t x = from.x + off;
          widget->line(x - 1, from.y, x + 1, from.y, lineColor(kCross), width);
          widget->line(x, from.y - 1, x, from.y + 1, lineColor(kCross), width);
        }
      }
    }
    // The start moves on even when no line was drawn; otherwise the next line would begin at an
    // older stitch. Skipped markers never get here, so lines bridge them.
    start = &m;
    from = to;
  }
}

void CUICSewStitchSnapshotPattern::drawPoints(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                              const TMarkers& markers) {
  const std::vector<std::int32_t> offsets = needleOffsets(transform);
  for (const SMarker& m : markers) {
    if (m.skip) continue;
    const SStitchPoint p = transform.map(m.x, m.y);
    if (!inside(widget->real(), p)) continue;
    for (const std::int32_t off : offsets) box(widget, p.x + off, p.y, 3, kBlack, kWhite, 1);
  }
}

void CUICSewStitchSnapshotPattern::drawStitches(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                                bool singleRepeat) {
  const std::uint32_t style = widget->style();
  const bool balance = (style & kStyleBalance) != 0;
  const bool strip = (style & kStyleStrip) != 0;
  const bool multiMove =
      (style & kStyleMultiMove) != 0 && holdsTrue(PARI::getLastParameterChanged(PARI::SEW_MULTI_PATTERN_MOVE));
  const bool special = isSpecialPatternType(patternType_);
  bool icon = false;
  // A special pattern becomes an icon always in a strip, and elsewhere only if the widget carries
  // the icon flag and its style name is not "self". The balance drawing keeps the stitch path.
  if (special && !balance) {
    if (strip) {
      icon = true;
    } else if ((widget->getFlags() & kFlagIcon) != 0) {
      const char* name = widget->getStyleName();
      // The null check has to come first, since a string_view must not be built from a null
      // pointer.
      icon = name == nullptr || std::string_view(name) != "self";
    }
  }
  const std::int32_t sel = combination_->getSelected();
  const peg::PegRect& r = widget->real();
  TMarkers markers;
  getMarkers(balance, singleRepeat, markers);
  if (icon) {
    drawIcon(transform, widget, (style & kStyleFollowSelected) != 0 || strip);
  } else {
    const std::int32_t segment = combination_->getSegment();
    bool highlightAll = isSelected();
    const PARI::TParameterConstPtr combi = PARI::getLastParameterChanged(PARI::SEW_MODE_IS_COMBINATION);
    // The combination parameter can only narrow the highlight. Without a value the selection alone
    // decides, and with a false value the whole-pattern highlight is off.
    if (effectiveValue(combi) != nullptr) highlightAll = highlightAll && holdsTrue(combi);
    if (strip) highlightAll = false;
    const bool segmentHighlight = (style & kStyleWideMargin) != 0;
    const bool isSel = sel == patternIndex_;
    const std::int32_t blueWidth = (style & kStyleMultiMove) != 0 ? 2 : 1;
    drawLines(transform, widget, markers,
              [&](const SMarker& previous, const SMarker& m, UIF::CUIFColor& color, std::int32_t& width) {
                // Later rules override earlier ones: the base colour first, then blue for the
                // selection, blue for patterns being moved, and last red for out of range.
                color = s_stitchColor;
                width = 1;
                if (highlightAll || (segmentHighlight && isSel && m.segment == segment && !strip)) {
                  color = kBlue;
                  width = blueWidth;
                } else if ((style & kStyleSelectedSegment) != 0) {
                  if (m.segment == segment) {
                    color = kBlue;
                    width = 2;
                  }
                }
                // While several patterns are moved, those after the selected one are highlighted:
                // with 2 selected, 3 and 4 turn blue.
                if (multiMove && patternIndex_ > sel) {
                  color = kBlue;
                  width = blueWidth;
                }
                // One end out of range is enough for red. The balance test is still needed
                // although buildBalanced marks its markers as in range, because without a
                // reference the markers come from buildPlain with their real range flags.
                if (!(m.inRange && previous.inRange) && !balance) {
                  color = kRed;
                  width = 2;
                }
              },
              showPoints_ && strip);
    if (patternType_ == kTypeMultiMoveLine && (style & kStyleMultiMove) != 0 && markers.size() >= 2) {
      const std::int32_t max = static_cast<std::int32_t>(combination_->getMax());
      // The direct neighbours of the selected pattern and the last pattern get this line: with 3
      // selected and a maximum of 6, these are 2, 4 and 6. With 0 selected, sel - 1 is -1 and
      // matches no index.
      if (patternIndex_ == sel - 1 || patternIndex_ == sel + 1 || patternIndex_ == max) {
        patternedLine(widget, transform.map(markers.front().x, markers.front().y),
                      transform.map(markers.back().x, markers.back().y), kBlue);
      }
    }
    if (showPoints_ && segmentHighlight && !strip) drawPoints(transform, widget, markers);
  }
  if ((style & kStyleSelectionMark) != 0) {
    // Only the selected pattern draws the bar, even when all are selected, so a widget showing
    // several patterns gets one bar and not one per pattern. Its place tells the two states apart:
    // at the start or top for all, at the end or bottom for one.
    if (sel != patternIndex_) return;
    const bool all = combination_->hasAllPatternsSelected();
    const auto mappedY = [&](const SMarker* m) { return m == nullptr ? 0 : transform.map(m->x, m->y).y; };
    const SMarker* first = markers.empty() ? nullptr : &markers.front();
    const SMarker* last = markers.empty() ? nullptr : &markers.back();
    if (strip) {
      dashes(widget, r.left + 3, r.right - 6 - 2, all ? mappedY(first) : mappedY(last), 4, 3, 6, kWhite);
    } else {
      dashes(widget, r.left + 3, r.right - 4 - 2, all ? r.top + 2 : r.bottom - 4, 3, 2, 4, kRed);
    }
    return;
  }
  if (icon || (style & kStyleWideMargin) == 0) return;
  drawCurrentStitch(transform, widget, markers, strip);
}

void CUICSewStitchSnapshotPattern::drawCurrentStitch(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                                     const TMarkers& markers, bool asBitmap) {
  std::int32_t segment = 0;
  std::int32_t occurrence = 0;
  bool selected = false;
  const SMarker* current = currentMarker(markers, segment, occurrence, selected);
  // The test is on the flag and not on the marker, so the sideways cross below is still drawn when
  // no stitch matches.
  if (!selected) return;
  if (current != nullptr) {
    const SStitchPoint p = transform.map(current->x, current->y);
    if (inside(widget->real(), p)) {
      const bool large = UIF::isLargeScreen();
      // Occurrences count from 0, so this singles out the second marker of segment 0 in the
      // current repetition, which gets a larger box.
      const bool first = occurrence == 1 && segment == 0;
      for (const std::int32_t off : needleOffsets(transform)) {
        if (asBitmap) {
          drawPenetrationMarker(widget, p.x + off, p.y);
        } else if (first) {
          box(widget, p.x + off, p.y, large ? 6 : 5, kBlue, kMarkerGreen, large ? 3 : 2);
        } else {
          box(widget, p.x + off, p.y, 4, kBlue, kMarkerGreen, 1);
        }
      }
    }
  }
  drawSidewaysCross(transform, widget, markers);
}

void CUICSewStitchSnapshotPattern::drawInView(UIF::CUIFWidget* widget, CUICSewStitchView* view) {
  // This follows the same steps as drawStitches, but the view decides layout, colours, widths and
  // icons where style bits do so there. The transform is also the view's and is not fitted here.
  const CSnapshotTransform& transform = view->getTransform();
  const bool balance = view->isReferenceLayout();
  const bool multiMove =
      view->isMultiPatternMove() && holdsTrue(PARI::getLastParameterChanged(PARI::SEW_MULTI_PATTERN_MOVE));
  const std::int32_t sel = combination_->getSelected();
  TMarkers markers;
  // A view set to one repetition shows a single run. With any other number the pattern's own count
  // applies, not the view's.
  getMarkers(balance, view->getRepetitions() == 1, markers);
  bool icon = false;
  if (isSpecialPatternType(patternType_)) {
    // Mode 1 shows the icon for any special pattern and mode 2 only for the selected one; other
    // modes draw stitches.
    icon = view->getIconMode() == 1 || (view->getIconMode() == 2 && sel == patternIndex_);
  }
  if (icon) {
    drawIcon(transform, widget, true);
  } else {
    const bool all = combination_->hasAllPatternsSelected();
    drawLines(transform, widget, markers,
              [&](const SMarker& previous, const SMarker& m, UIF::CUIFColor& color, std::int32_t& width) {
                bool highlighted = false;
                // Mode 1 highlights whole patterns and mode 3 the view's segment, which
                // drawSegmentWidget sets before drawing. In other modes nothing is highlighted.
                if (view->getHighlightMode() == 1) {
                  highlighted = all || sel == patternIndex_ || (multiMove && patternIndex_ > sel);
                } else if (view->getHighlightMode() == 3) {
                  highlighted = m.segment == view->getSegmentIndex();
                }
                color = highlighted ? view->getHighlightColor() : view->getStitchColor();
                width = highlighted ? view->getHighlightWidth() : view->getLineWidth();
                if (!(m.inRange && previous.inRange) && !balance) {
                  color = kRed;
                  width = 2;
                }
              },
              showPoints_);
    if (patternType_ == kTypeMultiMoveLine && view->isMultiPatternMove() && markers.size() >= 2) {
      const std::int32_t max = static_cast<std::int32_t>(combination_->getMax());
      if (patternIndex_ == sel - 1 || patternIndex_ == sel + 1 || patternIndex_ == max) {
        patternedLine(widget, transform.map(markers.front().x, markers.front().y),
                      transform.map(markers.back().x, markers.back().y), view->getStitchColor());
      }
    }
  }
  const peg::PegRect& r = widget->real();
  // A valid bar colour turns this call into a selection display, and the current stitch is then
  // not marked. Fit mode 2 puts the bar on the left or right side instead of the top or bottom.
  if (view->getSelectionBarColor().isValid()) {
    if (sel != patternIndex_) return;
    const std::int32_t offset = view->getSelectionBarOffset();
    const UIF::CUIFColor& color = view->getSelectionBarColor();
    const bool upright = view->getFitMode() == 2;
    if (combination_->hasAllPatternsSelected()) {
      if (upright) {
        verticalDashes(widget, r.top + 5, r.bottom - 5, r.left + offset, 2, 2, 4, color);
      } else {
        dashes(widget, r.left + 5, r.right - 5, r.top + offset, 2, 2, 4, color);
      }
    } else if (upright) {
      // The extra 2 is the bar's thickness, so the offset is measured to its outer side: with
      // r.right at 100 and an offset of 3, the bar starts at 95.
      verticalDashes(widget, r.top + 5, r.bottom - 5, r.right - offset - 2, 2, 2, 4, color);
    } else {
      dashes(widget, r.left + 5, r.right - 5, r.bottom - offset - 2, 2, 2, 4, color);
    }
    return;
  }
  if (icon || !view->isShowPoints()) return;
  drawCurrentStitch(transform, widget, markers, true);
}

void CUICSewStitchSnapshotPattern::drawSegment(std::int32_t segment, const CSnapshotTransform& transform,
                                               UIF::CUIFWidget* widget) {
  const std::uint32_t style = widget->style();
  TMarkers markers;
  // A single repeat keeps each marker's segment equal to its list position, so the wanted segment
  // can be picked by index. The other segments are drawn as well, in white, to show where it lies
  // in the pattern.
  getMarkers((style & kStyleBalance) != 0, true, markers);
  const peg::PegRect& r = widget->real();
  const SMarker* start = nullptr;
  SStitchPoint from;
  for (const SMarker& m : markers) {
    if (m.skip) continue;
    const SStitchPoint to = transform.map(m.x, m.y);
    if (start != nullptr && (inside(r, from) || inside(r, to))) {
      // The colour follows the marker at the line's end, so the line leading into the segment
      // belongs to it and the line leading out does not.
      widget->line(from.x, from.y, to.x, to.y, lineColor(m.segment == segment ? kDarkBlue : kWhite), 1);
    }
    start = &m;
    from = to;
  }
  if (showPoints_ && (style & kStyleWideMargin) != 0) {
    for (const SMarker& m : markers) {
      if (m.skip) continue;
      const SStitchPoint p = transform.map(m.x, m.y);
      if (inside(r, p)) box(widget, p.x, p.y, 3, kBlack, kWhite, 1);
    }
  }
  const bool isSel = combination_->getSelected() == patternIndex_;
  if ((style & kStyleSelectionMark) != 0) {
    if (!isSel) return;
    dashes(widget, r.left + 3, r.right - 3, combination_->hasAllPatternsSelected() ? r.top + 2 : r.bottom - 4, 3, 2,
           4, kRed);
    return;
  }
  // The current stitch is marked only if this widget shows the segment selected in the
  // combination. Unlike currentMarker, the lookup below does not consult the pointer parameter.
  if (!isSel || (style & kStyleWideMargin) == 0 || segment != combination_->getSegment()) return;
  const std::int32_t occurrence = combination_->getOccurrence();
  const std::int32_t repetition = std::min(combination_->getRepetition(), getMaxRepetition(segment));
  std::int32_t k = 0;
  for (const SMarker& m : markers) {
    if (m.segment != segment || m.repetition != repetition) continue;
    if (k++ != occurrence) continue;
    const SStitchPoint p = transform.map(m.x, m.y);
    if (inside(r, p)) box(widget, p.x, p.y, 4, kDarkBlue, kSegmentGreen, occurrence == 1 && segment == 0 ? 2 : 1);
    return;
  }
}

}  // namespace UICSew
