// The lower thread observer: decides when the bobbin's thread-break
// detection runs. It follows the run mode (operational, service or locked,
// as its manager tells it), the user's monitor setting (parameter 89) and
// the main drive's state: the detection observes stitches only in
// Operational/Activated/MotorRunning, and each entry there restarts it.
// In the service sub mode of the bobbin sensor it polls the sensor's two
// raw signals ("diLtoAbSignal", A in bit 0, B in bit 1) every
// "ServicePollingRate" ms and publishes each change as the parameters 143
// and 144.
//
// States: Working {Locked, Service {Idle, Polling}, Operational
// {Deactivated, Activated {MotorStopped, MotorRunning}}}, Deinitialized.
// The observer is its own stored configuration ("LowerThreadObserver"),
// holding the detection's as its attribute "ThreadBreakDetection".
//
// Threads: made on the manager's thread ("LTO", never the main thread);
// its statechart, its receivers and the detection run there. The manager's
// phases only queue events, so nothing here needs a lock.
#pragma once

#include <cstdint>
#include <memory>

#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "sensors/ltoi/lower_thread_observer_mgr.h"
#include "sensors/ltoom3/thread_break_detection.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/tcsi/observables_admin.h"

namespace IOPI {
class IDigitalInput;
}

namespace LTOOM3 {

// The observer's stored form alone ("LowerThreadObserver"), without a
// statechart, a thread or inputs: what the configuration's checks and the
// stored-record reader work on.
class CLowerThreadObserverRecord final : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "LowerThreadObserver"; }
  // "ServicePollingRate", "ThreadBreakDetection", both mandatory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  std::uint32_t ServicePollingRate = 0;
  CThreadBreakDetectionRecord detection;
};

class CLowerThreadObserver final : public SERI::IComplexType,
                                   public LTOI::ILowerThreadObserver,
                                   public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver,
                                   public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                   public TCSI::CObservableReactive {
 public:
  static constexpr const char* kClassName = "LowerThreadObserver";
  static constexpr const char* kSignalName = "diLtoAbSignal";

  // On the manager's thread: the detection, then the signal input (asserts
  // when there is no point manager, the input is missing or of another kind,
  // or it cannot be initialised).
  explicit CLowerThreadObserver(oxf::OMThread* thread);
  // Asserts that the observer is deinitialised.
  ~CLowerThreadObserver() override;

  // Whether the monitor setting was last published as on.
  bool isMonitorOn() const;
  // Reads the signals; publishes them when they changed; the next poll.
  void pollServiceSignals();

  const char* getClassName() const override { return kClassName; }
  // "ServicePollingRate", "ThreadBreakDetection", both mandatory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 1; }
  void setObjectId(std::uint16_t /*id*/) override {}

  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;

  std::uint32_t ServicePollingRate = 0;

  CThreadBreakDetection& getDetection() noexcept { return *detection_; }
  std::int32_t getLastSignal() const noexcept { return lastSignal_; }
  // The innermost active state's name ("CLowerThreadObserver_Polling"), ""
  // before the start; any thread may ask.
  const char* getActiveLeafName() const noexcept;

 private:
  using TLeafState = SYM::TChartLeaf<CLowerThreadObserver>;
  using TOrState = SYM::TChartComposite<CLowerThreadObserver>;

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onLocked(oxf::OMEvent& ev);
  oxf::TakeEventStatus onService(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPolling(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOperational(oxf::OMEvent& ev);
  oxf::TakeEventStatus onDeactivated(oxf::OMEvent& ev);
  oxf::TakeEventStatus onActivated(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMotorStopped(oxf::OMEvent& ev);
  oxf::TakeEventStatus onMotorRunning(oxf::OMEvent& ev);
  void enterService();
  void exitService();
  void enterOperational();
  void enterMotorRunning();
  void exitMotorRunning();

  std::int32_t lastSignal_ = -1;
  IOPI::IDigitalInput* signal_ = nullptr;
  std::unique_ptr<CThreadBreakDetection> detection_;

  oxf::OMComponentState root_{*this, "CLowerThreadObserver"};
  TOrState working_{*this, "Working", root_, &CLowerThreadObserver::onWorking};
  TLeafState locked_{*this, "Locked", working_, &CLowerThreadObserver::onLocked};
  TOrState service_{*this, "Service", working_, &CLowerThreadObserver::onService, &CLowerThreadObserver::enterService,
                    &CLowerThreadObserver::exitService};
  TLeafState idle_{*this, "Idle", service_, &CLowerThreadObserver::onIdle};
  TLeafState polling_{*this, "Polling", service_, &CLowerThreadObserver::onPolling,
                      &CLowerThreadObserver::pollServiceSignals};
  TOrState operational_{*this, "Operational", working_, &CLowerThreadObserver::onOperational,
                        &CLowerThreadObserver::enterOperational};
  TLeafState deactivated_{*this, "Deactivated", operational_, &CLowerThreadObserver::onDeactivated};
  TOrState activated_{*this, "Activated", operational_, &CLowerThreadObserver::onActivated};
  TLeafState motorStopped_{*this, "MotorStopped", activated_, &CLowerThreadObserver::onMotorStopped};
  TLeafState motorRunning_{*this, "MotorRunning", activated_, &CLowerThreadObserver::onMotorRunning,
                           &CLowerThreadObserver::enterMotorRunning, &CLowerThreadObserver::exitMotorRunning};
  TLeafState deinitialized_{*this, "Deinitialized", root_, nullptr};
};

}  // namespace LTOOM3
