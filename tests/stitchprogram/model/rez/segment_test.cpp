// The segment: its stored form with its references and design actions, what
// describing it does to its actions, its reference properties, its keep-first
// control inputs, its copy, its answers and its pool.
#include "stitchprogram/model/rez/segment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "segment_test_support.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/reference_operations.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/assertion_catcher.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace segment_test {
namespace {

using REZ::CSegment;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::newRealSegment;
using reztest::pointerTo;
using reztest::segmentOf;
using vyxtest::EStreamForm;

// A segment is stored as a child of its pattern: a stored segment carries no
// object id of its own.
std::string writeSegment(EStreamForm form, const TElementPtr& segment) {
  // Adding the segment to the holder changes its parent, although it also stays in the child list
  // of its real pattern. The old parent is kept here and put back at the end; without that, later
  // questions to the parent, such as the mirroring, would not reach the pattern. It may be null
  // for a segment that stands alone.
  REZ::AElement* const parent = segment->getParent();
  const TElementPtr holder = reztest::newPattern();
  holder->addChild(segment);
  std::string stored = vyxtest::writeInForm(form, *holder);
  holder->removeChild(segment);
  segment->setParent(parent);
  return stored;
}

// The segment read back from what `writeSegment` wrote; none when the read
// failed.
TElementPtr readSegment(EStreamForm form, const std::string& stored) {
  // The caller gets an empty pointer for a failed read. Tests that want to look at a partly read
  // segment therefore read into a holder of their own.
  const TElementPtr holder = reztest::newPattern();
  if (vyxtest::readInForm(form, stored, *holder) != SERI::eStateOk) return TElementPtr();
  return holder->getChild(0);
}

// A combination holding one pattern of two real segments: the first refers
// to the second, which holds the scale property.
class SegmentTree : public testing::Test {
 protected:
  // The order of the children is part of the setup: pointerTo(root, 0, 1) means the second segment
  // of the first pattern, which must be the target. Only the target has the scale property, so the
  // owner can reach it by reference alone.
  SegmentTree() {
    root->addChild(pattern);
    pattern->addChild(owner);
    pattern->addChild(target);
    target->setProperty(reztest::floatParameter(PARI::SEW_SCALE_X, 1.5F, 0.1F, 4.0F));
  }
  // With another id the operation points at a property the target may not have, which the refusal
  // tests use.
  TOperandPtr propertyReference(std::int32_t id = PARI::SEW_SCALE_X) const {
    return TOperandPtr(new REZ::CPropertyOperation(pointerTo(root.get(), 0, 1), id));
  }

