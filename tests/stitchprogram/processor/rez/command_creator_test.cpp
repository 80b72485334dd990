// The command creator's sequencing: securing runs, concatenation stitches,
// skipped actions, the start angle, and the securing data that copies keep.
#include "stitchprogram/processor/rez/command_creator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "creator_test_support.h"
#include "stitchprogram/model/rez/segment_test_support.h"
#include "stitchprogram/processor/rez/pattern_type.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace command_creator_test {
namespace {

using reztest::boolParameter;
using reztest::CCreatorProcessor;
using reztest::CCreatorTree;
using reztest::CCreatorWalk;
using reztest::CPlacedContainer;
using reztest::floatParameter;
using reztest::longParameter;
using TTexts = std::vector<std::string>;

const TTexts kFiveSecuring(5, "eSew S");
const TTexts kOrigins{"eCombinationOrigin", "ePatternOrigin", "eSegmentOrigin"};
const TTexts kSegment{"eSegmentOrigin", "eStartSkip", "eSew", "eStopSkip"};

TTexts joined(std::initializer_list<TTexts> parts) {
  TTexts all;
  for (const TTexts& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

std::size_t countOf(const TTexts& texts, const std::string& text) {
  return static_cast<std::size_t>(std::count(texts.begin(), texts.end(), text));
}

// A machine, a tree and the default securing data (restored afterwards: the
// securing data belongs to the whole process).
class CommandCreatorFixture : public ::testing::Test {
 protected:
  void SetUp() override { REZ::CCommandCreator().useDefaultSecuringData(); }
  void TearDown() override { REZ::CCommandCreator().useDefaultSecuringData(); }

  // Three segments of three actions (X 0.5, 1.0, -0.5), appended.
  template <class TPattern>
  TPattern& threeSegments(TPattern& pattern) {
    for (int i = 0; i < 3; ++i) {
      tree.addSegment(pattern, {{0.5F, 1.0F}, {1.0F, 1.0F}, {-0.5F, 1.0F}});
    }
    return pattern;
  }

  CCreatorProcessor machine;
  CCreatorTree tree;
};

// Single mode: one pattern of three segments.
class CommandCreatorSequence : public CommandCreatorFixture {
 protected:
  TTexts walked() {
    walk.commands.clear();
    walk.walk(*tree.combination);
    EXPECT_FALSE(walk.ranAway);
    return walk.described();
  }

  CCreatorWalk walk{machine.processor, false};
  CPlacedContainer& pattern = threeSegments(tree.addPattern());
};

TEST_F(CommandCreatorSequence, SecuringAndConcatenationEnclosePatternThatEndsWithBreak) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  walk.position.breakCode = 1;

  EXPECT_EQ(walked(), joined({kOrigins, {"eStartSkip"}, kFiveSecuring, {"eSew", "eStopSkip"},
                              kSegment, {"eSegmentOrigin", "eStartSkip", "eSew", "eSew C"},
                              kFiveSecuring, {"eStopSkip C"}}));
}

TEST_F(CommandCreatorSequence, SecuringStitchesLieAtTheStartAndTheConcatenationReturnsThere) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  walk.position.breakCode = 1;
  walked();
  const auto& c = walk.commands;
  ASSERT_EQ(c.size(), 25U);
  // The start-skip at 0.5; the first run is sewn on the spot there.
  EXPECT_DOUBLE_EQ(c[3]->getMyAbsoluteX(), 0.5);
  const std::array<double, 5> feeds{0.125, -0.25, 0.25, -0.25, 0.125};
  for (std::size_t i = 0; i < feeds.size(); ++i) {
    EXPECT_DOUBLE_EQ(c[4 + i]->getMyAbsoluteX(), 0.5);
    EXPECT_DOUBLE_EQ(c[4 + i]->getMyFFY(), feeds[i]);
  }
  // From the last stitch (at 1.5) back to the start X.
  EXPECT_DOUBLE_EQ(c[18]->getMyAbsoluteX(), 0.5);
  EXPECT_DOUBLE_EQ(c[18]->getMyXDistanceToNextAbsX(), -1.0);
  for (std::size_t i = 19; i < 24; ++i) EXPECT_DOUBLE_EQ(c[i]->getMyAbsoluteX(), 0.5);
  // The closing stop-skip returns to 0.
  EXPECT_DOUBLE_EQ(c[24]->getMyAbsoluteX(), 0.0);
  EXPECT_DOUBLE_EQ(c[24]->getMyXDistanceToNextAbsX(), -0.5);
}

TEST_F(CommandCreatorSequence, EndRunGivesTheStopSkipTheFirstSecuringBreakCode) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  const struct {
    bool empty;
    std::int32_t code;
    std::size_t securing;
  } cases[] = {{false, 3, 2}, {true, 1, 0}};
  for (const auto& c : cases) {
    REZ::CCommandList data;
    if (!c.empty) {
      const REZ::RcCommandPtr stitch = REZ::CCommand::create(REZ::eSew, 0, 0, 0.5, -4.5, 4.5, 0);
      stitch->setMyBreakAtEnd(c.code);
      data.append(stitch);
    }
    walk.creator.setSecuringData(data);
    vyxtest::CTraceCapture capture;
    const TTexts texts = walked();
    ASSERT_FALSE(walk.commands.empty());
    EXPECT_EQ(walk.commands.back()->getType(), REZ::eStopSkip);
    EXPECT_EQ(walk.commands.back()->getMyBreakAtEnd(), c.code) << "empty list: " << c.empty;
    // An empty list makes no securing stitch and reports nothing.
    EXPECT_EQ(countOf(texts, "eSew S"), c.securing);
    EXPECT_EQ(capture.count("CCommandCreator"), 0U);
  }
}

