// The mode changer: the statechart that follows the machine's run modes for
// the sewing controller. It owns the central sewing controller and the four
// sewing modes, keeps one mode current, starts and stops it as run modes are
// entered, prepared and terminated, and decides whether a run-mode change
// only silences sewing or stops the sewing mode.
//
// States: standby (default), sewingMode {sewingModeInitialized (default),
// sewingWorking, SewingSilent}, readyForModeChange, readyToTerminate.
//
// Threads: the statechart runs on the sewing controller's thread. The
// generator operations may be called from any thread; `prepareModeChange`
// is carried out on the statechart's own thread and returns when it is done,
// so no state is ever touched from two threads. The two flags may be read
// from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace oxf {
class OMThread;
}

namespace SWC {

class ISewingController;
class CSewingControllerMGR;
class CStitchManager;
class CSwcMode;

inline constexpr oxf::OMEventId toSWCPrepareModeChange_CSwcModeChanger_Event_id = 31000;

// The prepare-mode-change of the system manager, taken within the caller's
// call: the run mode and sub mode that come next.
class toSWCPrepareModeChange_CSwcModeChanger_Event final : public oxf::OMEvent {
 public:
  toSWCPrepareModeChange_CSwcModeChanger_Event(std::int32_t runMode, std::int32_t subMode) noexcept
      : OMEvent(toSWCPrepareModeChange_CSwcModeChanger_Event_id),
        runMode_(runMode),
        subMode_(subMode) {}
  std::int32_t getRunMode() const noexcept { return runMode_; }
  std::int32_t getSubMode() const noexcept { return subMode_; }

 private:
  std::int32_t runMode_;
  std::int32_t subMode_;
};

class CSwcModeChanger : public TCSI::CObservableReactive {
 public:
  // No run mode.
  static constexpr std::int32_t kNoRunMode = 8;

  // Makes the states, the sewing controller (handed to the stitch manager)
  // and the four modes; asserts that the stitch manager is given. Starts
  // nothing.
  CSwcModeChanger(const std::string& name, CStitchManager* stitchManager,
                  CSewingControllerMGR* manager, oxf::OMThread* thread);
  // The same with the given controller, which it then owns, instead of a
  // new CSewingController (a controller double in tests).
  CSwcModeChanger(const std::string& name, CStitchManager* stitchManager,
                  CSewingControllerMGR* manager, oxf::OMThread* thread,
                  ISewingController* sewingController);
  // Cleans the controller up when one is there and deletes the modes; the
  // controller and the stitch manager go only with `releaseObjects`, or here
  // when the statechart never got that far.
  ~CSwcModeChanger() override;

  virtual bool readConfiguration();
  virtual bool isSilentRunModeRequested(const toSWCPrepareModeChange_CSwcModeChanger_Event* ev);
  virtual bool isSewingRunModeRequested(const toSWCPrepareModeChange_CSwcModeChanger_Event* ev);

  // Starts the statechart, then (in any case) the sewing controller; true
  // when both started.
  bool startBehavior() override;

  // Generator operations: each queues its event; a refused queue is an
  // assertion failure.
  void receiveEvSWCEnterSewingMode(SYMI::TConfirmationTokenPtr token);
  void receiveEvSWCEnterKLVSewingMode(SYMI::TConfirmationTokenPtr token);
  void receiveEvSWCEnterFreeHandSewing(SYMI::TConfirmationTokenPtr token);
  void receiveEvSWCEnterServiceBalanceAdjustmentMode(SYMI::TConfirmationTokenPtr token);
  void receiveEvSWCEnterEmbroideryMode(SYMI::TConfirmationTokenPtr token);
  void receiveEvSWCPrepareTerminate(SYMI::TConfirmationTokenPtr token);
  void receiveEvSWCDoStart();
  void receiveEvSWCTerminate();

  // Prepares the change to the run mode: taken at once when called on the
  // statechart's thread, else handed to that thread and awaited.
  void prepareModeChange(std::int32_t runMode, std::int32_t subMode);
  // The triggered operation behind it (statechart's thread only).
  void toSWCPrepareModeChange(std::int32_t runMode, std::int32_t subMode);

  bool isSewingModeActive() const noexcept { return mySewingModeActive.load(); }
  bool isSewingSilent() const noexcept { return mySewingSilent.load(); }

  // Read access for the manager and for tests.
  ISewingController* getItsCSewingController() const noexcept { return itsCSewingController; }
  CStitchManager* getItsCStitchManager() const noexcept { return itsCStitchManager; }
  CSwcMode* getItsCurrentSwcMode() const noexcept { return itsCurrentSwcMode; }
  CSwcMode* getItsCSwcModeRegularSewing() const noexcept { return itsCSwcModeRegularSewing.get(); }
  CSwcMode* getItsCSwcModeServiceBalanceAdjustmentSewing() const noexcept {
    return itsCSwcModeServiceBalanceAdjustmentSewing.get();
  }
  CSwcMode* getItsCSwcModeKlvSewing() const noexcept { return itsCSwcModeKlvSewing.get(); }
  CSwcMode* getItsCSwcModeKlvFreeHandSewing() const noexcept {
    return itsCSwcModeKlvFreeHandSewing.get();
  }
  std::int32_t getRunMode() const noexcept { return myRunMode; }
  std::int32_t getSubMode() const noexcept { return mySubMode; }
  bool getImmediatelyBeforeStartWasRegistered() const noexcept {
    return myImmediatelyBeforeStartWasRegistered;
  }

