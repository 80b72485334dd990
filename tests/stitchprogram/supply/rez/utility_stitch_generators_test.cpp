// The tie-up and add-on generators: replay relative to the running X, the
// anchor at the end of a run, empty lists, updates of the stitch in progress
// and the X range of what they make.
#include "stitchprogram/supply/rez/utility_stitch_generators.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "supply_test_support.h"
#include "support/trace_capture.h"

namespace utility_stitch_generators_test {
namespace {

using REZ::CCommandList;
using REZ::CSwcCommandSupplierAddOnStitches;
using REZ::CSwcCommandSupplierTieUpStitches;
using REZ::RcCommandPtr;
using supplytest::stitch;

// Stored stitches with the given X distances; FFY 0.1, 0.2, ...
CCommandList storedStitches(const std::vector<double>& distances) {
  CCommandList list;
  double ffy = 0.0;
  for (const double distance : distances) list.append(stitch(0.0, distance, ffy += 0.1));
  return list;
}

class GeneratorTest : public ::testing::Test {
 protected:
  GeneratorTest() {
    tieUp.setCallback(&callbacks);
    addOn.setCallback(&callbacks);
  }

  // The absolute X of the next n stitches (NaN for none).
  template <class G>
  std::vector<double> nextX(G& generator, int n) {
    std::vector<double> x;
    for (int i = 0; i < n; ++i) {
      const RcCommandPtr command = generator.getNextCommand();
      x.push_back(command.isNull() ? -999.0 : command->getMyAbsoluteX());
    }
    return x;
  }

  supplytest::CFreshSupplyState fresh;
  supplytest::CProcessorDouble processor;
  supplytest::CRecordingCallbacks callbacks;
  CSwcCommandSupplierTieUpStitches tieUp;
  CSwcCommandSupplierAddOnStitches addOn;
};

TEST_F(GeneratorTest, TieUpStitchesRunFromTheLastXBackToTheAnchorAndStartAgain) {
  // An empty run hands out the anchor at once and leaves its X as the start.
  tieUp.setAnchorCommand(stitch(5.0, 0.0, 9.0));
  EXPECT_EQ(nextX(tieUp, 1), std::vector<double>{5.0});
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"onGeneratorFinished"});

  tieUp.setCommandList(storedStitches({1.0, -2.0, 1.0}));
  tieUp.setActive(1);
  EXPECT_EQ(nextX(tieUp, 4), (std::vector<double>{6.0, 4.0, 5.0, 5.0}));
  EXPECT_FALSE(tieUp.isActive()) << "the run ended";
  EXPECT_EQ(tieUp.getLastAbsoluteX(), 5.0);
  EXPECT_EQ(nextX(tieUp, 1), std::vector<double>{6.0}) << "and starts again";
  EXPECT_EQ(callbacks.calls.size(), 2U);
}

TEST_F(GeneratorTest, TieUpKeepsACopyOfItsAnchorAndHandsOutThatCopyAtEveryEnd) {
  const RcCommandPtr anchor = stitch(1.0, 0.0, 2.0);
  tieUp.setAnchorCommand(anchor);
  tieUp.setAnchorCommand(RcCommandPtr());
  ASSERT_TRUE(tieUp.hasAnchorCommand()) << "none is ignored";
  EXPECT_NE(tieUp.getAnchorCommand().get(), anchor.get());
  const RcCommandPtr first = tieUp.getNextCommand();
  EXPECT_EQ(first.get(), tieUp.getAnchorCommand().get());
  EXPECT_EQ(tieUp.getNextCommand().get(), first.get());
}

TEST_F(GeneratorTest, AddOnStitchesRunOnceThenHandOutACopyOfTheCallersAnchorAndForgetIt) {
  const RcCommandPtr anchor = stitch(3.0, 0.5, 1.0);
  addOn.setCommandList(storedStitches({0.5, 0.25}));
  addOn.setAnchorCommand(anchor);
  EXPECT_EQ(addOn.getAnchorCommand().get(), anchor.get()) << "shared, not copied";
  addOn.setActive(1);

  EXPECT_EQ(nextX(addOn, 2), (std::vector<double>{0.5, 0.75}));
  const RcCommandPtr resume = addOn.getNextCommand();
  ASSERT_FALSE(resume.isNull());
  EXPECT_NE(resume.get(), anchor.get());
  EXPECT_EQ(resume->getMyAbsoluteX(), 3.0);
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"onGeneratorFinished"});
  EXPECT_FALSE(addOn.hasAnchorCommand());
  EXPECT_FALSE(addOn.isActive());
  EXPECT_EQ(addOn.getLastAbsoluteX(), 3.0);
}

TEST_F(GeneratorTest, AnAddOnRunWithoutAnchorEndsWithNothing) {
  addOn.setCommandList(storedStitches({1.0}));
  EXPECT_EQ(nextX(addOn, 2), (std::vector<double>{1.0, -999.0}));
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"onGeneratorFinished"});
}

