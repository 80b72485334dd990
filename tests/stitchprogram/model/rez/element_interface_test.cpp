// The element interface: the operations that only one level may receive stop
// the system on any other with their line, and the neutral answers of the
// base.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>

#include "element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace element_interface_test {
namespace {

using REZ::AElement;
using REZ::TElementPtr;

// Each table row pairs a call on an element with the trace line it must leave, and a loop runs the
// rows one by one under a trace capture and an assertion catcher. Calls the element refuses must
// both trace and fail an assertion. A lowered trace level takes away the line but not the
// assertion. The remaining tests cover base operations that answer without stopping: one reports
// at info level, the others return neutral values. An action stands for the plain base throughout,
// while a pattern shows the texts a container puts in their place.
struct SFatalCase {
  const char* line;  // "" : the assertion alone
  std::function<void(AElement&)> call;
};

TEST(ElementFatalDefaults, EachTracesItsLineAtLevelTwoAndFailsAnAssertion) {
  // One scratch variable serves every out-parameter in the table. The lambdas capture it by
  // reference, so it must outlive the loop below, and its value is not checked.
  double d = 0.0;
  // The array size is deduced from the rows, so a new operation needs just one more row. The texts
  // are compared letter for letter, including double spaces and the number of exclamation marks.
  const auto cases = std::to_array<SFatalCase>({
      {"AElement::getObjectId()  nur in Combination/Pattern", [](AElement& e) { e.getObjectId(); }},
      {"AElement::getVersion()  nur in Pattern/Combination", [](AElement& e) { e.getVersion(); }},
      {"AElement::setObjectId()  base class does nothing", [](AElement& e) { e.setObjectId(3); }},
      {"AElement::setVersion()  base class does nothing", [](AElement& e) { e.setVersion(3); }},
      {"AElement::acquireRefProperties()  only valid for segments",
       [](AElement& e) {
         PARI::CParamIdKeySet keys;
         e.acquireRefProperties(keys);
       }},
      {"AElement::addChild()  Actions haben keine Childs!!",
       [](AElement& e) { e.addChild(reztest::newAction()); }},
      {"AElement::findCoordinateExtremaX()  base class does nothing!!",
       [&](AElement& e) { e.findCoordinateExtremaX(d, d, d, d, 0, 0); }},
      {"AElement::findCoordinateExtremaY()  base class does nothing!!",
       [&](AElement& e) { e.findCoordinateExtremaY(d, d, d, d, 0, 0); }},
      {"AElement::getAscender()  only valid for a CPattern!!", [](AElement& e) { e.getAscender(); }},
      {"AElement::getBaselinePosition()  only valid for a CPattern!!",
       [](AElement& e) { e.getBaselinePosition(); }},
      {"", [](AElement& e) { e.getCurrentScale(); }},
      {"AElement::getCurrentLength()  base implementation does nothing",
       [&](AElement& e) { e.getCurrentLength(d); }},
      {"AElement::getCurrentWidth()  base implementation does nothing",
       [&](AElement& e) { e.getCurrentWidth(d); }},
      {"AElement::getDescender()  only valid for a CPattern!", [](AElement& e) { e.getDescender(); }},
      {"AElement::getFirstAbsoluteX()  nur in Pattern!", [](AElement& e) { e.getFirstAbsoluteX(); }},
      {"AElement::getFirstAbsoluteX()  nur in Pattern!", [](AElement& e) { e.getFirstAbsoluteY(); }},
      {"AElement::getHeight()  nur in Segment!", [&](AElement& e) { e.getHeight(d); }},
      {"AElement::getLastAbsoluteX()  nur in Pattern!", [](AElement& e) { e.getLastAbsoluteX(); }},
      {"AElement::getLastAbsoluteX()  nur in Pattern!", [](AElement& e) { e.getLastAbsoluteY(); }},
      {"AElement::getRefPropertyCount()  only valid for segments",
       [](AElement& e) { e.getRefPropertyCount(); }},
      {"AElement::getRefPropertyMap()  only valid for segments",
       [](AElement& e) { e.getRefPropertyMap(); }},
      {"AElement::getRepeatCountSnapshot()  base class does nothing",
       [&](AElement& e) { e.getRepeatCountSnapshot(d); }},
      {"AElement::getScaledExtendY()  nur in Segment!",
       [&](AElement& e) { e.getScaledExtendY(d, 1.0); }},
      {"AElement::getScaledExtendY()  nur in Segment!", [&](AElement& e) { e.getScaledExtendY(d); }},
      {"AElement::getScalerX()  nur auf Pattern/Segment", [](AElement& e) { e.getScalerX(); }},
      {"AElement::getScalerY()  nur auf Pattern/Segment", [](AElement& e) { e.getScalerY(); }},
      {"AElement::getTranslatorX()  nur auf Pattern/Segment",
       [](AElement& e) { e.getTranslatorX(); }},
      {"AElement::getWidth()  nur in Segment", [&](AElement& e) { e.getWidth(d); }},
      {"AElement::hasRefProperty( SEW_MAX_SPEED )  only valid for segments",
       [](AElement& e) { e.hasRefProperty(PARI::SEW_MAX_SPEED); }},
      {"AElement::insertChild()  base class does nothing",
       [](AElement& e) { e.insertChild(reztest::newAction(), 0); }},
      {"AElement::needsFillGapY()  only valid for segments",
       [](AElement& e) {
         double step = 0.0;
         e.needsFillGapY(step, false);
       }},
      {"AElement::removeChild()  base class does nothing",
       [](AElement& e) { e.removeChild(reztest::newAction()); }},
      {"AElement::removeRefProperty()  base class does nothing",
       [](AElement& e) { e.removeRefProperty(1); }},
      {"", [](AElement& e) { e.setCurrentScale(1.0); }},
      {"AElement::setFirstAbsoluteX()  base class does nothing",
       [](AElement& e) { e.setFirstAbsoluteX(1.0F); }},
      {"AElement::setLastAbsoluteX()  base class does nothing",
       [](AElement& e) { e.setLastAbsoluteX(1.0F); }},
      {"AElement::setRefExtX()  base class does nothing",
       [](AElement& e) { e.setRefExtX(REZ::TOperandPtr()); }},
      {"AElement::setRefExtY()  base class does nothing",
       [](AElement& e) { e.setRefExtY(REZ::TOperandPtr()); }},
      {"AElement::setRefOffX()  base class does nothing",
       [](AElement& e) { e.setRefOffX(REZ::TOperandPtr()); }},
      {"AElement::setRefProperty()  base class does nothing",
       [](AElement& e) { e.setRefProperty(1, REZ::TOperandPtr()); }},
      {"AElement::setRefPropertyMap()  base class does nothing",
       [](AElement& e) { e.setRefPropertyMap(REZ::COperandMap()); }},
  });
  // A fresh action for each row keeps state left by one refused call out of the next.
  for (const SFatalCase& c : cases) {
    REZ::CAction action(0.0F, 0.0F, 0);
    // The capture has to exist before the call, and a new one per row means that its lines belong
    // to this row alone.
    vyxtest::CTraceCapture trace;
    // The source name is the same for every row, so it proves that the base raised the assertion
    // and not an override in the action.
    EXPECT_EQ(vyxtest::assertionSourceOf([&] { c.call(action); }), "rez/defaultconfig/aelement")
        << c.line;
    // An empty text stands for no trace at all: the first character is then the terminator and the
    // expected list is empty. For the getHeight row the list holds the single line
    // "REZ/Error/Default> AElement::getHeight()  nur in Segment!".
    const std::vector<std::string> expected =
        *c.line == '\0' ? std::vector<std::string>{}
                        : std::vector<std::string>{std::string("REZ/Error/Default> ") + c.line};
    // Comparing the whole list also catches a second, unexpected line.
    EXPECT_EQ(trace.lines, expected) << c.line;
  }
}

// A pattern answers some of these calls with its own text, so the class name in the line differs
// from the one an action gives.
TEST(ElementFatalDefaults, TheContainersRepeatTheirRefusalsUnderTheirOwnName) {
  const TElementPtr pattern = reztest::newPattern();
  // The value is part of the expected text, since the first two messages print their argument as
  // 2.5. The second row can match only if the first call left the variable unchanged.
  double value = 2.5;
  struct SCase {
    const char* line;
    std::function<void()> call;
  };
  // The last row keeps the AElement prefix, because a pattern refuses this query with the text of
  // the base. The message spells out the name of the property asked for.
  const auto cases = std::to_array<SCase>({
      {"AAdvancedElement::getCurrentLength(2.5)  base class does nothing",
       [&] { pattern->getCurrentLength(value); }},
      {"AAdvancedElement::getCurrentWidth(2.5)  base class does nothing",
       [&] { pattern->getCurrentWidth(value); }},
      {"AAdvancedElement::getScaledExtendY()  nur in Segment!",
       [&] { pattern->getScaledExtendY(value, 1.0); }},
      {"AAdvancedElement::getScaledExtendY()  nur in Segment!",
       [&] { pattern->getScaledExtendY(value); }},
      {"AElement::hasRefProperty( SEW_BALANCE_X )  only valid for segments",
       [&] { pattern->hasRefProperty(PARI::SEW_BALANCE_X); }},
  });
  for (const SCase& c : cases) {
    vyxtest::CTraceCapture trace;
    // Here it is enough that some assertion was raised; its source is left open, unlike in the
    // test for the action.
    EXPECT_NE(vyxtest::assertionSourceOf(c.call), "") << c.line;
    EXPECT_EQ(trace.lines, std::vector<std::string>{std::string("REZ/Error/Default> ") + c.line});
  }
}

TEST(ElementFatalDefaults, AreSilentWhenTheErrorLevelIsOffButStillStop) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // Level 1 lies below level 2, at which the error lines appear. The object needs a name so that
  // it lives until the end of the test; a temporary would be destroyed at the end of its own
  // statement.
  const reztest::CRezTraceLevel off(1);
  vyxtest::CTraceCapture trace;
  // The assertion does not depend on the trace level, so turning the output off must not let the
  // call pass.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { action.getAscender(); }),
            "rez/defaultconfig/aelement");
  EXPECT_TRUE(trace.lines.empty());
}

