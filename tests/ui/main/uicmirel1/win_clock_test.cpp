// The clock window on the headless screen, on virtual time with the
// process's local time set by the test: its opening at the current time,
// the step buttons, the display format, the alarm's settings, bell and knob
// bindings, and the three ways out.
#include "ui/main/uicmirel1/win_clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "knob_stack.h"
#include "picture_keys.h"
#include "parameters/pari/param_ids.h"
#include "platform/oxf/clock.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "platform/oxf/virtual_clock.h"
#include "system_window_fixture.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/util/uicutil/param_owner.h"

namespace {

using mirel1test::forEachWidget;
using UICMirel1::CUIWinClock;
using UICUtil::CUIClock;

// What reaches the parameters' owners besides change requests.
struct CLayerClears final : PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver,
                            PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
  void onMessage(PARI::CMsgPARClearParameterLayer& message) override { layers.push_back(message.getLayer()); }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { ++saves; }
  std::vector<std::int32_t> layers;
  int saves = 0;
};

class MachineClockWindow : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    startLocal_ = oxf::clock::localTimeSeconds();
    startVirtualMs_ = oxf::VirtualClock::nowMs();
    params_ = &thread("Params", 12);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(
        *params_, std::initializer_list<std::int32_t>{PARI::VYX_CLOCK_DISPLAY_FORMAT, PARI::VYX_CLOCK_ALARM_ACTIVE,
                                                      PARI::VYX_CLOCK_ALARM_HOUR, PARI::VYX_CLOCK_ALARM_MINUTE});
    PARI::registerCMsgPARSaveParameterSettings();
    params_->run([&] { clears_ = std::make_unique<CLayerClears>(); });
    publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, 0, 0, 1);
    alarm(false);
    onUi([&] {
      clock_ = std::make_unique<CUIClock>();
      window_ = new CUIWinClock(&knobs_);
    });
  }
  void TearDown() override {
    onUi([&] {
      window_->closeAndRelease();
      (void)kit_->root().execute();
      clock_.reset();
    });
    params_->run([&] { clears_.reset(); });
    owner_.reset();
    oxf::clock::setLocalTime(startLocal_ +
                             static_cast<std::int64_t>((oxf::VirtualClock::nowMs() - startVirtualMs_) / 1000));
    SystemWindowRuntime::TearDown();
  }
  static void setTimeOfDay(int hour, int minute) {
    const std::time_t now = static_cast<std::time_t>(oxf::clock::localTimeSeconds());
    std::tm parts{};
    (void)localtime_r(&now, &parts);
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = 0;
    parts.tm_isdst = -1;
    oxf::clock::setLocalTime(static_cast<std::int64_t>(std::mktime(&parts)));
  }
  // A long parameter with its limits, as its owner publishes it.
  void publishLimited(std::int32_t id, std::int32_t value, std::int32_t min, std::int32_t max) {
    auto* p = new PARI::CParameter(id, new PARI::CVariant(value), new PARI::CVariant(min), new PARI::CVariant(max));
    p->setTemp(new PARI::CVariant(value));
    params_->run([&] { (void)changed_.send(PARI::TParameterConstPtr(p)); });
    oxf::VirtualClock::drain();
    dispatchAll();
  }
  void alarm(bool on) {
    owner_->publish(PARI::VYX_CLOCK_ALARM_ACTIVE, on);
    dispatchAll();
  }
  void open() {
    onUi([&] { window_->execute(0.0f); });
    dispatchAll();
    ASSERT_TRUE(window_->isOpen());
  }
  // The step button on the model with the step.
  UIF::CUIFValueButton* stepper(UIF::CUIFValueModel* model, float step) {
    UIF::CUIFValueButton* found = nullptr;
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        auto* b = dynamic_cast<UIF::CUIFValueButton*>(&w);
        if (b != nullptr && b->getValueModel() == model && b->getStep() == step) found = b;
      });
    });
    return found;
  }
  UIF::CUIFWidget* withHelp(const char* page) {
    UIF::CUIFWidget* found = nullptr;
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        if (w.getHelpPage() != nullptr && std::string(w.getHelpPage()) == page && found == nullptr) found = &w;
      });
    });
    return found;
  }
  // The decks on the alarm switch's parameter: the settings and the icon.
  std::vector<UIF::CUIFCardDeck*> alarmDecks() {
    std::vector<UIF::CUIFCardDeck*> decks;
    UIF::CUIFValueModel* active = nullptr;
    onUi([&] { active = window_->getParameterModel(PARI::VYX_CLOCK_ALARM_ACTIVE); });
    onUi([&] {
      forEachWidget(&kit_->root(), [&](UIF::CUIFWidget& w) {
        auto* d = dynamic_cast<UIF::CUIFCardDeck*>(&w);
        if (d != nullptr && d->getValueModel() == active) decks.push_back(d);
      });
    });
    return decks;
  }
  // Whether a widget on the model is on the screen (not just on a card).
  bool shows(UIF::CUIFPresentationModel* model) {
    bool seen = false;
    std::function<void(peg::PegThing*)> walk = [&](peg::PegThing* t) {
      for (peg::PegThing* c = t->first(); c != nullptr; c = c->next()) {
        if (auto* w = dynamic_cast<UIF::CUIFWidget*>(c); w != nullptr && w->getModel() == model) seen = true;
        walk(c);
      }
    };
    onUi([&] { walk(&kit_->root()); });
    return seen;
  }
  void click(UIF::CUIFWidget* widget) {
    ASSERT_NE(widget, nullptr);
    onUi([&] { widget->click(); });
    dispatchAll();
  }
  struct SSeen {
    std::vector<std::int32_t> layers;
    int saves = 0;
  };
  SSeen taken() {
    oxf::VirtualClock::drain();
    SSeen copy;
    params_->run([&] {
      copy.layers = clears_->layers;
      copy.saves = clears_->saves;
    });
    return copy;
  }

  std::int64_t startLocal_ = 0;
  std::uint64_t startVirtualMs_ = 0;
  vyxtest::CRunner* params_ = nullptr;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  std::unique_ptr<CLayerClears> clears_;
  PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed_;
  std::unique_ptr<CUIClock> clock_;
  mirel1test::CKnobStacks knobs_;
  CUIWinClock* window_ = nullptr;
};

