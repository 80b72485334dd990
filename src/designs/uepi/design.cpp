/*
 * Finds designs and layers of a combined design by walking a fresh iterator until a match or the
 * first null, and supplies plain default answers for the optional operations.
 */
#include "designs/uepi/design.h"

namespace UEPI {

IDesign* ICombinedDesign::findDesign(std::int32_t designId) {
  TDesignIteratorAccess designs = getDesignIterator();
  if (designs.get() == nullptr) return nullptr;
  while (IDesign* design = designs.get()->next()) {
    // Where several designs share an id, the first in walk order is answered.
    if (design->getDesignId() == designId) return design;
  }
  return nullptr;
}

IDesign* ICombinedDesign::getDesignAt(std::int16_t index) {
  TDesignIteratorAccess designs = getDesignIterator();
  if (designs.get() == nullptr) return nullptr;
  std::int32_t at = 0;
  while (IDesign* design = designs.get()->next()) {
    // A negative index matches nothing and ends in null after a full walk.
    if (at++ == index) return design;
  }
  return nullptr;
}

IStopLayer* ICombinedDesign::getStopLayerAt(std::int16_t index) {
  TStopLayerIteratorAccess layers = getStopLayerIterator();
  if (layers.get() == nullptr) return nullptr;
  std::int32_t at = 0;
  while (IStopLayer* layer = layers.get()->next()) {
    if (at++ == index) return layer;
  }
  return nullptr;
}

bool ICombinedDesign::mergeDesigns(std::int32_t, std::int32_t) { return false; }

std::string ICombinedDesign::getLoadFailure() const { return {}; }

bool ICombinedDesign::didLoadFailForMemory() const { return false; }

}  // namespace UEPI