TEST(ElementNeutralDefaults, TheRepeatConditionIsTheOneBaseOperationThatOnlyReports) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // The message is an info line, so the level is raised to 4 to make it visible.
  const reztest::CRezTraceLevel info(4);
  vyxtest::CTraceCapture trace;
  // No assertion catcher surrounds this call, because the operation is expected to return a null
  // pointer and carry on.
  EXPECT_TRUE(action.getMyRepeatCondition().isNull());
  EXPECT_EQ(trace.lines, std::vector<std::string>{
                             "REZ/Info/Default> AElement::getMyRepeatCondition()  base class does "
                             "nothing"});
}

TEST(ElementNeutralDefaults, AnActionAnswersTheNeutralValuesOfTheBase) {
  // The action sits inside a full tree here, so the answers below hold for an element with a
  // parent and not just for a loose one.
  const reztest::STree tree;
  AElement& action = *tree.action;
  EXPECT_EQ(action.getChildCount(), 0);
  // With a child count of 0 these are an index below the range, the first one past it and one
  // further on; each must give null and not stop.
  for (const std::int32_t index : {-1, 0, 1}) EXPECT_TRUE(action.getChild(index).isNull());
  // The segment is the parent of the action and not its child, so the search reports -1 for not
  // found.
  EXPECT_EQ(action.getChildIndex(tree.segment.get()), -1);
  EXPECT_EQ(action.getChildren(), nullptr);
  EXPECT_EQ(action.getDescendantCount(), 0);
  // The element counts itself, which is why this is 1 while the descendant count is 0.
  EXPECT_EQ(action.getElementCount(true), 1);
  // The search starts with the element itself, so an action can find itself but not its parent.
  EXPECT_EQ(action.findElement(tree.action.get()).get(), tree.action.get());
  EXPECT_TRUE(action.findElement(tree.segment.get()).isNull());
  EXPECT_EQ(action.getMaxSpeed(), -1);
  EXPECT_EQ(action.getMaxStepX(), 0.0);
  EXPECT_FALSE(action.containsSkip());
  EXPECT_FALSE(action.isRepeatPending());
  EXPECT_FALSE(action.isRepeatable());
  EXPECT_TRUE(action.calculateExtents());
  EXPECT_TRUE(action.isConsistent());
  EXPECT_TRUE(action.isAccepted());
  EXPECT_TRUE(action.isReady());
  EXPECT_FALSE(action.isExcluded());
  EXPECT_TRUE(action.getRefExtX().isNull());
  EXPECT_EQ(action.getReferencedElementCount(), 0);
  // Both start at 5.0 so that the zeros below prove that the call wrote them.
  double min = 5.0;
  double max = 5.0;
  action.getDesignRange(min, max);
  EXPECT_EQ(min, 0.0);
  EXPECT_EQ(max, 0.0);
  const REZ::CFloatRect bounds = action.getDesignBounds();
  // Both corners equal the default point, so the bounds of an action have no extent.
  EXPECT_EQ(bounds.getBottomLeft(), REZ::CFloatPoint());
  EXPECT_EQ(bounds.getTopRight(), REZ::CFloatPoint());
  // The argument is read and written in place; the base applies no symmetry, so 1.5 must come back
  // as it went in.
  double x = 1.5;
  action.getXAdjustedAccordingPatternSpaceSymmetry(x);
  EXPECT_EQ(x, 1.5);
}

}  // namespace
}  // namespace element_interface_test
