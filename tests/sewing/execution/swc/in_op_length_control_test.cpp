// The length-control, selection and machine-state in-operations over a table
// of the processor's control links, with the real combination starter (its
// posted rewinds taken one by one): manual on and off restoring the mode,
// the stitch counter's three cases, the millimetre counter and sensor
// switches, the measured length, pattern and segment selection, securing at
// a segment's end, tie-up stitches, presser-foot pressure with and without
// a dedicated user value, thread tension and its correction, permanent
// reverse sewing and iteration.
#include "sewing/execution/swc/in_op_length_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/stitch_manager.h"
#include "sewing/controller/swc/swc_events.h"
#include "sewing/execution/swc/in_op_test_support.h"
#include "support/assertion_catcher.h"

namespace in_op_length_control_test {
namespace {

using PARI::CParameter;
using PARI::CVariant;
using PARI::TParameterConstPtr;
using swctest::boolValue;
using swctest::floatValue;
using swctest::longValue;
using ::testing::_;
using ::testing::Return;
using TLines = std::vector<std::string>;

// The expected texts below spell this id as the literal 82, so "82=4" means that mode 4 was
// written to the length-control mode link.
constexpr std::int32_t k82 = PARI::SEW_LENGTH_CONTROL_MODE;

// Turns one recorded write into the text the expectations compare. A write without value becomes
// "id=none", and %g drops trailing zeros, so 5.0 reads "5", 0.25 stays "0.25" and a switch reads
// "1" or "0".
std::string valueText(const swctest::SWrite& w) {
  if (!w.hasValue) return std::to_string(w.id) + "=none";
  char text[48];
  std::snprintf(text, sizeof text, "%d=%g", static_cast<int>(w.id), w.value);
  return text;
}

class LengthControlInOperations : public swctest::InOperationBench {
 protected:
  // The base bench is set up first and this default action is added on top. It keeps publications
  // apart from control-link writes, because the stitch counter does both for the same ids and the
  // test has to tell them apart.
  void SetUp() override {
    InOperationBench::SetUp();
    ON_CALL(controller, publishParameter(_)).WillByDefault([this](const TParameterConstPtr& p) {
      const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
      std::string text = std::to_string(p->getId()) + "=";
      // A missing value and a null value both count as "none", so a publication that withdraws a
      // value, such as "82=none", can be expected as plain text.
      if (v == nullptr || v->isNull()) {
        text += "none";
      } else if (v->isBool()) {
        // Published switches read "true" or "false", whereas written ones read "1" or "0". An
        // expectation copied from one list to the other will therefore not match.
        text += v->getBool() ? "true" : "false";
      } else {
        text += std::to_string(v->getLong());
      }
      publishedTexts.push_back(text);
    });
  }
  // The writes as "id=value" with their force flag ("!" forced), in order.
  TLines written() {
    // Reading empties the record, so a second call shows just the writes made since the first. The
    // reprocess, propagate and layer details are left out here; a test that needs them reads
    // writesOf() before calling this.
    TLines out;
    for (const swctest::SWrite& w : writes) out.push_back(valueText(w) + (w.force ? "!" : ""));
    writes.clear();
    return out;
  }
  // The rewinds the call did, the starter's posted ones included.
  TLines rewound() {
    // The starter posts its rewinds instead of doing them at once, so the queue has to run before
    // the record is copied. Without this step a posted rewind would be missing here and turn up in
    // a later check.
    runQueued();
    TLines out = rewinds;
    rewinds.clear();
    return out;
  }
  // Clears the records but leaves the control links alone and does not run the queue. A rewind
  // still posted at this point would appear in the next rewound(), so tests drain the queue before
  // they start a new step.
  void forgetAll() {
    writes.clear();
    rewinds.clear();
    publishedTexts.clear();
    lines.clear();
  }

