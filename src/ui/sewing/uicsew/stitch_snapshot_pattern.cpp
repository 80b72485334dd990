#include "ui/sewing/uicsew/stitch_snapshot_pattern.h"

#include <algorithm>
#include <cstddef>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter_set.h"
#include "platform/peg/peg_thing.h"
#include "system/tcsi/assertion.h"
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
constexpr std::uint32_t kStyleOutline = CUICSewStitchSnapshot::eStyleOutline;
constexpr std::uint32_t kStyleBalance = CUICSewStitchSnapshot::eStyleBalanceReference;
constexpr std::uint32_t kStyleWideMargin = CUICSewStitchSnapshot::eStyleWideMargin;

// The repetitions of a pattern that says 0.
constexpr std::int32_t kDefaultRepetitionsScreen = 50;
constexpr std::int32_t kDefaultRepetitions = 10;

bool inside(const peg::PegRect& rect, const SStitchPoint& p) {
  return p.x >= rect.left && p.x <= rect.right && p.y >= rect.top && p.y <= rect.bottom;
}

peg::PegColor lineColor(const UIF::CUIFColor& color) {
  return peg::PegColor(color.getValue(), color.getValue(), peg::eColorNoFill);
}

}  // namespace

// ---------------------------------------------------------------- segment model

void CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CDrawer::drawMissing(peg::PegThing* caller) {
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(caller);
  if (widget == nullptr || (widget->style() & kStyleNoStitches) != 0) return;
  model_->drawSegmentWidget(widget);
}

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::CSegmentPresentationModel(
    CUICSewStitchSnapshotPattern* snapshot, std::int32_t segmentIndex)
    : segmentIndex_(segmentIndex), drawer_(new CDrawer(this)), snapshot_(snapshot) {
  TCSI::assertThat(snapshot != nullptr, kAssertSource);
  drawer_->addRef();
}

CUICSewStitchSnapshotPattern::CSegmentPresentationModel::~CSegmentPresentationModel() { drawer_->release(); }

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
  snapshot_->getExtent(minX, maxX, minY, maxY, (style & kStyleBalance) != 0, true);
  const std::int32_t inset = (style & kStyleWideMargin) != 0 ? 3 : 2;
  const peg::PegRect& r = widget->real();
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

CUICSewStitchSnapshotPattern::CUICSewStitchSnapshotPattern(CUICSewStitchSnapshotCombination* combination,
                                                           std::uint16_t patternIndex)
    : patternIndex_(patternIndex), combination_(combination) {
  TCSI::assertThat(combination != nullptr, kAssertSource);
}

CUICSewStitchSnapshotPattern::~CUICSewStitchSnapshotPattern() {
  segments_.clear();
  recent_.clear();
}

bool CUICSewStitchSnapshotPattern::isSpecialPatternType(std::int32_t type) noexcept {
  return type == 31 || type == 32 || type == 35 || type == 44;
}

// ---------------------------------------------------------------- stitch data

void CUICSewStitchSnapshotPattern::setPatternStitches(const MSBI::TSewPatternPtr& stitches) {
  TCSI::assertThat(!stitches.isNull(), kAssertSource);
  patternIndex_ = stitches->getPatternNumber();
  repetitions_ = stitches->getSecondValue();
  const PARI::CReadParamSet& parameters = stitches->getParameters();
  sidewayMotion_ = false;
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
    const auto same = std::find_if(segments_.begin(), segments_.end(), [&](const MSBI::TSewSegmentPtr& s) {
      return s->getSegmentNumber() == segment->getSegmentNumber();
    });
    if (same != segments_.end()) {
      *same = segment;
    } else {
      segments_.push_back(segment);
    }
  }
  if (recent_.empty()) keepRecentSegments(true);
  notifyChanged();
}

void CUICSewStitchSnapshotPattern::keepRecentSegments(bool on) {
  recent_.clear();
  if (on) recent_ = segments_;
}

std::int32_t CUICSewStitchSnapshotPattern::getRepetitions() const {
  if (repetitions_ != 0) return repetitions_;
  return getScreenLayoutFlag() ? kDefaultRepetitionsScreen : kDefaultRepetitions;
}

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
  std::int32_t counter = 0;
  for (std::int32_t r = 0; r < repeats; ++r) {
    for (const MSBI::TSewSegmentPtr& segment : segments_) {
      for (std::int32_t m = 0; m < segment->getRepetitions(); ++m) {
        CSewSegmentStitches::TIterator it = segment->getFirstStitch();
        std::int32_t n = 0;
        while (const CSewStitch* stitch = segment->nextStitch(it)) {
          x += stitch->relativeX;
          if (stitch->relativeY != 0) y += stitch->relativeY;
          markers.push_back({counter, m, stitch->skip && n > 0, stitch->inRangeX, x, y});
          ++n;
        }
      }
      ++counter;
    }
  }
  if (getScreenLayoutFlag() && kSpecialPatternSize > 0 && isSpecialPatternType(patternType_)) {
    constexpr std::int32_t d = kSpecialPatternSize * 1000;
    markers.push_back({0, 0, true, true, x + d / 2, y});
    markers.push_back({0, 0, true, true, x - d / 2, y});
    markers.push_back({0, 0, true, true, x, y + d});
  }
}

