// The command iterator: the raw stream of a walk through small trees in
// single and combination mode, the position facts, the break decision,
// rewinding and the dual-layered types.
#include "stitchprogram/processor/rez/command_iterator.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "pipeline_test_support.h"
#include "support/trace_capture.h"

namespace command_iterator_test {
namespace {

using REZ::TElementPtr;
using reztest::boolParameter;
using reztest::elementOf;
using reztest::longParameter;

// Trees of the tables: patterns of segments of stitches (X 0, Y 1), with
// properties set on the elements before the tree is processed.
TElementPtr stitchTree(std::int32_t patterns, std::int32_t segments = 1, int actions = 2) {
  // The vector takes one action count per segment: stitchTree(1, 2) passes {2, 2} and
  // stitchTree(3, 1, 3) passes {3}. The round parentheses matter, since braces would read the two
  // arguments as elements instead of as size and value.
  return reztest::newStitchTree(patterns,
                                std::vector<int>(static_cast<std::size_t>(segments), actions));
}

// In the cases below, type 31 makes a securing pattern and type 35 a loop marker. Call it before
// start(), so that the type is in place when the tree is processed.
void setType(const TElementPtr& tree, std::int32_t pattern, std::int32_t type) {
  elementOf(tree, pattern).setProperty(longParameter(PARI::SEW_PATTERN_TYPE, type, 0, 99));
}

// A count of 1 is not the same as no count. In the stream cases 2 walks the segment twice and then
// goes on to the next one, while 1 leaves out the remaining segments of the pattern.
void setSegmentRepeats(const TElementPtr& tree, std::int32_t pattern, std::int32_t segment,
                       std::int32_t count) {
  elementOf(tree, pattern, segment)
      .setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, count, 0, 9999));
}

// ---- the raw stream ----

struct SStreamCase {
  const char* name;
  // A function rather than a finished tree: it runs inside the loop, so each case gets its own
  // tree and no property carries over to the next.
  std::function<TElementPtr()> tree;
  bool combinationMode;
  // Symbols separated by spaces, one per command. C, P and S with an index are the origins of
  // combination, pattern and segment, the brackets enclose a segment's stitches, and x is a
  // securing stitch. The number of symbols also decides how many commands are drawn, so a stream
  // may stop in mid-walk and then checks only that far.
  const char* stream;
};

class CommandIteratorStream : public reztest::CPipelineFixture {};

TEST_F(CommandIteratorStream, WalksTheTreeInSewingOrder) {
  const std::array cases{
      SStreamCase{"a single pattern starts again after its last segment",
                  [] { return stitchTree(1, 2); }, false, "C P0 S0 [ ] S1 [ ] P0 S0 [ ]"},
      SStreamCase{"a segment repeated twice is walked again from its origin",
                  [] {
                    const TElementPtr tree = stitchTree(1, 2);
                    // Only S0 comes twice in the stream. P0 is not repeated, because the climb
                    // ends at the segment and does not reach the pattern.
                    setSegmentRepeats(tree, 0, 0, 2);
                    return tree;
                  },
                  false, "C P0 S0 [ ] S0 [ ] S1 [ ] P0 S0"},
      SStreamCase{"combination mode closes each pattern and wraps to the first",
                  [] { return stitchTree(2); }, true, "C P0 S0 [ s' ]' P1 S0 [ s' ]' P0 S0"},
      SStreamCase{"a securing pattern in front is passed over",
                  [] {
                    const TElementPtr tree = stitchTree(2);
                    setType(tree, 0, 31);
                    return tree;
                  },
                  true, "C P1 S0"},
      SStreamCase{"the patterns beside a securing pattern are secured, it is passed over",
                  [] {
                    // Three actions per segment give a plain s beside the s' that closes the
                    // pattern. The five x of each neighbour stand on the side facing pattern 1:
                    // before the closing bracket of P0 and after the opening bracket of P2.
                    const TElementPtr tree = stitchTree(3, 1, 3);
                    setType(tree, 1, 31);
                    return tree;
                  },
                  true, "C P0 S0 [ s s' x x x x x ]' P2 S0 [ x x x x x s s' ]' P0"},
      SStreamCase{"after the last pattern the walk resumes behind the loop marker",
                  [] {
                    const TElementPtr tree = stitchTree(3);
                    // With the marker at pattern 1, the first pass sews P0 and P2. After P2 the
                    // walk goes back to the marker, not to the start, so P2 follows itself. The
                    // marker gives no command of its own.
                    setType(tree, 1, 35);
                    return tree;
                  },
                  true, "C P0 S0 [ s' ]' P2 S0 [ s' ]' P2 S0"},
      SStreamCase{"a segment sewn once passes over the rest of its pattern",
                  [] {
                    const TElementPtr tree = stitchTree(2, 3);
                    setSegmentRepeats(tree, 0, 0, 1);
                    return tree;
                  },
                  true, "C P0 S0 [ ] P1 S0"},
  };
  for (const SStreamCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A failed ASSERT leaves the whole test function, so later cases do not run; a failed EXPECT
    // below lets the loop go on.
    ASSERT_TRUE(start(c.tree(), c.combinationMode));
    EXPECT_EQ(rawStream(reztest::symbolCount(c.stream)), c.stream);
  }
}

