// The command supplier: the conversions between the two command records,
// the road of one stitch, updates, tie-up and securing stitches, and the
// choice of the generator.
#include "stitchprogram/supply/rez/rez_command_supplier.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/model/rez/element_test_support.h"
#include "stitchprogram/processor/rez/rez_test_support.h"
#include "stitchprogram/supply/rez/rez_dual_layered_command.h"
#include "stitchprogram/supply/rez/universal_sewing_processor_cb.h"
#include "stitchprogram/supply/rez/utility_stitch_generators.h"
#include "supply_test_support.h"
#include "support/assertion_catcher.h"
#include "support/trace_capture.h"

namespace rez_command_supplier_test {
namespace {

using REZ::CRez2003CommandSupplier;
using REZ::CRezDualLayeredCommand;
using REZ::RcCommandPtr;
using REZ::TElementPtr;
using supplytest::stitch;
using USPI::TDualLayeredCommandPtr;

// Checks the command supplier against doubles of the processor, the stitch manager and the
// callbacks, with real generators in between. Stitches go in through the processor double's lists,
// pass a generator and the supplier's conversion, and come out as dual layered commands; the
// doubles record what was compiled, sent or published on the way. Tests that draw stitches from
// the regular generator first give the processor a history stitch and call
// prepareIfHistoryEmpty(). Pattern trees built here carry a type and a repeat count, so a compiled
// tree can be told from the one that was loaded.
TDualLayeredCommandPtr record(double absoluteX, double ffy = 1.0, std::int32_t breakMode = 0) {
  TDualLayeredCommandPtr command = CRezDualLayeredCommand::create(10, absoluteX, 0.25, ffy, 0.5);
  command->setMyBreakAtEnd(breakMode);
  return command;
}

// The utility pattern types.
constexpr std::int32_t kOnPosition = 38;
// These values go into SEW_PATTERN_TYPE of the trees built below, and typeOf() reads them back to
// tell which pattern the supplier had compiled.
constexpr std::int32_t kInLine = 39;
constexpr std::int32_t kTieUp = 43;

// A utility combination: one pattern of the type with one segment that
// repeats `repeat` times.
TElementPtr utilityCombination(std::int32_t type, std::int32_t repeat) {
  // The tree object ends with this function; the returned combination has to keep its pattern and
  // segment reachable, since tests go down to them through getChild().
  reztest::STree tree;
  tree.pattern->setProperty(reztest::longParameter(PARI::SEW_PATTERN_TYPE, type));
  tree.segment->setProperty(reztest::longParameter(PARI::SEW_SEGMENT_REPEAT_COUNT, repeat));
  return tree.combination;
}

// Reads the type from the combination's first child, the pattern. Nothing on the way is checked,
// so the property must exist; for an optional one, such as the break, tests ask hasProperty()
// first.
std::int32_t typeOf(const TElementPtr& combination) {
  return combination->getChild(0)->getProperty(PARI::SEW_PATTERN_TYPE)->getValue(PARI::TEMP, true)
      ->getLong();
}

// The repeat count sits one level deeper than the type, on the first segment of the first pattern.
std::int32_t repeatOf(const TElementPtr& combination) {
  return combination->getChild(0)->getChild(0)->getProperty(PARI::SEW_SEGMENT_REPEAT_COUNT)
      ->getValue(PARI::TEMP, true)
      ->getLong();
}

// Holds one supplier wired to generators of its own instead of the process-wide instances, so a
// test can look into regular, addOn and tieUp directly and compare their addresses with
// getCurrentGenerator().
class CommandSupplierTest : public ::testing::Test {
 protected:
  CommandSupplierTest() {
    // The holder gets its callbacks before the supplier is made, so notifications have a receiver
    // from the start.
    holder.setItsIUniversalSewingProcessorUserCB(&callbacks);
    // The loaded repeat counts 2 and 3 differ from the amounts 4, 5 and 6 that tests publish, so a
    // changed count shows that an amount was applied.
    stitchManager.securingInLine = utilityCombination(kInLine, 2);
    stitchManager.securingOnPosition = utilityCombination(kOnPosition, 3);
    for (int i = 0; i < 4; ++i) stitchManager.tieUps[i] = utilityCombination(kTieUp, 1);
    // The processor double hands back this list for a compiled pattern. It must not be empty: a
    // generator with no stitches would refuse to start, as the tie-up tests show.
    processor.compilation.append(stitch(0.0, 0.5, 1.0));
    processor.compilation.append(stitch(0.0, -0.5, 1.0));
    supplier = std::make_unique<CRez2003CommandSupplier>(&holder, &stitchManager, regular, addOn,
                                                         tieUp);
    // Drops whatever was recorded during construction, so that tests can compare the complete call
    // list with what they caused themselves.
    callbacks.calls.clear();
  }

