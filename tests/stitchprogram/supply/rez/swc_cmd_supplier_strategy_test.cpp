// The stitch history and its strategies, driven through the regular command
// supplier that owns them: the limit, what an entry keeps, back steps,
// restoring, updates, the segment length and the listing.
#include "stitchprogram/supply/rez/swc_cmd_supplier_strategy.h"

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "supply_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace swc_cmd_supplier_strategy_test {
namespace {

using REZ::CSwcCommandSupplier;
using REZ::ISwcCmdSupplierStrategy;
using REZ::RcCommandPtr;
using supplytest::stitch;

// A supplier over the processor double, its callbacks recorded, with a
// history of five stitches S1 (oldest) .. S5 (newest): absolute X i,
// FFY i / 10, FFX -i / 10.
class HistoryTest : public ::testing::Test {
 protected:
  // The order matters: the callback is set before anything can report to it, the double's history
  // is filled before `prepareCommandList` has the supplier take it in, and the calls are cleared
  // last, so a test can compare `callbacks.calls` with the complete list of what it caused itself.
  HistoryTest() {
    supplier.setCallback(&callbacks);
    // Appended oldest first; for i = 3 the stitch has absolute X 3, FFY 0.3 and FFX -0.3, so a
    // value in an expectation tells which entry it came from.
    for (int i = 1; i <= 5; ++i) processor.history.append(stitch(i, 0.0, i / 10.0, -i / 10.0));
    supplier.prepareCommandList(0, -1, -1);
    callbacks.calls.clear();
  }

  // Absolute X and FFY of the newest entries, newest first.
  std::vector<double> historyX() const {
    // Goes through the whole history from its front, so `front()` of the result belongs to the
    // newest entry and `back()` to the oldest.
    std::vector<double> x;
    for (const RcCommandPtr& command : supplier.getHistory()) x.push_back(command->getMyAbsoluteX());
    return x;
  }
  // Asks the supplier on every call instead of keeping a reference, so the answer follows a change
  // of strategy.
  const ISwcCmdSupplierStrategy& strategy() const { return *supplier.getCurrentStrategy(); }