TEST_F(CommandCreatorSequence, WithoutBreakAtTheEndNoConcatenationButAnEndRun) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));

  EXPECT_EQ(walked(), joined({kOrigins, {"eStartSkip"}, kFiveSecuring, {"eSew", "eStopSkip"},
                              kSegment, {"eSegmentOrigin", "eStartSkip", "eSew"}, kFiveSecuring,
                              {"eStopSkip"}}));
}

TEST_F(CommandCreatorSequence, SecuringSwitchedOffOrAbsentInsertsNothing) {
  const TTexts plain =
      joined({kOrigins, {"eStartSkip", "eSew", "eStopSkip"}, kSegment, kSegment});
  EXPECT_EQ(walked(), plain);
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, false));
  EXPECT_EQ(walked(), plain);
}

// A pattern sewn again (single mode repeats it for ever) is handed over
// again from its own element: its origin comes again, and it is secured at
// both ends in every pass.
TEST_F(CommandCreatorSequence, PatternWalkedAgainIsSecuredAgain) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  walk.visit(*tree.combination);
  walk.walk(pattern);
  walk.walk(pattern);
  const TTexts pass = joined({{"ePatternOrigin", "eSegmentOrigin", "eStartSkip"}, kFiveSecuring,
                              {"eSew", "eStopSkip"}, kSegment,
                              {"eSegmentOrigin", "eStartSkip", "eSew"}, kFiveSecuring,
                              {"eStopSkip"}});
  EXPECT_EQ(walk.described(), joined({{"eCombinationOrigin"}, pass, pass}));
}

TEST_F(CommandCreatorSequence, SkippedActionsMoveInsteadOfSewing) {
  for (int a = 0; a < 3; ++a) {
    tree.action(0, 1, a).setProperty(boolParameter(PARI::SEW_ACTION_SKIP, true));
  }
  EXPECT_EQ(walked(), joined({kOrigins, {"eStartSkip", "eSew", "eStopSkip"},
                              {"eSegmentOrigin", "eStartSkip", "eMove", "eStopSkipMove"},
                              kSegment}));
}

TEST_F(CommandCreatorSequence, StartAngleIsTheOrientationBelowAFullTurn) {
  const struct {
    float pattern;
    float combination;
    double expected;
  } cases[] = {{700.0F, 25.0F, 5.0}, {300.0F, 60.0F, 360.0}, {10.0F, 20.0F, 30.0},
               {720.0F, 0.0F, 360.0}};
  for (const auto& c : cases) {
    machine.input(floatParameter(PARI::SEW_PATTERN_ORIENTATION_ANGLE, c.pattern, -1000, 1000));
    machine.input(
        floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, c.combination, -1000, 1000));
    walked();
    ASSERT_EQ(walk.commands[3]->getType(), REZ::eStartSkip);
    EXPECT_DOUBLE_EQ(walk.commands[3]->getMyAngle(), c.expected)
        << c.pattern << " + " << c.combination;
  }
}

