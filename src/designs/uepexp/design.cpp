#include "designs/uepexp/design.h"

#include "designs/uepexp/stitch_iterator.h"
#include "designs/uepexp/stop_layer_iterator.h"

namespace UEPExp {

CDesign::~CDesign() { clear(); }

void CDesign::clear() {
  while (firstLayer_ != nullptr) {
    CStopLayer* const layer = firstLayer_;
    firstLayer_ = layer->getNext();
    delete layer;
  }
}

UEPI::CDesignRect CDesign::getExtent(bool stitchesOnly) {
  UEPI::CDesignRect extent;
  bool any = false;
  for (CStopLayer* layer = firstLayer_; layer != nullptr; layer = layer->getNext()) {
    const UEPI::CDesignRect own = layer->getExtent(stitchesOnly);
    if (own.isEmpty()) continue;
    if (any) {
      extent.unite(own);
    } else {
      extent = own;
      any = true;
    }
  }
  return extent;
}

UEPI::TStitchIteratorAccess CDesign::getStitchIterator() {
  return UEPI::TStitchIteratorAccess(new CStitchIterator(firstLayer_));
}

std::int32_t CDesign::countLeadingMoves() {
  std::int32_t count = 0;
  for (CStopLayer* layer = firstLayer_; layer != nullptr; layer = layer->getNext()) {
    for (const CStitchCoord* entry = layer->getFirstEntry(); entry != nullptr; entry = entry->next) {
      if (entry->kind == UEPI::eStitchKindStitch) return count;
      ++count;
    }
  }
  return count;
}

UEPI::TStopLayerIteratorAccess CDesign::getStopLayerIterator() {
  return UEPI::TStopLayerIteratorAccess(new CStopLayerIterator(firstLayer_));
}

void CDesign::setName(const char* name) {
  hasName_ = name != nullptr;
  name_ = hasName_ ? name : "";
}

void CDesign::appendLayer(CStopLayer* layer) noexcept {
  if (firstLayer_ == nullptr) {
    firstLayer_ = layer;
    return;
  }
  CStopLayer* last = firstLayer_;
  while (last->getNext() != nullptr) last = last->getNext();
  last->setNext(layer);
}

}  // namespace UEPExp
