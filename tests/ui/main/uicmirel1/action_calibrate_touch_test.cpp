// The touch calibration on the kit's screen: the targets the controller is
// told and where the window draws them, a rejected touch, the beeps, the
// verdicts with and without the UICalibration run mode, the knobs, the
// missing controller, an end in the middle, and the three targets as the
// screen shows them.
#include "ui/main/uicmirel1/action_calibrate_touch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "machine/aodi/aod_messages.h"
#include "core/msgi/channel_fixture.h"
#include "platform/peg/l32_screen.h"
#include "platform/peg/reference_picture.h"
#include "support/string_log.h"
#include "support/trace_capture.h"
#include "core/mmu/rc_ptr.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "support/uui_mgr_double.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/main/uicmirel1/touch_double.h"
#include "ui/util/uicutil/audio_output_device.h"
#include "ui/util/uicutil/bus_recorder.h"
#include "ui/util/uicutil/kit_screen.h"

namespace calibratetest {

// Each beep's sound, each change of `SRC_CALIBRATION_PDC_DONE` and each save.
class CCalibrationEffects final : public AODI::CMsgAODStartPlayingWaveFile::CMsgAODStartPlayingWaveFileReceiver,
                                  public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                                  public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  // The filter lets through changes of parameter 273 alone, which is why the handler below can
  // write that number as fixed text.
  CCalibrationEffects() { setParamFilter(273, true); }
  void onMessage(AODI::CMsgAODStartPlayingWaveFile& message) override {
    seen.push_back("sound " + std::to_string(message.getSoundEnum()));
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    seen.push_back("273=" + std::to_string(message.getParameter()->getValue(PARI::TEMP, true)->getLong()));
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.push_back("save"); }
  // Filled on the UI thread by the handlers; effects() empties it there too, so it needs no lock.
  std::vector<std::string> seen;
};

}  // namespace calibratetest

namespace action_calibrate_touch_test {
namespace {

using mirel1test::CNotingTouchManager;
using Action = UICMirel1::CUIActionCalibrateTouch;
using TTexts = std::vector<std::string>;

// Plays the touch controller against the real action. The action lives on the UI thread and is
// reached through onUi(), while point() and verdict() give the controller's answers through the
// callback that the touch double has kept.
class TouchCalibration : public vyxtest::ChannelRuntime {
 protected:
  static void SetUpTestSuite() { PARI::CMsgPARSaveParameterSettings::registerCreator(); }
  void SetUp() override {
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    kit_ = std::make_unique<uicutiltest::TKitScreen<peg::L32Screen>>();
    ui_ = &thread("WinThread", 10);
    // These objects are made on the UI thread because they are used there, and TearDown() takes
    // them down on it again in the reverse order.
    ui_->run([&] {
      main_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_);
      effects_ = std::make_unique<calibratetest::CCalibrationEffects>();
      PARI::CRwParamSet settings;
      // Parameter 86 selects the beep: its value 7 is what later appears as "sound 7". Sound
      // output is switched on as well.
      settings.addParameter(new PARI::CParameter(86, new PARI::CVariant(7)));
      settings.addParameter(
          new PARI::CParameter(UICUtil::CUIAudioOutputDevice::kAudioOnParameter, new PARI::CVariant(true)));
      audio_ = std::make_unique<UICUtil::CUIAudioOutputDevice>(settings);
      parameters_ = std::make_unique<UICI::CUIParameters>();
      // The knob double keeps the models without a reference of its own.
      for (const std::int32_t id : {74, 75}) held_.emplace_back(parameters_->getParam(id));
    });
  }
  void TearDown() override {
    // A test that has ended its action itself must have set action_ to null, or the action would
    // be terminated a second time after its deletion.
    if (action_ != nullptr) release();
    ui_->run([&] {
      held_.clear();
      parameters_.reset();
      audio_.reset();
      effects_.reset();
      main_.reset();
    });
    root_.reset();
    kit_.reset();
    ChannelRuntime::TearDown();
  }
  // The action on a root window at the rectangle, made and started as its
  // sub-application does; with or without the parameter cache.
  void make(const peg::PegRect& rootRect = peg::PegRect(0, 0, 479, 271), bool withCache = true) {
    // The root window has to be in the kit's tree and the parameters have to be set before the
    // action is created and started. The action is made with a bare new, as its statechart deletes
    // it at the end; action_ only points to it.
    ui_->run([&] {
      root_ = std::make_unique<vyxtest::CUUIMGRDouble>(ui_->getReactiveThread(), rootRect);
      kit_->root().add(root_->getRootWindow(), false);
      action_ = new Action();
      if (withCache) action_->setParameters(parameters_.get());
      EXPECT_TRUE(action_->create());
      EXPECT_TRUE(action_->resolveRelations());
      EXPECT_TRUE(action_->startBehavior(ui_->getReactiveThread()));
    });
    oxf::VirtualClock::drain();
  }
  // The drain after terminate() lets the statechart finish and delete the action while its root
  // window still exists. Only then is the root taken out of the kit's tree and destroyed.
  void release() {
    ui_->run([&] { action_->terminate(); });
    oxf::VirtualClock::drain();
    ui_->run([&] {
      kit_->root().remove(root_->getRootWindow(), false);
      root_.reset();
    });
    action_ = nullptr;
  }
  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  // Answers from the test's thread and drains, so the action has dealt with the answer on return.
  // The next target is then already told and drawn.
  void point(bool accepted) {
    touch().callback->onCalibrationPointDone(accepted);
    oxf::VirtualClock::drain();
  }
  void verdict(bool success) {
    touch().callback->onCalibrationDone(success);
    oxf::VirtualClock::drain();
  }
  mirel1test::CNotingTouch& touch() { return manager_.touch; }
  TTexts effects() {
    TTexts taken;
    onUi([&] { taken.swap(effects_->seen); });
    // Bus messages are added after the others whatever the real sequence was, so an expected list
    // with "save" before "bus ..." says nothing about the order of those two.
    for (const std::string& name : bus_.sent) taken.push_back("bus " + name);
    bus_.sent.clear();
    return taken;
  }

