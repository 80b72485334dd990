/*
 * Checks how the processor looks up, writes, clears and announces parameters, both in its machine
 * tables and in the tree of a loaded combination. Recorders in the shared fixture note what
 * observers of inputs and outputs are told, and a watcher on a link notes what the link itself
 * tells. Tests therefore arrange their state first, empty the recorders, make the call and then
 * compare both the value and the list of calls. The fixtures build on each other's idea of a fixed
 * starting state: a bare machine for writes, a tree with layered speeds for clearing, and two
 * differing patterns for changes of scope.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "stitchprogram/processor/rez/processor_test_support.h"
#include "support/trace_capture.h"

namespace processor_parameters_test {
namespace {

using reztest::boolParameter;
using reztest::CProcessorFixture;
using reztest::floatParameter;
using reztest::longParameter;
using reztest::newRealCombination;
using reztest::pointerTo;
using Calls = std::vector<std::string>;

// Every id a link tells its observers, in order.
class CLinkWatcher final : public REZ::IControlLinkObserver {
 public:
  // The cast lets the recorded ids be compared directly with the signed parameter ids the tests
  // use.
  void onControlLinkChanged(std::uint32_t parameterId) override {
    ids.push_back(static_cast<std::int32_t>(parameterId));
  }
  std::vector<std::int32_t> ids;
};

// The effective TEMP value of a parameter, NaN without one.
double temporary(const PARI::TParameterConstPtr& parameter) {
  // NaN equals no number, not even itself, so a missing parameter or value fails an equality check
  // instead of crashing on a null pointer.
  if (parameter.isNull()) return std::nan("");
  // With true the lookup falls through empty layers: TEMP first, then USER, then DEFAULT. With
  // TEMP 500, USER 600 and default 700, clearing TEMP makes this 600, and clearing USER as well
  // makes it 700.
  const PARI::CVariant* const value = parameter->getValue(PARI::TEMP, true);
  return value == nullptr || value->isNull() ? std::nan("") : value->getDouble();
}

// A combination of one pattern with two segments of two stitches.
REZ::TElementPtr twoSegments() {
  // The segments differ in the sign of their X step; their actions carry no links of their own.
  return newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}}, {{0.0F, 0.0F}, {-1.0F, 1.0F}}}});
}

REZ::TElementPtr segmentOf(const REZ::TElementPtr& combination, std::int32_t pattern,
                           std::int32_t segment) {
  // Both indexes must exist in the tree, as the result of the first step is used unchecked.
  return combination->getChild(pattern)->getChild(segment);
}

// Adds nothing to the shared fixture; it is there to group tests that read, and tests choose
// themselves between setUp and load.
class ProcessorLookups : public CProcessorFixture {};

// With no tree loaded a lookup ends in the machine tables. An id they do not hold, such as the
// pattern type, gives a null parameter rather than a default.
TEST_F(ProcessorLookups, WithoutAnElementTheMachineTablesAnswer) {
  processor.setUp(false);
  double min = 0.0;
  double max = 0.0;
  processor.getMachineRangeX(min, max);
  EXPECT_DOUBLE_EQ(min, -4.5);
  EXPECT_DOUBLE_EQ(max, 4.5);
  EXPECT_EQ(temporary(processor.getControlInput(PARI::VYX_FADE_DISTANCE_TO_STOP, false)), 3.0);
  EXPECT_FALSE(processor.getStateOutput(PARI::SEW_ELEMENT_PATTERN_INDEX).isNull());
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_PATTERN_TYPE, false).isNull());
}

// The tables are filled by setUp, so before it there is no range to read and the wide limits of
// 10000 either way stand in.
TEST_F(ProcessorLookups, BeforeSetUpTheMachineRangeIsUnlimited) {
  double min = 0.0;
  double max = 0.0;
  processor.getMachineRangeX(min, max);
  EXPECT_DOUBLE_EQ(min, -10000.0);
  EXPECT_DOUBLE_EQ(max, 10000.0);
}

// The combination mode follows a machine input written from outside, while the snapshot mode is
// switched by its own pair of calls.
TEST_F(ProcessorLookups, TheModesFollowTheirParameters) {
  processor.setUp(false);
  EXPECT_FALSE(processor.isCombinationMode());
  ASSERT_TRUE(setMachineValue(PARI::SEW_MODE_IS_COMBINATION, 1.0F));
  EXPECT_TRUE(processor.isCombinationMode());
  EXPECT_FALSE(processor.isInSnapshotMode());
  processor.enterSnapshotMode();
  EXPECT_TRUE(processor.isInSnapshotMode());
  processor.leaveSnapshotMode();
  EXPECT_FALSE(processor.isInSnapshotMode());
}

// The three numbers after the id choose pattern, segment and action, and -1 leaves a level out.
// The lookup does not climb: the action in the second segment gets null although its segment has
// the speed. A pattern index past the end, such as 3, gives null too.
TEST_F(ProcessorLookups, TheAddressedFormsReadTheElementsOwnLinksOnly) {
  const REZ::TElementPtr combination = twoSegments();
  // Only the second segment gets the speed, so the first one serves as the counterexample.
  segmentOf(combination, 0, 1)->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(load(combination));
  EXPECT_EQ(temporary(processor.getControlInput(PARI::SEW_MAX_SPEED, 0, 1, -1, false)), 700.0);
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_MAX_SPEED, 0, 1, 0, false).isNull())
      << "the action has no own link";
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_MAX_SPEED, 0, 0, -1, false).isNull());
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_MACHINE_RANGE_X, -1, -1, -1, false).isNull())
      << "the combination's copies of the machine links are not its own";
  EXPECT_TRUE(processor.getControlInput(PARI::SEW_MAX_SPEED, 3, 0, -1, false).isNull());
}

TEST_F(ProcessorLookups, TheKeysAreTheTreesAndTheMachines) {
  const REZ::TElementPtr combination = twoSegments();
  segmentOf(combination, 0, 1)->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(load(combination));
  PARI::CParamIdKeySet keys;
  ASSERT_TRUE(processor.acquireControlInputKeys(keys));
  EXPECT_TRUE(keys.contains(PARI::SEW_MAX_SPEED));
  EXPECT_FALSE(keys.contains(PARI::SEW_MODE_IS_COMBINATION));
  // The same set is passed again without emptying it. The speed from the tree is gone afterwards,
  // so the call replaces the contents instead of adding to them.
  processor.acquireMachineControlInputKeys(keys);
  EXPECT_TRUE(keys.contains(PARI::SEW_MODE_IS_COMBINATION));
  EXPECT_FALSE(keys.contains(PARI::SEW_MAX_SPEED));
  processor.acquireMachineStateOutputKeys(keys);
  EXPECT_TRUE(keys.contains(PARI::SEW_SNAPSHOT_MODE));
}

// ---- writing values and ranges ----

class ProcessorWrites : public CProcessorFixture {
 protected:
  // The link exists only after setUp, so the order is fixed: set up, find, watch. The records are
  // emptied last, so that tests do not count what the setup told.
  ProcessorWrites() {
    processor.setUp(false);
    link = processor.findMachineControlInput(PARI::VYX_FADE_DISTANCE_TO_STOP);
    link->addControlLinkObserver(&watcher);
    forgetCalls();
  }
  // The link is shared and may outlive the fixture, while the watcher is a plain member. It must
  // be taken off here, before the members are destroyed, or the link would keep a dangling
  // pointer.
  ~ProcessorWrites() override { link->removeControlLinkObserver(&watcher); }

  // Read access to the parameter behind the link; the tests change it through the link or the
  // processor.
  const PARI::CParameter& own() const { return *link->getParameter(); }

  REZ::TOperandPtr link;
  CLinkWatcher watcher;
};

// One write and its outcome: the effective value, the default below it, and whether both kinds of
// observer are told.
struct SWriteCase {
  std::int32_t value;
  bool force;
  std::int32_t layer;
  double temp;
  double defaultValue;
  bool told;
};

// A write to TEMP is dropped when the effective value is already the same, unless it is forced. A
// write to DEFAULT goes through even with an equal value, as the fourth case shows. In the last
// case the effective value becomes 6 too, because no TEMP value covers the new default.
TEST_F(ProcessorWrites, AValueIsWrittenWhenItDiffersOrIsForcedAndDefaultAlways) {
  // The link holds 3 (its factory value) before each case.
  const std::array<SWriteCase, 5> cases{{
      {5, false, PARI::TEMP, 5.0, 3.0, true},
      {3, false, PARI::TEMP, 3.0, 3.0, false},
      {3, true, PARI::TEMP, 3.0, 3.0, true},
      {3, false, PARI::DEFAULT, 3.0, 3.0, true},
      {6, false, PARI::DEFAULT, 6.0, 6.0, true},
  }};
  for (const SWriteCase& write : cases) {
    // Undoes the previous case on the parameter itself; the records are emptied afterwards, so
    // that the counts below belong to this case alone.
    link->getParameter()->clearLayer(PARI::TEMP);
    link->getParameter()->setDefault(new PARI::CVariant(std::int32_t{3}));
    forgetCalls();
    watcher.ids.clear();
    EXPECT_TRUE(processor.setControlLinkValue(
        longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, write.value), true, true, write.force,
        write.layer));
    EXPECT_EQ(own().getValue(PARI::TEMP, true)->getDouble(), write.temp);
    EXPECT_EQ(own().getValue(PARI::DEFAULT, false)->getDouble(), write.defaultValue);
    EXPECT_EQ(inputs.of(PARI::VYX_FADE_DISTANCE_TO_STOP),
              write.told ? Calls{"changeValue"} : Calls{});
    // The watcher on the link and the observer of the inputs must agree here, since both notify
    // flags are set.
    EXPECT_EQ(watcher.ids.size(), write.told ? 1u : 0u);
  }
}

// The first flag is for the processor's observers, the second for the observers of the link. The
// values 7 and 8 differ from the one before, so a missing call is due to the flag and not to an
// unchanged value.
TEST_F(ProcessorWrites, TheNotifyFlagsChooseWhoIsTold) {
  EXPECT_TRUE(processor.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 7),
                                            false, true, false, PARI::TEMP));
  EXPECT_EQ(inputs.calls, Calls{});
  // One id in the list: the observers of the link are told once, with the id of the written
  // parameter.
  EXPECT_EQ(watcher.ids, std::vector<std::int32_t>{PARI::VYX_FADE_DISTANCE_TO_STOP});
  EXPECT_TRUE(processor.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 8),
                                            true, false, false, PARI::TEMP));
  EXPECT_EQ(inputs.of(PARI::VYX_FADE_DISTANCE_TO_STOP), Calls{"changeValue"});
  EXPECT_EQ(watcher.ids.size(), 1u);
}

// Snapshot mode silences the processor's observers, although both flags ask for them. The value
// and the range are still written, and the link tells its watcher twice.
TEST_F(ProcessorWrites, WhileTheObserversAreSilentOnlyTheLinkIsTold) {
  processor.enterSnapshotMode();
  EXPECT_TRUE(processor.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 7),
                                            true, true, false, PARI::TEMP));
  EXPECT_TRUE(processor.setControlLinkRange(
      longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 7, 1, 9), true, true, false));
  EXPECT_EQ(inputs.calls, Calls{});
  EXPECT_EQ(watcher.ids.size(), 2u);
  processor.leaveSnapshotMode();
  EXPECT_TRUE(processor.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 2),
                                            true, true, false, PARI::TEMP));
  // The whole list is compared, so it also shows that the calls held back during the snapshot are
  // not delivered later.
  EXPECT_EQ(inputs.calls, Calls{"changeValue " + std::to_string(PARI::VYX_FADE_DISTANCE_TO_STOP)});
}

// No tree is loaded and the machine tables have no maximum speed, so there is nothing to write to.
// Such a call, like one with a null parameter, returns false and leaves no error report.
TEST_F(ProcessorWrites, UnknownIdsAndOtherTypesAreRefusedWithoutAReport) {
  EXPECT_FALSE(processor.setControlLinkValue(PARI::TParameterPtr(), true, true, false, PARI::TEMP));
  EXPECT_FALSE(processor.setControlLinkValue(longParameter(PARI::SEW_MAX_SPEED, 3), true, true,
                                             false, PARI::TEMP));
  EXPECT_FALSE(processor.setControlLinkRange(longParameter(PARI::SEW_MAX_SPEED, 3, 0, 5), true,
                                             true, false));
  EXPECT_FALSE(processor.setStateOutputValue(longParameter(PARI::SEW_MAX_SPEED, 3), true, true));
  EXPECT_EQ(reports(), Calls{});
  EXPECT_EQ(inputs.calls, Calls{});
}

// A value is needed on both sides, the new parameter and the one in the link, and a separate trace
// line tells which is missing. Force is set in both calls and does not get round this.
TEST_F(ProcessorWrites, AMissingValueIsRefusedWithATraceLine) {
  vyxtest::CTraceCapture trace;
  const PARI::TParameterPtr empty(new PARI::CParameter(PARI::VYX_FADE_DISTANCE_TO_STOP));
  EXPECT_FALSE(processor.setControlLinkValue(empty, true, true, true, PARI::TEMP));
  // The texts are compared word for word, so a change of their wording in the processor has to be
  // made here as well.
  EXPECT_EQ(trace.count("CProcessor::setControlLinkValue( VYX_FADE_DISTANCE_TO_STOP ) auf dem "
                        "neuen Parameter ist der pVariant == 0"),
            1u);
  // The link holds nothing but its default at this point, so removing it leaves no layer to read
  // from.
  link->getParameter()->setDefault(nullptr);
  EXPECT_FALSE(processor.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 4),
                                             true, true, true, PARI::TEMP));
  EXPECT_EQ(trace.count("CProcessor::setControlLinkValue( VYX_FADE_DISTANCE_TO_STOP ) auf dem "
                        "alten Parameter ist der pVariant == 0"),
            1u);
  EXPECT_EQ(inputs.calls, Calls{});
  EXPECT_TRUE(watcher.ids.empty());
}

// The link starts with the limits 0 to 10. Writing the same limits does nothing, forcing them
// tells the observers, and 2 to 5 differs and is told without force.
TEST_F(ProcessorWrites, ARangeIsWrittenWhenALimitDiffersOrItIsForced) {
  EXPECT_TRUE(processor.setControlLinkRange(
      longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 0, 0, 10), true, true, false));
  EXPECT_EQ(inputs.calls, Calls{});
  EXPECT_TRUE(watcher.ids.empty());
  EXPECT_TRUE(processor.setControlLinkRange(
      longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 0, 0, 10), true, true, true));
  EXPECT_EQ(inputs.of(PARI::VYX_FADE_DISTANCE_TO_STOP), Calls{"changeRange"});
  EXPECT_TRUE(processor.setControlLinkRange(
      longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 0, 2, 5), true, true, false));
  EXPECT_EQ(own().getMin()->getLong(), 2);
  EXPECT_EQ(own().getMax()->getLong(), 5);
  EXPECT_EQ(inputs.of(PARI::VYX_FADE_DISTANCE_TO_STOP), (Calls{"changeRange", "changeRange"}));
  // Two for the link as well: the forced write and the changed one, but not the first.
  EXPECT_EQ(watcher.ids.size(), 2u);
}

// A parameter made with a value alone has no limits to copy. The write is refused even when
// forced, and the old maximum of 10 stays.
TEST_F(ProcessorWrites, ARangeWithoutItsLimitsIsRefusedWithATraceLine) {
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(processor.setControlLinkRange(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 4),
                                             true, true, true));
  EXPECT_EQ(trace.count("CProcessor::setControlLinkRange( VYX_FADE_DISTANCE_TO_STOP )"), 1u);
  EXPECT_EQ(own().getMax()->getLong(), 10);
  EXPECT_EQ(inputs.calls, Calls{});
}

// Narrowing the limits to 0 to 20 pulls the value of 40 down to 20. The value of 0 that comes with
// the new limits is not taken over.
TEST_F(ProcessorWrites, AStateOutputTakesNewLimitsAndKeepsItsValueInThem) {
  const REZ::TOperandPtr index = processor.findMachineStateOutput(PARI::SEW_ELEMENT_PATTERN_INDEX);
  index->getParameter()->setTempLong(40);
  EXPECT_TRUE(processor.setStateOutput(longParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 0, 0, 20),
                                       true, true));
  EXPECT_EQ(index->getParameter()->getMax()->getLong(), 20);
  EXPECT_EQ(temporary(index->getParameter()), 20.0);
  // The value moved together with the limits, yet the observers hear of the range alone.
  EXPECT_EQ(outputs.of(PARI::SEW_ELEMENT_PATTERN_INDEX), Calls{"changeRange"});
  // Equal to the limited value, so this write succeeds without a call. The write of 7 below is the
  // one that adds changeValue.
  EXPECT_TRUE(processor.setStateOutputValue(longParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 20),
                                            true, true));
  EXPECT_TRUE(processor.setStateOutputValue(longParameter(PARI::SEW_ELEMENT_PATTERN_INDEX, 7),
                                            true, true));
  EXPECT_EQ(temporary(index->getParameter()), 7.0);
  EXPECT_EQ(outputs.of(PARI::SEW_ELEMENT_PATTERN_INDEX), (Calls{"changeRange", "changeValue"}));
}

// After the reset the TEMP value of 6 gives way to the default 3, and the overridden maximum of 8
// to the original 10.
TEST_F(ProcessorWrites, ResettingTheMachineTablesClearsTempUserAndLimits) {
  own();
  link->getParameter()->setTempLong(6);
  link->getParameter()->setMaxOverride(new PARI::CVariant(std::int32_t{8}));
  processor.resetControlInputs();
  EXPECT_EQ(temporary(link->getParameter()), 3.0);
  EXPECT_EQ(own().getMax()->getLong(), 10);
  EXPECT_EQ(inputs.of(PARI::VYX_FADE_DISTANCE_TO_STOP), Calls{"changeValue"});
  // An input the test did not touch is announced too, so observers can expect a call for it
  // whether or not its value changed.
  EXPECT_EQ(inputs.of(PARI::SEW_MODE_IS_COMBINATION), Calls{"changeValue"});
  processor.resetStateOutputs();
  EXPECT_EQ(outputs.of(PARI::SEW_SNAPSHOT_MODE), Calls{"changeValue"});
}

// ---- the sewable range ----

TEST_F(ProcessorLookups, TheSewableRangeIsTheIntersectionOfMachineAndRestrictedRange) {
  ASSERT_TRUE(load(reztest::newSimpleCombination()));
  // Loading tells observers as well; emptying the records here makes the single changeRange calls
  // below countable.
  forgetCalls();
  // The processor watches the restricted range once it has processed.
  EXPECT_TRUE(processor.setControlLinkRange(
      floatParameter(PARI::SEW_RESTRICTED_RANGE_X, 0.0F, -3.0F, 5.0F), true, true, false));
  double min = 0.0;
  double max = 0.0;
  processor.getSewableRange(min, max);
  EXPECT_DOUBLE_EQ(min, -3.0);
  EXPECT_DOUBLE_EQ(max, 4.5);
  // The same limits are published as a state output, held as floats and therefore compared as
  // floats.
  const PARI::TParameterPtr sewable = processor.getStateOutput(PARI::SEW_RANGE_SEWABLE);
  EXPECT_FLOAT_EQ(sewable->getMin()->getFloat(), -3.0F);
  EXPECT_FLOAT_EQ(sewable->getMax()->getFloat(), 4.5F);
  EXPECT_EQ(outputs.of(PARI::SEW_RANGE_SEWABLE), Calls{"changeRange"});
  EXPECT_EQ(inputs.of(PARI::SEW_RESTRICTED_RANGE_X), Calls{"changeRange"});

  // Without the restricted range in the table the intersection has one operand left. The doubles
  // are not reset in between, so the call has to write both.
  processor.getMachineControlInputs().erase(PARI::SEW_RESTRICTED_RANGE_X);
  processor.getSewableRange(min, max);
  EXPECT_DOUBLE_EQ(min, -4.5) << "the machine range alone";
  EXPECT_DOUBLE_EQ(max, 4.5);
}

// ---- the notifier the tree writes back through ----

TEST_F(ProcessorWrites, TheNotifierForwardsToTheWriters) {
  REZ::IParameterNotifier& notifier = *processor.getParameterNotifier();
  EXPECT_TRUE(notifier.setControlLinkTempValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 5),
                                               true, false, -1, -1, -1));
  EXPECT_EQ(temporary(link->getParameter()), 5.0);
  // Writes the default below the TEMP value of 5 and asks to tell nobody, so it adds no call to
  // the lists compared further down.
  EXPECT_TRUE(notifier.setControlLinkValue(longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 4),
                                           false, false, -1, -1, -1, PARI::DEFAULT));
  EXPECT_EQ(own().getValue(PARI::DEFAULT, false)->getLong(), 4);
  EXPECT_TRUE(notifier.setControlLinkRange(
      longParameter(PARI::VYX_FADE_DISTANCE_TO_STOP, 4, 1, 6), true, false, -1, -1, -1));
  EXPECT_EQ(own().getMax()->getLong(), 6);
  EXPECT_TRUE(notifier.updateStateOutput(longParameter(PARI::SEW_ELEMENT_ACTION_INDEX, 3), true,
                                         true, -1, -1, -1));
  // Announces the output without writing it, which accounts for the second changeValue on the
  // action index.
  notifier.notifyParameterChanged(PARI::SEW_ELEMENT_ACTION_INDEX);
  EXPECT_EQ(inputs.of(PARI::VYX_FADE_DISTANCE_TO_STOP), (Calls{"changeValue", "changeRange"}));
  EXPECT_EQ(outputs.of(PARI::SEW_ELEMENT_ACTION_INDEX), (Calls{"changeValue", "changeValue"}));
  EXPECT_TRUE(watcher.ids.empty()) << "none of the calls asked to tell the link";
}

// Given a pattern and a segment, the notifier writes that segment's own link. It does not create
// one: the first segment has none, so the same write is refused there.
TEST_F(ProcessorLookups, TheNotifierWritesAnAddressedElementsOwnLink) {
  const REZ::TElementPtr combination = twoSegments();
  segmentOf(combination, 0, 1)->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700));
  ASSERT_TRUE(load(combination));
  forgetCalls();
  REZ::IParameterNotifier& notifier = *processor.getParameterNotifier();
  EXPECT_TRUE(notifier.setControlLinkTempValue(longParameter(PARI::SEW_MAX_SPEED, 500), false,
                                               false, 0, 1, -1));
  // Read back through the processor, which shows that lookup and notifier reach the same link.
  EXPECT_EQ(temporary(processor.getControlInput(PARI::SEW_MAX_SPEED, 0, 1, -1, false)), 500.0);
  EXPECT_FALSE(notifier.setControlLinkTempValue(longParameter(PARI::SEW_MAX_SPEED, 500), false,
                                                false, 0, 0, -1))
      << "the first segment has no own link";
  EXPECT_EQ(inputs.calls, Calls{}) << "the addressed form tells no observer";
}

// ---- parameter layers ----

class ProcessorLayers : public CProcessorFixture {
 protected:
  // Both segments limit the speed (TEMP 500 over USER 600 over 700); the
  // combination is turned by 30 degrees for now.
  bool loadSpeeds(bool combinationMode) {
    // The segments get separate parameters, so that clearing one cannot change the other.
    for (std::int32_t index = 0; index < 2; ++index) {
      const PARI::TParameterPtr speed = longParameter(PARI::SEW_MAX_SPEED, 700, 0, 1000);
      speed->setUserLong(600);
      speed->setTempLong(500);
      segmentOf(combination, 0, index)->setProperty(speed);
    }
    const PARI::TParameterPtr angle =
        floatParameter(PARI::SEW_COMBINATION_ORIENTATION_ANGLE, 0.0F, 0.0F, 360.0F);
    angle->setTempFloat(30.0F);
    combination->setProperty(angle);
    // The properties must be in the tree before this, because loading processes it. The result is
    // returned so that the test itself can stop on a failure.
    const bool loaded = load(combination, combinationMode);
    forgetCalls();
    return loaded;
  }
  double speed(std::int32_t segment) {
    // Asks for the segment's own link, so a value from the machine or from another level cannot
    // hide a change.
    return temporary(processor.getControlInput(PARI::SEW_MAX_SPEED, 0, segment, -1, false));
  }
  double angle() {
    // Reads the tree directly. The changes made through the processor show up here because it
    // works on this same tree.
    return temporary(combination->getProperty(PARI::SEW_COMBINATION_ORIENTATION_ANGLE));
  }

  // Built before loadSpeeds runs and separately for each test, so a cleared layer does not carry
  // over.
  const REZ::TElementPtr combination = twoSegments();
};

// Clearing TEMP on the second segment uncovers USER, 600. Clearing USER with segment -1 then
// reaches the whole pattern: the second segment falls to 700, while the first still shows 500,
// because its TEMP value lies on top.
TEST_F(ProcessorLayers, ASegmentIsClearedAloneAndAPatternWithAllItsSegments) {
  ASSERT_TRUE(loadSpeeds(false));
  processor.clearParameterLayer(0, 1, PARI::TEMP, -1);
  EXPECT_EQ(speed(0), 500.0);
  EXPECT_EQ(speed(1), 600.0);
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), Calls{"changeValue"});
  processor.clearParameterLayer(0, -1, PARI::USER, -1);
  EXPECT_EQ(speed(0), 500.0);
  EXPECT_EQ(speed(1), 700.0);
  EXPECT_EQ(angle(), 30.0) << "the combination only in combination mode";
  EXPECT_EQ(reports(), Calls{});
}

// The call addresses the first segment, but in combination mode the combination's own parameters
// go with it: the angle falls from 30 to its default 0. The other segment keeps its 500.
TEST_F(ProcessorLayers, InCombinationModeTheCombinationIsClearedToo) {
  ASSERT_TRUE(loadSpeeds(true));
  processor.clearParameterLayer(0, 0, PARI::TEMP, -1);
  EXPECT_EQ(angle(), 0.0);
  EXPECT_EQ(speed(0), 600.0);
  EXPECT_EQ(speed(1), 500.0);
  EXPECT_EQ(inputs.of(PARI::SEW_COMBINATION_ORIENTATION_ANGLE), Calls{"changeValue"});
}

// Pattern and segment -1 take in the whole tree, and the last argument limits the clearing to one
// id. The observers are told once per cleared link, so two segments give two calls. With -1 for
// the id the angle goes as well.
TEST_F(ProcessorLayers, TheWholeTreeIsClearedWithinTheScope) {
  ASSERT_TRUE(loadSpeeds(false));
  processor.clearParameterLayer(-1, -1, PARI::TEMP, PARI::SEW_MAX_SPEED);
  EXPECT_EQ(speed(0), 600.0);
  EXPECT_EQ(speed(1), 600.0);
  EXPECT_EQ(angle(), 30.0) << "outside the scope";
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), (Calls{"changeValue", "changeValue"}));
  processor.clearParameterLayer(-1, -1, PARI::TEMP, -1);
  EXPECT_EQ(angle(), 0.0);
}

// The trace names the layer even when the call is refused. DEFAULT and an unknown number return
// false and change nothing.
TEST_F(ProcessorLayers, TheLayerIsNamedAndOnlyUserAndTempAreCleared) {
  ASSERT_TRUE(loadSpeeds(false));
  // A named object, so that it lives until the end of the test and spans the loop.
  const reztest::CRezTraceLevel level(4);
  struct SLayer {
    std::int32_t layer;
    const char* line;
    bool cleared;
  };
  // The refused layers come first, while the speed is still 500 and can show that nothing was
  // cleared. TEMP and USER follow and leave the default of 700.
  const std::array<SLayer, 4> layers{{{3, "clearParameterLayer( !!! UNKNOWN LAYER !!! )", false},
                                      {PARI::DEFAULT, "clearParameterLayer( DEFAULT )", false},
                                      {PARI::TEMP, "clearParameterLayer( TEMP )", true},
                                      {PARI::USER, "clearParameterLayer( USER )", true}}};
  for (const SLayer& layer : layers) {
    // A fresh capture per round keeps the count at one for the line of this layer.
    vyxtest::CTraceCapture trace;
    const bool cleared = processor.clearParameterLayer(-1, -1, layer.layer, -1);
    EXPECT_EQ(trace.count(layer.line), 1u) << layer.line;
    if (!layer.cleared) {
      EXPECT_FALSE(cleared) << layer.line;
      EXPECT_EQ(speed(0), 500.0) << layer.line;
    }
  }
  EXPECT_EQ(speed(0), 700.0);
}

// After reset the tree is no longer processed. The two calls together leave a single error report,
// and no observer hears of a change.
TEST_F(ProcessorLayers, LayersAreClearedOnlyWhileProcessed) {
  ASSERT_TRUE(loadSpeeds(false));
  processor.reset();
  EXPECT_FALSE(processor.clearParameterLayer(0, -1, PARI::TEMP, -1));
  processor.clearParameterLayer(-1, -1, PARI::TEMP, -1);
  EXPECT_EQ(reports(), Calls{"error 26 CProcessor::clearParameterLayer()"});
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), Calls{});
}

// Saving copies TEMP over USER, so 500 replaces the 600 below it. Clearing TEMP afterwards makes
// the copy visible: the speeds stay at 500 and the angle at 30.
TEST_F(ProcessorLayers, TempIsSavedAsUserAllOverTheTree) {
  ASSERT_TRUE(loadSpeeds(false));
  EXPECT_TRUE(processor.saveParameterLayerTempToUser());
  processor.clearParameterLayer(-1, -1, PARI::TEMP, -1);
  EXPECT_EQ(speed(0), 500.0);
  EXPECT_EQ(speed(1), 500.0);
  EXPECT_EQ(angle(), 30.0);
  // Takes the tree away, which leaves nothing to save and makes the next call fail with a trace
  // line.
  processor.setCombination(REZ::TElementPtr());
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(processor.saveParameterLayerTempToUser());
  EXPECT_EQ(trace.count("REZ::CProcessor::saveParameterLayerTempToUser()   myCombination.isNull()"),
            1u);
}

// ---- where the walk stands ----

class ProcessorScopes : public CProcessorFixture {
 protected:
  // Two patterns of one segment each. The first pattern has its own
  // snapshot length (a machine input too), its segment limits the speed to
  // 500; the second segment limits it to 700 and has a thread tension of its
  // own; the actions have nothing of their own.
  void loadScopes() {
    combination->getChild(0)->setProperty(
        floatParameter(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH, 5.0F, 0.0F, 100.0F));
    const REZ::TElementPtr first = segmentOf(combination, 0, 0);
    first->setProperty(longParameter(PARI::SEW_MAX_SPEED, 500, 0, 1000));
    const REZ::TElementPtr second = segmentOf(combination, 1, 0);
    second->setProperty(longParameter(PARI::SEW_MAX_SPEED, 700, 0, 1000));
    second->setProperty(longParameter(PARI::SEW_THREAD_TENSION, 4, 0, 9));
    // ASSERT_TRUE returns without a value, so the helper has to be void.
    ASSERT_TRUE(load(combination));
    forgetCalls();
  }
  REZ::CElementPointer at(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
    // Builds a position in the loaded tree. Tests pass two of these as the old and the new place,
    // without running the stream.
    return pointerTo(combination.get(), pattern, segment, action);
  }

  // Two patterns with one segment of two actions, which makes the highest index 1 for patterns, 0
  // for segments and 1 for actions.
  const REZ::TElementPtr combination =
      newRealCombination({{{{0.0F, 0.0F}, {1.0F, 1.0F}}}, {{{0.0F, 0.0F}, {-1.0F, 1.0F}}}});
};

// Compares what is in force before and after the move. The speed goes from 500 to 700 and is a
// change; the thread tension has no value before and is entered, and on the way back it is left.
TEST_F(ProcessorScopes, TheFullFormTellsWhatChangesLeavesAndEnters) {
  loadScopes();
  EXPECT_TRUE(processor.notifyScopeChange(at(0, 0, 1), at(1, 0, 0)));
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), Calls{"changeScope"}) << "another value";
  EXPECT_EQ(inputs.of(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH), Calls{"changeScope"})
      << "the machine's value is in force again";
  EXPECT_EQ(inputs.of(PARI::SEW_THREAD_TENSION), Calls{"enterScope"});
  EXPECT_EQ(outputs.of(PARI::SEW_ELEMENT_PATTERN_INDEX), Calls{"changeValue"});
  // Empties the inputs alone, so that the next move is judged by itself.
  inputs.calls.clear();
  EXPECT_TRUE(processor.notifyScopeChange(at(1, 0, 0), at(1, 0, 1)));
  EXPECT_EQ(inputs.calls, Calls{}) << "the same segment";
  EXPECT_TRUE(processor.notifyScopeChange(at(1, 0, 1), at(0, 0, 0)));
  EXPECT_EQ(inputs.of(PARI::SEW_THREAD_TENSION), Calls{"exitScope"});
  // Not the mirror image of the way out: going back to the pattern's own length is told as
  // enterScope, although leaving it for the machine's value was a changeScope.
  EXPECT_EQ(inputs.of(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH), Calls{"enterScope"});
}

// The simple form does not merge the two sides: the speed, present on both paths, is told as left
// and then as entered. The snapshot length still comes as a change, since the machine has a value
// for it.
TEST_F(ProcessorScopes, TheSimpleFormTellsEveryListOfBothPaths) {
  loadScopes();
  processor.setUseSimpleScopeChange(true);
  EXPECT_TRUE(processor.notifyScopeChange(at(0, 0, 1), at(1, 0, 0)));
  EXPECT_EQ(inputs.of(PARI::SEW_MAX_SPEED), (Calls{"exitScope", "enterScope"}));
  EXPECT_EQ(inputs.of(PARI::SEW_SNAPSHOT_SEGMENT_LENGTH), Calls{"changeScope"});
  EXPECT_EQ(inputs.of(PARI::SEW_THREAD_TENSION), Calls{"enterScope"});
}

// Three quiet cases: observers silenced by snapshot mode, a move to the same element, and a move
// between two null positions. They return true, so silence is not a failure.
TEST_F(ProcessorScopes, NothingIsToldWhileTheObserversAreSilentOrTheElementStays) {
  loadScopes();
  processor.enterSnapshotMode();
  // Emptied after entering the mode, so calls made by entering are not counted. Calls made by
  // leaving it would be.
  forgetCalls();
  EXPECT_TRUE(processor.notifyScopeChange(at(0, 0, 1), at(1, 0, 0)));
  processor.leaveSnapshotMode();
  EXPECT_TRUE(processor.notifyScopeChange(at(1, 0, 0), at(1, 0, 0)));
  EXPECT_TRUE(processor.notifyScopeChange(REZ::CElementPointer(), REZ::CElementPointer()));
  EXPECT_EQ(inputs.calls, Calls{});
  EXPECT_EQ(outputs.calls, Calls{});
}

// The link stays in the segment but loses its parameter, so the two speeds cannot be compared. The
// call returns false and names the id in the trace, but goes on with the remaining ids.
TEST_F(ProcessorScopes, AnIdWithoutParameterOnOneSideIsTracedNotFatal) {
  loadScopes();
  segmentOf(combination, 1, 0)->getControlInputLink(PARI::SEW_MAX_SPEED)->setParameter(
      PARI::TParameterPtr());
  vyxtest::CTraceCapture trace;
  EXPECT_FALSE(processor.notifyScopeChange(at(0, 0, 1), at(1, 0, 0)));
  EXPECT_EQ(trace.count("no parameter for SEW_MAX_SPEED"), 1u);
  EXPECT_EQ(inputs.of(PARI::SEW_THREAD_TENSION), Calls{"enterScope"}) << "the others are told";
}

// The maximum is the number of siblings less one: two patterns give 1, one segment gives 0 and two
// actions give 1.
TEST_F(ProcessorScopes, TheElementIndexesFollowThePosition) {
  loadScopes();
  // Starting from a null position, the four indexes are announced, including those whose new value
  // is 0.
  processor.notifyScopeChange(REZ::CElementPointer(), at(1, 0, 1));
  struct SIndex {
    std::int32_t id;
    std::int32_t value;
    std::int32_t maximum;
  };
  const std::array<SIndex, 4> indexes{{{PARI::SEW_ELEMENT_COMBINATION_INDEX, 0, 0},
                                       {PARI::SEW_ELEMENT_PATTERN_INDEX, 1, 1},
                                       {PARI::SEW_ELEMENT_SEGMENT_INDEX, 0, 0},
                                       {PARI::SEW_ELEMENT_ACTION_INDEX, 1, 1}}};
  for (const SIndex& index : indexes) {
    const PARI::TParameterPtr output = processor.getStateOutput(index.id);
    EXPECT_EQ(temporary(output), index.value) << index.id;
    EXPECT_EQ(output->getMax()->getLong(), index.maximum) << index.id;
    EXPECT_EQ(outputs.of(index.id), Calls{"changeValue"}) << index.id;
  }
  outputs.calls.clear();
  processor.notifyScopeChange(at(1, 0, 1), at(1, 0, 0));
  // The complete list is compared: moving from action 1 to 0 inside a segment tells the action
  // index and leaves the other three quiet.
  EXPECT_EQ(outputs.calls,
            Calls{"changeValue " + std::to_string(PARI::SEW_ELEMENT_ACTION_INDEX)});
}

}  // namespace
}  // namespace processor_parameters_test
