// The factory and registry of the one upper shaft control of the process:
// it makes the variant of a control type for a thread, hands it to callers on
// that thread and deletes it when that thread releases it. It takes part in
// no life-cycle phase and owns no thread. The control types are 0 sewing,
// 1 embroidery module, 2 stitch-regulator foot and 3 paint tool; any other
// type makes nothing.
#pragma once

#include <cstdint>
#include <memory>

#include "shaftcontrol/usci/upper_shaft_control_mgr.h"

namespace USC {

class CUpperShaftControlMGR final : public USCI::IUpperShaftControlMGR {
 public:
  CUpperShaftControlMGR();
  ~CUpperShaftControlMGR() override;

  // Called on the thread given: the variant's receivers bind to the
  // constructing thread.
  USCI::IUpperShaftControl* createControl(std::int32_t controlType, oxf::OMThread* thread) override;
  USCI::IUpperShaftControl* getControl(oxf::OMThread* thread) override;
  bool releaseControl(oxf::OMThread* thread) override;

 private:
  oxf::OMThread* controlThread_ = nullptr;
  std::unique_ptr<USCI::IUpperShaftControl> control_;
};

}  // namespace USC
