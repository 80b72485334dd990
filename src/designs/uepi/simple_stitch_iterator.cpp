#include "designs/uepi/simple_stitch_iterator.h"

#include "system/tcsi/assertion.h"

namespace UEPI {

IStitchCoord* CSimpleStitchIterator::current() {
  return position_ < points_.size() ? points_[position_].get() : nullptr;
}

IStitchCoord* CSimpleStitchIterator::next() {
  IStitchCoord* const point = current();
  if (point != nullptr) ++position_;
  return point;
}

bool CSimpleStitchIterator::nextStep(std::int8_t&, std::int8_t&, std::int32_t&) {
  TCSI::assertionFailed("uepi/defaultconfig/csimplestitchiterator", __LINE__);
}

void CSimpleStitchIterator::addPoint(float x, float y, std::int32_t kind) {
  points_.push_back(std::make_unique<CStitchCoord>(x, y, kind));
  position_ = 0;
}

}  // namespace UEPI
