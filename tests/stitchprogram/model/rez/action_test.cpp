// The action: its answers as the leaf, its validation steps, its stored form
// and its copy.
#include "stitchprogram/model/rez/action.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "serialization/seri/complex_attribute.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace action_test {
namespace {

using REZ::CAction;
using REZ::TElementPtr;
using vyxtest::EStreamForm;

// Checks a leaf element of the stitch model in its plain answers, the links that validation builds
// from its properties, its stored forms, its deep copy and its pool allocation. Answers that
// depend on the surroundings go up the parent chain, for which reztest::STree supplies a small
// tree, while an action standing alone has no parent to ask. The stored tests write an element,
// read the text into another one and compare values, and the fixture's factory makes the copies.
// Links exist only after isValid() has run over the properties, so the validation tests set those
// first.
TEST(ActionAnswers, AreThoseOfTheLeaf) {
  CAction action(1.5F, -2.0F, 1);
  EXPECT_EQ(action.getLevel(), 4);
  EXPECT_STREQ(action.getClassName(), "Action");
  // An action is a single point, so its start and its end are both the coordinates it was built
  // with.
  EXPECT_EQ(action.getStartPoint(), REZ::CFloatPoint(1.5F, -2.0F));
  EXPECT_EQ(action.getEndPoint(), REZ::CFloatPoint(1.5F, -2.0F));
  EXPECT_EQ(action.getRepeatCount(), 0);
  EXPECT_EQ(action.getRepeatRemainder(), 0);
  // The constructor's third argument decides this: 1 gives the flag, 0 does not.
  EXPECT_TRUE(action.hasActionFlag());
  EXPECT_FALSE(CAction(0.0F, 0.0F, 0).hasActionFlag());
  EXPECT_TRUE(action.resetState(true));
  EXPECT_TRUE(action.checkStructure());
}

TEST(ActionAnswers, TheTitleIsConstantButTheTextIsTheOneSet) {
  CAction action(0.0F, 0.0F, 0);
  action.setTitle("stitch 3");
  EXPECT_STREQ(action.getTitle(), "action (const title)");
  // The text starts out filled to show that copyTitle() replaces what is there and does not append
  // to it.
  std::string text = "old";
  action.copyTitle(text);
  EXPECT_EQ(text, "stitch 3");
  EXPECT_STREQ(action.getTitleText(0), "");
}

TEST(ActionAnswers, MirroringAndTheDesignRangeAreTheParents) {
  const reztest::STree tree;
  reztest::container(tree.combination).mirrored = true;
  // The argument decides whether the parents are asked. The flag sits on the combination, so false
  // gives the action's own answer and true finds the mirroring above it.
  EXPECT_FALSE(tree.action->isMirroredVertically(false));
  EXPECT_TRUE(tree.action->isMirroredVertically(true)) << "through the parent chain";
  EXPECT_FALSE(CAction(0.0F, 0.0F, 0).isMirroredVertically(true)) << "no parent";
  EXPECT_FALSE(tree.action->hasDesignRange());
  reztest::container(tree.segment).designRange = true;
  EXPECT_TRUE(tree.action->hasDesignRange());
  EXPECT_FALSE(CAction(0.0F, 0.0F, 0).hasDesignRange());
}

TEST(ActionAnswers, UserSettingsAreAPropertyWithAUserValue) {
  CAction action(0.0F, 0.0F, 0);
  EXPECT_FALSE(action.hasUserSettings());
  action.setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  EXPECT_FALSE(action.hasUserSettings());
  // The user value is false on purpose: what counts is that one has been set, not what it says.
  // The value given when the property was made does not count as a user setting.
  action.getProperty(PARI::SEW_ACTION_SKIP)->setUserBool(false);
  EXPECT_TRUE(action.hasUserSettings());
}

TEST(ActionAnswers, CollectingActionsAppendsTheActionItself) {
  const reztest::STree tree;
  tree.segment->addChild(reztest::newAction(2.0F));
  REZ::CElementVector actions;
  // The call starts at the combination and works down to the leaves. The tree's own action comes
  // first and the one added above second.
  EXPECT_TRUE(tree.combination->collectActions(actions));
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions.at(0).get(), tree.action.get());
  REZ::CElementVector segments;
  segments.add(tree.segment);
  // The segment put in first has settled the level of the vector, so an action, at level 4, is
  // refused and the call answers false.
  EXPECT_FALSE(tree.action->collectActions(segments)) << "a vector of another level";
}

// ---- validation ----

