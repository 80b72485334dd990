// The upper thread observer: watches the upper thread with the sensor
// "diUto" (a reading other than 0 is the thread seen).
//
// - Independently of its state it reads the sensor every 100 ms and at
//   every window report, publishes every change of the value
//   (`CMsgUTOSensorValueChanged`) and latches a seen thread until a check
//   takes the latch.
// - In normal operation, while the monitor (parameter 90) is on and the
//   drive runs, it checks the latch at every entry into the window
//   "UTO_ObservingTrigger". The first "PreObservingCount" checks after each
//   start of the drive only pre-observe; then "ErrorTriggerCount"
//   consecutive checks without the thread report a thread break
//   (`CVYX_ThreadBreak` "Fehler UTO", unless threadless stitching, 440, is
//   on). A seen thread publishes `VYX_TIED_ON` (419) true, once per stay in
//   the detected state. While the needle bar is declutched the observation
//   pauses in `Tacklo` and resumes where it left.
// - In the run modes Service and ProductionTest it runs the sensor's
//   service test instead: it samples the latch every 50 ms and publishes
//   `SRC_UPPER_THREAD_DETECTED` (142) true at the first signal and false
//   after "ErrorTriggerCount" x 50 ms without one. Leaving the service mode
//   returns to normal operation in the states it had.
//
// States (H: entered in the sub-state it was in when last left):
// NormalOperation (H) {Disable, Enable (H) {Stopped, Running (H)
// {PreObserving, Observing (H) {ThreadNotDetected, ThreadDetected,
// ErrorDetected}, Tacklo}}}, ServiceTest {threadStateUnknown, threadDetected
// {awaitingConfirmation}, signalReceived}. A start of the drive always
// begins with PreObserving, and PreObserving leads into Observing through
// its default; only the return from Tacklo and from the service test take
// Observing's remembered state.
//
// The observer is its own stored configuration
// ("UTOFum::CUpperThreadObserver"). Threads: made on the manager's thread
// ("UTO", never the main thread); its statechart, receivers and timer run
// there, the receivers' events are triggered operations taken in their call.
#pragma once

#include <cstdint>
#include <optional>

#include "axes/nbci/nbc_messages.h"
#include "core/mmu/pooled.h"
#include "core/msgi/timer_cb_mgr.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "sensors/utoi/upper_thread_observer_mgr.h"
#include "sensors/utoi/uto_messages.h"
#include "serialization/seri/complex_type.h"
#include "system/exmi/exm_mgr.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalInput;
}

namespace UTOFum {

// "UTO", level 3; built on first use.
TCSI::CTraceSource& getTraceSource();

inline constexpr oxf::OMEventId evUTOEnterSRCMode_id = 24601;
inline constexpr oxf::OMEventId evUTOPrepareModeChange_id = 24602;

class evUTOEnterSRCMode final : public oxf::OMEvent, public MMU::CPooled<evUTOEnterSRCMode, "evUTOEnterSRCMode"> {
 public:
  evUTOEnterSRCMode() noexcept : OMEvent(evUTOEnterSRCMode_id) {}
};

class evUTOPrepareModeChange final : public oxf::OMEvent,
                                     public MMU::CPooled<evUTOPrepareModeChange, "evUTOPrepareModeChange"> {
 public:
  evUTOPrepareModeChange() noexcept : OMEvent(evUTOPrepareModeChange_id) {}
};

using toActivate_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31000>;
using toCheckThread_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31001>;
using toDeactivate_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31002>;
using toDriveStarted_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31003>;
using toDriveStopped_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31004>;
using toNBCActivated_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31005>;
using toNBCDeactivated_CUpperThreadObserver_Event = SYM::TTriggeredEvent<31006>;

// The observer's stored values ("UTOFum::CUpperThreadObserver") with their
// defaults.
struct SUpperThreadObserverValues {
  // "ErrorTriggerCount", "PreObservingCount", both mandatory.
  void describeValues(SERI::ISerContext& context);

