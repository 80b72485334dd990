// Test support of the processor: a processor set up over the real machine
// default tables, with the process's error manager recording every report,
// and real combinations of real patterns and segments to hand it; recording
// doubles of its observers and stitch listeners.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/machine_default_factory.h"
#include "stitchprogram/model/rez/pattern.h"
#include "stitchprogram/model/rez/segment_test_support.h"
#include "stitchprogram/processor/rez/processor.h"
#include "stitchprogram/processor/rez/stitch_listener.h"
#include "stitchprogram/supply/rez/processor_parameter_observer.h"

namespace reztest {

// Every call, as "changeValue 33", in order.
class CRecordingObserver final : public REZ::IUniversalSewingProcessorParameterObserver {
 public:
  void changeRange(std::int32_t id) override { add("changeRange", id); }
  void changeScope(std::int32_t id) override { add("changeScope", id); }
  void changeValue(std::int32_t id) override { add("changeValue", id); }
  void enterScope(std::int32_t id) override { add("enterScope", id); }
  void exitScope(std::int32_t id) override { add("exitScope", id); }

  // The calls of the id, in order.
  std::vector<std::string> of(std::int32_t id) const {
    std::vector<std::string> found;
    const std::string suffix = " " + std::to_string(id);
    for (const std::string& call : calls) {
      if (call.size() > suffix.size() &&
          call.compare(call.size() - suffix.size(), suffix.size(), suffix) == 0) {
        found.push_back(call.substr(0, call.size() - suffix.size()));
      }
    }
    return found;
  }

  std::vector<std::string> calls;

 private:
  void add(const char* what, std::int32_t id) {
    calls.push_back(std::string(what) + " " + std::to_string(id));
  }
};

// Every notification, as "onProcessed false", "onCommand 4" (the command's
// type; "onCommand none" for none), in order.
class CRecordingListener final : public REZ::IStitchListener {
 public:
  void onCommand(const REZ::RcCommandPtr& command) override {
    calls.push_back("onCommand " +
                    (command.isNull() ? std::string("none") : std::to_string(command->getType())));
  }
  void onProcessed(bool* result) override { calls.push_back(flag("onProcessed", result)); }
  void onReset() override { calls.push_back("onReset"); }
  void onRewound(bool* result) override { calls.push_back(flag("onRewound", result)); }
  void onSetUp() override { calls.push_back("onSetUp"); }

  std::vector<std::string> calls;

 private:
  static std::string flag(const char* what, const bool* result) {
    return std::string(what) + (*result ? " true" : " false");
  }
};

// A real combination of real patterns (titles "P0", "P1", ...), each of real
// segments of the steps.
inline REZ::TElementPtr newRealCombination(
    std::initializer_list<std::initializer_list<std::initializer_list<SStep>>> patterns) {
  const REZ::TElementPtr combination(new REZ::CCombination(0.0F, 0.0F));
  combination->setTitle("C");
  std::int32_t number = 0;
  for (const auto& segments : patterns) {
    const REZ::TElementPtr pattern(new REZ::CPattern(0.0F, 0.0F));
    pattern->setTitle("P" + std::to_string(number++));
    std::int32_t segmentNumber = 0;
    for (const auto& steps : segments) {
      const REZ::TElementPtr segment = newRealSegment(steps);
      segment->setTitle("S" + std::to_string(segmentNumber++));
      pattern->addChild(segment);
    }
    combination->addChild(pattern);
  }
  return combination;
}

// A simple combination: one pattern of one segment of three stitches.
inline REZ::TElementPtr newSimpleCombination() {
  return newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}, {-1.0F, 1.0F}}}});
}

// A processor over the real machine default tables, with the process's
// error manager recording every report (the tests' and the benchmarks' rig).
class CProcessorRig {
 public:
  CProcessorRig() {
    registrations.factory.realPatterns = true;
    processor.setErrorManager(REZ::CErrorManager::getInstance());
    processor.setMachineDefaultFactory(REZ::CMachineDefaultFactory::createInstance());
  }
  ~CProcessorRig() {
    processor.setCombination(REZ::TElementPtr());
    processor.getMachineControlInputs().clear();
    processor.getMachineStateOutputs().clear();
    REZ::CMachineDefaultFactory::destroyInstance();
    PARI::detail::forgetLastParameterValues();
  }
  CProcessorRig(const CProcessorRig&) = delete;
  CProcessorRig& operator=(const CProcessorRig&) = delete;

  // Set up, given the combination and processed; false when a step failed.
  bool load(const REZ::TElementPtr& combination, bool combinationMode = false) {
    processor.setUp(false);
    return setMachineValue(PARI::SEW_MODE_IS_COMBINATION, combinationMode ? 1.0F : 0.0F) &&
           processor.setCombination(combination) && processor.process(false);
  }
  // The TEMP value of the machine control input; false without it.
  bool setMachineValue(std::int32_t id, float value) {
    const REZ::TOperandPtr link = processor.findMachineControlInput(id);
    if (link.isNull()) return false;
    link->getParameter()->setTempFloat(value);
    return true;
  }
  std::vector<std::string>& reports() { return registrations.errors.reports; }

  CSegmentRegistrations registrations;
  REZ::CProcessor processor;
};

// The rig with recording observers and a stitch listener.
class CProcessorFixture : public ::testing::Test, protected CProcessorRig {
 protected:
  CProcessorFixture() {
    processor.addControlInputObserver(&inputs);
    processor.addStateOutputObserver(&outputs);
    processor.addStitchListener(&listener);
  }
  // The recorders go before the rig lets go of the combination.
  ~CProcessorFixture() override {
    processor.removeControlInputObserver(&inputs);
    processor.removeStateOutputObserver(&outputs);
    processor.removeStitchListener(&listener);
  }
  void forgetCalls() {
    inputs.calls.clear();
    outputs.calls.clear();
    listener.calls.clear();
    reports().clear();
  }

  CRecordingObserver inputs;
  CRecordingObserver outputs;
  CRecordingListener listener;
};

}  // namespace reztest