void CUICSewStitchSnapshotPattern::buildBalanced(std::int32_t x, std::int32_t y, TMarkers& markers) const {
  std::int32_t counter = 0;
  const std::size_t pairs = std::min(segments_.size(), recent_.size());
  for (std::size_t s = 0; s < pairs; ++s) {
    const CSewSegmentStitches& current = *segments_[s];
    const CSewSegmentStitches& recent = *recent_[s];
    for (std::int32_t m = 0; m < current.getRepetitions(); ++m) {
      CSewSegmentStitches::TIterator ci = current.getFirstStitch();
      CSewSegmentStitches::TIterator ri = recent.getFirstStitch();
      std::int32_t n = 0;
      for (;;) {
        const CSewStitch* c = current.nextStitch(ci);
        const CSewStitch* k = recent.nextStitch(ri);
        if (c == nullptr || k == nullptr) break;
        const std::int32_t bx = c->balanceX - k->balanceX;
        const std::int32_t by = c->balanceY - k->balanceY;
        x += c->relativeX - bx;
        if (c->relativeY != 0) y += c->relativeY - by;
        markers.push_back({counter, m, c->skip && n > 0, true, x, y});
        ++n;
      }
    }
    ++counter;
  }
}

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

void CUICSewStitchSnapshotPattern::setValue(float value) {
  sendLong(PARI::SEW_ELEMENT_SEGMENT_INDEX, static_cast<std::int32_t>(value));
}

// ---------------------------------------------------------------- drawing

void CUICSewStitchSnapshotPattern::drawLines(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                             const TMarkers& markers, const UIF::CUIFColor& color,
                                             std::int32_t width) {
  const peg::PegRect& r = widget->real();
  const SMarker* start = nullptr;
  SStitchPoint from;
  for (const SMarker& m : markers) {
    if (m.skip) continue;
    const SStitchPoint to = transform.map(m.x, m.y);
    if (start != nullptr && (inside(r, from) || inside(r, to)) && !isSpecialPatternType(patternType_) &&
        !(from == to)) {
      const bool outOfRange = !(m.inRange && start->inRange);
      if (outOfRange) {
        widget->line(from.x, from.y, to.x, to.y, lineColor(UIF::CUIFColor(191, 0, 0)), 2);
      } else {
        widget->line(from.x, from.y, to.x, to.y, lineColor(color), width);
      }
    }
    start = &m;
    from = to;
  }
}

void CUICSewStitchSnapshotPattern::drawStitches(const CSnapshotTransform& transform, UIF::CUIFWidget* widget,
                                                bool singleRepeat) {
  const std::uint32_t style = widget->style();
  const bool balance = (style & kStyleBalance) != 0;
  TMarkers markers;
  getMarkers(balance, singleRepeat, markers);
  bool highlightAll = isSelected();
  const PARI::TParameterConstPtr combi = PARI::getLastParameterChanged(PARI::SEW_MODE_IS_COMBINATION);
  if (effectiveValue(combi) != nullptr) highlightAll = highlightAll && holdsTrue(combi);
  if ((style & kStyleOutline) != 0) highlightAll = false;
  const UIF::CUIFColor color = highlightAll ? UIF::CUIFColor(0, 0, 255) : s_stitchColor;
  // Balance reference: nothing is drawn as out of range.
  if (balance) {
    for (SMarker& m : markers) m.inRange = true;
  }
  drawLines(transform, widget, markers, color, 1);
}

void CUICSewStitchSnapshotPattern::drawInView(UIF::CUIFWidget* widget, CUICSewStitchView* view) {
  TMarkers markers;
  getMarkers(view->isReferenceLayout(), view->getRepetitions() == 1, markers);
  const bool highlighted = view->getHighlightMode() == 1 && isSelected();
  if (view->isReferenceLayout()) {
    for (SMarker& m : markers) m.inRange = true;
  }
  drawLines(view->getTransform(), widget, markers, highlighted ? view->getHighlightColor() : view->getStitchColor(),
            highlighted ? view->getHighlightWidth() : view->getLineWidth());
}

void CUICSewStitchSnapshotPattern::drawSegment(std::int32_t segment, const CSnapshotTransform& transform,
                                               UIF::CUIFWidget* widget) {
  TMarkers markers;
  getMarkers((widget->style() & kStyleBalance) != 0, true, markers);
  const peg::PegRect& r = widget->real();
  const SMarker* start = nullptr;
  SStitchPoint from;
  for (const SMarker& m : markers) {
    if (m.skip) continue;
    const SStitchPoint to = transform.map(m.x, m.y);
    if (start != nullptr && (inside(r, from) || inside(r, to))) {
      const UIF::CUIFColor color = m.segment == segment ? UIF::CUIFColor(0, 0, 187) : UIF::CUIFColor(255, 255, 255);
      widget->line(from.x, from.y, to.x, to.y, lineColor(color), 1);
    }
    start = &m;
    from = to;
  }
}

}  // namespace UICSew
