/*
 * Keeps one shaft control and the thread it was made for as a pair. createControl fills both,
 * getControl and releaseControl compare the caller's thread with the stored one, and a release
 * empties both so that the next create can succeed.
 */
#include "shaftcontrol/usc/upper_shaft_control_mgr.h"

#include "serialization/bti/mutex.h"
#include "shaftcontrol/usc/upper_shaft_control_emc.h"
#include "shaftcontrol/usc/upper_shaft_control_klv.h"
#include "shaftcontrol/usc/upper_shaft_control_pigmo.h"
#include "shaftcontrol/usc/upper_shaft_control_swc.h"

namespace USC {
namespace {

// Serialises the making of controls, process-wide.
// Held while a control is made, which loads its parameters from the storage
// thread.
BTI::CMutex& creationMutex() {
  static BTI::CMutex mutex{oxf::OMOSMutex::HeldAcrossWaits{}};
  return mutex;
}

}  // namespace

CUpperShaftControlMGR::CUpperShaftControlMGR() = default;
CUpperShaftControlMGR::~CUpperShaftControlMGR() = default;

USCI::IUpperShaftControl* CUpperShaftControlMGR::createControl(std::int32_t controlType,
                                                               oxf::OMThread* thread) {
  BTI::CMutexGuard guard(creationMutex());
  // A second request gets null even for the same thread and type; the existing control stays as it
  // is.
  if (control_ != nullptr) return nullptr;
  switch (controlType) {
    case USCI::eControlSewing:
      control_ = std::make_unique<CUpperShaftControlSWC>(thread);
      break;
    case USCI::eControlEmbroideryModule:
      control_ = std::make_unique<CUpperShaftControlEMC>(thread);
      break;
    case USCI::eControlStitchRegulatorFoot:
      control_ = std::make_unique<CUpperShaftControlKLV>(thread);
      break;
    case USCI::eControlPaintTool:
      control_ = std::make_unique<CUpperShaftControlPigmo>(thread);
      break;
    default:
      // Leaves both fields unset, so a later call with a known type still works.
      return nullptr;
  }
  controlThread_ = thread;
  return control_.get();
}

USCI::IUpperShaftControl* CUpperShaftControlMGR::getControl(oxf::OMThread* thread) {
  return thread == controlThread_ ? control_.get() : nullptr;
}

bool CUpperShaftControlMGR::releaseControl(oxf::OMThread* thread) {
  if (thread != controlThread_) return false;
  // Read before the reset: a null thread with no control passes the check above and must give
  // false.
  const bool released = control_ != nullptr;
  control_.reset();
  controlThread_ = nullptr;
  return released;
}

}  // namespace USC