  // Declared first, so the registrations are in place before the members below build their
  // elements, and they are destroyed after them.
  reztest::CSegmentRegistrations registrations;
  const TElementPtr root = reztest::newCombination();
  const TElementPtr pattern = reztest::newPattern();
  const TElementPtr owner = newRealSegment({{1.0F, 2.0F, 0.5F}, {-3.0F, 1.0F}, {2.0F, 4.0F}});
  const TElementPtr target = newRealSegment({{0.5F, 1.0F}, {0.5F, 1.0F}});
};

// ---- the stored form ----

TEST_F(SegmentTree, IsReadBackInEveryFormWithItsReferencesAndDesignCopies) {
  // Of the three reference operands only this one is set, so the test also shows that the two
  // unset ones come back as null.
  segmentOf(owner).setRefExtY(TOperandPtr(new REZ::CHeightOfOperation(pointerTo(root.get(), 0, 1))));
  ASSERT_TRUE(owner->setRefProperty(PARI::SEW_SCALE_X, propertyReference()));
  owner->setTitle("zigzag");
  owner->setProperty(reztest::boolParameter(PARI::SEW_SEGMENT_MIRROR_VERTICAL, true));
  for (const EStreamForm form :
       {EStreamForm::eByteStream, EStreamForm::eAttributeXml, EStreamForm::eXmlenv}) {
    const std::string stored = writeSegment(form, owner);
    const TElementPtr read = readSegment(form, stored);
    ASSERT_FALSE(read.isNull()) << stored;
    const CSegment& segment = segmentOf(read);
    EXPECT_STREQ(segment.getTitle(), "zigzag");
    EXPECT_TRUE(segment.isMirroredVertically(false));
    ASSERT_EQ(segment.getChildCount(), 3);
    EXPECT_FLOAT_EQ(segment.getChild(1)->getX(), -3.0F);
    EXPECT_EQ(segment.getChild(1)->getRefCount(), 2) << "the segment's and the pointer's";
    ASSERT_EQ(segment.getDesignActionCount(), 3);
    // The design actions are objects of their own with the values of the actions. If both lists
    // shared their elements, a change to an action would change the design as well.
    for (std::int32_t i = 0; i < 3; ++i) {
      EXPECT_NE(segment.getReferencedElement(i).get(), segment.getChild(i).get()) << i;
      EXPECT_FLOAT_EQ(segment.getReferencedElement(i)->getY(), segment.getChild(i)->getY());
    }
    EXPECT_TRUE(segment.getRefOffX().isNull());
    EXPECT_TRUE(segment.getRefExtX().isNull());
    ASSERT_FALSE(segment.getRefExtY().isNull());
    EXPECT_STREQ(segment.getRefExtY()->getClassName(), "HeightOfOperation");
    EXPECT_EQ(segment.getRefExtY()->getRefCount(), 2) << "the segment's and the answer's";
    EXPECT_EQ(segment.getRefExtY()->getElementPointer()->getSegmentNumber(), 1);
    EXPECT_EQ(segment.getRefExtY()->getResolvedElement(), nullptr) << "no owner yet";
    ASSERT_EQ(segment.getRefPropertyCount(), 1);
    const TOperandPtr reference = segment.getRefProperty(PARI::SEW_SCALE_X);
    ASSERT_FALSE(reference.isNull());
    // The cast relies on reading: a stored reference property that is no property operation makes
    // the read fail, as the next test shows.
    EXPECT_EQ(static_cast<REZ::CPropertyOperation&>(*reference).getParameterId(),
              PARI::SEW_SCALE_X);
    // Writing the read segment again must give the same text or bytes, which also covers whatever
    // the checks above do not look at.
    EXPECT_EQ(writeSegment(form, read), stored);
  }
}

TEST_F(SegmentTree, AStoredReferencePropertyThatIsNoPropertyOperationIsRefused) {
  REZ::COperandMap foreign;
  foreign.setFactory(REZ::COperandFactory::getInstance());
  foreign.setOperand(PARI::SEW_SCALE_X, TOperandPtr(new REZ::CConstantOperation(2.0)));
  // setRefPropertyMap takes the map without looking at the kind of its operands, whereas
  // setRefProperty would refuse the constant. This is how a wrong operand gets into the stored
  // form.
  ASSERT_NE(owner->setRefPropertyMap(foreign), nullptr);
  const std::string stored = writeSegment(EStreamForm::eAttributeXml, owner);

  // A holder of its own is used because readSegment gives nothing back after a failure, and here
  // the segment read up to that point is examined.
  const TElementPtr holder = reztest::newPattern();
  // The capture has to exist before the read so that it sees the message.
  vyxtest::CTraceCapture trace;
  EXPECT_NE(vyxtest::readInForm(EStreamForm::eAttributeXml, stored, *holder), SERI::eStateOk);
  EXPECT_EQ(trace.count("CSegment::read()  the stored reference property of SEW_SCALE_X is a "
                        "\"ConstantOperation\": only property operations refer to properties"),
            1u);
  ASSERT_EQ(holder->getChildCount(), 1) << "the segment read so far";
  const TElementPtr read = holder->getChild(0);
  EXPECT_EQ(read->getRefPropertyMap(), nullptr) << "nothing of it is kept";
  PARI::CParamIdKeySet keys;
  // The refused reference must not show up in the collected ids either, so no trace of it is left
  // for later processing.
  read->acquireRefProperties(keys);
  EXPECT_TRUE(keys.isEmpty());
}

TEST_F(SegmentTree, AStoredReferenceOperandThatIsNoOperandIsRefused) {
  // The operand is stored with its element pointer as a child. The text is then edited so that the
  // pointer itself stands where the operand should be.
  segmentOf(owner).setRefOffX(TOperandPtr(new REZ::CReferencingOperation(pointerTo(root.get(), 0, 1))));
  std::string stored = writeSegment(EStreamForm::eAttributeXml, owner);
  // The reference's own pointer in its place: a stored object of a class the
  // operand factory makes, but no operand.
  const std::string opening = "<RefOffX TYPE=\"ReferencingOperation\">";
  const std::size_t at = stored.find(opening);
  ASSERT_NE(at, std::string::npos) << stored;
  // The search starts at the RefOffX element, so a child belonging to an earlier element cannot be
  // picked up.
  const std::size_t child = stored.find("<Child TYPE=\"ElementPointer\">", at);
  const std::size_t childEnd = stored.find("</Child>", child);
  ASSERT_NE(childEnd, std::string::npos);
  // The edits run from back to front. Erasing the closing tag first leaves the positions of the
  // child and of the opening tag valid; in the other order they would have shifted.
  stored.erase(childEnd, std::string("</Child>").size());
  stored.erase(child, std::string("<Child TYPE=\"ElementPointer\">").size());
  stored.replace(at, opening.size(), "<RefOffX TYPE=\"ElementPointer\">");

  const TElementPtr holder = reztest::newPattern();
  vyxtest::CTraceCapture trace;
  EXPECT_NE(vyxtest::readInForm(EStreamForm::eAttributeXml, stored, *holder), SERI::eStateOk)
      << stored;
  EXPECT_EQ(trace.count("CSegment::read()  the stored \"RefOffX\" is a \"ElementPointer\", "
                        "which is no operand"),
            1u);
  ASSERT_EQ(holder->getChildCount(), 1);
  // The read failed before anything was stored for the reference, so the segment is left with
  // none.
  EXPECT_TRUE(holder->getChild(0)->getRefOffX().isNull());
}

TEST_F(SegmentTree, DescribingDerivesTheActionsStreamValues) {
  (void)writeSegment(EStreamForm::eByteStream, owner);
  struct SExpected {
    const char* title;
    float npx;
    float ffx;
    float ffy;
  };
  // For the steps 1, -3 and 2 the first number is the running sum: 1, then 1 - 3 = -2, then -2 + 2
  // = 0. The feed columns look one action ahead: the first action carries the second's Y of 1, the
  // second the third's 4, and the last has no successor and gets 0.
  const std::vector<SExpected> expected{
      {"", 1.0F, 0.0F, 1.0F},
      {"ActionIndex  ", -2.0F, 0.0F, 4.0F},
      {"ActionIndex  ", 0.0F, 0.0F, 0.0F},
  };
  for (std::int32_t i = 0; i < 3; ++i) {
    const TElementPtr action = owner->getChild(i);
    std::string title;
    action->copyTitle(title);
    EXPECT_EQ(title, expected[i].title) << i;
    EXPECT_FLOAT_EQ(action->getNpx(), expected[i].npx) << i;
    EXPECT_FLOAT_EQ(action->getFfx(), expected[i].ffx) << i;
    EXPECT_FLOAT_EQ(action->getFfy(), expected[i].ffy) << i;
  }
  // The last action's feed is changed and the segment written once more. The action before it must
  // now carry 0.25, so the derived values are not kept from the first write.
  owner->getChild(2)->setFFX(0.25F);
  (void)writeSegment(EStreamForm::eByteStream, owner);
  EXPECT_FLOAT_EQ(owner->getChild(1)->getFfx(), 0.25F) << "again on every write";

  // The action has an X step of 3, so a running sum would have given 3. The 0 shows that the
  // derivation is skipped when there is only one action.
  const TElementPtr single = newRealSegment({{3.0F, 1.0F}});
  (void)writeSegment(EStreamForm::eByteStream, single);
  EXPECT_FLOAT_EQ(single->getChild(0)->getNpx(), 0.0F) << "one action is left alone";
}

// ---- reference properties ----

TEST_F(SegmentTree, ReferencePropertiesTakeOnlyPropertyOperationsThatFindTheirProperty) {
  // Before the first reference there is no map at all. The questions must cope with that and
  // answer 0, null or false.
  EXPECT_EQ(owner->getRefPropertyCount(), 0);
  EXPECT_EQ(owner->getRefPropertyMap(), nullptr);
  EXPECT_FALSE(owner->hasRefProperty(PARI::SEW_SCALE_X));
  EXPECT_FALSE(owner->removeRefProperty(PARI::SEW_SCALE_X));
  EXPECT_FALSE(owner->setRefProperty(PARI::SEW_SCALE_X, TOperandPtr(new REZ::CConstantOperation(1.0))));
  EXPECT_FALSE(owner->setRefProperty(PARI::SEW_SCALE_Y, propertyReference(PARI::SEW_SCALE_Y)))
      << "the second segment has no such property";
  EXPECT_FALSE(owner->setRefProperty(PARI::SEW_SCALE_X, TOperandPtr()));
  // None of the three refused calls may leave an empty map behind: the constant, the property that
  // cannot be found and the null operand.
  EXPECT_EQ(owner->getRefPropertyMap(), nullptr);

  ASSERT_TRUE(owner->setRefProperty(PARI::SEW_SCALE_X, propertyReference()));
  EXPECT_TRUE(owner->hasProperty(PARI::SEW_SCALE_X));
  // The own set is null as long as the segment has no own property, so it is tested before it is
  // asked.
  EXPECT_FALSE(owner->getProperties() != nullptr &&
               owner->getProperties()->contains(PARI::SEW_SCALE_X))
      << "not an own property";
  EXPECT_EQ(owner->getProperty(PARI::SEW_SCALE_X).get(),
            target->getProperty(PARI::SEW_SCALE_X).get())
      << "the lookup reaches the referenced property";
  // The copy is a separate parameter, unlike the plain lookup above, which hands out the target's
  // own object. A change to the copy does not reach the target.
  const PARI::TParameterPtr copy = segmentOf(owner).getPropertyCopy(PARI::SEW_SCALE_X);
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy.get(), target->getProperty(PARI::SEW_SCALE_X).get());
  PARI::CParamIdKeySet keys;
  // An id is put in beforehand to show that acquireRefProperties replaces the content of the set:
  // only the referenced id is left afterwards.
  keys.insert(PARI::SEW_MAX_SPEED);
  owner->acquireRefProperties(keys);
  std::vector<std::int32_t> ids;
  keys.toIdList(ids);
  EXPECT_EQ(ids, (std::vector<std::int32_t>{PARI::SEW_SCALE_X}));

