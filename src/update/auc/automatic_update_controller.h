// The update controller: the working object of the update and backup
// subsystem, a statechart and bus client on the "AUC" thread.
//
// In four sub modes it runs one task: save the user's data to the memory
// stick (20), restore it (21), restore it after a software update (22) and
// save it before one (137). A task takes part in the service-test protocol
// (a start command starts it; it answers running, passed or failed), asks
// for the message boxes of its failures and takes their answers. The copying
// is the save and restore charts' work, which the controller owns.
//
// The state of a software update lives in word 1 of the EEPROM header, so it
// survives the restarts around an update: the save before the update asks
// for one and restarts; at the next start the start-up asks for the
// preferred mode and gets Setup with sub mode 22, whose restore runs by
// itself and restarts again; the first mode after that outside the four
// shows the result. The failed restores after an update are counted in one
// stored record, "AutomaticUpdateController" id 1, across restarts.
//
// Chart: `initialized` holds `idle` and `modeActivated`; `modeActivated`
// (task messages enabled) holds `modeActivated_idle`, `running`,
// `savingConfiguration`, `reboot` and `stillAlive`. A transition leaves the
// source, runs its action, then enters the target, so an event that a task
// queues is taken in the target state.
//
// Threads: the chart, the tasks and the charts it owns run on the "AUC"
// thread. The life-cycle operations run on the subsystem runner's thread
// and only queue events (`enterRunMode` also sets the task: the previous
// one is gone by then, since the system manager waits for each phase's
// token). Bus messages are tested for their type on the bus's thread (the
// enabled types are atomic); the store's answer comes on the persistence
// manager's thread and only reads a flag and asks for a box.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/msbi/msg_bus_client.h"
#include "serialization/seri/complex_type.h"
#include "storage/plai/storage_handler.h"
#include "system/sym/state_table.h"
#include "system/symi/run_modes.h"
#include "system/symi/sub_system_mgr.h"
#include "update/auc/auc_message_box.h"
#include "update/auci/automatic_update_controller.h"
#include "update/auci/task_result.h"

namespace MSBI {
class CMsgUIMessageBoxResult;
}

namespace AUC {

class CTaskShared;

// The save and restore runs that the tasks start; each run ends with one
// report to the result it was given. The controller's own are the save and
// restore charts on its thread (`makeUserDataCharts`).
class IAUCUserDataCharts {
 public:
  virtual ~IAUCUserDataCharts() = default;
  virtual void startSave(AUCI::IAUCTaskResult* result) = 0;
  virtual void startRestore(AUCI::IAUCTaskResult* result) = 0;
  // The mode is being left while a run goes on: a run that waits (the
  // restore's wait for the memory stick) waits no longer and reports its
  // end at its next check; a run that copies ends by itself.
  virtual void stopWaiting() = 0;
};

// The save and restore charts, made on the thread.
std::unique_ptr<IAUCUserDataCharts> makeUserDataCharts(oxf::OMThread* thread);

class CAutomaticUpdateController final : public MSBI::CMsgBusClient,
                                         public AUCI::IAUCTaskResult,
                                         public AUCI::IAutomaticUpdateController,
                                         public SERI::IComplexType,
                                         public PLAI::IReceiveDataCB {
 public:
  // The update state in EEPROM header word 1.
  enum EUpdateStatus : std::int32_t {
    eUS_UpToDate = 0,
    eUS_UpdateSoftwareRequested = 1,
    eUS_UpdateSoftwareSucceeded = 2,
    eUS_UpdateSoftwareFailed = 3,
    eUS_RestoreUserdataRequested = 4,
    eUS_RestoreUserdataSucceeded = 5,
    eUS_RestoreUserdateFailed = 6,
  };

  static constexpr std::int32_t kBusPriority = 1;
  static constexpr std::uint32_t kRestartWaitMs = 3000;
  // The run and sub mode of the restore after an update.
  static constexpr std::int32_t kPreferredRunMode = SYMI::eSetup;
  static constexpr std::int32_t kPreferredSubMode = 22;
  static constexpr const char* kClassName = "AutomaticUpdateController";

  // What the controller asks of a task, on the controller's thread.
  class ITask {
   public:
    virtual ~ITask() = default;
    virtual void onStartMode() = 0;
    virtual void onMessageBoxResult(const MSBI::CMsgUIMessageBoxResult& result) = 0;
    virtual void onTaskFailed(std::int32_t reason) = 0;
    virtual void onTaskSucceeded() = 0;
    virtual void startTask() = 0;
    // The run ended after its mode was asked to be left: the last answer
    // to whoever waits on the test, with no box and no restart.
    virtual void onModeLeft(bool succeeded) = 0;
  };
  class CSavingUserSettings;
  class CRestoringUserSettings;
  class CSavingUserSettingsForAutomaticUpdate;
  class CRestoringUserSettingsForAutomaticUpdate;

  // On the thread it runs on; the charts must be given.
  CAutomaticUpdateController(oxf::OMThread* thread, std::unique_ptr<IAUCUserDataCharts> charts);
  ~CAutomaticUpdateController() override;

  // ---- the manager's phases (the runner's thread) ----
  // For sub modes 20, 21, 22 and 137 makes the task and queues the entry
  // with the token; for any other sub mode lets the token go at once.
  virtual void enterRunMode(SYMI::ERunModes runMode, SYMI::ESYMISubModes subMode,
                            SYMI::TConfirmationTokenPtr token);
  virtual void initialize(SYMI::TConfirmationTokenPtr token);
  virtual void prepareModeChange(SYMI::TConfirmationTokenPtr token);
  virtual void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  // Loads the record; a store that lacks it gets it made and stored.
  virtual bool readConfiguration();
  virtual bool resolveRelations();
  virtual void start();
  virtual void terminate();

  void getPreferredMode(AUCI::IAUCPreferredModeCB* callback) override;

  void taskFailed(std::int32_t reason) override;
  void taskSucceededWithValue(float value) override;
  void taskSucceeded() override;

  // ---- the record ----
  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }

