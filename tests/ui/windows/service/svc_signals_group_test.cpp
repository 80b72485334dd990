// "4 Signals" in the service window: its menu's letters ask the machine for
// the sub modes of their pages, each page shows in its sub mode as reviewed
// and its OK confirms the test; the knob page maps the knobs while it shows
// (and gives them back after every sequence of pages), the slider's and
// the foot control's pages start their test on every showing, the speaker
// page starts and stops the test sound, the stitch-regulator, the USB and
// the optical-foot pages follow the test and the machine's values, and the
// loading page's escape cancels unless the test runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "machine/kici/msg_kic_key_state_changed.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/parameter_set.h"
#include "parameters/pari/variant.h"
#include "support/stored_key_code_map.h"
#include "system/symi/run_modes.h"
#include "ui/framework/uif/bar_graph.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/service/uicsrc/foot_control_models.h"
#include "ui/util/uicutil/audio_output_device.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_signal_pages.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_signals_group_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

constexpr std::uint32_t kBlack = 0x000000u, kYellow = 0xFFFF00u, kPaleYellow = 0xFFFF80u, kGreen = 0x00FF00u,
                        kLightCyan = 0xA0F0F5u, kTitleBlue = 0x6699FFu, kOrange = 0xFF8000u;
// The knobs by their codes: 1 the stitch width's, 2 the stitch length's.
constexpr std::int32_t kWidthKnob = 1, kLengthKnob = 2;
// The filled part of a bar: pale yellow at transparency 2 over the page.
constexpr std::uint32_t kBarFill = 0xFEFE7Fu;

class SvcSignalsGroup : public SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    useKnobStacks();
    tapTestPageOrders();
  }
  void TearDown() override {
    stopSpeaker();
    SvcWindow::TearDown();
  }

  // The audio device the speaker page plays its test sound on, made and
  // started on the screen thread.
  void startSpeaker() {
    onUi([&] {
      PARI::CRwParamSet settings;
      settings.addParameter(new PARI::CParameter(UICUtil::CUIAudioOutputDevice::kAudioOnParameter,
                                                 new PARI::CVariant(true)));
      speaker_ = std::make_unique<UICUtil::CUIAudioOutputDevice>(settings);
      ASSERT_TRUE(speaker_->create());
      ASSERT_TRUE(speaker_->readConfiguration());
    });
    ASSERT_TRUE(speaker_->startBehavior(ui_->getReactiveThread()));
    oxf::VirtualClock::drain();
    speaker_->initialize(tokens_.token());
    oxf::VirtualClock::drain();
    speaker_->start();
    oxf::VirtualClock::drain();
  }
  void stopSpeaker() {
    if (speaker_ == nullptr) return;
    speaker_->deinitialize(tokens_.token());
    oxf::VirtualClock::drain();
    speaker_->terminate();
    oxf::VirtualClock::drain();
    onUi([this] { speaker_.reset(); });
  }
  bool soundPlays() {
    bool playing = false;
    onUi([&] { playing = speaker_->isTestSoundPlaying(); });
    return playing;
  }

  bool anyShownIn(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (shownAt(x, y) == colour) return true;
      }
    }
    return false;
  }
  // The own value model of a keyed bar.
  UIF::CUIFValueModel* barModel(std::int32_t key) {
    UIF::CUIFValueModel* model = nullptr;
    onUi([&] {
      if (auto* bar = dynamic_cast<UIF::CUIFBarGraph*>(window_->find(key))) model = bar->getValueModel();
    });
    return model;
  }
  float barValue(std::int32_t key) {
    UIF::CUIFValueModel* model = barModel(key);
    float value = -1.0f;
    onUi([&] { value = model->getValue(); });
    return value;
  }
  // Each knob's stack is empty, and every push of it was popped after it.
  void expectKnobsBalanced() {
    for (const std::int32_t knob : {kWidthKnob, kLengthKnob}) {
      SCOPED_TRACE(knob);
      EXPECT_TRUE(knobs_.stacks[knob].empty());
      int depth = 0;
      for (const auto& [which, way] : knobs_.log) {
        if (which != knob) continue;
        depth += way == '+' ? 1 : -1;
        EXPECT_GE(depth, 0) << "a pop without its push";
        EXPECT_LE(depth, 1) << "a second push before the pop";
      }
      EXPECT_EQ(depth, 0);
    }
  }

  std::unique_ptr<UICUtil::CUIAudioOutputDevice> speaker_;
};

