// Angle helpers of the module-move signal ("EF") and of the window of the
// upper shaft in which the module may move, and the two formulas that a
// drive-speed strategy evaluates with its configured values. Stored as
// "EMM_EFSignalUtility"; the design feed makes it with its defaults.
//
// Angles are degrees of the upper shaft (a window count is 2.5 degrees),
// speeds rpm, times ms. Every conversion to an integer follows its formula
// (truncation toward zero, or adding 0.5 and truncating); a result beyond the
// 32-bit range answers the nearest end of it and not-a-number answers 0
// (a speed of 0, a divisor of 0). A window that the shaft's window data does
// not know counts as starting and ending at 0.
#pragma once

#include <cstdint>
#include <string>

#include "serialization/seri/complex_type.h"

namespace EMMCmd {

class CEfSignalUtility : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "EMM_EFSignalUtility";
  static constexpr const char* kDefaultFabricWindow = "EMM_MoveEnabledDefaultFabric";
  static constexpr const char* kMediumFabricWindow = "EMM_MoveEnabledMediumFabric";
  static constexpr const char* kThickFabricWindow = "EMM_MoveEnabledThickFabric";
  // The fabric thickness at which the medium window is chosen.
  static constexpr float kMediumThickness = 7.5F;
  // The thickness the angles take while `EBY_FABRIC_THICKNESS` holds none.
  static constexpr double kDefaultThickness = 4.0;

  const char* getClassName() const override { return kClassName; }
  // "CorrectionFactor", "OffsetAngle", "EfStopAngleReduction".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  std::int32_t getVersion() const override { return 1; }

  // atan2(y, x) in degrees, in 0 … 360.
  virtual double getVectorAngle(double x, double y);
  // CorrectionFactor × sin(getVectorAngle(x, y) − OffsetAngle).
  virtual double getAngleCorrection(double x, double y);

  // The move-enabled window for `EBY_FABRIC_THICKNESS`: default below 7.5,
  // medium at 7.5, thick above; empty while the parameter holds no value.
  std::string getMoveEnabledWindowName() const;
  // The ms from the angle to the end of the move-enabled window, less the
  // stop reduction, at the speed.
  std::int32_t getTimeToMoveEnd(double angle, double speed) const;
  // The angle `time` ms before `angle` at the speed, moved up to the next
  // window count, and not before the move-enabled window's start.
  double getMoveStartAngle(double time, double speed, double angle) const;
  double getVectorLength(double x, double y) const;
  // (x × 8574 + 2190) / 1000.
  double getLinearTime(double x) const;
  // (x³·k3 − x²·k2 + x·k1 + k0) / 1000: the square term is subtracted.
  double getPolynomialValue(double x, double k3, double k2, double k1, double k0) const;
  // trunc((|x| × 80 − (b + c)) / d × 1000 + e).
  std::int32_t getFeedTime(double x, double b, double c, double d, double e) const;
  // round(T × 3.067 + 71.8) and round(T × −3.053 + 288.1) for the thickness T.
  std::int32_t getThicknessAngleA() const;
  std::int32_t getThicknessAngleB() const;

  double getCorrectionFactor() const noexcept { return CorrectionFactor; }
  std::int32_t getOffsetAngle() const noexcept { return OffsetAngle; }
  double getEfStopAngleReduction() const noexcept { return EfStopAngleReduction; }

 private:
  // The bounds of the move-enabled window in degrees.
  void windowBounds(double& start, double& end) const;

  double CorrectionFactor = 0.5;
  std::int32_t OffsetAngle = 30;
  double EfStopAngleReduction = 0.0;
  std::uint16_t objectId_ = 0;
};

namespace internal {
// value + 0.5, truncated toward zero, within the 32-bit range (NaN 0).
std::int32_t roundByHalf(double value) noexcept;
}  // namespace internal

}  // namespace EMMCmd
