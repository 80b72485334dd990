/*
 * Maps the entry's three stored values by name and passes its window to the shared trigger; the
 * trigger pointer is not stored, so setTrigger must come before activate has any effect.
 */
#include "axes/npxom2/stepper_cmd_trigger_thickness.h"

#include "axes/feed/work_feed_messages.h"
#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"

namespace NPXOM2 {

void CStepperCmdTriggerThickness::describe(SERI::ISerContext& context) {
  AXES::describeSimple(context, "UMSWindow", UMSWindow);
  AXES::describeSimple(context, "FabricThicknessMin", FabricThicknessMin);
  AXES::describeSimple(context, "FabricThicknessMax", FabricThicknessMax);
}

void CStepperCmdTriggerThickness::activate() {
  if (trigger_ != nullptr) trigger_->setWindow(UMSWindow);
}

}  // namespace NPXOM2
