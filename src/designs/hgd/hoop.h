// The geometry of one embroidery hoop type, as stored ("HoopData"): its
// size, the vertical offset of its centre line, the start, bobbin-change and
// centre points, the outline of the sewable area and the drawing aids, and
// the test whether a point lies in the sewable area.
//
// Coordinates run from (0, 0) to the hoop's Size. After loading,
// `rebuildEdges` turns the outline into edges around the centre: each edge
// is a half-plane n·p <= c in centre coordinates (x - Size.X / 2,
// y - Size.Y / 2 - VerticalOffset), with its outward normal n scaled to 1000.
// Vertical and horizontal lines face away from the centre whatever their
// direction; a slanted line faces to its left, so the outline runs clockwise
// round the centre. A hoop without edges contains no point.
//
// Hoops are counted (16-bit) and shared: `getHoop` hands them out. Once
// loaded they are only read, from any thread, without locks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designs/hgd/line.h"
#include "designs/hgd/point.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"

namespace HGD {

// One half-plane of the sewable area: nx·x + ny·y <= c in centre
// coordinates.
struct SEdge {
  std::int32_t c = 0;
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  bool operator==(const SEdge&) const = default;
};

class CHoop : public SERI::IComplexType, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "HoopData";
  static constexpr std::int32_t kNormalScale = 1000;
  // The type that stands for "no hoop", and the answer for a point outside.
  static constexpr std::int32_t kNoHoop = 1;

  // An empty hoop of the type: no outline, so no edges.
  explicit CHoop(std::uint16_t type);
  ~CHoop() override;
  CHoop(const CHoop&) = delete;
  CHoop& operator=(const CHoop&) = delete;

  // The type is one of the 32 that `getHoop` knows.
  static bool isValidType(std::int32_t type) noexcept;

  // The counted reference; the last release deletes the hoop.
  void addRef() const;
  void release() const;

  // Stored form.
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  // The object id is the hoop type.
  std::uint16_t getObjectId() const override { return type_; }
  void setObjectId(std::uint16_t id) override { type_ = id; }
  // Makes "CLine", "CPoint" and "CLineCollection" objects while a hoop is
  // read. Any other class is none, so that the read fails (error traced).
  SERI::IComplexType* create(const std::string& className) override;

  // Rebuilds the edges from the outline; called after loading. A line whose
  // ends are one point is left out (error traced with the hoop type).
  virtual void rebuildEdges();
  virtual const CPoint& getBobbinChange() const { return BobbinChange; }
  virtual const CPoint& getStartPoint() const { return StartPoint; }
  // The type of the hoop that contains the point: this hoop's type (1 when
  // that is no valid type), or 1 when the point is outside.
  virtual std::int32_t getHoopTypeAt(std::int16_t x, std::int16_t y) const;
  virtual std::int32_t getHoopTypeAt(const CPoint& point) const;
  virtual std::int32_t getVerticalOffset() const { return VerticalOffset; }
  // Whether the point lies in the sewable area, on its border included.
  virtual bool contains(std::int16_t x, std::int16_t y) const;
  virtual bool contains(const CPoint& point) const;

  const CPoint& getHoopCentre() const noexcept { return HoopCentre; }
  const CPoint& getSize() const noexcept { return Size; }
  const CLineCollection& getOutline() const noexcept { return Outline; }
  const CLineCollection& getGridVertical() const noexcept { return GridVertical; }
  const CLineCollection& getGridHorizontal() const noexcept { return GridHorizontal; }
  const CLineCollection& getCrossHair() const noexcept { return CrossHair; }
  const std::vector<SEdge>& getEdges() const noexcept { return edges_; }

 private:
  // The point in centre coordinates, each cut to 16 bits.
  std::int16_t centreX(std::int32_t x) const noexcept;
  std::int16_t centreY(std::int32_t y) const noexcept;

  std::uint16_t type_;
  CPoint Size;
  std::int32_t VerticalOffset = 0;
  CPoint StartPoint;
  CPoint BobbinChange;
  CPoint HoopCentre;
  CLineCollection Outline;
  CLineCollection GridVertical;
  CLineCollection GridHorizontal;
  CLineCollection CrossHair;
  std::vector<SEdge> edges_;
  mutable std::int16_t refCount_ = 0;
};

}  // namespace HGD
