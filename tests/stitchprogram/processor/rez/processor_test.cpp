/*
 * Drives a processor through its life cycle of setUp(), setCombination() and process(), then
 * reset() or a replacement, and checks what each step reports when it is called in or out of
 * order. The fixture's load() runs the regular sequence; tests of a refusal call the steps one by
 * one and stop early. Results are read from the processor's state, the error reports and the
 * recorded calls. These records grow through a test until forgetCalls() empties them, so many
 * expected lists include the calls of earlier steps.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "support/assertion_catcher.h"

namespace processor_test {
namespace {

using reztest::CProcessorFixture;
using reztest::newRealCombination;
using reztest::newSimpleCombination;
using Calls = std::vector<std::string>;

// Only the errors of the reports (the model adds missing defaults with
// warnings).
Calls errorsOf(const Calls& reports) {
  // Goes by the prefix: rfind with position 0 can match only at the start, so "error 25 ..." is
  // kept, while a text with "error" further inside is dropped.
  Calls errors;
  for (const std::string& report : reports) {
    if (report.rfind("error", 0) == 0) errors.push_back(report);
  }
  return errors;
}

// Adds nothing to the fixture. It gives these tests their own group name, and each test starts
// with a fresh processor and empty records.
class ProcessorLifeCycle : public CProcessorFixture {};

TEST_F(ProcessorLifeCycle, ASetUpCombinationIsProcessed) {
  ASSERT_TRUE(load(newSimpleCombination()));
  EXPECT_TRUE(processor.isSetUp());
  EXPECT_TRUE(processor.isInitialized());
  EXPECT_TRUE(processor.isProcessed());
  EXPECT_EQ(processor.getLastPatternIndex(), 0);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  // Handing over the combination makes no listener call, so only the first and last steps of
  // load() appear.
  EXPECT_EQ(listener.calls, (Calls{"onSetUp", "onProcessed true"}));
  EXPECT_EQ(errorsOf(reports()), Calls{});
}

TEST_F(ProcessorLifeCycle, SetUpTellsTheMachineIdsToLeaveBeforeTheTablesAreRebuilt) {
  processor.setUp(false);
  EXPECT_EQ(inputs.of(PARI::SEW_MODE_IS_COMBINATION), Calls{"enterScope"});
  EXPECT_EQ(outputs.of(PARI::SEW_SNAPSHOT_MODE), Calls{"enterScope"});
  // The second setup must let the ids leave before they enter again. An observer that counts
  // scopes would otherwise see two entries and no exit. The lists below still contain the first
  // setup's call.
  processor.setUp(true);
  EXPECT_EQ(inputs.of(PARI::SEW_MODE_IS_COMBINATION),
            (Calls{"enterScope", "exitScope", "enterScope"}));
  EXPECT_EQ(outputs.of(PARI::SEW_RANGE_SEWABLE), (Calls{"enterScope", "exitScope", "enterScope"}));
  // Follows the argument of setUp(): true switches the observation of breaks on.
  EXPECT_TRUE(processor.isBreakObservationActive());
  EXPECT_EQ(listener.calls, (Calls{"onSetUp", "onSetUp"}));
}

TEST_F(ProcessorLifeCycle, SetUpAddsTheBuiltInStateOutputsTheFactoryLacks) {
  processor.setUp(false);
  const PARI::TParameterConstPtr sewable =
      processor.getMachineStateOutput(PARI::SEW_RANGE_SEWABLE);
  ASSERT_FALSE(sewable.isNull());
  EXPECT_FLOAT_EQ(sewable->getMin()->getFloat(), -10000.0F);
  EXPECT_FLOAT_EQ(sewable->getMax()->getFloat(), 10000.0F);
  const PARI::TParameterConstPtr snapshot =
      processor.getMachineStateOutput(PARI::SEW_SNAPSHOT_MODE);
  ASSERT_FALSE(snapshot.isNull());
  // The snapshot flag starts as false in the TEMP layer, so a freshly set up processor is not in
  // snapshot mode.
  EXPECT_FALSE(snapshot->getValue(PARI::TEMP, true)->getBool());
}

TEST_F(ProcessorLifeCycle, ACombinationWithoutPatternsIsNone) {
  processor.setUp(false);
  // An empty combination is turned down and not kept, so the processor is left as if none had been
  // given, and process() answers with error 25.
  EXPECT_FALSE(processor.setCombination(newRealCombination({})));
  EXPECT_TRUE(processor.getCombination().isNull());
  EXPECT_FALSE(processor.isInitialized());
  EXPECT_FALSE(processor.process(false));
  EXPECT_EQ(reports(), Calls{"error 25 CProcessor::process()"});
}

TEST_F(ProcessorLifeCycle, ACombinationBeforeSetUpIsRefused) {
  EXPECT_FALSE(processor.setCombination(newSimpleCombination()));
  EXPECT_TRUE(processor.getCombination().isNull());
  // The report names initialize(), which setCombination() reaches on its way. The warnings about
  // added defaults are filtered out here.
  EXPECT_EQ(errorsOf(reports()), Calls{"error 24 CProcessor::initialize()"});
}

TEST_F(ProcessorLifeCycle, ProcessingBeforeACombinationIsRefusedAndTold) {
  processor.setUp(false);
  forgetCalls();
  EXPECT_FALSE(processor.process(false));
  EXPECT_EQ(reports(), Calls{"error 25 CProcessor::process()"});
  EXPECT_EQ(listener.calls, Calls{"onProcessed false"});
  PARI::CParamIdKeySet keys;
  // The key is put in beforehand to show that the refused requests do not leave old content
  // behind: the set goes from one key to none.
  keys.insert(1);
  EXPECT_FALSE(processor.acquireControlInputKeys(keys));
  EXPECT_FALSE(processor.acquireStateOutputKeys(keys));
  EXPECT_TRUE(keys.isEmpty());
  // The list starts with the report of process() again, because the reports have not been cleared
  // since.
  EXPECT_EQ(reports(), (Calls{"error 25 CProcessor::process()",
                              "error 25 CProcessor::acquireControlInputKeys()",
                              "error 25 CProcessor::acquireStateOutputKeys()"}));
}

TEST_F(ProcessorLifeCycle, RequestsBeforeProcessingAreRefused) {
  processor.setUp(false);
  ASSERT_TRUE(processor.setCombination(newSimpleCombination()));
  forgetCalls();
  // A refused rewind is reported and also told to the listener as false, whereas a refused
  // clearParameterLayer() is only reported. The rewind's text starts with the combination's title,
  // "C".
  EXPECT_FALSE(processor.rewind(-1, -1, -1, false));
  EXPECT_FALSE(processor.clearParameterLayer(0, -1, PARI::TEMP, -1));
  EXPECT_EQ(reports(), (Calls{"error 26 C || CProcessor::rewind()   ",
                              "error 26 CProcessor::clearParameterLayer()"}));
  EXPECT_EQ(listener.calls, Calls{"onRewound false"});
}

TEST_F(ProcessorLifeCycle, ARewindWithoutACombinationIsRefusedSilently) {
  processor.setUp(false);
  forgetCalls();
  // Differs from the rewind before processing: with no combination at all there is neither a
  // report nor a listener call, only the false result.
  EXPECT_FALSE(processor.rewind(0, 0, 0, false));
  EXPECT_EQ(reports(), Calls{});
  EXPECT_EQ(listener.calls, Calls{});
}

TEST_F(ProcessorLifeCycle, ATreeThatCannotBeProcessedIsRefused) {
  const REZ::TElementPtr combination = newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}}}});
  processor.setUp(false);
  ASSERT_TRUE(processor.setCombination(combination));
  // A segment of one action cannot be sewn.
  const REZ::TElementPtr segment = combination->getChild(0)->getChild(0);
  // Taken out after the handover, so that process() and not setCombination() meets the segment
  // with one action. The processor holds the same tree, so the change is visible to it.
  segment->removeChild(segment->getChild(1));
  forgetCalls();
  EXPECT_FALSE(processor.process(false));
  EXPECT_FALSE(processor.isProcessed());
  const Calls errors = errorsOf(reports());
  ASSERT_FALSE(errors.empty());
  // Only the last error is compared. The failing parts may report their own errors first, and the
  // processor's report closes the list.
  EXPECT_EQ(errors.back(), "error 7 C || CProcessor::process()   ");
  EXPECT_EQ(listener.calls, Calls{"onProcessed false"});
}

// The single-mode sewing modes a combination must not carry when it is sewn
// as a combination, in the order they are tested.
struct SModeCase {
  std::vector<std::int32_t> carried;
  const char* report;
};

TEST_F(ProcessorLifeCycle, InCombinationModeASingleModeSewingModeIsRefused) {
  // The first two rows carry two modes each, and the expected report names the first of them. This
  // pins the order of the tests: LMS before manual, manual before the stitch counter. The last row
  // carries none and has to succeed.
  const std::array<SModeCase, 4> cases{{
      {{PARI::SEW_LMS_IS_ACTIVE, PARI::SEW_MANUAL_IS_ACTIVE},
       "error 29 C || Combination has LMS-Mode included   "},
      {{PARI::SEW_MANUAL_IS_ACTIVE, PARI::SEW_STITCH_COUNTER_IS_ACTIVE},
       "error 29 C || Combination has Manual-Mode included   "},
      {{PARI::SEW_STITCH_COUNTER_IS_ACTIVE},
       "error 29 C || Combination has StitchCounter-Mode included   "},
      {{}, nullptr},
  }};
  for (const SModeCase& mode : cases) {
    // The combination refuses such modes itself when it is handed over in
    // combination mode; the processor sees them when the mode changes after.
    const REZ::TElementPtr combination = newSimpleCombination();
    for (const std::int32_t id : mode.carried) {
      combination->setProperty(reztest::boolParameter(id, true));
    }
    processor.setUp(false);
    ASSERT_TRUE(processor.setCombination(combination));
    ASSERT_TRUE(setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 1.0F));
    forgetCalls();
    // A null report marks the row that must be processed, so one line covers both outcomes.
    EXPECT_EQ(processor.process(false), mode.report == nullptr);
    EXPECT_EQ(errorsOf(reports()), mode.report == nullptr ? Calls{} : Calls{mode.report});
    // Outside combination mode none of them is tested.
    ASSERT_TRUE(setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 0.0F));
    forgetCalls();
    // The same combination with the same modes now passes, which shows that the refusal hangs on
    // the combination mode and not on the tree, and that a refused process() can be repeated.
    EXPECT_TRUE(processor.process(false));
    EXPECT_EQ(errorsOf(reports()), Calls{});
  }
}

TEST_F(ProcessorLifeCycle, AResetEndsTheProcessingOnce) {
  ASSERT_TRUE(load(newSimpleCombination()));
  forgetCalls();
  processor.reset();
  EXPECT_FALSE(processor.isProcessed());
  EXPECT_TRUE(processor.isInitialized());
  // The second reset finds nothing processed and stays silent, so "onReset" is recorded once. The
  // combination survives both, which is why process() works again without a new handover.
  processor.reset();
  EXPECT_EQ(listener.calls, Calls{"onReset"});
  EXPECT_EQ(reports(), Calls{});
  EXPECT_TRUE(processor.process(false));
}

TEST_F(ProcessorLifeCycle, ObserversAreKeptOnceAndListenersAsOftenAsAdded) {
  // The fixture's constructor has already registered all three, so these are second registrations.
  // The observers still hear each call once, while the listener hears it twice.
  processor.addControlInputObserver(&inputs);
  processor.addStateOutputObserver(&outputs);
  processor.addStitchListener(&listener);
  processor.setUp(false);
  EXPECT_EQ(inputs.of(PARI::SEW_MODE_IS_COMBINATION), Calls{"enterScope"});
  EXPECT_EQ(outputs.of(PARI::SEW_SNAPSHOT_MODE), Calls{"enterScope"});
  EXPECT_EQ(listener.calls, (Calls{"onSetUp", "onSetUp"}));
  // One removal takes away one of the listener's two registrations, so it still hears the next
  // setup once. The fixture's destructor removes the other. For the observer a single removal is
  // enough.
  processor.removeStitchListener(&listener);
  processor.removeControlInputObserver(&inputs);
  forgetCalls();
  processor.setUp(false);
  EXPECT_EQ(listener.calls, Calls{"onSetUp"});
  EXPECT_EQ(inputs.calls, Calls{});
}

TEST_F(ProcessorLifeCycle, ANewCombinationReplacesTheOldOne) {
  ASSERT_TRUE(load(newSimpleCombination()));
  const REZ::TElementPtr next = newRealCombination(
      {{{{0.0F, 0.0F}, {1.0F, 1.0F}}}, {{{0.0F, 0.0F}, {1.0F, 1.0F}}}});
  ASSERT_TRUE(processor.setCombination(next));
  // The handover alone drops the processed state, so process() has to run again before the new
  // combination can be used.
  EXPECT_FALSE(processor.isProcessed());
  EXPECT_EQ(processor.getCombination().get(), next.get());
  EXPECT_EQ(processor.getLastPatternIndex(), 1);
  // A null pointer lets the combination go and answers false, as for a refused one. The last
  // pattern index falls from 1, for two patterns, to -1.
  EXPECT_FALSE(processor.setCombination(REZ::TElementPtr()));
  EXPECT_TRUE(processor.getCombination().isNull());
  EXPECT_EQ(processor.getLastPatternIndex(), -1);
}

TEST_F(ProcessorLifeCycle, TheWithdrawnSewCommandsAnswerNothing) {
  EXPECT_FALSE(processor.getSewCommand(0, 0, 0));
  // Has to exist before the call below, because the test expects the failed assertion to arrive as
  // an exception that it can check.
  vyxtest::CAssertionCatcher catcher;
  EXPECT_THROW(processor.getSewCommandUpdate(), vyxtest::CAssertionReport);
}

}  // namespace
}  // namespace processor_test
