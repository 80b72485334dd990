// The reference operations: unresolved references, the three passes with the
// insertion rule, the referrer test, property references (through reference
// properties too), widths and heights, copies and the stored form.
#include "stitchprogram/processor/rez/reference_operations.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "../../model/rez/segment_test_support.h"
#include "parameters/pari/param_ids.h"
#include "serialization/seri/streamer.h"
#include "stitchprogram/processor/rez/operand_map.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "support/stream_forms.h"
#include "support/trace_capture.h"

namespace reference_operations_test {
namespace {

using REZ::AElement;
using REZ::CElementPointer;
using REZ::CPropertyOperation;
using REZ::CReferencingOperation;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::newRealSegment;
using reztest::pointerTo;

// Exercises operands that name an element by four numbers and find it through the root of a tree.
// The fixture builds a small tree; a test then gives a reference an address, with the root coming
// either from the pointer it is built with or from an owner element set later. The address and the
// resolved element are separate state: the insertion pass rewrites the numbers by a rule, while
// the reverse pass copies them back from the resolved element. Where positions shift, the tree is
// changed first and the pass is run afterwards.
struct SAddress {
  std::int32_t combination;
  std::int32_t pattern;
  std::int32_t segment;
  std::int32_t action;
  friend bool operator==(const SAddress&, const SAddress&) = default;
};

// Gathers the four numbers so that one comparison covers the whole address. A level that is not
// addressed reads -1: {0, 2, -1, -1} is pattern 2 itself, {0, 2, 0, -1} its first segment.
SAddress addressOf(const CElementPointer& pointer) {
  return {pointer.getCombinationNumber(), pointer.getPatternNumber(), pointer.getSegmentNumber(),
          pointer.getActionNumber()};
}

// Three patterns of one real segment each; the segment of pattern 0 owns the
// references, the segment of pattern 2 holds the scale property.
class ReferenceTree : public testing::Test {
 protected:
  // All three segments get the same steps, so tests tell them apart by identity or address. The
  // steps add up vertically to 1 and then 1 + 3 = 4, the bounds the height test relies on.
  ReferenceTree() {
    for (int i = 0; i < 3; ++i) {
      const TElementPtr pattern = reztest::newPattern();
      root->addChild(pattern);
      pattern->addChild(newRealSegment({{1.0F, 1.0F}, {2.0F, 3.0F}}));
    }
    // Segments 0 and 1 are left without this property, which makes them the cases where a lookup
    // finds nothing. The limits 0.1 to 4.0 matter too: a later test sets a value beyond them.
    segment(2)->setProperty(reztest::floatParameter(PARI::SEW_SCALE_X, 1.5F, 0.1F, 4.0F));
  }
  // Looks the pattern up by its current index on each call, so after an insertion the same number
  // means a different segment. The returned pointer is borrowed; the tree keeps the element alive.
  AElement* segment(std::int32_t pattern) const {
    return root->getChild(pattern)->getChild(0).get();
  }
  // Makes a further owning pointer from a raw one. This relies on the reference count being kept
  // with the element, so that the new pointer shares ownership with the tree.
  TElementPtr segmentPtr(std::int32_t pattern) const { return TElementPtr(segment(pattern)); }

  // Declared before the root, so the registrations are in place before the tree is built and are
  // released only after it is gone.
  reztest::CSegmentRegistrations registrations;
  const TElementPtr root = reztest::newCombination();
};

TEST_F(ReferenceTree, AReferenceReadButNeverOwnedResolvesNothing) {
  // This pointer has a root, but the stored form brings back only the numbers. The operation read
  // below therefore has a complete address and nothing to look it up in.
  CReferencingOperation written(pointerTo(root.get(), 2, 0));
  const std::string stored = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, written);
  EXPECT_NE(stored.find("Child"), std::string::npos) << stored;
  CReferencingOperation read;
  ASSERT_EQ(vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, stored, read),
            SERI::eStateOk);
  EXPECT_EQ(addressOf(*read.getElementPointer()), (SAddress{0, 2, 0, -1}));
  EXPECT_EQ(read.getResolvedElement(), nullptr);
  EXPECT_FALSE(read.isValid());
  EXPECT_TRUE(read.getElement().isNull());
  // A start value that no successful call here would give. Checked after both getValue calls, it
  // shows that neither failure wrote to the output.
  double value = -1.0;
  EXPECT_FALSE(read.getValue(&value));
  // Built from the pointer that was read, so it inherits the lack of a root and cannot measure
  // anything, although segment 0 of pattern 2 exists in the tree.
  const REZ::CWidthOfOperation width(*read.getElementPointer());
  EXPECT_FALSE(width.getValue(&value));
  EXPECT_EQ(value, -1.0);
}

