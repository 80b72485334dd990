/*
 * Keeps the last value and display factor reported for one emulator item and notifies the model's
 * observers. The constructor sets the filters and then replays a kept announcement through
 * `takeAnnouncement`, the same path a live announcement takes, while change messages write the
 * value directly. With the angle display on, painting goes through `CAngleDrawer`, which reads the
 * value from the model at each paint, so the drawer keeps no copy that could go stale.
 */
#include "ui/service/uicsim/sim_item_model.h"

#include <algorithm>
#include <cmath>

#include "platform/peg/peg_sincos.h"
#include "platform/peg/peg_thing.h"
#include "ui/service/uicsim/sim_numbers.h"

namespace UICSim {
namespace {

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

}  // namespace

// ---------------------------------------------------------------- dial

CUICSimModelPFEItem::CAngleDrawer::SHand CUICSimModelPFEItem::CAngleDrawer::handFor(
    const peg::PegRect& client, double turns) {
  SHand hand;
  hand.cx = (client.left + client.right) / 2;
  hand.cy = (client.top + client.bottom) / 2;
  // NaN counts as no turn.
  const int degrees = std::isnan(turns) ? 90 : truncateToInt(turns * 360.0 + 90.0);
  // The added 90 degrees turn the zero position upright: 0.25 turns give 0.25 * 360 + 90 = 180, so
  // the hand points left.
  int s = 0;
  int c = 0;
  peg::pegSinCos(degrees, s, c);
  // Stops 4 pixels short of the edge, which leaves room for the tip's circle of radius 3.
  const int r = std::min(client.width(), client.height()) / 2 - 4;
  hand.tipX = hand.cx + c * r / 1024;
  // The sine comes scaled by 1024 and is subtracted because screen y grows downward.
  hand.tipY = hand.cy - s * r / 1024;
  return hand;
}

void CUICSimModelPFEItem::CAngleDrawer::drawMissing(peg::PegThing* caller) {
  if (caller == nullptr) return;
  const double turns =
      static_cast<double>(model_->getValue()) - static_cast<double>(model_->getDefault());
  const SHand hand = handFor(caller->client(), turns);
  caller->line(hand.cx, hand.cy, hand.tipX, hand.tipY,
               peg::PegColor(rgb(0, 0, 191), rgb(0, 0, 191), peg::eColorNoFill), 1);
  const peg::PegColor green(rgb(0, 191, 0), rgb(0, 191, 0), peg::eColorFill);
  caller->ellipse(peg::PegRect(hand.cx - 3, hand.cy - 3, hand.cx + 3, hand.cy + 3), green, 1);
  const peg::PegColor red(rgb(191, 0, 0), rgb(191, 0, 0), peg::eColorFill);
  caller->ellipse(peg::PegRect(hand.tipX - 3, hand.tipY - 3, hand.tipX + 3, hand.tipY + 3), red, 1);
}

// ---------------------------------------------------------------- model

CUICSimModelPFEItem::CUICSimModelPFEItem(const std::string& itemId, int angleDisplay)
    : angleDisplay_(angleDisplay), itemId_(itemId) {
  CMsgPFEItemInitializedReceiver::setItemIdFilter(itemId_);
  CMsgPFEItemValueChangedReceiver::setItemIdFilter(itemId_, true);
  if (const auto kept = PFEI::CMsgPFEItemInitialized::getLastAnnouncement(itemId_)) {
    takeAnnouncement(*kept);
  }
}

CUICSimModelPFEItem::~CUICSimModelPFEItem() {
  CMsgPFEItemValueChangedReceiver::setItemIdFilter(itemId_, false);
}

UIF::IUIFBitmapProvider* CUICSimModelPFEItem::getBitmapProvider() {
  if (angleDisplay_ == 0) return nullptr;
  if (drawer_.isNull()) drawer_ = new CAngleDrawer(this);
  return drawer_.get();
}

float CUICSimModelPFEItem::getDisplayValue() { return static_cast<float>(value_ * factor_); }

float CUICSimModelPFEItem::getValue() { return static_cast<float>(value_); }

void CUICSimModelPFEItem::setValue(float value) {
  (void)CMsgPFEChangeItemValueSender::send(itemId_, static_cast<double>(value));
}

void CUICSimModelPFEItem::onMessage(PFEI::CMsgPFEItemValueChanged& message) {
  // NaN equals nothing, so a NaN report passes this test every time and notifies again.
  if (message.Value == value_) return;
  value_ = message.Value;
  notifyChanged();
}

void CUICSimModelPFEItem::onMessage(PFEI::CMsgPFEItemInitialized& message) {
  takeAnnouncement(message.toAnnouncement());
}

void CUICSimModelPFEItem::takeAnnouncement(
    const PFEI::CMsgPFEItemInitialized::SAnnouncement& announcement) {
  if (announcement.Factor == 0.0 || announcement.ItemId != itemId_) return;
  value_ = announcement.Value;
  factor_ = announcement.Factor;
  // Once a range such as 0 to 1300 is taken, later announcements still update value and factor but
  // leave the limits alone.
  if (getMin() == 0.0f && getMax() == 1.0f) {
    setMin(static_cast<float>(announcement.RangeMin));
    setMax(static_cast<float>(announcement.RangeMax));
  }
  notifyChanged();
}

}  // namespace UICSim