TEST_F(CommandCreatorSequence, TheSameElementAgainYieldsNothingMore) {
  walk.visit(*tree.combination);
  walk.visit(pattern);
  walk.visit(*pattern.getChild(0));
  REZ::AElement& first = tree.action(0, 0, 0);
  walk.visit(first);
  ASSERT_EQ(walk.commands.size(), 4U);
  walk.visit(first);
  EXPECT_EQ(walk.commands.size(), 4U);
}

TEST_F(CommandCreatorFixture, OutsideAFunctionChainSecuringIsSewnOnce) {
  REZ::CPattern& pattern = threeSegments(tree.addRealPattern());
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  reztest::machineInput(pattern, boolParameter(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE, false));
  reztest::CRecordingNotifier notifier;
  pattern.setParameterObserver(&notifier);
  const auto securingOn = [&] {
    return pattern.getProperty(PARI::SEW_INSERT_SECURING_STITCHES)
        ->getValue(PARI::TEMP, true)
        ->getBool();
  };

  // A silent walk leaves the switch on; a sewing walk turns it off after the
  // first run, so the end of the pattern gets none.
  CCreatorWalk silent(machine.processor, false);
  silent.walk(*tree.combination, true);
  EXPECT_TRUE(securingOn());
  CCreatorWalk sewing(machine.processor, false);
  sewing.walk(*tree.combination);
  EXPECT_EQ(sewing.described(), joined({kOrigins, {"eStartSkip"}, kFiveSecuring,
                                        {"eSew", "eStopSkip"}, kSegment, kSegment}));
  EXPECT_FALSE(securingOn());
  EXPECT_NE(notifier.last("setControlLinkValue", PARI::SEW_INSERT_SECURING_STITCHES), nullptr);
  // Walked again, the pattern is not secured again.
  sewing.commands.clear();
  sewing.walk(pattern);
  EXPECT_EQ(countOf(sewing.described(), "eSew S"), 0U);
}

// A pattern that is not finalized closes at its last point; the creator
// finds that point in the processor's combination, so the processor holds
// the walked tree here.
class CommandCreatorOpenPattern : public reztest::CProcessorFixture {
 protected:
  TTexts walkedWithBreak(std::int32_t breakCode) {
    processor.setUp(false);
    setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 0.0F);
    processor.getMachineStateOutputs()[PARI::SEW_FINALIZE_PATTERN] =
        REZ::TOperandPtr(new REZ::CControlLink(boolParameter(PARI::SEW_FINALIZE_PATTERN, false)));
    CCreatorTree tree;
    CPlacedContainer& pattern = tree.addPattern();
    for (int i = 0; i < 2; ++i) {
      tree.addSegment(pattern, {{0.5F, 1.0F}, {1.0F, 1.0F}, {-0.5F, 1.0F}});
    }
    EXPECT_TRUE(processor.setCombination(tree.combination));
    CCreatorWalk walk(processor, false);
    walk.position.breakCode = breakCode;
    walk.walk(*tree.combination);
    commands = walk.commands;
    return walk.described();
  }

  std::vector<REZ::RcCommandPtr> commands;
};

TEST_F(CommandCreatorOpenPattern, ClosesAtItsLastPointWhenItEndsWithABreak) {
  EXPECT_EQ(walkedWithBreak(1), joined({kOrigins, {"eStartSkip", "eSew", "eStopSkip"},
                                        {"eSegmentOrigin", "eStartSkip", "eSew", "eSew C"},
                                        {"eStopSkip C"}}));
  // The stitch stays where the last one was (1.5); the stop-skip returns from
  // there.
  const REZ::RcCommandPtr& stitch = commands[commands.size() - 2];
  EXPECT_DOUBLE_EQ(stitch->getMyAbsoluteX(), 1.5);
  EXPECT_DOUBLE_EQ(stitch->getMyXDistanceToNextAbsX(), 0.0);
  EXPECT_DOUBLE_EQ(commands.back()->getMyXDistanceToNextAbsX(), -1.5);
}

