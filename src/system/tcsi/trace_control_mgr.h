// The trace control manager as the rest of the system reaches it: one
// process-wide instance, set by the manager's constructor, that comes to life
// (makes its trace controller) when it is first asked for.
#pragma once

namespace TCSI {

class ITraceController;

class ITraceControlMgr {
 public:
  virtual ~ITraceControlMgr() = default;
  // Makes the trace controller on first use; nothing afterwards.
  virtual void create() = 0;
  // The trace controller, or null before `create`.
  virtual ITraceController* getTraceController() = 0;

  // The installed manager after `create`, or null when none is installed.
  static ITraceControlMgr* instance();
  static void setInstance(ITraceControlMgr* manager) noexcept;
  static ITraceControlMgr* peekInstance() noexcept;
};

}  // namespace TCSI
