/*
 * Collects emulator reports into a history of stitches and paints them as a seam running back from
 * the needle. Item observers pass starting values and changes to the fabric observer, where feed
 * and hoop movements add up until the needle goes down and they become one stitch at the front of
 * the history. A redraw notifies the fabric model, whose drawer calls back into draw with the
 * widget's scale and measuring flag. Pointer actions work on the same state: they drag the fabric
 * or set the two measuring points.
 */
#include "ui/service/uicsim/sim_fabric.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/peg/peg_font.h"
#include "platform/peg/peg_thing.h"
#include "ui/framework/uif/widget.h"
#include "ui/service/uicsim/sim_lines.h"
#include "ui/service/uicsim/sim_numbers.h"

namespace UICSim {
namespace {

// Red takes bits 16 to 23, green 8 to 15 and blue 0 to 7, so rgb(0, 255, 0) gives 0x00FF00; a part
// above 255 would spill into its neighbour.
constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

const peg::PegColor kStitchLine(rgb(0, 0, 0), rgb(0, 0, 0), peg::eColorNoFill);
const peg::PegColor kStitchMark(rgb(255, 255, 255), rgb(255, 255, 255), peg::eColorFill);
const peg::PegColor kConnector(rgb(0, 255, 0), rgb(0, 255, 0), peg::eColorNoFill);
const peg::PegColor kNeedleUp(rgb(0, 0, 191), rgb(0, 255, 0), peg::eColorFill);
const peg::PegColor kNeedleDown(rgb(0, 0, 0), rgb(255, 255, 255), peg::eColorFill);
const peg::PegColor kMeasure(rgb(0, 0, 191), rgb(0, 0, 191), peg::eColorNoFill);

// The order in which the observer follows its items.
constexpr std::uint8_t kObservedOrder[] = {eNeedleBar, eFeedDogZ, eFeedDogX, eFeedDogY,
                                           eNeedlePosition, eFabricPositionX, eFabricPositionY};

// A NaN on either axis marks a point that cannot be drawn, so draw checks valid before it converts
// the point to pixels.
struct SPoint {
  float x;
  float y;
  bool valid() const noexcept { return !std::isnan(x) && !std::isnan(y); }
  int ix() const noexcept { return truncateToInt(x); }
  int iy() const noexcept { return truncateToInt(y); }
};

// A one-pixel mark; none off the area, where the kit would clip it.
void mark(peg::PegThing& widget, const peg::PegRect& area, const SPoint& p) {
  if (!area.contains(p.ix(), p.iy())) return;
  widget.rectangle(peg::PegRect(p.ix(), p.iy(), p.ix(), p.iy()), kStitchMark, 1);
}

}  // namespace

// The table is indexed by the item constants and has to stay in their order; an index past the end
// gives an empty text.
const char* fabricItemId(std::uint8_t index) noexcept {
  static constexpr const char* kIds[eFabricItemCount] = {
      "FeedDogXPosition", "FeedDogYPosition", "FeedDogZPosition", "NeedleBar",
      "NeedlePosition",   "FabricPositionX",  "FabricPositionY"};
  return index < eFabricItemCount ? kIds[index] : "";
}

// ---------------------------------------------------------------- item observer

CSimFabricObserver::CPFEObserver::CPFEObserver(CSimFabricObserver& fabric, std::uint8_t index)
    : itemId_(fabricItemId(index)), index_(index), fabric_(fabric) {
  CMsgPFEItemInitializedReceiver::setItemIdFilter(itemId_);
  CMsgPFEItemValueChangedReceiver::setItemIdFilter(itemId_, true);
  // Covers an item that was announced before this observer existed.
  if (const auto kept = PFEI::CMsgPFEItemInitialized::getLastAnnouncement(itemId_)) take(*kept);
}

CSimFabricObserver::CPFEObserver::~CPFEObserver() {
  CMsgPFEItemValueChangedReceiver::setItemIdFilter(itemId_, false);
}

void CSimFabricObserver::CPFEObserver::onMessage(PFEI::CMsgPFEItemValueChanged& message) {
  fabric_.onItemValue(index_, message.Value);
}

void CSimFabricObserver::CPFEObserver::onMessage(PFEI::CMsgPFEItemInitialized& message) {
  take(message.toAnnouncement());
}

void CSimFabricObserver::CPFEObserver::take(const PFEI::SItemAnnouncement& announcement) {
  // A factor of 0 or another item's id leaves the fabric's state untouched.
  if (announcement.Factor == 0.0 || announcement.ItemId != itemId_) return;
  fabric_.onItemInitialValue(index_, announcement.Value);
}

// ---------------------------------------------------------------- model and drawer

CSimFabricObserver::CFabric::~CFabric() = default;

UIF::IUIFBitmapProvider* CSimFabricObserver::CFabric::getBitmapProvider() {
  if (drawer_.isNull()) drawer_ = new CDrawer(*this);
  return drawer_.get();
}

// The number does not matter: a write of any value clears the history, and without an observer it
// does nothing.
void CSimFabricObserver::CFabric::setValue(float) {
  if (observer_ != nullptr) observer_->clearHistory();
}

void CSimFabricObserver::CFabric::CDrawer::drawMissing(peg::PegThing* caller) {
  CSimFabricObserver* const observer = fabric_.getObserver();
  if (caller == nullptr || observer == nullptr) return;
  float scale = kDefaultScale;
  bool measuring = false;
  if (caller->type() == UIF::CUIFWidget::kWidgetType) {
    auto* const widget = static_cast<UIF::CUIFWidget*>(caller);
    // A value of 0 or below is not taken as the scale, because draw divides the measured distances
    // by it.
    if (widget->getValueFloat() > 0.0f) scale = widget->getValueFloat();
    measuring = (widget->getFlags() & kMeasureFlag) != 0;
  }
  observer->draw(*caller, scale, measuring);
}

// The stored member pointer decides which observer method receives the point, narrowed to the
// kit's 16-bit coordinates.
void CSimFabricObserver::CPointerAction::executeAt(UIF::CUIFWidget*, std::int32_t x, std::int32_t y) {
  (fabric_.*operation_)(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

// ---------------------------------------------------------------- observer

CSimFabricObserver::CSimFabricObserver() {
  // Constructing an item observer may replay a kept announcement, so onItemInitialValue can
  // already run inside this loop; redraw then finds no fabric model and does nothing.
  for (const std::uint8_t index : kObservedOrder) {
    observers_.push_back(std::make_unique<CPFEObserver>(*this, index));
  }
  moved_ = new CActionPointerMoved(*this);
  pressed_ = new CActionLBPressed(*this);
  released_ = new CActionLBReleased(*this);
}

CSimFabricObserver::~CSimFabricObserver() {
  // The item observers hold a reference to this object and go first, so no report reaches it while
  // the rest is taken down.
  observers_.clear();
  // A widget may still hold the picture: it shows nothing from now on.
  if (CFabric* const fabric = fabric_.get()) fabric->detach();
  // Detaching has to come before this: after the release no pointer to the model is left here.
  fabric_.release();
  moved_.release();
  pressed_.release();
  released_.release();
  history_.clear();
}

CSimFabricObserver::CFabric* CSimFabricObserver::getFabricModel() {
  // Creating the model also switches on pointer handling and fabric position tracking, which
  // return early while fabric_ is null.
  if (fabric_.isNull()) fabric_ = new CFabric(this);
  return fabric_.get();
}

bool CSimFabricObserver::getMeasurement(std::int32_t& firstX, std::int32_t& firstY, std::int32_t& secondX,
                                        std::int32_t& secondY) const noexcept {
  // The outputs are written even when the result is false, so a caller must check it first. The
  // second point may be one that onPointerMoved left there before the second click.
  firstX = measurement_.firstX;
  firstY = measurement_.firstY;
  secondX = measurement_.secondX;
  secondY = measurement_.secondY;
  return firstSet() && secondSet();
}

void CSimFabricObserver::redraw() {
  if (CFabric* const fabric = fabric_.get()) fabric->notifyChanged();
}

void CSimFabricObserver::clearHistory() {
  // Movement added up since the needle last went down is kept and enters the next stitch.
  history_.clear();
  clearPoints();
  redraw();
}

void CSimFabricObserver::onItemValue(std::uint8_t index, double value) {
  switch (index) {
    case eFeedDogX:
      // The feed dog carries the fabric only at height 0 or above, but the last position is always
      // updated. A stroke from 0 to 2 at height 1 adds 2; the return to 0 at height -1 adds
      // nothing, and the next stroke is measured from 0 again.
      if (feedZ_ >= 0.0) feedMoveX_ += value - lastFeedX_;
      lastFeedX_ = value;
      break;
    case eFeedDogY:
      if (feedZ_ >= 0.0) feedMoveY_ += value - lastFeedY_;
      lastFeedY_ = value;
      break;
    case eFeedDogZ:
      feedZ_ = static_cast<float>(value);
      break;
    case eNeedleBar:
      onNeedleBar(value);
      break;
    case eNeedlePosition:
      needlePosition_ = value;
      redraw();
      break;
    case eFabricPositionX:
      onFabricPosition(value, lastFabricX_, &CStitch::xMovement);
      break;
    case eFabricPositionY:
      onFabricPosition(value, lastFabricY_, &CStitch::yMovement);
      break;
    default:
      break;
  }
}

void CSimFabricObserver::onNeedleBar(double value) {
  const bool down = value <= 0.5;
  // Only a change of state counts: from a raised needle, the reports 1.0, 0.4, 0.2 and 0.8 make
  // one stitch, at 0.4.
  if (down == needleDown_) return;
  needleDown_ = down;
  if (down) {
    CStitch stitch;
    // Feed dog and hoop both move the fabric, so their shares since the previous stitch are
    // summed.
    stitch.xMovement = static_cast<float>(feedMoveX_) + static_cast<float>(hoopMoveX_);
    stitch.needlePosition = static_cast<float>(needlePosition_);
    stitch.yMovement = static_cast<float>(feedMoveY_) + static_cast<float>(hoopMoveY_);
    // The front is the newest stitch; draw walks from there to the oldest, and the surplus beyond
    // kMaxStitches is dropped from the back.
    history_.push_front(stitch);
    // Without this reset the next stitch would count the same movement again.
    feedMoveX_ = feedMoveY_ = hoopMoveX_ = hoopMoveY_ = 0.0;
    while (history_.size() > kMaxStitches) history_.pop_back();
  }
  redraw();
}

void CSimFabricObserver::onFabricPosition(double value, double& last, float CStitch::*movement) {
  // This leaves last unchanged too, so the first report once the model exists carries the whole
  // shift since then.
  if (fabric_.isNull()) return;
  const float d = static_cast<float>((value - last) * kPositionUnit);
  // With no stitch to add to, one is made to hold the movement; otherwise the shift adds to the
  // newest stitch, on the axis the member pointer selects.
  if (history_.empty()) {
    CStitch stitch;
    stitch.*movement = d;
    history_.push_front(stitch);
  } else {
    history_.front().*movement += d;
  }
  redraw();
  last = value;
}

// Starting values set the reference for later reports without counting as movement: a feed
// position that starts at 5 adds nothing, and a following report of 6 adds 1 while the dog is up.
// A needle that starts down makes no stitch.
void CSimFabricObserver::onItemInitialValue(std::uint8_t index, double value) {
  switch (index) {
    case eFeedDogX:
      lastFeedX_ = value;
      break;
    case eFeedDogY:
      lastFeedY_ = value;
      break;
    case eFeedDogZ:
      feedZ_ = value;
      break;
    case eNeedleBar:
      needleDown_ = value <= 0.5;
      redraw();
      break;
    case eNeedlePosition:
      onItemValue(index, value);  // the same as a report
      break;
    case eFabricPositionX:
      lastFabricX_ = value;
      break;
    case eFabricPositionY:
      lastFabricY_ = value;
      break;
    default:
      break;
  }
}

void CSimFabricObserver::onMessage(EBYI::CMsgEBYHoopStatus& message) {
  // The position is negated and divided by 10, so a move from 0 to 25 adds -2.5. Unlike the feed
  // dog's share, this counts at every feed dog height.
  const double hx = -static_cast<double>(message.getPosInHoopX()) / 10.0;
  const double hy = -static_cast<double>(message.getPosInHoopY()) / 10.0;
  hoopMoveX_ += hx - lastHoopX_;
  lastHoopX_ = hx;
  hoopMoveY_ += hy - lastHoopY_;
  lastHoopY_ = hy;
  redraw();
}

void CSimFabricObserver::onLeftButtonPressed(std::int16_t x, std::int16_t y) {
  if (fabric_.isNull()) return;
  buttonPressed_ = true;
  lastPointerX_ = x;
  lastPointerY_ = y;
  // Presses go round in three steps: one at (10, 20) sets the first point, one at (40, 20) fixes
  // the second, and a third clears both wherever it falls.
  if (!firstSet()) {
    measurement_.complete = false;
    measurement_.firstX = x;
    measurement_.firstY = y;
  } else if (!measurement_.complete) {
    measurement_.complete = true;
    measurement_.secondX = x;
    measurement_.secondY = y;
    redraw();
  } else {
    clearPoints();
    redraw();
  }
}

void CSimFabricObserver::onLeftButtonReleased(std::int16_t, std::int16_t) {
  if (fabric_.isNull()) return;
  // Ends the drag only; the measuring points outlast the release.
  buttonPressed_ = false;
}

void CSimFabricObserver::onPointerMoved(std::int16_t x, std::int16_t y) {
  if (fabric_.isNull()) return;
  // Fabric is dragged only while the needle is up. The new position is merely requested here:
  // lastFabricX_ and lastFabricY_ change when onFabricPosition hears the report. Screen y grows
  // downwards, so 3 pixels down ask for 3 drag steps less in Y.
  if (buttonPressed_ && !needleDown_) {
    (void)send(fabricItemId(eFabricPositionX), (x - lastPointerX_) * kDragStep + lastFabricX_);
    (void)send(fabricItemId(eFabricPositionY), (lastPointerY_ - y) * kDragStep + lastFabricY_);
    lastPointerX_ = x;
    lastPointerY_ = y;
  }
  if (!buttonPressed_) {
    // Between the first and second press the second point follows the pointer, so the line
    // stretches along with it.
    if (!measurement_.complete && firstSet()) {
      measurement_.secondX = x;
      measurement_.secondY = y;
      redraw();
    }
    return;
  }
  // Tells a click from a drag: after a first press at (10, 20), a move reported at the same spot
  // keeps the point, while one to (11, 20) clears the measurement.
  const bool onFirst = x == measurement_.firstX && y == measurement_.firstY;
  const bool onSecond = x == measurement_.secondX && y == measurement_.secondY;
  if (!onFirst && !onSecond) clearPoints();
}

void CSimFabricObserver::draw(peg::PegThing& widget, float scale, bool measuring) const {
  const peg::PegRect& area = widget.real();
  const int height = area.bottom - area.top + 1;
  // The needle's zero position is the middle of the width, a third of the height above the bottom:
  // an area from (0, 0) to (239, 299) gives x0 119 and y0 199.
  const float x0 = static_cast<float>((area.left + area.right) / 2);
  const float y0 = static_cast<float>(area.bottom - height / 3);

  // From the needle back: each stitch is carried by the movements of the
  // newer ones.
  float u = 0.0f;
  float v = y0;
  float du = 0.0f;
  float dv = 0.0f;
  SPoint previous{0.0f, 0.0f};
  SPoint newest{0.0f, 0.0f};
  bool first = true;
  for (const CStitch& stitch : history_) {
    // The offset added here comes from the previous, newer stitch, so the newest one gets none.
    // With scale 2, y0 199 and a yMovement of 3 per stitch, v runs 199, 193, 187, up the screen.
    u = u + du;
    du = scale * stitch.xMovement;
    const float x = scale * stitch.needlePosition + x0 + u;
    v = v + dv;
    dv = -(scale * stitch.yMovement);
    const SPoint point{x, v};
    if (first) {
      newest = point;
      first = false;
    } else if (previous.valid() && point.valid() &&
               (area.contains(previous.ix(), previous.iy()) || area.contains(point.ix(), point.iy()))) {
      drawLine(widget, area, previous.ix(), previous.iy(), point.ix(), point.iy(), kStitchLine);
      // Marked after its line, so the white dot stays on top of the black.
      mark(widget, area, previous);
    }
    previous = point;
  }

  const int needleX = truncateToInt(scale * static_cast<float>(needlePosition_) + x0);
  const int needleY = truncateToInt(y0);
  if (!history_.empty() && newest.valid()) {
    drawLine(widget, area, newest.ix(), newest.iy(), needleX, needleY, kConnector);
    // The connector has just been drawn over the newest stitch, so its mark is set again; with a
    // single stitch the loop has set none.
    mark(widget, area, newest);
  }
  if (!nearArea(area, needleX, needleY)) {
    // A needle far off the picture is not drawn.
  } else if (needleDown_) {
    // A lowered needle is the smaller circle, reaching 3 pixels from its centre instead of 4.
    widget.ellipse(peg::PegRect(needleX - 3, needleY - 3, needleX + 3, needleY + 3), kNeedleDown, 1);
  } else {
    widget.ellipse(peg::PegRect(needleX - 4, needleY - 4, needleX + 4, needleY + 4), kNeedleUp, 1);
  }

  if (!measuring) return;
  const peg::PegPoint where{static_cast<std::int16_t>(area.left + 10), static_cast<std::int16_t>(area.bottom - 20)};
  char text[96];
  if (firstSet() && secondSet()) {
    widget.line(measurement_.firstX, measurement_.firstY, measurement_.secondX, measurement_.secondY, kMeasure,
                1);
    // Dividing by the scale turns pixels back into the units of the stitch movements: 30 pixels at
    // scale 4 show as 7.50.
    const double dx = std::abs(measurement_.firstX - measurement_.secondX) / static_cast<double>(scale);
    const double dy = std::abs(measurement_.firstY - measurement_.secondY) / static_cast<double>(scale);
    std::snprintf(text, sizeof text, "dX=%.2f, dY=%.2f", dx, dy);
  } else if (!firstSet()) {
    std::snprintf(text, sizeof text, "Click to measure");
  } else {
    std::snprintf(text, sizeof text, "Click next point");
  }
  widget.drawText(where, text, kMeasure, peg::builtinFont16());
}

}  // namespace UICSim