  // Asks for the next stitch while a command at executingX is being executed. The record passed is
  // never null, so a null result means that the supplier had nothing to hand out.
  TDualLayeredCommandPtr next(double executingX = 0.0) {
    return supplier->getNextRezDualLayeredCommand(record(executingX));
  }

  // Declared first, so it is constructed before the other members and destroyed after them.
  supplytest::CFreshSupplyState fresh;
  reztest::CTestElementFactory elementFactory;
  supplytest::CProcessorDouble processor;
  supplytest::CRecordingCallbacks callbacks;
  supplytest::CStitchManagerDouble stitchManager;
  REZ::CUniversalSewingProcessorCB holder;
  REZ::CSwcCommandSupplier regular;
  REZ::CSwcCommandSupplierAddOnStitches addOn;
  REZ::CSwcCommandSupplierTieUpStitches tieUp;
  // Declared last on purpose: members are destroyed in reverse order, so the supplier goes before
  // the holder, the stitch manager and the generators it was given.
  std::unique_ptr<CRez2003CommandSupplier> supplier;
};

// ---- conversions ----

struct STypeCase {
  std::int32_t processorType;
  std::int32_t recordType;
};

// The mapping loses detail: eSew, eMove, eSewDualLayered and eStopSkipMove become 10, and
// eMoveDualLayered alone becomes 11. A plain eMove therefore comes back from a round trip as a
// sewn stitch.
TEST(CommandConversion, OnlyADualLayeredMoveStaysAMoveEverythingElseIsSewn) {
  constexpr auto kCases = std::to_array<STypeCase>({
      {REZ::eSew, 10}, {REZ::eMove, 10}, {REZ::eSewDualLayered, 10}, {REZ::eMoveDualLayered, 11},
      {REZ::eStopSkipMove, 10},
  });
  for (const STypeCase& c : kCases) {
    const TDualLayeredCommandPtr made =
        CRez2003CommandSupplier::makeDualLayeredCommand(stitch(1.5, 0.25, 2.0, -1.0, c.processorType));
    // The type goes into the message because the loop shares one expectation; without it a failure
    // would not tell which case broke.
    EXPECT_EQ(made->getMyCommandType(), c.recordType) << c.processorType;
    EXPECT_EQ(made->getMyAbsoluteX(), 1.5);
    EXPECT_EQ(made->getMyXDistanceToNextAbsX(), 0.25);
    EXPECT_EQ(made->getMyFabricFeedY(), 2.0);
    EXPECT_EQ(made->getMyFabricFeedX(), -1.0);
  }
  // On the way back 11 is the move, while 21 below turns into eSewDualLayered just as a sewn
  // record does.
  EXPECT_EQ(CRez2003CommandSupplier::makeRezCommand(CRezDualLayeredCommand::create(11, 0, 0, 0, 0))
                ->getType(),
            REZ::eMoveDualLayered);
  const RcCommandPtr back =
      CRez2003CommandSupplier::makeRezCommand(CRezDualLayeredCommand::create(21, 1, 2, 3, 4));
  EXPECT_EQ(back->getType(), REZ::eSewDualLayered);
  // The dual layered record is created without X limits, so the conversion supplies -4.5 and 4.5
  // itself; they do not follow from the position 1 or the distance 2 given here.
  EXPECT_EQ(back->getMyMinX(), -4.5);
  EXPECT_EQ(back->getMyMaxX(), 4.5);
  EXPECT_EQ(back->getMyFFX(), 4.0);
  // Null in gives null out in both directions, so a caller can convert a missing command without
  // testing it first.
  EXPECT_TRUE(CRez2003CommandSupplier::makeDualLayeredCommand(RcCommandPtr()).isNull());
  EXPECT_TRUE(CRez2003CommandSupplier::makeRezCommand(TDualLayeredCommandPtr()).isNull());
}

// Mode and flag are converted independently. Mode 2 arrives as 2, modes 4 and -1 arrive as 0, and
// the flag stays true in each case, even where no mode is left.
TEST(CommandConversion, BreakModesOneToThreeTravelWithTheirFlagOthersBecomeNone) {
  constexpr auto kModes = std::to_array<std::int32_t>({0, 1, 2, 3, 4, -1});
  for (const std::int32_t mode : kModes) {
    const RcCommandPtr command = stitch(0, 0, 0);
    command->setMyBreakAtEnd(mode);
    command->setMyIsFadingToBreak(true);
    // The expected mode is worked out once and used for both directions: a mode already reduced to
    // 0 must still be 0 after the way back.
    const std::int32_t carried = mode >= 1 && mode <= 3 ? mode : 0;
    const TDualLayeredCommandPtr made = CRez2003CommandSupplier::makeDualLayeredCommand(command);
    EXPECT_EQ(made->getMyBreakAtEnd(), carried) << mode;
    EXPECT_TRUE(made->getMyBreakFlag());
    const RcCommandPtr back = CRez2003CommandSupplier::makeRezCommand(made);
    EXPECT_EQ(back->getMyBreakAtEnd(), carried) << mode;
    EXPECT_TRUE(back->getMyIsFadingToBreak());
  }
}

// The converter warns but passes the 1200 on unchanged; the record's constructor then reports it a
// second time and stores 0.0. Replacing the value in the converter would silence the second
// message.
TEST(CommandConversion, AFeedXOutOfRangeIsReportedTwiceAndBecomesZero) {
  const RcCommandPtr command = stitch(0, 0, 0);
  command->setMyFFX(1200.0);
  vyxtest::CTraceCapture trace;
  const TDualLayeredCommandPtr made = CRez2003CommandSupplier::makeDualLayeredCommand(command);
  EXPECT_EQ(made->getMyFabricFeedX(), 0.0);
  ASSERT_EQ(trace.lines.size(), 2U);
  // The converter's line has to come first, since it is written before the record is constructed.
  // Both texts are compared literally, including the spacing.
  EXPECT_EQ(trace.lines[0],
            "REZ/Warning/Processing> CRez2003CommandSupplier::makeDualLayeredCommand(...)   "
            "aTheRezCommand->getMyFFX() = 1200");
  EXPECT_EQ(trace.count("CRezDualLayeredCommand::CRezDualLayeredCommand(...)   myFabricFeedX = "
                        "1200   =======> wird auf 0.0 gesetzt."),
            1U);
}

// ---- the road of one stitch ----

TEST_F(CommandSupplierTest, HandsOutTheGeneratorsStitchesAndRemembersTheLastTwo) {
  // With no executing command there is no stitch, even before anything has been prepared.
  EXPECT_TRUE(supplier->getNextRezDualLayeredCommand(TDualLayeredCommandPtr()).isNull());
  processor.history.append(stitch(0.0, 0.0, 1.0));
  supplier->prepareIfHistoryEmpty();
  // Three stitches for a memory of two: after the third call the last is 3.0 and the previous 2.0,
  // and 1.0 has dropped out.
  for (const double x : {1.0, 2.0, 3.0}) processor.nextCommands.push_back(stitch(x, 0.0, 1.0));
  for (int i = 0; i < 3; ++i) (void)next();
  EXPECT_EQ(supplier->getLastCommand()->getMyAbsoluteX(), 3.0);
  EXPECT_EQ(supplier->getPreviousCommand()->getMyAbsoluteX(), 2.0);

  // A request that yields nothing must not shift the memory. If it did, 3.0 would move to previous
  // and the last command would be lost.
  EXPECT_TRUE(next().isNull()) << "the processor has nothing more";
  EXPECT_TRUE(supplier->getNextRezDualLayeredCommand(TDualLayeredCommandPtr()).isNull());
  EXPECT_EQ(supplier->getLastCommand()->getMyAbsoluteX(), 3.0) << "unchanged";
  EXPECT_EQ(supplier->getPreviousCommand()->getMyAbsoluteX(), 2.0);
}

// The update list may hold fewer commands than the two that were asked for. With a single one it
// goes to previous, here 2.5 in place of 2.0, and last is filled from the supplier's own memory.
TEST_F(CommandSupplierTest, AnUpdateOfOneCommandComesWithACopyOfTheLast) {
  processor.history.append(stitch(0.0, 0.0, 1.0));
  supplier->prepareIfHistoryEmpty();
  for (const double x : {1.0, 2.0, 3.0}) processor.nextCommands.push_back(stitch(x, 0.0, 1.0));
  for (int i = 0; i < 3; ++i) (void)next();
  processor.update.append(stitch(2.5, 0.0, 1.0));

  TDualLayeredCommandPtr previous;
  TDualLayeredCommandPtr last;
  EXPECT_TRUE(supplier->getUpdatedRezDualLayeredCommands(previous, last, false, record(0), 0, false));
  EXPECT_EQ(previous->getMyAbsoluteX(), 2.5);
  EXPECT_EQ(last->getMyAbsoluteX(), 3.0);
  // The caller may change what it receives, so it must not get the object the supplier remembers.
  EXPECT_NE(last.get(), supplier->getLastCommand().get()) << "a copy";

  // With the tie-up generator selected the same request returns false and leaves both output
  // pointers as they were, so callers must look at the result before using them.
  supplier->selectTieUpGenerator(record(0));
  TDualLayeredCommandPtr untouched;
  EXPECT_FALSE(supplier->getUpdatedRezDualLayeredCommands(untouched, untouched, false,
                                                          TDualLayeredCommandPtr(), 0, false));
  EXPECT_TRUE(untouched.isNull());
}

// ---- the stitch that waits at the machine ----

// The stitch handed out last waits while the machine stands; sewing resumed
// there takes it once more as it was made, before the machine balanced it,
// without asking the generator (its history keeps it once) and without
// counting its length again; then the generator's stitches go on.
TEST_F(CommandSupplierTest, TheWaitingStitchIsHandedOutOnceMoreAsItWasMadeAndCountedOnce) {
  EXPECT_FALSE(supplier->handOutWaitingStitchAgain()) << "nothing handed out yet";
  processor.history.append(stitch(0.0, 0.0, 1.0));
  supplier->prepareIfHistoryEmpty();
  // addSegmentLength() sends its sum through this control parameter; the test counts the entries
  // in sentValues to see which reports were taken.
  processor.setControlInput(reztest::floatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0F, 0.0F, 1000.0F));
  for (const double x : {1.0, 2.0, 3.0}) processor.nextCommands.push_back(stitch(x, 0.0, 1.5));
  (void)next();
  const TDualLayeredCommandPtr waiting = next(1.0);
  ASSERT_FALSE(waiting.isNull());
  supplier->addSegmentLength(1.5F);
  // Writing to the stitch already handed out must not reach what the supplier keeps for the
  // repeat. The repeat still has 1.5 and not 9.0, so it cannot be built from this object.
  waiting->setMyFabricFeedY(9.0);  // the machine balances the stitch it sews

