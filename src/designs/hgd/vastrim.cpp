/*
 * Combines three position hoops into one hoop and answers point questions by asking them in turn.
 * The positions are created with the hoop, stored with it and given their edges together.
 */
#include "designs/hgd/vastrim.h"

#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"

namespace HGD {

// Type 106 creates the positions 107, 109 and 111. They exist before any load, so describe has
// objects to hand out.
CVastrim::CVastrim(std::uint16_t type)
    : CHoop(type),
      lower_(new CHoop(static_cast<std::uint16_t>(type + 1))),
      middle_(new CHoop(static_cast<std::uint16_t>(type + 3))),
      upper_(new CHoop(static_cast<std::uint16_t>(type + 5))) {}

void CVastrim::describe(SERI::ISerContext& context) {
  CHoop::describe(context);
  // This order differs from the lower, middle, upper order used elsewhere, and it belongs to the
  // stored form.
  SERI::CComplexAttribute middle("MiddleHoop", middle_.get());
  context.addComplex(middle);
  SERI::CComplexAttribute upper("UpperHoop", upper_.get());
  context.addComplex(upper);
  SERI::CComplexAttribute lower("LowerHoop", lower_.get());
  context.addComplex(lower);
}

void CVastrim::rebuildEdges() {
  lower_->rebuildEdges();
  middle_->rebuildEdges();
  upper_->rebuildEdges();
}

std::int32_t CVastrim::getHoopTypeAt(std::int16_t x, std::int16_t y) const {
  // Where positions overlap, the earlier one in this list decides the answer.
  for (const MMU::CRcPtr<CHoop>* position : {&lower_, &middle_, &upper_}) {
    if ((*position)->contains(x, y)) {
      const std::int32_t type = (*position)->getObjectId();
      return isValidType(type) ? type : kNoHoop;
    }
  }
  return kNoHoop;
}

std::int32_t CVastrim::getHoopTypeAt(const CPoint& point) const {
  return getHoopTypeAt(point.getX(), point.getY());
}

bool CVastrim::contains(std::int16_t x, std::int16_t y) const {
  return lower_->contains(x, y) || middle_->contains(x, y) || upper_->contains(x, y);
}

bool CVastrim::contains(const CPoint& point) const { return contains(point.getX(), point.getY()); }

}  // namespace HGD