  EXPECT_TRUE(owner->removeRefProperty(PARI::SEW_SCALE_X));
  EXPECT_EQ(owner->getRefPropertyMap(), nullptr) << "the last one deletes the map";
  ASSERT_TRUE(owner->setRefProperty(PARI::SEW_SCALE_X, propertyReference()));
  EXPECT_NE(owner->getRefPropertyMap(), nullptr) << "a new one";
}

TEST_F(SegmentTree, RemovingAPropertyTakesOnlyAnOwnOneAndLeavesTheReferenceProperty) {
  vyxtest::CAssertionCatcher assertions;
  ASSERT_TRUE(owner->setRefProperty(PARI::SEW_SCALE_X, propertyReference()));
  ASSERT_EQ(owner->getProperties(), nullptr);
  // The scale is reachable through the reference, but removal looks only at own properties. It has
  // to answer false both when there is no own set and when the set lacks the id.
  EXPECT_FALSE(owner->removeProperty(PARI::SEW_SCALE_X)) << "no own set at all";
  owner->setProperty(reztest::boolParameter(PARI::SEW_SEGMENT_MIRROR_VERTICAL, true));
  EXPECT_FALSE(owner->removeProperty(PARI::SEW_SCALE_X)) << "an own set without the id";
  EXPECT_TRUE(owner->hasRefProperty(PARI::SEW_SCALE_X));
  // An own property of the same id hides the referenced one. Removing it uncovers the reference
  // again, so the lookup leads back to the target's parameter.
  owner->setProperty(reztest::floatParameter(PARI::SEW_SCALE_X, 2.0F, 0.0F, 10.0F));
  EXPECT_TRUE(owner->removeProperty(PARI::SEW_SCALE_X)) << "the own one, in front of it";
  EXPECT_EQ(owner->getProperty(PARI::SEW_SCALE_X).get(),
            target->getProperty(PARI::SEW_SCALE_X).get());
}

