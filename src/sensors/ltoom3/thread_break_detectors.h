// The algorithms that decide, stitch by stitch, whether the bobbin thread
// has run out: each gets the bobbin's rotation since the previous stitch,
// the fabric's movement in X and Y (mm) and whether the needle bar is
// declutched, and answers true when the thread is gone.
//
// - `CTBDQuendal` ("QuendalsThreadBreakDetector") grants, at every stitch
//   with rotation, a credit of stitches without rotation that grows with the
//   length sewn: (length ^ "Exponent") x "Factor".
// - `CTBDBrisko` ("BriskosThreadBreakDetector") keeps a long and a short
//   average of the rotation (in hundredths of an increment) and lets
//   stitches without rotation use up what the last stitches turned; beyond
//   that it counts stopped stitches up to "MaxBobbinStoppedStitches".
//
// Declutched stitches (the needle bar does not sew) never report a run-out.
// Both are stored objects of the lower thread observer's configuration.
#pragma once

#include <array>
#include <cstdint>

#include "serialization/seri/complex_type.h"

namespace LTOOM3 {

class IThreadBreakDetector : public SERI::IComplexType {
 public:
  const char* getClassName() const override { return "IThreadBreakDetector"; }
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

  // Forgets the state of the current observation.
  virtual void reset() = 0;
  // One stitch; true: the thread has run out or broken.
  virtual bool detect(std::int32_t increments, float deltaX, float deltaY, bool declutched) = 0;
};

class CTBDQuendal final : public IThreadBreakDetector {
 public:
  static constexpr const char* kClassName = "QuendalsThreadBreakDetector";

  const char* getClassName() const override { return kClassName; }
  // "Factor", "Exponent", both mandatory.
  void describe(SERI::ISerContext& context) override;
  // Clears the sums; the credit stays.
  void reset() override;
  bool detect(std::int32_t increments, float deltaX, float deltaY, bool declutched) override;

  std::int32_t getStitchCredit() const noexcept { return credit_; }

  float Factor = 0.0F;
  float Exponent = 0.0F;

 private:
  float sumX_ = 0.0F;
  float sumY_ = 0.0F;
  std::int32_t sumIncrements_ = 0;
  std::int32_t credit_ = 0;
};

// The mean of the last N values pushed (fewer until N were pushed); the sum
// is kept as it runs and divided as an unsigned number.
template <std::size_t N>
class CRingAverager {
 public:
  void push(std::int32_t value) {
    if (full_) sum_ -= static_cast<std::uint32_t>(values_[next_]);
    sum_ += static_cast<std::uint32_t>(value);
    values_[next_] = value;
    next_ = (next_ + 1) % N;
    if (next_ == 0) full_ = true;
  }
  std::uint32_t getCount() const noexcept { return full_ ? static_cast<std::uint32_t>(N) : static_cast<std::uint32_t>(next_); }
  std::int32_t getSum() const noexcept { return static_cast<std::int32_t>(sum_); }
  // Asserts that a value was pushed.
  std::uint32_t getMean() const;

 private:
  std::array<std::int32_t, N> values_{};
  std::size_t next_ = 0;
  bool full_ = false;
  std::uint32_t sum_ = 0;
};

class CTBDBrisko final : public IThreadBreakDetector {
 public:
  static constexpr const char* kClassName = "BriskosThreadBreakDetector";

  CTBDBrisko();
  const char* getClassName() const override { return kClassName; }
  // "AveragersOffset", "MaxBobbinStoppedStitches", both mandatory.
  void describe(SERI::ISerContext& context) override;
  // Forgets the stopped stitches; the averages and the accumulator stay.
  void reset() override;
  bool detect(std::int32_t increments, float deltaX, float deltaY, bool declutched) override;

  std::int32_t getAccumulator() const noexcept { return accumulator_; }
  std::int32_t getAverage() const noexcept { return average_; }
  std::uint32_t getStoppedStitches() const noexcept { return stopped_; }

  std::int32_t AveragersOffset = 0;
  std::uint32_t MaxBobbinStoppedStitches = 0;

 private:
  void takeAverage();

  std::int32_t accumulator_ = 0;
  std::uint32_t stopped_ = 0;
  std::int32_t average_ = 0;
  CRingAverager<4> short_;
  CRingAverager<30> long_;
};

}  // namespace LTOOM3
