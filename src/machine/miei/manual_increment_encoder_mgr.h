// The interface of the knobs' manager, as other packages reach it, and the
// handle of one knob.
#pragma once

#include <cstdint>

#include "system/symi/sub_system_mgr.h"

namespace MIEI {

// One knob; a handle without operations of its own.
class IManualIncrementEncoder {
 public:
  virtual ~IManualIncrementEncoder() = default;
};

class IManualIncrementEncoderMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void setInstance(IManualIncrementEncoderMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IManualIncrementEncoderMGR* instance();

  // The first knob of that code, or null.
  virtual IManualIncrementEncoder* getEncoder(std::uint16_t encoderCode) = 0;
};

}  // namespace MIEI