TEST(ActionValidation, InstallsTheBreakTheBalanceFlagsAndTheTensionInThatOrder) {
  CAction action(0.0F, 0.0F, 0);
  EXPECT_TRUE(action.isValid(false));
  EXPECT_TRUE(action.getControlInputLinks().empty()) << "no properties, no links";
  EXPECT_TRUE(action.getStateOutputLinks().empty());

  // The properties are set in a mixed order, so the order of the links checked below cannot simply
  // be the order of setting.
  for (const std::int32_t id :
       {PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, PARI::SEW_THREAD_TENSION_STRATEGY,
        PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED, PARI::SEW_BREAK_AT_END, PARI::SEW_THREAD_TENSION,
        PARI::SEW_MAX_SPEED}) {
    action.setProperty(reztest::longParameter(id, 0));
  }
  // The action was already validated while it had no properties; this call with true builds the
  // links for those added since. Of the six, three become state outputs, two become control inputs
  // and the maximum speed gets none.
  EXPECT_TRUE(action.isValid(true));
  std::vector<std::int32_t> outputs;
  for (const auto& link : action.getStateOutputLinks()) outputs.push_back(link.first);
  EXPECT_EQ(outputs, (std::vector<std::int32_t>{PARI::SEW_ACTION_HAS_TO_BE_X_BALANCED,
                                                PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED,
                                                PARI::SEW_THREAD_TENSION_STRATEGY}));
  std::vector<std::int32_t> inputs;
  for (const auto& link : action.getControlInputLinks()) inputs.push_back(link.first);
  EXPECT_EQ(inputs, (std::vector<std::int32_t>{PARI::SEW_BREAK_AT_END, PARI::SEW_THREAD_TENSION}))
      << "no speed link at this level";
  EXPECT_EQ(action.getStateOutputEnterExitSet().size(), 3u) << "the scope sets come last";

  // One call empties both kinds of links and the scope set, leaving none behind that refers to a
  // property.
  EXPECT_TRUE(action.resetLinks());
  EXPECT_TRUE(action.getControlInputLinks().empty());
  EXPECT_TRUE(action.getStateOutputLinks().empty());
  EXPECT_TRUE(action.getStateOutputEnterExitSet().empty());
}

TEST(ActionValidation, AnActionNotValidatedReportsErrorThirtyFour) {
  // The recorder has to be there before the check, since it collects the reports made during its
  // lifetime.
  reztest::CErrorRecorder errors;
  CAction action(0.0F, 0.0F, 0);
  EXPECT_FALSE(action.checkValidated());
  EXPECT_EQ(errors.reports, std::vector<std::string>{"error 34 Action"});
  action.isValid(false);
  EXPECT_TRUE(action.checkValidated());
  // Still the one report from before the validation: a check that succeeds adds none.
  EXPECT_EQ(errors.reports.size(), 1u);
}

// ---- the stored form and the copy ----

class ActionStored : public testing::Test {
 protected:
  // Held by the fixture, so it is in place for the whole of each stored test. Its counter tells
  // whether an action was made through it.
  reztest::CTestElementFactory factory_;
};

// An action written as the segment's "Child" collection writes it: its class
// and attributes, without an object id, which an action has not.
std::string writeAction(const TElementPtr& action) {
  REZ::CElementVector vector;
  vector.add(action);
  return vyxtest::writeInForm(EStreamForm::eXmlenv, vector);
}

TEST_F(ActionStored, IsReadBackWithItsCoordinatesAndProperties) {
  const TElementPtr written = reztest::newAction(1.25F, -0.5F);
  written->setFFX(0.75F);
  written->setFfx(9.0F);  // derived: not stored
  written->setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  std::string text = writeAction(written);
  EXPECT_NE(text.find("<X>"), std::string::npos) << text;
  EXPECT_NE(text.find("<FFX>"), std::string::npos) << text;
  EXPECT_NE(text.find("ParameterSet"), std::string::npos) << text;
  EXPECT_EQ(text.find("ffx"), std::string::npos) << text;

  // The 7 is the length of the removed text: a blank, ID, the equals sign and the quoted 0. The
  // first match goes, and the vector can then be read.
  text.replace(text.find(" ID=\"0\""), 7, "");  // a vector takes no object id
  REZ::CElementVector read;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  ASSERT_EQ(read.size(), 1u);
  const TElementPtr back = read.at(0);
  EXPECT_FLOAT_EQ(back->getX(), 1.25F);
  EXPECT_FLOAT_EQ(back->getY(), -0.5F);
  EXPECT_FLOAT_EQ(back->getFFX(), 0.75F);
  // The 9 set before writing is gone: the action that was read has the value it started with.
  EXPECT_FLOAT_EQ(back->getFfx(), 0.0F);
  ASSERT_TRUE(back->hasProperty(PARI::SEW_ACTION_SKIP));
  EXPECT_TRUE(back->getProperty(PARI::SEW_ACTION_SKIP)->getValue(PARI::TEMP, true)->getBool());
}

