#include "regulator/asl/test_klv_sensor.h"

namespace ASL {

void CTestKlvSensor::describe(SERI::ISerContext& context) {
  add(context, "KLV_GETXYDATA_TIME", KLV_GETXYDATA_TIME);
  add(context, "KLV_ANGLE", KLV_ANGLE);
}

}  // namespace ASL
