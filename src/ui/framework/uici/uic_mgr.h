// The base of the user interface's subsystem manager: it maps each phase of
// the system manager onto the UI main application, starts the main
// application's statechart on the screen window thread, and hands it UI
// tokens made from the system manager's tokens, so that a phase is done only
// when the main application and everything below it have let go.
//
// Without a main application, or when the window thread or its statechart
// cannot be started, the token phases answer a fatal error and the phases
// with a result answer false. The phases run on the window thread. The
// preparation of the end first asks the modal dialogs still open to close, so
// that their runs (and the handling that opened them) return before the UI
// goes.
#pragma once

#include "system/symi/sub_system_mgr.h"

namespace UICI {

class IUIMainApp;

class IUICMGR : public SYMI::ISubSystemMGR {
 public:
  // Keeps the manager (asserts that it is given and none is kept yet) and
  // registers it with the system manager.
  static void registerInstance(IUICMGR* manager);
  // The manager or null; reports that the caller's subsystem needs it.
  static IUICMGR* instance();

  const char* getName() const override { return "UIC"; }
  bool usesWindowThread() const override { return true; }

  void doInitialize(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareModeChange(SYMI::TConfirmationTokenPtr token) override;
  void doPrepareTerminate(SYMI::TConfirmationTokenPtr token) override;
  bool doReadConfiguration() override;
  bool doResolveRelations() override;
  void doStart() override;
  void doTerminate() override;
  void doEnterAnyRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                         SYMI::TConfirmationTokenPtr token) override;

  // The UI main application, or null.
  virtual IUIMainApp* getMainApp() = 0;
};

}  // namespace UICI
