/*
 * Touches both lazily built objects once, so that they exist early.
 */
#include "designs/uepexp/uepexp_statics.h"

#include "designs/uepexp/stitch_coord.h"
#include "designs/uepexp/uepexp_trace.h"

namespace UEPExp {

void buildStatics() {
  (void)CStitchCoord::getPool();
  (void)traceSource();
}

}  // namespace UEPExp
