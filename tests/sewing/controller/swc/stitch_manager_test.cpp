// The stitch manager statechart over mocks of the central controller and the
// sewing processor, with a real combination starter: deduplicated requests,
// post-processing, the implicit rewind modes, the length-control mode after
// loading and resetting, and the start confirmed within the call or after
// the second event.
#include "sewing/controller/swc/stitch_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "sewing/controller/swc/swc_events.h"
#include "support/stream_forms.h"
#include "swc_statechart_test_support.h"

namespace stitch_manager_test {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Return;
using ::testing::SetArgReferee;
using swctest::longParameter;

// A configuration whose start notification is queued.
std::unique_ptr<SWC::CSwcConfiguration> queuedStartConfiguration() {
  // Turns the switch on through the serialised form: the default configuration is written as
  // attribute XML, the first "0 " after the key becomes "1 ", and the text is read back into the
  // same object. The search starts at the key so that an earlier zero isn't hit. If the key or the
  // value were not found, replace() would get npos and throw std::out_of_range instead of
  // returning an unchanged configuration.
  auto configuration = std::make_unique<SWC::CSwcConfiguration>();
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eAttributeXml, *configuration);
  const std::size_t key = text.find("UseEventsForNotifyImmediatelyBeforeStart");
  const std::size_t value = text.find("0 ", key);
  text.replace(value, 1, "1");
  vyxtest::readInForm(vyxtest::EStreamForm::eAttributeXml, text, *configuration);
  return configuration;
}

// Fixture with the manager under test and a real starter on the same event thread. Requests that
// post an event take effect when a test calls runQueued(), which returns the number of events
// handled, or runOne(), which handles a single one. Tests rely on this split to tell what happens
// within a call from what happens later.
class StitchManager : public swctest::SwcStatechart {
 protected:
  void SetUp() override {
    SwcStatechart::SetUp();
    // The manager gets its starter from the controller, so the mock hands out the real one.
    // Rewinds after loading therefore run the starter's own code, and its warnings show up in the
    // captured lines.
    ON_CALL(controller, getItsCSwcCombinationStarter()).WillByDefault(Return(&starter));
    manager.setItsISewingController(&controller);
    ASSERT_TRUE(manager.startBehavior());
    ASSERT_TRUE(starter.startBehavior());
  }

  // Must run before the start request whose handling it is to change. The mock returns the raw
  // pointer taken here, so the configuration is kept in the fixture and not in a local variable.
  void useQueuedStart() {
    configuration = queuedStartConfiguration();
    ASSERT_TRUE(configuration->getUseEventsForNotifyImmediatelyBeforeStart());
    ON_CALL(controller, getItsCSwcConfiguration()).WillByDefault(Return(configuration.get()));
  }
  // Editing entered and handled: `selected` is active.
  void edit() {
    manager.enterEditing();
    runQueued();
    ASSERT_TRUE(manager.isEditing());
  }
  // The processor's command iterator stands at the element.
  void iteratorAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
    // The three indices come back through reference arguments, which is why the action fills them
    // before returning 1. The position is fixed: a rewind on the mock doesn't move it, so a test
    // states the position it wants the manager to find.
    ON_CALL(processor, getCommandIteratorPosition(_, _, _))
        .WillByDefault(DoAll(SetArgReferee<0>(pattern), SetArgReferee<1>(segment),
                             SetArgReferee<2>(action), Return(1)));
  }
  // The mode isn't read through the processor mock but from the last remembered parameter values,
  // so it has to be remembered before the change that consults it.
  void publishImplicitRewindMode(std::int32_t mode) {
    PARI::detail::rememberLastParameterValue(
        longParameter(PARI::SEW_COMBINATION_REWIND_IMPLIZIT_MODE, mode));
  }

  // Declared before the starter and the manager, so it is destroyed after both. The controller
  // mock may be returning a raw pointer to it.
  std::unique_ptr<SWC::CSwcConfiguration> configuration;
  SWC::CSwcCombinationStarter starter{&controller, &swcThread};
  SWC::CStitchManager manager{&swcThread};
};

// ---- requests posted without duplicates ----

struct SDeduplicated {
  // One request and the counter of its event class. The counter is 1 while such an event is
  // waiting and back at 0 once it is handled, which is what the deduplication can be measured by.
  const char* name;
  void (SWC::CStitchManager::*request)();
  std::int32_t (*pending)();
};

