// Test support of the segment: real segments with actions in a test tree, the
// registrations a segment needs while it is read and copied (the element
// factory making real segments, the operand factory, an error recorder), and
// a tree in which segments are processed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/segment.h"
#include "stitchprogram/processor/rez/operand_factory.h"

namespace reztest {

struct SStep {
  float x;
  float y;
  float feedX = 0.0F;
};

// A real segment holding actions of the steps.
inline REZ::TElementPtr newRealSegment(std::initializer_list<SStep> steps = {}) {
  const REZ::TElementPtr segment(new REZ::CSegment(0.0F, 0.0F));
  for (const SStep& step : steps) {
    const REZ::TElementPtr action = newAction(step.x, step.y);
    action->setFFX(step.feedX);
    segment->addChild(action);
  }
  return segment;
}

inline REZ::CSegment& segmentOf(const REZ::TElementPtr& element) {
  return dynamic_cast<REZ::CSegment&>(*element);
}

// A pointer under the root at the numbers.
inline REZ::CElementPointer pointerTo(REZ::AElement* root, std::int32_t pattern,
                                      std::int32_t segment = -1, std::int32_t action = -1) {
  REZ::CElementPointer pointer(root, false);
  pointer.setPosition(pattern, segment, action);
  return pointer;
}

// The factories and the error recorder a segment's tests need.
class CSegmentRegistrations {
 public:
  CSegmentRegistrations() {
    factory.realSegments = true;
    factory.setOperandFactory(REZ::COperandFactory::getInstance());
    REZ::AElement::setOperandFactory(REZ::COperandFactory::getInstance());
  }
  ~CSegmentRegistrations() {
    REZ::AElement::setOperandFactory(nullptr);
    REZ::COperandFactory::destroyInstance();
  }
  CSegmentRegistrations(const CSegmentRegistrations&) = delete;
  CSegmentRegistrations& operator=(const CSegmentRegistrations&) = delete;

  CTestElementFactory factory;
  CErrorRecorder errors;
};

// The operand's value; a missing operand or value fails the test and
// answers -1.
inline double valueOf(const REZ::TOperandPtr& operand) {
  double value = -1.0;
  EXPECT_FALSE(operand.isNull());
  if (!operand.isNull()) {
    EXPECT_TRUE(operand->getValue(&value));
  }
  return value;
}

// A machine link over the parameter on the root, in place of one of its id.
inline REZ::TOperandPtr machineInput(REZ::AElement& root, const PARI::TParameterPtr& parameter) {
  const REZ::TOperandPtr link(new REZ::CControlLink(parameter));
  root.removeControlInputLink(parameter->getId());
  root.addControlInputLink(parameter->getId(), link);
  return link;
}
inline REZ::TOperandPtr machineOutput(REZ::AElement& root, const PARI::TParameterPtr& parameter) {
  const REZ::TOperandPtr link(new REZ::CControlLink(parameter));
  root.removeStateOutputLink(parameter->getId());
  root.addStateOutputLink(parameter->getId(), link);
  return link;
}

// Segments to be processed, under the test-only pattern and combination,
// with the links that a pattern and the machine would give them installed
// by hand on the combination: the machine's X range -5 .. 5, the sewable
// range -5 .. 5, no snapshot and single mode, and the pattern 2 wide; the
// recording notifier is on the tree.
class CProcessingTree {
 public:
  CProcessingTree() {
    combination->addChild(pattern);
    input(floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -5.0F, 5.0F));
    output(floatParameter(PARI::SEW_RANGE_SEWABLE, 0.0F, -5.0F, 5.0F));
    output(boolParameter(PARI::SEW_SNAPSHOT_MODE, false));
    input(boolParameter(PARI::SEW_MODE_IS_COMBINATION, false));
    combination->setParameterObserver(&notifier);
    patternBounds(-1.0F, 0.0F, 1.0F, 1.0F);
  }
  ~CProcessingTree() { PARI::detail::forgetLastParameterValues(); }
  CProcessingTree(const CProcessingTree&) = delete;
  CProcessingTree& operator=(const CProcessingTree&) = delete;

  // A real segment of the steps appended to the pattern, with the notifier.
  REZ::TElementPtr add(std::initializer_list<SStep> steps) {
    const REZ::TElementPtr segment = newRealSegment(steps);
    pattern->addChild(segment);
    segment->setParameterObserver(&notifier);
    return segment;
  }
  // A control input (state output) of the machine over the parameter, in
  // place of one of its id.
  REZ::TOperandPtr input(const PARI::TParameterPtr& parameter) {
    return machineInput(*combination, parameter);
  }
  REZ::TOperandPtr output(const PARI::TParameterPtr& parameter) {
    return machineOutput(*combination, parameter);
  }
  // What the pattern would compute from its segments.
  void patternBounds(float left, float bottom, float right, float top) {
    container(pattern).setDesignBounds(REZ::CFloatRect(left, bottom, right, top));
  }
  // The length-control mode as the machine's control input.
  REZ::TOperandPtr mode(std::int32_t value) {
    return input(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, value, 0, 7));
  }
  // The machine's published Y measure.
  static void publishMeasureY(float value) {
    PARI::detail::rememberLastParameterValue(
        floatParameter(PARI::SEW_SCALE_MEASURE_Y, value, 0.0F, 100.0F));
  }

  CSegmentRegistrations registrations;
  CRecordingNotifier notifier;
  const REZ::TElementPtr combination = newCombination();
  const REZ::TElementPtr pattern = newPattern();
};

}  // namespace reztest