  // This call only arms the repeat; the stitch itself comes with the following next().
  ASSERT_TRUE(supplier->handOutWaitingStitchAgain());
  const TDualLayeredCommandPtr again = next(2.0);
  ASSERT_FALSE(again.isNull());
  EXPECT_NE(again.get(), waiting.get()) << "a stitch of its own";
  EXPECT_EQ(again->getMyAbsoluteX(), 2.0);
  EXPECT_EQ(again->getMyFabricFeedY(), 1.5) << "as it was made";
  EXPECT_EQ(supplier->getLastCommand().get(), again.get());
  // The repeated stitch replaces itself as the last command. Were it remembered like a new one,
  // previous would become 2.0, the same stitch twice.
  EXPECT_EQ(supplier->getPreviousCommand()->getMyAbsoluteX(), 1.0) << "the one before stays the previous";
  // Three stitches were queued and two taken before the repeat, so one must be left. Taking it now
  // would skip the stitch at 3.0.
  EXPECT_EQ(processor.nextCommands.size(), 1U) << "the generator was not asked";
  supplier->addSegmentLength(1.5F);
  EXPECT_EQ(processor.sentValues.size(), 1U) << "its length was counted when it was handed out first";

  const TDualLayeredCommandPtr after = next(2.0);
  ASSERT_FALSE(after.isNull());
  EXPECT_EQ(after->getMyAbsoluteX(), 3.0);
  // Dropping a length report works once. The next stitch is a new one, so the second value is sent
  // here.
  supplier->addSegmentLength(1.5F);
  EXPECT_EQ(processor.sentValues.size(), 2U) << "the next stitch's length counts";
}

// A length report that does not follow the stitch handed out again counts.
TEST_F(CommandSupplierTest, OnlyTheLengthReportRightAfterTheStitchHandedOutAgainIsDropped) {
  processor.history.append(stitch(0.0, 0.0, 1.0));
  supplier->prepareIfHistoryEmpty();
  processor.setControlInput(reztest::floatParameter(PARI::SEW_SEGMENT_ACCUMULATED_LENGTH, 0.0F, 0.0F, 1000.0F));
  for (const double x : {1.0, 2.0}) processor.nextCommands.push_back(stitch(x, 0.0, 1.5));
  (void)next();
  // The repeat is armed after the stitch at 1.0, so the first call below returns 1.0 again and the
  // second fetches 2.0. That new stitch ends the waiver, and the report that follows belongs to it
  // and is sent.
  ASSERT_TRUE(supplier->handOutWaitingStitchAgain());
  (void)next(1.0);
  (void)next(1.0);  // no report came for the stitch handed out again
  supplier->addSegmentLength(1.5F);
  EXPECT_EQ(processor.sentValues.size(), 1U);
}

// Restarting or rewinding the stitch program leaves no stitch waiting.
TEST_F(CommandSupplierTest, ARestartOrAForgetLeavesNoStitchWaiting) {
  processor.history.append(stitch(0.0, 0.0, 1.0));
  supplier->prepareIfHistoryEmpty();
  processor.nextCommands.push_back(stitch(1.0, 0.0, 1.0));
  (void)next();
  // Arms a repeat that is not collected, so that forgetWaitingStitch() has to cancel the pending
  // request as well as the remembered stitch.
  ASSERT_TRUE(supplier->handOutWaitingStitchAgain());
  supplier->forgetWaitingStitch();
  EXPECT_FALSE(supplier->handOutWaitingStitchAgain());
  // The queue is empty here, so null proves that the generator was asked; a repeat still pending
  // would have returned the stitch at 1.0.
  EXPECT_TRUE(next(1.0).isNull()) << "the generator is asked, and has nothing more";

  // Another stitch is requested before each of the two remaining ways to forget, because after
  // forgetWaitingStitch() there would be nothing left for them to clear.
  processor.nextCommands.push_back(stitch(2.0, 0.0, 1.0));
  (void)next(1.0);
  supplier->restartRegularSewing(0, true);
  EXPECT_FALSE(supplier->handOutWaitingStitchAgain());
  processor.nextCommands.push_back(stitch(3.0, 0.0, 1.0));
  (void)next(1.0);
  supplier->clearHistory();
  EXPECT_FALSE(supplier->handOutWaitingStitchAgain());
}

// ---- tie-up stitches ----

TEST_F(CommandSupplierTest, TheTieUpParameterChoosesThePatternOrNone) {
  stitchManager.tieUps[2] = utilityCombination(kTieUp, 1);
  // The parameter counts from one and the stitch manager's array from zero, so value 3 takes
  // tieUps[2].
  supplier->applyTieUpStitchParameter(reztest::longParameter(PARI::SEW_TIE_UP_STITCHES, 3));
  ASSERT_EQ(processor.compiled.size(), 1U);
  EXPECT_EQ(processor.compiled[0].get(), stitchManager.tieUps[2].get());
  EXPECT_EQ(tieUp.hasCommands(), true);

  // The array has four patterns, so 5 names none of them. The list compiled for 3 stays in place,
  // unlike with 0, which empties it without compiling anything.
  supplier->applyTieUpStitchParameter(reztest::longParameter(PARI::SEW_TIE_UP_STITCHES, 5));
  EXPECT_EQ(processor.compiled.size(), 1U) << "5 changes nothing";
  EXPECT_TRUE(tieUp.hasCommands());

  supplier->applyTieUpStitchParameter(reztest::longParameter(PARI::SEW_TIE_UP_STITCHES, 0));
  EXPECT_EQ(processor.compiled.size(), 1U);
  EXPECT_FALSE(tieUp.hasCommands()) << "0: an empty list";

  supplier->applyTieUpStitchParameter(
      PARI::TParameterConstPtr(new PARI::CParameter(PARI::SEW_TIE_UP_STITCHES)));
  ASSERT_EQ(processor.compiled.size(), 2U);
  EXPECT_EQ(processor.compiled[1].get(), stitchManager.tieUps[0].get()) << "no value: regular";
}

TEST_F(CommandSupplierTest, TieUpStitchesStartOnlyWithStitchesAndStopOnlyWhileCurrent) {
  // Both start at -1.0 so that the zeros expected after the successful stop show that the call
  // wrote them.
  double first = -1.0;
  double second = -1.0;
  EXPECT_FALSE(supplier->stopTieUpStitches(first, second));
  // Starting with an empty list leaves the regular generator current; switching would select a
  // generator that has no stitch to give.
  supplier->startTieUpStitches(record(1.0));
  EXPECT_EQ(supplier->getCurrentGenerator(), &regular) << "no stitches yet";

  // Applying the parameter is what fills the tie-up list, so it has to happen before the start.
  supplier->applyTieUpStitchParameter(reztest::longParameter(PARI::SEW_TIE_UP_STITCHES, 1));
  supplier->startTieUpStitches(record(1.0));
  EXPECT_EQ(supplier->getCurrentGenerator(), &tieUp);
  EXPECT_TRUE(tieUp.isActive());
  EXPECT_EQ(tieUp.getAnchorCommand()->getMyAbsoluteX(), 1.0);

  EXPECT_TRUE(supplier->stopTieUpStitches(first, second));
  EXPECT_FALSE(tieUp.isActive());
  EXPECT_EQ(first, 0.0);
  EXPECT_EQ(second, 0.0);
}

// ---- securing stitches ----

TEST_F(CommandSupplierTest, OnDemandSecuringWithoutItsParametersUsesTheOnPositionPatternAsLoaded) {
  // The two records have different roles: the first is the source of the break mode, the second
  // becomes the anchor where sewing resumes. The positions 1.5 and 2.0 keep them apart.
  supplier->insertSecuringStitchesOnDemand(
      record(1.5, 1.0, 2), record(2.0),
      reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 1));
  ASSERT_EQ(processor.compiled.size(), 1U);
  // With no amount published the loaded tree is compiled itself, not a copy, and the break mode 2
  // of the first record is not written into it.
  EXPECT_EQ(processor.compiled[0].get(), stitchManager.securingOnPosition.get());
  EXPECT_EQ(repeatOf(stitchManager.securingOnPosition), 3);
  EXPECT_FALSE(stitchManager.securingOnPosition->getChild(0)->hasProperty(PARI::SEW_BREAK_AT_END));