  // Declaration order is a lifetime rule. The shared state is reset first and again last, and the
  // processor double, which registers itself on construction and deregisters on destruction,
  // outlives the supplier, as do the callbacks whose address the supplier was given.
  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  supplytest::CRecordingCallbacks callbacks;
  CSwcCommandSupplier supplier;
};

// The fixture's 5 entries plus 25 fetched ones make 30. With a limit of 20 the oldest 10 go, which
// leaves X 15 to 34 of the fetched range 10 to 34.
TEST_F(HistoryTest, TheHistoryNeverHoldsMoreThanItsLimitAndDropsTheOldest) {
  for (int i = 0; i < 25; ++i) processor.nextCommands.push_back(stitch(10 + i, 0.0, 1.0));
  for (int i = 0; i < 25; ++i) {
    ASSERT_FALSE(supplier.getNextCommand().isNull());
    EXPECT_LE(supplier.getHistory().size(), 20U);
  }
  EXPECT_EQ(supplier.getHistory().size(), 20U);
  EXPECT_EQ(historyX().front(), 34.0);
  EXPECT_EQ(historyX().back(), 15.0);

  // Lowering the limit does not cut a longer history down to it: the next fetch adds one entry and
  // drops one, so 20 stays 20 although the limit is now 3.
  supplier.setMaxHistoryStitches(3);
  processor.nextCommands.push_back(stitch(2.0, 0.0, 1.0));
  (void)supplier.getNextCommand();
  EXPECT_EQ(supplier.getHistory().size(), 20U) << "one entry goes per new one";
}

TEST_F(HistoryTest, AnEntryIsACopyStampedWithTheThreadTensionAndWithoutBreakMarks) {
  // The tension must be published before the fetch, since the entry is stamped when it is
  // recorded. The fixture's fresh state forgets the value again, so it can't leak into another
  // test.
  supplytest::publish(reztest::floatParameter(PARI::VYX_THREAD_TENSION, 3.5F, 0.0F, 10.0F));
  const RcCommandPtr fetched = stitch(1.0, 0.5, 2.0);
  fetched->setMyBreakAtEnd(2);
  fetched->setMyIsFadingToBreak(true);
  processor.nextCommands.push_back(fetched);

  EXPECT_EQ(supplier.getNextCommand().get(), fetched.get()) << "the caller gets the processor's";
  const RcCommandPtr entry = supplier.getHistory().front();
  EXPECT_NE(entry.get(), fetched.get());
  EXPECT_EQ(entry->getMyThreadTension(), 3.5F);
  EXPECT_EQ(entry->getMyBreakAtEnd(), 0);
  EXPECT_FALSE(entry->getMyIsFadingToBreak());
  EXPECT_EQ(fetched->getMyBreakAtEnd(), 2) << "the processor's command is left alone";
  // Exactly one fetch, and not a silent one; the first back step, by contrast, fetches silently.
  EXPECT_EQ(processor.silentFetches, std::vector<bool>{false});
}

TEST_F(HistoryTest, AnUpdateReplacesTheNewestEntryByTheProcessorsCommandItself) {
  const RcCommandPtr updated = stitch(9.0, 0.0, 1.0);
  // Two commands are queued, but only the first takes the place of the newest entry. The pointer
  // comparison below shows that it is not copied, unlike an entry recorded by a normal fetch.
  processor.update.append(updated);
  processor.update.append(stitch(8.5, 0.0, 0.0));
  REZ::CCommandList list;
  EXPECT_TRUE(supplier.getUpdatedCommands(list, true, stitch(0, 0, 0), 0, true));
  EXPECT_EQ(supplier.getHistory().front().get(), updated.get());
  EXPECT_EQ(supplier.getHistory().size(), 5U);
  EXPECT_TRUE(strategy().isIteratorAtHistoryBegin()) << "the iterator keeps its place";
  EXPECT_EQ(processor.updateRequests, (std::vector<std::vector<std::int32_t>>{{1, 1}}));
}

TEST_F(HistoryTest, MovesInTheHistoryCountOnlyWhileBackStepping) {
  processor.nextCommands.push_back(stitch(1.0, 0.0, 0.0, 0.0, REZ::eMoveDualLayered));
  (void)supplier.getNextCommand();
  EXPECT_FALSE(supplier.hasMoveCommands()) << "regular sewing always answers false";
  supplier.startBackSteppingActive();
  EXPECT_TRUE(supplier.hasMoveCommands());

  // The history holds the move and five older stitches, six in all. With the limit at 6 each new
  // stitch pushes out one old entry: the first five remove S1 to S5 and only the sixth removes the
  // move, so fewer fetches would leave it in place.
  supplier.setMaxHistoryStitches(6);
  for (int i = 0; i < 6; ++i) processor.nextCommands.push_back(stitch(i, 0.0, 1.0));
  supplier.startRegularSewing();
  for (int i = 0; i < 6; ++i) (void)supplier.getNextCommand();
  supplier.startBackSteppingActive();
  EXPECT_FALSE(supplier.hasMoveCommands()) << "the move has left the history";
}

// What one back step is expected to return; the position, the feed and the type each come from a
// different history entry.
struct SStep {
  double absoluteX;
  double ffy;
  double ffx;
  std::int32_t type;
};

TEST_F(HistoryTest, BackStepsWalkTowardsTheOldestWithTheFeedOfTheNextOlderReversed) {
  // Both lists have to be emptied: the double's because `append` would add to the fixture's five
  // stitches, the supplier's because it already took those in.
  processor.history.clear();
  supplier.clearHistory();
  // S5 is a move: the type a back step carries is that of the stitch two
  // entries older.
  for (int i = 1; i <= 5; ++i) {
    processor.history.append(stitch(i, 0.0, i / 10.0, -i / 10.0,
                                       i == 3 ? REZ::eMoveDualLayered : REZ::eSewDualLayered));
  }
  supplier.prepareCommandList(0, -1, -1);
  processor.nextCommands.push_back(stitch(6.0, 0.0, 0.6, -0.6));
  supplier.startBackSteppingActive();

  // By the loop above, stitch 3 is the move. The first step has X 6 from the newest entry, the
  // feed 0.5 / -0.5 of stitch 5 with its signs turned, and the type of stitch 4. The second has X
  // 5, the feed of stitch 4 and the type of stitch 3, hence the move; the third has X 4, the feed
  // of stitch 3 and the type of stitch 2.
  constexpr auto kSteps = std::to_array<SStep>({
      // The first step goes from the processor's next stitch back to S5.
      {6.0, -0.5, 0.5, REZ::eSewDualLayered},
      {5.0, -0.4, 0.4, REZ::eMoveDualLayered},
      {4.0, -0.3, 0.3, REZ::eSewDualLayered},
  });
  std::int32_t index = 0;
  for (const SStep& expected : kSteps) {
    RcCommandPtr current = stitch(0.0, 0.0, 0.0);
    const RcCommandPtr step = supplier.getNextCommand(current);
    ASSERT_FALSE(step.isNull());
    EXPECT_EQ(step->getMyAbsoluteX(), expected.absoluteX) << index;
    EXPECT_NEAR(step->getMyFFY(), expected.ffy, 1e-12) << index;
    EXPECT_NEAR(step->getMyFFX(), expected.ffx, 1e-12) << index;
    EXPECT_EQ(step->getType(), expected.type) << index;
    ++index;
  }
  EXPECT_EQ(historyX(), (std::vector<double>{6, 5, 4, 3, 2, 1})) << "the next stitch was recorded";
  // Three steps cause a single fetch: only the first needs the processor's next stitch, the others
  // live off the history.
  EXPECT_EQ(processor.silentFetches, std::vector<bool>{true});
  std::int32_t position = -1;
  // False means that the iterator is not at the end of the history. Counted from the newest, X 6
  // is index 0 and X 4, the last handed out, index 2, so index 3 is the stitch with X 3.
  EXPECT_FALSE(strategy().getIteratorPosition(position));
  EXPECT_EQ(position, 3) << "one entry older than the last stitch handed out";
  EXPECT_TRUE(ISwcCmdSupplierStrategy::isBackStepMade());
}

TEST_F(HistoryTest, RestoringReplaysUpToTheNewestAndThenSewsRegularlyAgain) {
  processor.nextCommands.push_back(stitch(6.0, 0.0, 0.6));
  supplier.startBackSteppingActive();
  for (int i = 0; i < 3; ++i) {
    RcCommandPtr current = stitch(0.0, 0.0, 0.0);
    (void)supplier.getNextCommand(current);
  }
  supplier.startBackSteppingRestoring();
  // Parameter 347 follows the mode: 1 when back stepping starts, 2 when restoring starts and 0 on
  // the return to regular sewing.
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"publish 347 1", "onBackSteppingActive",
                                                       "publish 347 2", "sendBool 319 0"}));
  callbacks.calls.clear();

  std::vector<double> replayed;
  for (int i = 0; i < 4; ++i) {
    const RcCommandPtr command = supplier.getNextCommand();
    ASSERT_FALSE(command.isNull());
    replayed.push_back(command->getMyAbsoluteX());
    // The mode changes within the call that hands out the newest entry, so the fourth command, X
    // 6, is still returned although sewing is already regular afterwards.
    EXPECT_EQ(supplier.isRegularSewing(), i == 3) << i;
  }
  EXPECT_EQ(replayed, (std::vector<double>{3, 4, 5, 6}));
  EXPECT_EQ(callbacks.calls,
            (std::vector<std::string>{"publish 347 0", "onRegularSewing", "sendBool 319 0"}));

  // The stitch with X 6 was fetched during back stepping and has been replayed from the history,
  // so the processor has to go on with X 7, without repeating or skipping a stitch.
  processor.nextCommands.push_back(stitch(7.0, 0.0, 0.7));
  EXPECT_EQ(supplier.getNextCommand()->getMyAbsoluteX(), 7.0) << "the processor's next stitch";
}

