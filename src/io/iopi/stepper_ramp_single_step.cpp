/*
 * Turns a strategy's callbacks into a flat array of step records and later plays that array back.
 * Starting a move clears the old state, then runs the strategy with this object as the callback;
 * table, divisor, direction and forced position are running state that each added step copies into
 * its record. The first refusal makes the recording callbacks return early, so the reason survives
 * until the run is over and the whole recording is dropped. Playback moves an index along the
 * records and works out table positions from the one the caller keeps.
 */
#include "io/iopi/stepper_ramp_single_step.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "io/iopi/iopi_trace.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr const char* kSource = "iopi/defaultconfig/cstepperrampsinglestep";
constexpr std::uint32_t kMaxStepTimeUs = std::numeric_limits<std::uint16_t>::max();

// Table positions advanced per step; 0 where a table of that size cannot be
// stepped with that divisor.
std::int32_t strideOf(std::size_t tableSize, std::uint16_t divisor) {
  std::int32_t perFullStep = 0;
  switch (tableSize) {
    case 8: perFullStep = 2; break;
    case 16: perFullStep = 4; break;
    case 32: perFullStep = 8; break;
    default: return 0;
  }
  // A divisor finer than the table gives 0: size 8 with divisor 4 leaves 2 % 4 = 2.
  switch (divisor) {
    case 1:
    case 2:
    case 4:
    case 8: return perFullStep % divisor == 0 ? perFullStep / divisor : 0;
    default: return 0;
  }
}

// A position within a table of the size, however far outside it was.
std::int32_t wrap(std::int64_t position, std::size_t size) {
  // The remainder of a negative position is negative, hence the second addition: -1 in a table of
  // 8 gives -1 + 8 = 7. The size must not be 0.
  const auto n = static_cast<std::int64_t>(size);
  return static_cast<std::int32_t>(((position % n) + n) % n);
}

}  // namespace

bool CStepperRampSingleStep::start(const TStepperRampStrategyPtr& strategy, std::int32_t steps,
                                   std::int32_t timeUs) {
  // Comes before the checks, so a start that fails leaves no earlier move to be played.
  reset();
  if (strategy.isNull()) return false;
  // Widened first, because the most negative 32-bit count has no positive counterpart in 32 bits.
  const std::int64_t length = std::llabs(static_cast<std::int64_t>(steps));
  if (length > kMaxSteps) {
    traceLine(TCSI::eTraceError, "CStepperRampSingleStep: a move of " + std::to_string(length) +
                                     " steps refused: the recorder holds " +
                                     std::to_string(kMaxSteps));
    return false;
  }
  strategy_ = strategy;
  // forward_ flips with each inversion while moveForward_ stays, so steps can be counted for or
  // against the move.
  forward_ = moveForward_ = steps >= 0;
  auto left = static_cast<std::int32_t>(length);
  strategy_->run(left, timeUs, this);
  if (!isRefused() && blockDepth_ != 0) refuse("a block was left open");
  // Checked only when nothing is left over, since a strategy that stops short rightly records
  // fewer steps.
  if (!isRefused() && left == 0 && moved_ != length) {
    refuse(std::to_string(moved_) + " steps recorded for a move of " + std::to_string(length) +
           " (repeated blocks inside repeated blocks)");
  }
  if (isRefused()) {
    // The line must be written before the reset, which clears the reason.
    traceLine(TCSI::eTraceError, "CStepperRampSingleStep: a move of " + std::to_string(length) +
                                     " steps refused: " + refusal_);
    reset();
    return false;
  }
  return left == 0;
}

void CStepperRampSingleStep::reset() {
  tableIdx_ = 0;
  forcedItemIndex_ = -1;
  stepDivisor_ = 0;
  forward_ = moveForward_ = true;
  // Playback advances before it reads, so -1 makes record 0 the first one played. Old records stay
  // in the array, but count_ keeps them out of reach.
  playIndex_ = -1;
  tables_.fill(nullptr);
  count_ = 0;
  moved_ = 0;
  leadPauseUs_ = 0;
  blockDepth_ = 0;
  refusal_.clear();
  strategy_.release();
}

void CStepperRampSingleStep::refuse(const std::string& reason) {
  // A non-empty text is itself the refused state, so a reason must never be empty.
  if (refusal_.empty()) refusal_ = reason;
}

