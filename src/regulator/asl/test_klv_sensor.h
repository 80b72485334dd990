// The sensor self-test of the stitch-regulator foot. So far only its stored
// settings, which the regulator's configuration reads in place under
// "KLVSensorTest": how often the fabric position is read and the angle of
// the sensor to the machine's axes.
#pragma once

#include <cstdint>

#include "regulator/asl/asl_stored.h"

namespace ASL {

class CTestKlvSensor final : public CAslStored {
 public:
  static constexpr const char* kClassName = "ASL_CTestKlvSensor";

  CTestKlvSensor() noexcept : CAslStored(kClassName) {}
  // "KLV_GETXYDATA_TIME", then "KLV_ANGLE".
  void describe(SERI::ISerContext& context) override;

  // Milliseconds between two readings of the fabric position.
  std::uint32_t getXYDataTime() const noexcept { return KLV_GETXYDATA_TIME; }
  // Degrees.
  double getAngle() const noexcept { return KLV_ANGLE; }

  std::uint32_t KLV_GETXYDATA_TIME = 0;
  double KLV_ANGLE = 0.0;
};

}  // namespace ASL
