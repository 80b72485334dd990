#include "io/iopi/iopi_registration.h"

#include "io/iopi/io_script_cmds.h"
#include "io/iopi/stepper_script_cmds.h"
#include "io/iopi/stepper_timing_msg.h"
#include "scripts/cmdi/cmd_factory.h"

namespace IOPI {
namespace {

template <class TCommand>
void enter(CMDI::ICmdFactory& factory) {
  factory.registerCreator(TCommand().getClassName(), []() -> CMDI::ICmd* { return new TCommand(); });
}

}  // namespace

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  enter<CCmdIOPStepperMove>(factory);
  enter<CCmdIOPStepperMoveToSensor>(factory);
  enter<CCmdIOPStepperExecuteMotion>(factory);
  enter<CCmdIOPStepperSetMotionStrategy>(factory);
  enter<CCmdIOPDigitalOutputSetValue>(factory);
  enter<CCmdIOPAnalogOutputSetValue>(factory);
  enter<CCmdIOPVariableToDigitalOutput>(factory);
  enter<CCmdIOPVariableToAnalogOutput>(factory);
  enter<CCmdIOPDigitalInputToVariable>(factory);
  enter<CCmdIOPDigitalInputToVariableEx>(factory);
  enter<CCmdIOPAnalogInputToVariable>(factory);
  enter<CCmdIOPMachinePositionToVariable>(factory);
  enter<CCmdIOPRangesToVariables>(factory);
  enter<CCmdIOPDigitalInputCheckValue>(factory);
}

void registerMessages() { CMsgIOPStepperTiming::registerCreator(); }

}  // namespace IOPI
