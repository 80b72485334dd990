#include "sensors/mssom2/mssom2_statics.h"

#include "sensors/mssom2/manual_speed_sensor.h"

namespace MSSOM2 {

void buildStatics() { (void)getTraceSource(); }

}  // namespace MSSOM2
