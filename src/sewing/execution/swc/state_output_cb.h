// The sewing controller's observer of the sewing processor's state outputs:
// passes the processor's five state-output callbacks, with the parameter id,
// to the operations registry's onSOChangeRange, onSOChangeScope,
// onSOChangeValue, onSOEnterScope and onSOExitScope; before a registry is set
// they are dropped.
#pragma once

#include "sewing/execution/swc/processor_parameter_cb.h"

namespace SWC {

class CStateOutputCB final : public AProcessorParameterCB {
 public:
  CStateOutputCB();
};

}  // namespace SWC
