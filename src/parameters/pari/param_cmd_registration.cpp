/*
 * Hands the command factory a creator for each parameter command class. Control runs from
 * registerCommands through one thin function per class into the template enter, which alone talks
 * to the factory and decides where the name comes from. No state is kept here. A new command needs
 * its own function, a declaration in the header and a call in registerCommands.
 */
#include "parameters/pari/param_cmd_registration.h"

#include "parameters/pari/param_change_cmds.h"
#include "parameters/pari/param_store_cmds.h"
#include "parameters/pari/param_trace_cmds.h"
#include "parameters/pari/param_variable_cmds.h"
#include "scripts/cmdi/cmd_factory.h"

namespace PARI {
namespace {

// A command that cannot be made on any thread names itself with
// `kClassName`, so that it is entered without being made.
template <class TCommand>
void enter() {
  // Captures nothing, so the creator depends on no local of enter and stays usable after it
  // returns. Each run makes a new object and gives up the raw pointer.
  const auto create = []() -> CMDI::ICmd* { return new TCommand(); };
  // Decided per class at compile time, so a class without kClassName still compiles. Removing the
  // constant from a class would move it without any error to the other branch, which constructs an
  // object on the registering thread.
  if constexpr (requires { TCommand::kClassName; }) {
    CMDI::getCmdFactory().registerCreator(TCommand::kClassName, create);
  } else {
    // The temporary exists just to answer its name and lives until the end of this statement, so a
    // name that points into the object stays valid during the call.
    CMDI::getCmdFactory().registerCreator(TCommand().getClassName(), create);
  }
}

}  // namespace

void registerCCmdPARChangeParameter() { enter<CCmdPARChangeParameter>(); }
void registerCCmdPARChangeParameterConfirmed() { enter<CCmdPARChangeParameterConfirmed>(); }
void registerCCmdPARCheckParameter() { enter<CCmdPARCheckParameter>(); }
void registerCCmdPARCompareParameter() { enter<CCmdPARCompareParameter>(); }
void registerCCmdPARCheckChangeParameter() { enter<CCmdPARCheckChangeParameter>(); }
void registerCCmdPARParameterChanged() { enter<CCmdPARParameterChanged>(); }
void registerCCmdPARParameterToVariable() { enter<CCmdPARParameterToVariable>(); }
void registerCCmdPARCheckParameterToVariable() { enter<CCmdPARCheckParameterToVariable>(); }
void registerCCmdPARChangeParameterRequestToVariable() { enter<CCmdPARChangeParameterRequestToVariable>(); }
void registerCCmdPARVariableToParameter() { enter<CCmdPARVariableToParameter>(); }
void registerCCmdPARVariableToParameterConfirmed() { enter<CCmdPARVariableToParameterConfirmed>(); }
void registerCCmdPARVariableToParameterChanged() { enter<CCmdPARVariableToParameterChanged>(); }
void registerCCmdPARTextToParameterChanged() { enter<CCmdPARTextToParameterChanged>(); }
void registerCCmdPARTraceParameter() { enter<CCmdPARTraceParameter>(); }
void registerCCmdPARVariableToTraceParameter() { enter<CCmdPARVariableToTraceParameter>(); }
void registerCCmdPARPushPopParameter() { enter<CCmdPARPushPopParameter>(); }
void registerCCmdPARSendParamSet() { enter<CCmdPARSendParamSet>(); }
void registerCCmdPARInRangeVector() { enter<CCmdPARInRangeVector>(); }

void registerCommands() {
  registerCCmdPARChangeParameter();
  registerCCmdPARChangeParameterConfirmed();
  registerCCmdPARCheckParameter();
  registerCCmdPARCompareParameter();
  registerCCmdPARCheckChangeParameter();
  registerCCmdPARParameterChanged();
  registerCCmdPARParameterToVariable();
  registerCCmdPARCheckParameterToVariable();
  registerCCmdPARChangeParameterRequestToVariable();
  registerCCmdPARVariableToParameter();
  registerCCmdPARVariableToParameterConfirmed();
  registerCCmdPARVariableToParameterChanged();
  registerCCmdPARTextToParameterChanged();
  registerCCmdPARTraceParameter();
  registerCCmdPARVariableToTraceParameter();
  registerCCmdPARPushPopParameter();
  registerCCmdPARSendParamSet();
  registerCCmdPARInRangeVector();
}

}  // namespace PARI
