/*
 * Looks a digital output up by name, brings it up and hands it out at 0, or returns null at the
 * first step that fails.
 */
#include "axes/feed/axis_probe.h"

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"

namespace AXES {

IOPI::IDigitalOutput* takeProbeOutput(const char* name) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr || !points->isRegistered(name)) return nullptr;
  IOPI::IDigitalOutput* const output = IOPI::castToDigitalOutput(points->getIOPoint(name));
  // Activation is tried only after initialization has succeeded.
  if (output == nullptr || !output->initialize() || !output->activate()) return nullptr;
  (void)output->setValue(0);
  return output;
}

}  // namespace AXES