constexpr std::array kDeduplicated{
    SDeduplicated{"enterEditing", &SWC::CStitchManager::enterEditing, &SWC::evSWCEnterEditing::getUsedCount},
    SDeduplicated{"requestPostProcessing", &SWC::CStitchManager::requestPostProcessing,
                  &SWC::evSwcPostProcessing::getUsedCount},
    SDeduplicated{"releaseTieUpStitches", &SWC::CStitchManager::releaseTieUpStitches,
                  &SWC::evSwcReleaseTieUpStitches::getUsedCount},
};

// For each request: two calls leave one event, runQueued() handles one, and the counter returns to
// 0. The third call then posts again, so the duplicate check depends on a pending event and not on
// the request having been made once.
TEST_F(StitchManager, TwoRequestsBeforeTheFirstIsHandledPostOneEvent) {
  for (const SDeduplicated& c : kDeduplicated) {
    (manager.*c.request)();
    (manager.*c.request)();
    EXPECT_EQ(c.pending(), 1) << c.name;
    EXPECT_EQ(runQueued(), 1) << c.name;
    EXPECT_EQ(c.pending(), 0) << c.name;
    (manager.*c.request)();
    EXPECT_EQ(runQueued(), 1) << c.name << ": a request after the handling posts again";
  }
}

TEST_F(StitchManager, ARequestMadeWhileItsEventIsHandledPostsNothing) {
  // The handler calls the mock, which makes the same request again from inside the handling. The
  // event still counts as pending at that moment, so nothing new is posted and runQueued() reports
  // 1. Otherwise the release would keep itself alive in the queue.
  EXPECT_CALL(controller, doSetTieUpStitches(0)).WillOnce([this](std::int32_t) {
    manager.releaseTieUpStitches();
    return true;
  });
  manager.releaseTieUpStitches();
  EXPECT_EQ(runQueued(), 1);
}

// Entering and leaving are asymmetric: enterEditing() needs the queue to run, while quitEditing()
// has changed the state by the time it returns. Entering a second time leaves the manager in
// editing with the selection intact.
TEST_F(StitchManager, EditingIsEnteredOnceAndLeftByQuitting) {
  manager.quitEditing();
  EXPECT_FALSE(manager.isEditing()) << "quitting while sewing has no effect";
  edit();
  manager.enterEditing();
  runQueued();
  EXPECT_TRUE(manager.isEditing());
  EXPECT_FALSE(manager.isDeselected());
  manager.quitEditing();
  EXPECT_FALSE(manager.isEditing()) << "quitting is taken within the call";
  EXPECT_TRUE(lines.has("SWC/Info/Master>  >>>>>>>>>> CStitchManager::sewingEnter()"));
  EXPECT_TRUE(lines.has("SWC/Info/Master>  <<<<<<<<<< CStitchManager::sewingExit()"));
}

TEST_F(StitchManager, ATieUpReleaseWhileDeselectedStaysDeselectedAndPublishesThePointerTwice) {
  edit();
  EXPECT_CALL(controller, publishElementPointerIndex()).Times(1);
  manager.invalidateSelection();
  runQueued();
  ASSERT_TRUE(manager.isDeselected());
  ::testing::Mock::VerifyAndClearExpectations(&controller);
  // Counting starts afresh after the verification above, so the publication caused by the
  // deselection is not one of these two. They belong to the release alone, which ends in the
  // deselected state it started from.
  EXPECT_CALL(controller, publishElementPointerIndex()).Times(2);
  EXPECT_CALL(controller, doSetTieUpStitches(0)).Times(1);
  manager.releaseTieUpStitches();
  runQueued();
  EXPECT_TRUE(manager.isDeselected());
  EXPECT_TRUE(manager.isEditing());
}

// ---- post-processing ----

TEST_F(StitchManager, PostProcessingIsRefusedWhileRunningAndNotRememberedForLater) {
  // The drive is checked when the request is made, not when an event is handled: no event exists
  // afterwards, so stopping the drive brings nothing back. The caller has to ask again.
  ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(true));
  manager.requestPostProcessing();
  EXPECT_EQ(SWC::evSwcPostProcessing::getUsedCount(), 0);
  ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(false));
  EXPECT_CALL(processor, applyElongationToCurrentCombination()).Times(0);
  EXPECT_EQ(runQueued(), 0);
  ::testing::Mock::VerifyAndClearExpectations(&processor);
  // Clearing the expectations leaves the ON_CALL defaults in place, so the drive still counts as
  // stopped for this second request.
  EXPECT_CALL(processor, applyElongationToCurrentCombination()).Times(1);
  manager.requestPostProcessing();
  EXPECT_EQ(runQueued(), 1);
}

