// The drive's brake while it brakes, and the watch over the brake's heat.
//
// `CBrakePWM` applies the brake output either continuously (100 percent) or
// as a pulse-width-modulated signal counted in 10 ms ticks: a phase lasts one
// tick more than its count, so `BrakeOn` lasts on ticks + 1 and `BrakeOff`
// 11 - on ticks, 120 ms per cycle. Every tick spent in `BrakeOn` is reported
// to the brake observer; the continuous brake runs no timer and reports
// nothing.
//
// `CBrakeObserver` sums the reported brake-on time per second in a ring of
// slots and, once a second, over the last ObservingTimeS seconds. A sum
// above MaxBrakeTimeMs reports the main drive as blocked by over-heat once;
// every drive-state message reports it again while it lasts, and a sum at or
// below the limit re-arms the report.
//
// Threads: both run on the drive's thread. The observer's tick and its
// drive-state handler are message callbacks there, and the PWM reports from
// its own tick there, so the slots need no lock.
#pragma once

#include <array>
#include <cstdint>

#include "core/msgi/timer_cb_mgr.h"
#include "maindrive/ums/stored_configs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalOutput;
}

namespace UMS {

class CBrakeObserver;

class CBrakePWM final : public oxf::OMReactive, public MSGI::CMsgTimerReceiver {
 public:
  enum : oxf::OMEventId {
    toStartBrake_CBrakePWM_Event = 31000,
    toStopBrake_CBrakePWM_Event = 31001,
    toTimer_CBrakePWM_Event = 31002,
  };
  static constexpr std::int32_t kCycleTicks = 10;
  static constexpr std::uint32_t kTickMs = 10;

  explicit CBrakePWM(oxf::OMThread* thread);
  ~CBrakePWM() override;

  // Both may be null.
  void setOutput(IOPI::IDigitalOutput* output) noexcept { output_ = output; }
  void setObserver(CBrakeObserver* observer) noexcept { observer_ = observer; }

  // On ticks := dutyPercent / 10.
  void start(std::int32_t dutyPercent);
  void stop();
  bool isBraking() const noexcept { return braking_.isActive(); }

  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  using TLeaf = SYM::TLeaf<CBrakePWM>;
  using TComposite = SYM::TComposite<CBrakePWM>;

  void raise(oxf::OMEventId id);
  void setBrake(std::uint32_t value);
  // The countdown of a tick; true when the phase ends.
  bool countDown();
  oxf::TakeEventStatus onNotBraking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBraking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBrakeOn(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBrakeOff(oxf::OMEvent& ev);
  void enterBraking();
  void exitBraking();
  void enterBrakeOn();
  void exitBrakeOn();
  void enterBrakeOff();

  std::int32_t onTicks_ = kCycleTicks;
  std::int32_t remaining_ = 0;
  IOPI::IDigitalOutput* output_ = nullptr;
  CBrakeObserver* observer_ = nullptr;

  oxf::OMComponentState root_{*this, "CBrakePWM"};
  TLeaf notBraking_{*this, "NotBraking", root_, &CBrakePWM::onNotBraking};
  TComposite braking_{*this, "Braking", root_, &CBrakePWM::onBraking, &CBrakePWM::enterBraking,
                      &CBrakePWM::exitBraking};
  TLeaf brakeOn_{*this, "BrakeOn", braking_, &CBrakePWM::onBrakeOn, &CBrakePWM::enterBrakeOn,
                 &CBrakePWM::exitBrakeOn};
  TLeaf brakeOff_{*this, "BrakeOff", braking_, &CBrakePWM::onBrakeOff, &CBrakePWM::enterBrakeOff};
};

class CBrakeObserver final : public MSGI::CMsgTimerReceiver,
                             public UMSI::CMsgUMSDriveState::CMsgUMSDriveStateReceiver,
                             public TConfigured<CBrakeObserverConfiguration> {
 public:
  static constexpr const char* kClassName = CBrakeObserverConfiguration::kClassName;
  static constexpr std::int32_t kSlotCount = CBrakeObserverConfiguration::kMaxObservingTimeS;
  static constexpr std::uint32_t kTickMs = 1000;

  // Starts the one-second tick.
  CBrakeObserver();
  ~CBrakeObserver() override;

  void addBrakeTime(std::int32_t ms);
  // Whether the configuration read is one the observer can use (else a
  // trace names the key).
  bool checkConfiguration();

  void onTimeout(MSGI::CMsgTimer& message) override;
  void onCMsgUMSDriveState(UMSI::CMsgUMSDriveState& message) override;

  bool isOverHeated() const noexcept { return overHeated_; }
  std::int32_t getBrakeTime() const noexcept { return brakeTime_.value; }
  const CBrakeObserverConfiguration& getConfiguration() const noexcept { return config_; }

 private:
  void reportOverheat();

  TCSI::CTraceSource traceSource_{"UMS_CBrakeObserver", TCSI::eTraceWarning};
  TCSI::CObservableLong brakeTime_{"BrakeTime (ms/ObsTime)", traceSource_, 0};
  std::array<std::int32_t, kSlotCount> slots_{};
  std::int32_t current_ = 0;
  bool overHeated_ = false;
};

}  // namespace UMS