void CStepperRampSingleStep::refuseTableIndex(std::uint16_t tableIdx) {
  refuse("the table index " + std::to_string(tableIdx) + " is above " +
         std::to_string(kTableSlots - 1));
}

bool CStepperRampSingleStep::nextStep(std::int32_t& itemIndex, std::int32_t& value,
                                      std::uint16_t& timeUs) {
  // The index stays on the last record, so further calls end here too, leaving itemIndex and
  // timeUs untouched. The table is the one selected when recording ended, perhaps of another size
  // than the last step's, hence the wrap.
  if (playIndex_ >= count_ - 1) {
    const IStepperRampStrategy::TCurrentTable* const holding = tables_[tableIdx_];
    value = holding != nullptr && !holding->empty() ? (*holding)[wrap(itemIndex, holding->size())] : 0;
    return false;
  }
  const SStepRecord& record = steps_[static_cast<std::size_t>(++playIndex_)];
  const std::size_t size = record.table->size();
  // A forced position replaces the stride for this step, and later steps go on from it.
  if (record.forcedItemIndex >= 0) {
    itemIndex = record.forcedItemIndex;
  } else {
    const std::int32_t stride = strideOf(size, record.stepDivisor);
    itemIndex = wrap(static_cast<std::int64_t>(itemIndex) + (record.forward ? stride : -stride), size);
  }
  value = (*record.table)[static_cast<std::size_t>(itemIndex)];
  timeUs = record.timeUs;
  return true;
}

void CStepperRampSingleStep::jumpToDeceleration() {
  if (playIndex_ < 0) return;
  const std::uint16_t current = steps_[static_cast<std::size_t>(playIndex_)].timeUs;
  // Searching from the end finds the slowing side first. With times 900, 600, 400, 400, 600, 900
  // and record 1 just played, record 4 matches and the next step is record 5 with 900. The search
  // ends at the current record at the latest, which matches itself.
  for (std::int32_t i = count_ - 1; i >= playIndex_; --i) {
    if (steps_[static_cast<std::size_t>(i)].timeUs <= current) {
      playIndex_ = i;
      return;
    }
  }
}

std::uint32_t CStepperRampSingleStep::getPauseUs() const noexcept {
  return playIndex_ >= 0 ? steps_[static_cast<std::size_t>(playIndex_)].pauseUs : 0;
}

const CStepperRampSingleStep::SStepRecord& CStepperRampSingleStep::getRecord(std::int32_t index) const {
  TCSI::assertThat(index >= 0 && index < count_, kSource);
  return steps_[static_cast<std::size_t>(index)];
}

// --- recording ---

bool CStepperRampSingleStep::append(const SStepRecord& record) {
  if (count_ == kMaxSteps) {
    refuse("the strategy makes more steps than the " + std::to_string(kMaxSteps) +
           " the recorder holds");
    return false;
  }
  steps_[static_cast<std::size_t>(count_++)] = record;
  // Twelve steps along the move and two against it make 14 records but a moved_ of 10.
  moved_ += record.forward == moveForward_ ? 1 : -1;
  return true;
}

void CStepperRampSingleStep::addStep(std::uint16_t us) {
  if (isRefused()) return;
  const IStepperRampStrategy::TCurrentTable* const table = tables_[tableIdx_];
  if (table == nullptr) return refuse("a step without a current table at index " + std::to_string(tableIdx_));
  if (stepDivisor_ == 0) return refuse("a step without a step divisor");
  // Playback relies on these checks: it uses the record's table and stride without testing them
  // again.
  if (strideOf(table->size(), stepDivisor_) == 0) {
    return refuse("a table of " + std::to_string(table->size()) +
                  " entries cannot be stepped with the divisor " + std::to_string(stepDivisor_));
  }
  if (forcedItemIndex_ >= static_cast<std::int64_t>(table->size())) {
    return refuse("the table position " + std::to_string(forcedItemIndex_) + " is outside a table of " +
                  std::to_string(table->size()) + " entries");
  }
  SStepRecord record;
  record.table = table;
  record.forward = forward_;
  record.stepDivisor = stepDivisor_;
  // The narrowing loses nothing, as the accepted tables have at most 32 entries.
  record.forcedItemIndex = static_cast<std::int16_t>(forcedItemIndex_);
  record.timeUs = us;
  // A forced position serves one step only.
  forcedItemIndex_ = -1;
  append(record);
}

