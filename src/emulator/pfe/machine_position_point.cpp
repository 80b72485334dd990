#include "emulator/pfe/machine_position_point.h"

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
  const std::int64_t step = d > 0 ? 1 : -1;
  const bool forward = d >= 0;
  while (d != 0) {
    d -= step;
    position += step;
    if (position < 0) {
      position = positions - 1;
    } else if (position >= positions) {
      position = 0;
    }
    if (isMarked(static_cast<std::int32_t>(position))) {
      callback->onPositionInterrupt(static_cast<std::uint32_t>(position), forward);
    }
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
  if (marks_.size() <= index) marks_.resize(index + 1, false);
  marks_[index] = on;
}

bool CMachinePositionInputPoint::isMarked(std::int32_t position) const {
  const auto index = static_cast<std::size_t>(position);
  return index < marks_.size() && marks_[index];
}

}  // namespace PFE