  TLines publishedTexts;
};

// ---- manual ----

TEST_F(LengthControlInOperations, ManualOnAndOffBringsBackTheModeInEffectBefore) {
  SWC::CInOpActivateManual manual(&controller);
  EXPECT_EQ(manual.getItsCSwcCombinationStarter(), &starter);
  longLink(k82, 5);
  // Setting up the link is preparation, so the records are emptied to leave just what the switch
  // itself causes.
  forgetAll();
  manual.onParameterValue(boolValue(PARI::SEW_MANUAL_IS_ACTIVE, true));
  EXPECT_TRUE(lines.has("SWC/Info/Default> SEW_MANUAL_IS_ACTIVE  auf true ---> manual"));
  // The operation leaves the old mode with the starter when manual goes on. Switching off later
  // reads it from there, which is how 5 survives being overwritten by 4.
  EXPECT_EQ(starter.getSavedLengthControlMode(), 5);
  EXPECT_EQ(written(), TLines{"82=4"}) << "the flag itself is not written";
  // No manual pattern can be reached on this bench, so the starter falls back to the first
  // pattern. The fallback still counts as one rewind.
  EXPECT_TRUE(lines.has("rewindToManualPattern() failed --> first pattern selected instead"));
  EXPECT_EQ(rewound().size(), 1U);

  // The link is set to 4 by hand to stand for manual being in effect. The 5 expected below can
  // then come from the saved mode alone and not from the link.
  longLink(k82, 4);
  forgetAll();
  manual.onParameterValue(boolValue(PARI::SEW_MANUAL_IS_ACTIVE, false));
  EXPECT_TRUE(lines.has("SWC/Info/Default> SEW_MANUAL_IS_ACTIVE  auf false ---> LMS"));
  // writesOf() is used instead of written() because the flags and the layer of the mode write
  // matter here, and the text form would lose them.
  const std::vector<swctest::SWrite> modes = writesOf(k82);
  ASSERT_EQ(modes.size(), 1U);
  EXPECT_DOUBLE_EQ(modes[0].value, 5.0) << "the mode before manual";
  EXPECT_TRUE(modes[0].reprocess && modes[0].propagate && !modes[0].force && modes[0].layer == 2);
  // Switching off writes the flag, while switching on wrote just the mode. The two directions are
  // not symmetrical.
  EXPECT_EQ(writesOf(PARI::SEW_MANUAL_IS_ACTIVE).size(), 1U) << "the flag written as it came";
  EXPECT_EQ(rewound().size(), 1U) << "to the first pattern";
}

// Takes away one precondition after another: first the value of the mode link, then the link
// itself, then the processor. The records are not emptied by hand in between, so the final checks
// also cover what the earlier steps left behind.
TEST_F(LengthControlInOperations, TheModeSwitchesDoNothingWithoutTheModeLinkOrAProcessor) {
  SWC::CInOpActivateManual manual(&controller);
  SWC::CInOpActivateMmCounter mm(&controller);
  SWC::CInOpActivateLMS lms(&controller);
  SWC::CInOpActivateStitchCounter counter(&controller);
  link(k82, nullptr);  // a link without value
  manual.onParameterValue(boolValue(PARI::SEW_MANUAL_IS_ACTIVE, true));
  EXPECT_EQ(written(), TLines{"82=4"}) << "manual needs the link only";
  // This also drains the queue after the manual switch, so the empty rewind list at the end speaks
  // for all the calls that follow.
  EXPECT_EQ(rewound().size(), 1U);
  mm.onParameterValue(boolValue(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
  lms.onParameterValue(boolValue(PARI::SEW_LMS_IS_ACTIVE, true));
  EXPECT_TRUE(written().empty()) << "the counters need a value";
  // With no link at all even manual gives up, although a link without value was enough for it
  // above.
  links.clear();
  manual.onParameterValue(boolValue(PARI::SEW_MANUAL_IS_ACTIVE, true));
  // The processor is removed in both places it can be had from, the global pointer and the
  // controller's getter. Clearing one of them would leave the other to answer.
  SWC::setUniversalSewingProcessor(nullptr);
  ON_CALL(controller, getItsIUniversalSewingProcessor()).WillByDefault(Return(nullptr));
  // The mode link is back and has a value, so the missing processor is the one reason left for the
  // operations to do nothing.
  longLink(k82, 1);
  mm.onParameterValue(boolValue(PARI::SEW_MM_COUNTER_IS_ACTIVE, true));
  lms.onParameterValue(boolValue(PARI::SEW_LMS_IS_ACTIVE, true));
  counter.onParameterValue(boolValue(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, true));
  EXPECT_TRUE(written().empty());
  EXPECT_TRUE(rewound().empty());
}

// ---- counters and sensor ----

TEST_F(LengthControlInOperations, TheMillimetreCounterAndTheSensorSwitchRecordingAndReplay) {
  using TMake = std::function<std::unique_ptr<SWC::CInOperation>()>;
  struct SCase {
    // A factory instead of an object, because the rows use two different classes and each row is
    // to start with a fresh operation.
    TMake make;
    std::int32_t id;
    bool on;
    std::string trace;
    std::int32_t mode;
    const char* rewind;
  };
  const TMake mm = [this] { return std::make_unique<SWC::CInOpActivateMmCounter>(&controller); };
  const TMake lms = [this] { return std::make_unique<SWC::CInOpActivateLMS>(&controller); };
  // On selects recording and off selects replay. The millimetre counter uses modes 6 and 7, the
  // sensor 5 and 1.
  const SCase cases[] = {
      {mm, PARI::SEW_MM_COUNTER_IS_ACTIVE, true, "SEW_MM_COUNTER_IS_ACTIVE = true ---> MilliMeter recording", 6,
       "rewindToMmCounterPattern"},
      {mm, PARI::SEW_MM_COUNTER_IS_ACTIVE, false, "SEW_MM_COUNTER_IS_ACTIVE = false ---> MilliMeter replay", 7,
       "rewindToMmCounterPattern"},
      {lms, PARI::SEW_LMS_IS_ACTIVE, true, "SEW_LMS_IS_ACTIVE  auf true ---> LMS recording", 5, "rewindToLMSPattern"},
      {lms, PARI::SEW_LMS_IS_ACTIVE, false, "SEW_LMS_IS_ACTIVE  auf false ---> LMS replay", 1, "rewindToLMSPattern"},
  };
  for (const SCase& c : cases) {
    const std::unique_ptr<SWC::CInOperation> operation = c.make();
    // Mode 0 is none of the expected results, so each row has to bring about a real change of
    // mode.
    longLink(k82, 0);
    forgetAll();
    operation->onParameterValue(boolValue(c.id, c.on));
    EXPECT_TRUE(lines.has("SWC/Info/Default> " + c.trace)) << c.trace;
    // Order and force both count: the switch is written first and forced, then the mode without
    // force. For the millimetre counter switched off this gives the switch's id with "=0!"
    // followed by "82=7".
    EXPECT_EQ(written(), (TLines{std::to_string(c.id) + (c.on ? "=1!" : "=0!"), "82=" + std::to_string(c.mode)}))
        << c.trace;
    // The rewind named in the row fails on this bench, and the trace shows which one was tried.
    // The fallback to the first pattern then accounts for the single rewind.
    EXPECT_TRUE(lines.has(std::string(c.rewind) + "() failed --> first pattern selected instead")) << c.trace;
    EXPECT_EQ(rewound().size(), 1U) << c.trace;
  }
}

// The counter link decides first. With it, the switch alone picks mode 2 or 3. Without it, the
// mode in effect picks the case, and outside modes 2 and 3 the counter goes to recording whichever
// way the switch was set.
TEST_F(LengthControlInOperations, TheStitchCounterFollowsTheFirstPatternsSettingsAndTheMode) {
  struct SCase {
    bool settings;  // the first pattern carries a counter link
    std::int32_t mode;
    bool on;
    TLines writes;
    TLines published;
    std::size_t rewinds;
    // An empty text means that the trace is not checked for that row.
    std::string trace;
  };
  // Row 2 shows the reset: in mode 2 without a counter link, switching on forces the mode to 0 and
  // publishes "82=none" and "123=false". Row 5 shows the switch being overruled: mode 5 with the
  // switch off still writes "82=2" and "123=1!".
  const SCase cases[] = {
      {true, 0, true, {"82=2", "123=1!"}, {}, 2, "SEW_STITCH_COUNTER_IS_ACTIVE = true ---> StCnt recording"},
      {true, 2, false, {"82=3", "123=0!"}, {}, 1, "SEW_STITCH_COUNTER_IS_ACTIVE = false ---> StCnt replay"},
      {false, 2, true, {"82=0!", "123=1!"}, {"82=none", "123=false"}, 1, ""},
      {false, 3, false, {"123=0!", "82=3"}, {}, 1, ""},
      {false, 0, true, {"82=2", "123=1!"}, {"123=true"}, 1, ""},
      {false, 5, false, {"82=2", "123=1!"}, {"123=true"}, 1, ""},
  };
  SWC::CInOpActivateStitchCounter counter(&controller);
  for (const SCase& c : cases) {
    // A counter link left from an earlier row would select the wrong case, so the links are
    // rebuilt for each row.
    links.clear();
    longLink(k82, c.mode);
    // The link holds false even in the row that switches on. Its presence makes the difference,
    // not its value.
    if (c.settings) link(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, new CVariant(false), 0);
    forgetAll();
    counter.onParameterValue(boolValue(PARI::SEW_STITCH_COUNTER_IS_ACTIVE, c.on));
    // The loop variable refers into the array, so its distance from the start is the row number.
    // Iterating by copy would break this.
    const int row = static_cast<int>(&c - cases);
    EXPECT_EQ(written(), c.writes) << row;
    EXPECT_EQ(publishedTexts, c.published) << row;
    EXPECT_EQ(rewound().size(), c.rewinds) << row;
    if (!c.trace.empty()) {
      EXPECT_TRUE(lines.has("SWC/Info/Default> " + c.trace)) << row;
    }
  }
  // The mode link of the last row is still there, so the missing value of the switch is what stops
  // the operation.
  forgetAll();
  counter.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_STITCH_COUNTER_IS_ACTIVE)));
  EXPECT_TRUE(written().empty()) << "a switch without value does nothing";
}

// ---- the measured length ----

TEST_F(LengthControlInOperations, AnAbsoluteLengthIsOnlyTracedAndADeltaNeedsTheUpdater) {
  SWC::CInOpLMSSensor sensor(&controller);
  sensor.onParameterValue(floatValue(PARI::SEW_LMS_CURRENT_LENGTH, 3.0F));
  // An absolute length leaves a warning and no write; the operation works with increments, as the
  // next call shows.
  EXPECT_TRUE(lines.has("SWC/Warning/Default> LMS-Absolut Value NOT handled!!!"));
  EXPECT_TRUE(written().empty());
  // Without an updater the increment runs into an assertion. The catcher returns the source it
  // names, which ties the failure to the updater and not to some other check.
  EXPECT_EQ(vyxtest::assertionSourceOf(
                [&] { sensor.onParameterIncrement(floatValue(PARI::SEW_LMS_CURRENT_LENGTH, 1.0F)); }),
            "swc/defaultconfig/cswclmsupdater");
}

// ---- selection ----

TEST_F(LengthControlInOperations, SelectingAPatternRewindsToItAndValidatesTheSelection) {
  // The operation needs a stitch manager from the controller. This one runs on the bench's own
  // thread, so the events it posts can be run by hand.
  SWC::CStitchManager manager{&swcThread};
  ON_CALL(controller, getItsCStitchManager()).WillByDefault(Return(&manager));
  SWC::CInOpSelectPattern select(&controller);
  {
    ::testing::InSequence order;
    // The worker axis is enabled for the rewind and disabled again afterwards, and the tension is
    // brought up to date last. The sequence fails if the rewind falls outside that bracket.
    EXPECT_CALL(controller, doSetSewingWorkerAxisEnabled(true)).WillOnce(Return(true));
    EXPECT_CALL(processor, rewind(3, -1, -1, _)).WillOnce(Return(true));
    EXPECT_CALL(controller, doSetSewingWorkerAxisEnabled(false)).WillOnce(Return(true));
    EXPECT_CALL(controller, doUpdateThreadTension()).WillOnce(Return(true));
  }
  select.onParameterValue(longValue(PARI::SEW_ELEMENT_PATTERN_INDEX, 3));
  ::testing::Mock::VerifyAndClearExpectations(&controller);
  ::testing::Mock::VerifyAndClearExpectations(&processor);
  // One selection posts both events. Verifying the mocks above removed their expectations but not
  // their default actions, so the second selection still gets the same manager.
  EXPECT_EQ(SWC::evSWCEnterEditing::getUsedCount(), 1U);
  EXPECT_EQ(SWC::evSWCSelectionValidated::getUsedCount(), 1U);
  // The queue has not been run, so the first enter-editing event is still waiting. A repeated
  // selection therefore adds a validation, 2 in all, but no second enter-editing.
  select.onParameterValue(longValue(PARI::SEW_ELEMENT_PATTERN_INDEX, 3));
  EXPECT_EQ(SWC::evSWCEnterEditing::getUsedCount(), 1U) << "not while one is pending";
  EXPECT_EQ(SWC::evSWCSelectionValidated::getUsedCount(), 2U);
  // Runs what is still posted while the local manager exists.
  runQueued();
}

TEST_F(LengthControlInOperations, SelectingASegmentRewindsWithinThePatternTheProcessorReports) {
  SWC::CInOpSelectSegment select(&controller);
  // The parameter carries a segment only; the pattern comes from the processor's state output.
  // Pattern 2 with segment 4 gives the rewind "2 4 -1 false".
  stateOutput(PARI::SEW_ELEMENT_PATTERN_INDEX, 2);
  select.onParameterValue(longValue(PARI::SEW_ELEMENT_SEGMENT_INDEX, 4));
  EXPECT_EQ(rewinds, TLines{"2 4 -1 false"});
  rewinds.clear();
  // With no reported pattern the segment cannot be placed, so no rewind is made.
  outputs.clear();
  select.onParameterValue(longValue(PARI::SEW_ELEMENT_SEGMENT_INDEX, 4));
  select.onParameterValue(TParameterConstPtr(new CParameter(PARI::SEW_ELEMENT_SEGMENT_INDEX)));
  EXPECT_TRUE(rewinds.empty());
}

// ---- securing and tie-up ----

TEST_F(LengthControlInOperations, SecuringSwitchedOnAtASegmentsEndWhileTheDriveStandsRestartsThePattern) {
  struct SCase {
    bool atEnd;
    bool driveRuns;
    bool on;
    bool restarts;
  };
  // Three conditions must meet for a restart: the segment's end, a standing drive and switching
  // on. The first row meets all of them, and each of the others breaks exactly one.
  const SCase cases[] = {{true, false, true, true},
                         {false, false, true, false},
                         {true, true, true, false},
                         {true, false, false, false}};
  SWC::CInOpInsertSecuringStitchesInSingleMode securing(&controller);
  standAt(1, 2, 3);
  for (const SCase& c : cases) {
    ON_CALL(processor, isAtSegmentEnd()).WillByDefault(Return(c.atEnd));
    // The operation learns that the drive runs from the controller's veto on updates in the
    // window, so that is what the row sets.
    ON_CALL(controller, isUpdateInWindowVetoed()).WillByDefault(Return(c.driveRuns));
    forgetAll();
    securing.onParameterValue(boolValue(PARI::SEW_INSERT_SECURING_STITCHES, c.on));
    // The switch reaches its control link in all four rows; just the restart depends on the
    // conditions.
    EXPECT_EQ(written(), TLines{c.on ? "56=1" : "56=0"});
    EXPECT_EQ(!rewound().empty(), c.restarts) << c.atEnd << c.driveRuns << c.on;
  }
}

TEST_F(LengthControlInOperations, SecuringOnTheThreadCutterPreparesTieUpStitchesOnlyWhenSwitchedOn) {
  SWC::CInOpInsertSecuringStitchesOnThreadCutterStarted securing(&controller);
  for (const bool on : {true, false}) {
    if (on) {
      EXPECT_CALL(controller, prepareTieUpStitches()).WillOnce(Return(true));
    } else {
      // Zero calls are stated explicitly so that an unwanted preparation fails the test instead of
      // passing unnoticed.
      EXPECT_CALL(controller, prepareTieUpStitches()).Times(0);
    }
    securing.onParameterValue(boolValue(PARI::VYX_INSERT_SECURING_STITCHES_ON_TC, on));
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    EXPECT_EQ(written(), TLines{on ? "401=1" : "401=0"});
  }
}

TEST_F(LengthControlInOperations, AnotherPresserFootFinishesTheTieUpStitches) {
  SWC::CInOpPresserFootChangeObserver observer(&controller);
  // Exactly one call is expected for two notifications, so the second one, which has no value,
  // must not finish the stitches again.
  EXPECT_CALL(controller, doUpdateTieUpStitches()).WillOnce(Return(true));
  observer.onParameterValue(swctest::valueOf(PARI::VYX_PRESSER_FOOT_NAME, new CVariant("5A")));
  observer.onParameterValue(TParameterConstPtr(new CParameter(PARI::VYX_PRESSER_FOOT_NAME)));
  EXPECT_TRUE(written().empty());
}

// ---- pressure and tension ----

TEST_F(LengthControlInOperations, ThePressureGoesToTheDedicatedPressureToo) {
  struct SCase {
    const char* what;
    bool dedicated;
    bool userValue;
    TLines writes;
  };
  // The dedicated pressure, id 519, follows when its link exists. Once that link has a user value,
  // the general pressure, id 316, is no longer written and 0.25 goes to 519 alone.
  const SCase cases[] = {
      {"no dedicated pressure", false, false, {"316=0.25"}},
      {"a dedicated pressure", true, false, {"316=0.25", "519=0.25"}},
      {"a dedicated user value", true, true, {"519=0.25"}},
  };
  SWC::CInOpPresserFootPressure pressure(&controller);
  for (const SCase& c : cases) {
    links.clear();
    if (c.dedicated) {
      const PARI::TParameterPtr dedicated = floatLink(PARI::SEW_DEDICATED_PRESSER_FOOT_PRESSURE, 0.5F);
      // The user value of 0.6 differs from the 0.25 sent, so the expected write shows the new
      // value and not the stored one.
      if (c.userValue) dedicated->setUserFloat(0.6F);
    }
    pressure.onParameterValue(floatValue(PARI::SEW_PRESSER_FOOT_PRESSURE, 0.25F));
    EXPECT_EQ(written(), c.writes) << c.what;
  }
}

TEST_F(LengthControlInOperations, TheThreadTensionIsWrittenThenAppliedByTheWorker) {
  SWC::CInOpThreadTension tension(&controller);
  const TParameterConstPtr value = floatValue(PARI::SEW_THREAD_TENSION, 0.5F);
  {
    ::testing::InSequence order;
    EXPECT_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP)).WillOnce(Return(true));
    // Compares addresses, not contents: the worker has to get the very parameter that came in,
    // after the control link was written.
    EXPECT_CALL(controller, updateControlLink(::testing::Truly([&](const TParameterConstPtr& p) {
                  return p.get() == value.get();
                }))).WillOnce(Return(true));
  }
  tension.onParameterValue(value);
}