// Where a climb stops, the walk resumes at the element itself: its origin
// comes again and the creator enters it afresh (its securing counts are read
// again). Outside a function chain the first securing run switches the
// securing off. Inside a chain the first pass is secured at both ends; the
// climb that brings the walk back to the pattern ends the chain, so the
// second pass is secured at its start only, and later passes not at all.
TEST_F(CommandIteratorStream, APatternWalkedAgainIsEnteredAgainFromItsOrigin) {
  struct SCase {
    const char* name;
    bool functionChain;
    const char* stream;
  };
  const std::array cases{
      SCase{"securing once", false, "C P0 S0 [ x x x x x s ] S1 [ s ] P0 S0 [ s ] S1 [ s ] P0"},
      SCase{"securing in a function chain", true,
            "C P0 S0 [ x x x x x s ] S1 [ s x x x x x ] P0 S0 [ x x x x x s ] S1 [ s ] P0 S0 [ s ] "
            "S1"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TElementPtr tree = stitchTree(1, 2, 3);
    // Securing is switched on at the pattern, before start(). Three actions leave one plain s per
    // segment, which shows on which side of it the x run falls.
    elementOf(tree, 0).setProperty(boolParameter(PARI::SEW_INSERT_SECURING_STITCHES, true));
    ASSERT_TRUE(start(tree));
    // The flag is set on the processed tree, so this comes after start() and before the first
    // command is drawn. The indices -1, -1 select pattern 0 itself rather than one of its segments
    // or actions. Both cases set the flag explicitly, the false one too.
    walk()
        .getElementPointer()
        .getElementAt(0, -1, -1)
        ->getControlInputLink(PARI::SEW_FUNCTION_CHAIN_IS_ACTIVE)
        ->getParameter()
        ->setTempBool(c.functionChain);
    EXPECT_EQ(rawStream(reztest::symbolCount(c.stream)), c.stream);
  }
}

TEST_F(CommandIteratorStream, InSnapshotModeEveryElementIsWalkedOnceAndTheStreamEnds) {
  const TElementPtr tree = stitchTree(2, 2);
  // The count of 3 must have no effect here: S0 still appears once. Combination mode is off as
  // well, yet the walk goes on from P0 to P1, where a single pattern would start again.
  setSegmentRepeats(tree, 0, 0, 3);
  ASSERT_TRUE(start(tree));
  walk().getCreator().setMode(CIterator::kModeSnapshot);
  // The closing 0 counts as a symbol, so one command more than the tree yields is drawn, and it
  // must show the end of the stream.
  const char* const stream = "C P0 S0 [ ] S1 [ ] P1 S0 [ ] S1 [ ] 0";
  EXPECT_EQ(rawStream(reztest::symbolCount(stream), true), stream);
}

// The walk reads the snapshot and combination modes as they stand at the
// step that needs them (switched between steps: changed, left, changed
// back): at the end of a single pattern it repeats the pattern, in snapshot
// or combination mode it goes on to the next; from the combination's origin
// it passes over a securing pattern unless in snapshot mode.
TEST_F(CommandIteratorStream, EachStepReadsTheModesAsTheyStandThen) {
  // afterFirstPattern is the symbol that follows the last action of pattern 0. afterOrigin is the
  // symbol that follows C when pattern 0 is a securing pattern. With snapshot mode on they are P1
  // and P0: the walk leaves the first pattern, but does enter the securing one.
  struct SStep {
    bool snapshot;
    bool combination;
    const char* afterFirstPattern;
    const char* afterOrigin;
  };
  const std::array steps{
      SStep{false, false, "P0", "P1"}, SStep{true, false, "P1", "P0"},
      SStep{true, false, "P1", "P0"},  SStep{false, false, "P0", "P1"},
      SStep{false, true, "P1", "P1"},  SStep{false, true, "P1", "P1"},
      SStep{false, false, "P0", "P1"},
  };
  // The ASSERT inside returns from the lambda only. A failure is recorded, but the step that
  // called it goes on.
  const auto setModes = [this](const SStep& step) {
    if (step.snapshot) {
      processor.enterSnapshotMode();
    } else {
      processor.leaveSnapshotMode();
    }
    ASSERT_TRUE(setMachineValue(PARI::SEW_MODE_IS_COMBINATION, step.combination ? 1.0F : 0.0F));
  };
  // Used to put both modes back after each question, so that the commands leading up to the next
  // one are drawn in plain single mode. Its two strings stay empty because setModes does not read
  // them.
  const SStep plain{false, false, "", ""};
  const TElementPtr plainTree = stitchTree(2);
  const TElementPtr securingFirst = stitchTree(2);
  setType(securingFirst, 0, 31);
  for (const SStep& step : steps) {
    SCOPED_TRACE(std::string(step.snapshot ? "snapshot" : "") +
                 (step.combination ? "combination" : ""));
    ASSERT_TRUE(start(plainTree));
    // C P0 S0 [ ] : the position is on the pattern's last action.
    EXPECT_EQ(rawStream(5, true), "C P0 S0 [ ]");
    // The modes change only after five commands have been drawn. The next rawStream call continues
    // from that position, so its single symbol shows what the step itself read.
    setModes(step);
    EXPECT_EQ(rawStream(1, true), step.afterFirstPattern);
    setModes(plain);

    ASSERT_TRUE(start(securingFirst));
    EXPECT_EQ(rawStream(1, true), "C");
    setModes(step);
    EXPECT_EQ(rawStream(1, true), step.afterOrigin);
    setModes(plain);
  }
}

TEST_F(CommandIteratorStream, TellsTheStitchListenersOfEveryCommandButSilentOnes) {
  ASSERT_TRUE(start(stitchTree(1)));
  // Drops what the listener recorded during start(), so that the list below holds only the three
  // calls that follow.
  forgetCalls();
  next();
  // A silent call still takes a command from the walk: the listener hears 1 and then 3, with the
  // one in between left out.
  next(true);
  next();
  EXPECT_EQ(listener.calls, (std::vector<std::string>{"onCommand 1", "onCommand 3"}));
}

TEST_F(CommandIteratorStream, AnUnprocessedCombinationGivesNoneAndError26) {
  ASSERT_TRUE(start(stitchTree(1)));
  // Undoes the processing done by start(). The draw then yields a null command and an error
  // report, but the listener is still called, with "none".
  processor.reset();
  forgetCalls();
  EXPECT_TRUE(next().isNull());
  EXPECT_EQ(reports(), std::vector<std::string>{"error 26 CProcessor::getNextCommand()"});
  EXPECT_EQ(listener.calls, std::vector<std::string>{"onCommand none"});
}

TEST_F(CommandIteratorStream, OrsThePositionFactsIntoTheCallersFlags) {
  ASSERT_TRUE(start(stitchTree(2), true));
  // The same object goes into every call below, so each check sees the facts gathered so far and
  // not just those of the latest command.
  SFlags flags;
  // C P0 S0 [ : nothing is last yet.
  for (int i = 0; i < 4; ++i) next(flags);
  EXPECT_FALSE(flags.lastPattern || flags.lastAction || flags.endOfPattern);
  // The fifth command is the s' before the closing bracket. It already counts as last action and
  // end of pattern, although one more command of this pattern is still to come.
  next(flags);
  EXPECT_TRUE(flags.lastAction);
  EXPECT_TRUE(flags.endOfPattern);
  EXPECT_FALSE(flags.lastPattern);
  // The flags are never cleared, only added to.
  for (int i = 0; i < 3; ++i) next(flags);
  EXPECT_TRUE(flags.lastPattern);
  EXPECT_TRUE(flags.lastAction);
}

// ---- position facts ----

class CommandIteratorPosition : public reztest::CPipelineFixture {};

TEST_F(CommandIteratorPosition, FirstAndLastSegmentFollowTheVerticalMirror) {
  const TElementPtr tree = stitchTree(1, 3);
  elementOf(tree, 0).setProperty(boolParameter(PARI::SEW_PATTERN_MIRROR_VERTICAL, true));
  ASSERT_TRUE(start(tree));
  // Mirrored, the three segments count from the other end: index 2 is the first and index 0 the
  // last.
  ASSERT_TRUE(walk().rewindTo(0, 2, 0, true, true));
  EXPECT_TRUE(walk().isFirstSegment());
  EXPECT_FALSE(walk().isLastSegment(true));
  ASSERT_TRUE(walk().rewindTo(0, 0, 0, true, true));
  EXPECT_FALSE(walk().isFirstSegment());
  EXPECT_TRUE(walk().isLastSegment(true));
}

TEST_F(CommandIteratorPosition, ASiblingIndexMakesEverySegmentTheLastUnlessSilent) {
  const TElementPtr tree = stitchTree(1, 3);
  elementOf(tree, 0).setProperty(longParameter(PARI::SEW_PATTERN_SIBLING_INDEX, 1, 0, 2));
  ASSERT_TRUE(start(tree));
  // Segment 0 of three is not the last by its index, so only the sibling index can make the first
  // answer true. The argument true asks for the silent answer, which leaves the sibling index out.
  ASSERT_TRUE(walk().rewindTo(0, 0, 1, true, true));
  EXPECT_TRUE(walk().isLastSegment(false));
  EXPECT_FALSE(walk().isLastSegment(true));
}

TEST_F(CommandIteratorPosition, OnlySecuringAheadStopsAtTheNextLoopMarker) {
  // The row is plain, securing, marker, plain, securing. From 0 only pattern 1 lies before the
  // marker, so the answer is true. From 2 the plain pattern 3 lies ahead, so it is false. From 3
  // only pattern 4 is left, and from 4 nothing is, which also counts as true. The pattern at the
  // position itself is not counted.
  const TElementPtr tree = stitchTree(5);
  setType(tree, 1, 31);
  setType(tree, 2, 35);
  setType(tree, 4, 31);
  ASSERT_TRUE(start(tree, true));
  struct SCase {
    std::int32_t pattern;
    bool onlySecuring;
  };
  for (const SCase c : {SCase{0, true}, SCase{2, false}, SCase{3, true}, SCase{4, true}}) {
    SCOPED_TRACE(c.pattern);
    ASSERT_TRUE(walk().rewindTo(c.pattern, 0, 1, true, true));
    EXPECT_EQ(walk().isOnlySecuringAhead(), c.onlySecuring);
  }
}

// ---- the break decision ----

struct SBreakCase {
  const char* name;
  std::function<void(const TElementPtr&)> prepare;
  bool combinationMode;
  // Pattern, segment and action handed to rewindTo. An action of -1 stays on the segment.
  std::array<std::int32_t, 3> at;
  // 0 means no break. The elements' own codes in the table are 2 and 3, while a stop caused by a
  // repeat count gives 1, so the result tells where the decision came from.
  std::int32_t code;
};

class CommandIteratorBreak : public reztest::CPipelineFixture {};

TEST_F(CommandIteratorBreak, DecidesTheBreakCodeAtThePosition) {
  const auto actionBreak = [](const TElementPtr& tree) {
    // Set on action 0, which is not the last of its segment, to show that an action's own code
    // needs no end position.
    elementOf(tree, 0, 0, 0).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 2, 0, 3));
  };
  const auto patternBreak = [](const TElementPtr& tree) {
    elementOf(tree, 0).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 3, 0, 3));
  };
  const auto segmentBreak = [](const TElementPtr& tree) {
    elementOf(tree, 0, 1).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 2, 0, 3));
  };
  const auto patternOnce = [](const TElementPtr& tree) {
    elementOf(tree, 0).setProperty(longParameter(PARI::SEW_PATTERN_REPEAT_COUNT, 1, 0, 9999));
  };
  const auto combinationOnce = [](const TElementPtr& tree) {
    tree->setProperty(longParameter(PARI::SEW_COMBINATION_REPEAT_COUNT, 1, 0, 9999));
  };
  const auto nothing = [](const TElementPtr&) {};
  // Each tree has two patterns of two segments with two actions, so a pattern ends at {p, 1, 1}
  // and the combination at {1, 1, 1}. Position {0, 1, 1} is therefore the end for a single pattern
  // but lies inside a combination.
  const std::array cases{
      SBreakCase{"a segment position has none", actionBreak, false, {0, 0, -1}, 0},
      SBreakCase{"an action's own code, wherever it stands", actionBreak, false, {0, 0, 0}, 2},
      SBreakCase{"the pattern's code at its end", patternBreak, false, {0, 1, 1}, 3},
      SBreakCase{"the pattern's code only at its end", patternBreak, false, {0, 0, 1}, 0},
      SBreakCase{"the segment's code on its last action", segmentBreak, false, {0, 1, 1}, 2},
      SBreakCase{"a single pattern sewn once stops at its end", patternOnce, false, {0, 1, 1}, 1},
      SBreakCase{"a single pattern without count never stops", nothing, false, {0, 1, 1}, 0},
      SBreakCase{"a combination sewn once stops after its last pattern",
                 combinationOnce,
                 true,
                 {1, 1, 1},
                 1},
      SBreakCase{
          "a combination sewn once does not stop inside", combinationOnce, true, {0, 1, 1}, 0},
  };
  for (const SBreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TElementPtr tree = stitchTree(2, 2);
    c.prepare(tree);
    ASSERT_TRUE(start(tree, c.combinationMode));
    ASSERT_TRUE(walk().rewindTo(c.at[0], c.at[1], c.at[2], true, true));
    EXPECT_EQ(walk().isBreakEP(0, true), c.code);
  }
}

