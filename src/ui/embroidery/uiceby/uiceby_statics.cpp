/*
 * Builds the component's trace source by calling its accessor once.
 */
#include "ui/embroidery/uiceby/uiceby_statics.h"

#include "ui/embroidery/uiceby/uiceby_trace.h"

namespace UICEby {

void buildStatics() { (void)traceSource(); }

}  // namespace UICEby
