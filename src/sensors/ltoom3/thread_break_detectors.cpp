/*
 * Judges from bobbin rotation whether the lower thread still runs, by two methods behind one
 * interface. Each detector is fed stitch by stitch through detect and carries its state between
 * calls. One turns sewn length into a number of stitches that may pass without rotation; the other
 * spends a budget taken from recent rotation and then counts standstills. A sewn stitch with
 * rotation renews that allowance.
 */
#include "sensors/ltoom3/thread_break_detectors.h"

#include <cmath>
#include <limits>

#include "sensors/ltoom3/ltoom3_trace.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace LTOOM3 {
namespace {

template <class V>
void describeValue(SERI::ISerContext& context, const char* name, V& member) {
  SERI::CSimpleAttribute<V> attribute(name, &member);
  context.addSimple(attribute);
}

// Keeps the low 32 bits, so a sum past the range wraps instead of being undefined: 2147483647 + 1
// becomes -2147483648.
std::int32_t wrapped(std::int64_t value) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

// Toward zero; a stored factor or exponent that makes no number, or one
// beyond the integers, gives no credit or the most there is.
std::int32_t truncated(float value) {
  if (std::isnan(value)) return 0;
  // The largest int32 becomes 2147483648.0 as a float, so >= is needed to keep that value out of
  // the cast below, where it would be undefined.
  if (value >= static_cast<float>(std::numeric_limits<std::int32_t>::max())) {
    return std::numeric_limits<std::int32_t>::max();
  }
  if (value <= static_cast<float>(std::numeric_limits<std::int32_t>::min())) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

template <std::size_t N>
std::uint32_t CRingAverager<N>::getMean() const {
  const std::uint32_t count = getCount();
  TCSI::assertThat(count != 0, "ltoom3/defaultconfig/cringaverager");
  return sum_ / count;
}

template class CRingAverager<4>;
template class CRingAverager<30>;

// ---------------------------------------------------------------- Quendal

void CTBDQuendal::describe(SERI::ISerContext& context) {
  describeValue(context, "Factor", Factor);
  describeValue(context, "Exponent", Exponent);
}

void CTBDQuendal::reset() {
  sumX_ = 0.0F;
  sumY_ = 0.0F;
  sumIncrements_ = 0;
}

bool CTBDQuendal::detect(std::int32_t increments, float deltaX, float deltaY, bool declutched) {
  sumX_ += deltaX;
  sumY_ += deltaY;
  sumIncrements_ = wrapped(static_cast<std::int64_t>(sumIncrements_) + increments);
  // Leaving before reset lets the movement and rotation of declutched stitches add up into the
  // next sewn one.
  if (declutched) return false;
  bool result = false;
  if (sumIncrements_ > 0) {
    const float length = std::sqrt(sumX_ * sumX_ + sumY_ * sumY_);
    // The credit is replaced, not added to: with Exponent 1 and Factor 2, a move of 3 and 4 has
    // length 5 and grants 10, so ten stitches without rotation pass and the eleventh reports.
    credit_ = truncated(std::pow(length, Exponent) * Factor);
  } else if (credit_ != 0) {
    credit_ = wrapped(static_cast<std::int64_t>(credit_) - 1);
  } else {
    result = true;
  }
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    openTraceLine(TCSI::eTraceInfo)
        ->writeCString("TBDQuendal -> Inc: ")
        .writeLong(sumIncrements_)
        .writeCString(", Cnt: ")
        .writeLong(credit_)
        .writeCString(", return: ")
        .writeBool(result);
  }
  reset();
  return result;
}

// ---------------------------------------------------------------- Brisko

CTBDBrisko::CTBDBrisko() { long_.push(0); }

void CTBDBrisko::describe(SERI::ISerContext& context) {
  describeValue(context, "AveragersOffset", AveragersOffset);
  describeValue(context, "MaxBobbinStoppedStitches", MaxBobbinStoppedStitches);
}

void CTBDBrisko::reset() { stopped_ = 0; }

void CTBDBrisko::takeAverage() {
  average_ = wrapped(static_cast<std::int64_t>(long_.getMean()) + AveragersOffset);
}

bool CTBDBrisko::detect(std::int32_t increments, float deltaX, float deltaY, bool declutched) {
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    openTraceLine(TCSI::eTraceInfo)
        ->writeCString("TBDBrisko -> In: ")
        .writeLong(increments)
        .writeCString(", dX: ")
        .writeFloat(deltaX)
        .writeCString(", dY: ")
        .writeFloat(deltaY)
        .writeCString(", NBC declutched: ")
        .writeCString(declutched ? "yes" : "no");
  }
  const std::int32_t v = wrapped(static_cast<std::int64_t>(increments) * 100);
  bool result = false;
  if (v > 0) {
    long_.push(v);
    short_.push(v);
    takeAverage();
    const auto shortSum = static_cast<std::uint32_t>(short_.getSum());
    if (stopped_ != 0) {
      // As unsigned numbers, the way the product is formed.
      const std::uint32_t t = static_cast<std::uint32_t>(average_) * stopped_;
      // Stitches counted as stopped are charged to the new budget: average 500, two stopped and a
      // short sum of 1800 leave 800. If the charge reaches the sum, only this stitch's rotation
      // counts.
      accumulator_ = t < shortSum ? static_cast<std::int32_t>(shortSum - t) : v;
      stopped_ = 0;
    } else {
      accumulator_ = static_cast<std::int32_t>(shortSum);
    }
  } else {
    // The zero pushed by the constructor keeps the count above 0 here, even before any rotation.
    const std::uint32_t perValue = long_.getMean() / long_.getCount();
    const auto t = static_cast<std::int32_t>(static_cast<std::uint32_t>(average_) - perValue);
    // With offset 0, a first stitch of 10 increments gives average 500 and accumulator 1000. Four
    // stitches without rotation then lower the accumulator to 667, 417, 217 and 51; at the fifth,
    // 51 is not above 166 - 27 = 139, so it counts as stopped.
    if (accumulator_ > t && average_ != AveragersOffset) {
      long_.push(v);
      takeAverage();
      accumulator_ = wrapped(static_cast<std::int64_t>(accumulator_) - average_);
    } else if (!declutched) {
      ++stopped_;
      // A limit of 0 acts like 1, because the count is raised before it is compared.
      result = stopped_ >= MaxBobbinStoppedStitches;
    }
  }
  if (isTraceEnabled(TCSI::eTraceInfo)) {
    openTraceLine(TCSI::eTraceInfo)
        ->writeCString("TBDBrisko -> Inc: ")
        .writeLong(increments)
        .writeCString(", Avg: ")
        .writeLong(average_)
        .writeCString(", Acc: ")
        .writeLong(accumulator_)
        .writeCString(", Stop: ")
        .writeULong(stopped_)
        .writeCString(", return: ")
        .writeBool(result);
  }
  return result;
}

}  // namespace LTOOM3
