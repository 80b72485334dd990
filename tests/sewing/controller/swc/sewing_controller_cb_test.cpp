// The sewing controller's user callback: each notification and question of
// the stitch supply reaches exactly one operation of the controller, with
// its arguments, and the answers come back.
#include "sewing/controller/swc/sewing_controller_cb.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/msbi/sew_stitches.h"
#include "parameters/pari/param_ids.h"
#include "sewing/controller/swc/swc_configuration.h"
#include "support/assertion_catcher.h"
#include "support/sewing_controller_mock.h"
#include "support/stream_forms.h"

namespace sewing_controller_cb_test {
namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgPointee;
using ::testing::StrictMock;
using SWC::CSewingControllerCB;
using TController = StrictMock<vyxtest::CSewingControllerMock>;

// One row of the forwarding table. `expect` arms a fresh mock with the one call it should receive,
// `call` then drives the callback, and `name` labels any failure of the row. The two are separate
// functions because the mock must be armed before the callback runs.
struct SForward {
  const char* name;
  std::function<void(TController&)> expect;
  std::function<void(CSewingControllerCB&)> call;
};

TEST(SewingControllerCB, EveryNotificationReachesOneControllerOperation) {
  // The mock is strict, so a row fails on a missing call, on different arguments and on any
  // further call to a mocked operation. The `notifyUser` row arms nothing and thereby requires
  // that the controller is left alone. Arguments are not always passed through:
  // `onPatternInserted(4, true)` must arrive as `snapShotUpdateAll(1, false)`, while
  // `updateStitchSnapShotFromPattern(3)` keeps its 3.
  const std::vector<SForward> cases{
      {"moveToProcessorPosition",
       [](TController& c) { EXPECT_CALL(c, doMoveToProcessorPosition()).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.moveToProcessorPosition(); }},
      {"onCombinationDeselected",
       [](TController& c) { EXPECT_CALL(c, doDisableStart()).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.onCombinationDeselected(); }},
      {"onCombinationInitialized",
       [](TController& c) { EXPECT_CALL(c, enableStartIfAllowed()).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.onCombinationInitialized(); }},
      {"flushMsgBusClient", [](TController& c) { EXPECT_CALL(c, flushMsgBusClient()); },
       [](CSewingControllerCB& cb) { cb.flushMsgBusClient(); }},
      {"onGeneratorFinished",
       [](TController& c) { EXPECT_CALL(c, doUpdateTieUpStitches()).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.onGeneratorFinished(); }},
      {"onBackSteppingActive",
       [](TController& c) { EXPECT_CALL(c, doNotifySewingWorker(1)).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.onBackSteppingActive(); }},
      {"onRegularSewing",
       [](TController& c) { EXPECT_CALL(c, doNotifySewingWorker(0)).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.onRegularSewing(); }},
      {"prepareForNewCombination",
       [](TController& c) { EXPECT_CALL(c, prepareCombinationStart()).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.prepareForNewCombination(); }},
      {"enterEditing", [](TController& c) { EXPECT_CALL(c, enterEditing()); },
       [](CSewingControllerCB& cb) { cb.enterEditing(); }},
      {"updateStitchSnapShot", [](TController& c) { EXPECT_CALL(c, snapShotUpdateAll()); },
       [](CSewingControllerCB& cb) { cb.updateStitchSnapShot(); }},
      {"updateStitchSnapShotFromPattern",
       [](TController& c) { EXPECT_CALL(c, requestPatternSnapShot(3)); },
       [](CSewingControllerCB& cb) { cb.updateStitchSnapShotFromPattern(3); }},
      {"onPatternInserted",
       [](TController& c) { EXPECT_CALL(c, snapShotUpdateAll(1, false)); },
       [](CSewingControllerCB& cb) { cb.onPatternInserted(4, true); }},
      {"resetStitchSnapShot", [](TController& c) { EXPECT_CALL(c, resetSnapShot()); },
       [](CSewingControllerCB& cb) { cb.resetStitchSnapShot(); }},
      {"sendBoolParameter",
       [](TController& c) {
         // Both the id and the value are matched, so a callback that sent true, or another
         // parameter's id, would fail here.
         EXPECT_CALL(c, requestParameterChange(PARI::SEW_BACK_STEPPING, false))
             .WillOnce(Return(true));
       },
       [](CSewingControllerCB& cb) { cb.sendBoolParameter(PARI::SEW_BACK_STEPPING, false); }},
      {"stretchStitchSnapShot",
       [](TController& c) { EXPECT_CALL(c, snapShotSetValue(2, 1.5)).WillOnce(Return(true)); },
       [](CSewingControllerCB& cb) { cb.stretchStitchSnapShot(2, 1.5); }},
      {"onCombinationProcessed", [](TController& c) { EXPECT_CALL(c, publishElementPointerIndex()); },
       [](CSewingControllerCB& cb) { cb.onCombinationProcessed(); }},
      {"notifyCombinationSelected",
       [](TController& c) { EXPECT_CALL(c, setCombinationModified(true)); },
       [](CSewingControllerCB& cb) { cb.notifyCombinationSelected(true); }},
      {"notifyUser", [](TController&) {},
       [](CSewingControllerCB& cb) { cb.notifyUser(1, 2, 3, 4); }},
  };
  // Each row gets its own controller and callback, so no expectation leaks into the next row. The
  // controller is declared first and so outlives the callback that holds its address.
  for (const SForward& c : cases) {
    SCOPED_TRACE(c.name);
    TController controller;
    CSewingControllerCB callback(&controller);
    c.expect(controller);
    c.call(callback);
    ::testing::Mock::VerifyAndClearExpectations(&controller);
  }
}

TEST(SewingControllerCB, QuestionsAnswerWhatTheControllerAnswers) {
  TController controller;
  CSewingControllerCB callback(&controller);
  // The controller answers through a pointer and the callback through a reference. The action
  // fills the pointed-to value and returns true, so both the number and the success flag have to
  // travel back.
  EXPECT_CALL(controller, getDragAndDropRegularSize(_))
      .WillOnce(DoAll(SetArgPointee<0>(10000), Return(true)));
  EXPECT_CALL(controller, getElongationProcessDelayTimeInMs(_))
      .WillOnce(DoAll(SetArgPointee<0>(300), Return(true)));
  // The callback's `initCombination` takes no argument; the -1 has to be supplied by the callback
  // itself.
  EXPECT_CALL(controller, initCombination(-1)).WillOnce(Return(true));
  EXPECT_CALL(controller, quitEditing()).WillOnce(Return(7));
  // Start and restart share one controller operation and differ only in the argument, 0 or 1. The
  // different results 11 and 12 show which of the two calls was made.
  EXPECT_CALL(controller, startCombination(0)).WillOnce(Return(11));
  EXPECT_CALL(controller, startCombination(1)).WillOnce(Return(12));
  // Two different answers in a row rule out a fixed or remembered result: the controller must be
  // asked each time.
  EXPECT_CALL(controller, hasFabricFeedX()).WillOnce(Return(true)).WillOnce(Return(false));
  // Both start at 0, so the 10000 and 300 checked below can only have been written during the
  // calls.
  std::int32_t size = 0;
  std::int32_t delay = 0;
  EXPECT_TRUE(callback.getDragAndDropRegularSize(size));
  EXPECT_EQ(size, 10000);
  EXPECT_TRUE(callback.getReselectDelay(delay));
  EXPECT_EQ(delay, 300);
  EXPECT_TRUE(callback.initCombination());
  EXPECT_EQ(callback.quitEditing(), 7);
  EXPECT_EQ(callback.startCombination(), 11);
  EXPECT_EQ(callback.restartCombination(), 12);
  EXPECT_TRUE(callback.usesConnectingStitches());
  EXPECT_FALSE(callback.usesConnectingStitches());
}

TEST(SewingControllerCB, TheElementTreeQuestionAnswersTheConfigurationAndFalseWithoutOne) {
  TController controller;
  CSewingControllerCB callback(&controller);
  SWC::CSwcConfiguration configuration;
  // The first question gets a configuration whose flag is still off, the second gets none. Both
  // answer false, but for different reasons, and the order of the two actions decides which case
  // each line below tests.
  EXPECT_CALL(controller, getItsCSwcConfiguration())
      .WillOnce(Return(&configuration))
      .WillOnce(Return(nullptr));
  EXPECT_FALSE(callback.isConfigurationFlagSet()) << "off by default";
  EXPECT_FALSE(callback.isConfigurationFlagSet());
  // The flag is switched on by editing the written form and reading it back into the same object.
  // The blank after the digit belongs to the searched text, so a change in the writer's layout
  // makes the search fail.
  std::string text = vyxtest::writeInForm(vyxtest::EStreamForm::eXmlenv, configuration);
  const std::string off = "<EnableElementTreeProcessor>0 </EnableElementTreeProcessor>";
  const std::size_t at = text.find(off);
  // Stops the test here if the element was not found, since `replace` with `npos` as its position
  // would throw.
  ASSERT_NE(at, std::string::npos);
  text.replace(at, off.size(), "<EnableElementTreeProcessor>1 </EnableElementTreeProcessor>");
  vyxtest::readInForm(vyxtest::EStreamForm::eXmlenv, text, configuration);
  // Confirms that the edited text was really read in, so a failure of the last check points to the
  // callback and not to the preparation.
  ASSERT_TRUE(configuration.getEnableElementTreeProcessor());
  // The two actions above are used up, so a third question needs an expectation of its own. Newer
  // expectations are matched first.
  EXPECT_CALL(controller, getItsCSwcConfiguration()).WillOnce(Return(&configuration));
  EXPECT_TRUE(callback.isConfigurationFlagSet());
}

TEST(SewingControllerCB, AParameterIsPublishedAndNothingIsNotPublished) {
  TController controller;
  CSewingControllerCB callback(&controller);
  const PARI::TParameterConstPtr parameter(
      new PARI::CParameter(PARI::SEW_TIE_UP_STITCHES, new PARI::CVariant(std::int32_t{1})));
  EXPECT_CALL(controller, publishParameter(_))
      .WillOnce([&](const PARI::TParameterConstPtr& published) {
        // Compares addresses, so an equal copy of the parameter would not pass.
        EXPECT_EQ(published.get(), parameter.get());
      });
  callback.publishParameter(parameter);
  // The single permitted call has already been used, so forwarding the empty pointer would fail as
  // one call too many.
  callback.publishParameter(PARI::TParameterConstPtr());
}

TEST(SewingControllerCB, TheSnapshotIsHandedOutAsACopyAndNoneWithoutOne) {
  TController controller;
  CSewingControllerCB callback(&controller);
  MSBI::CSewCombinationStitches snapshot;
  snapshot.setWholeCombination(true);
  snapshot.setStretchFactor(2.0);
  {
    ::testing::InSequence order;
    // The sequence demands that the snapshot is enabled before each fetch, also in the round where
    // the controller then has none to give.
    EXPECT_CALL(controller, setStitchSnapShotEnabled(true));
    EXPECT_CALL(controller, getSnapShotInMachineRange(true)).WillOnce(Return(&snapshot));
    EXPECT_CALL(controller, setStitchSnapShotEnabled(true));
    EXPECT_CALL(controller, getSnapShotInMachineRange(true)).WillOnce(Return(nullptr));
  }
  const MSBI::TSewCombinationPtr copy = callback.getStitchSnapShot(true);
  ASSERT_FALSE(copy.isNull());
  // A different address together with equal values, here true and 2.0, shows a copy and not the
  // controller's own object.
  EXPECT_NE(copy.get(), &snapshot);
  EXPECT_TRUE(copy->isWholeCombination());
  EXPECT_EQ(copy->getStretchFactor(), 2.0);
  EXPECT_TRUE(callback.getStitchSnapShot(true).isNull());
}

TEST(SewingControllerCB, NoControllerIsAnAssertionFailure) {
  // Only the constructor runs inside the lambda, so the null controller must be caught there and
  // not at the first forwarded call.
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CSewingControllerCB callback(nullptr); }),
            "swc/defaultconfig/csewingcontrollercb");
}

}  // namespace
}  // namespace sewing_controller_cb_test