TEST_F(GeneratorTest, EmptyListsEndAtOnce) {
  addOn.setAnchorCommand(stitch(2.0, 0.0, 0.0));
  EXPECT_FALSE(addOn.hasCommands());
  EXPECT_EQ(nextX(addOn, 1), std::vector<double>{2.0});
  EXPECT_FALSE(tieUp.hasCommands());
  EXPECT_EQ(nextX(tieUp, 1), std::vector<double>{-999.0}) << "no anchor yet";
  EXPECT_EQ(callbacks.calls.size(), 2U);
}

TEST_F(GeneratorTest, ReplayedStitchesKeepTheBreakMarksAndTakeTheMachineRange) {
  CCommandList list = storedStitches({1.0});
  list.first()->setMyBreakAtEnd(3);
  list.first()->setMyIsFadingToBreak(true);
  list.append(RcCommandPtr());
  list.append(stitch(0.0, 1.0, 0.0));
  tieUp.setCommandList(list);

  RcCommandPtr made = tieUp.getNextCommand();
  EXPECT_EQ(made->getType(), REZ::eSewDualLayered);
  EXPECT_EQ(made->getMyBreakAtEnd(), 3);
  EXPECT_TRUE(made->getMyIsFadingToBreak());
  EXPECT_EQ(made->getMyMinX(), -10000.0);
  EXPECT_EQ(made->getMyMaxX(), 10000.0);
  EXPECT_TRUE(tieUp.getNextCommand().isNull()) << "a stored none gives none";

  processor.setControlInput(reztest::floatParameter(PARI::SEW_MACHINE_RANGE_X, 0.0F, -7.0F, 7.0F));
  made = tieUp.getNextCommand();
  EXPECT_EQ(made->getMyAbsoluteX(), 2.0) << "the list moved on past the none";
  EXPECT_EQ(made->getMyMinX(), -7.0);
  EXPECT_EQ(made->getMyMaxX(), 7.0);
}

TEST_F(GeneratorTest, AnUpdateWithoutACommandChangesNothing) {
  tieUp.setCommandList(storedStitches({1.0}));
  CCommandList list;
  EXPECT_FALSE(tieUp.getUpdatedCommands(list, false, RcCommandPtr(), 0, false));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(processor.updateRequests.empty());
  EXPECT_EQ(nextX(tieUp, 1), std::vector<double>{1.0}) << "still at its first stitch";
}

TEST_F(GeneratorTest, AnUpdateReanchorsAtTheUpdatedStitchAndRebuildsTheStitchInProgress) {
  tieUp.setCommandList(storedStitches({1.0, 2.0}));
  (void)tieUp.getNextCommand();
  processor.update.append(stitch(1.2346, 0.0, 0.0));
  processor.update.append(stitch(4.0, 0.5, 0.7));

  CCommandList list;
  EXPECT_TRUE(tieUp.getUpdatedCommands(list, false, stitch(0, 0, 0), 0, false));
  // The anchor: the current command at the previous command's X.
  const RcCommandPtr anchor = tieUp.getAnchorCommand();
  ASSERT_FALSE(anchor.isNull());
  EXPECT_NEAR(anchor->getMyAbsoluteX(), 1.235, 1e-12);
  EXPECT_NEAR(anchor->getMyFFY(), 0.7, 1e-12);
  // The stitch in progress, twice: the stored stitch shifted by the anchor.
  ASSERT_EQ(list.size(), 2U);
  EXPECT_EQ(list.first().get(), std::next(list.begin())->get());
  EXPECT_DOUBLE_EQ(list.first()->getMyAbsoluteX(), 0.0 + 1.235);
  EXPECT_DOUBLE_EQ(list.first()->getMyXDistanceToNextAbsX(), 1.0 + 0.5);
  EXPECT_DOUBLE_EQ(tieUp.getLastAbsoluteX(), 1.235);
}

TEST_F(GeneratorTest, AnUpdateOverAnEmptyListWarnsAndAnswersFalse) {
  CCommandList list;
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(addOn.getUpdatedCommands(list, false, stitch(0, 0, 0), 0, false));
  EXPECT_FALSE(tieUp.getUpdatedCommands(list, false, stitch(0, 0, 0), 0, false));
  EXPECT_EQ(trace.count(" CSwcCommandSupplierAddOnStitches::getUpdatedCommands() ----> die "
                        "CommandList ist leer!"),
            1U);
  EXPECT_EQ(trace.count(" CSwcCommandSupplierTieUpStitches::getUpdatedCommands() ----> die "
                        "CommandList ist leer!"),
            1U);
}

TEST_F(GeneratorTest, EachGeneratorTellsItsType) {
  REZ::CSwcCommandSupplier regular;
  EXPECT_EQ(addOn.getGeneratorType(), REZ::ISwcCommandGenerator::eAddOnGenerator);
  EXPECT_EQ(regular.getGeneratorType(), REZ::ISwcCommandGenerator::eRegularGenerator);
  EXPECT_EQ(tieUp.getGeneratorType(), REZ::ISwcCommandGenerator::eTieUpGenerator);
  EXPECT_EQ(addOn.getGeneratorType(), 0);
  EXPECT_EQ(regular.getGeneratorType(), 1);
  EXPECT_EQ(tieUp.getGeneratorType(), 2);
}

}  // namespace
}  // namespace utility_stitch_generators_test
