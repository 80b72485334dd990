#include "io/iopi/iopi_registration.h"

#include "io/iopi/io_script_cmds.h"
#include "io/iopi/permanent_input_cmds.h"
#include "io/iopi/stepper_script_cmds.h"
#include "io/iopi/stepper_timing_msg.h"
#include "io/iopi/uart_script_cmds.h"
#include "scripts/cmdi/cmd_factory.h"

namespace IOPI {
namespace {

// A command with a timer of its own can only be made on a working thread;
// its class names itself without being made.
template <class TCommand>
void enter(CMDI::ICmdFactory& factory) {
  const auto create = []() -> CMDI::ICmd* { return new TCommand(); };
  if constexpr (requires { TCommand::kClassName; }) {
    factory.registerCreator(TCommand::kClassName, create);
  } else {
    factory.registerCreator(TCommand().getClassName(), create);
  }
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
  enter<CCmdIOPInputToVariablePermanently>(factory);
  enter<CCmdIOPInputTiesVariablePermanently>(factory);
  enter<CCmdIOPUartWriteAsciiString>(factory);
  enter<CCmdIOPUartReadNumericValue>(factory);
  enter<CCmdIOPUartReadAndAnalyseThreadTension>(factory);
  enter<CCmdIOPUartDeviceSetBaudrate>(factory);
  enter<CCmdIOPTestUART>(factory);
  enter<CCmdIOPTestCommunicationChannel>(factory);
}

void registerMessages() {
  CMsgIOPStepperTiming::registerCreator();
  CMsgIOPBobbinRecognition::registerCreator();
}

}  // namespace IOPI
