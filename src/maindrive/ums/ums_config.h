// The main drive's stored configuration objects: their keys are handed to
// the serialization context one line each, and a stored value that an
// object cannot use fails its reading with a line that names the key.
#pragma once

#include <cstdint>

#include "maindrive/ums/ums_trace.h"
#include "maindrive/umsi/umsi_attributes.h"

namespace UMS {

using UMSI::addMandatory;

inline void traceUnusable(const TCSI::CTraceSource& source, const char* className, const char* key,
                          std::int32_t value) {
  trace(source, TCSI::eTraceError, "readConfiguration: \"", className, "\" ", key, " ", value,
        " cannot be used");
}

}  // namespace UMS
