/*
 * Stores a hoop's geometry and turns its outline into half-planes for point tests. Reading goes
 * through describe, with create supplying the nested objects; rebuildEdges must follow before
 * contains can answer true. Both the edges and the tested points pass through the same centring
 * functions, so they share one coordinate system.
 */
#include "designs/hgd/hoop.h"

#include <cmath>

#include "core/ossi/os_service_mgr.h"
#include "designs/uepexp/uepexp_trace.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/trace_source.h"

namespace HGD {
namespace {

// The hoop types: the base ids and their families at + 100 and + 200 (1 and
// 2 have none).
bool isBaseType(std::int32_t type) noexcept {
  switch (type) {
    case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 13: case 14: case 15:
      return true;
    default:
      return false;
  }
}

std::int32_t truncated(float value) noexcept { return static_cast<std::int32_t>(value); }

}  // namespace

// The four collections receive this hoop as their factory while it is still being built, which
// works because their constructor just checks and stores the pointer.
CHoop::CHoop(std::uint16_t type)
    : type_(type), Outline(this), GridVertical(this), GridHorizontal(this), CrossHair(this) {}

CHoop::~CHoop() = default;

bool CHoop::isValidType(std::int32_t type) noexcept {
  if (type == 1 || type == 2) return true;
  // The larger family is tested first: 207 becomes 7 and is valid, while 101 becomes 1, which is
  // no base type, and is refused.
  if (type >= 200) return isBaseType(type - 200);
  if (type >= 100) return isBaseType(type - 100);
  return isBaseType(type);
}

void CHoop::addRef() const { OSSI::IOSServiceMGR::lockedIncrement16(refCount_); }

// The count starts at 0, so the first addRef makes it 1 and the matching release deletes the hoop.
// Counted hoops must therefore come from new.
void CHoop::release() const {
  if (OSSI::IOSServiceMGR::lockedDecrement16(refCount_) == 0) delete this;
}

void CHoop::describe(SERI::ISerContext& context) {
  SERI::CComplexAttribute size("Size", &Size);
  context.addComplex(size);
  SERI::CSimpleAttribute<std::int32_t> offset("VerticalOffset", &VerticalOffset);
  context.addSimple(offset);
  SERI::CComplexAttribute start("StartPoint", &StartPoint);
  context.addComplex(start);
  SERI::CComplexAttribute bobbin("BobbinChange", &BobbinChange);
  context.addComplex(bobbin);
  SERI::CComplexAttribute centre("HoopCentre", &HoopCentre);
  context.addComplex(centre);
  SERI::CComplexAttribute outline("Outline", &Outline);
  context.addComplex(outline);
  SERI::CComplexAttribute gridVertical("GridVertical", &GridVertical);
  context.addComplex(gridVertical);
  SERI::CComplexAttribute gridHorizontal("GridHorizontal", &GridHorizontal);
  context.addComplex(gridHorizontal);
  SERI::CComplexAttribute crossHair("CrossHair", &CrossHair);
  context.addComplex(crossHair);
}

SERI::IComplexType* CHoop::create(const std::string& className) {
  if (className == CLine::kClassName) return new CLine();
  if (className == CPoint::kClassName) return new CPoint();
  // A new collection gets this hoop as its factory, so the lines inside it are made here too.
  if (className == CLineCollection::kClassName) return new CLineCollection(this);
  UEPExp::traceLine(TCSI::eTraceError, "HoopData " + std::to_string(type_) +
                                           ": no object of the class " + className + " in a hoop");
  return nullptr;
}

std::int16_t CHoop::centreX(std::int32_t x) const noexcept {
  // The subtraction runs in 64 bits and is then cut. With a width of 1001 the half is 500, so x =
  // 0 becomes -500.
  return static_cast<std::int16_t>(std::int64_t{x} - Size.getX() / 2);
}

std::int16_t CHoop::centreY(std::int32_t y) const noexcept {
  return static_cast<std::int16_t>(std::int64_t{y} - Size.getY() / 2 - VerticalOffset);
}

void CHoop::rebuildEdges() {
  edges_.clear();
  for (const CLine* line : Outline.getLines()) {
    const std::int32_t x1 = centreX(line->getStartPoint().getX());
    const std::int32_t y1 = centreY(line->getStartPoint().getY());
    const std::int32_t x2 = centreX(line->getEndPoint().getX());
    const std::int32_t y2 = centreY(line->getEndPoint().getY());
    SEdge edge;
    if (x1 == x2 && y1 == y2) {
      UEPExp::traceLine(TCSI::eTraceError, "HoopData " + std::to_string(type_) +
                                               ": an outline line of length 0 is left out");
      continue;
    }
    // A vertical line at x = -500 gives nx = -1000 and c = 500000, which holds for every x from
    // -500 upwards. A line through the centre counts as the positive side.
    if (x1 == x2) {
      edge.nx = x1 >= 0 ? kNormalScale : -kNormalScale;
      edge.c = std::abs(x1) * kNormalScale;
    } else if (y1 == y2) {
      edge.ny = y1 >= 0 ? kNormalScale : -kNormalScale;
      edge.c = std::abs(y1) * kNormalScale;
    } else {
      const auto dx = static_cast<float>(x2 - x1);
      const auto dy = static_cast<float>(y2 - y1);
      // Neither difference is 0 here, so both divisions are defined. The vector (1/dx, -1/dy) is
      // perpendicular to the line, since its product with (dx, dy) is 1 - 1 = 0.
      const float a = 1.0F / dx;
      const float b = -1.0F / dy;
      const float length = std::sqrt(a * a + b * b);
      float ux = a / length;
      float uy = b / length;
      // The normal on the left of the line's direction.
      if (ux * dy - uy * dx > 0.0F) {
        ux = -ux;
        uy = -uy;
      }
      edge.nx = truncated(ux * static_cast<float>(kNormalScale));
      edge.ny = truncated(uy * static_cast<float>(kNormalScale));
      // The absolute value keeps c from being negative, so the centre satisfies each edge. From
      // (0, 100) to (100, 0) the normal is (707, 707) and c is 70710: (50, 50) gives 70700 and is
      // inside, (51, 50) gives 71407 and is outside.
      edge.c = truncated(std::fabs(static_cast<float>(x1) * ux + static_cast<float>(y1) * uy) *
                         static_cast<float>(kNormalScale));
    }
    edges_.push_back(edge);
  }
}

bool CHoop::contains(std::int16_t x, std::int16_t y) const {
  if (edges_.empty()) return false;
  const std::int32_t cx = centreX(x);
  const std::int32_t cy = centreY(y);
  for (const SEdge& edge : edges_) {
    // One failed half-plane is enough to be outside, so the area tested is convex. The sum stays
    // within 32 bits: at most 2 * 1000 * 32768.
    if (edge.nx * cx + edge.ny * cy > edge.c) return false;
  }
  return true;
}

bool CHoop::contains(const CPoint& point) const { return contains(point.getX(), point.getY()); }

std::int32_t CHoop::getHoopTypeAt(std::int16_t x, std::int16_t y) const {
  if (!contains(x, y)) return kNoHoop;
  // The type is checked again because setObjectId accepts any id.
  return isValidType(type_) ? type_ : kNoHoop;
}

std::int32_t CHoop::getHoopTypeAt(const CPoint& point) const {
  return getHoopTypeAt(point.getX(), point.getY());
}

}  // namespace HGD
