// The interface of the sewing controller's manager, as other packages reach
// it: the package singleton, four questions about the sewing state and the
// thread on which the whole sewing controller runs.
#pragma once

#include <cstdint>

#include "system/symi/sub_system_mgr.h"

namespace oxf {
class OMThread;
}

namespace SWCI {

class ISewingControllerMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(ISewingControllerMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static ISewingControllerMGR* getInstance();
  // The same as getInstance.
  static ISewingControllerMGR* instance() { return getInstance(); }

  // True while a sewing mode is entered (also while it is silenced).
  virtual bool isSewingModeActive() const = 0;
  // True while sewing is silenced by a run mode that keeps it prepared.
  virtual bool isSewingSilent() const = 0;
  // Whether the run mode silences sewing instead of stopping it: Setup with
  // any sub mode, and Sewing, Service, ProductionTest or StitchRegulator
  // with a sub mode outside the sewing ones.
  virtual bool isSilentRunMode(std::int32_t runMode, std::int32_t subMode) const = 0;
  // Whether the run mode sews.
  virtual bool isSewingRunMode(std::int32_t runMode, std::int32_t subMode) const = 0;
};

// The framework thread of the registered manager: the one working thread of
// the sewing controller. Asserts that a manager is registered.
oxf::OMThread* getSewingControllerThread();

}  // namespace SWCI