TEST_F(ReferenceTree, TheOwnersRootResolvesAndNoOwnerEmptiesTheReference) {
  // A pointer given numbers but no root, so that the root seen after setOwnerElement can only have
  // come from the owner.
  CElementPointer loose;
  loose.setPosition(2, 0, -1);
  const TOperandPtr reference(new CReferencingOperation(loose));
  EXPECT_EQ(reference->getResolvedElement(), nullptr);
  reference->setOwnerElement(segmentPtr(0));
  EXPECT_EQ(reference->getElementPointer()->getRootElement(), root.get());
  EXPECT_EQ(reference->getResolvedElement(), segment(2));
  EXPECT_TRUE(reference->isValid());
  EXPECT_EQ(reference->getElement().get(), segment(2));
  double value = -1.0;
  EXPECT_FALSE(reference->getValue(&value)) << "a plain reference has no value";

  // Taking the owner away clears the numbers as well as the root and the resolved element, so the
  // pointer no longer knows that it once meant pattern 2.
  reference->setOwnerElement(TElementPtr());
  EXPECT_EQ(reference->getResolvedElement(), nullptr);
  EXPECT_EQ(reference->getElementPointer()->getRootElement(), nullptr);
  EXPECT_EQ(addressOf(*reference->getElementPointer()), (SAddress{-1, -1, -1, -1}));
}

TEST_F(ReferenceTree, TheInsertionPassFollowsTheRuleAndTheReversePassTheElement) {
  // The owner's segment refers to pattern 2.
  REZ::CSegment& owner = reztest::segmentOf(segmentPtr(0));
  owner.setRefExtY(TOperandPtr(new REZ::CHeightOfOperation(pointerTo(root.get(), 2))));
  // The same operand that the segment holds, not a copy: the passes run on the owner, and their
  // effect is read through this pointer.
  const TOperandPtr reference = owner.getRefExtY();
  owner.connectReferences();
  ASSERT_EQ(reference->getResolvedElement(), root->getChild(2).get());

  // A removed pattern and an inserted segment change nothing.
  EXPECT_TRUE(owner.resolvePositions(pointerTo(root.get(), 1), 0));
  // The last argument tells how many elements were inserted, 0 standing for a removal. The address
  // stays at pattern level, as neither call reports an inserted pattern.
  EXPECT_TRUE(owner.resolvePositions(pointerTo(root.get(), 0, 0), 1));
  EXPECT_EQ(addressOf(*reference->getElementPointer()), (SAddress{0, 2, -1, -1}));

  // A pattern inserted at index 0: the owner is now in pattern 1.
  root->insertChild(reztest::newPattern(), 0);
  // The tree already holds the new pattern, so the rule works with the owner's new index: 1 + 1 =
  // 2. The pattern first referred to has moved to index 3, and the reference now leads to the
  // former pattern 1 instead.
  EXPECT_TRUE(owner.resolvePositions(pointerTo(root.get(), 0), 1));
  EXPECT_EQ(addressOf(*reference->getElementPointer()), (SAddress{0, 2, 0, -1}))
      << "the pattern after the owner's, with the owner's segment and action";
  EXPECT_EQ(reference->getResolvedElement(), root->getChild(2)->getChild(0).get());

  // The reverse pass writes the resolved element's address back.
  root->insertChild(reztest::newPattern(), 0);
  // The second insertion moves the resolved segment from pattern 2 to pattern 3. This pass needs
  // no rule, since it asks the element where it now stands.
  EXPECT_TRUE(owner.resolveReferences());
  EXPECT_EQ(addressOf(*reference->getElementPointer()), (SAddress{0, 3, 0, -1}));

  // An inserted pattern at the owner's own index keeps the reference's
  // segment and action under the owner's pattern.
  reference->getElementPointer()->setPosition(5, 1, -1);
  // The two insertions have brought the owner to pattern 2. Nothing is inserted this time; the
  // pass is only told so. Pattern 5 is replaced by the owner's 2, while segment 1 is kept.
  EXPECT_TRUE(owner.resolvePositions(pointerTo(root.get(), 2), 1));
  EXPECT_EQ(addressOf(*reference->getElementPointer()), (SAddress{0, 2, 1, -1}));
}