TEST_F(CommandIteratorBreak, TheTemporaryBreakStopsAtTheEndOfThePatternInCombinationMode) {
  ASSERT_TRUE(start(stitchTree(2, 2), true));
  setMachineValue(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END, 1.0F);
  ASSERT_TRUE(walk().rewindTo(0, 1, 1, true, true));
  EXPECT_EQ(walk().isBreakEP(0, true), 1);
  // The last action of segment 0 ends a segment but not the pattern, so the temporary break does
  // not apply.
  ASSERT_TRUE(walk().rewindTo(0, 0, 1, true, true));
  EXPECT_EQ(walk().isBreakEP(0, true), 0);
}

// The temporary break is read at the end of a pattern, as it stands there
// (switched between the questions: changed, left, changed back); away from
// the end no position breaks whatever it says, but a segment's own code
// still stops on its last action, and combination mode still writes its
// decision at level 4.
TEST_F(CommandIteratorBreak, TheTemporaryBreakCountsAtTheEndOfThePatternAsItStandsThen) {
  struct SStep {
    std::array<std::int32_t, 3> at;
    bool temporaryBreak;
    std::int32_t single;
    std::int32_t combination;
  };
  // {0, 1, 1} is the end of the pattern and {0, 1, 0} is one action before it. {0, 0, 1} is the
  // last action of segment 0, which carries its own code 2; the result stays 2 there even with the
  // temporary break on.
  const std::array steps{
      SStep{{0, 1, 1}, false, 0, 0}, SStep{{0, 1, 1}, true, 1, 1}, SStep{{0, 1, 1}, true, 1, 1},
      SStep{{0, 1, 0}, true, 0, 0},  SStep{{0, 0, 1}, true, 2, 2}, SStep{{0, 1, 1}, false, 0, 0},
      SStep{{0, 1, 0}, false, 0, 0}, SStep{{0, 1, 1}, true, 1, 1},
  };
  for (const bool combinationMode : {false, true}) {
    const TElementPtr tree = stitchTree(1, 2);
    elementOf(tree, 0, 0).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 2, 0, 3));
    // Started once per mode. The steps then change the machine value on the running walk, so an
    // answer kept from an earlier step would show up as a wrong code.
    ASSERT_TRUE(start(tree, combinationMode));
    for (const SStep& step : steps) {
      SCOPED_TRACE(testing::Message() << combinationMode << " " << step.at[1] << step.at[2] << " "
                                      << step.temporaryBreak);
      ASSERT_TRUE(setMachineValue(PARI::SEW_PATTERN_TEMPORARY_BREAK_AT_END,
                                  step.temporaryBreak ? 1.0F : 0.0F));
      ASSERT_TRUE(walk().rewindTo(step.at[0], step.at[1], step.at[2], true, true));
      // Capture and trace level are set up after the rewind and before the question, so the counts
      // below cover what isBreakEP() writes.
      vyxtest::CTraceCapture trace;
      const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
      EXPECT_EQ(walk().isBreakEP(0, true), combinationMode ? step.combination : step.single);
      const bool end = step.at[1] == 1 && step.at[2] == 1;
      const bool segmentStops = step.at[1] == 0 && step.at[2] == 1;
      const std::string line =
          "REZ/Info/Default> monogram   CProcessor::CCommandIterator::isBreakEP()  segmentTitle = S" +
          std::to_string(step.at[1]) + "  lastActionInCombination = ";
      // Only {0, 1, 0} in combination mode expects a line ending in 0. Where the segment's own
      // code stops the walk, neither line is written.
      EXPECT_EQ(trace.count(line + "0"), combinationMode && !end && !segmentStops ? 1u : 0u);
      // At the end the line reads 1 whether or not the temporary break is on: it tells the
      // position, not the resulting code.
      EXPECT_EQ(trace.count(line + "1"), combinationMode && end ? 1u : 0u);
    }
  }
}