// The letter card lies 35 below the menu card's top.
constexpr int kLetterTop = 35;
const struct {
  int x;
  int y;
  std::vector<std::string> sent;
} kLetters[] = {
    {18, 2, {"MsgEnterServiceMode 38"}},   {108, 2, {"MsgEnterServiceMode 39"}},  {198, 2, {"MsgEnterServiceMode 40"}},
    {287, 2, {"MsgEnterServiceMode 41"}},  {377, 2, {"MsgEnterServiceMode 43"}},  {18, 64, {}},
    {108, 64, {"MsgEnterServiceMode 49"}}, {198, 64, {"MsgEnterServiceMode 51"}}, {287, 64, {"MsgEnterServiceMode 32"}},
    {377, 64, {"MsgEnterServiceMode 53"}}, {18, 126, {}},                         {108, 126, {"MsgEnterServiceMode 50"}},
    {198, 126, {"MsgEnterServiceMode 57"}}, {287, 126, {}},                        {377, 126, {}},
};

TEST_F(SvcSignalsGroup, EachLetterOfTheMenuAsksForItsPagesSubModeAndABlankForNothing) {
  build();
  (void)sentInOrder();
  showMenu(eSignalsGroup);
  ASSERT_EQ(shownMenu(), eSignalsGroup);
  EXPECT_TRUE(screenMatches("svc_win_4.png"));
  EXPECT_EQ(sentInOrder(), std::vector<std::string>{"MsgEnterServiceMode 1"}) << "the menu asks for Idle";
  for (const auto& letter : kLetters) {
    SCOPED_TRACE(letter.x * 1000 + letter.y);
    touch(letter.x + 41, kLetterTop + letter.y + 29);
    EXPECT_EQ(sentInOrder(), letter.sent);
    EXPECT_EQ(shownMenu(), eSignalsGroup);
  }
}

// Every page of the group in its sub mode, against its reviewed picture,
// and where its OK lies (the loading page has none: its escape lies there).
const struct SPage {
  std::int32_t subMode;
  const char* picture;
  std::vector<std::string> ok;
} kPages[] = {
    {kKnobsPage, "svc_win_4a.png", {"confirmed 0"}},
    {kKeysPage, "svc_win_4b.png", {"confirmed 0"}},
    {kSliderPage, "svc_win_4c.png", {"confirmed 0"}},
    {kFootControlPage, "svc_win_4d.png", {"confirmed 0"}},
    {kFootPressurePage, "svc_win_4e.png", {"confirmed 0", "save"}},
    {kKLVSensorPage, "svc_win_4g.png", {"confirmed 0"}},
    {kCrankPositionPage, "svc_win_4h.png", {"confirmed 0"}},
    {kSpeakerPage, "svc_win_4i.png", {"confirmed 0"}},
    {kUsbHostPage, "svc_win_4j.png", {"confirmed 0"}},
    {kOpticalFootPage, "svc_win_4l.png", {"confirmed 0"}},
    {kFootInterfacePage, "svc_win_4m.png", {"confirmed 0"}},
    {kLoadingPage, "svc_win_loading.png", {"confirmed 1"}},
};