TEST_F(LengthControlInOperations, TheCorrectionIsAddedToTheDefaultTensionWithinTheCorrectionsLimits) {
  struct SCase {
    std::optional<float> min;
    std::optional<float> max;
    float writtenMin;
    float writtenMax;
  };
  // Without limits of its own the correction leaves the tension between 0 and 1. Otherwise the
  // correction's limits are taken over, here -0.5 and 0.9.
  const SCase cases[] = {{std::nullopt, std::nullopt, 0.0F, 1.0F}, {-0.5F, 0.9F, -0.5F, 0.9F}};
  SWC::CInOpThreadTensionCorrection correction(&controller);
  // Default 0.5 plus correction 0.2 gives 0.7. Had the temporary 0.8 been used, the sum would be
  // 1.0, so the two sources cannot be confused.
  const PARI::TParameterPtr tension = floatLink(PARI::SEW_THREAD_TENSION, 0.5F);
  tension->setTempFloat(0.8F);  // the temporary value does not count
  for (const SCase& c : cases) {
    // These are filled inside the mock's action. If no write came they would stay unset and the
    // comparisons below would fail.
    std::optional<float> min;
    std::optional<float> max;
    float value = 0.0F;
    EXPECT_CALL(processor, setControlLinkValue(_, nullptr, true, true, false, PARI::TEMP))
        .WillOnce([&](const PARI::TParameterPtr& p, const USPI::CElementScope*, bool, bool, bool, std::int32_t) {
          EXPECT_EQ(p->getId(), PARI::SEW_THREAD_TENSION);
          value = p->getValue(PARI::TEMP, true)->getFloat();
          min = p->getMin()->getFloat();
          max = p->getMax()->getFloat();
          return true;
        });
    correction.onParameterValue(TParameterConstPtr(new CParameter(
        PARI::SEW_THREAD_TENSION_CORRECTION, new CVariant(0.2F), c.min ? new CVariant(*c.min) : nullptr,
        c.max ? new CVariant(*c.max) : nullptr)));
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    EXPECT_FLOAT_EQ(value, 0.7F);
    EXPECT_EQ(min, c.writtenMin);
    EXPECT_EQ(max, c.writtenMax);
  }
  // With no tension link there is no default to add to, so nothing may be written.
  links.clear();
  EXPECT_CALL(processor, setControlLinkValue(_, _, _, _, _, _)).Times(0);
  correction.onParameterValue(floatValue(PARI::SEW_THREAD_TENSION_CORRECTION, 0.2F));
}

