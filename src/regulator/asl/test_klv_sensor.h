// The sensor self-test of the stitch-regulator foot. So far only its stored
// settings, which the regulator's configuration reads in place under
// "KLVSensorTest": how often the fabric position is read and the angle of
// the sensor to the machine's axes.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"

namespace ASL {

class CTestKlvSensor final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "ASL_CTestKlvSensor";

  const char* getClassName() const override { return kClassName; }
  // "KLV_GETXYDATA_TIME", then "KLV_ANGLE".
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  using SERI::IComplexType::read;
  using SERI::IComplexType::write;

  // Milliseconds between two readings of the fabric position.
  std::uint32_t getXYDataTime() const noexcept { return KLV_GETXYDATA_TIME; }
  // Degrees.
  double getAngle() const noexcept { return KLV_ANGLE; }

  std::uint32_t KLV_GETXYDATA_TIME = 0;
  double KLV_ANGLE = 0.0;

 private:
  std::uint16_t objectId_ = 0;
};

}  // namespace ASL
