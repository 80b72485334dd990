// One stitch of the design feed's look-ahead queue as the feed fills it:
// where the module moves, how fast the main drive may turn, when the module
// may move within the shaft revolution and why the embroidery stops there.
//
// The feed owns its items; it writes the offsets, the stitch length and the
// thread tension straight into the item and sets the rest through the
// setters while it plans the stitch.
#pragma once

#include <cstdint>
#include <string>

#include "embroidery/ebyi/eby_design.h"

namespace EMMCmd {

class CDriveSpeedItem final : public EBYI::IDriveSpeedItem {
 public:
  // The stop reason of an ordinary stitch.
  static constexpr std::int32_t kOrdinaryStitch = 3;

  std::int32_t getAuxValue1() const override { return AuxValue1; }
  std::int32_t getAuxValue2() const override { return AuxValue2; }
  std::int32_t getOffsetX() const override { return OffsetX; }
  std::int32_t getOffsetY() const override { return OffsetY; }
  std::int32_t getAuxValue3() const override { return AuxValue3; }
  std::int32_t getDriveSpeed() const override { return DriveSpeed; }
  double getEfRelease() const override { return EfRelease; }
  double getEfAngle() const override { return EfAngle; }
  std::int32_t getPositionX() const override { return PositionX; }
  std::int32_t getPositionY() const override { return PositionY; }
  std::int32_t getRampSetId() const override { return RampSetId; }
  std::int32_t getStitchIndex() const override { return StitchIndex; }
  std::int32_t getStitchLength() const override { return StitchLength; }
  std::string getText() const override { return Text; }
  std::int32_t getStopReason() const override { return StopReason; }
  double getAuxDouble() const override { return AuxDouble; }
  std::int32_t getAuxValue4() const override { return AuxValue4; }
  double getEfTime() const override { return EfTime; }
  double getThreadTension() const override { return ThreadTension; }
  bool getUseExtMoveCmd() const override { return UseExtMoveCmd; }
  void setEfAngle(double angle) override { EfAngle = angle; }

  void setAuxValue3(std::int32_t value) noexcept { AuxValue3 = value; }
  void setDriveSpeed(std::int32_t speed) noexcept { DriveSpeed = speed; }
  void setEfRelease(double release) noexcept { EfRelease = release; }
  void setPositionX(std::int32_t x) noexcept { PositionX = x; }
  void setPositionY(std::int32_t y) noexcept { PositionY = y; }
  void setRampSetId(std::int32_t id) noexcept { RampSetId = id; }
  void setStitchIndex(std::int32_t index) noexcept { StitchIndex = index; }
  void setStopReason(std::int32_t reason) noexcept { StopReason = reason; }
  void setAuxDouble(double value) noexcept { AuxDouble = value; }
  void setAuxValue4(std::int32_t value) noexcept { AuxValue4 = value; }
  void setEfTime(double time) noexcept { EfTime = time; }
  void setUseExtMoveCmd(bool extended) noexcept { UseExtMoveCmd = extended; }

  // Written by the feed directly.
  std::int32_t AuxValue1 = 0;
  std::int32_t AuxValue2 = 0;
  std::int32_t OffsetX = 0;
  std::int32_t OffsetY = 0;
  std::int32_t StitchLength = 0;
  std::string Text;
  double ThreadTension = 0.275;

 private:
  std::int32_t AuxValue3 = 100;
  // In rpm.
  std::int32_t DriveSpeed = 100;
  double EfRelease = 0.0;
  // In degrees.
  double EfAngle = 0.0;
  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
  std::int32_t RampSetId = 0;
  std::int32_t StitchIndex = 0;
  std::int32_t StopReason = kOrdinaryStitch;
  double AuxDouble = 0.0;
  std::int32_t AuxValue4 = 0;
  // In ms.
  double EfTime = 0.0;
  bool UseExtMoveCmd = false;
};

}  // namespace EMMCmd