// The elongation is tried in both rounds, but its result decides the rest. With false, the four
// follow-up calls must not occur. With true, pattern 2 is rewound as a whole: segment 1 and action
// 4 of the current position are replaced by -1, and the combination is initialised at 2.
TEST_F(StitchManager, PostProcessingReinitialisesTheCurrentPatternOnlyAfterAnElongation) {
  standAt(2, 1, 4);
  for (const bool elongated : {false, true}) {
    const int times = elongated ? 1 : 0;
    EXPECT_CALL(processor, applyElongationToCurrentCombination()).WillOnce(Return(elongated));
    EXPECT_CALL(processor, rewind(2, -1, -1, false)).Times(times);
    EXPECT_CALL(controller, initCombination(2)).Times(times);
    EXPECT_CALL(controller, doSetSewingWorkerAxisEnabled(false)).Times(times);
    EXPECT_CALL(controller, doUpdateThreadTension()).Times(times);
    manager.requestPostProcessing();
    runQueued();
    ::testing::Mock::VerifyAndClearExpectations(&processor);
    ::testing::Mock::VerifyAndClearExpectations(&controller);
  }
}

// ---- implicit rewind ----

struct SImplicitRewind {
  // When false, no mode is remembered and the mode field has no effect.
  bool published;
  std::int32_t mode;
  bool empty;
  bool deselected;
};

// Mode 0 keeps the selection even for an empty combination, mode 1 drops it, and mode 2 drops it
// when the combination is empty: the rows with mode 2 differ in that flag alone. An unpublished
// mode and the unknown mode 9 both deselect, so deselecting is the default.
constexpr std::array kImplicitRewind{
    SImplicitRewind{false, 0, false, true}, SImplicitRewind{true, 0, true, false},
    SImplicitRewind{true, 1, false, true},  SImplicitRewind{true, 2, false, false},
    SImplicitRewind{true, 2, true, true},   SImplicitRewind{true, 9, false, true},
};

TEST_F(StitchManager, InsertingAPatternDeselectsAsTheImplicitRewindModeSays) {
  for (const SImplicitRewind& c : kImplicitRewind) {
    // Remembered values outlive a round, so they are dropped first. The row without a published
    // mode must not find the mode of an earlier row or test.
    PARI::detail::forgetLastParameterValues();
    if (c.published) publishImplicitRewindMode(c.mode);
    ON_CALL(processor, isCombinationEmpty()).WillByDefault(Return(c.empty));
    EXPECT_CALL(processor, loadAndInsertPattern(_, 3)).Times(1);
    manager.loadAndInsertPattern(SDDI::TCatalogReaderPtr(), 3, &controller);
    runQueued();
    EXPECT_TRUE(manager.isEditing());
    EXPECT_EQ(manager.isDeselected(), c.deselected) << c.published << " " << c.mode << " " << c.empty;
    // Back to sewing, so that the next row enters editing anew and its selection state comes from
    // its own insertion.
    manager.quitEditing();
  }
  EXPECT_TRUE(lines.has("Time:  ++++++++++++++++ CStitchManager::loadAndInsertPattern()   "
                        "itsISewingController->getItsIUniversalSewingProcessor()->"
                        "loadAndInsertPattern( aCombinationReader, aPatternIdx) selber..."));
}

TEST_F(StitchManager, ReplacingAPatternNeverDeselects) {
  // Mode 1 deselects after an insertion, so a selection that survives here shows that replacing
  // does not consult the mode.
  publishImplicitRewindMode(1);
  EXPECT_CALL(processor, replacePattern(_, 2)).Times(1);
  manager.loadCombinationAndReplacePattern(SDDI::TCatalogReaderPtr(), 2, &controller);
  runQueued();
  EXPECT_TRUE(manager.isEditing());
  EXPECT_FALSE(manager.isDeselected());
}

