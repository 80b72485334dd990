// The drive's hammer observer: frees a shaft that stands still in the
// window "UMS_ObserveHammer" while the drive runs forward at 100 rpm or
// more, by pulsing the motor or the brake.
//
// While observing (the drive asks for it), the shaft position is checked
// every TimeoutMs: a position unchanged inside the window starts the
// pulser; leaving the window stops it at once. Hammering longer than
// TimeoutHammerMs reports the drive blocked ("Blocked in HammerMode",
// condition item "MainDriveUnblocked" not fulfilled), once per such phase.
//
// Pulsers, chosen by the stored class name: "UMS_CPulseByFpga" writes the
// cycle to the FPGA's hammer registers and switches its hammer mode;
// "UMS_CPulseByBrake" pulses the brake and "UMS_CPulseByDigitalOut" any
// digital output (taking the drive's speed away while it pulses), each in
// cycles of IntervalMs, inactive for the first WeightMs, on ticks of 10 ms.
//
// Stored form "UMS_CHammerObserver" (nested in "UMS_CDrive"): "InUse",
// "TimeoutMs", "TimeoutHammerMs", "Pulser". Hammering is off when InUse is
// false, when no pulser is stored (or its class is unknown: traced), or
// when the pulser's points or "IO_MachinePosition" are missing.
//
// Threads: everything runs on the drive's thread; the window messages reach
// it through its receiver there.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "machine/ccvi/msg_ccv_condition_item_state_changed.h"
#include "maindrive/ums/stored_configs.h"
#include "maindrive/umsi/position_window_msgs.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "platform/oxf/om_thread.h"
#include "serialization/seri/global_factory.h"
#include "system/sym/state_table.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalOutput;
class IMachinePosition;
}  // namespace IOPI

namespace UMS {

class CDrive;

// What pulses the shaft, with its cycle: IntervalMs long, inactive for the
// first WeightMs of it.
class IPulser : public AStoredObject {
 public:
  using AStoredObject::AStoredObject;

  // Finds the points; false when one is missing.
  virtual bool initialize() = 0;
  virtual void start() = 0;
  virtual void stop() = 0;
  void setDrive(CDrive* drive) noexcept { drive_ = drive; }
  // The subclass's keys, then "IntervalMs", "WeightMs".
  void describe(SERI::ISerContext& context) override;

  std::uint32_t getIntervalMs() const noexcept { return intervalMs_; }
  std::uint32_t getWeightMs() const noexcept { return weightMs_; }

 protected:
  virtual void describeOwn(SERI::ISerContext& /*context*/) {}

  CDrive* drive_ = nullptr;
  std::uint32_t intervalMs_ = 43;
  std::uint32_t weightMs_ = 15;
};

// The FPGA pulses: the cycle goes to its registers once, in its ticks.
class CPulseByFpga final : public IPulser {
 public:
  static constexpr const char* kClassName = "UMS_CPulseByFpga";
  CPulseByFpga() : IPulser(kClassName) {}

  // x ms in the FPGA's ticks.
  static constexpr std::uint32_t toFpgaTicks(std::uint32_t ms) noexcept { return (ms * 66000u) >> 12; }
  bool initialize() override;
  void start() override;
  void stop() override;

 private:
  IOPI::IDigitalOutput* enable_ = nullptr;
};

// Pulses an output on ticks of 10 ms. Its timer is made when it first
// starts, on the thread that runs it (a pulser is read without a runtime).
class ATickPulser : public IPulser {
 public:
  static constexpr std::uint32_t kTickMs = 10;
  explicit ATickPulser(const char* className);
  ~ATickPulser() override;

  void onTick();

 protected:
  void startTicks();
  void stopTicks();
  virtual void setActive(bool active) = 0;

 private:
  class CTicker;

  std::unique_ptr<CTicker> ticker_;
  std::uint32_t phase_ = 0;
};

class CPulseByBrake final : public ATickPulser {
 public:
  static constexpr const char* kClassName = "UMS_CPulseByBrake";
  CPulseByBrake() : ATickPulser(kClassName) {}

  bool initialize() override;
  void start() override;
  void stop() override;

 protected:
  void setActive(bool active) override;

 private:
  IOPI::IDigitalOutput* brake_ = nullptr;
};

// Pulses the named output between its range's ends; the drive takes its
// speed away meanwhile.
class CPulseByDigitalOut final : public ATickPulser {
 public:
  static constexpr const char* kClassName = "UMS_CPulseByDigitalOut";
  CPulseByDigitalOut() : ATickPulser(kClassName) {}

  bool initialize() override;
  void start() override;
  void stop() override;
  const std::string& getOutputName() const noexcept { return outputName_; }

 protected:
  // "DigitalOut".
  void describeOwn(SERI::ISerContext& context) override;
  void setActive(bool active) override;