  EXPECT_EQ(supplier->getCurrentGenerator(), &addOn);
  EXPECT_TRUE(addOn.isActive());
  EXPECT_EQ(addOn.getAnchorCommand()->getMyAbsoluteX(), 2.0);
  const RcCommandPtr first = addOn.getNextCommand();
  // The compiled list starts with a distance of 0.5, so 1.5 shows that the first stitch was
  // adjusted to the needle before it was handed out.
  EXPECT_EQ(first->getMyXDistanceToNextAbsX(), 1.5) << "the first stitch starts at the needle";
}

TEST_F(CommandSupplierTest, OnDemandSecuringAppliesAmountAndBreakToACopyOfThePattern) {
  // The published mode is 1 while the request passes 0. The in-line pattern is expected, so a
  // passed 0 wins over the published mode.
  supplytest::publish(reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 1));
  supplytest::publish(reztest::longParameter(PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_DEMAND, 4));
  supplier->insertSecuringStitchesOnDemand(
      record(1.5, 1.0, 2), record(2.0),
      reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 0));

  ASSERT_EQ(processor.compiled.size(), 1U);
  const TElementPtr compiled = processor.compiled[0];
  // Amount and break go into a copy. Writing them into the stitch manager's tree would carry this
  // request's 4 repeats and break mode 2 into later requests.
  EXPECT_NE(compiled.get(), stitchManager.securingInLine.get());
  EXPECT_EQ(typeOf(compiled), kInLine);
  EXPECT_EQ(repeatOf(compiled), 4);
  EXPECT_EQ(compiled->getChild(0)->getProperty(PARI::SEW_BREAK_AT_END)->getValue(PARI::TEMP, true)
                ->getLong(),
            2);
  // The stitch manager's pattern serves the next request as it was loaded.
  EXPECT_EQ(repeatOf(stitchManager.securingInLine), 2);
  EXPECT_FALSE(stitchManager.securingInLine->getChild(0)->hasProperty(PARI::SEW_BREAK_AT_END));

  // A new list restarts the run from the new anchor; without one, a running
  // run goes on.
  supplier->insertSecuringStitchesOnDemand(
      record(0.0), record(3.0), reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 0));
  EXPECT_EQ(addOn.getAnchorCommand()->getMyAbsoluteX(), 3.0);
  // Without a pattern no new list can be compiled, and the add-on run is still active, so its
  // anchor stays at 3.0 although 4.0 is passed.
  stitchManager.securingInLine.release();
  supplier->insertSecuringStitchesOnDemand(
      record(0.0), record(4.0), reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 0));
  EXPECT_EQ(addOn.getAnchorCommand()->getMyAbsoluteX(), 3.0);
}

