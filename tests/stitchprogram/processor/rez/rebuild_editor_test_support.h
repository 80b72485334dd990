// Test support of the editors that rebuild patterns (elongation, stitch
// density, sibling segments): a pattern that records the shape of its first
// segment each time it is mirrored, the settings they read put on patterns
// and segments, and segments that hold design stitches as read ones do.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing_editor_test_support.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "support/stream_forms.h"

namespace editortest {

using TSteps = std::vector<std::pair<float, float>>;

// A pattern whose vertical mirror records the steps of its first segment
// instead of turning it: a test sees when, around an edit, it was called.
class CMirrorRecordingPattern final : public reztest::CTestContainer {
 public:
  CMirrorRecordingPattern() : CTestContainer(2, "Pattern") {}
  void mirrorVertical(float, float, std::int32_t, std::int32_t) override {
    mirrorings.push_back(getChildCount() > 0 ? stepsOf(getChild(0)) : TSteps{});
  }
  std::vector<TSteps> mirrorings;
};

// A recording pattern of segments with the steps.
inline TElementPtr newRecordingPattern(const TPatternSteps& segments) {
  const TElementPtr pattern(new CMirrorRecordingPattern);
  for (const TSegmentSteps& steps : segments) pattern->addChild(newSegment(steps));
  return pattern;
}

inline CMirrorRecordingPattern& recorder(const TElementPtr& pattern) {
  return dynamic_cast<CMirrorRecordingPattern&>(*pattern);
}

// The element's own whole-number setting.
inline void setLong(const TElementPtr& element, std::int32_t id, std::int32_t value) {
  element->setProperty(reztest::longParameter(id, value));
}

// The element's own real-number setting.
inline void setFloat(const TElementPtr& element, std::int32_t id, float value) {
  element->setProperty(reztest::floatParameter(id, value, -1000.0F, 1000.0F));
}

// The pattern holds an operand (a control input) of the id with the value.
inline void setOperand(const TElementPtr& pattern, std::int32_t id,
                       const PARI::TParameterPtr& value) {
  pattern->addControlInputLink(id, REZ::TOperandPtr(new REZ::CControlLink(value)));
}

// The pattern is mirrored vertically while sewing.
inline void setMirroredOperand(const TElementPtr& pattern) {
  setOperand(pattern, PARI::SEW_PATTERN_MIRROR_VERTICAL,
             reztest::boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true));
}

// The pattern written and read back into the reader (a real pattern unless
// given): its segments hold their actions as design stitches too, as a
// loaded stitch program's do. Needs the registry's element factory.
inline TElementPtr withDesign(const TElementPtr& pattern, TElementPtr reader = TElementPtr()) {
  if (reader.isNull()) reader = TElementPtr(new REZ::CPattern(0.0F, 0.0F));
  const std::string stored = vyxtest::writeInForm(vyxtest::EStreamForm::eByteStream, *pattern);
  EXPECT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eByteStream, stored, *reader),
            SERI::eStateOk);
  // As the packer does after a read: every child knows its parent.
  reader->connectTree();
  return reader;
}

// Which of the segment's actions carry the action flag.
inline std::vector<bool> flagsOf(const TElementPtr& segment) {
  std::vector<bool> flags;
  for (std::int32_t i = 0; i < segment->getChildCount(); ++i) {
    flags.push_back(segment->getChild(i)->hasActionFlag());
  }
  return flags;
}

}  // namespace editortest