TEST_F(StitchManager, RemovingAPatternWhileTheMachineRunsIsRefused) {
  ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(true));
  EXPECT_CALL(processor, removePattern(_)).Times(0);
  // Refused before anything reaches the processor or the queue; the trace line is the sign the
  // operator's request was dropped. Once the drive stands still, the same call removes the pattern
  // and, with no mode remembered, falls back to deselecting.
  manager.removePatternFromCombination(1, &controller);
  EXPECT_EQ(runQueued(), 0);
  EXPECT_TRUE(lines.has("SWC/Info/Default> machine is running --> function NOT supported"));
  ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(false));
  ::testing::Mock::VerifyAndClearExpectations(&processor);
  EXPECT_CALL(processor, removePattern(1)).Times(1);
  manager.removePatternFromCombination(1, &controller);
  runQueued();
  EXPECT_TRUE(manager.isDeselected()) << "no implicit-rewind mode published: rewind";
}

TEST_F(StitchManager, ChangesWithATieUpDueReleaseItAfterwards) {
  // A true result here stands for a tie-up that is due. Three changes follow, a replacement, a
  // rewind to the start and a newly loaded combination, and together they must lead to three
  // releases.
  ON_CALL(controller, doMoveToProcessorPosition()).WillByDefault(Return(true));
  EXPECT_CALL(controller, doSetTieUpStitches(0)).Times(3);
  manager.loadCombinationAndReplacePattern(SDDI::TCatalogReaderPtr(), 0, &controller);
  runQueued();
  manager.rewindToStart();
  runQueued();
  EXPECT_CALL(processor, loadUserStitchData(_)).WillOnce(Return(true));
  EXPECT_TRUE(manager.loadNewCombination(SDDI::TCatalogReaderPtr()));
  runQueued();
}

// ---- length control ----

struct SLoadedMode {
  // The length-control mode that the processor reports for the loaded combination.
  std::int32_t mode;
  const char* rewind;  // the starter's rewind (its fallback warning), or none
};

// Modes 1 and 5 share the LMS pattern, 2 and 3 the stitch counter pattern, 6 and 7 the mm counter
// pattern, and 4 has the manual pattern. Modes 0 and 8 lead to no rewind, which the null pointer
// marks.
constexpr std::array kLoadedModes{
    SLoadedMode{1, "rewindToLMSPattern"},           SLoadedMode{5, "rewindToLMSPattern"},
    SLoadedMode{2, "rewindToStitchCounterPattern"}, SLoadedMode{3, "rewindToStitchCounterPattern"},
    SLoadedMode{4, "rewindToManualPattern"},        SLoadedMode{6, "rewindToMmCounterPattern"},
    SLoadedMode{7, "rewindToMmCounterPattern"},     SLoadedMode{0, nullptr},
    SLoadedMode{8, nullptr},
};

TEST_F(StitchManager, ANewCombinationRewindsToThePatternOfItsLengthControlMode) {
  for (const SLoadedMode& c : kLoadedModes) {
    // Captured lines pile up over the rows, so the search begins after those already present.
    // Without this, mode 5 would pass on the warning that mode 1 left behind.
    const int before = static_cast<int>(lines.lines().size());
    ON_CALL(processor, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, _))
        .WillByDefault(Return(PARI::TParameterConstPtr(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.mode))));
    // Loading reports false here, and loadNewCombination() passes that on, yet the rewind for the
    // mode is still expected.
    EXPECT_CALL(processor, loadUserStitchData(_)).WillOnce(Return(false));
    EXPECT_FALSE(manager.loadNewCombination(SDDI::TCatalogReaderPtr()));
    EXPECT_FALSE(manager.isEditing()) << "loading does not edit";
    EXPECT_EQ(SWC::evSwcReleaseRewind::getUsedCount(), c.rewind != nullptr ? 1 : 0) << c.mode;
    const auto all = lines.lines();
    // The starter has no pattern for any feature in this test, so a rewind shows itself by its
    // fallback warning. For rows without a rewind the search uses "failed -->", the part common to
    // all four warnings, so that none of them may appear.
    const std::string warning = c.rewind != nullptr ? std::string(c.rewind) + "() failed" : "failed -->";
    const bool warned = std::any_of(all.begin() + before, all.end(), [&](const std::string& l) {
      return l.find(warning) != std::string::npos;
    });
    EXPECT_EQ(warned, c.rewind != nullptr) << c.mode;
    // Handles the posted rewind, so that the event count of the next row starts from 0 again.
    runQueued();
  }
}

