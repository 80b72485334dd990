// The stitch editor's drawing: the width band, the millimetre grid, the
// stitches (repeated as the view says), the penetration points, the
// selection and the marker on the current point or the playback cursor.
#include <algorithm>

#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/widget.h"
#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/stitch_view.h"

namespace UICSew {

namespace {

// Only the widget with this style name pans to a scroll request and keeps its own position;
// widgets with other names are fitted to the top of the drawing.
constexpr const char* kEditorView = "EditorView";

// Both edges count as inside, so a point exactly on the right or bottom border still gets its
// stitch drawn.
bool inside(const peg::PegRect& r, const SStitchPoint& p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

peg::PegColor pen(const UIF::CUIFColor& color) { return peg::PegColor(color.getValue(), color.getValue(), peg::eColorNoFill); }

void circle(UIF::CUIFWidget* widget, const SStitchPoint& at, std::int32_t radius, const UIF::CUIFColor& color,
            std::int32_t width) {
  widget->ellipse(peg::PegRect(at.x - radius, at.y - radius, at.x + radius, at.y + radius), pen(color), width);
}

}  // namespace

// The widget's style name selects the view. A caller that is not a widget, or a name without a
// view, draws nothing.
void CUIStitchEditor::CDrawer::drawMissing(peg::PegThing* caller) {
  auto* widget = dynamic_cast<UIF::CUIFWidget*>(caller);
  if (widget == nullptr) return;
  if (CUICSewStitchView* view = CUICSewStitchView::find(widget->getStyleName())) editor_->draw(widget, view);
}

void CUIStitchEditor::draw(UIF::CUIFWidget* widget, CUICSewStitchView* view) {
  UIF::CUIFLoadableBitmapProvider* markerProvider = penetrationMarker();
  markerProvider->setTransparentColor(255, 255, 255);
  peg::PegBitmap* const marker = markerProvider->getBitmap();
  CSnapshotTransform& transform = view->getTransform();
  const peg::PegRect& r = widget->real();
  const char* name = widget->getStyleName();
  const bool editorView = name != nullptr && std::string_view(name) == kEditorView;

  // Other views leave the request pending, so it survives until the editor view is drawn.
  if (scrollRequest_ && editorView) {
    const CPoint* target = isPlaying() ? cursor_ : current_;
    if (target != nullptr) {
      const SStitchPoint t = transform.map(target->x, target->y);
      const std::int32_t left = r.left + 15;
      const std::int32_t right = r.right - 15;
      const std::int32_t top = r.top + 30;
      const std::int32_t bottom = r.bottom - 30;
      // The shift is just the overshoot past the margin: with right at 300, a point at 320 gives
      // 20, and a point between the margins gives 0, so the picture stays put.
      const std::int32_t dx = t.x > right ? t.x - right : (t.x < left ? t.x - left : 0);
      const std::int32_t dy = t.y > bottom ? t.y - bottom : (t.y < top ? t.y - top : 0);
      transform.setDstCx(transform.getDstCx() - dx);
      transform.setDstCy(transform.getDstCy() - dy);
    }
    scrollRequest_ = false;
  }
  if (editorView) {
    const std::int32_t cx = (r.left + r.right) / 2;
    const std::int32_t cy = (r.top + r.bottom) / 2;
    // Must be read before the setters below, since it depends on the old centres. Pairing the
    // widget's centre with the drawing point already there changes the anchor without moving the
    // picture.
    const SStitchPoint under = transform.unmap(cx, cy);
    transform.setDstCx(cx);
    transform.setDstCy(cy);
    transform.setSrcCx(under.x);
    transform.setSrcCy(under.y);
  } else {
    // The smallest y goes to the widget's top edge. The whole chain is searched because the first
    // point need not have the smallest y.
    std::int32_t minY = first_ != nullptr ? first_->y : 0;
    for (const CPoint* p = first_; p != nullptr; p = p->next) minY = std::min(minY, p->y);
    transform.setDstCy(r.top);
    transform.setSrcCy(minY);
  }

  const UIF::CUIFColor& grid = view->getGridColor();
  const std::int32_t half = getHalfWidth();
  if (grid.isValid() && half > 0) {
    widget->rectangle(peg::PegRect(transform.map(-half, 0).x, r.top, transform.map(half, 0).x, r.bottom),
                      peg::PegColor(grid.getValue(), grid.getValue(), peg::eColorFill), 0);
  }
  // One millimetre must span more than 5 pixels. This also keeps the grid loops finite, as they
  // end only when a line reaches the widget's edge.
  const bool fine = transform.map(1000, 0).x - transform.map(0, 0).x > 5;
  if (grid.isValid() && fine) {
    for (std::int32_t x = 0;; x += 1000) {
      const std::int32_t at = transform.map(x, 0).x;
      if (at >= r.right) break;
      widget->line(at, r.top, at, r.bottom, pen(grid), 1);
    }
    for (std::int32_t x = 0;; x -= 1000) {
      const std::int32_t at = transform.map(x, 0).x;
      if (at <= r.left) break;
      widget->line(at, r.top, at, r.bottom, pen(grid), 1);
    }
    // Starts on a whole millimetre at or above the top edge: 2500 gives 1000, and -2500 gives
    // -3000.
    for (std::int32_t y = (transform.unmap(r.left, r.top).y - 1000) / 1000 * 1000;; y += 1000) {
      const std::int32_t at = transform.map(0, y).y;
      if (at >= r.bottom) break;
      widget->line(r.left, at, r.right, at, pen(grid), 1);
    }
  }

  const bool showPoints = view->isShowPoints() && fine;
  std::int32_t offset = 0;
  const std::int32_t repetitions = view->getRepetitions();
  for (std::int32_t k = 1; k <= repetitions && first_ != nullptr; ++k) {
    // Puts this repetition's first point at the y where the previous one ended. With first y 500
    // and last y 3000, the second offset is 2500 and the third 5000.
    if (k > 1) offset -= first_->y;
    std::int32_t passed = 0;
    SStitchPoint previous;
    std::int32_t firstScreenX = 0;
    const CPoint* walked = nullptr;
    for (const CPoint* p = first_; p != nullptr; p = p->next) {
      const UIF::CUIFColor* color = &view->getStitchColor();
      const SStitchPoint at = transform.map(p->x, p->y + offset);
      if (p == first_) {
        firstScreenX = at.x;
        if (showPoints && !p->hasFlag(CPoint::ePointRaw)) {
          circle(widget, at, 1, p == rangeEnd_ ? view->getHighlightColor() : *color, 1);
        }
      } else {
        std::int32_t width = view->getLineWidth();
        if (inside(r, previous) || inside(r, at)) {
          // The count is raised only after the stitch is drawn, so the stitch leading to the first
          // selected end stays plain and the one reaching the second end is highlighted.
          if (view->getHighlightMode() == 1 && passed > 0) {
            width = 1;
            color = &view->getHighlightColor();
          }
          // Comes after the highlight so that a triple stitch keeps width 2 even within the
          // selection.
          if (p->hasFlag(CPoint::ePointTriple)) width = 2;
          widget->line(previous.x, previous.y, at.x, at.y, pen(*color), width);
          if (showPoints && !p->hasFlag(CPoint::ePointRaw)) {
            circle(widget, at, width, p == rangeEnd_ ? view->getHighlightColor() : *color, 1);
          }
        }
      }
      previous = at;
      walked = p;
      if (p == current_) ++passed;
      if (p == rangeEnd_) ++passed;
      // Both ends met closes the selection, whichever came first. Without a range end, the current
      // point alone must not start a highlight.
      if (passed == 2 || rangeEnd_ == nullptr) passed = 0;
      // Tested after drawing, so the stitch reaching the playback cursor is still shown.
      if (showPoints && p == cursor_) break;
    }
    // Tests the view's setting rather than the zoom, so the marker remains when the single points
    // are too dense to show.
    if (view->isShowPoints()) {
      const CPoint* target = nullptr;
      if (isPlaying()) {
        target = cursor_;
      } else {
        if (rangeEnd_ != nullptr) {
          circle(widget, transform.map(rangeEnd_->x, rangeEnd_->y + offset), 6, view->getHighlightColor(), 2);
        }
        target = current_;
      }
      if (target != nullptr && marker != nullptr) {
        const SStitchPoint t = transform.map(target->x, target->y + offset);
        widget->bitmap(peg::PegPoint{static_cast<std::int16_t>(t.x - marker->width / 2),
                                     static_cast<std::int16_t>(t.y - marker->height / 2)},
                       *marker);
      }
    }
    // Bridges the sideways gap to the next repetition, which starts at this same y but at the
    // first point's x.
    if (repetitions > 1 && previous.x != firstScreenX) {
      widget->line(previous.x, previous.y, firstScreenX, previous.y, pen(view->getStitchColor()), 1);
    }
    // Uses the last point walked, which is the cursor when playback cut the chain short.
    offset = walked->y + offset;
  }
}

}  // namespace UICSew
