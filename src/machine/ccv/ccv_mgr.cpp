#include "machine/ccv/ccv_mgr.h"

#include "machine/ccv/ccv_msg_handler.h"
#include "machine/ccv/ccv_trace.h"
#include "machine/ccv/condition_sets.h"
#include "storage/plai/persistence_mgr.h"

namespace CCV {

CCCVMGR::CCCVMGR() : TPassiveSubSystemMGR({"CCV", 20}) {}

CCCVMGR::~CCCVMGR() {
  handler_.reset();
  sets_.reset();
}

void CCCVMGR::doCreateSubSystem() {
  sets_ = std::make_unique<CConditionSetDescriptorList>();
  handler_ = std::make_unique<CCCVMsgHandler>(*sets_);
}

bool CCCVMGR::doReadConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  if (persistence == nullptr || !persistence->loadObject(*sets_, CConditionSetDescriptorList::kClassName)) {
    traceLine(TCSI::eTraceError, "Failed to load CCV Conditionsets");
    return false;
  }
  if (!sets_->validateConditionNames()) {
    traceLine(TCSI::eTraceError, "ConditionSets are containing invalid Condition-Strings!");
    return false;
  }
  return true;
}

void CCCVMGR::doTerminate() {
  handler_.reset();
  sets_.reset();
}

}  // namespace CCV
