#include "embroidery/ebyi/msg_eby_hoop_status.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace EBYI {

void CMsgEBYHoopStatus::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> moving("MovingStatus", &MovingStatus);
  context.addSimple(moving);
  SERI::CSimpleAttribute<std::int32_t> x("PosInHoopX", &PosInHoopX);
  context.addSimple(x);
  SERI::CSimpleAttribute<std::int32_t> y("PosInHoopY", &PosInHoopY);
  context.addSimple(y);
}

void CMsgEBYHoopStatus::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgEBYHoopStatusReceiver&>(receiver).onMessage(*this);
}

}  // namespace EBYI