TEST_F(SvcSignalsGroup, EveryPageShowsInItsSubModeAsReviewed) {
  // The machine's values the pages show: the fabric's position and
  // surface, the crank's signals and position, the slider, the pressure,
  // the regulator foot fitted and the wide foot recognised; keys for four
  // of the seven lamps.
  vyxtest::CKeyCodeMapStore store;
  store.set({{.function = 6, .keys = {10}}, {.function = 7, .keys = {11}}, {.function = 30, .keys = {12}},
             {.function = 13, .keys = {40}}});
  publish(245, 12);
  publish(246, -7);
  publish(239, 3);
  for (const std::int32_t signal : {146, 148, 149}) publish(signal, false);
  publish(147, true);
  publish(150, true);
  publish(151, 90.5f);
  publish(new PARI::CParameter(156, new PARI::CVariant(40), new PARI::CVariant(0), new PARI::CVariant(100)));
  publish(new PARI::CParameter(160, new PARI::CVariant(70), new PARI::CVariant(0), new PARI::CVariant(100)));
  publish(248, true);
  publish(355, 1);
  build();
  for (const SPage& page : kPages) {
    SCOPED_TRACE(page.picture);
    enter(page.subMode);
    ASSERT_EQ(shownTestPage(), page.subMode);
    EXPECT_TRUE(screenMatches(page.picture));
  }
}

TEST_F(SvcSignalsGroup, TheOkOfEveryPageConfirmsTheTestAndATouchBesideItNothing) {
  build();
  for (const SPage& page : kPages) {
    SCOPED_TRACE(page.picture);
    enter(page.subMode);
    (void)sentInOrder();
    touch(400, 248);
    EXPECT_TRUE(sentInOrder().empty()) << "left of OK";
    touch(440, 248);
    EXPECT_EQ(sentInOrder(), page.ok);
  }
}

// Only the slider's and the foot control's pages start their test, once on
// every showing.
TEST_F(SvcSignalsGroup, TheSliderAndFootControlPagesStartTheirTestOnceOnEveryShowing) {
  build();
  (void)busSent();
  for (const SPage& page : kPages) {
    SCOPED_TRACE(page.picture);
    const bool starts = page.subMode == kSliderPage || page.subMode == kFootControlPage;
    for (int showing = 0; showing < 2; ++showing) {
      enter(page.subMode);
      EXPECT_EQ(busSent(), starts ? std::vector<std::string>{"MsgSrcCommand 0"} : std::vector<std::string>{});
      enter(SYMI::eSubModeIdle);
      (void)busSent();
    }
  }
}

TEST_F(SvcSignalsGroup, TheKnobsDriveTheirBarsOnlyWhileThePageShowsAndEachShowingEmptiesThem) {
  build();
  enter(kKnobsPage);
  ASSERT_EQ(shownTestPage(), kKnobsPage);
  // Knob 1 on the horizontal bar, knob 2 on the vertical one: the whole bar
  // in 160 degrees, no step.
  const mirel1test::SKnobBinding width{barModel(eWidthKnobBar), 160.0f, 0.0f};
  const mirel1test::SKnobBinding length{barModel(eLengthKnobBar), 160.0f, 0.0f};
  EXPECT_EQ(knobs_.stacks[kWidthKnob], std::vector<mirel1test::SKnobBinding>{width});
  EXPECT_EQ(knobs_.stacks[kLengthKnob], std::vector<mirel1test::SKnobBinding>{length});
  EXPECT_EQ(barValue(eWidthKnobBar), 0.0f);
  EXPECT_EQ(barValue(eLengthKnobBar), 0.0f);
  EXPECT_FALSE(anyShownIn(129, 109, 342, 135, kLightCyan)) << "empty";
  // 160 degrees of each knob take its bar to its maximum.
  onUi([&] {
    for (const mirel1test::SKnobBinding& knob : {width, length}) {
      UIF::CUIFValueModel* bar = knob.model;
      bar->setValue(bar->getMin() + (bar->getMax() - bar->getMin()) * 160.0f / knob.angle);
    }
  });
  settle();
  EXPECT_EQ(shownAt(340, 122), kLightCyan) << "the width bar full";
  EXPECT_EQ(shownAt(90, 112), kLightCyan) << "the length bar full";
  enter(SYMI::eSubModeIdle);
  EXPECT_TRUE(knobs_.stacks[kWidthKnob].empty());
  EXPECT_TRUE(knobs_.stacks[kLengthKnob].empty());
  enter(kKnobsPage);
  EXPECT_EQ(barValue(eWidthKnobBar), 0.0f) << "emptied again";
  EXPECT_EQ(barValue(eLengthKnobBar), 0.0f);
  EXPECT_EQ(knobs_.stacks[kWidthKnob].size(), 1u);
  enter(SYMI::eSubModeIdle);
  expectKnobsBalanced();
}

