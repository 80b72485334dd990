// What trace lines ask of the process-wide trace controller: whether a host
// monitor is in contact, the writers it hands out and its time base. The
// trace control package implements it and installs it with
// `setCurrentTraceController`.
#pragma once

#include <cstdint>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_writer.h"

namespace TCSI {

using TWriterPtr = MMU::CGenericRcPtr<BTI::ITypedWriter>;

class ITraceController {
 public:
  virtual ~ITraceController() = default;
  // A writer for a named text log.
  virtual TWriterPtr openLogToFileWriter(const char* logName) = 0;
  // The writer of one record to the host's trace port.
  virtual TWriterPtr openTracePortWriter() = 0;
  // Time since the controller was created.
  virtual void getTime(std::int32_t& seconds, std::uint32_t& milliseconds) = 0;
  // Whether named text logs are written.
  virtual bool isLogToFileEnabled() = 0;
  // Whether lines go to the host (any state but disconnected).
  virtual bool isConnected() = 0;
};

}  // namespace TCSI