TEST_F(SegmentTree, ATakenMapSharesItsOperandsAndAnEmptyOneIsNotTaken) {
  REZ::COperandMap map;
  map.setFactory(REZ::COperandFactory::getInstance());
  // An empty map gives null and creates nothing, which keeps the rule that a segment without
  // references has no map.
  EXPECT_EQ(owner->setRefPropertyMap(map), nullptr);
  EXPECT_EQ(owner->getRefPropertyMap(), nullptr);
  const TOperandPtr reference = propertyReference();
  map.setOperand(PARI::SEW_SCALE_X, reference);
  REZ::COperandMap* taken = owner->setRefPropertyMap(map);
  ASSERT_EQ(taken, owner->getRefPropertyMap());
  // The segment has a map object of its own, so the local one may go out of scope. The operands
  // inside are the same objects, as the next check shows.
  EXPECT_NE(taken, &map);
  EXPECT_EQ(owner->getRefProperty(PARI::SEW_SCALE_X).get(), reference.get());
}

TEST_F(SegmentTree, TheOwnerOfAReferencePropertyGivesItsLinksOrAnError) {
  CSegment& segment = segmentOf(owner);
  // With neither a reference nor an own property of the id there is nothing to resolve, and that
  // counts as resolvable.
  EXPECT_TRUE(segment.isRefPropertyResolvable(PARI::SEW_SCALE_X)) << "no such reference";
  ASSERT_TRUE(owner->setRefProperty(PARI::SEW_SCALE_X, propertyReference()));
  // The owner is found but has no link yet, so the answer is null. The comparison of the whole
  // report list below shows that this question added no entry; only isRefPropertyResolvable
  // reports the missing link.
  EXPECT_TRUE(segment.getRefPropertyOwnerOperand(PARI::SEW_SCALE_X).isNull());
  // The title is set because it appears in the report and makes its text predictable.
  owner->setTitle("own");
  EXPECT_FALSE(segment.isRefPropertyResolvable(PARI::SEW_SCALE_X));
  EXPECT_EQ(registrations.errors.reports, (std::vector<std::string>{"error 33 own"}));

  // The same link is entered as control input and as state output, so both questions below must
  // arrive at the same object.
  const TOperandPtr link(new REZ::CControlLink(target->getProperty(PARI::SEW_SCALE_X)));
  target->addControlInputLink(PARI::SEW_SCALE_X, link);
  target->addStateOutputLink(PARI::SEW_SCALE_X, link);
  EXPECT_EQ(segment.getRefPropertyOwnerOperand(PARI::SEW_SCALE_X).get(), link.get());
  EXPECT_EQ(segment.getRefPropertyOwnerControlLink(PARI::SEW_SCALE_X).get(), link.get());
  EXPECT_TRUE(segment.isRefPropertyResolvable(PARI::SEW_SCALE_X));

  // The pointer is moved to segment 7, which the pattern does not have. The links still exist on
  // the target, but the reference no longer leads there, and this time the null answer comes with
  // error 32.
  owner->getRefProperty(PARI::SEW_SCALE_X)->getElementPointer()->setPosition(0, 7, -1);
  EXPECT_TRUE(segment.getRefPropertyOwnerOperand(PARI::SEW_SCALE_X).isNull());
  EXPECT_EQ(registrations.errors.reports.back(), "error 32 ") << "the owner is gone";

  owner->setProperty(reztest::floatParameter(PARI::SEW_SCALE_Y, 1.0F, 0.1F, 2.0F));
  // This property is the segment's own, and no control input link was added for it, so it cannot
  // be resolved.
  EXPECT_FALSE(segment.isRefPropertyResolvable(PARI::SEW_SCALE_Y)) << "an own one needs its input";
}

