// The system manager: the one statechart that takes every subsystem manager,
// through one runner each, phase by phase through the life cycle of the
// machine, lets the mode master choose run modes, handles a fatal error of
// any subsystem, and at the end terminates every manager and wakes the
// program entry.
//
// Phases visit the managers in the list's order (creation, configuration,
// initialisation, calibration, post-calibration, run-mode entry), relation
// resolving always takes the first runner not yet resolved, and mode-change
// preparation and both termination steps go from the last runner to the
// first. One step is outstanding at a time; only the start step after a
// run-mode entry goes to all runners at once.
//
// A stop request (`requestTermination`) is kept from the moment it is made,
// also before the system manager exists, until the run it asks to end has
// ended: the system manager acts on it as soon as the managers have
// registered, and after that at once.
//
// Termination always completes: runners answer a request even before their
// managers run; a fatal error confirmed on a preparation's token counts as
// that step's answer; an answer left over from an earlier phase is not taken
// for a termination step's; and a termination step that is not answered
// within kTerminationStepGuardMs is given up with a warning, so that the
// other managers still end in order. That guard is for a manager that never
// answers: it is long, because on a machine loaded far beyond its cores a
// manager's thread can wait seconds before it runs at all, and a
// preparation given up too early skips that manager's orderly end. No
// object goes while an answer can still reach it: answers come through gates
// that drop them once their receiver is gone, and the system manager ends,
// and wakes the entry, only once every runner (and with it every manager)
// has been deleted; it looks again every kEndCheckMs after its pause.
//
// Threads: the statechart runs on the runtime's main thread, named "SYM".
// Every public operation only posts an event (or reads the registered names
// under the lock), so any thread may call it. A relation report is taken only
// from the thread of the runner that is resolving its relations, so a getter
// asked on another thread at that moment does not reorder the list.
#pragma once

#include <optional>
#include <atomic>
#include <cstdint>
#include <map>
#include <string>

#include "core/ossi/os_service_mgr.h"
#include "core/ver/version_info.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/os_mutex.h"
#include "system/sym/state_table.h"
#include "system/sym/sub_system_list.h"
#include "system/symi/sub_system_mgr.h"

namespace oxf {
class OMOSEventFlag;
class OMThread;
}  // namespace oxf

namespace SYM {

class CSystemMGR final : public oxf::OMReactive, public SYMI::IManagerCB {
 public:
  static constexpr std::uint32_t kPauseBeforeEndMs = 500;
  static constexpr std::uint32_t kTerminationStepGuardMs = 30000;
  static constexpr std::uint32_t kEndCheckMs = 100;

  // Asserts that none exists; makes the termination flag and the system
  // manager on the runtime's main thread and starts its behaviour.
  static void create();
  // Asserts that one exists.
  static CSystemMGR& instance();
  // The system manager or null, without a check.
  static CSystemMGR* peekInstance() noexcept;

  // Tells the system manager that registration is complete, then waits until
  // every manager has terminated; the system manager and every manager are
  // gone afterwards, and a stop request of the run is forgotten.
  static void runUntilTerminated();

  void registerSubSystem(SYMI::ISubSystemMGR* manager);
  bool isSubSystemRegistered(const std::string& name);
  // The caller's manager needs `manager` (see the threads note above).
  void resolveRelation(THMI::IThreadOwner* manager);
  void registerModeMaster(SYMI::IChangeRunModeCB* callback);
  void receiveEvChangeRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                              SYMI::IChangeRunModeCB* callback);
  void changeRunModeDeprecated(SYMI::ERunModes runMode, SYMI::IChangeRunModeCB* callback);
  void terminate();
  // Asks for the end of the run, from any thread at any time (the program's
  // stop request uses it); kept until the run has ended (see above).
  static void requestTermination();
  // Notes a stop request that the mode master carries out (it stops the
  // machine first and then calls `terminate`): the start waits for nothing
  // more from now on, as for `requestTermination`, but the run is ended by
  // the mode master's `terminate`. Any thread.
  static void noteStopRequest();
  const VER::CVersionInfo& getVersionInfo() const noexcept { return version_; }

