#include "emulator/pfe/pfe_statics.h"

#include "emulator/pfe/audio_sink.h"
#include "emulator/pfe/expression.h"
#include "emulator/pfe/expression_factory.h"
#include "emulator/pfe/pfe_trace.h"
#include "emulator/pfe/tick_msg.h"

namespace PFE {

void buildStatics() {
  CMsgPFETick::buildPoolAndChannel();
  (void)getTraceSource();
  (void)getNetworkLock();
  (void)CExpressionFactory::instance();
  (void)CAudioSink::traceSource();
}

}  // namespace PFE
