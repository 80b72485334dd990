// The serial protocol's manager ("SPD") of the host link. So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the host communication.
#pragma once

#include "hostlink/spdi/serial_protokoll_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace SPDS {

class CSerialProtokollMGR final : public SYMI::TPassiveSubSystemMGR<SPDI::ISerialProtokollMGR> {
 public:
  CSerialProtokollMGR() : TPassiveSubSystemMGR({"SPD", 12}) {}
};

}  // namespace SPDS
