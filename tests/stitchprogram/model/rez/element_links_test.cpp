// The element's control links: the two lists, the finds up the tree, the
// scope sets, the installers and removers, and the validation memo with the
// deep checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "element_test_support.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "stitchprogram/model/rez/element.h"
#include "stitchprogram/processor/rez/operations.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace element_links_test {
namespace {

using REZ::AElement;
using REZ::CControlLink;
using REZ::TElementPtr;
using REZ::TOperandPtr;
using reztest::STree;

// An element keeps two ordered lists of pairs, an id and a link over a parameter: one for control
// inputs, one for state outputs. The tests first fill these lists by hand with links from this
// helper, then let the installers build them from the element's properties. From the lists the
// element derives key sets, collected down the tree, and scope sets, split by the keys kept at the
// root combination. Validation ties this together: it installs the links and remembers its result
// until it is cleared or forced, and the deep checks then run over a whole subtree.
TOperandPtr linkOver(std::int32_t id) {
  return TOperandPtr(new CControlLink(reztest::longParameter(id, 0)));
}

// The ids come back in list order with duplicates kept, so a comparison with a vector checks order
// and count as well as membership.
std::vector<std::int32_t> idsOf(const AElement::TLinks& links) {
  std::vector<std::int32_t> ids;
  for (const AElement::TLink& link : links) ids.push_back(link.first);
  return ids;
}

// ---- the lists ----

TEST(ElementLinkLists, AddingAnIdAgainLeavesOnePairWithTheNewLinkAtTheEnd) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // Two links over the same id are needed, because only the pointer can tell the old one from the
  // new one.
  const TOperandPtr a = linkOver(13);
  const TOperandPtr b = linkOver(13);
  // The list goes from 13 to 13, 7 and then to 7, 13: the second 13 is not written into the old
  // place but moves to the end.
  action.addControlInputLink(13, a);
  action.addControlInputLink(7, linkOver(7));
  action.addControlInputLink(13, b);
  ASSERT_EQ(idsOf(action.getControlInputLinks()), (std::vector<std::int32_t>{7, 13}));
  EXPECT_EQ(action.getControlInputLink(13).get(), b.get());
  // One reference is the local variable itself, so the list holds none. This must be checked
  // before the link goes into the output list below, which takes a reference again.
  EXPECT_EQ(a->getRefCount(), 1u) << "the replaced link is let go";

  action.addStateOutputLink(13, a);
  action.addStateOutputLink(13, b);
  ASSERT_EQ(action.getStateOutputLinks().size(), 1u);
  EXPECT_EQ(action.getStateOutputLink(13).get(), b.get());
  // An id that was not added gives a null pointer, which callers must test for.
  EXPECT_TRUE(action.getControlInputLink(99).isNull());
}

TEST(ElementLinkLists, HoldPlainControlLinksOnly) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // A null pointer, a constant and a machine control link are all dropped without an error. The
  // machine link is refused although it wraps a parameter just as a plain link does.
  action.addControlInputLink(1, TOperandPtr());
  action.addControlInputLink(1, TOperandPtr(new REZ::CConstantOperation(2.0)));
  action.addControlInputLink(
      1, TOperandPtr(new REZ::CMachineControlLink(reztest::longParameter(1, 0))));
  action.addStateOutputLink(1, TOperandPtr(new REZ::CConstantOperation(2.0)));
  EXPECT_TRUE(action.getControlInputLinks().empty());
  EXPECT_TRUE(action.getStateOutputLinks().empty());
}

TEST(ElementLinkLists, RemovingAnIdKeepsTheOrderOfTheOthers) {
  REZ::CAction action(0.0F, 0.0F, 0);
  // The ids are added out of numeric order on purpose, so that a list which sorted itself would
  // fail the comparison.
  for (const std::int32_t id : {3, 1, 2}) action.addStateOutputLink(id, linkOver(id));
  action.removeStateOutputLink(1);
  // Removing an id that is not in the list changes nothing.
  action.removeStateOutputLink(42);
  EXPECT_EQ(idsOf(action.getStateOutputLinks()), (std::vector<std::int32_t>{3, 2}));
}

