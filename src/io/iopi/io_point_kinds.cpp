#include "io/iopi/io_point_kinds.h"

#include "io/iopi/stepper.h"
#include "system/tcsi/assertion.h"

namespace IOPI {

bool IDigitalInput::removeInterruptCB(IInterruptCB* /*cb*/) {
  TCSI::assertionFailed("iopi/defaultconfig/idigitalinput", __LINE__);
}

bool IStepper::doExecuteMotion(std::int32_t, IDigitalInput*, IStepperMotionDoneCB*) { return false; }
bool IStepper::doExecuteMotion(IInterruptCB*) { return false; }
bool IStepper::doPrepareMotion(std::int32_t, std::int32_t) { return false; }
void IStepper::setMotionStrategy(const MMU::CRcPtr<IStepperRampStrategy>&) {}

void IStepper::setSensor(std::int32_t endCondition, IDigitalInput*) {
  TCSI::assertThat(endCondition == eEndConditionNone, "iopi/defaultconfig/istepper");
}

}  // namespace IOPI
