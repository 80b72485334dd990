// The memo of the processor's lookups: after every change of a tree (or
// none) what it answers is what the walk up the tree answers now, and it
// answers from memory exactly when nothing it kept changed.
#include "stitchprogram/processor/rez/link_lookup_memo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "stitchprogram/model/rez/combination.h"
#include "stitchprogram/model/rez/element_pointer.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/processor/rez/control_link.h"
#include "stitchprogram/processor/rez/rez_test_support.h"

namespace link_lookup_memo_test {
namespace {

constexpr std::int32_t kSpeed = PARI::SEW_MAX_SPEED;
constexpr std::int32_t kTension = PARI::SEW_THREAD_TENSION;

// Each call makes a new link on its own parameter, so the tests can tell links apart by address
// and need not compare values.
REZ::TOperandPtr linkOf(std::int32_t id, std::int32_t value) {
  return REZ::TOperandPtr(new REZ::CControlLink(reztest::longParameter(id, value)));
}

// A combination of two patterns; the first holds a segment of two actions,
// the second an empty segment. The position is the first action.
struct STwoPatterns {
  // The model's own combination: it holds the program-wide links.
  REZ::TElementPtr combination{new REZ::CCombination(0.0F, 0.0F)};
  REZ::TElementPtr pattern = reztest::newPattern();
  REZ::TElementPtr otherPattern = reztest::newPattern();
  REZ::TElementPtr segment = reztest::newSegment();
  REZ::TElementPtr otherSegment = reztest::newSegment();
  REZ::TElementPtr first = reztest::newAction(1.0F, 1.0F);
  REZ::TElementPtr second = reztest::newAction(2.0F, 2.0F);
  // Members are initialized in the order they are declared, so this one has to stay below the
  // combination whose address it takes.
  REZ::CElementPointer at{combination.get(), false};
  // The links from here on belong to no element yet; the steps of the tests attach them. The
  // fixture keeps a reference to each, so a link taken out of the tree can be put back and
  // compared later.
  REZ::TOperandPtr segmentSpeed = linkOf(kSpeed, 1);
  REZ::TOperandPtr patternSpeed = linkOf(kSpeed, 2);
  REZ::TOperandPtr ownSpeed = linkOf(kSpeed, 3);
  REZ::TOperandPtr combinationTension = linkOf(kTension, 4);
  REZ::TOperandPtr otherTension = linkOf(kTension, 5);
  REZ::TOperandPtr wideTension = linkOf(kTension, 6);
  REZ::TOperandPtr otherWideTension = linkOf(kTension, 7);