TEST(ElementLinkLists, AnObservedLinkIsNoLongerObservedWhenItLeavesTheList) {
  // The link is held outside the inner block, so it outlives the element that observes it.
  const TOperandPtr link = linkOver(PARI::SEW_ELONGATION_FACTOR);
  {
    REZ::CAction action(0.0F, 0.0F, 0);
    // The test registers the observer itself; a plain add to the list is not relied on to do so.
    link->addControlLinkObserver(&action);
    action.addControlInputLink(PARI::SEW_ELONGATION_FACTOR, link);
    // Adding an id again replaces its pair, and leaving the list ends the observation. When old
    // and new link are the same object, that must not strip the observer.
    action.addControlInputLink(PARI::SEW_ELONGATION_FACTOR, link);
    EXPECT_EQ(dynamic_cast<CControlLink&>(*link).getObservers().size(), 1u)
        << "adding the same link again keeps its observer";
  }
  // The action was destroyed at the end of the block. An entry left here would point to a dead
  // object, and the next notification would use it.
  EXPECT_TRUE(dynamic_cast<CControlLink&>(*link).getObservers().empty())
      << "the destroyed element no longer observes it";
}

TEST(ElementLinkFinds, GoUpTheTreeWhereTheGettersAskOnlyTheElement) {
  const STree tree;
  // Input and output use the same id but different links at different levels, so a search through
  // the wrong list would return the wrong pointer.
  const TOperandPtr in = linkOver(PARI::SEW_MAX_SPEED);
  const TOperandPtr out = linkOver(PARI::SEW_MAX_SPEED);
  tree.pattern->addControlInputLink(PARI::SEW_MAX_SPEED, in);
  tree.combination->addStateOutputLink(PARI::SEW_MAX_SPEED, out);
  // The getter looks at the action alone, and the action has no link of its own.
  EXPECT_TRUE(tree.action->getControlInputLink(PARI::SEW_MAX_SPEED).isNull());
  EXPECT_EQ(tree.action->findControlInputLink(PARI::SEW_MAX_SPEED).get(), in.get());
  EXPECT_EQ(tree.action->findStateOutputLink(PARI::SEW_MAX_SPEED).get(), out.get());
  // The search runs upwards only: the link sits on the pattern, below the combination, so the
  // combination does not see it.
  EXPECT_TRUE(tree.combination->findControlInputLink(PARI::SEW_MAX_SPEED).isNull());
}

TEST(ElementLinkKeys, AreTheOwnIdsAndTheChildrensWhenAContainerIsAskedForThem) {
  const STree tree;
  tree.combination->addControlInputLink(1, linkOver(1));
  tree.segment->addControlInputLink(98, linkOver(98));
  tree.action->addStateOutputLink(130, linkOver(130));
  PARI::CParamIdKeySet keys;
  // With false the children are left out, so the 98 on the segment is missing from the result.
  tree.combination->acquireControlInputKeys(keys, false);
  PARI::CParamIdKeySet expected;
  expected.insert(1);
  EXPECT_EQ(keys, expected);
  // The set is not cleared between the calls, because the operation adds to what it is given. The
  // 1 is inserted a second time without effect and 98 joins it.
  tree.combination->acquireControlInputKeys(keys, true);
  expected.insert(98);
  EXPECT_EQ(keys, expected);
  // Without this the input ids 1 and 98 would still be in the set when the output keys are
  // compared.
  keys.clear();
  // The output link sits on the action, two levels below the pattern, so the collection has to go
  // deeper than the direct children.
  tree.pattern->acquireStateOutputKeys(keys, true);
  PARI::CParamIdKeySet outputs;
  outputs.insert(130);
  EXPECT_EQ(keys, outputs);
}

// ---- scope sets ----

