#include "io/pdu/pdu_statics.h"

#include "io/pdu/pdu_trace.h"

namespace PDU {

void buildStatics() { (void)getTraceSource(); }

}  // namespace PDU
