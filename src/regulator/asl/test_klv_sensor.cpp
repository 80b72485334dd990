#include "regulator/asl/test_klv_sensor.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace ASL {

void CTestKlvSensor::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> time("KLV_GETXYDATA_TIME", &KLV_GETXYDATA_TIME);
  context.addSimple(time);
  SERI::CSimpleAttribute<double> angle("KLV_ANGLE", &KLV_ANGLE);
  context.addSimple(angle);
}

}  // namespace ASL
