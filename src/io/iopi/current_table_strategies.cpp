#include "io/iopi/current_table_strategies.h"

#include <array>
#include <cmath>
#include <numbers>

#include "serialization/seri/collections.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/tcsi/assertion.h"

namespace IOPI {
namespace {

constexpr std::size_t kSineTableSize = 32;
constexpr std::size_t kOM2TableSize = 16;
constexpr std::size_t kPatternTableSize = 8;

// cos(kπ/16) and sin(kπ/16), k = 0 to 31, to 12 decimal places, so that
// the truncated magnitudes come out the same on every machine; exactly 0, 1
// and -1 at the multiples of 8.
struct SCoefficients {
  std::array<double, kSineTableSize> cosine{};
  std::array<double, kSineTableSize> sine{};
};

double toTwelvePlaces(double value) { return std::round(value * 1e12) / 1e12; }

const SCoefficients& coefficients() {
  static const SCoefficients table = [] {
    SCoefficients c;
    constexpr std::array<double, 4> kCosineAtQuarters = {1.0, 0.0, -1.0, 0.0};
    for (std::size_t k = 0; k < kSineTableSize; ++k) {
      if (k % 8 == 0) {
        c.cosine[k] = kCosineAtQuarters[k / 8];
        c.sine[k] = kCosineAtQuarters[(k / 8 + 3) % 4];
        continue;
      }
      const double angle = static_cast<double>(k) * std::numbers::pi / 16.0;
      c.cosine[k] = toTwelvePlaces(std::cos(angle));
      c.sine[k] = toTwelvePlaces(std::sin(angle));
    }
    return c;
  }();
  return table;
}

// One coil's magnitude and its negative and zero flags.
std::uint32_t coilBits(std::int32_t level, unsigned magnitudeShift, std::uint32_t negativeFlag,
                       std::uint32_t zeroFlag) {
  const auto magnitude = static_cast<std::uint32_t>(level < 0 ? -level : level);
  return (magnitude << magnitudeShift) | (level < 0 ? negativeFlag : 0) | (level == 0 ? zeroFlag : 0);
}

// The OM2 code of a level from -3 to 3.
constexpr std::array<std::int32_t, 7> kOM2Codes = {8, 10, 11, 4, 3, 2, 0};
constexpr std::int32_t kOM2MaxLevel = 3;

std::string checkOM2Levels(const std::vector<std::int32_t>& levels, const char* coil) {
  if (levels.size() != kOM2TableSize) {
    return std::string("\"") + coil + "\" holds " + std::to_string(levels.size()) + " levels, " +
           std::to_string(kOM2TableSize) + " wanted";
  }
  return {};
}

}  // namespace

// --- divisor and selections ---

CStepperRampStrategyUseStepDivisor::CStepperRampStrategyUseStepDivisor(std::string name,
                                                                       std::uint16_t stepDivisor)
    : IStepperRampStrategy(std::move(name)), stepDivisor_(stepDivisor) {}

void CStepperRampStrategyUseStepDivisor::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::uint16_t> divisor("StepDivisor", &stepDivisor_);
  context.addSimple(divisor);
}

void CStepperRampStrategyUseStepDivisor::run(std::int32_t&, std::int32_t&, IStepperRampCB* cb) {
  if (cb != nullptr) cb->setStepDivisor(stepDivisor_);
}

CStepperRampStrategyUseCurrentTable::CStepperRampStrategyUseCurrentTable(std::string name,
                                                                         std::uint16_t tableIdx)
    : IStepperRampStrategy(std::move(name)), tableIdx_(tableIdx) {}

void CStepperRampStrategyUseCurrentTable::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::uint16_t> table("TableIdx", &tableIdx_);
  context.addSimple(table);
}

void CStepperRampStrategyUseCurrentTable::run(std::int32_t&, std::int32_t&, IStepperRampCB* cb) {
  if (cb == nullptr) return;
  cb->beginBlock(1);
  cb->useCurrentTable(tableIdx_);
  cb->endBlock();
}

CStepperRampStrategyUseCurrentTableItemIndex::CStepperRampStrategyUseCurrentTableItemIndex(
    std::string name, std::uint32_t itemIdx)
    : IStepperRampStrategy(std::move(name)), itemIdx_(itemIdx) {}

void CStepperRampStrategyUseCurrentTableItemIndex::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::uint32_t> item("ItemIdx", &itemIdx_);
  context.addSimple(item);
}

void CStepperRampStrategyUseCurrentTableItemIndex::run(std::int32_t&, std::int32_t&,
                                                      IStepperRampCB* cb) {
  if (cb != nullptr) cb->useCurrentTableItemIndex(itemIdx_);
}

// --- tables ---

void ACurrentTableStrategy::describe(SERI::ISerContext& context) {
  IStepperRampStrategy::describe(context);
  SERI::CSimpleAttribute<std::uint16_t> table("TableIdx", &tableIdx_);
  context.addSimple(table);
}

void ACurrentTableStrategy::rebuildWhenRead() {
  if (!isReading() || !isReadGood()) return;
  const std::string problem = build();
  if (!problem.empty()) refuseRead(problem);
}

void ACurrentTableStrategy::run(std::int32_t&, std::int32_t&, IStepperRampCB* cb) {
  if (cb != nullptr) cb->setCurrentTable(table_, tableIdx_, this);
}