  void onDataReceived(SERI::IComplexType* object) override;
  void onRequestDone(int status) override;

  // ---- the bus ----
  const char* getHandlerName() const override { return "AUC::CAutomaticUpdateController"; }
  bool isMsgTypeEnabled(std::int32_t typeId) const override;
  // Only the two task message types are taken.
  void enableMsgType(std::int32_t typeId, bool on) override;
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override;
  void onMsgUIMessageBoxResult(MSBI::CMsgUIMessageBoxResult& msg) override;

  // The update state; reads 0 (traced) without a device, on a failed read
  // and for a value outside 0 to 6.
  static EUpdateStatus getEEPROMUpdateStatus();
  // Needs a device and a good write (else an assertion failure); 5 also
  // writes -1 into word 14, the embroidery's resume stitch.
  static void setEEPROMUpdateStatus(EUpdateStatus status);

  std::uint32_t getNumberOfFailedRestores() const noexcept { return numberOfFailedRestores_; }
  // The innermost active state's name ("" before the start).
  const char* getActiveLeafName() const noexcept;
  // Whether the no-stick box of the restore after an update was shown in
  // this process (its first showing has kind 0, every later one kind 1).
  static bool wasNoMemoryStickShown() noexcept;

 private:
  friend class CTaskShared;
  using TLeafState = SYM::TLeaf<CAutomaticUpdateController>;
  using TOrState = SYM::TComposite<CAutomaticUpdateController>;

  void post(oxf::OMEvent* ev);
  void respond(std::int32_t response);
  void restartLater();
  void startTaskAgain();
  void processStart();
  void rebootSystem();
  void answerPreferredMode(AUCI::IAUCPreferredModeCB* callback);
  void storeConfiguration(bool showInvalidFiles);
  void enableTaskMessages(bool on);

  oxf::TakeEventStatus onInitialized(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onModeActivated(oxf::OMEvent& ev);
  oxf::TakeEventStatus onModeActivatedIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  // The run's end after a mode change was asked for: back to idle, the
  // task dropped and the mode change's token let go.
  oxf::TakeEventStatus leaveAfterTheRun(bool succeeded, const std::string& outcome);
  oxf::TakeEventStatus onSavingConfiguration(oxf::OMEvent& ev);
  oxf::TakeEventStatus onReboot(oxf::OMEvent& ev);
  void enterModeActivated() { enableTaskMessages(true); }
  void exitModeActivated() { enableTaskMessages(false); }
  void enterSavingConfiguration();
  void enterReboot();
  void enterStillAlive() { showResetMachineFailed(); }

  std::uint32_t numberOfFailedRestores_ = 0;
  std::uint16_t objectId_ = 1;
  std::atomic<bool> showInvalidFilesAfterStore_{false};
  std::atomic<bool> srcCommandEnabled_{false};
  std::atomic<bool> boxResultEnabled_{false};
  std::unique_ptr<ITask> task_;
  // A mode change asked for while a task ran: its token, let go once the
  // run has ended.
  SYMI::TConfirmationTokenPtr pendingModeChange_;
  CAUCMessageBox messageBox_;
  std::unique_ptr<IAUCUserDataCharts> charts_;

  oxf::OMComponentState root_{*this, "CAutomaticUpdateController"};
  TOrState initialized_{*this, "initialized", root_, &CAutomaticUpdateController::onInitialized};
  TLeafState idle_{*this, "idle", initialized_, &CAutomaticUpdateController::onIdle};
  TOrState modeActivated_{*this, "modeActivated", initialized_, &CAutomaticUpdateController::onModeActivated,
                          &CAutomaticUpdateController::enterModeActivated,
                          &CAutomaticUpdateController::exitModeActivated};
  TLeafState modeActivatedIdle_{*this, "modeActivated_idle", modeActivated_,
                                &CAutomaticUpdateController::onModeActivatedIdle};
  TLeafState running_{*this, "running", modeActivated_, &CAutomaticUpdateController::onRunning};
  TLeafState savingConfiguration_{*this, "savingConfiguration", modeActivated_,
                                  &CAutomaticUpdateController::onSavingConfiguration,
                                  &CAutomaticUpdateController::enterSavingConfiguration};
  TLeafState reboot_{*this, "reboot", modeActivated_, &CAutomaticUpdateController::onReboot,
                     &CAutomaticUpdateController::enterReboot};
  TLeafState stillAlive_{*this, "stillAlive", modeActivated_, nullptr,
                         &CAutomaticUpdateController::enterStillAlive};
};

}  // namespace AUC