TEST_F(CommandIteratorBreak, TracesTheCombinationDecisionAtLevelFour) {
  ASSERT_TRUE(start(stitchTree(1, 1), true));
  ASSERT_TRUE(walk().rewindTo(0, 0, 1, true, true));
  vyxtest::CTraceCapture trace;
  const reztest::CRezTraceLevel info(TCSI::eTraceInfo);
  walk().isBreakEP(0, true);
  EXPECT_EQ(trace.count("REZ/Info/Default> monogram   CProcessor::CCommandIterator::isBreakEP()  "
                        "segmentTitle = S0  lastActionInCombination = 1"),
            1u);
}

TEST_F(CommandIteratorBreak, TheRawCommandTakesTheCodeOfItsPosition) {
  const TElementPtr tree = stitchTree(1, 1, 3);
  // The code sits on the middle one of three actions, whose stitch is the plain s, the fifth
  // command.
  elementOf(tree, 0, 0, 1).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 2, 0, 3));
  ASSERT_TRUE(start(tree));
  REZ::RcCommandPtr command;
  // C P0 S0 [ s: the stitch of the action that stops.
  for (int i = 0; i < 5; ++i) command = next(false, true);
  ASSERT_FALSE(command.isNull());
  EXPECT_EQ(command->getType(), REZ::eSew);
  EXPECT_EQ(command->getMyBreakAtEnd(), 2);
  EXPECT_FALSE(command->getMyIsFadingToBreak());
}