TEST(ElementScopeSets, SplitTheOwnKeysIntoThoseOfTheCombinationAndTheOthers) {
  const STree tree;
  // The setters are called on a pattern and an action, yet the keys end up at the combination. The
  // operands are null because only the ids matter for the split.
  tree.pattern->setCombinationControlInputKeys({{1, REZ::TOperandPtr()}});
  tree.action->setCombinationStateOutputKeys({{130, REZ::TOperandPtr()}});
  PARI::CParamIdKeySet keys;
  tree.segment->getCombinationControlInputKeys(keys);
  EXPECT_TRUE(keys.contains(1)) << "the keys were handed to the root and are read there";

  tree.combination->addControlInputLink(1, linkOver(1));
  tree.combination->addControlInputLink(98, linkOver(98));
  tree.segment->addControlInputLink(98, linkOver(98));
  tree.action->addStateOutputLink(130, linkOver(130));
  tree.action->addStateOutputLink(188, linkOver(188));
  // The links must all be in place first, since the sets are derived from the lists at this call.
  for (const TElementPtr& element : {tree.combination, tree.segment, tree.action}) {
    element->updateScopeSets();
  }
  using TIds = std::vector<std::int32_t>;
  // The combination has the links 1 and 98. The root's input keys hold 1 alone, so 1 goes to the
  // change set and 98 to the enter and exit set.
  EXPECT_EQ(tree.combination->getControlInputChangeSet(), TIds{1});
  EXPECT_EQ(tree.combination->getControlInputEnterExitSet(), TIds{98});
  // The segment's only link is 98, which is no combination key, so its change set stays empty.
  EXPECT_EQ(tree.segment->getControlInputChangeSet(), TIds{});
  EXPECT_EQ(tree.segment->getControlInputEnterExitSet(), TIds{98});
  // Outputs are split by their own key set: 130 was handed over as an output key, 188 was not.
  EXPECT_EQ(tree.action->getStateOutputChangeSet(), TIds{130});
  EXPECT_EQ(tree.action->getStateOutputEnterExitSet(), TIds{188});

  // Clearing empties the derived sets, whatever the links were that filled them.
  EXPECT_TRUE(tree.action->clearScopeSetsStep());
  EXPECT_TRUE(tree.action->getStateOutputChangeSet().empty());
  EXPECT_TRUE(tree.action->getStateOutputEnterExitSet().empty());
}

TEST(ElementScopeSets, ARootThatKeepsNoKeySetsHasAllItsKeysEnterAndExit) {
  // This action has no parent and so is its own root, but it is not a combination that could keep
  // the keys.
  REZ::CAction action(0.0F, 0.0F, 0);
  // A root without key sets: nowhere to go.
  action.setCombinationControlInputKeys({{5, REZ::TOperandPtr()}});
  action.addControlInputLink(5, linkOver(5));
  EXPECT_TRUE(action.updateLinkScopeSets());
  // The key 5 was handed over above and still counts as unknown, so the link lands in the enter
  // and exit set and not in the change set.
  EXPECT_EQ(action.getControlInputEnterExitSet(), std::vector<std::int32_t>{5});
  EXPECT_TRUE(action.getControlInputChangeSet().empty());
}

// ---- installers and removers ----

struct SFamilyCase {
  const char* name;
  // Pointers to member functions let one loop drive every family, so a new family needs just a row
  // in the table.
  bool (AElement::*install)();
  bool (AElement::*remove)();
  std::array<std::int32_t, 4> inputs;   // in the order they are added; 0 ends
  // Slots a row does not fill are set to zero by aggregate initialisation, which is why zero can
  // serve as the end mark and cannot be listed as an id.
  std::array<std::int32_t, 2> outputs;
};

// Every property any family links.
constexpr auto kLinkedProperties = std::to_array<std::int32_t>({
    PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X, PARI::SEW_ELONGATION_FACTOR,
    PARI::SEW_ELONGATION_SIZE_FACTOR, PARI::SEW_STITCH_DENSITY, PARI::SEW_ELONGATION_STYLE,
    PARI::SEW_BREAK_AT_END, PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED,
    PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, PARI::SEW_SNAPSHOT_SEGMENT_LENGTH,
    PARI::SEW_MAX_SPEED, PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED, PARI::SEW_THREAD_TENSION,
    PARI::SEW_THREAD_TENSION_STRATEGY, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING,
    PARI::SEW_BALANCE_UPPER_Y,
});

