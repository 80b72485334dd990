// The strategies that tell a stepper point how to drive its coils: the step
// divisor, which coil-current tables exist under which index, which one to
// use and at which table position to go on. They make no steps and take no
// time (they reserve none and leave both counters alone), and emit nothing in
// a dry run; placed in a tree before or between the strategies that make
// steps (io/iopi/ramp_strategies.h), or as the hooks of a calculated ramp,
// they shape how the steps are made.
//
// Three of them compute their table when they are read, in three formats,
// one signed 32-bit entry per table position:
// - sine/cosine (32 entries): bits 31-24 the magnitude of coil A (0-255),
//   bits 23-16 that of coil B, bits 15-8 zero, and the flags 0x80 coil A
//   negative, 0x40 coil A zero, 0x08 coil B negative, 0x04 coil B zero;
// - OM2 (16 entries): bits 7-4 the code of coil A's level, bits 3-0 that of
//   coil B's, where levels -3 to 3 have the codes 8, 10, 11, 4, 3, 2, 0;
// - pattern (8 entries): the configured values as they are.
// A table lives as long as its strategy and is handed to the receiver by
// reference with the strategy as its owner. Step divisors, table indexes and
// positions are checked by the receiving stepper point, which knows what it
// supports; a value that no table can be built from fails the reading.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "io/iopi/stepper_ramp_strategy.h"

namespace IOPI {

// The following steps with this divisor. "StepDivisor".
class CStepperRampStrategyUseStepDivisor final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyUseStepDivisor";
  CStepperRampStrategyUseStepDivisor() = default;
  CStepperRampStrategyUseStepDivisor(std::string name, std::uint16_t stepDivisor);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 0; }

 private:
  std::uint16_t stepDivisor_ = 0;
};

// The following steps with the table known under "TableIdx", chosen in a
// block of its own on the receiver whatever the nesting.
class CStepperRampStrategyUseCurrentTable final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyUseCurrentTable";
  CStepperRampStrategyUseCurrentTable() = default;
  CStepperRampStrategyUseCurrentTable(std::string name, std::uint16_t tableIdx);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 0; }

 private:
  std::uint16_t tableIdx_ = 0;
};

// The next step at the table position "ItemIdx".
class CStepperRampStrategyUseCurrentTableItemIndex final : public IStepperRampStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategyUseCurrentTableItemIndex";
  CStepperRampStrategyUseCurrentTableItemIndex() = default;
  CStepperRampStrategyUseCurrentTableItemIndex(std::string name, std::uint32_t itemIdx);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 0; }

 private:
  std::uint32_t itemIdx_ = 0;
};

// The base of the strategies that make a table known: "TableIdx" first, and
// the table handed to the receiver with the strategy as its owner.
class ACurrentTableStrategy : public IStepperRampStrategy {
 public:
  ACurrentTableStrategy() = default;

  void describe(SERI::ISerContext& context) override;
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override;
  std::int32_t getReservedSteps() override { return 0; }

  const TCurrentTable& getTable() const noexcept { return table_; }

 protected:
  ACurrentTableStrategy(std::string name, std::uint16_t tableIdx)
      : IStepperRampStrategy(std::move(name)), tableIdx_(tableIdx) {}

  // Builds the table from the attributes: why it cannot, or nothing. The
  // table is the attribute itself unless a class says otherwise.
  virtual std::string build() { return {}; }
  // At the end of `describe` while reading: the table is built again, and a
  // reading whose values make no table is refused.
  void rebuildWhenRead();

  std::uint16_t tableIdx_ = 0;
  TCurrentTable table_;
};

// "TableIdx", then "Table": the entries as they are.
class CStepperRampStrategySetCurrentTable final : public ACurrentTableStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategySetCurrentTable";
  CStepperRampStrategySetCurrentTable() = default;
  CStepperRampStrategySetCurrentTable(std::string name, std::uint16_t tableIdx, TCurrentTable table);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;
};

// "TableIdx", "CoilA", "CoilB": 16 levels of -3 to 3 for each coil, coded
// into the OM2 table.
class CStepperRampStrategySetCurrentTableOM2 final : public ACurrentTableStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategySetCurrentTableOM2";
  using TLevels = std::vector<std::int32_t>;

  CStepperRampStrategySetCurrentTableOM2() = default;
  // Levels that make no table are an impossible request (assertion).
  CStepperRampStrategySetCurrentTableOM2(std::string name, std::uint16_t tableIdx, TLevels coilA,
                                         TLevels coilB);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;

 private:
  std::string build() override;

  TLevels coilA_;
  TLevels coilB_;
};

// "TableIdx", "CurrentFactor" (0 to 1), "ReverseOrder": the sine/cosine table
// at the factor of full current, its positions taken backwards when reversed.
class CStepperRampStrategySetCalculatedCurrentTable final : public ACurrentTableStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategySetCalculatedCurrentTable";
  CStepperRampStrategySetCalculatedCurrentTable() = default;
  // A factor outside 0 to 1 is an impossible request (assertion).
  CStepperRampStrategySetCalculatedCurrentTable(std::string name, std::uint16_t tableIdx,
                                                double currentFactor, bool reverseOrder);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;

 private:
  std::string build() override;

  double currentFactor_ = 1.0;
  bool reverseOrder_ = false;
};

// "TableIdx", "Pattern": exactly 8 entries, taken as they are.
class CStepperRampStrategySetPatternTableQuira final : public ACurrentTableStrategy {
 public:
  static constexpr const char* kClassName = "CStepperRampStrategySetPatternTableQuira";
  CStepperRampStrategySetPatternTableQuira() = default;
  // A pattern of another length is an impossible request (assertion).
  CStepperRampStrategySetPatternTableQuira(std::string name, std::uint16_t tableIdx,
                                           TCurrentTable pattern);

  const char* getClassName() const override { return kClassName; }
  void describe(SERI::ISerContext& context) override;

 private:
  std::string build() override;

  TCurrentTable pattern_;
};

}  // namespace IOPI
