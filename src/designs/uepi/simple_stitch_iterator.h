// A stitch iterator over points that its creator adds one by one, for
// stitches that belong to no design (the hoop's outline in the SVG export).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "designs/uepi/iterators.h"

namespace UEPI {

class CSimpleStitchIterator final : public IStitchIterator {
 public:
  // One added point.
  class CStitchCoord final : public IStitchCoord {
   public:
    CStitchCoord(float x, float y, std::int32_t kind) noexcept : kind_(kind), x_(x), y_(y) {}
    bool isStitch() const override { return kind_ != eStitchKindJump; }
    std::int32_t getKind() const override { return kind_; }
    void getPosition(float& x, float& y) const override {
      x = x_;
      y = y_;
    }
    bool isLastOfLayer() const override { return kind_ != eStepThreadChange; }
    bool isStopMarker() const override { return kind_ == eStitchKindStop; }

   private:
    std::int32_t kind_;
    float x_;
    float y_;
  };

  void deleteThis() override { delete this; }
  std::int32_t getCount() override { return static_cast<std::int32_t>(points_.size()); }
  IStitchCoord* current() override;
  IStitchCoord* next() override;
  // Points carry no steps: an assertion failure.
  bool nextStep(std::int8_t& dx, std::int8_t& dy, std::int32_t& code) override;
  void reset() override { position_ = 0; }

  // Appends a point and goes back to the first.
  void addPoint(float x, float y, std::int32_t kind);

 private:
  std::vector<std::unique_ptr<CStitchCoord>> points_;
  std::size_t position_ = 0;
};

}  // namespace UEPI