  CNotingTouchManager manager_;
  uicutiltest::CBusRecorder bus_;
  std::unique_ptr<uicutiltest::TKitScreen<peg::L32Screen>> kit_;
  vyxtest::CRunner* ui_ = nullptr;
  mirel1test::CKnobStacks knobs_;
  std::unique_ptr<mirel1test::CKnobMainApp> main_;
  std::unique_ptr<calibratetest::CCalibrationEffects> effects_;
  std::unique_ptr<UICUtil::CUIAudioOutputDevice> audio_;
  std::unique_ptr<UICI::CUIParameters> parameters_;
  std::vector<MMU::CRcPtr<UICI::CUIParamAdapter>> held_;
  std::unique_ptr<vyxtest::CUUIMGRDouble> root_;
  Action* action_ = nullptr;
};

TEST_F(TouchCalibration, TheTargetsAreToldInTheScreensPixelsAndDrawnWhereTheyLie) {
  const struct {
    const char* name;
    peg::PegRect root;
  } cases[] = {{"a plain root", peg::PegRect(0, 0, 479, 271)},
               {"under the panel", peg::PegRect(258, 61, 737, 332)}};
  // Positions within a 480 x 272 screen: 40 pixels from the edges (479 - 40 = 439, 271 - 40 = 231)
  // or in the middle (271 / 2 = 135, 479 / 2 = 239). The controller is told these in both cases,
  // while the window adds the root's corner: under the panel the first target lies at 40 + 258 =
  // 298 and 40 + 61 = 101.
  const Action::SPoint expected[] = {{40, 40}, {439, 135}, {239, 231}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    touch().calls.clear();
    make(c.root);
    onUi([&] { action_->execute(0.0F); });
    for (int i = 0; i < 3; ++i) {
      onUi([&] {
        // A failing ASSERT leaves only this lambda; the loop goes on with the next point.
        ASSERT_NE(action_->getWindow(), nullptr);
        EXPECT_EQ(action_->getWindow()->real(), c.root) << "over the root window";
        EXPECT_EQ(action_->getWindow()->parent(), root_->getRootWindow());
        EXPECT_EQ(action_->getWindow()->getTarget(),
                  (Action::SPoint{expected[i].x + c.root.left, expected[i].y + c.root.top}));
      });
      point(true);
    }
    // "finish" follows the third accepted point by itself, before any verdict has come.
    EXPECT_EQ(touch().calls, (TTexts{"start", "40,40", "439,135", "239,231", "finish"}));
    verdict(true);
    onUi([&] { EXPECT_EQ(action_->getWindow(), nullptr) << "gone at the end"; });
    release();
  }
}

TEST_F(TouchCalibration, ARejectedTouchShowsItsTargetAgainAndEachAcceptedOneBeeps) {
  make();
  onUi([&] { action_->execute(0.0F); });
  (void)effects();
  // Traced: two rejections leave 40,40 told three times, the two accepted ones lead to 439,135 and
  // 239,231, a rejection repeats 239,231, and the last accepted one finishes. Three of the six
  // were accepted, hence three beeps.
  for (const bool accepted : {false, false, true, true, false, true}) point(accepted);
  EXPECT_EQ(touch().calls,
            (TTexts{"start", "40,40", "40,40", "40,40", "439,135", "239,231", "239,231", "finish"}));
  EXPECT_EQ(effects(), (TTexts{"sound 7", "sound 7", "sound 7"}));
  onUi([&] { EXPECT_EQ(action_->getState(), Action::EState::eWaitForConfirmation); });
  // Nothing more before the verdict.
  onUi([&] { action_->execute(0.0F); });
  point(true);
  // Start, six targets and finish make eight. Neither the second execute() nor the extra point
  // while waiting for the verdict adds a call.
  EXPECT_EQ(touch().calls.size(), 8u);
}

TEST_F(TouchCalibration, TheVerdictIsRecordedOnlyWhenTheRunModeStartedIt) {
  const struct {
    bool byRunMode;
    bool success;
    TTexts effects;
    bool failedWindow;
  } cases[] = {
      {false, true, {}, false},
      {false, false, {}, true},
      {true, true, {"273=1", "save", "bus MsgEnterInitialMode"}, false},
      {true, false, {"bus MsgEnterInitialMode"}, true},
  };
  // One action goes through all four cases, so each also shows that the one before left it idle
  // and without the run mode's mark.
  make();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.byRunMode ? "run mode " : "button ") + (c.success ? "success" : "failure"));
    onUi([&] {
      if (c.byRunMode) action_->setStartedByRunMode();
      action_->execute(0.0F);
    });
    // Brings the action to the point where it waits for the verdict. The three beeps are then
    // taken away, so the list compared below holds the verdict's effects alone.
    for (int i = 0; i < 3; ++i) point(true);
    (void)effects();
    // The failure's window is modal: a look from inside its run.
    std::string shown;
    uicutiltest::CLater look;
    look.then = [&] {
      for (peg::PegThing* t = kit_->root().first(); t != nullptr; t = t->next()) {
        if (auto* box = dynamic_cast<peg::PegMessageWindow*>(t)) shown = box->text();
      }
    };
    // Queued before the verdict, because verdict() does not return while the modal window runs.
    // That window's own loop takes the message from the queue and so looks at the tree while the
    // box is still in it.
    onUi([&] { kit_->queue().push(peg::PegMessage(peg::eMsgFirstUser, &look)); });
    verdict(c.success);
    EXPECT_EQ(shown, c.failedWindow ? "Calibration failed!" : "");
    EXPECT_EQ(effects(), c.effects);
    onUi([&] {
      EXPECT_FALSE(action_->isStartedByRunMode());
      EXPECT_EQ(action_->getState(), Action::EState::eIdle);
      EXPECT_EQ(action_->getWindow(), nullptr);
      // Without a failure window nobody takes the queued look, and it is a local of this pass;
      // left in the queue it would be a dangling receiver.
      kit_->queue().purge(&look);
    });
  }
}

