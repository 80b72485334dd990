// The main drive: turns signed speed requests for the upper main shaft into
// the motor's outputs, the DAC value ("aoMainMotor"), the direction, the
// brake and the low-speed marker.
//
// The drive decides from the old and the new request whether to start,
// accelerate, brake, stop or reverse. A reversal is a timed sequence of
// 300 ms (100 ms without speed, 150 ms braked while the direction output
// changes, 50 ms released) before the speed is applied again; the direction
// is unknown after start-up, so the first start runs it too. Braking holds
// the new speed and the brake until the measured speed ("diSpeed2") has come
// down to the target within the tolerance. Accelerations are taken only
// while running without hammering: in `Hammer`, `postHammer` and `braking`
// they are dropped, and `postHammer` and `braking` apply the target when
// they end.
//
// A speed becomes a DAC value through a two-range calibration held in the
// parameter set "SRC_CALIBRATION_SPEED": from LowSpeedMax up
// ((s - LowSpeedMax) * F + O) / D in unsigned 32-bit arithmetic, below it
// D55 + ((s - 55) * 100 + 50) / RpmPerBit, signed, with the low-speed output
// set. Every speed is first limited to MaxSpeed, so a MaxSpeed of 0 makes
// every DAC value 0.
//
// Threads: everything runs on the main-drive manager's thread. The internal
// events are raised by the drive itself and taken inside the raising call;
// its timer, its state time-outs and the power-down callback arrive on that
// thread too.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/msgi/timer_cb_mgr.h"
#include "parameters/pari/param_messages.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "sensors/pdoi/power_down_observer.h"
#include "maindrive/ums/stored_configs.h"
#include "serialization/seri/complex_type.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IAnalogOutput;
class IDigitalInput;
class IDigitalOutput;
}  // namespace IOPI
namespace PARI {
class CPublicParamSetPacker;
}