 private:
  std::string outputName_;
  IOPI::IDigitalOutput* output_ = nullptr;
};

// "UMS_CHammerObserver" as a plain object: its keys and the pulser it
// makes while it is read, which it owns.
class CHammerObserverConfiguration final : public AStoredObject, public SERI::IComplexTypeFactory {
 public:
  static constexpr const char* kClassName = "UMS_CHammerObserver";

  // A "UMS_CPulseByDigitalOut" is given the drive.
  explicit CHammerObserverConfiguration(CDrive* drive = nullptr) : AStoredObject(kClassName), drive_(drive) {}
  ~CHammerObserverConfiguration() override;
  CHammerObserverConfiguration(const CHammerObserverConfiguration&) = delete;
  CHammerObserverConfiguration& operator=(const CHammerObserverConfiguration&) = delete;

  // The pulser by its class name (an unknown one is traced: none).
  IComplexType* create(const std::string& className) override;
  // "InUse", "TimeoutMs", "TimeoutHammerMs", "Pulser".
  void describe(SERI::ISerContext& context) override;
  // The stored pulser, or null.
  IPulser* getPulser() const noexcept;
  void setDrive(CDrive* drive) noexcept { drive_ = drive; }

  bool InUse = false;
  std::uint32_t TimeoutMs = 50;
  std::uint32_t TimeoutHammerMs = 3000;

 private:
  CDrive* drive_;
  // Made by `create` only, so an IPulser when set.
  IComplexType* pulser_ = nullptr;
};

class CHammerObserver final
    : public oxf::OMReactive,
      public UMSI::CMsgUMSPositionWindowReached::CMsgUMSPositionWindowReachedReceiver,
      public MSGI::CMsgTimerReceiver,
      public TConfigured<CHammerObserverConfiguration>,
      public CCVI::CMsgCCVConditionItemStateChanged::CMsgCCVConditionItemStateChangedSender {
 public:
  static constexpr const char* kClassName = CHammerObserverConfiguration::kClassName;
  static constexpr const char* kWindowName = "UMS_ObserveHammer";
  static constexpr std::int32_t kMainDriveUnblockedItem = 37;
  enum : oxf::OMEventId {
    toStartObserve_CHammerObserver_Event = 31000,
    toStopObserve_CHammerObserver_Event = 31001,
    toTimer_CHammerObserver_Event = 31002,
    toWindowLeave_CHammerObserver_Event = 31003,
  };

  // The drive and thread are those it will pulse and run on.
  CHammerObserver(CDrive* drive, oxf::OMThread* thread);
  ~CHammerObserver() override;

  // Readies the position point and the pulser (hammering goes off when
  // either is missing) and starts the behaviour when InUse was stored.
  void initialize();
  void startObserve();
  void stopObserve();
  bool isObserving() const noexcept { return observe_.isActive(); }
  bool isHammering() const noexcept { return hammer_.isActive(); }

  // The pulser by its class name (an unknown one is traced: none).
  IComplexType* create(const std::string& className) { return config_.create(className); }

  void onCMsgUMSPositionWindowReached(UMSI::CMsgUMSPositionWindowReached& message) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

  bool isInUse() const noexcept { return config_.InUse; }
  IPulser* getPulser() const noexcept { return config_.getPulser(); }
  TCSI::CTraceSource& getTraceSource() noexcept { return traceSource_; }

 private:
  using TLeaf = SYM::TLeaf<CHammerObserver>;
  using TComposite = SYM::TComposite<CHammerObserver>;

  void raise(oxf::OMEventId id);
  // The shaft stands inside the window since the last check.
  bool isBlocked();
  void reportBlocked();

  oxf::TakeEventStatus onDeactivated(oxf::OMEvent& ev);
  oxf::TakeEventStatus onObserve(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onHammer(oxf::OMEvent& ev);
  oxf::TakeEventStatus onHammerTimeOut(oxf::OMEvent& ev);
  void enterObserve();
  void exitObserve();
  void enterIdle();
  void exitIdle();
  void enterHammer();
  void exitHammer();
  void enterHammerTimeOut();

  TCSI::CTraceSource& traceSource_;
  bool inWindow_ = false;
  std::int32_t lastPosition_ = 0;
  IOPI::IMachinePosition* position_ = nullptr;

  oxf::OMComponentState root_{*this, "CHammerObserver"};
  TLeaf deactivated_{*this, "deactivated", root_, &CHammerObserver::onDeactivated};
  TComposite observe_{*this, "observe", root_, &CHammerObserver::onObserve, &CHammerObserver::enterObserve,
                      &CHammerObserver::exitObserve};
  TLeaf idle_{*this, "Idle", observe_, &CHammerObserver::onIdle, &CHammerObserver::enterIdle,
              &CHammerObserver::exitIdle};
  TLeaf hammer_{*this, "Hammer", observe_, &CHammerObserver::onHammer, &CHammerObserver::enterHammer,
                &CHammerObserver::exitHammer};
  TLeaf hammerTimeOut_{*this, "HammerTimeOut", observe_, &CHammerObserver::onHammerTimeOut,
                       &CHammerObserver::enterHammerTimeOut};
};

}  // namespace UMS