TEST_F(ReferenceTree, AReversePassWithoutAResolvedElementWarns) {
  // The tree has patterns 0 to 2, so index 7 resolves to nothing and the reverse pass has no
  // element to take an address from.
  const TOperandPtr reference(new CReferencingOperation(pointerTo(root.get(), 7)));
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(reference->resolveReverseReferenceInformation());
  // Compares the whole captured trace, so an additional line would fail the test just as a changed
  // text would.
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "REZ/Warning/Default>  in "
                             "CReferencingOperation::resolveReverseReferenceInformation() "
                             "invalid pointer: mypResolvedElement=0 !!!"}));
}

// One row of the referrer table. The target is what is asked about, the referrer is the position
// of the reference's holder, which is also the expected result when the answer is yes.
struct SReferrerCase {
  const char* what;
  SAddress target;
  SAddress referrer;
  bool refers;
};

TEST_F(ReferenceTree, TellsWhetherItsHolderRefersToAPatternOrSegmentFromElsewhere) {
  const auto cases = std::to_array<SReferrerCase>({
      {"a pattern, from another pattern", {0, 1, -1, -1}, {0, 0, 0, -1}, true},
      {"a pattern, from inside it", {0, 1, -1, -1}, {0, 1, 0, -1}, false},
      {"another pattern", {0, 2, -1, -1}, {0, 0, 0, -1}, false},
      {"a segment, from another segment", {0, 1, 3, -1}, {0, 0, 0, -1}, true},
      {"a segment, from one of the same number", {0, 1, 3, -1}, {0, 0, 3, -1}, false},
      {"another segment", {0, 1, 2, -1}, {0, 0, 0, -1}, false},
      {"an action", {0, 1, 3, 0}, {0, 0, 0, -1}, false},
      {"nothing", {-1, -1, -1, -1}, {0, 0, 0, -1}, false},
  });
  // One reference to pattern 1, segment 3 serves all rows. It has no root, so the answers come
  // from comparing numbers; the fixture's patterns have no segment 3 at all.
  CElementPointer reference;
  reference.setPosition(1, 3, -1);
  CReferencingOperation operation(reference);
  for (const SReferrerCase& c : cases) {
    CElementPointer target;
    // Set number by number because setPosition takes no combination, and the last row needs -1
    // there as well.
    target.setCombinationNumber(c.target.combination);
    target.setPatternNumber(c.target.pattern);
    target.setSegmentNumber(c.target.segment);
    target.setActionNumber(c.target.action);
    CElementPointer referrer;
    referrer.setPosition(c.referrer.pattern, c.referrer.segment, c.referrer.action);
    // Fresh for each row, so a result left by an earlier row cannot pass for this one; after a
    // refusal it must still be all -1.
    CElementPointer result;
    EXPECT_EQ(operation.getReferrer(target, referrer, result), c.refers) << c.what;
    EXPECT_EQ(addressOf(result), (c.refers ? c.referrer : SAddress{-1, -1, -1, -1})) << c.what;
  }
}

