#include "storage/sddwin32/sddwin32_statics.h"

#include "storage/sddwin32/sddwin32_trace.h"

namespace SDDWin32 {

void buildStatics() { (void)traceSource(); }

}  // namespace SDDWin32
