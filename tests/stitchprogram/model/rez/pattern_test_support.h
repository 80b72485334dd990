// Test support of the pattern: a real pattern with real segments under the
// test-only combination, which carries the links the machine would give
// (combination mode, the machine's X range -10 .. 10, the sewable range
// -5 .. 5), with the recording notifier on the tree.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "segment_test_support.h"
#include "stitchprogram/model/rez/pattern.h"

namespace reztest {

class CPatternTree {
 public:
  explicit CPatternTree(bool combinationMode = true) {
    registrations.factory.realPatterns = true;
    combination->addChild(pattern);
    mode = input(boolParameter(PARI::SEW_MODE_IS_COMBINATION, combinationMode));
    input(floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -10.0F, 10.0F));
    output(floatParameter(PARI::SEW_RANGE_SEWABLE, 0.0F, -5.0F, 5.0F));
    combination->setParameterObserver(&notifier);
  }
  ~CPatternTree() { PARI::detail::forgetLastParameterValues(); }
  CPatternTree(const CPatternTree&) = delete;
  CPatternTree& operator=(const CPatternTree&) = delete;

  REZ::CPattern& p() const { return dynamic_cast<REZ::CPattern&>(*pattern); }
  // A real segment of the steps appended to the pattern.
  REZ::TElementPtr add(std::initializer_list<SStep> steps) {
    const REZ::TElementPtr segment = newRealSegment(steps);
    pattern->addChild(segment);
    segment->setParameterObserver(&notifier);
    return segment;
  }
  REZ::TOperandPtr input(const PARI::TParameterPtr& parameter) {
    return machineInput(*combination, parameter);
  }
  REZ::TOperandPtr output(const PARI::TParameterPtr& parameter) {
    return machineOutput(*combination, parameter);
  }
  std::vector<std::string>& reports() { return registrations.errors.reports; }

  CSegmentRegistrations registrations;
  CRecordingNotifier notifier;
  const REZ::TElementPtr combination = newCombination();
  const REZ::TElementPtr pattern{new REZ::CPattern(0.0F, 0.0F)};
  REZ::TOperandPtr mode;
};

}  // namespace reztest