TEST_F(ReferenceTree, ASegmentAsksEveryReferenceWhetherItRefersToTheTarget) {
  REZ::CSegment& owner = reztest::segmentOf(segmentPtr(0));
  // Two kinds of holding place are covered: this reference sits in an operand slot, the next one
  // in a reference property. Each points to a different pattern, so the two queries below show
  // that both places are searched.
  owner.setRefOffX(TOperandPtr(new CReferencingOperation(pointerTo(root.get(), 1, 0))));
  ASSERT_TRUE(owner.setRefProperty(
      PARI::SEW_SCALE_X,
      TOperandPtr(new CPropertyOperation(pointerTo(root.get(), 2, 0), PARI::SEW_SCALE_X))));
  CElementPointer result;
  // The query starts at the root and reaches the segment through the tree. The property reference
  // addresses a segment of pattern 2, yet it counts as referring to the pattern.
  EXPECT_TRUE(root->resolveElementPointer(pointerTo(root.get(), 2), result));
  EXPECT_EQ(addressOf(result), (SAddress{0, 0, 0, -1})) << "the referring segment";
  EXPECT_TRUE(root->resolveElementPointer(pointerTo(root.get(), 1), result));
  CElementPointer none;
  EXPECT_FALSE(root->resolveElementPointer(pointerTo(root.get(), 0), none));
  EXPECT_EQ(none.getCombinationNumber(), -1);
}

// ---- property references ----

TEST_F(ReferenceTree, APropertyReferenceReadsTheProperty) {
  const TOperandPtr reference(
      new CPropertyOperation(pointerTo(root.get(), 2, 0), PARI::SEW_SCALE_X));
  EXPECT_EQ(reference->getOperationType(), 8);
  ASSERT_FALSE(reference->getParameter().isNull());
  // The very parameter object of the segment is handed out, so the temporary value set below is
  // seen through the reference without resolving it again.
  EXPECT_EQ(reference->getParameter().get(), segment(2)->getProperty(PARI::SEW_SCALE_X).get());
  double value = 0.0;
  EXPECT_TRUE(reference->getValue(&value));
  EXPECT_EQ(value, 1.5);
  // 9.0 lies above the upper limit of 4.0, so the reference delivers 4.0 instead of the raw value.
  segment(2)->getProperty(PARI::SEW_SCALE_X)->setTempFloat(9.0F);
  EXPECT_TRUE(reference->getValue(&value));
  EXPECT_EQ(value, 4.0) << "the effective TEMP value, within the limits";
  EXPECT_FALSE(reference->getValue(nullptr));

  const TOperandPtr missing(
      new CPropertyOperation(pointerTo(root.get(), 1, 0), PARI::SEW_SCALE_X));
  value = -1.0;
  EXPECT_FALSE(missing->isValid());
  EXPECT_FALSE(missing->getValue(&value));
  EXPECT_EQ(value, -1.0) << "nothing written";
  // Comes after the value checks because it changes the reference: with no parameter found, the
  // stored id is overwritten with -1.
  EXPECT_FALSE(missing->resolveReverseReferenceInformation());
  EXPECT_EQ(static_cast<CPropertyOperation&>(*missing).getParameterId(), -1);
}

TEST_F(ReferenceTree, AReferencePropertyOfTheReferencedSegmentIsFollowed) {
  // Segment 1 takes its X scale from segment 2's Y scale, and has an X scale
  // of its own as well.
  segment(2)->setProperty(reztest::floatParameter(PARI::SEW_SCALE_Y, 2.0F, 0.1F, 4.0F));
  ASSERT_TRUE(segment(1)->setRefProperty(
      PARI::SEW_SCALE_X,
      TOperandPtr(new CPropertyOperation(pointerTo(root.get(), 2, 0), PARI::SEW_SCALE_Y))));
  segment(1)->setProperty(reztest::floatParameter(PARI::SEW_SCALE_X, 0.5F, 0.1F, 4.0F));
  // The raw pointer gives access to the methods of the derived class; the operand pointer on the
  // next line owns the object.
  auto* const reference = new CPropertyOperation(pointerTo(root.get(), 1, 0), PARI::SEW_SCALE_X);
  const TOperandPtr held(reference);
  EXPECT_EQ(reference->getResolvedParameter().get(),
            segment(2)->getProperty(PARI::SEW_SCALE_Y).get())
      << "the reference property wins over the own one";
  // Id and address are taken from different places. The id comes from the parameter at the end of
  // the chain, Y scale in segment 2, while the address comes from the resolved element and stays
  // at segment 1.
  EXPECT_TRUE(reference->resolveReverseReferenceInformation());
  EXPECT_EQ(reference->getParameterId(), PARI::SEW_SCALE_Y) << "the id of the parameter found";
  EXPECT_EQ(addressOf(*reference->getElementPointer()), (SAddress{0, 1, 0, -1}));
}

