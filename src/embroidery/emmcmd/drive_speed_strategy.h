// The stored configuration of a drive-speed strategy ("CEmmSpeedStrategyConfig")
// and the base of the strategies that plan module moves with it: a cubic
// that interpolates a value from a move distance, and the time a move of a
// distance takes with its ramps and reserve.
//
// The design feed loads its strategy objects through the two configuration
// operations below.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"

namespace EMMCmd {

class CEfSignalUtility;

class CDriveSpeedStrategyConfig final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CEmmSpeedStrategyConfig";

  const char* getClassName() const override { return kClassName; }
  // "AccelerationRampTime", "DecelerationRampTime", "ReserveTime",
  // "MaxMoveFrequence", "AccelerationRampSteps", "DecelerationRampSteps",
  // "InterpolValx3", "InterpolValx2", "InterpolValx", "InterpolValc".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  double getAccelerationRampSteps() const noexcept { return AccelerationRampSteps; }
  // In ms.
  double getAccelerationRampTime() const noexcept { return AccelerationRampTime; }
  double getDecelerationRampSteps() const noexcept { return DecelerationRampSteps; }
  // In ms.
  double getDecelerationRampTime() const noexcept { return DecelerationRampTime; }
  double getInterpolValc() const noexcept { return InterpolValc; }
  double getInterpolValx() const noexcept { return InterpolValx; }
  // Subtracted in the cubic.
  double getInterpolValx2() const noexcept { return InterpolValx2; }
  double getInterpolValx3() const noexcept { return InterpolValx3; }
  // Steps per second of a move at full speed.
  double getMaxMoveFrequence() const noexcept { return MaxMoveFrequence; }
  // In ms, added to every move time.
  double getReserveTime() const noexcept { return ReserveTime; }

 private:
  double AccelerationRampSteps = 0.0;
  double AccelerationRampTime = 0.0;
  double DecelerationRampSteps = 0.0;
  double DecelerationRampTime = 0.0;
  double InterpolValc = 0.0;
  double InterpolValx = 0.0;
  double InterpolValx2 = 0.0;
  double InterpolValx3 = 0.0;
  double MaxMoveFrequence = 0.0;
  std::uint16_t objectId_ = 1;
  double ReserveTime = 0.0;
};

// A strategy names itself and its attributes; it holds one configuration.
class IDriveSpeedStrategy : public SERI::IComplexType {
 public:
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  // (x³·InterpolValx3 − x²·InterpolValx2 + x·InterpolValx + InterpolValc) / 1000.
  virtual double interpolate(double x, const CEfSignalUtility& utility);
  // The ms a move of the distance x takes: its steps (80 a unit) beyond the
  // two ramps at MaxMoveFrequence, plus both ramp times and the reserve,
  // truncated toward zero; the sign of x does not count.
  std::int32_t computeMoveTime(double x, const CEfSignalUtility& utility) const;

  const CDriveSpeedStrategyConfig& getConfig() const noexcept { return config_; }

 protected:
  // For the attribute list of the concrete strategy.
  CDriveSpeedStrategyConfig& config() noexcept { return config_; }

 private:
  CDriveSpeedStrategyConfig config_;
  std::uint16_t objectId_ = 1;
};

// True when a persistence manager is registered and its load of the object
// succeeds.
bool loadConfiguration(SERI::IComplexType& object);
// A persistence manager is registered.
bool isStoreAvailable();

}  // namespace EMMCmd