TEST_F(CommandCreatorOpenPattern, WithoutABreakItIsNotClosed) {
  const TTexts texts = walkedWithBreak(0);
  EXPECT_EQ(texts.back(), "eStopSkip");
  EXPECT_EQ(countOf(texts, "eSew C"), 0U);
}

// Whether the pattern is finalized is read at the command that decides: the
// start-skip of the first segment records the start only while it is
// finalized, and the last stop-skip returns there while it is finalized (and
// stays where it is while it is open). The value is switched between the
// commands, changed, left and changed back.
TEST_F(CommandCreatorOpenPattern, TheConcatenationReadsFinalizingAtTheCommandThatDecides) {
  processor.setUp(false);
  setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 0.0F);
  const PARI::TParameterPtr finalize = boolParameter(PARI::SEW_FINALIZE_PATTERN, true);
  processor.getMachineStateOutputs()[PARI::SEW_FINALIZE_PATTERN] =
      REZ::TOperandPtr(new REZ::CControlLink(finalize));
  CCreatorTree tree;
  CPlacedContainer& pattern = tree.addPattern();
  for (int i = 0; i < 2; ++i) tree.addSegment(pattern, {{0.5F, 1.0F}, {1.0F, 1.0F}, {-0.5F, 1.0F}});
  ASSERT_TRUE(processor.setCombination(tree.combination));
  const struct {
    bool atStart;
    bool atClose;
    // The concatenation stitch's X and X distance (from 1.5, where the last
    // stitch ends).
    double x;
    double distance;
  } steps[] = {
      {true, true, 0.5, -1.0},   // finalized throughout: back to the start
      {true, false, 1.5, 0.0},   // opened before the end: stays
      {true, false, 1.5, 0.0},   // left open
      {true, true, 0.5, -1.0},   // finalized again
      {false, true, 0.0, -1.5},  // no start recorded: back to 0
      {false, false, 1.5, 0.0},  // open throughout
  };
  for (const auto& step : steps) {
    CCreatorWalk again(processor, false);
    again.position.breakCode = 1;
    finalize->setTempLong(step.atStart ? 1 : 0);
    again.visit(*tree.combination);
    again.visit(pattern);
    again.walk(*pattern.getChild(0));
    again.visit(*pattern.getChild(1));
    again.visit(tree.action(0, 1, 0));
    again.visit(tree.action(0, 1, 1));
    finalize->setTempLong(step.atClose ? 1 : 0);
    again.visit(tree.action(0, 1, 2));
    ASSERT_EQ(again.described(), joined({kOrigins, {"eStartSkip", "eSew", "eStopSkip"},
                                         {"eSegmentOrigin", "eStartSkip", "eSew", "eSew C"},
                                         {"eStopSkip C"}}))
        << step.atStart << step.atClose;
    ASSERT_EQ(again.commands.size(), 11U);
    const REZ::RcCommandPtr& stitch = again.commands[9];
    EXPECT_TRUE(stitch->getMyIsConcatenationStitch()) << step.atStart << step.atClose;
    EXPECT_DOUBLE_EQ(stitch->getMyAbsoluteX(), step.x) << step.atStart << step.atClose;
    EXPECT_DOUBLE_EQ(stitch->getMyXDistanceToNextAbsX(), step.distance)
        << step.atStart << step.atClose;
    EXPECT_DOUBLE_EQ(again.commands[10]->getMyXDistanceToNextAbsX(), -step.x)
        << step.atStart << step.atClose;
  }
}

// ---- combination mode ----

class CommandCreatorCombination : public CommandCreatorFixture {
 protected:
  // A pattern of the type (none for -1) holding one segment of two actions.
  CPlacedContainer& patternOfType(std::int32_t type) {
    CPlacedContainer& pattern = tree.addPattern();
    if (type >= 0) pattern.setProperty(longParameter(PARI::SEW_PATTERN_TYPE, type));
    tree.addSegment(pattern, {{0.0F, 0.5F}, {0.0F, 0.5F}});
    return pattern;
  }
  // The combination's origin, then the pattern's commands.
  TTexts walkedOnly(CPlacedContainer& pattern) {
    walk.visit(*tree.combination);
    walk.walk(pattern);
    return walk.described();
  }