  // The full name of the innermost active state ("CSwcModeChanger_sewingWorking"),
  // "" before the start and after the end; any thread may ask.
  const char* getActiveLeafName() const noexcept;

  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  // One state of the chart: its reaction, entry and exit are member
  // functions of the mode changer (any may be absent).
  using TLeafState = SYM::TLeaf<CSwcModeChanger>;
  using TOrState = SYM::TComposite<CSwcModeChanger>;

  // Queues an event to the statechart itself; asserts that it was taken.
  void post(oxf::OMEvent* ev);

  // State reactions.
  oxf::TakeEventStatus onStandby(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingModeInitialized(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingSilent(oxf::OMEvent& ev);
  oxf::TakeEventStatus onReadyForModeChange(oxf::OMEvent& ev);
  oxf::TakeEventStatus onReadyToTerminate(oxf::OMEvent& ev);
  // The mode-entry events, taken alike in standby and readyForModeChange;
  // answers eEventNotConsumed for any other event.
  oxf::TakeEventStatus takeModeEntry(oxf::OMEvent& ev);
  // The Prepare row of sewingMode: stop the mode, wait for the change.
  oxf::TakeEventStatus stopForModeChange(const toSWCPrepareModeChange_CSwcModeChanger_Event& ev);

  // Entry and exit actions.
  void enterStandby();
  void enterSewingMode();
  void exitSewingMode();
  void enterSewingModeInitialized();
  void enterWorking();
  void exitWorking();
  void enterSewingSilent();
  void exitSewingSilent();
  void enterReadyToTerminate();
  void enterReadyForModeChange();

  // Transition actions.
  void selectMode(CSwcMode* mode);
  void selectRegularSewing();
  void selectServiceBalanceAdjustmentSewing();
  void selectKlvSewing();
  void selectKlvFreeHandSewing();
  void leaveSilentSubMode();
  void releaseObjects();

  const std::string myName;
  CSewingControllerMGR* const itsCSewingControllerMGR;
  bool myImmediatelyBeforeStartWasRegistered = false;
  std::atomic<bool> mySewingModeActive{false};
  std::atomic<bool> mySewingSilent{false};
  std::int32_t myRunMode = kNoRunMode;
  std::int32_t mySubMode = 0;
  CStitchManager* itsCStitchManager = nullptr;
  // A CSewingController, reached through its interface.
  ISewingController* itsCSewingController = nullptr;
  std::unique_ptr<CSwcMode> itsCSwcModeRegularSewing;
  std::unique_ptr<CSwcMode> itsCSwcModeServiceBalanceAdjustmentSewing;
  std::unique_ptr<CSwcMode> itsCSwcModeKlvSewing;
  std::unique_ptr<CSwcMode> itsCSwcModeKlvFreeHandSewing;
  CSwcMode* itsCurrentSwcMode = nullptr;

  oxf::OMComponentState root_{*this, "CSwcModeChanger"};
  TLeafState standby_{*this, "standby", root_, &CSwcModeChanger::onStandby,
                      &CSwcModeChanger::enterStandby};
  // sewingModeInitialized is declared first: it is sewingMode's default.
  TOrState sewingMode_{*this, "sewingMode", root_, &CSwcModeChanger::onSewingMode,
                       &CSwcModeChanger::enterSewingMode, &CSwcModeChanger::exitSewingMode};
  TLeafState sewingModeInitialized_{*this, "sewingModeInitialized", sewingMode_,
                                    &CSwcModeChanger::onSewingModeInitialized,
                                    &CSwcModeChanger::enterSewingModeInitialized};
  TLeafState sewingWorking_{*this, "sewingWorking", sewingMode_, &CSwcModeChanger::onSewingWorking,
                            &CSwcModeChanger::enterWorking, &CSwcModeChanger::exitWorking};
  TLeafState SewingSilent_{*this, "SewingSilent", sewingMode_, &CSwcModeChanger::onSewingSilent,
                           &CSwcModeChanger::enterSewingSilent, &CSwcModeChanger::exitSewingSilent};
  TLeafState readyToTerminate_{*this, "readyToTerminate", root_,
                               &CSwcModeChanger::onReadyToTerminate,
                               &CSwcModeChanger::enterReadyToTerminate};
  TLeafState readyForModeChange_{*this, "readyForModeChange", root_,
                                 &CSwcModeChanger::onReadyForModeChange,
                                 &CSwcModeChanger::enterReadyForModeChange};

};

}  // namespace SWC
