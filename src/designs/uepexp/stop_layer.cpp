/*
 * Owns one chain of stitch entries together with its thread data: copying duplicates the chain
 * entry by entry, and clearing or destroying the layer deletes it. Iterators made here walk the
 * chain without owning it.
 */
#include "designs/uepexp/stop_layer.h"

#include "designs/uepexp/point_bounds.h"
#include "designs/uepexp/stitch_iterator.h"

namespace UEPExp {

CStopLayer::~CStopLayer() { clear(); }

CStopLayer* CStopLayer::copy() const {
  auto* layer = new CStopLayer();
  layer->takeThreadOf(*this);
  CStitchCoord** tail = &layer->first_;
  for (const CStitchCoord* entry = first_; entry != nullptr; entry = entry->next) {
    CStitchCoord* const copied = CStitchCoord::allocate();
    // A refused entry ends the copy early; the layer returned then holds the entries copied so
    // far.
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
  // threadName_ is not compared, though takeThreadOf copies it, so layers that differ just in that
  // name count as having the same thread.
  return red_ == other.red_ && green_ == other.green_ && blue_ == other.blue_ &&
         chartName_ == other.chartName_ && threadNumber_ == other.threadNumber_;
}

void CStopLayer::takeThreadOf(const CStopLayer& other) {
  red_ = other.red_;
  green_ = other.green_;
  blue_ = other.blue_;
  chartName_ = other.chartName_;
  threadNumber_ = other.threadNumber_;
  threadName_ = other.threadName_;
}

void CStopLayer::clear() {
  CStitchCoord::deleteChain(first_);
  // Without this, the destructor or a second clear would delete the same chain again.
  first_ = nullptr;
}

UEPI::CDesignRect CStopLayer::getExtent(bool stitchesOnly) {
  internal::CPointBounds bounds;
  for (const CStitchCoord* entry = first_; entry != nullptr; entry = entry->next) {
    if (stitchesOnly && (!entry->isVisible() || entry->kind != UEPI::eStitchKindStitch)) continue;
    bounds.add(internal::whole(entry->x), internal::whole(entry->y));
  }
  return bounds.isOpen() ? bounds.getRect() : UEPI::CDesignRect();
}

UEPI::TStitchIteratorAccess CStopLayer::getStitchIterator() {
  return UEPI::TStitchIteratorAccess(new CStitchIterator(first_));
}

}  // namespace UEPExp