TEST_F(ActionStored, IsReadBackInEveryFormAsAChildOfItsSegment) {
  for (const EStreamForm form :
       {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    const TElementPtr pattern = reztest::newPattern();
    const TElementPtr segment = reztest::newSegment();
    pattern->addChild(segment);
    segment->addChild(reztest::newAction(0.5F, 1.0F));
    const TElementPtr second = reztest::newAction(-1.5F, 2.0F);
    second->setFFX(0.125F);
    second->setProperty(reztest::boolParameter(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED, true));
    segment->addChild(second);
    const std::string text = vyxtest::writeInForm(form, *pattern);

    // The root must exist before the read; its segment and the two actions are made from the text.
    const TElementPtr read = reztest::newPattern();
    ASSERT_EQ(vyxtest::readInForm(form, text, *read), SERI::eStateOk) << text;
    ASSERT_EQ(read->getChildCount(), 1);
    const TElementPtr readSegment = read->getChild(0);
    ASSERT_EQ(readSegment->getChildCount(), 2) << text;
    const TElementPtr first = readSegment->getChild(0);
    const TElementPtr last = readSegment->getChild(1);
    EXPECT_FLOAT_EQ(first->getX(), 0.5F);
    EXPECT_FLOAT_EQ(first->getFFX(), 0.0F);
    // Without stored properties there is no property set at all, as opposed to an empty one, so
    // callers must expect null here.
    EXPECT_EQ(first->getProperties(), nullptr);
    EXPECT_FLOAT_EQ(last->getX(), -1.5F);
    EXPECT_FLOAT_EQ(last->getY(), 2.0F);
    EXPECT_FLOAT_EQ(last->getFFX(), 0.125F);
    EXPECT_TRUE(last->hasProperty(PARI::SEW_ACTION_HAS_TO_BE_Y_BALANCED));
    EXPECT_EQ(last->getRefCount(), 2) << "the segment's and the pointer's";
    // Writing the result again must give the same text, which also covers what is not compared
    // above. The coordinates used, such as 0.125 and -1.5, are exact in binary, so no rounding can
    // change the text.
    EXPECT_EQ(vyxtest::writeInForm(form, *read), text);
  }
}

TEST_F(ActionStored, WithoutFfxReadsBackWithZero) {
  const TElementPtr written = reztest::newAction(1.0F, 2.0F);
  std::string text = writeAction(written);
  EXPECT_EQ(text.find("FFX"), std::string::npos) << "0 is left out: " << text;
  EXPECT_EQ(text.find("Property"), std::string::npos) << "no properties: " << text;
  text.replace(text.find(" ID=\"0\""), 7, "");

  REZ::CElementVector read;
  ASSERT_EQ(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  ASSERT_EQ(read.size(), 1u);
  // The action was newly made by the read, so an absent FFX leaves it at 0. Reading over an
  // existing action is the harder case and is tested further down.
  EXPECT_FLOAT_EQ(read.at(0)->getFFX(), 0.0F);
  EXPECT_EQ(read.at(0)->getProperties(), nullptr);
}

// An object that holds an action in place, so that a read goes into the
// action that is there.
class CActionHolder final : public SERI::IComplexType {
 public:
  explicit CActionHolder(const TElementPtr& action) : action_(action) {}
  const char* getClassName() const override { return "Holder"; }
  // The same description serves writing and reading. The attribute is given the plain pointer of
  // the held action, so a read fills that very object, which action_ keeps alive meanwhile.
  void describe(SERI::ISerContext& context) override {
    SERI::CComplexAttribute held("Action", action_.get());
    context.addComplex(held);
  }
  std::uint16_t getObjectId() const override { return 1; }
  // The id is fixed at 1, so one found in the stream is dropped.
  void setObjectId(std::uint16_t) override {}

 private:
  TElementPtr action_;
};

// The XML forms leave FFX 0 out; an action loaded over one in memory takes
// the 0 instead of keeping its own.
TEST_F(ActionStored, AnActionReadAgainFromAnXmlFormWithoutFfxTakesZero) {
  for (const EStreamForm form : {EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    CActionHolder written(reztest::newAction(1.0F, 2.0F));
    const std::string text = vyxtest::writeInForm(form, written);
    ASSERT_EQ(text.find("FFX"), std::string::npos) << text;
    // Coordinates and FFX all differ from the stored 1, 2 and 0, so a value that was not taken
    // over would show. The holder shares this pointer, which lets the test look at the result
    // through existing.
    const TElementPtr existing = reztest::newAction(3.0F, 4.0F);
    existing->setFFX(0.5F);
    CActionHolder read(existing);
    ASSERT_EQ(vyxtest::readInForm(form, text, read), SERI::eStateOk) << text;
    EXPECT_FLOAT_EQ(existing->getX(), 1.0F) << text;
    EXPECT_FLOAT_EQ(existing->getFFX(), 0.0F) << text;
  }
}

TEST_F(ActionStored, APropertyOfAnotherClassFailsTheReadWithALine) {
  const TElementPtr written = reztest::newAction(1.0F, 2.0F);
  written->setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  std::string text = writeAction(written);
  text.replace(text.find(" ID=\"0\""), 7, "");
  const std::string set = "\"ParameterSet\"";
  // The quotes are part of the pattern, so only a complete class name is exchanged. The stored
  // properties then claim a class from which no property set can be made.
  text.replace(text.find(set), set.size(), "\"OperandMap\"");

  REZ::CElementVector read;
  vyxtest::CTraceCapture trace;
  // The whole read fails, rather than going on without the properties, and the trace has exactly
  // one line about it.
  EXPECT_NE(vyxtest::readInForm(EStreamForm::eXmlenv, text, read), SERI::eStateOk) << text;
  EXPECT_EQ(trace.count("Action::read()  no property set of the stored class \"OperandMap\" can "
                        "be made"),
            1u);
}

TEST_F(ActionStored, ACopyHasTheCoordinatesAndPropertiesButNotTheFlagOrText) {
  CAction edited(3.0F, 4.0F, 1);
  edited.setFFX(0.5F);
  edited.setTitle("inserted");
  edited.setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  const TElementPtr copy = edited.makeDeepCopy();
  EXPECT_EQ(factory_.actionsMade, 1) << "made by the registered factory";
  // The caller's pointer is the only owner; the copy has no parent that would hold a second
  // reference.
  EXPECT_EQ(copy->getRefCount(), 1);
  EXPECT_FLOAT_EQ(copy->getX(), 3.0F);
  EXPECT_FLOAT_EQ(copy->getY(), 4.0F);
  EXPECT_FLOAT_EQ(copy->getFFX(), 0.5F);
  EXPECT_FALSE(copy->hasActionFlag());
  std::string text = "x";
  copy->copyTitle(text);
  // The text starts as "x", so the empty result shows that copyTitle() also writes an empty text
  // over what was there.
  EXPECT_EQ(text, "");
  ASSERT_TRUE(copy->hasProperty(PARI::SEW_ACTION_SKIP));
  // The property objects must be different ones, or a change made through the copy would reach the
  // edited action too.
  EXPECT_NE(copy->getProperty(PARI::SEW_ACTION_SKIP).get(),
            edited.getProperty(PARI::SEW_ACTION_SKIP).get())
      << "a copy of the property";

  CAction bare(1.0F, 1.0F, 0);
  // An action without properties gives a copy without a property set, not one with an empty set.
  EXPECT_EQ(bare.makeDeepCopy()->getProperties(), nullptr);
}

TEST(ActionPool, AnActionDeletedThroughItsObserverBaseGoesBackToThePool) {
  // Counts are compared with this starting value, since actions made elsewhere may still be in
  // use.
  const std::uint32_t before = CAction::getPool().getUsedCount();
  REZ::IControlLinkObserver* observer = new CAction(0.0F, 0.0F, 0);
  EXPECT_EQ(CAction::getPool().getUsedCount(), before + 1);
  // Deleting through the base works because its destructor is virtual: that leads to the delete
  // operator of CAction, which gives the block back to the pool.
  delete observer;
  EXPECT_EQ(CAction::getPool().getUsedCount(), before);
}

TEST(ActionPool, AnySizeButAnActionsIsAnAssertionFailure) {
  // The operator is called directly to pass a wrong size. A larger class derived from CAction
  // would inherit it and ask for its own size in the same way, here 8 bytes too many.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)CAction::operator new(sizeof(CAction) + 8); }),
            "rez/defaultconfig/caction");
}

}  // namespace
}  // namespace action_test
