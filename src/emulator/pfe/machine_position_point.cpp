#include "emulator/pfe/machine_position_point.h"

#include <algorithm>
#include <bit>
#include <string>

#include "emulator/pfe/pfe_trace.h"
#include "system/tcsi/assertion.h"

namespace PFE {
namespace {
constexpr const char* kSource = "pfe/defaultconfig/cmachinepositioninputpoint";
}  // namespace

CMachinePositionInputPoint::CMachinePositionInputPoint() {
  record_.PointId = kMachinePositionPointName;
}

void CMachinePositionInputPoint::resolve() {
  record_.readAttributes(*this);
  // The walk counts positions from 0 round to RangeMax.
  if (record_.RangeMin != 0) {
    failNetwork("RangeMin must be 0, not " + std::to_string(record_.RangeMin));
  }
  COutputExpression::resolve();
}

void CMachinePositionInputPoint::registerPoints() {
  record_.registerPoint(this);
  CExpression::registerPoints();
}

void CMachinePositionInputPoint::onFirstValue(double value) {
  position_.store(static_cast<std::int32_t>(toPointWord(value)));
  initialized_ = true;
}

void CMachinePositionInputPoint::onValueChanged(double value) {
  const auto target = static_cast<std::int32_t>(toPointWord(value));
  IOPI::IInterruptCB* callback = callback_.load();
  if (!initialized_ || callback == nullptr) {
    initialized_ = true;
    position_.store(target);
    return;
  }
  const std::int64_t positions = std::int64_t{record_.RangeMax} + 1;
  if (target < 0 || target >= positions) {
    // The network computed a position that is not on the circle: the file's
    // formula is at fault, and no walk can reach it.
    traceLine(TCSI::eTraceError, "'" + getName() + "': the position " + std::to_string(target) +
                                     " lies outside 0 to " +
                                     std::to_string(record_.RangeMax) + "; nothing is reported");
    position_.store(target);
    return;
  }
  std::int64_t position = position_.load();
  std::int64_t d = target - position;
  const std::int64_t half = positions / 2;
  if (d > half) {
    d -= positions;
  } else if (d < -half) {
    d += positions;
  }
  const bool forward = d >= 0;
  // From mark to mark: a report may move the marks ahead of it.
  std::int64_t remaining = d >= 0 ? d : -d;
  while (remaining > 0) {
    const std::int64_t steps = stepsToMark(position, remaining, forward, positions);
    position = stepped(position, steps == 0 ? remaining : steps, forward, positions);
    if (steps == 0) break;
    remaining -= steps;
    callback->onPositionInterrupt(static_cast<std::uint32_t>(position), forward);
  }
  TCSI::assertThat(position == target, kSource);
  position_.store(target);
}

bool CMachinePositionInputPoint::getPosition(std::int32_t& position) {
  position = position_.load();
  return true;
}

bool CMachinePositionInputPoint::isSynchronized(bool& synchronized) {
  synchronized = true;
  return true;
}

bool CMachinePositionInputPoint::enablePositionInterrupt(std::int32_t position) {
  setMark(position, true);
  return true;
}

bool CMachinePositionInputPoint::setInterruptCB(IOPI::IInterruptCB* callback) {
  callback_.store(callback);
  return true;
}

bool CMachinePositionInputPoint::setSyncCB(IOPI::IInterruptCB* callback) {
  if (callback != nullptr) callback->onPositionInterrupt(static_cast<std::uint32_t>(position_.load()), true);
  return true;
}

void CMachinePositionInputPoint::setInterruptThread(oxf::OMThread*) {}

bool CMachinePositionInputPoint::disablePositionInterrupt(std::int32_t position) {
  setMark(position, false);
  return true;
}

void CMachinePositionInputPoint::setMark(std::int32_t position, bool on) {
  TCSI::assertThat(position >= 0 && static_cast<std::uint32_t>(position) >= record_.RangeMin &&
                       static_cast<std::uint32_t>(position) <= record_.RangeMax,
                   kSource);
  BTI::CMutexGuard guard(getNetworkLock());
  const auto index = static_cast<std::size_t>(position);
  if (marks_.size() <= index / 64) marks_.resize(index / 64 + 1, 0);
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  marks_[index / 64] = on ? marks_[index / 64] | bit : marks_[index / 64] & ~bit;
}

std::uint64_t CMachinePositionInputPoint::marksWord(std::int64_t position) const noexcept {
  const auto word = static_cast<std::size_t>(position / 64);
  return word < marks_.size() ? marks_[word] : 0;
}

std::int64_t CMachinePositionInputPoint::stepsToMark(std::int64_t from, std::int64_t limit,
                                                     bool forward,
                                                     std::int64_t positions) const noexcept {
  // A word at a time: the positions of one word from the next one on in the
  // walk's direction, up to the word's end or the revolution's (marks lie
  // on the revolution only, so the bits beyond it are clear).
  std::int64_t steps = 1;
  std::int64_t at = stepped(from, 1, forward, positions);
  while (steps <= limit) {
    const std::int64_t bit = at % 64;
    std::uint64_t bits = marksWord(at);
    std::int64_t span = 0;
    std::int64_t found = -1;
    if (forward) {
      span = std::min<std::int64_t>(64 - bit, positions - at);
      bits >>= bit;
      if (bits != 0) found = std::countr_zero(bits);
    } else {
      span = bit + 1;
      if (bit < 63) bits &= (std::uint64_t{1} << (bit + 1)) - 1;
      if (bits != 0) found = bit - (63 - std::countl_zero(bits));
    }
    if (found >= 0 && found < span) return steps + found <= limit ? steps + found : 0;
    steps += span;
    at = stepped(at, span, forward, positions);
  }
  return 0;
}

std::int64_t CMachinePositionInputPoint::stepped(std::int64_t position, std::int64_t steps,
                                                 bool forward, std::int64_t positions) noexcept {
  const std::int64_t moved = (forward ? position + steps : position - steps) % positions;
  return moved < 0 ? moved + positions : moved;
}

}  // namespace PFE