  // The position is set last, when the pattern, segment and action it names are in the tree. Its
  // three numbers are indexes counted from 0 at each level.
  STwoPatterns() {
    combination->addChild(pattern);
    combination->addChild(otherPattern);
    pattern->addChild(segment);
    otherPattern->addChild(otherSegment);
    segment->addChild(first);
    segment->addChild(second);
    at.setPosition(0, 0, 0);
  }
};

// A change is applied to the tree before the lookups of its step, and the tree is never rebuilt
// between steps, so each step starts from what the earlier ones left.
struct SStep {
  const char* what;
  std::function<void(STwoPatterns&)> change;
  // Whether every answer comes from memory.
  bool fromMemory;
};

TEST(LinkLookupMemo, EveryAnswerIsTheWalksAndComesFromMemoryOnlyWhileNothingChanged) {
  // The order matters. The \"unchanged\" steps prove that the answers of the step before were
  // kept, and later steps rely on earlier ones: after the reversal the second action has index 0,
  // which the move to the other pattern counts on.
  const std::array<SStep, 19> steps{{
      {"the first lookups", [](STwoPatterns&) {}, false},
      {"unchanged", [](STwoPatterns&) {}, true},
      {"a link at the segment", [](STwoPatterns& t) { t.segment->addControlInputLink(kSpeed, t.segmentSpeed); },
       false},
      {"unchanged", [](STwoPatterns&) {}, true},
      {"a link at the pattern, under the segment's",
       [](STwoPatterns& t) { t.pattern->addControlInputLink(kSpeed, t.patternSpeed); }, false},
      {"the segment's link gone", [](STwoPatterns& t) { t.segment->removeControlInputLink(kSpeed); }, false},
      {"the segment's link back",
       [](STwoPatterns& t) { t.segment->addControlInputLink(kSpeed, t.segmentSpeed); }, false},
      {"a state output at the combination",
       [](STwoPatterns& t) { t.combination->addStateOutputLink(kTension, t.combinationTension); }, false},
      {"unchanged", [](STwoPatterns&) {}, true},
      {"program-wide control inputs, as the processor sets them for a combination",
       [](STwoPatterns& t) { t.combination->setCombinationControlInputKeys({{kTension, t.wideTension}}); }, false},
      {"unchanged", [](STwoPatterns&) {}, true},
      {"the program-wide control inputs set anew",
       [](STwoPatterns& t) { t.combination->setCombinationControlInputKeys({{kTension, t.otherWideTension}}); },
       false},
      {"the position on the second action", [](STwoPatterns& t) { t.at.setPosition(0, 0, 1); }, false},
      {"the action's own link", [](STwoPatterns& t) { t.second->addControlInputLink(kSpeed, t.ownSpeed); },
       false},
      {"the actions in reverse order", [](STwoPatterns& t) { t.segment->reverseChildren(false); }, false},
      {"the segment moved to the other pattern",
       [](STwoPatterns& t) {
         // This link sits nearer to the moved segment than the combination's for the same id, so a
         // remembered answer from the old place would be wrong.
         t.otherPattern->addStateOutputLink(kTension, t.otherTension);
         const REZ::TElementPtr moved = t.segment;
         t.pattern->removeChild(moved);
         t.otherPattern->addChild(moved);
         // The other pattern already holds its empty segment at index 0, so the moved one is at
         // index 1.
         t.at.setPosition(1, 1, 0);
       },
       false},
      {"unchanged", [](STwoPatterns&) {}, true},
      {"the first action gone",
       [](STwoPatterns& t) {
         // The exchange empties the fixture's own pointer, so the local one is the last the
         // fixture has and it ends with this step. The memo answered for this action earlier and
         // must not lean on it now.
         const REZ::TElementPtr gone = std::exchange(t.first, REZ::TElementPtr());
         t.segment->removeChild(gone);
       },
       false},
      {"unchanged", [](STwoPatterns&) {}, true},
  }};
  STwoPatterns tree;
  REZ::CLinkLookupMemo memo;
  for (const SStep& step : steps) {
    step.change(tree);
    // The counters run on through all steps, so they are read after the change and before the
    // lookups; the differences then belong to this step alone.
    const std::uint64_t hits = memo.getHits();
    const std::uint64_t walks = memo.getWalks();
    REZ::AElement* const element = memo.elementAt(tree.at);
    // These stop the test rather than go on, because the element is dereferenced below.
    ASSERT_EQ(element, tree.at.getElement()) << step.what;
    ASSERT_NE(element, nullptr) << step.what;
    // The element's own links are asked every time; the rest comes from
    // memory when nothing changed.
    std::uint64_t kept = 1;
    // The count starts at 1 for the elementAt call and grows by one for each id and direction in
    // which the element has no link of its own. An action without links gives 1 + 3 * 2 = 7, and
    // the second action with its own speed link gives 6. No step attaches a link for the density
    // id, so it checks that an answer of \"no link\" is remembered too.
    for (const std::int32_t id : {kSpeed, kTension, PARI::SEW_STITCH_DENSITY}) {
      kept += element->peekControlInputLink(id) == nullptr ? 1 : 0;
      kept += element->peekStateOutputLink(id) == nullptr ? 1 : 0;
      // The expected side walks the tree itself at this moment, so a stale answer fails here even
      // if the counters look right.
      EXPECT_EQ(memo.findControlInputLink(*element, id).get(), element->findControlInputLink(id).get())
          << step.what << ", control input " << id;
      EXPECT_EQ(memo.findStateOutputLink(*element, id).get(), element->findStateOutputLink(id).get())
          << step.what << ", state output " << id;
    }
    if (step.fromMemory) {
      EXPECT_EQ(memo.getWalks(), walks) << step.what;
      EXPECT_EQ(memo.getHits(), hits + kept) << step.what;
    } else {
      // At least one lookup has to walk after a change; how many of the others do so is left open.
      EXPECT_GT(memo.getWalks(), walks) << step.what;
    }
  }
  // What the last step found, named: the action's own link first, then the
  // nearest ancestor's.
  const REZ::AElement* const action = tree.at.getElement();
  EXPECT_EQ(action, tree.second.get());
  // The segment above holds a speed link as well, but the action's own wins.
  EXPECT_EQ(memo.findControlInputLink(*action, kSpeed).get(), tree.ownSpeed.get());
  // The combination has a state output for this id too; the other pattern is met first on the way
  // up.
  EXPECT_EQ(memo.findStateOutputLink(*action, kTension).get(), tree.otherTension.get());
  // Asking the segment directly skips the action's own link, although the memo has just answered
  // for that action with the same id.
  EXPECT_EQ(memo.findControlInputLink(*tree.segment, kSpeed).get(), tree.segmentSpeed.get());
  // Nothing nearer has a control input for this id, so the answer is the second program-wide link,
  // the one that replaced the first.
  EXPECT_EQ(memo.findControlInputLink(*action, kTension).get(), tree.otherWideTension.get());
}

TEST(LinkLookupMemo, EveryIdOfTheCatalogueKeepsItsAnswerBesideEveryOther) {
  STwoPatterns tree;
  // With two links in the whole tree nearly every id answers null, so an answer filed under the
  // wrong id or direction stands out.
  tree.segment->addControlInputLink(kSpeed, tree.segmentSpeed);
  tree.combination->addStateOutputLink(kTension, tree.combinationTension);
  REZ::CLinkLookupMemo memo;
  const REZ::AElement* const element = memo.elementAt(tree.at);
  ASSERT_NE(element, nullptr);
  // Every answer of the second round comes from memory.
  for (const bool again : {false, true}) {
    const char* const round = again ? "the second round" : "the first round";
    const std::uint64_t hits = memo.getHits();
    const std::uint64_t walks = memo.getWalks();
    // Control input and state output of an id are asked in turn, so the two directions must not
    // share one remembered answer.
    for (std::int32_t id = 0; id < PARI::kCountedParameterIds; ++id) {
      ASSERT_EQ(memo.findControlInputLink(*element, id).get(), element->findControlInputLink(id).get())
          << round << ", control input " << id;
      ASSERT_EQ(memo.findStateOutputLink(*element, id).get(), element->findStateOutputLink(id).get())
          << round << ", state output " << id;
    }
    if (again) {
      EXPECT_EQ(memo.getWalks(), walks) << "an id pushed another one's answer out";
      // The action has no links of its own, so each id gives exactly two hits, one per direction.
      // The element was looked up before the loop and adds nothing.
      EXPECT_EQ(memo.getHits(), hits + 2 * PARI::kCountedParameterIds);
    }
  }
}

TEST(LinkLookupMemo, AForgottenMemoWalksAgain) {
  STwoPatterns tree;
  REZ::CLinkLookupMemo memo;
  const REZ::AElement* const element = memo.elementAt(tree.at);
  (void)memo.findControlInputLink(*element, kSpeed);
  // The reading comes after the first lookups, so the check below also shows that clear() drops
  // the answers but lets this counter run on.
  const std::uint64_t walks = memo.getWalks();
  memo.clear();
  EXPECT_EQ(memo.elementAt(tree.at), element);
  EXPECT_TRUE(memo.findControlInputLink(*element, kSpeed).isNull());
  // One walk for the element and one for the link, both of which were in memory before the
  // clearing.
  EXPECT_EQ(memo.getWalks(), walks + 2);
}

}  // namespace
}  // namespace link_lookup_memo_test
