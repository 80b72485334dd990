/*
 * Calls accessors and discards their results, so that the trace source is constructed here at the
 * latest.
 */
#include "core/msbi/msbi_statics.h"

#include "core/msbi/msbi_trace.h"
#include "core/msbi/sew_stitches.h"

namespace MSBI {

void buildStatics() { (void)traceSource(); }

void buildLateStatics() {
  (void)CSewCombinationStitches::getPool();
  (void)CSewPatternStitches::getPool();
  (void)CSewStitch::getPool();
  (void)CSewSegmentStitches::getPool();
}

}  // namespace MSBI
