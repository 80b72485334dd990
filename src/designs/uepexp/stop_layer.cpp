#include "designs/uepexp/stop_layer.h"

#include <cmath>

#include "designs/uepexp/stitch_iterator.h"

namespace UEPExp {

CStopLayer::~CStopLayer() { clear(); }

CStopLayer* CStopLayer::copy() const {
  auto* layer = new CStopLayer();
  layer->blue_ = blue_;
  layer->green_ = green_;
  layer->red_ = red_;
  layer->chartName_ = chartName_;
  layer->threadNumber_ = threadNumber_;
  layer->threadName_ = threadName_;
  CStitchCoord** tail = &layer->first_;
  for (const CStitchCoord* entry = first_; entry != nullptr; entry = entry->next) {
    CStitchCoord* const copied = CStitchCoord::allocate();
    if (copied == nullptr) break;
    copied->x = entry->x;
    copied->y = entry->y;
    copied->flags = entry->flags;
    copied->kind = entry->kind;
    *tail = copied;
    tail = &copied->next;
  }
  return layer;
}

bool CStopLayer::hasSameThread(const CStopLayer& other) const noexcept {
  return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
         chartName_ == other.chartName_ && threadNumber_ == other.threadNumber_;
}

void CStopLayer::clear() {
  while (first_ != nullptr) {
    CStitchCoord* const entry = first_;
    first_ = entry->next;
    delete entry;
  }
}

UEPI::CDesignRect CStopLayer::getExtent(bool stitchesOnly) {
  UEPI::CDesignRect extent;
  bool any = false;
  std::int32_t left = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t top = 0;
  for (const CStitchCoord* entry = first_; entry != nullptr; entry = entry->next) {
    if (stitchesOnly && (!entry->isVisible() || entry->kind != UEPI::eStitchKindStitch)) continue;
    const auto x = static_cast<std::int32_t>(std::trunc(entry->x));
    const auto y = static_cast<std::int32_t>(std::trunc(entry->y));
    if (!any) {
      left = right = x;
      bottom = top = y;
      any = true;
      continue;
    }
    if (x < left) {
      left = x;
    } else if (x > right) {
      right = x;
    }
    if (y > top) {
      top = y;
    } else if (y < bottom) {
      bottom = y;
    }
  }
  if (any) extent.set(left, top, right, bottom);
  return extent;
}

UEPI::TStitchIteratorAccess CStopLayer::getStitchIterator() {
  return UEPI::TStitchIteratorAccess(new CStitchIterator(first_));
}

}  // namespace UEPExp