// Whatever pages follow each other, and however the knob page is left, the
// knobs end with what they had.
TEST_F(SvcSignalsGroup, TheKnobStacksBalanceAfterEverySequenceOfPages) {
  const std::vector<std::vector<std::int32_t>> sequences = {
      {kKnobsPage, SYMI::eSubModeIdle},
      {kKnobsPage, kKeysPage, kKnobsPage, kSpeakerPage, SYMI::eSubModeIdle},
      {kKnobsPage, kKnobsPage, SYMI::eSubModeDefault},
      {kSpeakerPage, kKnobsPage, kLoadingPage, kKnobsPage, 200, SYMI::eSubModeIdle},
  };
  build();
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.size());
    for (const std::int32_t subMode : sequence) enter(subMode);
    expectKnobsBalanced();
  }
  // The menus between the pages bind no knob.
  showMenu(eSignalsGroup);
  showMenu(eMainMenu);
  expectKnobsBalanced();
  EXPECT_FALSE(knobs_.log.empty());
}

TEST_F(SvcSignalsGroup, TheSpeakerPageStartsAndStopsTheTestSoundAndStopsItWhenTheStopGoes) {
  startSpeaker();
  build();
  enter(kSpeakerPage);
  constexpr int kButtonX = 236, kButtonY = 151;
  const struct {
    const char* what;
    std::int32_t subMode;
    bool touches;
    std::int32_t card;
    bool plays;
  } steps[] = {
      {"shown", kSpeakerPage, false, 0, false},   {"start", kSpeakerPage, true, 1, true},
      {"stop", kSpeakerPage, true, 0, false},     {"start again", kSpeakerPage, true, 1, true},
      // Left with the stop chosen: the stop goes with the page.
      {"left", SYMI::eSubModeIdle, false, 1, false}, {"shown again", kSpeakerPage, false, 0, false},
      {"start", kSpeakerPage, true, 1, true},     {"another page", kKeysPage, false, 1, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    enter(step.subMode);
    if (step.touches) touch(kButtonX, kButtonY);
    EXPECT_EQ(deckValue(eSpeakerDeck), step.card);
    EXPECT_EQ(soundPlays(), step.plays);
  }
}

TEST_F(SvcSignalsGroup, TheStopOfTheSpeakerShowsAsReviewed) {
  build();
  enter(kSpeakerPage);
  touch(236, 151);
  EXPECT_EQ(deckValue(eSpeakerDeck), 1);
  EXPECT_TRUE(screenMatches("svc_win_4i_stop.png"));
}

// The lamps of "4b Buttons" by the machine function of their key, each at
// a point of its face clear of the key's picture (the top of the face,
// half way across, on the screen).
const struct SKeyCase {
  std::uint16_t function;
  int x;
  int y;
} kKeyCases[] = {{6, 312, 133}, {7, 377, 133}, {30, 312, 56}, {13, 218, 56},
                 {47, 377, 56}, {35, 175, 109}, {2, 142, 169}};

TEST_F(SvcSignalsGroup, EachKeyLampLightsOnlyWhileItsKeyIsHeld) {
  // Function f on key 100 + f.
  std::vector<vyxtest::SKeyMapEntry> map;
  for (const SKeyCase& key : kKeyCases) {
    map.push_back({.function = key.function, .keys = {static_cast<std::uint16_t>(100 + key.function)}});
  }
  vyxtest::CKeyCodeMapStore store;
  store.set(map);
  build();
  enter(kKeysPage);
  const auto key = [&](std::uint16_t code, bool pressed) {
    onUi([&] {
      KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender sender;
      (void)sender.send(code, pressed);
    });
    settle();
  };
  for (const SKeyCase& held : kKeyCases) {
    SCOPED_TRACE(held.function);
    key(static_cast<std::uint16_t>(100 + held.function), true);
    for (const SKeyCase& lamp : kKeyCases) {
      EXPECT_EQ(shownAt(lamp.x, lamp.y), lamp.function == held.function ? kGreen : kYellow) << lamp.function;
    }
    key(static_cast<std::uint16_t>(100 + held.function), false);
    EXPECT_EQ(shownAt(held.x, held.y), kYellow) << "released";
  }
}

TEST_F(SvcSignalsGroup, AKeyLampShowsOnlyOffWithoutAKey) {
  // Start-stop (13) on key 40; the thread cutter's function (35) has none.
  vyxtest::CKeyCodeMapStore store;
  store.set({{.function = 13, .keys = {40}}});
  build();
  enter(kKeysPage);
  // The thread cutter's lamp (145, 61, 60 x 60 on the key panel).
  EXPECT_EQ(shownAt(146, kKeyPanelTop + 62), vyxtest::uiTestColour("OFF"));
  EXPECT_FALSE(anyShownIn(150, kKeyPanelTop + 70, 200, kKeyPanelTop + 115, kYellow)) << "no face without a key";
  EXPECT_EQ(shownAt(191, kKeyPanelTop + 38), kYellow) << "the start-stop lamp, whose key the map gives";
}

// The foot control's position model over a pedal's parameter, its range 0
// to 100: -1 tells the kick-back.
PARI::CParameter* pedalAt(std::int32_t position) {
  return new PARI::CParameter(UICSrc::CUICSrcModelFootControlPosition::kPositionId, new PARI::CVariant(position),
                              new PARI::CVariant(0), new PARI::CVariant(100));
}

TEST_F(SvcSignalsGroup, TheFootControlPageShowsThePedalAsABarAndLightsTheKickBack) {
  onUi([&] {
    component_->getModelFootControlPosition()->initialize({});
    component_->getModelFootControlKickBack()->initialize({});
  });
  build();
  enter(kFootControlPage);
  const struct {
    std::int32_t pedal;
    bool barAt100;
    bool barAt300;
    std::uint32_t kickBack;
  } cases[] = {{37, true, false, kPaleYellow}, {-1, false, false, kLightCyan}, {100, true, true, kPaleYellow}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pedal);
    publish(pedalAt(c.pedal));
    // The bar (18, 117, 441 x 58) fills from its left.
    EXPECT_EQ(shownAt(100, 145) == kBarFill, c.barAt100);
    EXPECT_EQ(shownAt(300, 145) == kBarFill, c.barAt300);
    // The kick-back panel (198, 184, 83 x 58), clear of its picture.
    EXPECT_EQ(shownAt(201, 187), c.kickBack);
  }
}

