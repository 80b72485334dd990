// One row of the presser-foot id detection's table "Sensor2Id": the code
// read from the sensor (or 256 for the length-measurement foot, 257 for the
// stitch-regulator foot) and the optic id published for it. Stored inside
// the detection's configuration as class "CSensor2Id", object id 1.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"

namespace PFRSorel2 {

class CSensor2Id final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "CSensor2Id";

  CSensor2Id() = default;
  CSensor2Id(std::int32_t sensor, std::int32_t id) : Sensor(sensor), Id(id) {}

  const char* getClassName() const override { return kClassName; }
  // "Sensor", then "Id", both mandatory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::int32_t getSensor() const noexcept { return Sensor; }
  std::int32_t getId() const noexcept { return Id; }

  std::int32_t Sensor = 0;
  std::int32_t Id = 0;
};

}  // namespace PFRSorel2