TEST_F(HistoryTest, RestoringHandsOutTheHistorysOwnCommands) {
  processor.nextCommands.push_back(stitch(6.0, 0.0, 0.6));
  supplier.startBackSteppingActive();
  for (int i = 0; i < 2; ++i) {
    RcCommandPtr current = stitch(0.0, 0.0, 0.0);
    (void)supplier.getNextCommand(current);
  }
  supplier.startBackSteppingRestoring();
  // Read before the fetch, because handing out a command moves the iterator on.
  const RcCommandPtr entry = strategy().getIteratorCommand();
  EXPECT_EQ(supplier.getNextCommand().get(), entry.get());
}

// Without a step there is nothing to replay: 347 goes from 1 straight to 0, never showing 2, and
// `onRegularSewing` is not called.
TEST_F(HistoryTest, EndingBackSteppingWithoutAStepReturnsToRegularSewingAtOnce) {
  supplier.startBackSteppingActive();
  supplier.startBackSteppingRestoring();
  EXPECT_TRUE(supplier.isRegularSewing());
  EXPECT_EQ(callbacks.calls,
            (std::vector<std::string>{"publish 347 1", "onBackSteppingActive", "publish 347 0"}));
}

TEST_F(HistoryTest, RestoringOutsideBackSteppingWarnsWithItsCountAndPublishesRegularSewing) {
  vyxtest::CTraceCapture trace;
  supplier.startBackSteppingRestoring();
  // Called twice to show that the count rises from 1 to 2. It is class-wide, so expecting 1 first
  // relies on the reset by the fixture's fresh state.
  supplier.startBackSteppingRestoring();
  EXPECT_EQ(trace.count("CSwcCommandSupplier::startBackSteppingRestoring()  callCount = 1  --->  "
                        "can't startBackSteppingRestoring because BackSteppingActive isn't "
                        "activated !!!!!!"),
            1U);
  EXPECT_EQ(trace.count("callCount = 2  --->"), 1U);
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"publish 347 0", "publish 347 0"}));
  EXPECT_TRUE(supplier.isRegularSewing());
}