// ---- links, copies, answers ----

TEST_F(SegmentTree, KeepsTheFirstControlInputOfAnId) {
  // The two links carry the different values 1 and 2 under one id, so it matters which of them
  // survives. On a segment a second addition is ignored, and code that wants to exchange a link
  // has to remove the old one first.
  const TOperandPtr first(new REZ::CControlLink(reztest::longParameter(PARI::SEW_MAX_SPEED, 1)));
  const TOperandPtr second(new REZ::CControlLink(reztest::longParameter(PARI::SEW_MAX_SPEED, 2)));
  owner->addControlInputLink(PARI::SEW_MAX_SPEED, first);
  owner->addControlInputLink(PARI::SEW_MAX_SPEED, second);
  EXPECT_EQ(owner->getControlInputLink(PARI::SEW_MAX_SPEED).get(), first.get());
  EXPECT_EQ(owner->getControlInputLinks().size(), 1u);
  // The same two calls on the pattern end with the second link, so the keep-first rule must not be
  // assumed for other levels.
  pattern->addControlInputLink(PARI::SEW_MAX_SPEED, first);
  pattern->addControlInputLink(PARI::SEW_MAX_SPEED, second);
  EXPECT_EQ(pattern->getControlInputLink(PARI::SEW_MAX_SPEED).get(), second.get())
      << "other levels replace it";
}