namespace UMS {

class CBrakeObserver;
class CBrakePWM;
class CHammerObserver;
class CPositionController;
class CSpeedRamp;

class CDrive final : public oxf::OMReactive,
                     public TConfigured<CDriveConfiguration>,
                     public MSGI::CMsgTimerReceiver,
                     public PDOI::IPowerDownCB,
                     public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender {
 public:
  static constexpr const char* kSourceFile = "ums/defaultconfig/cdrive";
  static constexpr const char* kClassName = "UMS_CDrive";
  static constexpr const char* kCalibrationSetName = "SRC_CALIBRATION_SPEED";

  enum EDirectionChange : std::int32_t {
    eDirectionChangeStop = 0,
    eDirectionChangeRun = 1,
    eDirectionChangeAgain = 2,
  };
  enum : oxf::OMEventId {
    toSpeed_CDrive_Event = 31000,
    toStartAcc_CDrive_Event = 31001,
    toStartBrake_CDrive_Event = 31002,
    toStartChangeDir_CDrive_Event = 31003,
    toStartDrive_CDrive_Event = 31004,
    toStartHammer_CDrive_Event = 31005,
    toStopDrive_CDrive_Event = 31006,
    toStopHammer_CDrive_Event = 31007,
    toTimer_CDrive_Event = 31008,
  };
  // Phases of a direction change, in ms.
  static constexpr std::uint32_t kPreChangeDirMs = 100;
  static constexpr std::uint32_t kChangeDirMs = 150;
  static constexpr std::uint32_t kPostChangeDirMs = 50;
  static constexpr std::uint32_t kPostHammerMs = 100;
  static constexpr std::uint32_t kPulseLength = 103;

  using SConfiguration = SDriveValues;


  explicit CDrive(oxf::OMThread* thread);
  ~CDrive() override;

  // ---- life cycle (the manager's phases) ----
  void setPositionController(CPositionController* controller) noexcept { positionController_ = controller; }
  // Ramp, hammer observer, brake PWM and brake observer. True.
  bool createParts();
  // Loads "UMS_CDrive" (with the companions' nested objects, which must
  // exist) and the calibration set; true when both loaded and every value
  // is one the drive can use (else a trace names the key).
  bool readConfiguration();
  // Opens the points and starts the companions; a missing required point
  // confirms a fatal error on the token.
  void initialize(SYMI::TConfirmationTokenPtr token);
  // The drive runs on a working thread, never on the framework's main
  // thread (assertion).
  bool startBehavior() override;

  // ---- the position controller's requests ----
  // Signed rpm (negative backward, 0 stop); ramp in rpm per 20 ms, 0 and 1
  // meaning none. Answers 0.
  std::int32_t setSpeed(std::int32_t speed, std::uint32_t ramp);
  // The ramp's speed while it runs, else the target.
  std::uint32_t getCurrentSpeed() const;

  // ---- the companions' calls ----
  void startHammer();
  void stopHammer();
  void setReferenceSpeed(std::uint32_t speed);
  bool isLowSpeedLowCurrentActive() const noexcept { return lowCurrentLowSpeed_; }
  std::uint32_t speedToDac(std::uint32_t speed);

  // ---- power-down ----
  std::uint32_t getPriority() override { return 5; }
  oxf::OMThread* getThread() override { return getReactiveThread(); }
  void onPowerDown() override;

  // ---- timer ----
  void onTimeout(MSGI::CMsgTimer& message) override;

  // ---- state, for the manager and the tests ----
  const SConfiguration& getConfiguration() const noexcept { return config_.values; }
  std::uint32_t getTargetSpeed() const noexcept { return target_; }
  std::int32_t getDirection() const noexcept { return direction_; }
  std::uint32_t getReferenceSpeed() const noexcept { return reference_; }
  bool isBrakeUsable() const noexcept { return brakeUsable_; }
  bool isLowSpeedOutputActive() const noexcept { return lowSpeedActive_; }
  std::int32_t getDirectionChangeFollowUp() const noexcept { return followUp_; }
  CSpeedRamp* getRamp() const noexcept { return ramp_.get(); }
  CHammerObserver* getHammerObserver() const noexcept { return hammer_.get(); }
  CBrakePWM* getBrakePWM() const noexcept { return brakePwm_.get(); }
  CBrakeObserver* getBrakeObserver() const noexcept { return brakeObserver_.get(); }
  PARI::CPublicParamSetPacker* getCalibration() const noexcept { return calibration_.get(); }
  TCSI::CTraceSource& getTraceSource() noexcept { return traceSource_; }
  std::int32_t getSpeedDacObservable() const noexcept { return speedDac_.value; }
  std::int32_t getSpeedRefObservable() const noexcept { return speedRef_.value; }
  // The name of the innermost active state ("CDrive_noHammer"), "" before
  // the start.
  std::string getActiveLeafName() const;

 private:
  using TLeaf = SYM::TLeaf<CDrive>;
  using TComposite = SYM::TComposite<CDrive>;
  // `endChangeDir` leaves at once through its completion transition.
  class CEndChangeDir final : public oxf::OMLeafState {
   public:
    CEndChangeDir(CDrive& owner, oxf::OMOrState& parent) : OMLeafState("endChangeDir", parent), owner_(owner) {}

   protected:
    void entry() override;
    oxf::TakeEventStatus completion() override;

   private:
    CDrive& owner_;
  };

  void raise(oxf::OMEventId id);
  bool isSpeedWithinTolerance();
  // The target plus BrakeTolerance percent of it (unsigned 32-bit).
  std::uint32_t toleratedSpeed() const noexcept;
  void changeSpeed();
  void resetSpeed();
  void applySpeed();
  void stopDrive(bool applyBrake);
  void setDirectionOutput();
  void setBrake(std::uint32_t value);
  void setDac(std::uint32_t value);
  // The selected low-speed output.
  IOPI::IDigitalOutput* lowSpeedOutput() const noexcept;
  std::int32_t calibrationValue(std::int32_t id) const;

  // States.
  oxf::TakeEventStatus onStopped(oxf::OMEvent& ev);
  oxf::TakeEventStatus onRunning(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onNoHammer(oxf::OMEvent& ev);
  oxf::TakeEventStatus onHammer(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPostHammer(oxf::OMEvent& ev);
  oxf::TakeEventStatus onBraking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onChangeDirection(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPreChangeDir(oxf::OMEvent& ev);
  oxf::TakeEventStatus onChangeDir(oxf::OMEvent& ev);
  oxf::TakeEventStatus onPostChangeDir(oxf::OMEvent& ev);
  void enterRunning();
  void exitRunning();
  void enterIdle();
  void exitIdle();
  void enterHammer();
  void enterPostHammer();
  void exitPostHammer();
  void enterBraking();
  void exitBraking();
  void enterChangeDirection();
  void enterPreChangeDir();
  void enterChangeDir();
  void enterPostChangeDir();

  TCSI::CTraceSource traceSource_{"UMS_CDrive", TCSI::eTraceWarning};
  TCSI::CObservableLong speedDac_{"Speed DAC", traceSource_, 0};
  TCSI::CObservableLong speedRef_{"Speed Ref (rpm)", traceSource_, 0};

  std::uint32_t target_ = 0;
  std::int32_t direction_ = -1;
  std::uint32_t rampStep_ = 0;
  std::uint32_t speedAtRequest_ = 0;
  std::uint32_t reference_ = 0;
  bool hammerAllowed_ = false;
  bool brakeUsable_ = false;
  bool lowSpeedActive_ = false;
  bool lowCurrentLowSpeed_ = false;
  std::int32_t followUp_ = eDirectionChangeRun;

  CPositionController* positionController_ = nullptr;
  std::unique_ptr<PARI::CPublicParamSetPacker> calibration_;
  std::unique_ptr<CSpeedRamp> ramp_;
  std::unique_ptr<CHammerObserver> hammer_;
  std::unique_ptr<CBrakePWM> brakePwm_;
  std::unique_ptr<CBrakeObserver> brakeObserver_;

  IOPI::IDigitalOutput* directionOut_ = nullptr;
  IOPI::IDigitalOutput* brakeOut_ = nullptr;
  IOPI::IAnalogOutput* dacOut_ = nullptr;
  IOPI::IDigitalInput* speedIn_ = nullptr;
  IOPI::IDigitalOutput* speedLowOut_ = nullptr;
  IOPI::IDigitalOutput* lowSpeedHighCurrentOut_ = nullptr;

  oxf::OMComponentState root_{*this, "CDrive"};
  TLeaf stopped_{*this, "stopped", root_, &CDrive::onStopped};
  TComposite running_{*this, "running", root_, &CDrive::onRunning, &CDrive::enterRunning, &CDrive::exitRunning};
  TComposite idle_{*this, "idle", running_, &CDrive::onIdle, &CDrive::enterIdle, &CDrive::exitIdle};
  TLeaf noHammer_{*this, "noHammer", idle_, &CDrive::onNoHammer};
  TLeaf hammer_state_{*this, "Hammer", idle_, &CDrive::onHammer, &CDrive::enterHammer};
  TLeaf postHammer_{*this, "postHammer", idle_, &CDrive::onPostHammer, &CDrive::enterPostHammer,
                    &CDrive::exitPostHammer};
  TLeaf braking_{*this, "braking", running_, &CDrive::onBraking, &CDrive::enterBraking, &CDrive::exitBraking};
  TComposite changeDirection_{*this, "changeDirection", root_, &CDrive::onChangeDirection,
                              &CDrive::enterChangeDirection};
  TLeaf preChangeDir_{*this, "preChangeDir", changeDirection_, &CDrive::onPreChangeDir,
                      &CDrive::enterPreChangeDir};
  TLeaf changeDir_{*this, "changeDir", changeDirection_, &CDrive::onChangeDir, &CDrive::enterChangeDir};
  TLeaf postChangeDir_{*this, "postChangeDir", changeDirection_, &CDrive::onPostChangeDir,
                       &CDrive::enterPostChangeDir};
  CEndChangeDir endChangeDir_{*this, changeDirection_};
};

}  // namespace UMS
