/*
 * Creates, configures and tears down the objects of condition checking. Creation must come before
 * configuration, which loads into the existing set list; termination and the destructor share one
 * teardown.
 */
#include "machine/ccv/ccv_mgr.h"

#include "machine/ccv/ccv_msg_handler.h"
#include "machine/ccv/condition_servers.h"
#include "machine/ccv/sewing_tool_handlers.h"
#include "machine/ccv/ccv_trace.h"
#include "machine/ccv/condition_sets.h"
#include "storage/plai/persistence_mgr.h"

namespace CCV {

CCCVMGR::CCCVMGR() : TPassiveSubSystemMGR({"CCV", 20}) {}

// After doTerminate this finds only null pointers, and resetting those does nothing.
CCCVMGR::~CCCVMGR() { deleteComponents(); }

void CCCVMGR::deleteComponents() {
  servers_.reset();
  sets_.reset();
  handler_.reset();
  sewingTool_.reset();
  stitchplateLoader_.reset();
  needleLoader_.reset();
  threadless_.reset();
}

void CCCVMGR::doCreateSubSystem() {
  servers_ = std::make_unique<CCVCommonConditionServer>();
  sets_ = std::make_unique<CConditionSetDescriptorList>();
  // Dereferences sets_, so the set list has to be made first.
  handler_ = std::make_unique<CCCVMsgHandler>(*sets_);
  sewingTool_ = std::make_unique<CCCVSewingToolHandler>();
  stitchplateLoader_ = std::make_unique<CCVStitchplateLoader>();
  needleLoader_ = std::make_unique<CCVNeedleLoader>();
  threadless_ = std::make_unique<CCVThreadlessHandler>();
}

bool CCCVMGR::doReadConfiguration() {
  PLAI::IPersistenceMGR* const persistence = PLAI::IPersistenceMGR::getInstance();
  // The null test comes first, so a missing persistence manager ends in the same error line as a
  // failed load.
  if (persistence == nullptr || !persistence->loadObject(*sets_, CConditionSetDescriptorList::kClassName)) {
    traceLine(TCSI::eTraceError, "Failed to load CCV Conditionsets");
    return false;
  }
  // Runs only after a successful load, because the names to check come from it. A failure leaves
  // the created objects in place until teardown.
  if (!sets_->validateConditionNames()) {
    traceLine(TCSI::eTraceError, "ConditionSets are containing invalid Condition-Strings!");
    return false;
  }
  return true;
}

void CCCVMGR::doTerminate() { deleteComponents(); }

}  // namespace CCV
