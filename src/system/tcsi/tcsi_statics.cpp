/*
 * Calls each writer's getPool only for its effect and discards the result.
 */
#include "system/tcsi/tcsi_statics.h"

#include "system/tcsi/forwarding_writer.h"
#include "system/tcsi/trace_writers.h"

namespace TCSI {

void buildStatics() {
  (void)CNullWriter::getPool();
  (void)CTraceWriter::getPool();
  (void)CTeeWriter::getPool();
}

}  // namespace TCSI
