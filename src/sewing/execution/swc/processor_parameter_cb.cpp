/*
 * Forwards the sewing processor's five parameter callbacks to the operations registry through
 * member pointers fixed at construction. Both observers share the handlers and the one dispatch
 * step, and differ only in the table their constructors pass in, control-link or state-output
 * operations.
 */
#include "sewing/execution/swc/processor_parameter_cb.h"

#include "sewing/controller/swc/swc_operations.h"
#include "sewing/execution/swc/control_input_cb.h"
#include "sewing/execution/swc/state_output_cb.h"

namespace SWC {

void AProcessorParameterCB::onChangeRange(std::int32_t id) { route(myRoutes.changeRange, id); }
void AProcessorParameterCB::onChangeScope(std::int32_t id) { route(myRoutes.changeScope, id); }
void AProcessorParameterCB::onChangeValue(std::int32_t id) { route(myRoutes.changeValue, id); }
void AProcessorParameterCB::onEnterScope(std::int32_t id) { route(myRoutes.enterScope, id); }
void AProcessorParameterCB::onExitScope(std::int32_t id) { route(myRoutes.exitScope, id); }

void AProcessorParameterCB::route(TRoute operation, std::int32_t id) {
  // Nothing is kept for later: a callback that finds no registry is not replayed when one is set.
  if (itsCSwcOperations != nullptr) (itsCSwcOperations->*operation)(id);
}

// The order must follow SRoutes: all five pointers have the same type, so a swapped pair would
// compile and misroute.
CControlInputCB::CControlInputCB()
    : AProcessorParameterCB({&CSwcOperations::onCLChangeRange, &CSwcOperations::onCLChangeScope,
                             &CSwcOperations::onCLChangeValue, &CSwcOperations::onCLEnterScope,
                             &CSwcOperations::onCLExitScope}) {}

CStateOutputCB::CStateOutputCB()
    : AProcessorParameterCB({&CSwcOperations::onSOChangeRange, &CSwcOperations::onSOChangeScope,
                             &CSwcOperations::onSOChangeValue, &CSwcOperations::onSOEnterScope,
                             &CSwcOperations::onSOExitScope}) {}

}  // namespace SWC
