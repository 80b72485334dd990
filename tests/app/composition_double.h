// Test support of the in-process runs: a stand-in of the sewing
// controller's main-drive composition as far as the sewing control needs it.
// It makes the control on a thread of its own, hears its notices and votes
// yes before every start, writing what it saw to a log; and the value a
// parameter was last published with.
#pragma once

#include <cstdint>

#include "maindrive/umsi/start_msgs.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "shaftcontrol/usci/upper_shaft_control_mgr.h"
#include "support/string_log.h"

namespace apptest {

class CCompositionDouble final : public USCI::IUpperShaftControlCB, public UMSI::CImmediatelyBeforeStartVoter {
 public:
  CCompositionDouble(USCI::IUpperShaftControlMGR& manager, oxf::OMThread* thread, vyxtest::CStringLog& log)
      : manager_(manager), thread_(thread), log_(log) {
    subscribe();
  }
  bool makeControl() {
    USCI::IUpperShaftControl* control = manager_.createControl(USCI::eControlSewing, thread_);
    if (control == nullptr) return false;
    control->registerStartedCB(this);
    control->registerStoppedCB(this);
    return true;
  }
  void releaseControl() {
    USCI::IUpperShaftControl* control = manager_.getControl(thread_);
    if (control == nullptr) return;
    control->unregisterStartedCB(this);
    control->unregisterStoppedCB(this);
    (void)manager_.releaseControl(thread_);
  }
  void onMachineStarted() override { log_.add("started"); }
  void onMachineStopped(bool softStop) override { log_.add(softStop ? "stopped soft" : "stopped"); }
  void onCMsgUMSImmediatelyBeforeStart(UMSI::CMsgUMSImmediatelyBeforeStart&) override {
    log_.add("vote");
    confirmStart();
  }

 private:
  USCI::IUpperShaftControlMGR& manager_;
  oxf::OMThread* const thread_;
  vyxtest::CStringLog& log_;
};

// The value of the parameter's last publication, -1 when there was none.
inline std::int32_t lastPublished(std::int32_t id) { return PARI::getLastPublishedLong(id).value_or(-1); }

}  // namespace apptest
