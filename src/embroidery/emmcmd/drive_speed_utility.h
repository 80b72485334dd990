// The kinematic limits of the main drive while it embroiders ("EMM_DriveSpeedUtility"):
// the next speed that one stitch of acceleration reaches, the highest speed
// from which one stitch of braking still reaches a lower one, the backward
// pass that makes every queued item brakeable to the one after it, and the
// smoothing step that takes out short speed peaks.
//
// One stitch of acceleration raises the squared speed by 2 × MaxAcceleration
// (rpm²), by at most MaxAccelerationPerRotation rpm; braking likewise with
// MaxDecceleration. Only the acceleration is held to the maximum of
// `EBY_SPEED_LIMIT`. A squared speed that a stored limit drives below 0
// counts as 0.
#pragma once

#include <cstdint>
#include <deque>

#include "serialization/seri/complex_type.h"

namespace EMMCmd {

class CDriveSpeedItem;

class CDriveSpeedUtility : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EMM_DriveSpeedUtility";
  // The design feed's look-ahead queue, oldest first.
  using TQueue = std::deque<CDriveSpeedItem*>;

  const char* getClassName() const override { return kClassName; }
  // "MaxAcceleration", "MaxAccelerationPerRotation", "MaxDecceleration",
  // "MaxDeccelerationPerRotation".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  std::int32_t getVersion() const override { return 1; }

  // trunc(√(v² + 2A)), at most v + MaxAccelerationPerRotation and at most
  // the maximum of `EBY_SPEED_LIMIT`.
  std::int32_t limitAcceleration(std::int32_t speed) const;
  // trunc(√(v² + 2D)), at most v + MaxDeccelerationPerRotation.
  std::int32_t limitDeceleration(std::int32_t speed) const;
  // From the newest item backwards: the item before it is cut to the
  // newest's speed (not below the minimum of `EBY_SPEED_LIMIT`), every
  // older one to what braking from it reaches; the newest keeps its speed.
  // Each step is traced at level 4.
  void limitDecelerationBackwards(TQueue& queue) const;
  // Lowers a speed peak at `index` that lasts one, two or three items to the
  // higher of its neighbours; answers the item it changed, or none. The
  // items index − 3 to index + 3 must exist.
  CDriveSpeedItem* flattenSpeedPeak(TQueue& queue, std::int32_t index) const;

  std::int32_t getMaxAcceleration() const noexcept { return MaxAcceleration; }
  std::int32_t getMaxAccelerationPerRotation() const noexcept { return MaxAccelerationPerRotation; }
  std::int32_t getMaxDecceleration() const noexcept { return MaxDecceleration; }
  std::int32_t getMaxDeccelerationPerRotation() const noexcept { return MaxDeccelerationPerRotation; }

 private:
  std::int32_t MaxAcceleration = 30000;
  std::int32_t MaxAccelerationPerRotation = 150;
  std::int32_t MaxDecceleration = 30000;
  std::int32_t MaxDeccelerationPerRotation = 150;
  std::uint16_t objectId_ = 0;
};

}  // namespace EMMCmd
