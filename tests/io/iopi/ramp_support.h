// Test support for the ramp strategies: a callback that writes down, as short
// words, everything a strategy emits to it; runs that answer the log with the
// counters; strategies made on the heap; strategy files written, read, and
// refused.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "io/iopi/stepper_ramp_strategy.h"
#include "serialization/seri/text_file.h"
#include "support/data_root.h"
#include "support/trace_capture.h"

namespace iopitest {

using TRampCB = IOPI::IStepperRampStrategy::IStepperRampCB;

// The step times of a log as performed: a block's steps its repeat count
// times.
inline std::vector<std::uint16_t> performedSteps(const std::vector<std::string>& log) {
  std::vector<std::uint16_t> times;
  std::vector<std::uint16_t> block;
  int repeat = 0;
  for (const std::string& entry : log) {
    if (entry.rfind("begin ", 0) == 0) {
      repeat = std::stoi(entry.substr(6));
    } else if (entry == "end") {
      for (int i = 0; i < repeat; ++i) times.insert(times.end(), block.begin(), block.end());
      block.clear();
      repeat = 0;
    } else if (entry.rfind("step ", 0) == 0) {
      const auto us = static_cast<std::uint16_t>(std::stoi(entry.substr(5)));
      (repeat > 0 ? block : times).push_back(us);
    }
  }
  return times;
}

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

  // The step times as performed: a block's steps its repeat count times.
  std::vector<std::uint16_t> stepTimes() const { return performedSteps(log); }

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

// Runs the strategy with a log and dry: the run emits the log, and both
// leave the counters given.
inline void expectRun(IOPI::IStepperRampStrategy& strategy, std::int32_t steps, std::int32_t timeUs,
                      const std::vector<std::string>& log, std::int32_t stepsLeft,
                      std::int32_t timeLeftUs) {
  const SRun run = runWithLog(strategy, steps, timeUs);
  EXPECT_EQ(run.log, log);
  EXPECT_EQ(run.steps, stepsLeft);
  EXPECT_EQ(run.timeUs, timeLeftUs);
  const SRun dry = dryRun(strategy, steps, timeUs);
  EXPECT_EQ(dry.steps, stepsLeft) << "dry run";
  EXPECT_EQ(dry.timeUs, timeLeftUs) << "dry run";
}

// A strategy on the heap, counted from the start.
template <class T, class... A>
MMU::CRcPtr<T> make(A&&... args) {
  return MMU::CRcPtr<T>(new T(std::forward<A>(args)...));
}

// The same strategy as the tree holds it.
template <class T>
IOPI::TStepperRampStrategyPtr share(const MMU::CRcPtr<T>& strategy) {
  return IOPI::TStepperRampStrategyPtr(strategy.get());
}

// A root of the children given, which it then holds (fresh ones or ones the
// test holds too).
inline MMU::CRcPtr<IOPI::CStepperRampStrategyRoot> makeRoot(
    const std::string& name, std::initializer_list<IOPI::IStepperRampStrategy*> children) {
  auto root = make<IOPI::CStepperRampStrategyRoot>(name);
  for (IOPI::IStepperRampStrategy* child : children) root->addChild(IOPI::TStepperRampStrategyPtr(child));
  return root;
}

// Writes the tree into the data root, in the form the extension chooses.
inline void storeTree(const std::string& fileName, IOPI::IStepperRampStrategy& tree) {
  SERI::CTextFileOutput output(fileName, SERI::eFormatByName);
  ASSERT_TRUE(output.isGood());
  output.doWriteObject(tree);
  ASSERT_EQ(output.getState(), SERI::eStateOk);
}

// A strategy file in the XMLENV form: a root named "Root" of the children
// given as elements.
inline std::string xmlTree(const std::string& children) {
  return "<root>\r\n<CStepperRampStrategyRoot>\r\n<StrategyName>Root</StrategyName>\r\n"
         "<Strategies>\r\n" +
         children + "</Strategies>\r\n</CStepperRampStrategyRoot>\r\n</root>\r\n";
}

// The file text is refused: loading it leaves the root empty, the trace
// holds the line once.
inline void expectRefused(const vyxtest::CDataRoot& dataRoot, vyxtest::CTraceCapture& trace,
                          const std::string& text, const std::string& line) {
  SCOPED_TRACE(line);
  trace.lines.clear();
  dataRoot.write("bad.xml", text);
  auto loaded = makeRoot("Old", {});
  loaded->addChild(IOPI::TStepperRampStrategyPtr(makeRoot("OldChild", {}).get()));
  EXPECT_FALSE(loaded->load("bad.xml"));
  EXPECT_TRUE(loaded->getChildren().empty());
  EXPECT_EQ(trace.count(line), 1u);
  EXPECT_EQ(trace.count("the strategy file 'bad.xml' could not be read"), 1u);
}

}  // namespace iopitest
