// The exception manager as every package reaches it: the one manager that
// receives the system's exceptions, logs them, starts the fatal-error path
// for fatal ones and passes them on to the registered handlers.
#pragma once

#include <string>
#include <vector>

#include "system/exmi/exception.h"
#include "system/symi/sub_system_mgr.h"

namespace EXMI {

// Shows the fatal-error lines to the user (the screen's business).
class IFatalErrorReporter {
 public:
  virtual ~IFatalErrorReporter() = default;
  virtual void reportFatalError(const std::vector<std::string>& lines) = 0;
};

class IExmMGR : public SYMI::ISubSystemMGR {
 public:
  const char* getName() const override { return "EXM"; }

  virtual bool isMemoryLow() = 0;
  // The handler receives every exception propagated after the registration
  // has been taken; registering twice keeps one entry.
  virtual void registerHandler(IExceptionHandler* handler) = 0;
  virtual void setFatalErrorReporter(IFatalErrorReporter* reporter) = 0;
  // Any thread. Takes a reference for the call's duration: an exception
  // nobody else holds is deleted when this returns.
  virtual void handleException(IException* exception) = 0;
  // Once this returns, no exception reaches the handler any more.
  virtual void unregisterHandler(IExceptionHandler* handler) = 0;
  virtual void clearFatalErrorReporter() = 0;

  // Keeps the manager (asserts that it is given and none is kept) and
  // registers it with the system manager.
  static void setInstance(IExmMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IExmMGR* instance();
  // Forgets the manager when it is the one kept.
  static void clearInstance(const IExmMGR* manager) noexcept;
};

// Hands a new exception to the manager when there is one, else deletes it
// unseen. The one call pattern of every package that raises.
void raise(IException* exception);

}  // namespace EXMI