TEST_F(CommandSupplierTest, OnlyTheTwoSecuringModeParametersWithAValueInsertStitches) {
  // The right parameter without a value, then a different parameter with one: both must be ignored
  // before anything is compiled or the generator is switched.
  supplier->insertSecuringStitchesOnDemand(
      record(0), record(0), PARI::TParameterConstPtr(new PARI::CParameter(
                                PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND)));
  supplier->insertSecuringStitchesOnDemand(record(0), record(0),
                                           reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE, 1));
  EXPECT_TRUE(processor.compiled.empty());
  EXPECT_EQ(supplier->getCurrentGenerator(), &regular);

  supplytest::publish(reztest::longParameter(
      PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_FOOT_CONTROLLER_BACKWARD, 6));
  // Value 2 names no pattern of its own but refers to the published mode, and counts as 1, on
  // position, when none is published. The amount 6 comes from the parameter that belongs to the
  // foot controller, not from the on-demand one.
  supplier->insertSecuringStitchesOnDemand(
      record(0), record(0),
      reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_FOOT_CONTROLLER_BACKWARDS, 2));
  ASSERT_EQ(processor.compiled.size(), 1U);
  EXPECT_EQ(typeOf(processor.compiled[0]), kOnPosition) << "no published mode: 1";
  EXPECT_EQ(repeatOf(processor.compiled[0]), 6);
}

