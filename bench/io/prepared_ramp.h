// Benchmark support: a ramp with a current table and a step divisor first,
// as a stepper point's strategy tree gives them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

#include "io/iopi/stepper_ramp_strategy.h"

namespace benchsupport {

// The ramp in steps of the divisor after a table of the size, set (and, when
// asked, selected for use) under index 0.
class CPreparedRamp final : public IOPI::IStepperRampStrategy {
 public:
  CPreparedRamp(IOPI::TStepperRampStrategyPtr ramp, std::size_t tableSize, std::uint16_t divisor, bool useTable)
      : table_(tableSize, 0), divisor_(divisor), useTable_(useTable), ramp_(std::move(ramp)) {}
  const char* getClassName() const override { return "CPreparedRamp"; }
  void run(std::int32_t& steps, std::int32_t& timeUs, IStepperRampCB* cb) override {
    if (cb != nullptr) {
      cb->setCurrentTable(table_, 0, this);
      if (useTable_) cb->useCurrentTable(0);
      cb->setStepDivisor(divisor_);
    }
    ramp_->run(steps, timeUs, cb);
  }
  std::int32_t getReservedSteps() override { return 1; }

 private:
  TCurrentTable table_;
  std::uint16_t divisor_;
  bool useTable_;
  IOPI::TStepperRampStrategyPtr ramp_;
};

}  // namespace benchsupport