  CCreatorWalk walk{machine.processor, true};
};

TEST_F(CommandCreatorCombination, PatternBetweenSecuringPatternsIsSecuredAtBothEnds) {
  patternOfType(REZ::Csew_pattern_type::SECURING);
  CPlacedContainer& middle = threeSegments(tree.addPattern());
  patternOfType(REZ::Csew_pattern_type::SECURING);

  EXPECT_EQ(walkedOnly(middle),
            joined({kOrigins, {"eStartSkip"}, kFiveSecuring, {"eSew", "eStopSkip"}, kSegment,
                    {"eSegmentOrigin", "eStartSkip", "eSew", "eSew C"}, kFiveSecuring,
                    {"eStopSkip C"}}));
}

TEST_F(CommandCreatorCombination, SecuringPatternsNearbyDecideTheRuns) {
  constexpr std::int32_t kSecuring = REZ::Csew_pattern_type::SECURING;
  constexpr std::int32_t kNone = -1;
  const struct {
    std::vector<std::int32_t> before;
    std::vector<std::int32_t> after;
    std::size_t securing;
  } cases[] = {
      {{}, {}, 0},
      {{kSecuring}, {}, 5},
      {{kSecuring, 1}, {}, 5},     // the one two places back counts
      {{kSecuring, kNone}, {}, 0},  // an untyped one in between does not
      {{1}, {}, 0},
      {{}, {kSecuring}, 5},
      {{}, {kSecuring, kSecuring, 1}, 5},
      {{}, {1, kSecuring}, 0},
      {{kSecuring}, {kSecuring}, 10},
  };
  for (const auto& c : cases) {
    CCreatorTree local;
    const auto add = [&](std::int32_t type) -> CPlacedContainer& {
      CPlacedContainer& pattern = local.addPattern();
      if (type != kNone) pattern.setProperty(longParameter(PARI::SEW_PATTERN_TYPE, type));
      local.addSegment(pattern, {{0.0F, 0.5F}, {0.0F, 0.5F}, {0.0F, 0.5F}});
      return pattern;
    };
    for (const std::int32_t type : c.before) add(type);
    CPlacedContainer& middle = add(kNone);
    for (const std::int32_t type : c.after) add(type);
    CCreatorWalk localWalk(machine.processor, true);
    localWalk.visit(*local.combination);
    localWalk.walk(middle);
    EXPECT_EQ(countOf(localWalk.described(), "eSew S"), c.securing)
        << "before " << c.before.size() << ", after " << c.after.size();
  }
}

TEST_F(CommandCreatorCombination, ConnectingPatternIsMarkedAndNotSecured) {
  CPlacedContainer& connecting = threeSegments(tree.addPattern());
  patternOfType(REZ::Csew_pattern_type::SECURING);
  connecting.setProperty(
      longParameter(PARI::SEW_PATTERN_TYPE, REZ::Csew_pattern_type::CONNECTING_STITCH));
  machine.output(
      longParameter(PARI::SEW_PATTERN_TYPE, REZ::Csew_pattern_type::CONNECTING_STITCH));

  const TTexts texts = walkedOnly(connecting);
  EXPECT_EQ(countOf(texts, "eSew S"), 0U);
  EXPECT_EQ(TTexts(texts.end() - 2, texts.end()), (TTexts{"eSew C N", "eStopSkip C N"}));
}

// ---- the securing data ----