TEST_F(HistoryTest, AnEmptiedHistoryLeavesThePositionAtItsEndAndRegularSewingSilent) {
  supplier.clearHistory();
  EXPECT_TRUE(strategy().isIteratorAtHistoryEnd());
  std::int32_t position = -1;
  // True together with position 0: in an empty history the beginning is also the end.
  EXPECT_TRUE(strategy().getIteratorPosition(position));
  EXPECT_EQ(position, 0);
  processor.nextCommands.push_back(stitch(1.0, 0.0, 1.0));
  EXPECT_TRUE(supplier.getNextCommand().isNull());
  EXPECT_TRUE(processor.silentFetches.empty()) << "nothing is taken from the processor";

  supplier.startBackSteppingActive();
  vyxtest::CTraceCapture trace;
  RcCommandPtr current = stitch(2.0, 0.0, 0.0);
  // With no entry to step back to, the caller's own command comes back unchanged, and the supplier
  // leaves back stepping for regular sewing.
  EXPECT_EQ(supplier.getNextCommand(current).get(), current.get());
  EXPECT_EQ(trace.count("HistoryEnde erreicht --> weiter mit BackSteppingRestoring"), 1U);
  EXPECT_TRUE(supplier.isRegularSewing());
}

TEST_F(HistoryTest, BackSteppingUpdatesAnswerOnlyTheBackSteppingParameter) {
  supplier.startBackSteppingActive();
  REZ::CCommandList list;
  EXPECT_FALSE(supplier.getUpdatedCommands(list, false, stitch(0, 0, 0), PARI::SEW_BALANCE_X, false));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(supplier.getUpdatedCommands(list, false, stitch(0, 0, 0), PARI::SEW_BACK_STEPPING, false));
  ASSERT_EQ(list.size(), 2U);
  // From the newest entry: S5 and S4, each with its own feed reversed.
  const RcCommandPtr first = list.first();
  const RcCommandPtr second = *std::next(list.begin());
  // An update differs from a back step here: the entry at X 5 carries its own feed, -0.5, where a
  // back step from X 5 would carry -0.4 from the next older stitch.
  EXPECT_EQ(first->getMyAbsoluteX(), 5.0);
  EXPECT_NEAR(first->getMyFFY(), -0.5, 1e-12);
  EXPECT_EQ(second->getMyAbsoluteX(), 4.0);
  EXPECT_NEAR(second->getMyFFX(), 0.4, 1e-12);

  // One step has to be made first; otherwise `startBackSteppingRestoring` would return to regular
  // sewing at once and the restoring strategy would not be reached.
  RcCommandPtr current = stitch(0.0, 0.0, 0.0);
  (void)supplier.getNextCommand(current);
  supplier.startBackSteppingRestoring();
  ASSERT_FALSE(supplier.isRegularSewing());
  list.clear();
  EXPECT_FALSE(supplier.getUpdatedCommands(list, false, stitch(0, 0, 0), PARI::SEW_BALANCE_X, false));
  EXPECT_TRUE(list.empty());
}