// Zeros are skipped and the loop runs on to the end; since the rows pad only at the end, this
// yields the filled part. The balance row turns from Y, X, 0, 0 into Y, X.
std::vector<std::int32_t> untilZero(const auto& ids) {
  std::vector<std::int32_t> result;
  for (const std::int32_t id : ids) {
    if (id != 0) result.push_back(id);
  }
  return result;
}

TEST(ElementLinkFamilies, EachInstallerLinksItsPropertiesAndItsRemoverTakesExactlyThose) {
  // The order inside each row matters, because the lists are compared as sequences and the
  // installers append.
  const auto cases = std::to_array<SFamilyCase>({
      {"balance", &AElement::installBalanceLinks, &AElement::removeBalanceLinks,
       {PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X}, {}},
      {"elongation", &AElement::installElongationLinks, &AElement::removeElongationLinks,
       {PARI::SEW_ELONGATION_FACTOR, PARI::SEW_ELONGATION_SIZE_FACTOR, PARI::SEW_STITCH_DENSITY},
       {PARI::SEW_ELONGATION_STYLE}},
      {"break at end", &AElement::installBreakAtEndLink, &AElement::removeBreakAtEndLink,
       {PARI::SEW_BREAK_AT_END}, {}},
      {"permanent reverse", &AElement::installPermanentReverseLink,
       &AElement::removePermanentReverseLink, {}, {PARI::SEW_PERMANENT_REVERSE_Y_NOT_ALLOWED}},
      {"presser foot", &AElement::installPresserFootPressureLink,
       &AElement::removePresserFootPressureLink, {PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE}, {}},
      {"snapshot length", &AElement::installSnapshotSegmentLengthLink,
       &AElement::removeSnapshotSegmentLengthLink, {PARI::SEW_SNAPSHOT_SEGMENT_LENGTH}, {}},
      {"max speed", &AElement::installMaxSpeedLink, &AElement::removeMaxSpeedLink,
       {PARI::SEW_MAX_SPEED}, {}},
      {"temporary reverse", &AElement::installTemporaryReverseLink,
       &AElement::removeTemporaryReverseLink, {}, {PARI::SEW_TEMPORARY_REVERSE_Y_NOT_ALLOWED}},
      {"thread tension", &AElement::installThreadTensionLinks,
       &AElement::removeThreadTensionLinks, {PARI::SEW_THREAD_TENSION},
       {PARI::SEW_THREAD_TENSION_STRATEGY, PARI::SEW_THREAD_TENSION_STRATEGY_DIRECTIONAL_SEWING}},
      {"upper balance", &AElement::installBalanceUpperYLink, &AElement::removeBalanceUpperYLink,
       {PARI::SEW_BALANCE_UPPER_Y}, {}},
  });
  for (const SFamilyCase& c : cases) {
    REZ::CAction element(0.0F, 0.0F, 0);
    // Every element gets the properties of all families, so an installer that links more than its
    // own would show up in the comparison below.
    for (const std::int32_t id : kLinkedProperties) {
      element.setProperty(reztest::longParameter(id, 0));
    }
    // A link of another family, which the remover must leave.
    element.addControlInputLink(PARI::SEW_SEGMENT_LENGTH, linkOver(PARI::SEW_SEGMENT_LENGTH));

    EXPECT_TRUE((element.*c.install)()) << c.name;
    // The foreign link was added first and therefore leads the list. For elongation the expected
    // inputs are segment length, factor, size factor and stitch density, in that order.
    std::vector<std::int32_t> inputs{PARI::SEW_SEGMENT_LENGTH};
    for (const std::int32_t id : untilZero(c.inputs)) inputs.push_back(id);
    EXPECT_EQ(idsOf(element.getControlInputLinks()), inputs) << c.name;
    EXPECT_EQ(idsOf(element.getStateOutputLinks()), untilZero(c.outputs)) << c.name;
    // The list holds pointers, so both link lists are walked without being copied.
    for (const AElement::TLinks* links :
         {&element.getControlInputLinks(), &element.getStateOutputLinks()}) {
      for (const AElement::TLink& link : *links) {
        // This link was built over a parameter of its own and not over a property of the element,
        // so the comparison does not apply to it.
        if (link.first == PARI::SEW_SEGMENT_LENGTH) continue;
        // The addresses are compared and not the values: link and element refer to one parameter
        // object, so a change made through one is seen through the other.
        EXPECT_EQ(link.second->getParameter().get(), element.getProperty(link.first).get())
            << c.name << " " << link.first << ": the link shares the property";
      }
    }

    EXPECT_TRUE((element.*c.remove)()) << c.name;
    // The remover works by id and must leave the foreign link in place.
    EXPECT_EQ(idsOf(element.getControlInputLinks()),
              std::vector<std::int32_t>{PARI::SEW_SEGMENT_LENGTH})
        << c.name;
    EXPECT_TRUE(element.getStateOutputLinks().empty()) << c.name;

    // An element without the properties is no failure: the installer has nothing to link, adds
    // nothing and reports success.
    REZ::CAction bare(0.0F, 0.0F, 0);
    EXPECT_TRUE((bare.*c.install)()) << c.name << ": without properties still true";
    EXPECT_TRUE(bare.getControlInputLinks().empty()) << c.name;
    EXPECT_TRUE(bare.getStateOutputLinks().empty()) << c.name;
  }
}

