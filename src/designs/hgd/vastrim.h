// The multi-position hoop ("VastrimData"): one hoop that the module holds in
// three positions, each a hoop of its own type (lower, middle, upper: 7, 9
// and 11 above the multi-position hoop's own 6). A point lies in it when it
// lies in any position; its own outline is not used.
#pragma once

#include <cstdint>

#include "core/mmu/rc_ptr.h"
#include "designs/hgd/hoop.h"

namespace HGD {

class CVastrim final : public CHoop {
 public:
  static constexpr const char* kClassName = "VastrimData";

  // The multi-position hoop of the type (6, 106 or 206) with its three
  // position hoops, types + 1, + 3 and + 5.
  explicit CVastrim(std::uint16_t type);

  const char* getClassName() const override { return kClassName; }
  // The hoop's own attributes, then "MiddleHoop", "UpperHoop", "LowerHoop".
  void describe(SERI::ISerContext& context) override;

  // Rebuilds the three positions' edges; the hoop's own stay empty.
  void rebuildEdges() override;
  // The type of the first position that contains the point, in the order
  // lower, middle, upper (1 when its type is no valid type), else 1.
  std::int32_t getHoopTypeAt(std::int16_t x, std::int16_t y) const override;
  std::int32_t getHoopTypeAt(const CPoint& point) const override;
  bool contains(std::int16_t x, std::int16_t y) const override;
  bool contains(const CPoint& point) const override;

  const MMU::CRcPtr<CHoop>& getLowerHoop() const noexcept { return lower_; }
  const MMU::CRcPtr<CHoop>& getMiddleHoop() const noexcept { return middle_; }
  const MMU::CRcPtr<CHoop>& getUpperHoop() const noexcept { return upper_; }

 private:
  MMU::CRcPtr<CHoop> lower_;
  MMU::CRcPtr<CHoop> middle_;
  MMU::CRcPtr<CHoop> upper_;
};

}  // namespace HGD
