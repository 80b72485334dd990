// How the main drive's objects find and ready their I/O points.
#pragma once

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"

namespace UMS {

// A point the drive needs: the point manager warns when it is not there.
template <class TPoint>
TPoint* findPoint(const char* name, TPoint* (*cast)(IOPI::IIOPoint*)) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  return points == nullptr ? nullptr : cast(points->getIOPoint(name));
}

// An optional point: no warning when it is not there.
template <class TPoint>
TPoint* findOptionalPoint(const char* name, TPoint* (*cast)(IOPI::IIOPoint*)) {
  return cast(IOPI::findRegisteredIOPoint(name));
}

// Initialises and opens the point; true when both succeed.
inline bool prepare(IOPI::IIOPoint* point) {
  const bool initialized = point->initialize();
  const bool activated = point->activate();
  return initialized && activated;
}

}  // namespace UMS
