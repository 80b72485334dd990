#include "ui/sewing/uicsew/uicsew_statics.h"

#include "ui/sewing/uicsew/stitch_editor.h"
#include "ui/sewing/uicsew/uicsew_trace.h"

namespace UICSew {

void buildStatics() {
  (void)CUIStitchEditor::CPoint::getPool();
  (void)traceSource();
}

}  // namespace UICSew
