/*
 * Turns the readings of a wrapping counter into signed rotation steps. initialize fetches and
 * starts the input, setCounter derives the range and synchronize takes the first count; from then
 * on each getIncrements measures against the stored count and replaces it. The last direction is
 * kept between calls, and synchronize leaves it as it is.
 */
#include "sensors/ltoom3/bobbin.h"

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_kinds.h"
#include "io/iopi/io_point_mgr.h"
#include "sensors/ltoom3/ltoom3_trace.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace LTOOM3 {
namespace {
constexpr const char* kSource = "ltoom3/defaultconfig/cbobbin";
}

CBobbin::~CBobbin() {
  if (counter_ != nullptr) (void)counter_->deactivate();
}

void CBobbin::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> inversed("Inversed", &Inversed);
  context.addSimple(inversed);
}

void CBobbin::initialize(const SYMI::TConfirmationTokenPtr& token) {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  TCSI::assertThat(points != nullptr, kSource);
  IOPI::IDigitalInput* const counter = IOPI::castToDigitalInput(points->getIOPoint(kCounterName));
  if (counter == nullptr || !counter->initialize() || !counter->activate()) {
    if (isTraceEnabled(TCSI::eTraceError)) {
      openTraceLine(TCSI::eTraceError)->writeCString("the bobbin counter \"diLtoAbCounter\" cannot be used");
    }
    if (!token.isNull()) token->confirmFatalError();
    return;
  }
  // Stored only once it is started, so a counter that could not be used is never read or
  // deactivated later.
  setCounter(counter, counter->getRangeMax());
  synchronize();
}

void CBobbin::setCounter(IOPI::IDigitalInput* counter, std::int32_t rangeMax) {
  counter_ = counter;
  // The range is the number of counts, one more than the maximum: 255 gives a range of 256 and a
  // half range of 128.
  range_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(rangeMax) + 1U);
  halfRange_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(range_) >> 1U);
}

std::int32_t CBobbin::readCounter() {
  std::int32_t value = 0;
  TCSI::assertThat(counter_ != nullptr && counter_->getValue(value), kSource);
  return value;
}

void CBobbin::synchronize() {
  if (counter_ == nullptr) return;
  lastCount_ = readCounter();
}

std::int32_t CBobbin::getIncrements() {
  const std::int32_t now = readCounter();
  // In unsigned arithmetic: a counter outside its range must not overflow.
  auto d = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(lastCount_));
  // With a range of 256, going from 250 to 4 gives -246 and then 10; going from 4 to 250 gives 246
  // and then -10.
  if (d < 0) d = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) + static_cast<std::uint32_t>(range_));
  if (d >= halfRange_) d = static_cast<std::int32_t>(static_cast<std::uint32_t>(d) - static_cast<std::uint32_t>(range_));
  if (Inversed) d = static_cast<std::int32_t>(0U - static_cast<std::uint32_t>(d));
  // After forward turning, -3 becomes -2 and a following -3 stays -3. A single step back gives 0
  // yet still flips the direction, while a difference of 0 leaves it alone.
  if (d > 0 && !lastDirection_) {
    d -= 1;
    lastDirection_ = true;
  } else if (d < 0 && lastDirection_) {
    d += 1;
    lastDirection_ = false;
  }
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    openTraceLine(TCSI::eTraceInfo)
        ->writeCString("getIncrements() -> last:")
        .writeLong(lastCount_)
        .writeCString(", new: ")
        .writeLong(now)
        .writeCString(", lastDir: ")
        .writeBool(lastDirection_)
        .writeCString(", return: ")
        .writeLong(d);
  }
  lastCount_ = now;
  return d;
}

}  // namespace LTOOM3
