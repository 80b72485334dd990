// A simulated stepper motor: the network node that the machine software finds
// as a stepper and whose value is the axis position in output units.
//
// The point simulates no time. A move is carried out step by step inside the
// call that starts it, every step published into the network at once, and
// its completion is reported before that call returns.
//
// Units. A position v and a quarter-step count q are related by
// q = floor(v x Reduction x 16 + 0.5) and v = q / 16 / Reduction; the phase
// (0 to 15, in quarter steps) of q is (q + SynchStep) mod 16. Ramp moves keep
// the position within [MinValue, MaxValue] silently while the phase turns on;
// snapping moves (quarter-step moves, step lists) put the position on the
// phase, the other electrical cycle when the nearer one lies beyond a limit.
//
// A step divisor the motor cannot make (it knows full, half and quarter
// steps) fails the move with a trace: ramps come from files and scripts.
//
// A move has ended when the call that makes it returns (a failed ramp too:
// it may have moved). A development hook, the move-end listener, is told the
// point then, before the move's completion is reported: whoever watches the
// motor learns every position it came to rest at, however the mover's
// thread is scheduled against the watcher's. Without one a move pays one
// load.
//
// Threads: the caller's. Every publication takes the network lock; the
// point's own state is not locked (one mover at a time). The listener is set
// from any thread and told on the mover's.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "emulator/pfe/io_points.h"
#include "io/iopi/stepper.h"
#include "io/iopi/stepper_ramp_single_step.h"
#include "io/iopi/stepper_ramp_strategy.h"

namespace PFE {

class CStepperOutputPoint final : public TSimNumericPoint<IOPI::IExtendedStepper>, public CInputExpression {
 public:
  static constexpr const char* kClassName = "StepperOutputPoint";
  // Step time per profile tick.
  static constexpr double kTimePerTick = 242.424242;
  // Entries of one list of a step-time profile.
  static constexpr std::size_t kMaxProfileEntries = 99;

  // Told each move's end, on the mover's thread; the point's position is
  // where the move left it.
  class IMoveEndListener {
   public:
    virtual void onMoveEnded(CStepperOutputPoint& point) = 0;

   protected:
    ~IMoveEndListener() = default;
  };

  // Step types of the snapping moves.
  enum EStepType : std::int32_t { eFullStep = 0, eHalfStep = 1, eQuarterStep = 2 };

  // Turns what a ramp strategy emits into moves of the point.
  class CStepperRampStrategyListener final : public IOPI::IStepperRampStrategy::IStepperRampCB {
   public:
    explicit CStepperRampStrategyListener(CStepperOutputPoint& point);

    void endBlock() override;
    void addDelay(std::int32_t /*us*/) override {}
    void invertDirection() override { forward_ = !forward_; }
    void beginBlock(std::int32_t repeat) override { repetitions_ = repeat; }
    void setCurrentTable(const IOPI::IStepperRampStrategy::TCurrentTable& /*table*/, std::uint16_t /*tableIdx*/,
                         const IOPI::IStepperRampStrategy* /*owner*/) override {
      tableSet_ = true;
    }
    void addStep(std::uint16_t us) override;
    void useCurrentTable(std::uint16_t /*tableIdx*/) override { tableUsed_ = true; }
    void useCurrentTableItemIndex(const std::uint32_t& itemIdx) override {
      pendingItemIndex_ = static_cast<std::int32_t>(itemIdx & 0xFU);
    }
    void setStepDivisor(std::uint16_t divisor) override { stepDivisor_ = divisor; }

   private:
    friend class CStepperOutputPoint;
    // Before a run: nothing pending, no divisor, no repetition, no table.
    void resetRun();
    // Quarter steps of one step in the current direction; 0 when the
    // divisor is one the motor cannot make (the run then fails).
    std::int32_t stepChange();

    CStepperOutputPoint& point_;
    bool tableSet_ = false;
    bool tableUsed_ = false;
    bool applySteps_ = true;
    bool forward_ = true;
    std::int32_t steps_ = 0;
    std::int32_t timeUs_ = 0;
    std::int32_t repetitions_ = 1;
    std::uint16_t stepDivisor_ = 0;
    std::int32_t pendingItemIndex_ = -1;
    // A step of a divisor the motor cannot make was emitted.
    bool badDivisor_ = false;
    IOPI::TStepperRampStrategyPtr strategy_;
    std::unique_ptr<IOPI::CStepperRampSingleStep> recorder_;
  };

  CStepperOutputPoint();
  ~CStepperOutputPoint() override;

  const char* getClassName() const override { return kClassName; }
  // The record, SynchStep, Reduction, InitialValue (or the stored value),
  // MinValue, MaxValue.
  void resolve() override;
  void registerPoints() override;

  // --- stepper operations ---
  // The move prepared last until the sensor shows the edge of the end
  // condition, then its ramp-down.
  bool doExecuteMotion(std::int32_t endCondition, IOPI::IDigitalInput* sensor,
                       IOPI::IStepper::IStepperMotionDoneCB* cb) override;
  // The move prepared last.
  bool doExecuteMotion(IOPI::IInterruptCB* cb) override;
  // steps > 0 forward, else backward (0 steps too).
  bool doPrepareMotion(std::int32_t steps, std::int32_t timeUs) override;
  void setMotionStrategy(const IOPI::TStepperRampStrategyPtr& strategy) override { strategy_ = strategy; }
  void setSensor(std::int32_t endCondition, IOPI::IDigitalInput* sensor) override;
  // The list's entries as full steps forward, repeat times over.
  bool runStepTimes(const IOPI::CStepTimeList& stepTimes, std::uint32_t repeat, IOPI::IInterruptCB* cb) override;