TEST_F(TouchCalibration, TheKnobsSetContrastAndBrightnessOnlyWithTheParameterCache) {
  for (const bool withCache : {true, false}) {
    SCOPED_TRACE(withCache);
    // The knob double is shared by both passes, so its log has to start empty for each.
    knobs_.log.clear();
    make(peg::PegRect(0, 0, 479, 271), withCache);
    onUi([&] { action_->execute(0.0F); });
    if (withCache) {
      ASSERT_EQ(knobs_.stacks[1].size(), 1u);
      ASSERT_EQ(knobs_.stacks[2].size(), 1u);
      onUi([&] {
        EXPECT_EQ(knobs_.stacks[1][0].model, parameters_->getParam(74));
        EXPECT_EQ(knobs_.stacks[2][0].model, parameters_->getParam(75));
      });
      EXPECT_EQ(knobs_.stacks[1][0].angle, 500.0F);
      EXPECT_EQ(knobs_.stacks[1][0].step, 0.0F);
    }
    for (int i = 0; i < 3; ++i) point(true);
    verdict(true);
    // Both models are pushed at the start and taken off in the same order at the end, first knob 1
    // (parameter 74), then knob 2 (parameter 75). Without the cache the log stays empty, though
    // the calibration itself runs through.
    const std::vector<std::pair<std::int32_t, char>> log = {{1, '+'}, {2, '+'}, {1, '-'}, {2, '-'}};
    EXPECT_EQ(knobs_.log, withCache ? log : decltype(log){});
    release();
  }
}

