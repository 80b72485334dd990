// The presser-foot recognition's manager ("PFRSorel2", priority constant
// 11): takes the detection statechart (`CPresserFootIdDetection`) and the
// loader (`CPresserFootLoader`) through the life cycle on its working
// thread, where both run.
//
// create: the two; read configuration: the detection's, the loader's and
// the set "PFR" (all three tried, true only when all loaded); resolve
// relations: both (true only when both succeed); initialise: each with a
// copy of the token; start: the loader votes against wrong feet from now
// on; terminate: both go.
#pragma once

#include <memory>

#include "system/symi/passive_sub_system_mgr.h"

namespace PFRSorel2 {

class CPresserFootIdDetection;
class CPresserFootLoader;

class CPFRecognitionMGR final
    : public SYMI::TPassiveSubSystemMGR<SYMI::ISubSystemMGR, CPFRecognitionMGR> {
 public:
  CPFRecognitionMGR();
  ~CPFRecognitionMGR() override;

  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(CPFRecognitionMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static CPFRecognitionMGR* instance();

  void doCreateSubSystem() override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doStart() override;
  void doTerminate() override;

  // Null before creation and after termination.
  CPresserFootIdDetection* getDetection() const noexcept { return detection_.get(); }
  CPresserFootLoader* getLoader() const noexcept { return loader_.get(); }

 private:
  std::unique_ptr<CPresserFootIdDetection> detection_;
  std::unique_ptr<CPresserFootLoader> loader_;
};

}  // namespace PFRSorel2