TEST_F(CommandSupplierTest, SecuringBeforeTheThreadCutterKeepsTheBreakAndAnnouncesItsStart) {
  supplytest::publish(reztest::longParameter(PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, 5));
  // The thread cutter passes a single command, so its position 1.25 is also the anchor. Its break
  // mode 3 is not written into the pattern, though the amount 5 is, and so a copy is compiled.
  supplier->insertSecuringStitchesBeforeThreadCutter(record(1.25, 1.0, 3));
  ASSERT_EQ(processor.compiled.size(), 1U);
  EXPECT_EQ(typeOf(processor.compiled[0]), kOnPosition);
  EXPECT_EQ(repeatOf(processor.compiled[0]), 5);
  EXPECT_FALSE(processor.compiled[0]->getChild(0)->hasProperty(PARI::SEW_BREAK_AT_END));
  EXPECT_EQ(addOn.getAnchorCommand()->getMyAbsoluteX(), 1.25) << "resumes at the executed one";
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"publish 401 1"});

  // The run started above is still active, so this second request starts none and must not
  // announce it again.
  stitchManager.securingOnPosition.release();
  supplier->insertSecuringStitchesBeforeThreadCutter(record(1.25));
  EXPECT_EQ(callbacks.calls.size(), 1U) << "announced when a run starts";
}

