#include "hostlink/adx/adx_statics.h"

#include "hostlink/adx/adx_events.h"
#include "hostlink/adx/adx_trace.h"

namespace ADX {

void buildStatics() {
  (void)evADXStart::getPool();
  (void)evADXDataReceived::getPool();
  (void)evADXCommError::getPool();
  (void)evADXCommandReceived::getPool();
  (void)evADXInvalidCommand::getPool();
  (void)evADXErrorRecovered::getPool();
  (void)evADXCommandDone::getPool();
  (void)evADXTimeout::getPool();
  (void)getTraceSource();
}

}  // namespace ADX
