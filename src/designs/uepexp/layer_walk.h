// How the iterators of the design model go from one stop layer to the next:
// down the design's list, then, when the walk spans designs, into the first
// layer of the following designs (designs without layers are passed over).
#pragma once

#include "designs/uepexp/design.h"
#include "designs/uepexp/stop_layer.h"

namespace UEPExp::internal {

// The first layer of the design or of the first design after it that has
// one; the design is moved to the layer's design (none when there is none).
inline CStopLayer* firstLayerFrom(CDesign*& design) noexcept {
  while (design != nullptr && design->getFirstLayer() == nullptr) design = design->getNext();
  return design != nullptr ? design->getFirstLayer() : nullptr;
}

// The layer after the given one. With a design (a walk over designs), the
// walk goes on into the next designs and the design follows; without one it
// stays in the layer's own list.
inline CStopLayer* nextLayer(CDesign*& design, CStopLayer* layer) noexcept {
  if (layer->getNext() != nullptr || design == nullptr) return layer->getNext();
  design = design->getNext();
  return firstLayerFrom(design);
}

}  // namespace UEPExp::internal