TEST_F(SvcSignalsGroup, TheSensorPageDrawsTheDirectionAndItsButtonStartsOrStepsTheTest) {
  build();
  enter(kKLVSensorPage);
  (void)busSent();
  // The direction box (276, 112, 191 x 112): the needle from (371, 167),
  // 52 long.
  const struct {
    float degrees;
    int tipX;
    int tipY;
  } needles[] = {{90.0f, 371, 115}, {180.0f, 319, 167}, {-90.0f, 371, 219}};
  for (const auto& c : needles) {
    SCOPED_TRACE(c.degrees);
    publish(247, c.degrees);
    EXPECT_EQ(shownAt(371, 167), 0x00BF00u) << "the centre";
    EXPECT_EQ(shownAt(c.tipX, c.tipY), 0xBF0000u) << "the tip";
  }
  EXPECT_TRUE(busSent().empty());
  const struct {
    std::int32_t state;
    const char* command;
  } presses[] = {{0, "MsgSrcCommand 0"}, {1, "MsgSrcCommand 1"}, {2, "MsgSrcCommand 1"},
                 {3, "MsgSrcCommand 0"}, {4, "MsgSrcCommand 0"}};
  for (const auto& c : presses) {
    SCOPED_TRACE(c.state);
    respond(c.state);
    touch(243, 77);
    EXPECT_EQ(busSent(), std::vector<std::string>{c.command});
  }
}