TEST(ElementLinkFamilies, AnOrientedElementWithoutBalanceXGetsANeutralOneThatIsNoProperty) {
  for (const std::int32_t angle :
       {PARI::SEW_COMBINATION_ORIENTATION_ANGLE, PARI::SEW_PATTERN_ORIENTATION_ANGLE}) {
    REZ::CAction element(0.0F, 0.0F, 0);
    // Balance Y is present and balance X is not, which is the case where a replacement may be
    // needed.
    element.setProperty(reztest::floatParameter(PARI::SEW_BALANCE_Y, 0.1F, -1.0F, 1.0F));
    EXPECT_TRUE(element.installBalanceLinks());
    EXPECT_EQ(element.getControlInputLinks().size(), 1u) << "not oriented: Y alone";
    // The angle is 0, so it is the presence of the property that makes the element oriented, not
    // its value.
    element.setProperty(reztest::floatParameter(angle, 0.0F, 0.0F, 360.0F));
    // The installer looks at the properties when it runs, so the links are taken out and installed
    // again to take the new angle into account.
    element.removeBalanceLinks();
    EXPECT_TRUE(element.installBalanceLinks());
    ASSERT_EQ(idsOf(element.getControlInputLinks()),
              (std::vector<std::int32_t>{PARI::SEW_BALANCE_Y, PARI::SEW_BALANCE_X}));
    // The replacement lives in the link alone; the element must not appear to have a balance X of
    // its own.
    EXPECT_FALSE(element.hasProperty(PARI::SEW_BALANCE_X));
    const PARI::TParameterPtr balanceX =
        element.getControlInputLink(PARI::SEW_BALANCE_X)->getParameter();
    // The neutral value is 0 with limits of -0.5 and 0.5. The limits are not copied from balance
    // Y, which runs from -1 to 1 here.
    EXPECT_FLOAT_EQ(balanceX->getValue(PARI::TEMP, true)->getFloat(), 0.0F);
    EXPECT_FLOAT_EQ(balanceX->getMin()->getFloat(), -0.5F);
    EXPECT_FLOAT_EQ(balanceX->getMax()->getFloat(), 0.5F);
  }
}

