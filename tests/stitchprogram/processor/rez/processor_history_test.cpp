/*
 * Checks the command lists the processor gives besides its forward stream: securing stitches
 * compiled from a pattern, cyclic histories of a loaded pattern, and the pair of commands an
 * update returns. The trees are small and give their stitches known Y steps, so the Y feeds tell
 * which commands came back and in which order. Tests of compiling call setUp first and read the
 * securing data back through the creator behind the command iterator. Tests of histories load a
 * tree, and some also rewind and fetch, because the update depends on what has been fetched so
 * far.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/command_iterator.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "support/trace_capture.h"

namespace processor_history_test {
namespace {

using reztest::CProcessorFixture;
using reztest::longParameter;
using reztest::newRealCombination;
using Calls = std::vector<std::string>;

// The feeds in Y of the commands, in order: which commands a list holds.
std::vector<double> feedsOf(const REZ::CCommandList& commands) {
  // An empty list gives an empty vector, so comparing the result also catches missing or surplus
  // commands.
  std::vector<double> feeds;
  for (const REZ::RcCommandPtr& command : commands) feeds.push_back(command->getMyFFY());
  return feeds;
}

// A pattern of one segment whose six actions step 1 .. 5 in Y: five
// assembled commands with the feeds 1 .. 5.
REZ::TElementPtr fiveStitches() {
  // The braces nest as patterns, segments, then actions as (X, Y). A command joins two
  // neighbouring actions and takes the Y of the later one, so the first action gives no command of
  // its own.
  return newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}, {2.0F, 2.0F}, {3.0F, 3.0F},
                               {4.0F, 4.0F}, {5.0F, 5.0F}}}});
}

// Carries no state of its own; the processor and the recorders come from the shared fixture, which
// gtest builds anew for each test.
class ProcessorHistory : public CProcessorFixture {};

// ---- securing data ----

// A securing pattern: its first segment's actions (X, Y), repeated, with a
// break code on the pattern.
REZ::TElementPtr securing(std::initializer_list<reztest::SStep> steps, std::int32_t repeat,
                          std::int32_t breakCode) {
  // One pattern with one segment, so the first child is the pattern and its first child the
  // segment that carries the steps.
  const REZ::TElementPtr combination = newRealCombination({{steps}});
  const REZ::TElementPtr segment = combination->getChild(0)->getChild(0);
  // A repeat of 1 leaves the property unset, so those cases run on a segment without a repeat
  // count of its own.
  if (repeat != 1) segment->setProperty(longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, repeat));
  combination->getChild(0)->setProperty(longParameter(PARI::SEW_BREAK_AT_END, breakCode));
  return combination;
}

// The flags stand in command order and must cover the four commands that the five securing actions
// give.
struct SFadeCase {
  std::int32_t fade;
  std::vector<bool> fading;
};

// With a fade distance of 3 the third of four commands is marked as fading, the one just before
// the command with the break; with 2 none is marked.
TEST_F(ProcessorHistory, SecuringCommandsFadeBeforeTheBreakTheLastOneCarries) {
  processor.setUp(false);
  const std::array<SFadeCase, 2> cases{{{3, {false, false, true, false}},
                                        {2, {false, false, false, false}}}};
  for (const SFadeCase& fade : cases) {
    // The distance has to be in the machine table before the compile, because the compiled
    // commands already carry the fading flags.
    ASSERT_TRUE(setMachineValue(PARI::VYX_FADE_DISTANCE_TO_STOP, static_cast<float>(fade.fade)));
    ASSERT_TRUE(processor.compileToSecuringData(
        securing({{0.5F, 0.0F}, {1.0F, 0.1F}, {-1.0F, 0.2F}, {1.0F, 0.3F}, {-1.0F, 0.4F}}, 1, 2)));
    REZ::CCommandList compiled;
    processor.getCommandIterator().getCreator().getSecuringData(compiled);
    // Still four in the second round: compiling replaces the earlier securing data instead of
    // adding to it.
    ASSERT_EQ(compiled.size(), 4u);
    std::vector<bool> fading;
    for (const REZ::RcCommandPtr& command : compiled) {
      fading.push_back(command->getMyIsFadingToBreak());
    }
    EXPECT_EQ(fading, fade.fading) << fade.fade;
    // The pattern's break code 2 lands on the last command; the first one keeps 0.
    EXPECT_EQ(compiled.first()->getMyBreakAtEnd(), 0);
    EXPECT_EQ((*std::prev(compiled.end()))->getMyBreakAtEnd(), 2);
  }
}

// Two actions give one command per pass, so three passes give three commands with the feed 0.5.
// The break code stays 0 until the last pass, since the break belongs to the end of the pattern
// and not to the end of a pass.
TEST_F(ProcessorHistory, ARepeatedSecuringSegmentGivesACommandPerActionAndPass) {
  processor.setUp(false);
  REZ::CCommandList compiled;
  ASSERT_TRUE(processor.compileToSecuringData(securing({{0.0F, 0.0F}, {1.0F, 0.5F}}, 3, 1)));
  processor.getCommandIterator().getCreator().getSecuringData(compiled);
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments.
  EXPECT_EQ(feedsOf(compiled), (std::vector<double>{0.5, 0.5, 0.5}));
  std::vector<std::int32_t> codes;
  for (const REZ::RcCommandPtr& command : compiled) codes.push_back(command->getMyBreakAtEnd());
  EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 0, 1}));
}

// Both compilers get the same tree with X steps 0.5, 1.0 and 2.0. A securing command takes the
// step of its own action, a dual layered one that of the action before.
TEST_F(ProcessorHistory, SecuringStitchesStepFromTheirOwnXDualLayeredOnesFromThePrevious) {
  processor.setUp(false);
  const REZ::TElementPtr combination = securing({{0.5F, 0.0F}, {1.0F, 0.1F}, {2.0F, 0.2F}}, 1, 0);
  // Gives the last action an X feed, to show which of the two compilers hands it on: the dual
  // layered one does, the securing one leaves 0.
  combination->getChild(0)->getChild(0)->getChild(2)->setFFX(0.25F);
  REZ::CCommandList secured;
  ASSERT_TRUE(processor.compileToSecuringData(combination));
  processor.getCommandIterator().getCreator().getSecuringData(secured);
  REZ::CCommandList dual;
  ASSERT_TRUE(processor.compileToDualLayeredCommands(combination, dual));
  struct SValues {
    double absoluteX;
    double distance;
    double feedX;
  };
  const auto valuesOf = [](const REZ::CCommandList& commands) {
    std::vector<SValues> values;
    for (const REZ::RcCommandPtr& command : commands) {
      values.push_back({command->getMyAbsoluteX(), command->getMyXDistanceToNextAbsX(),
                        command->getMyFFX()});
    }
    return values;
  };
  // The position is the sum of the X steps up to and including the command's action: 0.5 + 1.0 =
  // 1.5, then 1.5 + 2.0 = 3.5.
  const std::vector<SValues> expectedSecured{{1.5, 1.0, 0.0}, {3.5, 2.0, 0.0}};
  // One action behind the secured values: 0.5 is the first action's step alone, then 0.5 + 1.0 =
  // 1.5. The 2.0 of the last action does not appear.
  const std::vector<SValues> expectedDual{{0.5, 0.5, 0.0}, {1.5, 1.0, 0.25}};
  // Both pairs decay to the same type, which the braced list needs; its temporary array lives
  // until the loop ends.
  for (const auto& [got, expected] :
       {std::pair{valuesOf(secured), expectedSecured}, std::pair{valuesOf(dual), expectedDual}}) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t index = 0; index < got.size(); ++index) {
      EXPECT_DOUBLE_EQ(got[index].absoluteX, expected[index].absoluteX) << index;
      EXPECT_DOUBLE_EQ(got[index].distance, expected[index].distance) << index;
      EXPECT_DOUBLE_EQ(got[index].feedX, expected[index].feedX) << index;
    }
  }
}

// A command needs two actions, so a segment with one gives nothing to compile. Refusals must leave
// the earlier results alone, which is why the securing data is read before and after and the dual
// list starts with a marker command.
TEST_F(ProcessorHistory, ASegmentOfOneActionCannotSecure) {
  processor.setUp(false);
  REZ::CCommandList before;
  processor.getCommandIterator().getCreator().getSecuringData(before);
  REZ::CCommandList dual;
  dual.append(REZ::CCommand::create(REZ::eSew, 0.0, 0.0, 0.0, -1.0, 1.0, 0.0));
  const REZ::TElementPtr one = securing({{1.0F, 1.0F}}, 1, 0);
  EXPECT_FALSE(processor.compileToSecuringData(one));
  EXPECT_FALSE(processor.compileToSecuringData(REZ::TElementPtr()));
  EXPECT_FALSE(processor.compileToDualLayeredCommands(one, dual));
  EXPECT_FALSE(processor.compileToDualLayeredCommands(REZ::TElementPtr(), dual));
  EXPECT_FALSE(processor.compileToDualLayeredCommands(newRealCombination({}), dual));
  // One report per refused call, in call order. The dual layered texts name how far into the tree
  // the call came: pattern and segment for the single action, the combination alone when it has no
  // patterns.
  EXPECT_EQ(reports(),
            (Calls{"error 55 CProcessor::compileToSecuringData()",
                   "error 55 CProcessor::compileToSecuringData()",
                   "error 55 C || P0 || S0 || CProcessor::compileToDualLayeredCommands()   ",
                   "error 55 CProcessor::compileToDualLayeredCommands()  pCombination.isNull() "
                   "== true",
                   "error 55 C || CProcessor::compileToDualLayeredCommands()   "}));
  EXPECT_EQ(dual.size(), 1u) << "the list is left as it was";
  REZ::CCommandList after;
  processor.getCommandIterator().getCreator().getSecuringData(after);
  EXPECT_EQ(feedsOf(after), feedsOf(before)) << "the securing data is left as it was";
}

// ---- the history lists ----

TEST_F(ProcessorHistory, TheCommandsBeforeAnOffsetAreTakenCyclically) {
  // Offset 0 ends the list with the last stitch and offset k with stitch k, taken modulo six: 8
  // counts as 2, and 6 counts as 0. Three commands at offset 2 reach back over the end to 5, 1, 2.
  // A count of 0 still gives one command.
  ASSERT_TRUE(load(fiveStitches()));
  struct SOffsetCase {
    std::int32_t count;
    std::int32_t offset;
    std::vector<double> feeds;
  };
  // Five commands and the end: six places.
  const std::array<SOffsetCase, 5> cases{{{2, 0, {4.0, 5.0}},
                                          {3, 2, {5.0, 1.0, 2.0}},
                                          {1, 6, {5.0}},
                                          {1, 8, {2.0}},
                                          {0, 1, {1.0}}}};
  for (const SOffsetCase& offset : cases) {
    REZ::CCommandList commands;
    EXPECT_TRUE(
        processor.getDualLayeredHistoryCommandList(commands, offset.count, 0, 0, offset.offset));
    EXPECT_EQ(feedsOf(commands), offset.feeds) << offset.count << " " << offset.offset;
  }
}

// Seven commands from a pattern of five run over its end and begin again with stitch 1. The end
// takes a place in the cycle but adds no command to the list.
TEST_F(ProcessorHistory, TheCommandsFromAnActionOnGoOnInTheNextPass) {
  ASSERT_TRUE(load(fiveStitches()));
  REZ::CCommandList commands;
  EXPECT_TRUE(processor.getDualLayeredHistoryCommandListAt(commands, 7, 0, 0, 0));
  EXPECT_EQ(feedsOf(commands), (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 1.0, 2.0}));
}

// Tells a refusal from an empty answer: without a loaded combination the call returns false, while
// a loaded tree that does not qualify returns true and adds nothing.
TEST_F(ProcessorHistory, OnlyAProcessedPatternOfOneSegmentGivesAHistory) {
  processor.setUp(false);
  REZ::CCommandList commands;
  EXPECT_FALSE(processor.getDualLayeredHistoryCommandList(commands, 2, 0, 0, 0));
  // One pattern with two segments, which is enough to rule out a history.
  ASSERT_TRUE(load(newRealCombination(
      {{{{0.0F, 0.0F}, {1.0F, 1.0F}}, {{0.0F, 0.0F}, {1.0F, 1.0F}}}})));
  EXPECT_TRUE(processor.getDualLayeredHistoryCommandList(commands, 2, 0, 0, 0));
  EXPECT_TRUE(processor.getDualLayeredHistoryCommandList(commands, 2, 5, 0, 0));
  // The list is shared by the calls above, so this covers them together.
  EXPECT_TRUE(commands.empty());
}

// ---- the history of the forward stream ----

TEST_F(ProcessorHistory, TheFirstFetchAfterARewindStartsTheSegmentAgain) {
  ASSERT_TRUE(load(fiveStitches()));
  // The 3 does not make the stream begin at the fourth stitch; the fetches below start with feed
  // 1.
  ASSERT_TRUE(processor.rewind(0, 0, 3, false));
  std::vector<double> feeds;
  for (int fetch = 0; fetch < 3; ++fetch) {
    feeds.push_back(processor.getNextCommand(false)->getMyFFY());
  }
  EXPECT_EQ(feeds, (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(processor.getLastCommand()->getMyFFY(), 3.0);
  EXPECT_NE(processor.getLastCommand().get(), processor.getCommand().get()) << "a clone";
}

// No fetch has happened yet, so there is no previous or current command to give. The caller still
// gets two commands, with zero feed and position but with the machine's lower X limit.
TEST_F(ProcessorHistory, TheUpdateWithoutHistoryGivesTwoPlaceholders) {
  ASSERT_TRUE(load(fiveStitches()));
  REZ::CCommandList commands;
  ASSERT_TRUE(processor.getDualLayeredCommandUpdate(commands, 0, false));
  ASSERT_EQ(commands.size(), 2u);
  for (const REZ::RcCommandPtr& command : commands) {
    EXPECT_EQ(command->getType(), REZ::eSewDualLayered);
    EXPECT_EQ(command->getMyFFY(), 0.0);
    EXPECT_EQ(command->getMyAbsoluteX(), 0.0);
    EXPECT_EQ(command->getMyMinX(), -4.5);
  }
}

// A placeholder takes the machine's X range as it stands at that update
// (changed between the updates, left, changed back); a command the history
// gives carries the range its making read.
TEST_F(ProcessorHistory, EachPlaceholderTakesTheMachineRangeAsItStandsThen) {
  ASSERT_TRUE(load(fiveStitches()));
  // The range is changed through the parameter itself, not through the processor's writers.
  const REZ::TOperandPtr range = processor.findControlInput(PARI::SEW_MACHINE_RANGE_X);
  ASSERT_FALSE(range.isNull());
  const PARI::TParameterPtr parameter = range->getParameter();
  // The repeated 3.0 covers an unchanged range, the second 4.5 a return to an earlier one and 2.0
  // a further change, so a range kept from an earlier update would show.
  const float limits[] = {4.5F, 3.0F, 3.0F, 4.5F, 2.0F};
  // The range set, then the update.
  const auto updateWithin = [&](float limit, REZ::CCommandList& commands) {
    parameter->setMin(new PARI::CVariant(-limit));
    parameter->setMax(new PARI::CVariant(limit));
    return processor.getDualLayeredCommandUpdate(commands, 0, false);
  };
  for (const float limit : limits) {
    SCOPED_TRACE(limit);
    REZ::CCommandList commands;
    ASSERT_TRUE(updateWithin(limit, commands));
    ASSERT_EQ(commands.size(), 2u);
    for (const REZ::RcCommandPtr& command : commands) {
      EXPECT_EQ(command->getMyMinX(), -limit);
      EXPECT_EQ(command->getMyMaxX(), limit);
    }
  }
  // From here on there is a history, so the same limits are tried on real commands instead of
  // placeholders.
  ASSERT_TRUE(processor.rewind(0, 0, -1, false));
  for (int fetch = 0; fetch < 3; ++fetch) processor.getNextCommand(false);
  for (const float limit : limits) {
    SCOPED_TRACE(limit);
    REZ::CCommandList commands;
    ASSERT_TRUE(updateWithin(limit, commands));
    EXPECT_EQ(feedsOf(commands), (std::vector<double>{2.0, 3.0}));
    // The three fetches ran while the limit was still 2.0, yet the first update here gives 4.5:
    // the commands in the list carry the range of the update, not that of the fetch.
    for (const REZ::RcCommandPtr& command : commands) EXPECT_EQ(command->getMyMaxX(), limit);
  }
}

TEST_F(ProcessorHistory, TheUpdateGivesThePreviousAndTheCurrentCommand) {
  ASSERT_TRUE(load(fiveStitches()));
  ASSERT_TRUE(processor.rewind(0, 0, -1, false));
  // After three fetches the stream stands on feed 3, so the update must give 2 and then 3, the
  // older command first.
  for (int fetch = 0; fetch < 3; ++fetch) processor.getNextCommand(false);
  REZ::CCommandList commands;
  ASSERT_TRUE(processor.getDualLayeredCommandUpdate(commands, 0, false));
  EXPECT_EQ(feedsOf(commands), (std::vector<double>{2.0, 3.0}));
}

// Set up but without a tree, the update returns false instead of giving placeholders.
TEST_F(ProcessorHistory, TheUpdateWithoutACombinationIsRefused) {
  processor.setUp(false);
  // The capture has to exist before the call whose trace line it counts.
  vyxtest::CTraceCapture trace;
  REZ::CCommandList commands;
  EXPECT_FALSE(processor.getDualLayeredCommandUpdate(commands, 0, false));
  EXPECT_EQ(trace.count("REZ::CProcessor::getDualLayeredCommandUpdate()  myCombination.isNull()"),
            1u);
}

}  // namespace
}  // namespace processor_history_test
