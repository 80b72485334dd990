#include "axes/npxom2/stepper_cmd_trigger_thickness.h"

#include "io/uhd/stepper_cmd_trigger_ums_restricted.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace NPXOM2 {

void CStepperCmdTriggerThickness::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::string> window("UMSWindow", &UMSWindow);
  context.addSimple(window);
  SERI::CSimpleAttribute<float> minimum("FabricThicknessMin", &FabricThicknessMin);
  context.addSimple(minimum);
  SERI::CSimpleAttribute<float> maximum("FabricThicknessMax", &FabricThicknessMax);
  context.addSimple(maximum);
}

void CStepperCmdTriggerThickness::activate() {
  if (trigger_ != nullptr) trigger_->setWindow(UMSWindow);
}

}  // namespace NPXOM2
