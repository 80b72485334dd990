#include "ui/sewing/uicsew/sew_threadwise.h"

#include "system/tcsi/assertion.h"

namespace UICSew {

CUICSewThreadwise::CUICSewThreadwise(CUICSewControl* control) : control_(control) {
  TCSI::assertThat(control != nullptr, kAssertSource);
}

}  // namespace UICSew