TEST_F(CommandCreatorSequence, CopyKeepsReplayingTheListItStartedWith) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  walk.visit(*tree.combination);
  walk.visit(pattern);
  walk.visit(*pattern.getChild(0));
  walk.visit(tree.action(0, 0, 0));
  // The second action starts the run; take two of its stitches.
  walk.position.element = &tree.action(0, 0, 1);
  walk.creator.setElement(&tree.action(0, 0, 1), &walk.position);
  EXPECT_DOUBLE_EQ(walk.creator.getNext(false, false)->getMyFFY(), 0.125);
  EXPECT_DOUBLE_EQ(walk.creator.getNext(false, false)->getMyFFY(), -0.25);

  REZ::CCommandCreator copy(walk.creator);
  REZ::CCommandList replacement;
  replacement.append(REZ::CCommand::create(REZ::eSew, 0, 0, 0.75, -4.5, 4.5, 0));
  walk.creator.setSecuringData(replacement);

  // The copy finishes the run on the list it began, then its closing stitch.
  for (const double feed : {0.25, -0.25, 0.125}) {
    const REZ::RcCommandPtr stitch = copy.getNext(false, false);
    EXPECT_TRUE(stitch->getMyIsSecuringStitch());
    EXPECT_DOUBLE_EQ(stitch->getMyFFY(), feed);
  }
  const REZ::RcCommandPtr closing = copy.getNext(false, false);
  EXPECT_EQ(closing->getType(), REZ::eSew);
  EXPECT_FALSE(closing->getMyIsSecuringStitch());

  // What is installed now is what a new holder gets, as a copy of its own.
  REZ::CCommandList installed;
  walk.creator.getSecuringData(installed);
  ASSERT_EQ(installed.size(), 1U);
  EXPECT_DOUBLE_EQ(installed.first()->getMyFFY(), 0.75);
  EXPECT_NE(installed.first().get(), replacement.first().get());
}

TEST_F(CommandCreatorSequence, NoneInTheSecuringDataIsReplacedByTheEmergencyCommand) {
  pattern.setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
  REZ::CCommandList data;
  data.append(REZ::CCommand::create(REZ::eSew, 0, 0, 0.5, -4.5, 4.5, 0));
  data.append(REZ::RcCommandPtr());
  data.append(REZ::CCommand::create(REZ::eSew, 0, 0, -0.5, -4.5, 4.5, 0));
  walk.creator.setSecuringData(data);
  vyxtest::CTraceCapture capture;
  TTexts texts;
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { texts = walked(); }), "");

  // Both runs go on past the gap, which the emergency stitch (on the spot,
  // without feed) fills, each time with the warning.
  const TTexts run{"eSew S", "eSew", "eSew S"};
  EXPECT_EQ(texts, joined({kOrigins, {"eStartSkip"}, run, {"eSew", "eStopSkip"}, kSegment,
                           {"eSegmentOrigin", "eStartSkip", "eSew"}, run, {"eStopSkip"}}));
  EXPECT_EQ(capture.count("CCommandCreator::getNext()  the securing data holds no command"), 2U);
  EXPECT_EQ(capture.count("CCommandCreator::getNext()  pCommandForEmergencyOnly used instead of pC"),
            2U);
}

TEST_F(CommandCreatorSequence, NoSecuringCommandPastTheEnd) {
  vyxtest::CTraceCapture capture;
  EXPECT_TRUE(walk.creator.getNextSecuringCommand().isNull());
  EXPECT_EQ(capture.count(
                "CCommandCreator::getNextSecuringCommand()  mySMSC.iter == mySecuringData.end()"),
            1U);
}

// ---- refusals ----

TEST(CommandCreatorRefusals, NextWithoutPositionIsAnAssertionFailure) {
  vyxtest::CTraceCapture capture;
  REZ::CCommandCreator creator;
  EXPECT_NE(vyxtest::assertionSourceOf([&] { creator.getNext(false, false); }), "");
  EXPECT_EQ(capture.count("CCommandCreator::getNext()   myElementPosition = 0 !!!! "), 1U);
}

TEST(CommandCreatorRefusals, NoProcessorIsAnAssertionFailure) {
  REZ::CCommandCreator creator;
  EXPECT_NE(vyxtest::assertionSourceOf([&] { creator.setProcessor(nullptr); }), "");
}

TEST(CommandCreatorRefusals, NothingLeftAnswersNone) {
  CCreatorProcessor machine;
  reztest::CTestPosition position;
  REZ::CCommandCreator creator;
  creator.setProcessor(&machine.processor);
  creator.setElement(nullptr, &position);
  EXPECT_FALSE(creator.hasNext());
  EXPECT_TRUE(creator.getNext(false, false).isNull());
}

}  // namespace
}  // namespace command_creator_test
