// The upper shaft control. So far it is only installed; start and stop
// requests come with the shaft control.
#pragma once

#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

namespace USC {

class CUpperShaftControlMGR final : public USCI::IUpperShaftControlMGR {};

}  // namespace USC
