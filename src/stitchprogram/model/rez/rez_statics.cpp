/*
 * Calls each pool and trace source getter once and drops the answer, so that whatever is built on
 * first use is built here, in this fixed order, and not wherever a first caller happens to need
 * it.
 */
#include "stitchprogram/model/rez/rez_statics.h"

#include "stitchprogram/model/rez/action.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/rez_trace.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/command.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"

namespace REZ {

void buildStatics() {
  (void)CCommand::getPool();
  (void)CAction::getPool();
  (void)CCombination::getPool();
  (void)CPattern::getPool();
  (void)CSegment::getPool();
  (void)CRezDualLayeredCommand::getPool();
  (void)timeTraceSource();
  (void)traceSource();
}

}  // namespace REZ
