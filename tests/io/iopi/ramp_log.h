// Test support for the ramp strategies: a callback that writes down, as short
// words, everything a strategy emits to it, and a run that answers the log
// with the counters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "io/iopi/stepper_ramp_strategy.h"

namespace iopitest {

using TRampCB = IOPI::IStepperRampStrategy::IStepperRampCB;

// "begin 3", "end", "step 500", "delay 1000", "invert", "table 2 of 32",
// "use 2", "item 5", "divisor 4".
class CRampLog : public TRampCB {
 public:
  void endBlock() override { log.push_back("end"); }
  void addDelay(std::int32_t us) override { log.push_back("delay " + std::to_string(us)); }
  void invertDirection() override { log.push_back("invert"); }
  void beginBlock(std::int32_t repeat) override { log.push_back("begin " + std::to_string(repeat)); }
  void setCurrentTable(const IOPI::IStepperRampStrategy::TCurrentTable& table, std::uint16_t idx,
                       const IOPI::IStepperRampStrategy* owner) override {
    log.push_back("table " + std::to_string(idx) + " of " + std::to_string(table.size()));
    tables.push_back(&table);
    owners.push_back(owner);
  }
  void addStep(std::uint16_t us) override { log.push_back("step " + std::to_string(us)); }
  void useCurrentTable(std::uint16_t idx) override { log.push_back("use " + std::to_string(idx)); }
  void useCurrentTableItemIndex(const std::uint32_t& idx) override {
    log.push_back("item " + std::to_string(idx));
  }
  void setStepDivisor(std::uint16_t divisor) override {
    log.push_back("divisor " + std::to_string(divisor));
  }

  // The step times alone, in order.
  std::vector<std::uint16_t> stepTimes() const {
    std::vector<std::uint16_t> times;
    for (const std::string& entry : log) {
      if (entry.rfind("step ", 0) == 0) times.push_back(static_cast<std::uint16_t>(std::stoi(entry.substr(5))));
    }
    return times;
  }

  std::vector<std::string> log;
  std::vector<const IOPI::IStepperRampStrategy::TCurrentTable*> tables;
  std::vector<const IOPI::IStepperRampStrategy*> owners;
};

// What a run did: the counters afterwards and, with a callback, the log.
struct SRun {
  std::int32_t steps;
  std::int32_t timeUs;
  std::vector<std::string> log;
};

inline SRun runWithLog(IOPI::IStepperRampStrategy& strategy, std::int32_t steps,
                       std::int32_t timeUs = 0) {
  CRampLog log;
  strategy.run(steps, timeUs, &log);
  return {steps, timeUs, log.log};
}

inline SRun dryRun(IOPI::IStepperRampStrategy& strategy, std::int32_t steps,
                   std::int32_t timeUs = 0) {
  strategy.run(steps, timeUs, nullptr);
  return {steps, timeUs, {}};
}

}  // namespace iopitest
