// The stitch regulator's main statechart. It builds, wires and owns every
// object of the regulator but the run-mode tracker, opens the foot's UART,
// finds out from the foot's answers whether a foot is attached and runs its
// application, starts the composite activities on its own command runner
// (foot initialisation, service information, firmware download, sensor
// self-test, regulated sewing), answers the sewing requests of the upper
// shaft control, shows the foot's message boxes, publishes whether a foot is
// installed ("KLV_PRESSER_FOOT_INSTALLED") and its stitch-length range, and
// asks the machine control for the sub mode "KLVFirmwareAutoUpdate" that a
// firmware update runs in.
//
// Detection: after the calibration the foot is asked for its mode; an
// answer starts the foot initialisation, silence marks the foot missing and
// it is asked again every second. A working foot is asked every 200 ms; a
// wrong answer or none restarts the initialisation.
//
// Threads: everything runs on the regulator's thread "ASL". Its message
// receivers share one binding to that thread; its callbacks, handlers and
// life-cycle operations post events to itself, so a post made by an action
// is handled after the current transition. The manager's run-mode flags
// (`setRunMode` and the others) are set from the system manager's thread
// and are atomics; `stopPolling` from there is posted to the regulator's
// thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "io/iopi/uart_device.h"
#include "machine/maci/mode_msgs.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/klv_callbacks.h"
#include "regulator/asl/mode.h"
#include "regulator/asli/asl_messages.h"
#include "regulator/asli/asl_sew_msgs.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "ui/framework/uici/msg_uic_message_box.h"

