// Condition checking's manager ("CCV", default priority 20): owns the
// stored condition sets and the checking of them on its working thread.
//
// create: the condition servers, the condition sets (empty), the message
// handler, then the sewing-tool handlers (sewing ranges, stitch-plate
// loader, needle loader, threadless stitching); read
// configuration: loads "CCV_ConditionSets" through the persistence manager
// ("Failed to load CCV Conditionsets" and false when it cannot) and checks
// every item name ("ConditionSets are containing invalid Condition-Strings!"
// and false after the "Unknown Condition: " lines); calibrate and
// initialize are done at once; terminate: everything goes, in the order it
// was made, on the working thread.
#pragma once

#include <memory>

#include "machine/ccvi/ccv_mgr.h"
#include "system/symi/passive_sub_system_mgr.h"

namespace CCV {

class CCCVMsgHandler;
class CCCVSewingToolHandler;
class CCVCommonConditionServer;
class CCVNeedleLoader;
class CCVStitchplateLoader;
class CCVThreadlessHandler;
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
  CCVCommonConditionServer* getConditionServers() const noexcept { return servers_.get(); }
  CCCVSewingToolHandler* getSewingToolHandler() const noexcept { return sewingTool_.get(); }
  CCVStitchplateLoader* getStitchplateLoader() const noexcept { return stitchplateLoader_.get(); }
  CCVNeedleLoader* getNeedleLoader() const noexcept { return needleLoader_.get(); }
  CCVThreadlessHandler* getThreadlessHandler() const noexcept { return threadless_.get(); }

 private:
  void deleteComponents();

  std::unique_ptr<CCVCommonConditionServer> servers_;
  std::unique_ptr<CConditionSetDescriptorList> sets_;
  std::unique_ptr<CCCVMsgHandler> handler_;
  std::unique_ptr<CCCVSewingToolHandler> sewingTool_;
  std::unique_ptr<CCVStitchplateLoader> stitchplateLoader_;
  std::unique_ptr<CCVNeedleLoader> needleLoader_;
  std::unique_ptr<CCVThreadlessHandler> threadless_;
};

}  // namespace CCV