// A concatenation stitch of a segment of one or two actions is still due
// when it is made: it takes the element's break code at once, fading.
TEST_F(CommandIteratorBreak, AShortSegmentsConcatenationStitchTakesTheBreakAndFades) {
  const TElementPtr tree = stitchTree(1, 1, 2);
  elementOf(tree, 0, 0, 1).setProperty(longParameter(PARI::SEW_BREAK_AT_END, 2, 0, 3));
  ASSERT_TRUE(start(tree));
  // All six commands are kept, because both the s' and the closing ]' after it are examined. Both
  // carry code 2, but only the s' fades.
  std::vector<REZ::RcCommandPtr> commands;
  for (int i = 0; i < 6; ++i) commands.push_back(next(false, true));
  // C P0 S0 [ s' ]'
  ASSERT_EQ(reztest::symbolOf(commands[4], walk()), "s'");
  EXPECT_EQ(commands[4]->getMyBreakAtEnd(), 2);
  EXPECT_TRUE(commands[4]->getMyIsFadingToBreak());
  ASSERT_EQ(reztest::symbolOf(commands[5], walk()), "]'");
  EXPECT_EQ(commands[5]->getMyBreakAtEnd(), 2);
  EXPECT_FALSE(commands[5]->getMyIsFadingToBreak());
}

