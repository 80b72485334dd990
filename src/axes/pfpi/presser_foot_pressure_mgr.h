// The interface of the presser-foot pressure's manager, and of the pressure
// reading it owns, as other packages reach them.
#pragma once

#include <cstdint>

#include "system/symi/sub_system_mgr.h"

namespace PFPI {

// Told the pressure level (or, by the calibration, the sensor's reading).
class IActualPressureCB {
 public:
  virtual ~IActualPressureCB() = default;
  virtual void onActualPressure(std::int32_t value) = 0;
};

// The pressure reading: asked for the current level, it answers on the
// framework's main thread.
class IPresserFootPressure {
 public:
  virtual ~IPresserFootPressure() = default;
  // The callback (required) hears the last level computed; no answer comes
  // once the reading is deinitialised.
  virtual void getActualPressure(IActualPressureCB* callback) = 0;
};

class IPresserFootPressureMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IPresserFootPressureMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IPresserFootPressureMGR* instance();

  // The reading; null before creation and after termination.
  virtual IPresserFootPressure* getPresserFootPressure() = 0;
};

}  // namespace PFPI