TEST_F(ReferenceTree, ReferencePropertiesInACircleFindNothingAndSaySo) {
  for (const std::int32_t from : {1, 2}) {
    // Swaps the two indices: 3 - 1 = 2 and 3 - 2 = 1, so each segment refers to the other.
    const std::int32_t to = 3 - from;
    AElement* const holder = segment(from);
    // The own property lets the reference in; then it goes.
    holder->setProperty(reztest::floatParameter(PARI::SEW_OFFSET_X, 1.0F, 0.0F, 2.0F));
    segment(to)->setProperty(reztest::floatParameter(PARI::SEW_OFFSET_X, 1.0F, 0.0F, 2.0F));
    ASSERT_TRUE(holder->setRefProperty(
        PARI::SEW_OFFSET_X,
        TOperandPtr(new CPropertyOperation(pointerTo(root.get(), to, 0), PARI::SEW_OFFSET_X))));
  }
  // With either own property left, the search could end there. Once both are gone, segment 1 leads
  // to segment 2 and back again.
  segment(1)->removeProperty(PARI::SEW_OFFSET_X);
  segment(2)->removeProperty(PARI::SEW_OFFSET_X);
  vyxtest::CTraceCapture trace;
  const TOperandPtr reference(
      new CPropertyOperation(pointerTo(root.get(), 1, 0), PARI::SEW_OFFSET_X));
  EXPECT_TRUE(reference->getParameter().isNull());
  // At least one, not exactly one, because the lookup may run more than once between building the
  // reference and asking for the parameter.
  EXPECT_GE(trace.count("the references of SEW_OFFSET_X lead round in a circle"), 1u);
}

TEST_F(ReferenceTree, ACopyKeepsTheAddressAndTheIdOfWhatItFinds) {
  CPropertyOperation original(pointerTo(root.get(), 2, 0), PARI::SEW_SCALE_X);
  original.setFactory(REZ::COperandFactory::getInstance());
  const TOperandPtr copy = original.makeCopy();
  EXPECT_STREQ(copy->getClassName(), "PropertyOperation");
  EXPECT_EQ(copy->getFactory(), REZ::COperandFactory::getInstance());
  EXPECT_EQ(addressOf(*copy->getElementPointer()), (SAddress{0, 2, 0, -1}));
  EXPECT_EQ(copy->getResolvedElement(), segment(2)) << "resolved";
  EXPECT_EQ(static_cast<CPropertyOperation&>(*copy).getParameterId(), PARI::SEW_SCALE_X);

  // Pattern 7 does not exist, so there is no parameter to take the id from and the copy must fall
  // back on the id stored in the original.
  CPropertyOperation lost(pointerTo(root.get(), 7, 0), PARI::SEW_SCALE_Y);
  const CPropertyOperation lostCopy(lost);
  EXPECT_EQ(lostCopy.getParameterId(), PARI::SEW_SCALE_Y) << "the id at hand";
  for (const TOperandPtr& other :
       {TOperandPtr(new REZ::CWidthOfOperation(pointerTo(root.get(), 1, 0))),
        TOperandPtr(new REZ::CHeightOfOperation(pointerTo(root.get(), 1, 0))),
        TOperandPtr(new CReferencingOperation(pointerTo(root.get(), 1, 0)))}) {
    // Copied through the base pointer, so only a makeCopy that builds the right derived class
    // passes the class name check.
    const TOperandPtr made = other->makeCopy();
    EXPECT_STREQ(made->getClassName(), other->getClassName());
    EXPECT_EQ(made->getResolvedElement(), segment(1));
  }
}

