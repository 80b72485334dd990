// The main motor's current observer: samples "aiMainMotorCurrent" every
// 100 ms (10 ms while over-current control is on), converts it to mA,
// publishes the mean of the last ten samples as parameter 320 `VYX_CURRENT`
// when it moved by more than 50 mA, and guards against over-current.
//
// A single sample above the limit (OverCurrentSlowMA while the drive marks
// the low-current low-speed range, else OverCurrentFastMA) starts the
// warm-up; when the current stays high for WarmUpTimeMs the drive is
// reported blocked ("Current overflow or Overheat", condition item 37 not
// fulfilled), and every drive start reports it again until the current has
// stayed normal for CoolDownTimeMs. The conversion is
// FactorM * mV / 1000 + offset with a negative FactorM: a raw value of 0
// reads as a large current.
//
// Its `CPowerEvaluator` turns the published current and the shaft speed
// (parameter 158) into the motor's mechanical power every 2 s, published as
// parameter 152 `SRC_MAIN_MOTOR_POWER` when it moved by more than 0.1 W.
//
// Threads: everything runs on the main-drive manager's thread, both timers'
// ticks and the message handlers included.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "core/msgi/timer_cb_mgr.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/ums/stored_configs.h"
#include "maindrive/umsi/drive_command_msgs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"

namespace IOPI {
class IAnalogInput;
}

namespace UMS {

class CDrive;

class CCurrentObserver : public oxf::OMReactive,
                         public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                         public TConfigured<CCurrentObserverConfiguration>,
                         public UMSI::CMsgUMSOverCurrentControl::CMsgUMSOverCurrentControlReceiver,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public MSGI::CMsgTimerReceiver,
                         public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
 public:
  class CPowerEvaluator;

  static constexpr const char* kSourceFile = "ums/defaultconfig/ccurrentobserver";
  static constexpr const char* kClassName = CCurrentObserverConfiguration::kClassName;
  enum : oxf::OMEventId {
    toCurrentOk_CCurrentObserver_Event = 31000,
    toOverCurrent_CCurrentObserver_Event = 31001,
    toStartDrive_CCurrentObserver_Event = 31002,
  };
  static constexpr std::uint32_t kSamplingMs = 100;
  static constexpr std::uint32_t kFastSamplingMs = 10;
  static constexpr std::int32_t kRingSize = 10;
  static constexpr std::int32_t kPublishStepMA = 50;

  using SConfiguration = SCurrentValues;


  // The drive is asked which limit applies (may be null: the fast one).
  CCurrentObserver(CDrive* drive, oxf::OMThread* thread);
  ~CCurrentObserver() override;

  // Makes the power evaluator, whose configuration is nested in this one.
  bool resolveRelations();
  // Loads "UMS_CCurrentObserverConfig"; false when it could not be loaded
  // or holds a value the observer cannot use (a trace names the key).
  bool readConfiguration();
  // Opens the input (when there is one), starts the statechart, the power
  // evaluator and the sampling.
  void initialize(SYMI::TConfirmationTokenPtr token);

  // One raw value of the input.
  virtual void onCurrentSample(std::uint32_t raw);
  // The State 1 of a drive-state message is a drive start.
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;
  void onCMsgUMSOverCurrentControl(UMSI::CMsgUMSOverCurrentControl& message) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  void toCurrentOk() { raise(toCurrentOk_CCurrentObserver_Event); }
  void toOverCurrent() { raise(toOverCurrent_CCurrentObserver_Event); }
  void toStartDrive() { raise(toStartDrive_CCurrentObserver_Event); }

  // ---- state, for the tests ----
  const SConfiguration& getConfiguration() const noexcept { return config_.values; }
  CPowerEvaluator* getPowerEvaluator() const noexcept { return evaluator_.get(); }
  std::int32_t getPublishedCurrent() const noexcept { return published_; }
  std::int32_t getCurrent() const noexcept { return current_; }
  std::int32_t getCurrentAdcMv() const noexcept { return adcMv_.value; }
  bool isWarmingUp() const noexcept { return warmUp_.isActive(); }
  bool isOverCurrent() const noexcept { return overCurrentException_.isActive(); }
  bool isCoolingDown() const noexcept { return coolDown_.isActive(); }

 private:
  using TLeaf = SYM::TLeaf<CCurrentObserver>;
  using TComposite = SYM::TComposite<CCurrentObserver>;

  void raise(oxf::OMEventId id);
  void reportOverCurrent();
  void restartSampling(std::uint32_t periodMs);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWarmUp(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOverCurrentException(oxf::OMEvent& ev);
  oxf::TakeEventStatus onOverCurrent(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCoolDown(oxf::OMEvent& ev);
  void enterWarmUp();
  void enterCoolDown();

  CDrive* drive_;
  IOPI::IAnalogInput* input_ = nullptr;
  std::unique_ptr<CPowerEvaluator> evaluator_;
  std::array<std::int32_t, kRingSize> ring_{};
  std::int32_t writeIndex_ = 0;
  std::int32_t published_ = 0;
  std::int32_t current_ = 0;
  TCSI::CObservableLong adc_;
  TCSI::CObservableLong adcMv_;
  TCSI::CObservableLong milliAmperes_;

  oxf::OMComponentState root_{*this, "CCurrentObserver"};
  TLeaf idle_{*this, "idle", root_, &CCurrentObserver::onIdle};
  TLeaf warmUp_{*this, "warmUp", root_, &CCurrentObserver::onWarmUp, &CCurrentObserver::enterWarmUp};
  TComposite overCurrentException_{*this, "overCurrentException", root_,
                                   &CCurrentObserver::onOverCurrentException};
  TLeaf overCurrent_{*this, "overCurrent", overCurrentException_, &CCurrentObserver::onOverCurrent};
  TLeaf coolDown_{*this, "coolDown", overCurrentException_, &CCurrentObserver::onCoolDown,
                  &CCurrentObserver::enterCoolDown};
};

class CCurrentObserver::CPowerEvaluator final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                                                public TConfigured<CPowerEvaluatorConfiguration>,
                                                public MSGI::CMsgTimerReceiver {
 public:
  static constexpr const char* kClassName = CPowerEvaluatorConfiguration::kClassName;
  static constexpr std::uint32_t kEvaluationMs = 2000;

  CPowerEvaluator();
  ~CPowerEvaluator() override;

  void start(std::int32_t value);
  void addSample(std::int32_t milliAmperes);
  void evaluate();
  void stop();

  void onTimeout(MSGI::CMsgTimer& message) override;

  double getPower() const noexcept { return power_; }
  std::int32_t getCurrentSum() const noexcept { return currentSum_; }
  std::int32_t getSampleCount() const noexcept { return sampleCount_; }

 private:
  std::int32_t currentSum_ = 0;
  std::int32_t sampleCount_ = 1;
  double power_ = 0;
  TCSI::CObservableFloat powerObservable_;
};

}  // namespace UMS