TEST_F(HistoryTest, TheSegmentLengthAccumulatesAtTheProcessor) {
  supplier.addSegmentLength(0.25F);
  EXPECT_TRUE(processor.sentValues.empty()) << "no value, nothing to add to";

  processor.setControlInput(
      reztest::floatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 1.5F, 0.0F, 1000.0F));
  // Reads the current value, adds to it and sends the sum: 1.5 + 0.25 = 1.75. These numbers are
  // exact in binary, so the float can be compared for equality.
  supplier.addSegmentLength(0.25F);
  ASSERT_EQ(processor.sentValues.size(), 1U);
  EXPECT_EQ(processor.sentValues[0]->getId(), PARI::SEW_SEGMENT_ACCUMULATED_LENGTH);
  EXPECT_EQ(processor.sentValues[0]->getValue(PARI::TEMP, true)->getFloat(), 1.75F);
  EXPECT_TRUE(processor.sentFlags[0].notifyObservers);
  EXPECT_TRUE(processor.sentFlags[0].notifyLink);
  EXPECT_FALSE(processor.sentFlags[0].force);
  EXPECT_EQ(processor.sentFlags[0].layer, PARI::TEMP);

  // A refused value shows up only in the trace, as `addSegmentLength` gives its caller no result
  // to check.
  processor.acceptValues = false;
  vyxtest::CTraceCapture trace;
  supplier.addSegmentLength(0.25F);
  EXPECT_EQ(trace.count("setControlLinkValue( SEW_SEGMENT_ACCUMULATED_LENGTH )  failed  "
                        "ControlLink returned false"),
            1U);
}

TEST_F(HistoryTest, TheListingNamesEveryEntryNewestFirstAndMarksThePosition) {
  vyxtest::CTraceCapture trace;
  strategy().monitorHistoryList();
  ASSERT_EQ(trace.lines.size(), 5U);
  // `rfind` with start position 0 tests for a prefix, leaving the rest of the line open. The entry
  // at the iterator is traced as Master, the oldest as Processing, and the index counts down from
  // 0 to -4.
  EXPECT_EQ(trace.lines[0].rfind("REZ/Warning/Master>  <<<<<<<<< ISwcCmdSupplierStrategy::"
                                 "monitorHistoryList() idx: 0  pCmd: absoluteX=5",
                                 0),
            0U)
      << trace.lines[0];
  EXPECT_EQ(trace.lines[4].rfind("REZ/Warning/Processing>  <<<<<<<<< ISwcCmdSupplierStrategy::"
                                 "monitorHistoryList() idx: -4  pCmd: absoluteX=1",
                                 0),
            0U)
      << trace.lines[4];
}

TEST(SupplierStrategy, NeedsItsOwnerAndItsHistory) {
  supplytest::CFreshSupplyState fresh;
  REZ::TCommandHistory history;
  // The history passed is valid, so the null owner alone sets off the assertion.
  EXPECT_EQ(vyxtest::assertionSourceOf([&] { REZ::CSwcCmdSupplierRegularSewing(nullptr, &history); }),
            ISwcCmdSupplierStrategy::kAssertSource);
}

}  // namespace
}  // namespace swc_cmd_supplier_strategy_test
