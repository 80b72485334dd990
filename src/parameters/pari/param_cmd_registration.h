// The parameter script commands, entered with the command factory while the
// program starts: one function per command class, each entering a creator
// under the class name.
#pragma once

namespace PARI {

void registerCCmdPARChangeParameter();
void registerCCmdPARChangeParameterConfirmed();
void registerCCmdPARCheckParameter();
void registerCCmdPARCompareParameter();
void registerCCmdPARCheckChangeParameter();
void registerCCmdPARParameterChanged();
void registerCCmdPARParameterToVariable();
void registerCCmdPARCheckParameterToVariable();
void registerCCmdPARChangeParameterRequestToVariable();
void registerCCmdPARVariableToParameter();
void registerCCmdPARVariableToParameterConfirmed();
void registerCCmdPARVariableToParameterChanged();
void registerCCmdPARTextToParameterChanged();
void registerCCmdPARTraceParameter();
// Its objects hold a message timer: made on working threads only.
void registerCCmdPARVariableToTraceParameter();
void registerCCmdPARPushPopParameter();
void registerCCmdPARSendParamSet();
void registerCCmdPARInRangeVector();

// All of the above, in this order.
void registerCommands();

}  // namespace PARI
