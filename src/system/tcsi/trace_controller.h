// The process-wide trace controller as the rest of the system reaches it:
// whether a host monitor is in contact, the writers it hands out, its time
// base, and the waits for the log to be written (drain, snapshot, assertion
// report, settling at start). The trace control package implements it and
// installs it with `setCurrentTraceController`. Every operation may be called
// from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/generic_rc_ptr.h"
#include "serialization/bti/typed_writer.h"
#include "system/tcsi/trace_log_entry.h"

namespace TCSI {

using TWriterPtr = MMU::CGenericRcPtr<BTI::ITypedWriter>;

// A line written while no trace controller was installed: its text as
// standard output shows it and its record as the log keeps it.
struct CEarlyTraceLine {
  std::string text;  // whole text lines, each with its end of line
  std::string record;
  bool printed = false;  // the text is on standard output already
};

// The lines kept before the trace control ran, in the order they were
// written, and how many more the bound turned away after them.
struct CEarlyTrace {
  std::vector<CEarlyTraceLine> lines;
  std::int32_t dropped = 0;
};

class ITraceController {
 public:
  virtual ~ITraceController() = default;
  // Has the pending log written to the file; waits at most 2000 ms for it.
  virtual void drain() = 0;
  // Decodes both log files into the list; waits until that is done.
  virtual void logSnapshot(std::vector<TraceLogEntry>& entries) = 0;
  // A writer for a named text log.
  virtual TWriterPtr openLogToFileWriter(const char* logName) = 0;
  // A writer whose bytes end up in the log file (empty when there is no log).
  virtual TWriterPtr openLogWriter() = 0;
  // The writer of one record to the host's trace port.
  virtual TWriterPtr openTracePortWriter() = 0;
  // Time since the controller was created.
  virtual void getTime(std::int32_t& seconds, std::uint32_t& milliseconds) = 0;
  // Whether named text logs are written.
  virtual bool isLogToFileEnabled() = 0;
  // Whether lines go to the host (any state but disconnected).
  virtual bool isConnected() = 0;
  // Reports a failed assertion of the given thread; answers once it has
  // been logged (and sent to a connected host), or after 2000 ms. While
  // another thread's report is in progress, it makes none and answers once
  // that report is done.
  virtual void assertionFailed(std::uint32_t threadId, const char* sourcePath,
                               std::int32_t line) = 0;
  // Waits at most 2000 ms for the controller to know whether a host answers.
  virtual void waitUntilSettled() = 0;
  // Ends a wait for the controller to settle at once, and every later one:
  // the run is being stopped, and a stop does not wait for a host.
  virtual void stopWaitingToSettle() {}
  // Receives the lines written before it was installed (on installation),
  // and any such line finished later; by default they are dropped.
  virtual void takeEarlyTrace(CEarlyTrace&& early) { (void)early; }
  // Prints the texts of those lines that it still holds (until it settles)
  // at once, ahead of a fatal line: that line may be the process's last
  // word, and the lines before it say why. By default nothing is held.
  virtual void printHeldEarlyTexts() {}
  // Whether the texts of the lines sent to the host wait, as the early lines'
  // texts do, for it to settle (true until then): without a host they are
  // printed then, or at the end when that comes first. By default not.
  virtual bool holdsLineTexts() { return false; }
  // Takes the text of such a line (whole text lines): held until it settles,
  // printed when it settled without a host, dropped when a host answered.
  virtual void holdLineText(std::string&& text) { (void)text; }
};

}  // namespace TCSI