TEST_F(MachineClockWindow, OpensAtTheCurrentTimeWithNothingChanged) {
  setTimeOfDay(10, 59);
  open();
  onUi([&] {
    EXPECT_EQ(clock_->getHourModel()->getValue(), 10.0f);
    EXPECT_EQ(clock_->getMinuteModel()->getValue(), 59.0f);
    EXPECT_FALSE(clock_->getHourModel()->isSelected());
    EXPECT_FALSE(clock_->getMinuteModel()->isSelected());
    EXPECT_STREQ(clock_->getMinuteModel()->getText(), "59");
  });
  EXPECT_NE(stepper(clock_->getMinuteModel(), -1.0f), nullptr);
}

TEST_F(MachineClockWindow, EveryPictureIsKeyedOnWhiteButTheKnobIconsOnRed) {
  open();
  std::map<std::string, std::set<std::uint32_t>> keys;
  onUi([&] { keys = mirel1test::pictureKeys(&kit_->root()); });
  const std::uint32_t white = mirel1test::keyOf(255, 255, 255);
  const std::uint32_t red = mirel1test::keyOf(255, 0, 0);
  const std::map<std::string, std::set<std::uint32_t>> expected = {
      {"ESC", {white}},          {"OK", {white}},           {"WATCH_SMALL", {white}},     {"CLOCK", {white}},
      {"PLUS", {white}},         {"MINUS", {white}},        {"PM-AM_24", {white}},        {"CLOCK_ALARM0", {white}},
      {"CLOCK_ALARM1", {white}}, {"CLOCK_ALARM2", {white}}, {"KNOBSTITCHWIDTH", {red}}, {"KNOBSTITCHLENGTH", {red}}};
  EXPECT_EQ(keys, expected);
}

TEST_F(MachineClockWindow, PlusOnMinute59WrapsToZeroAndRepeatsWhileHeld) {
  setTimeOfDay(10, 59);
  open();
  UIF::CUIFValueButton* plus = stepper(clock_->getMinuteModel(), 1.0f);
  ASSERT_NE(plus, nullptr);
  peg::PegRect r;
  onUi([&] { r = plus->real(); });
  // The tree is centred on the smaller screen: touched where it shows.
  const peg::PegPoint at{static_cast<std::int16_t>(std::max<int>(r.left, 0) + 5),
                         static_cast<std::int16_t>(std::max<int>(r.top, 0) + 5)};
  ASSERT_TRUE(r.contains(at) && at.x < 480 && at.y < 272) << "the minute's plus button shows on the screen";
  auto send = [&](std::uint16_t type) {
    onUi([&] {
      peg::PegMessage m(type);
      m.point = at;
      kit_->queue().push(m);
    });
    dispatchAll();
  };
  auto minute = [&] {
    float v = 0;
    onUi([&] { v = clock_->getMinuteModel()->getValue(); });
    return v;
  };
  send(peg::eMsgLButtonDown);
  tick(1);
  send(peg::eMsgLButtonUp);
  EXPECT_EQ(minute(), 0.0f) << "59 wraps to 0";
  send(peg::eMsgLButtonDown);
  tick(16);
  const float held = minute();
  EXPECT_GE(held, 2.0f) << "repeats every 8 ticks while held";
  send(peg::eMsgLButtonUp);
  tick(16);
  EXPECT_LE(minute(), held + 1.0f) << "and stops when let go";
}

TEST_F(MachineClockWindow, TheFormatButtonStepsTheDisplayFormatAndWraps) {
  open();
  UIF::CUIFWidget* format = withHelp("w4726");
  click(format);
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"343=1"}));
  publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, 1, 0, 1);
  click(format);
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"343=0"})) << "wraps to its minimum";
}

