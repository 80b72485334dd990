#include "hostlink/adxi/data_exchange_mgr.h"

#include "system/sym/manager_slot.h"

namespace ADXI {

using TSlot = SYM::TManagerSlot<IDataExchangeMGR>;

void IDataExchangeMGR::setInstance(IDataExchangeMGR* manager) {
  TSlot::install(manager, "adx/defaultconfig/idataexchangemgr");
}
IDataExchangeMGR* IDataExchangeMGR::instance() { return TSlot::get(); }

}  // namespace ADXI
