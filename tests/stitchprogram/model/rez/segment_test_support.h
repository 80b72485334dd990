// Test support of the segment: real segments with actions in a test tree, and
// the registrations a segment needs while it is read and copied (the element
// factory making real segments, the operand factory, an error recorder).
#pragma once

#include <cstdint>
#include <initializer_list>

#include "element_test_support.h"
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

}  // namespace reztest