  // Snapping steps: with setPhase the position first snaps to `phase`; then
  // one step of the type per list entry, repetitions times over.
  void executeSteps(IOPI::IInterruptCB* cb, const IOPI::CStepTimeList& steps, std::int32_t stepType,
                    bool forward, std::uint32_t repetitions, bool setPhase, std::int32_t phase);

  // --- quarter-step moves ---
  // Stores the move; answers its quarter steps x 16.
  std::uint32_t prepareQuarterStepMove(std::uint16_t quarterSteps, std::int32_t mode, bool forward,
                                       std::uint16_t overrunSteps);
  bool setMotionDoneCB(IOPI::IInterruptCB* cb) {
    motionDoneCB_ = cb;
    return true;
  }
  // Runs the stored move: quarter steps on odd phases, for the last one and
  // in mode 2, else half steps; then the overrun forth and back; each step
  // only while the sensor's edge has not come.
  void executeQuarterStepMove();

  // --- step-time profiles ---
  // Acceleration times (first), deceleration times (second) and the constant
  // step time (timeUs); extends and lowers the motion-time table.
  void setStepTimeProfile(const IOPI::CMotionProfile& profile);
  // The time of a move of the quarter steps with the overrun; kind 1 only.
  std::uint32_t getMotionTime(std::uint32_t quarterSteps, std::int32_t kind, std::uint32_t overrunSteps);
  void setTimingValue(std::int32_t key, std::int32_t value) { timingValues_[key] = value; }

  // --- state, for whoever watches the motor ---
  double getPosition() { return evaluate(); }
  std::int32_t getPhase() const noexcept { return phase_; }
  const std::vector<std::uint32_t>& getMotionTimeTable() const noexcept { return motionTimes_; }
  // None (null) ends the telling; the listener must outlive any move that
  // may still be telling it.
  void setMoveEndListener(IMoveEndListener* listener) noexcept { moveEndListener_.store(listener); }

 private:
  struct SProfile {
    std::vector<std::uint16_t> accelerationTicks;
    std::vector<std::uint16_t> decelerationTicks;
    std::uint32_t accelerationSum = 0;
    std::uint32_t decelerationSum = 0;
    std::uint16_t constantTicks = 0;
    std::uint32_t constantTime = 0;
  };

  // Tells the move-end listener, if there is one.
  void moveEnded();
  // Quarter-step change of a ramp step: +-4, +-2, +-1 for divisor 1, 2, 4;
  // 0 for any other divisor.
  static std::int32_t quarterSteps(std::uint16_t divisor, bool forward) noexcept;
  // Turns the phase by the quarter steps and moves the position with it.
  void moveLimited(std::int32_t change);
  // Moves the position by the quarter steps within the limits and publishes.
  void publishLimited(std::int32_t change);
  // The phase by the given quarter steps, mod 16.
  void turnPhase(std::int32_t change) noexcept;
  // One snapping step of the type in the direction.
  void snappingStep(std::int32_t stepType, bool forward);
  // Puts the position on the current phase.
  void snapToPhase();
  // Reads the sensor; false once the watched edge came (and from then on).
  bool continueTest();
  // The edge of the mode between the two values.
  static bool isEdge(std::int32_t mode, bool previous, bool current) noexcept;
  // Reads the sensor as a level; a watching mode without one is a
  // programming error.
  static bool readSensor(std::int32_t mode, IOPI::IDigitalInput* sensor);

  // Guarded by the network lock through the publications, else the mover's.
  std::uint32_t SynchStep = 0;
  double Reduction = 0.0;
  double MinValue = 0.0;
  double MaxValue = 0.0;

  std::int32_t phase_ = 0;
  IOPI::TStepperRampStrategyPtr strategy_;

  IOPI::IDigitalInput* sensor_ = nullptr;
  std::int32_t edgeMode_ = 0;
  bool lastSensorValue_ = false;
  bool continue_ = false;

  std::int32_t remainingQuarterSteps_ = 0;
  std::int32_t quarterStepMode_ = 0;
  bool quarterStepForward_ = true;
  std::int32_t overrunSteps_ = 0;
  IOPI::IInterruptCB* motionDoneCB_ = nullptr;

  std::unique_ptr<SProfile> constantProfile_;
  std::uint16_t ticksPerStep_ = 0;
  std::uint32_t timePerStep_ = 0;
  std::uint16_t halfTicksPerStep_ = 0;
  std::uint32_t halfTimePerStep_ = 0;
  std::map<std::size_t, std::unique_ptr<SProfile>> profiles_;
  std::vector<std::uint32_t> motionTimes_;
  std::map<std::int32_t, std::int32_t> timingValues_;

  CStepperRampStrategyListener listener_;
  std::atomic<IMoveEndListener*> moveEndListener_{nullptr};
};

}  // namespace PFE