TEST_F(CommandSupplierTest, WithoutAPatternTheAddOnGeneratorReplaysWhatItHeld) {
  stitchManager.securingOnPosition.release();
  REZ::CCommandList held;
  held.append(stitch(0.0, 0.75, 1.0));
  // The held list is put in directly, bypassing the compilation. Its distance 0.75 comes out
  // unchanged, so stitches that were not newly compiled are not adjusted to the needle.
  addOn.setCommandList(held);
  supplier->insertSecuringStitchesOnDemand(
      record(0), record(1.0), reztest::longParameter(PARI::SEW_SECURING_STITCH_MODE_ON_DEMAND, 2));
  EXPECT_TRUE(processor.compiled.empty());
  EXPECT_EQ(supplier->getCurrentGenerator(), &addOn);
  EXPECT_EQ(addOn.getNextCommand()->getMyXDistanceToNextAbsX(), 0.75);
}

// ---- choosing the generator ----

TEST_F(CommandSupplierTest, SwitchingGeneratorsKeepsOrForgetsTheSavedOne) {
  EXPECT_FALSE(supplier->restoreSavedGenerator()) << "none saved";
  supplier->selectAddOnGenerator();
  // The argument decides about the generator being left: true keeps it as the saved one, false
  // clears the saved one and publishes that.
  supplier->selectRegularGenerator(true);
  EXPECT_EQ(supplier->getSavedGenerator(), &addOn);
  EXPECT_TRUE(callbacks.calls.empty()) << "keeping the saved one sends nothing";

  // The result is false although the generator does change back to addOn, so a caller must not
  // read false as nothing having happened.
  EXPECT_FALSE(supplier->restoreSavedGenerator());
  EXPECT_EQ(supplier->getCurrentGenerator(), &addOn);
  EXPECT_FALSE(supplier->restoreSavedGenerator()) << "saved equals current: nothing changes";
  EXPECT_EQ(supplier->getCurrentGenerator(), &addOn);

  supplier->selectRegularGenerator(false);
  EXPECT_EQ(supplier->getSavedGenerator(), nullptr);
  EXPECT_EQ(supplier->getCurrentGenerator(), &regular);
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"publish 401 0"});
}

TEST_F(CommandSupplierTest, AnAnchorNeedsAGeneratorAndACommand) {
  supplier->selectAddOnGenerator();
  // A null command is refused before it reaches the generator, which therefore still has no
  // anchor.
  EXPECT_FALSE(supplier->setAnchorCommand(TDualLayeredCommandPtr()));
  EXPECT_FALSE(addOn.hasAnchorCommand());
  EXPECT_TRUE(supplier->setAnchorCommand(record(0.5, 2.0)));
  const RcCommandPtr anchor = addOn.getAnchorCommand();
  // The anchor is stored in the processor's form, so it passes through the same conversion: type
  // 10 becomes eSewDualLayered and the limit 4.5 is filled in.
  EXPECT_EQ(anchor->getType(), REZ::eSewDualLayered);
  EXPECT_EQ(anchor->getMyFFY(), 2.0);
  EXPECT_EQ(anchor->getMyMaxX(), 4.5);
}

TEST_F(CommandSupplierTest, TheBackSteppingParameterSwitchesTheRegularGenerator) {
  // The call gets only the parameter's id and reads the value from the processor's control input,
  // which therefore has to be set before each call.
  supplier->applyBackSteppingParameter(PARI::SEW_BACK_STEPPING);
  EXPECT_TRUE(regular.isRegularSewing()) << "no value";
  processor.setControlInput(reztest::boolParameter(PARI::SEW_BACK_STEPPING, true));
  supplier->applyBackSteppingParameter(PARI::SEW_BACK_STEPPING);
  EXPECT_FALSE(regular.isRegularSewing());
  // The combination is restarted only while back stepping is on; the same call after switching it
  // off returns false.
  EXPECT_TRUE(supplier->restartCombinationIfBackStepping());
  EXPECT_EQ(stitchManager.restarts, 1);
  processor.setControlInput(reztest::boolParameter(PARI::SEW_BACK_STEPPING, false));
  supplier->applyBackSteppingParameter(PARI::SEW_BACK_STEPPING);
  // No stitch was taken while stepping back, so there is nothing to restore and the generator
  // returns to regular sewing at once.
  EXPECT_TRUE(regular.isRegularSewing()) << "nothing was stepped back";
  EXPECT_FALSE(supplier->restartCombinationIfBackStepping());
  EXPECT_EQ(callbacks.calls, (std::vector<std::string>{"publish 347 1", "onBackSteppingActive",
                                                       "publish 347 0"}));
}

