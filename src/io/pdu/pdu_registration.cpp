#include "io/pdu/pdu_registration.h"

#include "io/pdu/adjustment_table.h"
#include "io/pdu/step_table.h"
#include "serialization/seri/global_factory.h"

namespace PDU {
void registerTypes() {
  static const bool registered = [] {
    SERI::CGlobalFactory& factory = SERI::CGlobalFactory::getInstance();
    factory.registerClass<CStepTable>();
    factory.registerClass<CStepTableRow>();
    factory.registerClass<CAdjustmentTable>();
    factory.registerClass<CAdjustmentTableEntry>();
    return true;
  }();
  (void)registered;
}

}  // namespace PDU