namespace ASL {

class CASLMsgBusClient;
class CAslConfigurations;
class CCommand;
class CCommandRunner;
class CDownload;
class CFillBuffer;
class CGetChassisNumber;
class CGetLed;
class CGetMode;
class CGetPageSize;
class CGetProductionDate;
class CGetResolutionX;
class CGetResolutionY;
class CGetSensorData;
class CGetSerialNumber;
class CGetServiceInfo;
class CGetSurfaceQuality;
class CGetVersion;
class CGetXYData;
class CInitKlvFoot;
class CKLVReader;
class CKLVWriter;
class CKlvVersions;
class CPageWrite;
class CPositionNotification;
class CReadProgrammMemory;
class CSetAddress;
class CSetLed;
class CSewWithKlv;
class CStartApplication;
class CStartBootloaderMode;
class CStartMeasurement;
class CStopMeasurement;
class CTestKlvSensor;
class CUartDeviceCB;

class CASL final : public oxf::OMReactive,
                   public IKLVFootCB,
                   public IModeCB,
                   public ASLI::CMsgASLSew::CMsgASLSewReceiver,
                   public ASLI::CMsgASLSewResult::CMsgASLSewResultSender,
                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                   public MSGI::CMsgTimerReceiver,
                   public ASLI::CMsgASLRange::CMsgASLRangeSender,
                   public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedReceiver,
                   public MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender,
                   public MACI::CMsgMACChangeSystemMode::CMsgMACChangeSystemModeSender,
                   public MACI::CMsgMACRequestedSystemModeNotSet::CMsgMACRequestedSystemModeNotSetReceiver,
                   public MACI::CMsgMACUnlockAndChangeToPreviousSystemMode::
                       CMsgMACUnlockAndChangeToPreviousSystemModeSender,
                   public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                   public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver {
 public:
  static constexpr std::uint32_t kFootPollPeriodMs = 1000;
  static constexpr std::uint32_t kIdlePollPeriodMs = 200;
  static constexpr std::int32_t kSubModeKlvFirmwareAutoUpdate = 104;

  // On the regulator's thread (the framework's main thread, or no tracker,
  // is an assertion failure); builds and wires every object.
  CASL(CMode* mode, oxf::OMThread* thread);
  ~CASL() override;
  CASL(const CASL&) = delete;
  CASL& operator=(const CASL&) = delete;

  // --- the manager's phases ---
  // Loads the configuration and the download's own; false when either fails
  // or there is no persistence manager.
  virtual bool readConfiguration();
  // The bus client, the position notifications, reader and writer, then the
  // point "uartKlv"; true when all of them are there.
  bool resolveRelations();
  // Starts every owned statechart with a copy of the token, then its own.
  void start(SYMI::TConfirmationTokenPtr token);
  // Posts `evASLDoCalibrate`; the token is not kept.
  virtual void calibrate(SYMI::TConfirmationTokenPtr token);
  virtual void startRegulator();
  void requestRegulatorMode(SYMI::TConfirmationTokenPtr token);
  void requestSensorTest(SYMI::TConfirmationTokenPtr token);
  void prepareModeChange(SYMI::TConfirmationTokenPtr token);
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  // Stops the polling timer on the regulator's thread (any thread may ask).
  void stopPolling();
  // The production test's pause of the polling, and its end as the next run
  // mode is entered: the timer runs again at the period it had, so that the
  // foot is still looked for (a pause that was not made resumes nothing).
  void pausePolling();
  void resumePolling();

  // --- the manager's run-mode flags ---
  void setRunMode(std::int32_t runMode) noexcept { runMode_.store(runMode); }
  void setServiceMode(bool on) noexcept { serviceMode_.store(on); }
  void setKlvSewingMode(bool on) noexcept { klvSewingMode_.store(on); }
  void setAutoUpdateMode(bool on) noexcept { autoUpdateMode_.store(on); }
  std::int32_t getRunMode() const noexcept { return runMode_.load(); }
  bool isServiceMode() const noexcept { return serviceMode_.load(); }
  bool isKlvSewingMode() const noexcept { return klvSewingMode_.load(); }
  bool isAutoUpdateMode() const noexcept { return autoUpdateMode_.load(); }

  // --- the bus client ---
  void startKlvTest();
  // How often the bus client asked for the self-test.
  std::uint32_t getKlvTestRequests() const noexcept { return klvTestRequests_.load(); }

  // --- what runs on its own runner reports here ---
  void applicationStarted() override;
  void commandDone() override;
  void commandFailed() override;
  void commandTimeout() override;
  void downloadIsNecessary() override;
  void modeIs(std::uint8_t mode) override;
  // Nothing it runs reports a page size: an assertion failure.
  void pageSizeIs(std::uint8_t pageSize) override;

  // --- the run-mode tracker's answers ---
  void onModeChanging() override {}
  void onStitchRegulatorMode() override;
  void onTestKlvSensorMode() override;

  // --- messages ---
  void onCMsgASLSew(ASLI::CMsgASLSew& message) override;
  void onTimeout(MSGI::CMsgTimer& message) override;
  void onCMsgMACSystemModeChanged(MACI::CMsgMACSystemModeChanged& message) override;
  void onCMsgMACRequestedSystemModeNotSet(MACI::CMsgMACRequestedSystemModeNotSet& message) override;
  void onCMsgUICMessageBoxResult(UICI::CMsgUICMessageBoxResult& message) override;

  // --- for the manager and tests ---
  bool isFootAvailable() const noexcept { return footAvailable_; }
  bool isStartRequested() const noexcept { return startRequested_.load(); }
  bool isSystemModeLocked() const noexcept { return systemModeLocked_; }
  bool isModeChangePending() const noexcept { return modeChangePending_.load(); }
  bool isAutoUpdateRequested() const noexcept { return autoUpdateRequested_.load(); }
  bool isUpdateAllowed() const noexcept { return updateAllowed_; }
  std::int32_t getMessageBoxId() const noexcept { return messageBoxId_.load(); }
  std::int32_t getSewRequestId() const noexcept { return sewRequestId_.load(); }
  bool isPolling() const noexcept { return isArmed(); }
  // The innermost active state's name ("CASL_state_188"); owner's thread.
  std::string getInnermostStateName() const;
  IOPI::IUartDevice* getUartDevice() const noexcept { return uartDevice_; }
  CAslConfigurations& getConfigurations() const noexcept { return *configurations_; }
  CKlvVersions& getVersions() const noexcept { return *versions_; }
  CSewWithKlv& getSewWithKlv() const noexcept { return *sewWithKlv_; }
  CTestKlvSensor& getTestKlvSensor() const noexcept { return *testKlvSensor_; }
  CASLMsgBusClient& getBusClient() const noexcept { return *busClient_; }
  CInitKlvFoot& getInitKlvFoot() const noexcept { return *initKlvFoot_; }
  CDownload& getDownload() const noexcept { return *download_; }

  // Forgets that the point was activated once (for tests that start afresh).
  static void resetUartActivation() noexcept;

 private:
  using TLeaf = SYM::TChartLeaf<CASL>;
  using TComposite = SYM::TChartComposite<CASL>;

  void build();
  void postSelf(oxf::OMEvent* event);
  [[noreturn]] void refuse(int line) const;

  // --- actions ---
  void openUart();
  void recoverUart();
  void queryFootMode();
  void runOnA(class CKlvCommand* command);
  void runInitKlvFoot();
  void runDownload();
  void runGetServiceInfo();
  void runSensorTest(SYMI::TConfirmationTokenPtr token);
  void runSewWithKlv();
  void startPolling(std::uint32_t periodMs);
  void disarmPolling();
  void setFootAvailable(bool available);
  void publishFootInstalled(bool installed);
  void sendRange();
  void showCheckFootMessage();
  void showRemoveFootMessage();
  void showUpdateFailedMessage();
  void lockSystemMode(bool lock);
  void unlockToPreviousMode();
  void requestAutoUpdateMode();
  void stopSensorTest(SYMI::TConfirmationTokenPtr token);
  void prepareObjectsForTermination(SYMI::TConfirmationTokenPtr token);
  void answerSewRequest();
  virtual void startSewing(bool enableKlvSwitchOff);
  virtual void stopSewing();
  void subscribePositions();
  void unsubscribePositions();

  // --- reactions ---
  oxf::TakeEventStatus onWaitStart(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckAvailability(oxf::OMEvent& ev);
  oxf::TakeEventStatus onApplicationIsNotStarted(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckAction(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckingAvailability(oxf::OMEvent& ev);
  oxf::TakeEventStatus onKlvSewingRequested(oxf::OMEvent& ev);
  oxf::TakeEventStatus onInitializing(oxf::OMEvent& ev);
  oxf::TakeEventStatus onUpdatMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onState188(oxf::OMEvent& ev);
  oxf::TakeEventStatus onState187(oxf::OMEvent& ev);
  oxf::TakeEventStatus onUpdateInit(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDownloading(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartMode(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStartMode2(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTestingKlvSensor(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTestingKlvSensorRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSewingWithKlv(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus toTestingKlvSensor();
  oxf::TakeEventStatus toSewingWithKlv();
  oxf::TakeEventStatus toInitializing();
  oxf::TakeEventStatus completeState188();

  // --- entries, exits and defaults ---
  oxf::OMState& enterWorkingByDefault();
  oxf::OMState& enterCheckAvailabilityByDefault();
  oxf::OMState& enterUpdatModeByDefault();
  void enterApplicationIsNotStarted();
  void enterApplicationIsStarted();
  void enterIdle();
  void enterKlvSewingRequested();
  void enterInitializing();
  void enterGettingInfo();
  void enterUpdatMode();
  void exitUpdatMode();
  void enterUpdateInit();
  void enterUpdateIdle();
  void enterDownloading();
  void enterTestingKlvSensor();
  void enterSewingWithKlv();
  void enterRunning();

  // --- attributes ---
  bool footAvailable_ = false;
  bool footPublishedOnce_ = false;
  std::atomic<bool> klvSewingMode_{false};
  std::atomic<bool> serviceMode_{false};
  std::atomic<std::int32_t> runMode_{0};
  // The period the polling timer was last armed with, and whether the
  // production test paused it.
  std::atomic<std::uint32_t> pollPeriodMs_{kFootPollPeriodMs};
  std::atomic<bool> pollingPaused_{false};
  std::atomic<bool> autoUpdateMode_{false};
  std::atomic<bool> startRequested_{false};
  bool systemModeLocked_ = false;
  std::atomic<bool> modeChangePending_{false};
  std::atomic<bool> autoUpdateRequested_{false};
  bool updateAllowed_ = true;
  bool lockRefusalTraced_ = false;
  std::atomic<std::int32_t> messageBoxId_{0};
  std::atomic<std::int32_t> sewRequestId_{0};
  std::atomic<std::uint32_t> klvTestRequests_{0};
  IOPI::IUartDevice* uartDevice_ = nullptr;
  bool uartOpened_ = false;
  CMode* const mode_;

  // --- owned objects, in the order they are made ---
  std::unique_ptr<CCommandRunner> runnerA_;
  std::unique_ptr<CCommandRunner> runnerB_;
  std::unique_ptr<CAslConfigurations> configurations_;
  std::unique_ptr<CASLMsgBusClient> busClient_;
  std::unique_ptr<IOPI::CUartSettings> uartSettings_;
  std::unique_ptr<CKLVReader> reader_;
  std::unique_ptr<CKLVWriter> writer_;
  std::unique_ptr<CUartDeviceCB> uartDeviceCB_;
  std::unique_ptr<CStartApplication> startApplication_;
  std::unique_ptr<CStartMeasurement> startMeasurement_;
  std::unique_ptr<CGetSensorData> getSensorData_;
  std::unique_ptr<CGetMode> getMode_;
  std::unique_ptr<CStopMeasurement> stopMeasurement_;
  std::unique_ptr<CGetVersion> getVersion_;
  std::unique_ptr<CGetPageSize> getPageSize_;
  std::unique_ptr<CCommand> command_;
  std::unique_ptr<CGetResolutionX> getResolutionX_;
  std::unique_ptr<CGetResolutionY> getResolutionY_;
  std::unique_ptr<CGetSurfaceQuality> getSurfaceQuality_;
  std::unique_ptr<CGetXYData> getXYData_;
  std::unique_ptr<CFillBuffer> fillBuffer_;
  std::unique_ptr<CReadProgrammMemory> readProgrammMemory_;
  std::unique_ptr<CPageWrite> pageWrite_;
  std::unique_ptr<CSetLed> setLed_;
  std::unique_ptr<CGetLed> getLed_;
  std::unique_ptr<CGetSerialNumber> getSerialNumber_;
  std::unique_ptr<CGetProductionDate> getProductionDate_;
  std::unique_ptr<CGetChassisNumber> getChassisNumber_;
  std::unique_ptr<CSetAddress> setAddress_;
  std::unique_ptr<CStartBootloaderMode> startBootloaderMode_;
  std::unique_ptr<CPositionNotification> positionUp_;
  std::unique_ptr<CPositionNotification> positionUpFabric_;
  std::unique_ptr<CPositionNotification> positionDown_;
  std::unique_ptr<CInitKlvFoot> initKlvFoot_;
  std::unique_ptr<CKlvVersions> versions_;
  std::unique_ptr<CDownload> download_;
  std::unique_ptr<CSewWithKlv> sewWithKlv_;
  std::unique_ptr<CTestKlvSensor> testKlvSensor_;
  std::unique_ptr<CGetServiceInfo> getServiceInfo_;

  // --- states ---
  oxf::OMComponentState root_{*this, "CASL"};
  TLeaf waitStart_{*this, "waitStart", root_, &CASL::onWaitStart};
  TComposite working_{*this, "working", root_, &CASL::onWorking, nullptr, nullptr, &CASL::enterWorkingByDefault};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
  TComposite checkAvailability_{*this, "checkAvailability", working_, &CASL::onCheckAvailability, nullptr, nullptr,
                                &CASL::enterCheckAvailabilityByDefault};
  TLeaf applicationIsNotStarted_{*this, "applicationIsNotStarted", checkAvailability_,
                                 &CASL::onApplicationIsNotStarted, &CASL::enterApplicationIsNotStarted};
  TLeaf checkAction_{*this, "checkAction", checkAvailability_, &CASL::onCheckAction};
  TComposite applicationIsStarted_{*this, "applicationIsStarted", checkAvailability_, nullptr,
                                   &CASL::enterApplicationIsStarted};
  TLeaf idle_{*this, "applicationIsStarted_idle", applicationIsStarted_, &CASL::onIdle, &CASL::enterIdle,
              &CASL::disarmPolling};
  TLeaf checkingAvailability_{*this, "checkingAvailability", applicationIsStarted_, &CASL::onCheckingAvailability};
  TLeaf klvSewingRequested_{*this, "klvSewingRequested", applicationIsStarted_, &CASL::onKlvSewingRequested,
                            &CASL::enterKlvSewingRequested};
  TLeaf startSensorTestHelper_{*this,   "DO_START_SENSOR_TESTHelperState", applicationIsStarted_, nullptr, nullptr,
                               nullptr, &CASL::toTestingKlvSensor};
  TLeaf startSewingHelper_{*this,   "DO_START_KLVSEWINGHelperState", applicationIsStarted_, nullptr, nullptr,
                           nullptr, &CASL::toSewingWithKlv};
  TLeaf startRequestedSewingHelper_{*this,
                                    "applicationIsStarted_DO_START_KLVSEWINGHelperState",
                                    applicationIsStarted_,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    &CASL::toSewingWithKlv};
  TLeaf checkHelper1_{*this,   "DO_CHECK_AVAILABILITYHelperState", applicationIsStarted_, nullptr, nullptr,
                      nullptr, &CASL::toInitializing};
  TLeaf checkHelper2_{*this,   "applicationIsStarted_DO_CHECK_AVAILABILITYHelperState", applicationIsStarted_,
                      nullptr, nullptr,
                      nullptr, &CASL::toInitializing};
  TLeaf checkHelper3_{*this,
                      "applicationIsStarted_applicationIsStarted_DO_CHECK_AVAILABILITYHelperState",
                      applicationIsStarted_,
                      nullptr,
                      nullptr,
                      nullptr,
                      &CASL::toInitializing};
  TLeaf checkHelper4_{*this,
                      "applicationIsStarted_applicationIsStarted_applicationIsStarted_DO_CHECK_AVAILABILITYHelperState",
                      applicationIsStarted_,
                      nullptr,
                      nullptr,
                      nullptr,
                      &CASL::toInitializing};
  TLeaf checkHelper5_{*this,
                      "applicationIsStarted_applicationIsStarted_applicationIsStarted_applicationIsStarted_DO_CHECK_"
                      "AVAILABILITYHelperState",
                      applicationIsStarted_,
                      nullptr,
                      nullptr,
                      nullptr,
                      &CASL::toInitializing};
  TLeaf checkHelper6_{*this,
                      "applicationIsStarted_applicationIsStarted_applicationIsStarted_applicationIsStarted_"
                      "applicationIsStarted_DO_CHECK_AVAILABILITYHelperState",
                      applicationIsStarted_,
                      nullptr,
                      nullptr,
                      nullptr,
                      &CASL::toInitializing};
  TComposite initializing_{*this, "initializing", working_, &CASL::onInitializing, &CASL::enterInitializing};
  TLeaf gettingInfo_{*this, "gettingInfo", initializing_, nullptr, &CASL::enterGettingInfo};
  TComposite updatMode_{*this,         "UpdatMode",          working_, &CASL::onUpdatMode, &CASL::enterUpdatMode,
                        &CASL::exitUpdatMode, &CASL::enterUpdatModeByDefault};
  TLeaf state188_{*this, "state_188", updatMode_, &CASL::onState188, nullptr, &CASL::disarmPolling,
                  &CASL::completeState188};
  TLeaf state187_{*this, "state_187", updatMode_, &CASL::onState187};
  TLeaf updateInit_{*this, "init", updatMode_, &CASL::onUpdateInit, &CASL::enterUpdateInit};
  TLeaf updateIdle_{*this, "idle", updatMode_, nullptr, &CASL::enterUpdateIdle};
  TLeaf downloading_{*this, "downloadingUpdateKLVSoftware", updatMode_, &CASL::onDownloading,
                     &CASL::enterDownloading};
  TComposite testingKlvSensor_{*this, "testingKLVSensor", working_, &CASL::onTestingKlvSensor,
                               &CASL::enterTestingKlvSensor};
  TLeaf testingKlvSensorRunning_{*this, "testingKLVSensor_running", testingKlvSensor_,
                                 &CASL::onTestingKlvSensorRunning};
  TLeaf testingKlvSensorStopping_{*this, "testingKLVSensor_stopping", testingKlvSensor_, nullptr};
  TComposite sewingWithKlv_{*this, "sewingWithKlv", working_, &CASL::onSewingWithKlv, &CASL::enterSewingWithKlv};
  TLeaf running_{*this, "running", sewingWithKlv_, &CASL::onRunning, &CASL::enterRunning};
  TLeaf stopping_{*this, "stopping", sewingWithKlv_, nullptr};
  TLeaf startMode_{*this, "startMode", working_, &CASL::onStartMode};
  TLeaf startMode2_{*this, "startMode2", working_, &CASL::onStartMode2};
};

}  // namespace ASL