TEST_F(MachineClockWindow, AmAndPmShowOnlyInTwelveHoursEachForItsOwnHour) {
  setTimeOfDay(13, 5);
  owner_->publish(PARI::VYX_CLOCK_ALARM_HOUR, std::int32_t{9});
  alarm(true);
  struct Case {
    std::int32_t format;
    bool shown;
    const char* time;
    const char* alarm;
  };
  for (const Case c : {Case{1, true, "pm", "am"}, Case{0, false, "", ""}}) {
    SCOPED_TRACE(c.format);
    publishLimited(PARI::VYX_CLOCK_DISPLAY_FORMAT, c.format, 0, 1);
    open();
    onUi([&] {
      auto* time = CUIClock::IUIWinClock::getAmPmModel();
      auto* alarmAmPm = CUIClock::IUIWinClock::getAlarmAmPmModel();
      EXPECT_EQ(time->isVisible(), c.shown);
      EXPECT_EQ(alarmAmPm->isVisible(), c.shown);
      EXPECT_STREQ(clock_->getHourModel()->getAmPmText(), c.time);
      EXPECT_STREQ(clock_->getAlarmHourModel()->getAmPmText(), c.alarm);
      window_->close();
    });
    dispatchAll();
  }
}

TEST_F(MachineClockWindow, TheAlarmSwitchShowsTheSettingsTheRingingBellAndBindsTheKnobs) {
  knobs_.stacks[1].push_back({});
  knobs_.stacks[2].push_back({});
  open();
  std::vector<UIF::CUIFCardDeck*> decks = alarmDecks();
  ASSERT_EQ(decks.size(), 2u) << "the icon and the settings";
  UIF::CUIFCardDeck* icon = decks[0]->getWidth() == 60 ? decks[0] : decks[1];
  EXPECT_FALSE(shows(clock_->getAlarmHourModel())) << "off: no settings";
  onUi([&] {
    EXPECT_EQ(icon->getCurrentWidget(), icon->getCard(0)->getWidget());
    EXPECT_EQ(knobs_.stacks[1].size(), 1u);
  });
  const std::vector<mirel1test::SPicture> off = picturesOf(icon);
  ASSERT_FALSE(off.empty());
  EXPECT_EQ(off.front().name, "CLOCK_ALARM0");

  alarm(true);
  UIF::CUIFCardDeck* bell = nullptr;
  EXPECT_TRUE(shows(clock_->getAlarmHourModel())) << "on: the settings";
  EXPECT_TRUE(shows(clock_->getAlarmMinuteModel()));
  onUi([&] {
    bell = dynamic_cast<UIF::CUIFCardDeck*>(icon->getCurrentWidget()->first());
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{clock_->getAlarmHourModel(), 0.0f, 0.0f}));
    EXPECT_EQ(knobs_.stacks[2].back(), (mirel1test::SKnobBinding{clock_->getAlarmMinuteModel(), 0.0f, 0.0f}));
  });
  ASSERT_NE(bell, nullptr);
  auto frame = [&] {
    UIF::CUIFWidget* w = nullptr;
    onUi([&] { w = bell->getCurrentWidget(); });
    return w;
  };
  UIF::CUIFWidget* first = frame();
  tick(4);
  EXPECT_EQ(frame(), first);
  tick(1);
  EXPECT_NE(frame(), first) << "the next frame after 5 ticks";
  tick(5);
  EXPECT_EQ(frame(), first) << "and round again";

  alarm(false);
  onUi([&] {
    EXPECT_EQ(knobs_.stacks[1].size(), 1u) << "popped when the settings hide";
    EXPECT_EQ(knobs_.stacks[2].size(), 1u);
  });
}

TEST_F(MachineClockWindow, EscapeButtonAndEscapeKeyCloseAndDropTheUnsavedChangesTimeUnchanged) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "Escape key" : "escape button");
    setTimeOfDay(10, 30);
    open();
    click(stepper(clock_->getHourModel(), 1.0f));
    if (key) {
      onUi([&] {
        peg::PegMessage m(peg::eMsgKeyDown);
        m.setValue(CUIWinClock::kEscapeKey);
        kit_->queue().push(m);
      });
      dispatchAll();
    } else {
      click(withHelp("w0266"));
    }
    EXPECT_FALSE(window_->isOpen());
    EXPECT_EQ(CUIClock::getHour(), 10);
    const SSeen seen = taken();
    EXPECT_EQ(seen.layers.back(), 2);
    EXPECT_EQ(seen.layers.size(), key ? 2u : 1u);
  }
}

TEST_F(MachineClockWindow, OkSetsTheTimeThenCloses) {
  setTimeOfDay(10, 30);
  open();
  click(stepper(clock_->getHourModel(), 1.0f));
  click(withHelp("w0315"));
  EXPECT_FALSE(window_->isOpen());
  EXPECT_EQ(CUIClock::getHour(), 11);
  EXPECT_EQ(CUIClock::getMinute(), 30);
  EXPECT_EQ(taken().saves, 1);
  EXPECT_TRUE(taken().layers.empty());
}

}  // namespace