struct SReset {
  std::int32_t mode;
  std::int32_t feature;  // the length-control flag at the current element, 0: none
  std::int32_t recording;  // the mode set, 0: none
};

// With the matching flag at the element, 7 becomes 6, 1 becomes 5 and 3 becomes 2; mode 3 also
// accepts the LMS flag. Modes 2, 4, 5 and 6 are left alone even with a flag present, and mode 7
// without a flag stays as it is.
constexpr std::array kResets{
    SReset{7, PARI::SEW_MM_COUNTER_IS_ACTIVE, 6},    SReset{1, PARI::SEW_LMS_IS_ACTIVE, 5},
    SReset{3, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 2}, SReset{3, PARI::SEW_LMS_IS_ACTIVE, 2},
    SReset{4, PARI::SEW_LMS_IS_ACTIVE, 0},           SReset{5, PARI::SEW_LMS_IS_ACTIVE, 0},
    SReset{2, PARI::SEW_STITCH_COUNTER_IS_ACTIVE, 0}, SReset{6, PARI::SEW_MM_COUNTER_IS_ACTIVE, 0},
    SReset{7, 0, 0},
};

TEST_F(StitchManager, ResettingStitchSettingsTurnsAReplayModeBackIntoRecording) {
  for (const SReset& c : kResets) {
    // gMock prefers the ON_CALL set last, so the general answer "no parameter" must come before
    // the specific ones below. Setting it again in each round also hides the flag that the
    // previous row provided.
    ON_CALL(processor, getParameter(_, -1, -1, -1, _)).WillByDefault(Return(PARI::TParameterConstPtr()));
    ON_CALL(processor, getParameter(PARI::SEW_LENGTH_CONTROL_MODE, -1, -1, -1, _))
        .WillByDefault(Return(PARI::TParameterConstPtr(longParameter(PARI::SEW_LENGTH_CONTROL_MODE, c.mode))));
    if (c.feature != 0) {
      ON_CALL(processor, getParameter(c.feature, -1, -1, -1, _))
          .WillByDefault(Return(PARI::TParameterConstPtr(swctest::emptyParameter(c.feature))));
    }
    // Stays 0 when the manager sets no mode, which is what the rows with recording 0 check.
    std::int32_t set = 0;
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([&set](const PARI::TParameterPtr& parameter, const USPI::CElementScope* scope,
                              bool notifyObservers, bool notifyLink, bool force, std::int32_t layer) {
          EXPECT_EQ(parameter->getId(), PARI::SEW_LENGTH_CONTROL_MODE);
          EXPECT_TRUE(scope == nullptr && notifyObservers && notifyLink && force && layer == PARI::TEMP);
          set = parameter->getValue(PARI::TEMP, true)->getLong();
          return true;
        });
    manager.resetStitchSettings(PARI::TEMP, 1);
    EXPECT_EQ(set, c.recording) << c.mode << " " << c.feature;
    ::testing::Mock::VerifyAndClearExpectations(&processor);
  }
}

TEST_F(StitchManager, ResettingStitchSettingsClearsTheLayerAndRefreshesTheRestrictedRange) {
  const PARI::TParameterPtr range = longParameter(PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE, 3);
  PARI::detail::rememberLastParameterValue(range);
  for (const bool running : {false, true}) {
    ON_CALL(controller, isMainDriveRunning()).WillByDefault(Return(running));
    InSequence order;
    // This is the one step that depends on the drive: it is skipped while the drive runs. Clearing
    // the layer and refreshing the restricted range happen in both rounds, in the order listed,
    // with the layer cleared before the remembered range is applied again.
    EXPECT_CALL(controller, setNeedleBarRangeFitted(false)).Times(running ? 0 : 1);
    EXPECT_CALL(processor, clearParameterLayer(1, false, -1));
    EXPECT_CALL(controller, setRestrictedRangeX(::testing::Matcher<const PARI::TParameterConstPtr&>(
                                ::testing::Truly([](const PARI::TParameterConstPtr& p) {
                                  return !p.isNull() && p->getId() == PARI::VYX_ALLOWED_NEEDLE_BAR_RANGE;
                                }))));
    EXPECT_CALL(controller, updateRestrictedRangeX(false));
    EXPECT_CALL(controller, setMsgBusClientFlag(false));
    manager.resetStitchSettings(1, 0);
    ::testing::Mock::VerifyAndClearExpectations(&controller);
    ::testing::Mock::VerifyAndClearExpectations(&processor);
  }
}