TEST_F(ReferenceTree, APropertyReferenceIsStoredWithItsId) {
  CPropertyOperation written(pointerTo(root.get(), 2, 0), PARI::SEW_SCALE_X);
  for (const vyxtest::EStreamForm form :
       {vyxtest::EStreamForm::eByteStream, vyxtest::EStreamForm::eAttributeXml,
        vyxtest::EStreamForm::eXmlenv}) {
    const std::string stored = vyxtest::writeInForm(form, written);
    CPropertyOperation read;
    // The id is 0 before reading, so the value found afterwards must come from the stored form.
    EXPECT_EQ(read.getParameterId(), 0);
    ASSERT_EQ(vyxtest::readInForm(form, stored, read), SERI::eStateOk) << stored;
    EXPECT_EQ(read.getParameterId(), PARI::SEW_SCALE_X);
    EXPECT_EQ(addressOf(*read.getElementPointer()), (SAddress{0, 2, 0, -1}));
    EXPECT_TRUE(read.getResolvedParameter().isNull());
    // The owner lies in another pattern than the target; it serves only to supply the root from
    // which the address is looked up.
    read.setOwnerElement(segmentPtr(0));
    EXPECT_EQ(read.getResolvedParameter().get(),
              segment(2)->getProperty(PARI::SEW_SCALE_X).get());
  }
}

// ---- width and height ----

TEST_F(ReferenceTree, WidthAndHeightAreThoseOfTheReferencedSegment) {
  REZ::CSegment& measured = reztest::segmentOf(segmentPtr(1));
  measured.setRefExtX(TOperandPtr(new REZ::CConstantOperation(12.5)));
  // The extents are calculated before the scalers are set; processExtentOperands then applies
  // them. The width is 12.5 * 1, the height (4 - 1) * 2 = 6.
  ASSERT_TRUE(measured.calculateExtents());
  measured.setScalerX(TOperandPtr(new REZ::CConstantOperation(1.0)));
  measured.setScalerY(TOperandPtr(new REZ::CConstantOperation(2.0)));
  ASSERT_TRUE(measured.processExtentOperands());
  const TOperandPtr width(new REZ::CWidthOfOperation(pointerTo(root.get(), 1, 0)));
  const TOperandPtr height(new REZ::CHeightOfOperation(pointerTo(root.get(), 1, 0)));
  double value = 0.0;
  EXPECT_TRUE(width->getValue(&value));
  EXPECT_EQ(value, 12.5);
  EXPECT_TRUE(height->getValue(&value));
  EXPECT_EQ(value, 6.0) << "bounds 1 .. 4 scaled by 2";
  EXPECT_FALSE(width->getValue(nullptr));

  value = -1.0;
  // The pattern exists but has a single segment, so index 4 fails at the segment level.
  const TOperandPtr nowhere(new REZ::CWidthOfOperation(pointerTo(root.get(), 1, 4)));
  EXPECT_FALSE(nowhere->getValue(&value));
  EXPECT_EQ(value, -1.0);
}

TEST_F(ReferenceTree, AWidthOrHeightOfAnotherLevelGivesNoValueAndSaysSo) {
  // The title is quoted in the message expected below, which shows that the reference did resolve,
  // to a pattern, and that the level is what stops it.
  root->getChild(1)->setTitle("second");
  vyxtest::CTraceCapture trace;
  double value = -1.0;
  EXPECT_FALSE(REZ::CWidthOfOperation(pointerTo(root.get(), 1)).getValue(&value));
  EXPECT_FALSE(REZ::CHeightOfOperation(pointerTo(root.get(), 1)).getValue(&value));
  EXPECT_EQ(value, -1.0);
  // The class name at the start separates the two messages, so each count of 1 belongs to one of
  // the two calls above.
  EXPECT_EQ(trace.count("REZ/Error/Default> CWidthOfOperation::getValue()  the referenced "
                        "element is no segment: \"second\""),
            1u);
  EXPECT_EQ(trace.count("CHeightOfOperation::getValue()  the referenced element is no segment"),
            1u);
}

}  // namespace
}  // namespace reference_operations_test