TEST_F(SegmentTree, ADeepCopyHoldsCopiesOfWhatTheStoredFormHolds) {
  owner->setTitle("copied");
  owner->setProperty(reztest::longParameter(PARI::SEW_MAX_SPEED, 400));
  segmentOf(owner).setRefExtY(TOperandPtr(new REZ::CHeightOfOperation(pointerTo(root.get(), 0, 1))));
  ASSERT_TRUE(owner->setRefProperty(PARI::SEW_SCALE_X, propertyReference()));
  // Read back, the segment holds design actions as well.
  const TElementPtr source =
      readSegment(EStreamForm::eByteStream, writeSegment(EStreamForm::eByteStream, owner));
  ASSERT_FALSE(source.isNull());
  // Both factors are set to values other than 1, so the copy shows which is taken over: the base
  // factor 1.75 is, while the other starts again at 1.0.
  source->setBaseElongationSizeFactor(1.75);
  source->setElongationSizeFactor(3.0);
  ASSERT_EQ(segmentOf(source).getDesignActionCount(), 3);
  // The source is known to have a reference property, so the count of 0 in the copy means that it
  // was left out and not that there was none.
  ASSERT_EQ(source->getRefPropertyCount(), 1);
  // Reading the source back may have made segments as well, so the count is taken immediately
  // before the copy.
  const int made = registrations.factory.segmentsMade;

  const TElementPtr copy = source->makeDeepCopy();
  EXPECT_EQ(registrations.factory.segmentsMade, made + 1) << "made by the registered factory";
  EXPECT_STREQ(copy->getTitle(), "copied");
  EXPECT_EQ(copy->getBaseElongationSizeFactor(), 1.75);
  EXPECT_EQ(copy->getElongationSizeFactor(), 1.0);
  ASSERT_TRUE(copy->hasProperty(PARI::SEW_MAX_SPEED));
  // Properties, actions and design actions must all be new objects. A shared one would let an edit
  // of the copy change the source.
  EXPECT_NE(copy->getProperty(PARI::SEW_MAX_SPEED).get(),
            source->getProperty(PARI::SEW_MAX_SPEED).get());
  ASSERT_EQ(copy->getChildCount(), 3);
  EXPECT_NE(copy->getChild(0).get(), source->getChild(0).get());
  // The copied actions must point to the copy as their parent and not to the segment they were
  // copied from.
  EXPECT_EQ(copy->getChild(0)->getParent(), copy.get());
  EXPECT_FLOAT_EQ(copy->getChild(0)->getFFX(), 0.5F);
  ASSERT_EQ(segmentOf(copy).getDesignActionCount(), 3);
  EXPECT_NE(copy->getReferencedElement(2).get(), source->getReferencedElement(2).get());
  EXPECT_TRUE(copy->getRefExtY().isNull()) << "references are rebuilt by processing";
  EXPECT_EQ(copy->getRefPropertyCount(), 0);

  const TElementPtr bare = newRealSegment({{1.0F, 1.0F}});
  // A segment without an own property set gives a copy without one, not a copy with an empty set.
  EXPECT_EQ(bare->makeDeepCopy()->getProperties(), nullptr);
}

