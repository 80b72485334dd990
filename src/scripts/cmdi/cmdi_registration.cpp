#include "scripts/cmdi/cmdi_registration.h"

#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_copy_file.h"
#include "scripts/cmdi/cmd_factory.h"
#include "scripts/cmdi/cmd_functions.h"
#include "scripts/cmdi/cmd_messages.h"
#include "scripts/cmdi/cmd_trace.h"
#include "scripts/cmdi/cmd_value_mapping.h"
#include "scripts/cmdi/cmd_variables.h"

namespace CMDI {
namespace {

template <class TCommand>
void enter(ICmdFactory& factory) {
  factory.registerCreator(TCommand().getClassName(), []() -> ICmd* { return new TCommand(); });
}

}  // namespace

void registerCommands() {
  ICmdFactory& factory = getCmdFactory();
  enter<CCmdWaitVariable>(factory);
  enter<CCmdObserveVariable>(factory);
  enter<CCmdTimeToVariable>(factory);
  enter<CCmdCopyFile>(factory);
  enter<CCmdMapVariableValues>(factory);
  enter<CCmdCalculateVariable>(factory);
  enter<CCmdSendVariable>(factory);
  enter<CCmdAbortSession>(factory);
  enter<CCmdCalculateVariablePermanent>(factory);
  enter<CCmdConditional>(factory);
  enter<CCmdRepeat>(factory);
  enter<CCmdWait>(factory);
  enter<CCmdXXXYYY>(factory);
  enter<CCmdTryCatch>(factory);
  enter<CCmdIncrementVariable>(factory);
  enter<CCmdCompareVariable>(factory);
  enter<CCmdParallel>(factory);
  enter<CCmdFail>(factory);
  enter<CCmdCheckVariable>(factory);
  enter<CCmdSetVariable>(factory);
  enter<CCmdComposite>(factory);
  enter<CCmdValueMapping>(factory);
  enter<CCmdFunctionDefine>(factory);
  enter<CCmdFunctionExecute>(factory);
  enter<CCmdFromFile>(factory);
  enter<CCmdLock>(factory);
  enter<CCmdMsg>(factory);
  enter<CCmdReceiveMsg>(factory);
  enter<CCmdReceiveMsgToVariable>(factory);
  enter<CCmdTrace>(factory);
  enter<CCmdTraceVariable>(factory);
  enter<CCmdTraceVariables>(factory);
  enter<CCmdLogVariables>(factory);
}

}  // namespace CMDI
