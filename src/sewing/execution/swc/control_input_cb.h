// The sewing controller's observer of the sewing processor's control links:
// passes the processor's five control-link callbacks, with the parameter id,
// to the operations registry's onCLChangeRange, onCLChangeScope,
// onCLChangeValue, onCLEnterScope and onCLExitScope; before a registry is
// set they are dropped.
#pragma once

#include "sewing/execution/swc/processor_parameter_cb.h"

namespace SWC {

class CControlInputCB final : public AProcessorParameterCB {
 public:
  CControlInputCB();
};

}  // namespace SWC