TEST_F(TouchCalibration, WithoutAControllerOnlyAWarning) {
  // The slot is cleared before make(), since the warning is expected right after it, before
  // execute(). The trace capture has to be in place by then too.
  SYM::TManagerSlot<PDCI::IPointingDeviceControlMGR>::clear(&manager_);
  vyxtest::CTraceCapture trace;
  make();
  EXPECT_EQ(trace.count(Action::kNoTouchControl, TCSI::eTraceWarning), 1u);
  onUi([&] { action_->execute(0.0F); });
  onUi([&] {
    EXPECT_EQ(action_->getWindow(), nullptr);
    EXPECT_EQ(action_->getState(), Action::EState::eIdle);
  });
  EXPECT_TRUE(knobs_.log.empty());
  EXPECT_TRUE(touch().calls.empty());
}

TEST_F(TouchCalibration, EndedInTheMiddleItTakesItsWindowAndKnobsAndTheControllerForgetsIt) {
  make();
  onUi([&] { action_->execute(0.0F); });
  point(true);
  onUi([&] { EXPECT_NE(action_->getWindow(), nullptr); });
  // The last release ends the statechart, which deletes the action.
  ui_->run([&] { action_->terminate(); });
  oxf::VirtualClock::drain();
  // Keeps TearDown() from calling release() on the deleted action. For that reason the root window
  // is taken out of the tree and destroyed by hand at the end of this test.
  action_ = nullptr;
  EXPECT_EQ(touch().calls.back(), "cancel");
  EXPECT_EQ(knobs_.stacks[1].size(), 0u);
  EXPECT_EQ(knobs_.stacks[2].size(), 0u);
  onUi([&] {
    EXPECT_EQ(root_->getRootWindow()->first(), nullptr) << "the window is gone";
    kit_->root().remove(root_->getRootWindow(), false);
    root_.reset();
  });
}

TEST_F(TouchCalibration, EachTargetAsTheScreenShowsIt) {
  make();
  onUi([&] { action_->execute(0.0F); });
  for (int i = 1; i <= 3; ++i) {
    onUi([&] {
      // Marks the whole screen and draws it at once, so the picture does not depend on what was
      // dirty. The comparison comes before point(true), which would already bring up the next
      // target.
      kit_->screen().invalidate(kit_->root().real());
      kit_->root().draw();
    });
    EXPECT_TRUE(pegtest::matchesReference(kit_->screen(), "calibrate_target_" + std::to_string(i)));
    point(true);
  }
  verdict(true);
}

TEST(CalibrateWindow, TheStylusIsADiagonalBarsOutline) {
  using W = Action::CCalibrateWindow;
  EXPECT_TRUE(W::isStylusPixel(0, 0) && W::isStylusPixel(3, 0) && !W::isStylusPixel(4, 0));
  // Only the rim is set: row 2 has pixels at 0 and 5 with 1 empty, row 10 at 7 and 13 with 10
  // empty. The edges run at y - 3, not below 0, and y + 3, until the bar closes towards its lower
  // end.
  EXPECT_TRUE(W::isStylusPixel(0, 2) && W::isStylusPixel(5, 2) && !W::isStylusPixel(1, 2));
  EXPECT_TRUE(W::isStylusPixel(7, 10) && W::isStylusPixel(13, 10) && !W::isStylusPixel(10, 10));
  EXPECT_TRUE(W::isStylusPixel(17, 20) && W::isStylusPixel(19, 20) && !W::isStylusPixel(21, 20));
  EXPECT_FALSE(W::isStylusPixel(22, 21));
}

}  // namespace
}  // namespace action_calibrate_touch_test