TEST_F(SegmentTree, MirroringCombinesWithTheParentsAndUserSettingsReachTheActions) {
  EXPECT_FALSE(owner->isMirroredVertically(true));
  owner->setProperty(reztest::boolParameter(PARI::SEW_SEGMENT_MIRROR_VERTICAL, true));
  // With true the parent's mirroring is combined with the segment's own, and two mirrorings
  // cancel. With false only the segment's own flag counts, so it stays true below although the
  // pattern is mirrored too.
  EXPECT_TRUE(owner->isMirroredVertically(true));
  reztest::container(pattern).mirrored = true;
  EXPECT_FALSE(owner->isMirroredVertically(true)) << "mirrored twice";
  EXPECT_TRUE(owner->isMirroredVertically(false));

  EXPECT_FALSE(target->hasUserSettings());
  // A property by itself is no user setting; it becomes one when its USER layer is given a value.
  target->getProperty(PARI::SEW_SCALE_X)->setUserFloat(2.0F);
  EXPECT_TRUE(target->hasUserSettings());
  EXPECT_FALSE(owner->hasUserSettings());
  // The owner has no user value of its own here. A value on one of its actions is enough, so the
  // question has to go through the children.
  owner->getChild(2)->setProperty(reztest::boolParameter(PARI::SEW_ACTION_SKIP, true));
  owner->getChild(2)->getProperty(PARI::SEW_ACTION_SKIP)->setUserBool(true);
  EXPECT_TRUE(owner->hasUserSettings()) << "through an action";
}

TEST_F(SegmentTree, AnswersItsLevelAndNeedsTwoActions) {
  EXPECT_EQ(owner->getLevel(), 3);
  EXPECT_STREQ(owner->getClassName(), "Segment");
  EXPECT_STREQ(newRealSegment()->getTitle(), "(segment)");
  EXPECT_EQ(owner->getEditorTag(), 1);
  owner->setEditorTag(3);
  EXPECT_EQ(owner->getEditorTag(), 3);
  owner->setSegmentValue(2.5);
  EXPECT_EQ(owner->getSegmentValue(), 2.5);
  EXPECT_TRUE(owner->checkStructure());
  // One action is too few, and the report carries the class name. The list holds only this entry,
  // so the check of the owner above reported nothing.
  const TElementPtr lone = newRealSegment({{1.0F, 1.0F}});
  EXPECT_FALSE(lone->checkStructure());
  EXPECT_EQ(registrations.errors.reports, (std::vector<std::string>{"error 9 Segment"}));
}

TEST(SegmentPool, ASegmentDeletedThroughItsObserverBaseGoesBackToThePool) {
  // The pool is shared by all segments, so the test compares with the count found here and not
  // with 0.
  const std::uint32_t before = CSegment::getPool().getUsedCount();
  REZ::IControlLinkObserver* observer = new CSegment(0.0F, 0.0F);
  EXPECT_EQ(CSegment::getPool().getUsedCount(), before + 1);
  // Deleting through the observer base depends on its destructor being virtual. Only then does the
  // segment's own operator delete run with the right address and return the block to the pool.
  delete observer;
  EXPECT_EQ(CSegment::getPool().getUsedCount(), before);
  // The pool hands out blocks for exactly one CSegment. A request of another size, as a larger
  // derived class would make through the inherited operator new, must end in the assertion and not
  // in a block that is too small.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [] { (void)CSegment::operator new(sizeof(CSegment) + 8); }),
            "rez/defaultconfig/csegment");
}

}  // namespace
}  // namespace segment_test