  // Consecutive checks without thread that make a break; in the service
  // test the time a signal is awaited, in 50 ms.
  std::uint32_t ErrorTriggerCount = 5;
  // Checks after each start of the drive before observing begins.
  std::uint32_t PreObservingCount = 10;
};

class CUpperThreadObserver final : public SUpperThreadObserverValues,
                                   public UTOI::IUpperThreadObserver,
                                   public SERI::IComplexType,
                                   public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
                                   public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                   public UTOI::CMsgUTOSensorValueChanged::CMsgUTOSensorValueChangedSender,
                                   public TCSI::CObservableReactive,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   public MSGI::CMsgTimerReceiver,
                                   public NBCI::CMsgNBCStateChanged::CMsgNBCStateChangedReceiver {
 public:
  static constexpr const char* kClassName = "UTOFum::CUpperThreadObserver";
  static constexpr const char* kSensorName = "diUto";
  static constexpr const char* kWindowName = "UTO_ObservingTrigger";
  static constexpr std::uint32_t kPollingMs = 100;
  static constexpr std::uint32_t kServiceSampleMs = 50;

  // On the manager's thread (asserts that it is not the main thread).
  explicit CUpperThreadObserver(oxf::OMThread* thread);
  ~CUpperThreadObserver() override;

  void setSensor(IOPI::IDigitalInput* sensor) noexcept { sensor_ = sensor; }
  void setExceptionManager(EXMI::IExmMGR* manager) noexcept { exm_ = manager; }
  // Without a sensor: a fatal error on the token. Otherwise the statechart
  // (a fatal error when it does not start), then the sensor, the monitor's
  // changes and the 100 ms polling.
  void initialize(const SYMI::TConfirmationTokenPtr& token);

  // Reads the sensor: publishes a change, latches a seen thread.
  void pollSensor();
  // The latch, which is cleared.
  bool takeSignalSeen();
  void publishThreadDetected(bool value);
  // `VYX_TIED_ON` true, once until the detected state is left.
  void setTiedOn();
  // The thread break, while the monitor is on and threadless stitching off.
  void reportError();

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override { describeValues(context); }
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onMessage(NBCI::CMsgNBCStateChanged& message) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  std::uint32_t getMissingCount() const noexcept { return missing_; }
  std::uint32_t getWindowCount() const noexcept { return windows_; }
  // The innermost active state's name ("CUpperThreadObserver_Stopped"), ""
  // before the start; any thread may ask.
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TChartLeaf<CUpperThreadObserver>;
  using TOrState = SYM::TChartComposite<CUpperThreadObserver>;

  template <class Event>
  void trigger() {
    SYM::takeTriggered<Event>(*this);
  }
  void traceInfo(const char* text);
  void publish(std::int32_t id, bool value);
  // Back to normal operation in the states remembered.
  oxf::TakeEventStatus returnTo(oxf::OMState& state);

  oxf::TakeEventStatus onNormalOperation(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDisable(oxf::OMEvent& ev);
  oxf::TakeEventStatus onEnable(oxf::OMEvent& ev);
  oxf::TakeEventStatus onStopped(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPreObserving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onObserving(oxf::OMEvent& ev);
  oxf::TakeEventStatus onThreadNotDetected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onThreadDetected(oxf::OMEvent& ev);
  oxf::TakeEventStatus onTacklo(oxf::OMEvent& ev);
  oxf::TakeEventStatus onServiceTest(oxf::OMEvent& ev);
  oxf::TakeEventStatus onThreadStateUnknown(oxf::OMEvent& ev);
  oxf::TakeEventStatus onThreadDetectedService(oxf::OMEvent& ev);
  oxf::TakeEventStatus onAwaitingConfirmation(oxf::OMEvent& ev);
  oxf::TakeEventStatus onSignalReceived(oxf::OMEvent& ev);
  oxf::TakeEventStatus completeThreadNotDetected();
  oxf::OMState& chooseObserving();
  oxf::OMState& chooseServiceTest();
  void entryMonitorIsDisable();
  void entryMonitorIsEnable();
  void EntryObserving();
  void enterEnable();
  void exitEnable();
  void enterThreadDetected();
  void exitThreadDetected();
  void enterThreadNotDetected();
  void enterErrorDetected();
  void enterThreadStateUnknown();
  void enterThreadDetectedService();
  void enterAwaitingConfirmation();
  void enterSignalReceived();

  std::uint32_t missing_ = 0;
  std::uint32_t windows_ = 0;
  std::optional<bool> signalSeen_;
  bool tiedOnSent_ = false;
  std::optional<std::uint32_t> lastSensorValue_;
  IOPI::IDigitalInput* sensor_ = nullptr;
  EXMI::IExmMGR* exm_ = nullptr;
  // Observing's sub-state when it was last left, and whether the step in
  // progress returns to it.
  oxf::OMState* lastObserving_ = nullptr;
  bool restoring_ = false;

  oxf::OMComponentState root_{*this, "CUpperThreadObserver"};
  TOrState normalOperation_{*this, "NormalOperation", root_, &CUpperThreadObserver::onNormalOperation,
                            nullptr, nullptr, nullptr, true};
  TLeafState disable_{*this, "Disable", normalOperation_, &CUpperThreadObserver::onDisable,
                      &CUpperThreadObserver::entryMonitorIsDisable};
  TOrState enable_{*this, "Enable", normalOperation_, &CUpperThreadObserver::onEnable,
                   &CUpperThreadObserver::enterEnable, &CUpperThreadObserver::exitEnable, nullptr, true};
  TLeafState stopped_{*this, "Stopped", enable_, &CUpperThreadObserver::onStopped};
  TOrState running_{*this, "Running", enable_, &CUpperThreadObserver::onRunning,
                    &CUpperThreadObserver::entryMonitorIsEnable, nullptr, nullptr, true};
  TLeafState preObserving_{*this, "PreObserving", running_, &CUpperThreadObserver::onPreObserving};
  TOrState observing_{*this, "Observing", running_, &CUpperThreadObserver::onObserving,
                      &CUpperThreadObserver::EntryObserving, nullptr, &CUpperThreadObserver::chooseObserving};
  TLeafState threadNotDetected_{*this,
                                "ThreadNotDetected",
                                observing_,
                                &CUpperThreadObserver::onThreadNotDetected,
                                &CUpperThreadObserver::enterThreadNotDetected,
                                nullptr,
                                &CUpperThreadObserver::completeThreadNotDetected};
  TLeafState threadDetected_{*this, "ThreadDetected", observing_, &CUpperThreadObserver::onThreadDetected,
                             &CUpperThreadObserver::enterThreadDetected, &CUpperThreadObserver::exitThreadDetected};
  TLeafState errorDetected_{*this, "ErrorDetected", observing_, nullptr, &CUpperThreadObserver::enterErrorDetected};
  TLeafState tacklo_{*this, "Tacklo", running_, &CUpperThreadObserver::onTacklo};
  TOrState serviceTest_{*this, "ServiceTest", root_, &CUpperThreadObserver::onServiceTest, nullptr, nullptr,
                        &CUpperThreadObserver::chooseServiceTest};
  TLeafState threadStateUnknown_{*this, "threadStateUnknown", serviceTest_,
                                 &CUpperThreadObserver::onThreadStateUnknown,
                                 &CUpperThreadObserver::enterThreadStateUnknown};
  TOrState threadDetectedService_{*this, "threadDetected", serviceTest_,
                                  &CUpperThreadObserver::onThreadDetectedService,
                                  &CUpperThreadObserver::enterThreadDetectedService};
  TLeafState awaitingConfirmation_{*this, "awaitingConfirmation", threadDetectedService_,
                                   &CUpperThreadObserver::onAwaitingConfirmation,
                                   &CUpperThreadObserver::enterAwaitingConfirmation};
  TLeafState signalReceived_{*this, "signalReceived", serviceTest_, &CUpperThreadObserver::onSignalReceived,
                             &CUpperThreadObserver::enterSignalReceived};
};

// Builds the trace source and the pools of the events.
void buildStatics();

}  // namespace UTOFum
