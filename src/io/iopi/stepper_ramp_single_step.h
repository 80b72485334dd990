// The step recorder of a stepper point: it runs a ramp strategy against a
// move, writes down every single step the strategy emits, and plays them back
// one by one, with the coil-current table position and value of each.
//
// A record is one motor step: the table in force, the direction, the step
// divisor, a forced table position (none: negative), the step time (µs until
// the next step, at most 65535) and a pause (µs waited out after the step
// time without stepping, for pauses that the step time cannot hold). A pause
// before the first step is the lead pause. Blocks are written out: a block
// of 3 steps repeated 4 times is 12 records, and a pause that opens a
// repeated block comes again before each repetition.
//
// A move is refused, with an error line on the trace source "IOPI" and an
// empty recording, when it could not be played as the strategy meant it:
// more steps than the recorder holds (4000), a step without a table or a step
// divisor, a table size and divisor without a stride (below), a forced
// position or table index outside what exists, or a recording whose steps
// do not add up to the move (repeat counts of nested blocks that never
// reached the recorder). A strategy that leaves steps over is no refusal:
// `start` answers false and the recording stays playable.
//
// Table strides (positions advanced per step), by table size and divisor:
//   size 8: divisor 1 -> 2, 2 -> 1;  size 16: 1 -> 4, 2 -> 2, 4 -> 1;
//   size 32: 1 -> 8, 2 -> 4, 4 -> 2, 8 -> 1.
// Forward steps add the stride, backward steps subtract it, wrapping within
// the table.
//
// The recording is a fixed array inside the recorder (about 100 KiB: keep
// recorders on the heap); nothing is allocated while recording or playing.
// One thread at a time.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "io/iopi/stepper_ramp_strategy.h"

namespace IOPI {

class CStepperRampSingleStep final : public IStepperRampStrategy::IStepperRampCB {
 public:
  static constexpr std::int32_t kMaxSteps = 4000;

  struct SStepRecord {
    const IStepperRampStrategy::TCurrentTable* table = nullptr;
    bool forward = true;
    std::uint16_t stepDivisor = 0;
    std::int16_t forcedItemIndex = -1;
    std::uint16_t timeUs = 0;
    std::uint32_t pauseUs = 0;
  };

  CStepperRampSingleStep() = default;
  CStepperRampSingleStep(const CStepperRampSingleStep&) = delete;
  CStepperRampSingleStep& operator=(const CStepperRampSingleStep&) = delete;

  // Resets, keeps the strategy (and so its tables) and records the move of
  // |steps| steps (the sign gives the direction) within the budget. True when
  // the strategy consumed exactly the move; false for none, for steps left
  // over (the recording stays) and for a refused move (nothing recorded).
  bool start(const TStepperRampStrategyPtr& strategy, std::int32_t steps, std::int32_t timeUs);

  // Plays the next step: itemIndex (the caller's table position, kept
  // between calls) moves on, value becomes the table's entry there, timeUs
  // the step time; then `getPauseUs` tells the pause after it. When all steps
  // are played: false, and value the holding entry of the last table in
  // force at itemIndex (0 without a table).
  bool nextStep(std::int32_t& itemIndex, std::int32_t& value, std::uint16_t& timeUs);
  // When an end condition fires: playback goes on with the part of the
  // deceleration that starts at the current speed (the last record whose
  // step time is not longer than the current one's). Never moves backwards.
  void jumpToDeceleration();

  // The pause after the step played last (0 before the first).
  std::uint32_t getPauseUs() const noexcept;
  // The pause before the first step.
  std::uint32_t getLeadPauseUs() const noexcept { return leadPauseUs_; }
  std::int32_t getCount() const noexcept { return count_; }
  // A record; an index outside the recording is an impossible request.
  const SStepRecord& getRecord(std::int32_t index) const;

  void endBlock() override;
  void addDelay(std::int32_t us) override;
  void invertDirection() override;
  void beginBlock(std::int32_t repeat) override;
  void setCurrentTable(const IStepperRampStrategy::TCurrentTable& table, std::uint16_t tableIdx,
                       const IStepperRampStrategy* owner) override;
  void addStep(std::uint16_t us) override;
  void useCurrentTable(std::uint16_t tableIdx) override;
  void useCurrentTableItemIndex(const std::uint32_t& itemIdx) override;
  void setStepDivisor(std::uint16_t divisor) override;

 private:
  // A block open on the recorder; a table selection may open one inside
  // another.
  struct SBlock {
    std::int32_t start = 0;
    std::int32_t repeat = 0;
    // Pauses emitted in the block before its first step.
    std::uint32_t leadPauseUs = 0;
  };
  static constexpr std::int32_t kMaxBlockDepth = 8;

  void reset();
  // Notes the first reason for refusing the move; recording stops there.
  void refuse(const std::string& reason);
  bool isRefused() const noexcept { return !refusal_.empty(); }
  void refuseTableIndex(std::uint16_t tableIdx);
  // A pause after the last record, or before the first step when there is
  // none; the step time takes what it can hold, the record's pause the rest.
  void addPause(std::uint32_t us);
  bool append(const SStepRecord& record);

  std::uint16_t tableIdx_ = 0;
  std::int64_t forcedItemIndex_ = -1;
  std::uint16_t stepDivisor_ = 0;
  bool forward_ = true;
  bool moveForward_ = true;
  std::int32_t playIndex_ = -1;
  std::array<const IStepperRampStrategy::TCurrentTable*, kTableSlots> tables_{};
  std::int32_t count_ = 0;
  // Steps of the move recorded so far: forward steps count, backward steps
  // count back.
  std::int32_t moved_ = 0;
  std::uint32_t leadPauseUs_ = 0;
  std::array<SBlock, kMaxBlockDepth> blocks_{};
  std::int32_t blockDepth_ = 0;
  std::string refusal_;
  TStepperRampStrategyPtr strategy_;
  std::array<SStepRecord, kMaxSteps> steps_{};
};

}  // namespace IOPI