// ---- permanent reverse ----

TEST_F(LengthControlInOperations, PermanentReverseIterationIsWrittenAsPermanentReverseSewing) {
  SWC::CInOpPermanentReverseSewing sewing(&controller);
  SWC::CInOpPermanentReverseIteration iteration(&controller);
  sewing.onParameterValue(boolValue(PARI::SEW_PERMANENT_REVERSE_Y, true));
  iteration.onParameterValue(boolValue(PARI::SEW_PERMANENT_REVERSE_ITERATION, true));
  iteration.onParameterValue(boolValue(PARI::SEW_PERMANENT_REVERSE_ITERATION, false));
  // All three writes go to id 226: the iteration has no link of its own here, and its on and off
  // arrive as the values of permanent reverse sewing.
  EXPECT_EQ(written(), (TLines{"226=1", "226=1", "226=0"}));
  SWC::setUniversalSewingProcessor(nullptr);
  sewing.onParameterValue(boolValue(PARI::SEW_PERMANENT_REVERSE_Y, true));
  iteration.onParameterValue(boolValue(PARI::SEW_PERMANENT_REVERSE_ITERATION, true));
  EXPECT_TRUE(written().empty()) << "nothing without a processor";
}

TEST_F(LengthControlInOperations, EachOperationCarriesItsName) {
  // A plain array is built in place from its braces. A vector filled from the same list would have
  // to copy the pairs, which the unique pointers forbid.
  const std::pair<std::unique_ptr<SWC::CInOperation>, const char*> named[] = {
      {std::make_unique<SWC::CInOpActivateManual>(&controller), "CInOpActivateManual"},
      {std::make_unique<SWC::CInOpActivateMmCounter>(&controller), "CInOpActivateMmCounter"},
      {std::make_unique<SWC::CInOpActivateLMS>(&controller), "CInOpActivateLMS"},
      {std::make_unique<SWC::CInOpActivateStitchCounter>(&controller), "CInOpActivateStitchCounter"},
      {std::make_unique<SWC::CInOpLMSSensor>(&controller), "CInOpLMSSensor"},
      {std::make_unique<SWC::CInOpSelectPattern>(&controller), "CInOpSelectPattern"},
      {std::make_unique<SWC::CInOpSelectSegment>(&controller), "CInOpSelectSegment"},
      {std::make_unique<SWC::CInOpInsertSecuringStitchesInSingleMode>(&controller),
       "CInOpInsertSecuringStitchesInSingleMode"},
      {std::make_unique<SWC::CInOpInsertSecuringStitchesOnThreadCutterStarted>(&controller),
       "CInOpInsertSecuringStitchesOnThreadCutterStarted"},
      {std::make_unique<SWC::CInOpPresserFootPressure>(&controller), "CInOpPresserFootPressure"},
      {std::make_unique<SWC::CInOpPresserFootChangeObserver>(&controller), "CInOpPresserFootChangeObserver"},
      {std::make_unique<SWC::CInOpThreadTension>(&controller), "CInOpThreadTension"},
      {std::make_unique<SWC::CInOpThreadTensionCorrection>(&controller), "CInOpThreadTensionCorrection"},
      {std::make_unique<SWC::CInOpPermanentReverseSewing>(&controller), "CInOpPermanentReverseSewing"},
      {std::make_unique<SWC::CInOpPermanentReverseIteration>(&controller), "CInOpPermanentReverseIteration"},
  };
  for (const auto& [operation, name] : named) EXPECT_STREQ(operation->getOperationName(), name);
}

}  // namespace
}  // namespace in_op_length_control_test