// The line under the sensor's boxes follows the test's state as its runner
// reports it.
TEST_F(SvcSignalsGroup, TheSensorPagesProgressFollowsTheTestsState) {
  build();
  enter(kKLVSensorPage);
  const auto lineHas = [&](std::uint32_t colour) { return anyShownIn(0, 230, 320, 268, colour); };
  const struct {
    std::int32_t state;
    bool black;
    bool green;
    bool red;
  } cases[] = {{0, false, false, false}, {1, true, false, false}, {2, true, false, false},
               {3, false, true, false},  {4, false, false, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    respond(c.state);
    EXPECT_EQ(deckValue(eKLVProgress), c.state);
    EXPECT_EQ(lineHas(kBlack), c.black) << "\"Move fabric\"";
    EXPECT_EQ(lineHas(0x008000u), c.green) << "\"Test successful\"";
    EXPECT_EQ(lineHas(0xFF0000u), c.red) << "\"Test failed!\"";
  }
}

TEST_F(SvcSignalsGroup, TheUsbButtonStartsTheTestAndItsNextTouchStopsIt) {
  build();
  enter(kUsbHostPage);
  (void)busSent();
  const struct {
    std::int32_t state;
    const char* command;
    std::uint32_t face;
  } presses[] = {{0, "MsgSrcCommand 0", kYellow}, {1, "MsgSrcCommand 2", kLightCyan},
                 {3, "MsgSrcCommand 0", kYellow}, {2, "MsgSrcCommand 2", kLightCyan}};
  for (const auto& c : presses) {
    SCOPED_TRACE(c.state);
    respond(c.state);
    // Clear of its letter and picture.
    EXPECT_EQ(shownAt(280, 100), c.face);
    touch(243, 77);
    EXPECT_EQ(busSent(), std::vector<std::string>{c.command});
  }
}

// A picture for the feet 1, 7, 8 and 9 only: each has the orange mark at
// the deck's top left.
TEST_F(SvcSignalsGroup, TheOpticalFootPageShowsAPictureOnlyForTheFeetItKnows) {
  build();
  enter(kOpticalFootPage);
  const struct {
    std::int32_t value;
    bool picture;
  } cases[] = {{0, false}, {1, true}, {2, false}, {7, true}, {8, true}, {9, true}, {10, false}, {6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    publish(355, c.value);
    EXPECT_EQ(shownAt(226, 141) == kOrange, c.picture) << "the orange mark";
    std::int32_t shown = -1;
    onUi([&] {
      auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(eOpticalFootDeck));
      if (deck->getCurrentWidget() != nullptr) shown = static_cast<std::int32_t>(deck->getCurrentWidget()->getValueFloat());
    });
    EXPECT_EQ(shown, c.picture ? c.value : -1);
  }
}

TEST_F(SvcSignalsGroup, TheSignalLampsAndTheInterfaceFollowTheirParameters) {
  build();
  const struct {
    std::int32_t page;
    std::int32_t parameter;
    int x;
    int y;
  } cases[] = {{kCrankPositionPage, 146, 56, 82},  {kCrankPositionPage, 147, 56, 125},
               {kCrankPositionPage, 148, 56, 168}, {kCrankPositionPage, 149, 269, 125},
               {kCrankPositionPage, 150, 269, 168}, {kFootInterfacePage, 248, 300, 137}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.parameter);
    enter(c.page);
    publish(c.parameter, false);
    EXPECT_EQ(shownAt(c.x, c.y), kPaleYellow);
    publish(c.parameter, true);
    EXPECT_EQ(shownAt(c.x, c.y), kGreen);
    publish(c.parameter, false);
  }
  enter(kCrankPositionPage);
  EXPECT_EQ(shownAt(17, 8), kTitleBlue) << "the title higher than the skeleton's";
}

TEST_F(SvcSignalsGroup, TheLoadingPagesEscapeShowsUnlessTheTestRunsAndCancels) {
  build();
  enter(kLoadingPage);
  (void)sentInOrder();
  for (const std::int32_t state : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(state);
    respond(state);
    const bool shown = state != 1 && state != 2;
    touch(440, 248);
    EXPECT_EQ(sentInOrder(), shown ? std::vector<std::string>{"confirmed 1"} : std::vector<std::string>{});
  }
}

}  // namespace
}  // namespace svc_signals_group_test
