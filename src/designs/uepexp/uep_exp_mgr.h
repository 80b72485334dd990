// The embroidery design manager. So far it is only installed and removed;
// designs come with the design subsystem.
#pragma once

#include "designs/uepi/uep_mgr.h"

namespace UEPExp {

class CUepExpMGR final : public UEPI::IUepMGR {};

}  // namespace UEPExp