// ---- the start of the main drive ----

TEST_F(StitchManager, WithoutQueuedStartsTheStartIsConfirmedWithinTheCall) {
  // The expectation is verified right after the call and before the queue runs, so a confirmation
  // delivered by an event would fail the test.
  EXPECT_CALL(controller, doConfirmReadyForStart(7)).Times(1);
  manager.requestStartSewing(7);
  ::testing::Mock::VerifyAndClearExpectations(&controller);
  EXPECT_EQ(runQueued(), 0);
}

// The confirmation comes last, after the processor has been put back to the iterator's position
// (1, 2, 3) and the running drive announced. Confirming earlier would allow the start before the
// position is restored.
TEST_F(StitchManager, AStartWhileSelectedResumesAtTheIteratorWithinTheCall) {
  edit();
  iteratorAt(1, 2, 3);
  {
    InSequence order;
    EXPECT_CALL(processor, rewind(1, 2, 3, false));
    EXPECT_CALL(controller, doForceProcessTrigger());
    EXPECT_CALL(controller, notifyMainDriveRunning());
    EXPECT_CALL(controller, doConfirmReadyForStart(5));
  }
  manager.requestStartSewing(5);
  EXPECT_FALSE(manager.isEditing());
  EXPECT_EQ(runQueued(), 0);
}

TEST_F(StitchManager, AnIteratorBeforeItsFirstActionInitialisesThePattern) {
  edit();
  // An action of -1 selects the other branch: the pattern is initialised as a whole, and no
  // process trigger is forced. In the test above, action 3 leads to the trigger instead.
  iteratorAt(2, -1, -1);
  EXPECT_CALL(controller, initCombination(2));
  EXPECT_CALL(controller, doForceProcessTrigger()).Times(0);
  manager.requestStartSewing(0);
}

TEST_F(StitchManager, AStartWhileDeselectedRestartsFromThePatternGroup) {
  edit();
  manager.invalidateSelection();
  runQueued();
  standAt(4, 0, 0);
  // The bounds are in-out arguments. All three arrive as the current pattern 4, and the mock moves
  // the first one to 2, so the restart goes to pattern 2 and not to 4.
  ON_CALL(processor, getPatternGroupBounds(_, _, _)).WillByDefault([](std::int32_t& first, std::int32_t& next, std::int32_t& last) {
    EXPECT_EQ(first, 4);
    EXPECT_EQ(next, 4);
    EXPECT_EQ(last, 4);
    first = 2;
    return true;
  });
  // Two rewinds follow from this: one to the start of group pattern 2, then one to the iterator's
  // position (2, 0, 0). The iterator is set up in advance because the mocked rewind does not move
  // it.
  iteratorAt(2, 0, 0);
  {
    InSequence order;
    EXPECT_CALL(processor, rewind(2, -1, -1, false));
    EXPECT_CALL(controller, updateProcessorCombination(2));
    EXPECT_CALL(processor, rewind(2, 0, 0, false));
    EXPECT_CALL(controller, doForceProcessTrigger());
    EXPECT_CALL(controller, notifyMainDriveRunning());
    EXPECT_CALL(controller, doConfirmReadyForStart(1));
  }
  manager.requestStartSewing(1);
  EXPECT_FALSE(manager.isDeselected());
  EXPECT_FALSE(manager.isEditing());
}

// The first event takes the start but must not confirm it. The second does, with the same number
// 9, so the number has to travel from one event to the next.
TEST_F(StitchManager, WithQueuedStartsTheStartIsConfirmedByTheSecondEvent) {
  useQueuedStart();
  EXPECT_CALL(controller, doConfirmReadyForStart(_)).Times(0);
  manager.requestStartSewing(9);
  ASSERT_TRUE(runOne());
  ::testing::Mock::VerifyAndClearExpectations(&controller);
  EXPECT_CALL(controller, doConfirmReadyForStart(9)).Times(1);
  ASSERT_TRUE(runOne());
  EXPECT_EQ(runQueued(), 0);
}