// ---- rewinding ----

class CommandIteratorRewind : public reztest::CPipelineFixture {};

TEST_F(CommandIteratorRewind, ACombinationRewoundAsAWholeGoesToItsNearestLoopMarker) {
  const TElementPtr tree = stitchTree(4);
  setType(tree, 1, 35);
  ASSERT_TRUE(start(tree, true));
  ASSERT_TRUE(walk().rewindTo(3, 0, 1, true, true));
  // Three times -1 asks for the combination as a whole. From pattern 3 the walk lands on the
  // marker at pattern 1; from pattern 0, further down, no marker lies behind it and the pattern
  // index becomes -1.
  ASSERT_TRUE(walk().rewindTo(-1, -1, -1, false, false));
  // The start values differ from the results expected below, so a getPosition() that left them
  // untouched would fail the checks.
  std::int32_t pattern = 0;
  std::int32_t segment = 0;
  std::int32_t action = 0;
  walk().getPosition(pattern, segment, action);
  EXPECT_EQ(pattern, 1);
  EXPECT_EQ(segment, -1);
  EXPECT_EQ(walk().getStitchCounter(), -1);

  ASSERT_TRUE(walk().rewindTo(0, 0, 1, true, true));
  ASSERT_TRUE(walk().rewindTo(-1, -1, -1, false, false));
  walk().getPosition(pattern, segment, action);
  EXPECT_EQ(pattern, -1);
}

