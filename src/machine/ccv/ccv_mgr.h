// Condition checking's manager ("CCV", default priority 20): owns the
// stored condition sets and the checking of them on its working thread.
//
// create: the condition sets (empty), then the message handler; read
// configuration: loads "CCV_ConditionSets" through the persistence manager
// ("Failed to load CCV Conditionsets" and false when it cannot) and checks
// every item name ("ConditionSets are containing invalid Condition-Strings!"
// and false after the "Unknown Condition: " lines); calibrate and
// initialize are done at once; terminate: the handler, then the sets, go on
// the working thread.
#pragma once

#include <memory>

#include "machine/ccvi/ccv_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace CCV {

class CCCVMsgHandler;
class CConditionSetDescriptorList;

class CCCVMGR final : public SYMI::TPassiveSubSystemMGR<CCVI::ICCVMGR> {
 public:
  CCCVMGR();
  ~CCCVMGR() override;

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override { return true; }
  void doTerminate() override;

  // Null before creation and after termination.
  CConditionSetDescriptorList* getConditionSets() const noexcept { return sets_.get(); }
  CCCVMsgHandler* getMsgHandler() const noexcept { return handler_.get(); }

 private:
  std::unique_ptr<CConditionSetDescriptorList> sets_;
  std::unique_ptr<CCCVMsgHandler> handler_;
};

}  // namespace CCV