// The queue holds the start and then the release. Handling the start rewinds, announces the drive
// and appends the confirmation behind the release, so the order is start, release, confirmation:
// three events in one run.
TEST_F(StitchManager, WithQueuedStartsWorkQueuedMeanwhileIsDoneBeforeTheConfirmation) {
  useQueuedStart();
  edit();
  iteratorAt(0, 1, 1);
  manager.requestStartSewing(4);
  EXPECT_TRUE(manager.isEditing()) << "nothing happens within the call";
  manager.releaseTieUpStitches();
  {
    InSequence order;
    EXPECT_CALL(processor, rewind(0, 1, 1, false));
    EXPECT_CALL(controller, notifyMainDriveRunning());
    EXPECT_CALL(controller, doSetTieUpStitches(0));
    EXPECT_CALL(controller, doConfirmReadyForStart(4));
  }
  EXPECT_EQ(runQueued(), 3);
  EXPECT_FALSE(manager.isEditing());
}

TEST_F(StitchManager, AConfirmationOvertakenByEditingLeavesEditingWithoutARewind) {
  useQueuedStart();
  manager.requestStartSewing(3);
  manager.enterEditing();
  ASSERT_TRUE(runOne());  // the start, in sewing: the confirmation is queued
  ASSERT_TRUE(runOne());  // editing entered
  ASSERT_TRUE(manager.isEditing());
  // The start was handled while sewing, so there was no edited position to return to. When the
  // confirmation finds the manager in editing, it leaves that state and confirms number 3, without
  // the rewind and the announcement that a start from editing brings.
  EXPECT_CALL(processor, rewind(_, _, _, _)).Times(0);
  EXPECT_CALL(controller, notifyMainDriveRunning()).Times(0);
  EXPECT_CALL(controller, doConfirmReadyForStart(3));
  ASSERT_TRUE(runOne());
  EXPECT_FALSE(manager.isEditing());
}

// ---- forwarding and life cycle ----

TEST_F(StitchManager, ConnectingStitchesNeedAParameterAndEnterEditing) {
  // A null parameter is turned away before the processor is asked and before any event is posted,
  // so the state cannot change.
  EXPECT_FALSE(manager.applyConnectingStitches(PARI::TParameterConstPtr()));
  EXPECT_EQ(runQueued(), 0);
  const PARI::TParameterConstPtr parameter = longParameter(PARI::SEW_LENGTH_CONTROL_MODE, 1);
  EXPECT_CALL(processor, applyConnectingStitches(::testing::Truly([&](const PARI::TParameterConstPtr& p) {
                return p.get() == parameter.get();
              }))).WillOnce(Return(true));
  EXPECT_TRUE(manager.applyConnectingStitches(parameter));
  runQueued();
  EXPECT_TRUE(manager.isEditing());
}

// Both calls are expected without running the queue: the controller's current answer decides
// between the two modes at the moment of the call.
TEST_F(StitchManager, TheCombinationModeIsReappliedAsTheControllerKeepsIt) {
  ON_CALL(controller, isCombinationMode()).WillByDefault(Return(true));
  EXPECT_CALL(controller, enterCombinationMode());
  manager.reapplyCombinationMode();
  ON_CALL(controller, isCombinationMode()).WillByDefault(Return(false));
  EXPECT_CALL(controller, enterSingleMode());
  manager.reapplyCombinationMode();
}

TEST_F(StitchManager, ASecondStartFailsWithAWarning) {
  // SetUp() has already started the behaviour, so this is the second start.
  EXPECT_FALSE(manager.startBehavior());
  EXPECT_TRUE(lines.has("SWC/Warning/Default>  CStitchManager::startBehavior() failed !!!"));
}

// A manager without a controller must survive its requests: loading returns false and the
// combination counts as empty. State changes don't need the controller, so editing is still
// entered through the queue and left within requestStartSewing().
TEST_F(StitchManager, WithoutAControllerRequestsDoNothingButTheStatechart) {
  SWC::CStitchManager alone(&swcThread);
  ASSERT_TRUE(alone.startBehavior());
  EXPECT_FALSE(alone.loadNewCombination(SDDI::TCatalogReaderPtr()));
  alone.loadAndInsertPattern(SDDI::TCatalogReaderPtr(), 0, nullptr);
  alone.requestStartSewing(1);
  EXPECT_TRUE(alone.isCombinationEmpty());
  alone.enterEditing();
  runQueued();
  EXPECT_TRUE(alone.isEditing());
  alone.requestStartSewing(1);
  EXPECT_FALSE(alone.isEditing());
}

}  // namespace
}  // namespace stitch_manager_test
