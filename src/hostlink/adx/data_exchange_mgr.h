// The host data exchange's manager ("ADX"). So far it only takes part in the life
// cycle, answering every phase at once; its work comes with the host communication.
#pragma once

#include "hostlink/adxi/data_exchange_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace ADX {

class CDataExchangeMGR final : public SYMI::TPassiveSubSystemMGR<ADXI::IDataExchangeMGR> {
 public:
  CDataExchangeMGR() : TPassiveSubSystemMGR({"ADX", 20}) {}
};

}  // namespace ADX
