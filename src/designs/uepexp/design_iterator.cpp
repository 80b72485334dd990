/*
 * Walks linked designs: counting begins at startDesign_ and leaves the position alone, while next
 * answers the current design and steps on, then none.
 */
#include "designs/uepexp/design_iterator.h"

namespace UEPExp {

std::int32_t CDesignIterator::getCount() {
  std::int32_t count = 0;
  for (const CDesign* design = startDesign_; design != nullptr; design = design->getNext()) ++count;
  return count;
}

UEPI::IDesign* CDesignIterator::next() {
  CDesign* const design = currentDesign_;
  if (design != nullptr) currentDesign_ = design->getNext();
  return design;
}

}  // namespace UEPExp