TEST(ElementLinkFamilies, ElongationInputsAreObservedAndTheSizeFactorIsTakenAsBase) {
  REZ::CAction element(0.0F, 0.0F, 0);
  element.setProperty(reztest::floatParameter(PARI::SEW_ELONGATION_FACTOR, 1.0F, 0.0F, 9.0F));
  element.setProperty(reztest::floatParameter(PARI::SEW_ELONGATION_SIZE_FACTOR, 1.0F, 0.0F, 9.0F));
  element.setProperty(reztest::longParameter(PARI::SEW_ELONGATION_STYLE, 1));
  // The temporary value is moved to 2.5 while the parameter was created with 1.0, so the base read
  // back below shows which of the two was taken. It has to be set before the links are installed.
  element.getProperty(PARI::SEW_ELONGATION_SIZE_FACTOR)->setTempFloat(2.5F);
  element.installElongationLinks();
  EXPECT_DOUBLE_EQ(element.getBaseElongationSizeFactor(), 2.5);
  // The cast to a reference throws if the link has another type, so a wrong link ends the test and
  // is not counted as unobserved.
  const auto observers = [&](std::int32_t id, bool input) -> std::size_t {
    const TOperandPtr link =
        input ? element.getControlInputLink(id) : element.getStateOutputLink(id);
    return dynamic_cast<CControlLink&>(*link).getObservers().size();
  };
  EXPECT_EQ(observers(PARI::SEW_ELONGATION_FACTOR, true), 1u);
  EXPECT_EQ(observers(PARI::SEW_ELONGATION_SIZE_FACTOR, true), 1u);
  // The style is an output of the family, and the element observes the inputs only.
  EXPECT_EQ(observers(PARI::SEW_ELONGATION_STYLE, false), 0u);

  // This reference keeps the link alive after its removal, so its observers can still be
  // inspected.
  const TOperandPtr factor = element.getControlInputLink(PARI::SEW_ELONGATION_FACTOR);
  element.removeElongationLinks();
  EXPECT_TRUE(dynamic_cast<CControlLink&>(*factor).getObservers().empty())
      << "the remover ends the observation";
}

TEST(ElementLinkFamilies, TheTensionLinkFallsBackToTheBackupOrElseTheTensionItself) {
  REZ::CAction element(0.0F, 0.0F, 0);
  element.setProperty(reztest::longParameter(PARI::SEW_THREAD_TENSION, 4));
  element.installThreadTensionLinks();
  // The link is fetched anew at each call, because installing again replaces it and a stored
  // pointer would show the old one.
  const auto initial = [&] {
    return element.getControlInputLink(PARI::SEW_THREAD_TENSION)->getInitialParameter();
  };
  EXPECT_EQ(initial()->getId(), PARI::SEW_THREAD_TENSION) << "a copy of the tension";
  EXPECT_EQ(initial()->getValue(PARI::TEMP, true)->getLong(), 4);

  element.setProperty(reztest::longParameter(PARI::SEW_THREAD_TENSION_BACKUP, 6));
  // The initial parameter is chosen during installation, so the links are renewed after the backup
  // has been added.
  element.removeThreadTensionLinks();
  element.installThreadTensionLinks();
  // The id tells the source of the initial parameter, and the values 4 and 6 differ so that the
  // next check confirms it.
  EXPECT_EQ(initial()->getId(), PARI::SEW_THREAD_TENSION_BACKUP) << "a copy of the backup";
  EXPECT_EQ(initial()->getValue(PARI::TEMP, true)->getLong(), 6);
}

// ---- validation ----

TEST(ElementValidation, IsRememberedUntilForcedAndForcingReinstallsTheLinks) {
  // Two actions are added because a segment with a single one fails its structure check, and
  // validation would then fail for that reason.
  const TElementPtr segment = reztest::newSegment();
  segment->addChild(reztest::newAction());
  segment->addChild(reztest::newAction());
  segment->setProperty(reztest::longParameter(PARI::SEW_MAX_SPEED, 3));
  // The fixture counts the validations that really run and lets the test choose the answer of the
  // structure check.
  auto& fixture = reztest::container(segment);
  EXPECT_FALSE(segment->isValidated());
  ASSERT_TRUE(segment->isValid(false));
  EXPECT_TRUE(segment->isValidated());
  // Nothing installed this link by hand; it exists because the validation built it from the
  // property.
  const TOperandPtr first = segment->getControlInputLink(PARI::SEW_MAX_SPEED);
  ASSERT_FALSE(first.isNull());

  EXPECT_TRUE(segment->isValid(false));
  // The count stays at 1, so the second answer came from the memo.
  EXPECT_EQ(fixture.validations, 1);
  EXPECT_EQ(segment->getControlInputLink(PARI::SEW_MAX_SPEED).get(), first.get())
      << "the links are left alone";

  EXPECT_TRUE(segment->isValid(true));
  EXPECT_EQ(fixture.validations, 2);
  // The old link is still held by the local variable, so the new one cannot happen to reuse its
  // address and the comparison is reliable.
  EXPECT_NE(segment->getControlInputLink(PARI::SEW_MAX_SPEED).get(), first.get())
      << "removed and installed again";
  // A forced run must remove before it installs and must not leave two links behind.
  EXPECT_EQ(segment->getControlInputLinks().size(), 1u);

  segment->clearValidated();
  EXPECT_FALSE(segment->isValidated());
  // The memo was cleared just before. With it still set, an unforced call would answer true
  // without asking the structure check.
  fixture.structureAnswer = false;
  EXPECT_FALSE(segment->isValid(false));
  EXPECT_FALSE(segment->isValidated()) << "the failed validation is remembered";
}