  void confirmDone() override;
  void confirmFatalError() override;

  // For tests and diagnostics: the list in phase order.
  const CSubSystemList& getSubSystemList() const noexcept { return list_; }

 private:
  using TLeafState = TLeaf<CSystemMGR>;
  using TOrState = TComposite<CSystemMGR>;

  CSystemMGR();
  ~CSystemMGR() override;

  void post(oxf::OMEvent* ev, int line);
  void addRunner(THMI::IThreadOwner* manager);
  void sendNextStep();
  void traceElapsed(const char* phaseName);
  void stampPhaseStart();
  void enterRunModeStep();
  void registerModeMasterStep(SYMI::IChangeRunModeCB* callback);
  void announceFatalError();
  void enterFatalErrorOccured();
  void announceStart();
  void notifyReadyForRunMode();
  bool isFromModeMaster(const oxf::OMEvent& ev) const;
  void startRelationStep();
  void postTerminateToCurrent();
  bool isTerminationRequested() const noexcept;
  void finish();

  oxf::TakeEventStatus onWaitOnFirstSubSystemRegister(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitOnSubSystemRegister(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBootingSubSystems(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCreatingSubSystems(oxf::OMEvent& ev);
  oxf::TakeEventStatus onResolvingRelations(oxf::OMEvent& ev);
  oxf::TakeEventStatus onReadingConfiguration(oxf::OMEvent& ev);
  std::optional<oxf::TakeEventStatus> takePhaseStep(oxf::OMEvent& ev, bool takesModeMaster);
  oxf::TakeEventStatus onInitializing(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCalibrating(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPostcalibrating(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStarted(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSettingRunMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunModeSet(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPrepareModeChange(oxf::OMEvent& ev);
  oxf::TakeEventStatus onFatalErrorOccured(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPrepareTermination(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTerminating(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPause(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitOnSubSystemsEnd(oxf::OMEvent& ev);
  void enterBootingSubSystems();
  void exitCreatingSubSystems() { traceElapsed("CreatingSubSystems"); }
  void exitResolvingRelations() { traceElapsed("ResolvingRelations"); }
  void exitReadingConfiguration() { traceElapsed("ReadingConfigurations"); }
  void exitInitializing() { traceElapsed("Initializing"); }
  void exitCalibrating() { traceElapsed("Calibrating"); }
  void exitPostcalibrating() { traceElapsed("PostCalibrating"); }
  void exitSettingRunMode() { traceElapsed("EnteringRunMode"); }
  void enterRunModeSet();
  void exitPrepareModeChange() { traceElapsed("PreparingModeChange"); }
  void enterTerminate();
  void enterPrepareTermination() { prepareTermination_.scheduleTimeout(kTerminationStepGuardMs); }
  void enterTerminating() { terminating_.scheduleTimeout(kTerminationStepGuardMs); }
  void enterPause();
  void enterWaitOnSubSystemsEnd() { waitOnSubSystemsEnd_.scheduleTimeout(kEndCheckMs); }

  oxf::OMOSMutex lock_;
  std::map<std::string, bool> registeredNames_;
  OSSI::TTimeStamp phaseStart_ = 0;
  OSSI::TTimeStamp lastDone_ = 0;
  SYMI::ERunModes runMode_ = SYMI::eSewing;
  SYMI::ESYMISubModes subMode_ = SYMI::eSubModeDefault;
  std::atomic<bool> relationsClosed_{false};
  VER::CVersionInfo version_{"EmulatorOrvanelTavi", 33, 20, 31};
  CSubSystemList list_;
  SYMI::IChangeRunModeCB* modeMaster_ = nullptr;
  // The thread of the runner that resolves its relations now (null: none).
  std::atomic<oxf::OMThread*> resolvingThread_{nullptr};
  bool terminateRequested_ = false;
  // Where the runners' answers and the termination tokens reach this object.
  const SYMI::TManagerCBGatePtr gate_;

  oxf::OMComponentState root_{*this, "CSystemMGR"};
  TLeafState waitOnFirstSubSystemRegister_{*this, "WaitOnFirstSubSystemRegister", root_,
                                           &CSystemMGR::onWaitOnFirstSubSystemRegister};
  TLeafState waitOnSubSystemRegister_{*this, "WaitOnSubSystemRegister", root_,
                                      &CSystemMGR::onWaitOnSubSystemRegister};
  TOrState bootingSubSystems_{*this, "BootingSubSystems", root_, &CSystemMGR::onBootingSubSystems,
                              &CSystemMGR::enterBootingSubSystems};
  TLeafState creatingSubSystems_{*this,
                                 "CreatingSubSystems",
                                 bootingSubSystems_,
                                 &CSystemMGR::onCreatingSubSystems,
                                 &CSystemMGR::stampPhaseStart,
                                 &CSystemMGR::exitCreatingSubSystems};
  TLeafState resolvingRelations_{*this,
                                 "ResolvingRelations",
                                 bootingSubSystems_,
                                 &CSystemMGR::onResolvingRelations,
                                 &CSystemMGR::stampPhaseStart,
                                 &CSystemMGR::exitResolvingRelations};
  TLeafState readingConfiguration_{*this,
                                   "ReadingConfiguration",
                                   bootingSubSystems_,
                                   &CSystemMGR::onReadingConfiguration,
                                   &CSystemMGR::stampPhaseStart,
                                   &CSystemMGR::exitReadingConfiguration};
  TLeafState initializing_{*this,
                           "Initializing",
                           bootingSubSystems_,
                           &CSystemMGR::onInitializing,
                           &CSystemMGR::stampPhaseStart,
                           &CSystemMGR::exitInitializing};
  TLeafState calibrating_{*this,
                          "Calibrating",
                          bootingSubSystems_,
                          &CSystemMGR::onCalibrating,
                          &CSystemMGR::stampPhaseStart,
                          &CSystemMGR::exitCalibrating};
  TLeafState postcalibrating_{*this,
                              "Postcalibrating",
                              bootingSubSystems_,
                              &CSystemMGR::onPostcalibrating,
                              &CSystemMGR::stampPhaseStart,
                              &CSystemMGR::exitPostcalibrating};
  TLeafState started_{*this, "Started", bootingSubSystems_, &CSystemMGR::onStarted};
  TLeafState settingRunMode_{*this,
                             "SettingRunMode",
                             bootingSubSystems_,
                             &CSystemMGR::onSettingRunMode,
                             nullptr,
                             &CSystemMGR::exitSettingRunMode};
  TLeafState runModeSet_{*this,
                         "RunModeSet",
                         bootingSubSystems_,
                         &CSystemMGR::onRunModeSet,
                         &CSystemMGR::enterRunModeSet,
                         &CSystemMGR::stampPhaseStart};
  TLeafState prepareModeChange_{*this,
                                "PrepareModeChange",
                                bootingSubSystems_,
                                &CSystemMGR::onPrepareModeChange,
                                nullptr,
                                &CSystemMGR::exitPrepareModeChange};
  TLeafState fatalErrorOccured_{*this, "FatalErrorOccured", root_,
                                &CSystemMGR::onFatalErrorOccured,
                                &CSystemMGR::enterFatalErrorOccured};
  TOrState terminate_{*this, "Terminate", root_, nullptr, &CSystemMGR::enterTerminate};
  TLeafState prepareTermination_{*this, "PrepareTermination", terminate_,
                                 &CSystemMGR::onPrepareTermination,
                                 &CSystemMGR::enterPrepareTermination};
  TLeafState terminating_{*this, "Terminating", terminate_, &CSystemMGR::onTerminating,
                          &CSystemMGR::enterTerminating};
  TLeafState pause_{*this, "Pause", terminate_, &CSystemMGR::onPause, &CSystemMGR::enterPause};
  TLeafState waitOnSubSystemsEnd_{*this, "WaitOnSubSystemsEnd", terminate_,
                                  &CSystemMGR::onWaitOnSubSystemsEnd,
                                  &CSystemMGR::enterWaitOnSubSystemsEnd};
  oxf::OMFinalState ended_{"Ended", root_};
};

}  // namespace SYM