void CStepperRampSingleStep::addDelay(std::int32_t us) {
  if (isRefused() || us <= 0) return;
  // Before the first step of a block, the pause opens every pass of it.
  for (std::int32_t i = 0; i < blockDepth_; ++i) {
    SBlock& block = blocks_[static_cast<std::size_t>(i)];
    if (block.start == count_) block.leadPauseUs += static_cast<std::uint32_t>(us);
  }
  // This covers the first pass; the sums kept in the blocks are used only for the repetitions.
  addPause(static_cast<std::uint32_t>(us));
}

void CStepperRampSingleStep::addPause(std::uint32_t us) {
  if (count_ == 0) {
    leadPauseUs_ += us;
    return;
  }
  SStepRecord& last = steps_[static_cast<std::size_t>(count_ - 1)];
  // A 70000 µs pause after an 800 µs step makes 70800, stored as a step time of 65535 and a pause
  // of 5265. Later pauses add to both parts in the same way.
  const std::uint64_t total = std::uint64_t{last.timeUs} + last.pauseUs + us;
  last.timeUs = static_cast<std::uint16_t>(std::min<std::uint64_t>(total, kMaxStepTimeUs));
  last.pauseUs = static_cast<std::uint32_t>(
      std::min<std::uint64_t>(total - last.timeUs, std::numeric_limits<std::uint32_t>::max()));
}

void CStepperRampSingleStep::invertDirection() {
  if (!isRefused()) forward_ = !forward_;
}

void CStepperRampSingleStep::beginBlock(std::int32_t repeat) {
  if (isRefused()) return;
  if (repeat < 1) return refuse("a block repeated " + std::to_string(repeat) + " times");
  if (blockDepth_ == kMaxBlockDepth) return refuse("blocks nested too deeply");
  blocks_[static_cast<std::size_t>(blockDepth_++)] = {count_, repeat, 0};
}

void CStepperRampSingleStep::endBlock() {
  if (isRefused()) return;
  if (blockDepth_ == 0) return refuse("a block closed that was never opened");
  // The first pass is already recorded, so only repeat - 1 copies follow. With a 500 µs opening
  // pause, steps of 1000 and 1000 and two passes, the records become 1000, 1500, 1000, 1000;
  // copying the lengthened step instead would carry the 500 into the last one.
  const SBlock block = blocks_[static_cast<std::size_t>(--blockDepth_)];
  const std::int32_t passEnd = count_;
  const std::int32_t passLength = passEnd - block.start;
  // The pause that opens each further pass goes onto the last step of the
  // pass before; the copies take the pass's last step as it was recorded.
  const SStepRecord lastOfPass =
      passLength > 0 ? steps_[static_cast<std::size_t>(passEnd - 1)] : SStepRecord{};
  for (std::int32_t pass = 1; pass < block.repeat && !isRefused(); ++pass) {
    if (block.leadPauseUs > 0) addPause(block.leadPauseUs);
    for (std::int32_t i = block.start; i < passEnd && !isRefused(); ++i) {
      append(i == passEnd - 1 ? lastOfPass : steps_[static_cast<std::size_t>(i)]);
    }
  }
}

void CStepperRampSingleStep::setCurrentTable(const IStepperRampStrategy::TCurrentTable& table,
                                             std::uint16_t tableIdx, const IStepperRampStrategy*) {
  if (isRefused()) return;
  if (tableIdx >= kTableSlots) return refuseTableIndex(tableIdx);
  // Only the address is kept, so the table must stay in place and unchanged while the recording is
  // in use.
  tables_[tableIdx] = &table;
}

void CStepperRampSingleStep::useCurrentTable(std::uint16_t tableIdx) {
  if (isRefused()) return;
  if (tableIdx >= kTableSlots) return refuseTableIndex(tableIdx);
  tableIdx_ = tableIdx;
}

void CStepperRampSingleStep::useCurrentTableItemIndex(const std::uint32_t& itemIdx) {
  // Held in 64 bits, a huge index stays positive and fails the range check in addStep instead of
  // passing for none.
  if (!isRefused()) forcedItemIndex_ = itemIdx;
}

void CStepperRampSingleStep::setStepDivisor(std::uint16_t divisor) {
  // Whether the divisor suits the table is decided at the next step, so table and divisor may be
  // set in either order.
  if (!isRefused()) stepDivisor_ = divisor;
}

}  // namespace IOPI
