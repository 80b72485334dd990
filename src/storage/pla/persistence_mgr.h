// The persistence manager ("PLA"), keeper of the stored objects. So far it only takes part in the
// life cycle, answering every phase at once; its work comes with the storage.
#pragma once

#include "storage/plai/persistence_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace PLA {

class CPersistenceMGR final : public SYMI::TPassiveSubSystemMGR<PLAI::IPersistenceMGR> {
 public:
  CPersistenceMGR() : TPassiveSubSystemMGR({"PLA", 20, 9192, false, false}) {}
};

}  // namespace PLA
