/*
 * Converts between a model's value and a place in the graph's rectangle, in both directions.
 * Drawing and the knob go through orderedRange, which sorts the limits, clamps the value and
 * refuses an empty range; dragging goes through getRange and keeps the limits as set. Pointer
 * messages end in setValueFromPoint, which writes to the model, while onModelChanged and the show
 * message bring the knob to the value. The setters for the looks and the knob id also run through
 * onModelChanged.
 */
#include "ui/framework/uif/bar_graph.h"

#include <algorithm>
#include <utility>

#include "ui/framework/uif/clickable.h"

namespace UIF {

namespace {

constexpr std::int32_t kNormal = 0;
constexpr std::int32_t kSelected = 2;
constexpr std::int32_t kPressed = 4;

// Drops the fraction toward zero, so pixel places round down for positive coordinates and up for
// negative ones.
int trunc(double value) noexcept { return static_cast<int>(value); }

// An invalid colour switches filling off, so its value can still be handed to the brush without
// showing.
std::uint8_t fillFlags(const CUIFColor& fill) noexcept {
  return fill.isValid() ? fill.getPegFlags() : static_cast<std::uint8_t>(peg::eColorNoFill);
}

peg::PegBitmap* imageOf(CUIFBitmapDescriptor* descriptor) {
  if (descriptor == nullptr || descriptor->getProvider() == nullptr) return nullptr;
  return descriptor->getProvider()->getBitmap();
}

}  // namespace

CUIFBarGraph::CUIFBarGraph(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                           std::uint16_t id, std::uint32_t style)
    : CUIFBarGraph(x, y, width, height, new CUIFDefaultValueModel(), id, style) {}

CUIFBarGraph::CUIFBarGraph(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                           CUIFValueModel* model, std::uint16_t id, std::uint32_t style)
    : CUIFWidget(x, y, width, height, id, style) {
  (void)replaceObservedModel(model_, model, this);
}

CUIFBarGraph::~CUIFBarGraph() { (void)replaceObservedModel<CUIFValueModel>(model_, nullptr, this); }

void CUIFBarGraph::setModel(CUIFValueModel* model) {
  if (!replaceObservedModel(model_, model, this)) return;
  // A hidden graph skips the update; its knob is placed when the show message arrives.
  if (isShown()) onModelChanged();
}

void CUIFBarGraph::setFromDefault(bool on) { change(fromDefault_, on); }
void CUIFBarGraph::setDrawAsSlider(bool on) { change(asSlider_, on); }
void CUIFBarGraph::setKnobId(std::uint16_t id) { change(knobId_, id); }
void CUIFBarGraph::setShowDefault(bool on) { change(showDefault_, on); }

void CUIFBarGraph::getRange(float& low, float& high) {
  // Equal ends mean that no fixed range is set, which is the initial state with 0 and 0. Without a
  // model the fixed ends are returned even when equal.
  if (!model_.isNull() && rangeHigh_ == rangeLow_) {
    low = model_->getMin();
    high = model_->getMax();
  } else {
    low = rangeLow_;
    high = rangeHigh_;
  }
}

bool CUIFBarGraph::orderedRange(float& low, float& high, float& value, bool shownValue) {
  if (model_.isNull()) return false;
  getRange(low, high);
  // The swap must come before the clamp, because std::clamp requires low not to exceed high. A
  // range of 100 to 0 with value 120 becomes 0 to 100 with value 100.
  if (low > high) std::swap(low, high);
  value = shownValue && showDefault_ ? model_->getDefault() : model_->getValue();
  value = std::clamp(value, low, high);
  // Callers divide by high - low, so they must stop when this is false.
  return high - low > 0.0f;
}

bool CUIFBarGraph::isHorizontal() const noexcept { return real().height() < real().width(); }

void CUIFBarGraph::drawOverBackground() {
  if (asSlider_) {
    drawSlider();
  } else {
    drawBar();
  }
}

void CUIFBarGraph::drawBar() {
  CUIFVisualAspect* const normal = findVisualAspect(kNormal);
  CUIFVisualAspect* const selected = findVisualAspect(kSelected);
  float lo = 0.0f, hi = 0.0f, v = 0.0f;
  if (normal == nullptr || selected == nullptr || !orderedRange(lo, hi, v, true)) return;
  const double range = hi - lo;
  const peg::PegRect r = real();
  const int w = r.width();
  const int h = r.height();
  const float def = model_->getDefault();
  // The bar runs from s to e. Measured from the default, it covers the stretch between default and
  // value, whichever is larger; otherwise it starts at the low end and s is not used.
  const float s = std::min(v, def);
  const float e = fromDefault_ ? std::max(v, def) : v;
  peg::PegRect bar = r;
  if (w > h) {
    // With left 0, width 200, range 0 to 100, default 50 and value 75, the right edge is 200 * 75
    // / 100 - 1 = 149. Measured from the default, the left edge becomes 99.
    bar.right = trunc(w * (e - lo) / range + r.left - 1);
    if (fromDefault_) bar.left = trunc(w * (s - lo) / range + r.left - 1);
  } else if (w < h) {
    // Rows count downward, so a larger value gives a smaller top. With height 100, bottom 99 and
    // three quarters of the range, the top is 99 - 75 + 1 = 25, a bar of 75 rows.
    bar.top = trunc(r.bottom - h * (e - lo) / range + 1);
    if (fromDefault_) bar.bottom = trunc(r.bottom - h * (s - lo) / range + 1);
  } else {
    // A square graph moves both edges by the value and ignores the measuring from the default.
    bar.left = trunc(r.right + 1 - w * (v - lo) / range);
    bar.top = trunc(r.bottom - h * (v - lo) / range + 1);
  }
  // Half of the missing width and height goes to each side, giving the ellipse the bar's size
  // around the graph's centre. A bar 40 wide in a graph 100 wide gives dw = 30, so columns 30 to
  // 69.
  const int dw = (w - bar.width()) / 2;
  const int dh = (h - bar.height()) / 2;
  const peg::PegRect centred(r.left + dw, r.top + dh, r.right - dw, r.bottom - dh);
  const CUIFColor fill = isSelected() ? selected->frameColor() : selected->fillColor();
  // Draw mode 1 of the selected aspect gives a plain bar without a border; with an invalid fill
  // nothing is drawn.
  if (selected->drawMode() == 1) {
    if (fill.isValid()) rectangle(bar, peg::PegColor(fill.getValue(), fill.getValue(), fillFlags(fill)), 0);
    return;
  }
  const CUIFColor frame = normal->frameColor();
  const peg::PegColor brush(frame.getValue(), fill.getValue(), fillFlags(fill));
  // The shape comes from the normal aspect, the fill from the selected one. An invalid frame
  // colour sets the border width to 0.
  if (normal->drawMode() == 8) {
    ellipse(centred, brush, frame.isValid() ? 2 : 0);
  } else {
    rectangle(bar, brush, frame.isValid() ? 1 : 0);
  }
}

void CUIFBarGraph::drawSlider() {
  CUIFVisualAspect* const normal = findVisualAspect(kNormal);
  CUIFVisualAspect* const selected = findVisualAspect(kSelected);
  float lo = 0.0f, hi = 0.0f, v = 0.0f;
  // The real value is requested even when the default is to be shown, because the slider marks
  // both with separate images.
  if (normal == nullptr || selected == nullptr || !orderedRange(lo, hi, v, false)) return;
  const peg::PegRect r = real();
  const int w = r.width();
  const int h = r.height();
  const bool horizontal = isHorizontal();
  auto place = [&](CUIFBitmapDescriptor* descriptor, float x) {
    peg::PegBitmap* const image = imageOf(descriptor);
    if (image == nullptr) return;
    const double t = (x - lo) / static_cast<double>(hi - lo);
    // The image's alignment decides which part of it meets the value. With left 0, width 200, an
    // image 20 wide and the value halfway, mode 0 puts it at 80 (ending at the value), mode 2 at
    // 100 (starting there) and the centred mode at 90. The centred mode shortens the travel by the
    // image's width, so the image stays inside at both ends of the range.
    const CUIFAlignment& a = descriptor->getAlignment();
    const int iw = image->width;
    const int ih = image->height;
    peg::PegPoint at;
    if (horizontal) {
      switch (a.getHorizontalMode()) {
        case 0: at.x = static_cast<std::int16_t>(trunc(w * t + r.left - iw)); break;
        case 2: at.x = static_cast<std::int16_t>(trunc(w * t + r.left)); break;
        default: at.x = static_cast<std::int16_t>(trunc((w - iw) * t + r.left)); break;
      }
      at.y = static_cast<std::int16_t>((h - ih) / 2 + r.top);
    } else {
      switch (a.getVerticalMode()) {
        // Upright, the value's row is counted from the bottom. Mode 0 places the image's last row
        // on it, mode 2 its first row.
        case 0: at.y = static_cast<std::int16_t>(trunc(r.bottom - h * t) - ih + 1); break;
        case 2: at.y = static_cast<std::int16_t>(trunc(r.bottom - h * t)); break;
        default: at.y = static_cast<std::int16_t>(trunc(r.bottom - (h - ih) * t) - ih + 1); break;
      }
      at.x = static_cast<std::int16_t>((w - iw) / 2 + r.left);
    }
    bitmap(at, *image);
  };
  // The default's mark is drawn first, so the value's image covers it where they overlap.
  place(selected->getBackgroundBitmap(), model_->getDefault());
  place(selected->getForegroundBitmap(), v);
}

void CUIFBarGraph::drawBackground() {
  if (model_.isNull()) return;
  // The base class is asked for the state because this class's own getState always returns 0 and
  // would hide the press.
  CUIFVisualAspect* const aspect = findVisualAspect(CUIFWidget::getState() == kPressed ? kPressed : kNormal);
  if (aspect == nullptr) return;
  const std::int32_t mode = aspect->drawMode();
  // An ellipse graph gets no rectangle behind it.
  if (mode == 8) return;
  const CUIFColor frame = aspect->frameColor();
  const CUIFColor fill = aspect->fillColor();
  int width = mode == 1 ? 0 : (mode == 3 ? 2 : 1);
  if (!frame.isValid()) width = 0;
  if (!frame.isValid() && !fill.isValid()) return;
  rectangle(client(), peg::PegColor(frame.getValue(), fill.getValue(), fillFlags(fill)), width);
}

void CUIFBarGraph::setValueFromPoint(const peg::PegPoint& point) {
  if (model_.isNull()) return;
  float lo = 0.0f, hi = 0.0f;
  getRange(lo, hi);
  const peg::PegRect r = real();
  float t = 0.0f;
  if (isHorizontal()) {
    // A captured drag can leave the graph, so the distance is clamped to 0 through the full width.
    // With left 10, width 200 and range 0 to 50, x = 60 gives t = 0.25 and the value 12.5.
    t = static_cast<float>(std::clamp(point.x - r.left, 0, r.width())) / static_cast<float>(r.width());
  } else {
    t = static_cast<float>(std::clamp(r.bottom - point.y, 0, r.height())) / static_cast<float>(r.height());
  }
  model_->setValue(lo + (hi - lo) * t);
}

bool CUIFBarGraph::nearAnEnd(const peg::PegPoint& p) const noexcept {
  const peg::PegRect& r = real();
  // Only the long axis counts, and points beyond an end also pass. For columns 0 to 199, x = 39
  // and x = 160 are near an end, 40 and 159 are not.
  if (r.width() > r.height()) return p.x - r.left < kEndZone || r.right - p.x < kEndZone;
  return p.y - r.top < kEndZone || r.bottom - p.y < kEndZone;
}

int CUIFBarGraph::handleMessage(const peg::PegMessage& m) {
  if (draggable_) {
    // Remembers whether the graph held the pointer before this message; the move case reads the
    // status again because it may have just captured.
    const bool owns = (status() & peg::eStatusHasCapture) != 0;
    switch (m.type) {
      case peg::eMsgLButtonDown:
        capturePointer();
        // The model receives the value before the press actions run, so they can read it there.
        setValueFromPoint(m.point);
        runPressPosActions(CUIFActionPos{0, 0, m.point.x, m.point.y, true});
        break;
      case peg::eMsgPointerMove:
        if (m.data != 0) {
          // A held pointer that enters from elsewhere takes hold of the value only near an end;
          // crossing the middle changes nothing.
          if (!owns && nearAnEnd(m.point)) capturePointer();
          if ((status() & peg::eStatusHasCapture) != 0) setValueFromPoint(m.point);
        }
        break;
      case peg::eMsgLButtonUp:
        // A release without capture did not end a drag here, so it runs no click position actions.
        // Otherwise they run first, and then the pointer is released until the status bit is
        // clear.
        if (owns) {
          runClickPosActions(CUIFActionPos{0, 0, m.point.x, m.point.y, false});
          while ((status() & peg::eStatusHasCapture) != 0) releasePointer();
        }
        break;
      default:
        break;
    }
  }
  // The base class gets every message, also those handled above. It must come before the knob
  // update, which does nothing until the graph counts as shown.
  const int result = CUIFWidget::handleMessage(m);
  if (m.type == peg::eMsgShow && knobId_ != 0) updateKnob();
  return result;
}

void CUIFBarGraph::onModelChanged() {
  CUIFWidget::onModelChanged();
  if (knobId_ != 0) updateKnob();
}

// Searches the parent's children, then the grandparent's, and so on upward, without descending
// into them. If an id occurs twice, the closest level wins, then the first in child order.
peg::PegThing* CUIFBarGraph::findKnob() const {
  for (peg::PegThing* level = parent(); level != nullptr; level = level->parent()) {
    for (peg::PegThing* child = level->first(); child != nullptr; child = child->next()) {
      if (child->id() == knobId_) return child;
    }
  }
  return nullptr;
}

void CUIFBarGraph::updateKnob() {
  if (!isShown() || !isVisible() || knobId_ == 0) return;
  peg::PegThing* const knob = findKnob();
  float lo = 0.0f, hi = 0.0f, v = 0.0f;
  if (knob == nullptr || !orderedRange(lo, hi, v, true)) return;
  const double t = (v - lo) / static_cast<double>(hi - lo);
  const int w = getWidth();
  const int h = getHeight();
  peg::PegRect target = knob->real();
  // A knob its model hides has collapsed rectangles: it is placed by the
  // size it gets back.
  const auto* sized = dynamic_cast<const CUIFWidget*>(knob);
  const int kw = sized != nullptr ? sized->getWidth() : target.width();
  const int kh = sized != nullptr ? sized->getHeight() : target.height();
  if (h < w) {
    // Centres the knob on the value: left 0, width 200, value halfway and a knob 20 wide give
    // columns 90 to 109.
    target.left = trunc(w * t + real().left) - kw / 2;
  } else {
    target.top = trunc(real().bottom - h * t) - kh / 2;
  }
  target.right = target.left + kw - 1;
  target.bottom = target.top + kh - 1;
  // The move is relative to the knob's present place, then corrected by whatever would stick out
  // of its parent. A target left of -10 in a parent starting at 0 adds 10 to dx.
  int dx = target.left - knob->real().left;
  int dy = target.top - knob->real().top;
  if (const peg::PegThing* const holder = knob->parent()) {
    const peg::PegRect& p = holder->real();
    if (target.left < p.left) dx += p.left - target.left;
    if (target.right > p.right) dx -= target.right - p.right;
    if (target.top < p.top) dy += p.top - target.top;
    if (target.bottom > p.bottom) dy -= target.bottom - p.bottom;
  }
  if (dx == 0 && dy == 0) return;
  // The knob moves with what it holds.
  knob->shift(dx, dy);
}

}  // namespace UIF