TEST_F(CommandIteratorRewind, ToNoElementFails) {
  ASSERT_TRUE(start(stitchTree(1)));
  // The tree has only pattern 0. A target that does not exist is answered with false.
  EXPECT_FALSE(walk().rewindTo(5, 0, 0, true, true));
}

// ---- dual-layered types ----

TEST(CommandIteratorDualLayered, MovesBecomeDualLayeredMovesAndEverythingElseSews) {
  struct SCase {
    std::int32_t type;
    std::int32_t dualLayered;
    // The expected return value: true when the command became a dual-layered move, false when it
    // became a dual-layered stitch.
    bool move;
  };
  const std::array cases{SCase{REZ::eMove, REZ::eMoveDualLayered, true},
                         SCase{REZ::eStopSkipMove, REZ::eMoveDualLayered, true},
                         SCase{REZ::eSew, REZ::eSewDualLayered, false},
                         SCase{REZ::eStopSkip, REZ::eSewDualLayered, false},
                         SCase{REZ::eSewOrigin, REZ::eSewDualLayered, false}};
  // A default-constructed iterator is enough, as the conversion needs no processor and no tree. It
  // is const: the call changes the command, not the iterator.
  const REZ::CProcessor::CCommandIterator iterator;
  for (const SCase c : cases) {
    SCOPED_TRACE(c.type);
    // A new command for each case, since makeDualLayered() rewrites the type in place and the
    // check below reads it through the same pointer.
    const REZ::RcCommandPtr command = REZ::CCommand::create(c.type, 0, 0, 0, -1, 1, 0);
    EXPECT_EQ(iterator.makeDualLayered(command), c.move);
    EXPECT_EQ(command->getType(), c.dualLayered);
  }
  // A null command is accepted and answered with false.
  EXPECT_FALSE(iterator.makeDualLayered(REZ::RcCommandPtr()));
}

}  // namespace
}  // namespace command_iterator_test