TEST(ElementValidation, AnInvalidatedActionInstallsItsLinksAtItsNextCheck) {
  REZ::CAction action(0.0F, 0.0F, 0);
  action.setProperty(reztest::boolParameter(PARI::SEW_BREAK_AT_END, true));
  // The check of the tree also validates the action, and that installs the link asserted on the
  // next line.
  ASSERT_TRUE(action.checkTree(false, true, true));
  ASSERT_FALSE(action.getControlInputLink(PARI::SEW_BREAK_AT_END).isNull());
  // Invalidating takes away the links together with the memo, so the following check has to do the
  // full work again.
  EXPECT_TRUE(action.invalidate(true, true));
  EXPECT_TRUE(action.getControlInputLinks().empty());
  EXPECT_FALSE(action.isValidated());
  EXPECT_TRUE(action.checkTree(false, true, true));
  EXPECT_FALSE(action.getControlInputLink(PARI::SEW_BREAK_AT_END).isNull())
      << "an unforced check validates it again";
}

TEST(ElementDeepChecks, StructureStopsAtTheFirstFailureInTheOrderAsked) {
  const STree tree;  // one action: the segment's structure fails
  // The recorder must exist before the first check so that it receives its reports.
  reztest::CErrorRecorder errors;
  auto& pattern = reztest::container(tree.pattern);
  // The first argument includes the children, the second puts them before the element itself.
  EXPECT_FALSE(tree.pattern->checkStructureDeep(true, true));
  EXPECT_EQ(pattern.structureChecks, 0) << "children first: the segment's failure ends it";
  EXPECT_EQ(errors.reports, std::vector<std::string>{"error 9 Segment"});

  // With the element first, the pattern passes and is counted once; the segment then fails, so the
  // overall answer is still false.
  EXPECT_FALSE(tree.pattern->checkStructureDeep(true, false));
  EXPECT_EQ(pattern.structureChecks, 1);
  EXPECT_TRUE(tree.pattern->checkStructureDeep(false, true)) << "without the children";

  // The second action makes the segment's structure acceptable, so the same kind of check now
  // passes from the combination down.
  tree.segment->addChild(reztest::newAction());
  EXPECT_TRUE(tree.combination->checkStructureDeep(true, false));
}

TEST(ElementDeepChecks, ValidatedChecksEvaluateBothSidesSoBothMayReport) {
  const STree tree;
  // Two actions are needed for the successful check of the tree at the end, and they also show
  // that a sibling is still checked after a failure.
  tree.segment->addChild(reztest::newAction());
  reztest::CErrorRecorder errors;
  EXPECT_FALSE(tree.pattern->checkValidatedDeep(true, true));
  // Four reports for four elements, children before their container: a failure does not end the
  // run, unlike in the structure check.
  EXPECT_EQ(errors.reports,
            (std::vector<std::string>{"error 34 Action", "error 34 Action", "error 34 Segment",
                                      "error 34 Pattern"}));
  errors.reports.clear();
  EXPECT_FALSE(tree.pattern->checkValidatedDeep(false, true));
  EXPECT_EQ(errors.reports, std::vector<std::string>{"error 34 Pattern"});

  // This validates the pattern and everything below it, so the check that follows finds nothing to
  // report.
  ASSERT_TRUE(tree.pattern->checkTree(false, true, true));
  errors.reports.clear();
  EXPECT_TRUE(tree.pattern->checkValidatedDeep(true, false));
  EXPECT_TRUE(errors.reports.empty());
}

}  // namespace
}  // namespace element_links_test
