// The sibling editor: patterns that name no sibling segment leave the
// combination as it is; one that names one makes the run fail, its
// insertion step running inside the pattern's vertical mirror.
#include "stitchprogram/processor/rez/pattern_sibling_editor.h"

#include <gtest/gtest.h>

#include "rebuild_editor_test_support.h"

namespace pattern_sibling_editor_test {
namespace {

using editortest::newPattern;
using editortest::newRecordingPattern;
using editortest::recorder;
using editortest::setLong;
using editortest::stepsOf;
using REZ::TElementPtr;

// Loads patterns into the fixture with start and then runs the sibling editor over them, so each
// execute depends on the combination started last. The effects are read from three places: the
// returned flag, the commands applied, and the mirrorings noted by recording patterns. The sibling
// index decides the outcome, with an operand taking precedence over the stored number.
class PatternSiblingEditorTest : public editortest::EditorFixture {
 protected:
  REZ::CSwcEditorModifyPatternSibling siblingEditor{&supplier, &stitchManager};
};

TEST_F(PatternSiblingEditorTest, PatternsNamingNoSiblingChangeNothing) {
  const TElementPtr unnamed = newRecordingPattern({{{1, 1}, {-1, 1}}});
  // The mirror setting is switched on although no sibling is named, so the empty list of
  // mirrorings below shows that the setting alone triggers nothing.
  editortest::setMirroredOperand(unnamed);
  const TElementPtr negative = newPattern("negative", {{{2, 1}, {-2, 1}}});
  setLong(negative, PARI::SEW_PATTERN_SIBLING_INDEX, -1);
  start({unnamed, negative});

  EXPECT_TRUE(siblingEditor.execute());
  EXPECT_TRUE(commands.applied.empty());
  EXPECT_TRUE(recorder(unnamed).mirrorings.empty()) << "not mirrored without a sibling";
  EXPECT_EQ(stepsOf(negative->getChild(0)), (editortest::TSteps{{2, 1}, {-2, 1}}));
}

TEST_F(PatternSiblingEditorTest, ANamedSiblingFailsWhetherOwnOrOperand) {
  const TElementPtr own = newPattern("own", {{{1, 1}, {-1, 1}}});
  setLong(own, PARI::SEW_PATTERN_SIBLING_INDEX, 0);
  const TElementPtr operand = newPattern("operand", {{{1, 1}, {-1, 1}}});
  // The operand is what is sewn: it hides the stored setting.
  setLong(operand, PARI::SEW_PATTERN_SIBLING_INDEX, 2);
  // The stored 2 would name a sibling; the operand's -1 overrides it, and the run succeeds.
  editortest::setOperand(operand, PARI::SEW_PATTERN_SIBLING_INDEX,
                         reztest::longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, -1));
  start({operand});
  EXPECT_TRUE(siblingEditor.execute()) << "the operand names none";
  start({own});
  EXPECT_FALSE(siblingEditor.execute());
  // Called directly, the insertion step answers false as well.
  EXPECT_FALSE(siblingEditor.insertAddressedSegment(0, 0));
}

TEST_F(PatternSiblingEditorTest, AMirroredPatternIsMirroredAroundTheInsertionStep) {
  const TElementPtr pattern = newRecordingPattern({{{1, 1}, {-1, 1}}});
  setLong(pattern, PARI::SEW_PATTERN_SIBLING_INDEX, 0);
  editortest::setMirroredOperand(pattern);
  const TElementPtr plain = newRecordingPattern({{{1, 1}, {-1, 1}}});
  setLong(plain, PARI::SEW_PATTERN_SIBLING_INDEX, 0);
  start({pattern, plain});

  EXPECT_FALSE(siblingEditor.execute());
  // The second mirroring happens even though the insertion failed. Two vertical mirrorings cancel
  // out, so skipping the second on failure would leave the pattern flipped.
  EXPECT_EQ(recorder(pattern).mirrorings.size(), 2U) << "once before and once after";
  EXPECT_TRUE(recorder(plain).mirrorings.empty());
}

}  // namespace
}  // namespace pattern_sibling_editor_test
