/*
 * Both bodies only report through `failBaseOperation`, naming the method that was reached, so a
 * strategy switch works only with an owner that overrides them.
 */
#include "stitchprogram/supply/rez/swc_command_supplier_cb.h"

#include "stitchprogram/model/rez/rez_trace.h"

namespace REZ {

void CSwcCommandSupplierCB::startBackSteppingRestoring() {
  failBaseOperation("CSwcCommandSupplierCB::startBackSteppingRestoring()  base class does nothing",
                    kAssertSource);
}

void CSwcCommandSupplierCB::startRegularSewing() {
  failBaseOperation("CSwcCommandSupplierCB::startRegularSewing()  base class does nothing",
                    kAssertSource);
}

}  // namespace REZ