TEST_F(CommandSupplierTest, BackSteppingOffWhileSewingRegularlyIsNoMisplacedRestore) {
  // Captures the trace before the parameter is applied, since a restore attempted without back
  // stepping would show only as a warning there.
  vyxtest::CTraceCapture trace;
  processor.setControlInput(reztest::boolParameter(PARI::SEW_BACK_STEPPING, false));
  supplier->applyBackSteppingParameter(PARI::SEW_BACK_STEPPING);
  EXPECT_TRUE(regular.isRegularSewing());
  EXPECT_EQ(trace.count("can't startBackSteppingRestoring"), 0U) << "no warning at a plain start";
  EXPECT_TRUE(callbacks.calls.empty()) << "nothing changed, nothing published";
}

TEST_F(CommandSupplierTest, RestartingTakesTheLoadedPatternForANegativeIndex) {
  stitchManager.loadedPatternIndex = 3;
  supplier->restartRegularSewing(-1, true);
  supplier->restartRegularSewing(1, true);
  supplier->restartRegularSewing(-1, false);
  // Three calls but two requests: the first replaces -1 by the loaded index 3, the second keeps
  // its own 1, and the third, with false, asks the processor for no history.
  EXPECT_EQ(processor.historyRequests,
            (std::vector<std::vector<std::int32_t>>{{20, 3, -1, -1}, {20, 1, -1, -1}}));
}

TEST_F(CommandSupplierTest, GeneratorNotificationsReachTheControllerOnlyWhenItListens) {
  // The tie-up generator has an anchor but no stitches, so asking for one ends the run at once and
  // sends the notification through the supplier to the holder's callbacks.
  tieUp.setAnchorCommand(stitch(0, 0, 0));
  (void)tieUp.getNextCommand();
  EXPECT_EQ(callbacks.calls, std::vector<std::string>{"onGeneratorFinished"});
  // The holder stays valid without a receiver. Both the generator's notification and a parameter
  // sent directly must then end there without a call.
  holder.clearItsIUniversalSewingProcessorUserCB();
  (void)tieUp.getNextCommand();
  supplier->sendBoolParameter(PARI::SEW_BACK_STEPPING, true);
  EXPECT_EQ(callbacks.calls.size(), 1U);
}

TEST(CommandSupplierMaking, TheProcessHasOneOverTheProcessGenerators) {
  supplytest::CFreshSupplyState fresh;
  REZ::CUniversalSewingProcessorCB holder;
  // A null stitch manager is accepted here, and the second call returns the supplier already made.
  CRez2003CommandSupplier* const supplier = CRez2003CommandSupplier::getInstance(&holder, nullptr);
  EXPECT_EQ(CRez2003CommandSupplier::getInstance(&holder, nullptr), supplier);
  EXPECT_EQ(supplier->getCurrentGenerator(), &REZ::CSwcCommandSupplier::getInstance());
  EXPECT_EQ(REZ::CSwcCommandSupplierTieUpStitches::getInstance().getCallback(), supplier);
  // The generators outlive the supplier, so destroying it must also clear their callbacks;
  // otherwise they would keep a pointer to a deleted object.
  CRez2003CommandSupplier::destroyInstance();
  // The generators stay for the program's life; they report to nobody now.
  EXPECT_EQ(REZ::CSwcCommandSupplierTieUpStitches::getInstance().getCallback(), nullptr);
  EXPECT_EQ(REZ::CSwcCommandSupplierAddOnStitches::getInstance().getCallback(), nullptr);
  EXPECT_EQ(REZ::CSwcCommandSupplier::getInstance().getCallback(), nullptr);
}

TEST(CommandSupplierMaking, NeedsTheCallbackHolder) {
  supplytest::CFreshSupplyState fresh;
  REZ::CSwcCommandSupplier regular;
  REZ::CSwcCommandSupplierAddOnStitches addOn;
  REZ::CSwcCommandSupplierTieUpStitches tieUp;
  // The supplier is constructed inside the lambda so that the helper can catch the assertion and
  // return its source. The missing holder is what triggers it, since a null stitch manager alone
  // is accepted by getInstance().
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { CRez2003CommandSupplier supplier(nullptr, nullptr, regular, addOn, tieUp); }),
            CRez2003CommandSupplier::kAssertSource);
}

}  // namespace
}  // namespace rez_command_supplier_test