CStepperRampStrategySetCurrentTable::CStepperRampStrategySetCurrentTable(std::string name,
                                                                         std::uint16_t tableIdx,
                                                                         TCurrentTable table)
    : ACurrentTableStrategy(std::move(name), tableIdx) {
  table_ = std::move(table);
}

void CStepperRampStrategySetCurrentTable::describe(SERI::ISerContext& context) {
  ACurrentTableStrategy::describe(context);
  SERI::CSimpleCollection<TCurrentTable> table("Table", &table_);
  context.addCollection(table);
}

CStepperRampStrategySetCurrentTableOM2::CStepperRampStrategySetCurrentTableOM2(std::string name,
                                                                               std::uint16_t tableIdx,
                                                                               TLevels coilA,
                                                                               TLevels coilB)
    : ACurrentTableStrategy(std::move(name), tableIdx), coilA_(std::move(coilA)), coilB_(std::move(coilB)) {
  TCSI::assertThat(build().empty(), "iopi/defaultconfig/cstepperrampstrategysetcurrenttableom2");
}

void CStepperRampStrategySetCurrentTableOM2::describe(SERI::ISerContext& context) {
  ACurrentTableStrategy::describe(context);
  SERI::CSimpleCollection<TLevels> coilA("CoilA", &coilA_);
  SERI::CSimpleCollection<TLevels> coilB("CoilB", &coilB_);
  context.addCollection(coilA);
  context.addCollection(coilB);
  rebuildWhenRead();
}

std::string CStepperRampStrategySetCurrentTableOM2::build() {
  table_.clear();
  std::string problem = checkOM2Levels(coilA_, "CoilA");
  if (problem.empty()) problem = checkOM2Levels(coilB_, "CoilB");
  if (!problem.empty()) return problem;
  for (std::size_t i = 0; i < kOM2TableSize; ++i) {
    for (const auto& [coil, level] : {std::pair{"CoilA", coilA_[i]}, std::pair{"CoilB", coilB_[i]}}) {
      if (level < -kOM2MaxLevel || level > kOM2MaxLevel) {
        table_.clear();
        return std::string("\"") + coil + "\" has the level " + std::to_string(level) +
               " at position " + std::to_string(i) + ", outside -3 to 3";
      }
    }
    const auto code = [](std::int32_t level) {
      return kOM2Codes[static_cast<std::size_t>(level + kOM2MaxLevel)];
    };
    table_.push_back(code(coilA_[i]) * 16 + code(coilB_[i]));
  }
  return {};
}

CStepperRampStrategySetCalculatedCurrentTable::CStepperRampStrategySetCalculatedCurrentTable(
    std::string name, std::uint16_t tableIdx, double currentFactor, bool reverseOrder)
    : ACurrentTableStrategy(std::move(name), tableIdx),
      currentFactor_(currentFactor),
      reverseOrder_(reverseOrder) {
  TCSI::assertThat(build().empty(), "iopi/defaultconfig/cstepperrampstrategysetcalculatedcurrenttable");
}

void CStepperRampStrategySetCalculatedCurrentTable::describe(SERI::ISerContext& context) {
  ACurrentTableStrategy::describe(context);
  SERI::CSimpleAttribute<double> factor("CurrentFactor", &currentFactor_);
  SERI::CSimpleAttribute<bool> reverse("ReverseOrder", &reverseOrder_);
  context.addSimple(factor);
  context.addSimple(reverse);
  rebuildWhenRead();
}

std::string CStepperRampStrategySetCalculatedCurrentTable::build() {
  table_.clear();
  // Written so that a factor that is no number fails too.
  if (!(currentFactor_ >= 0.0 && currentFactor_ <= 1.0)) {
    return "\"CurrentFactor\" " + std::to_string(currentFactor_) + " is outside 0 to 1";
  }
  const SCoefficients& c = coefficients();
  std::size_t k = 0;
  for (std::size_t entry = 0; entry < kSineTableSize; ++entry) {
    const auto a = static_cast<std::int32_t>(currentFactor_ * c.cosine[k] * 255.0);
    const auto b = static_cast<std::int32_t>(currentFactor_ * c.sine[k] * 255.0);
    k = reverseOrder_ ? (k == 0 ? kSineTableSize : k) - 1 : k + 1;
    table_.push_back(static_cast<std::int32_t>(coilBits(a, 24, 0x80, 0x40) | coilBits(b, 16, 0x08, 0x04)));
  }
  return {};
}

CStepperRampStrategySetPatternTableQuira::CStepperRampStrategySetPatternTableQuira(
    std::string name, std::uint16_t tableIdx, TCurrentTable pattern)
    : ACurrentTableStrategy(std::move(name), tableIdx), pattern_(std::move(pattern)) {
  TCSI::assertThat(build().empty(), "iopi/defaultconfig/cstepperrampstrategysetpatterntablequira");
}

void CStepperRampStrategySetPatternTableQuira::describe(SERI::ISerContext& context) {
  ACurrentTableStrategy::describe(context);
  SERI::CSimpleCollection<TCurrentTable> pattern("Pattern", &pattern_);
  context.addCollection(pattern);
  rebuildWhenRead();
}

std::string CStepperRampStrategySetPatternTableQuira::build() {
  table_.clear();
  if (pattern_.size() != kPatternTableSize) {
    return "\"Pattern\" holds " + std::to_string(pattern_.size()) + " values, " +
           std::to_string(kPatternTableSize) + " wanted";
  }
  table_ = pattern_;
  return {};
}

}  // namespace IOPI
