// The clock on virtual time: its texts in both display formats, the am/pm
// choice, the BCD coding, the setting of the time and of the alarm, and the
// alarm at the first tick of its minute.
#include "ui/util/uicutil/ui_clock.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "parameters/pari/param_ids.h"
#include "param_owner.h"
#include "platform/oxf/clock.h"
#include "platform/oxf/virtual_clock.h"
#include "support/local_time.h"

namespace ui_clock_test {
namespace {

using UICUtil::CUIClock;

// Counts its presses; stands for the clock window's toggling action.
class CCountingAction final : public UICI::IUIAction {
 public:
  using UICI::IUIAction::execute;
  // Only this float overload counts a press; the using line above keeps the base's other execute
  // overloads visible, which the override would otherwise hide.
  void execute(float /*value*/) override { ++presses; }
  int presses = 0;
};

// The save orders that reach the parameters' owners.
class CSaves final : public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  void onMessage(PARI::CMsgPARSaveParameterSettings& /*message*/) override { ++count; }
  int count = 0;
};

// Runs the clock on a "UI" runner and the parameters' owner on a "Params" runner, with time moved
// by hand. A test sets the time of day and publishes what it needs first, then calls makeClock,
// since SetUp makes no clock.
class UIClock : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    localTime_.emplace();
    ui_ = &thread("UI", 10);
    params_ = &thread("Params", 12);
    owner_ = std::make_unique<uicutiltest::CParamOwner>(
        *params_, std::initializer_list<std::int32_t>{PARI::VYX_CLOCK_ALARM_HOUR, PARI::VYX_CLOCK_ALARM_MINUTE});
    // The receiver is made, read and destroyed on the Params runner, so its count is touched by
    // one thread only.
    params_->run([&] { saves_ = std::make_unique<CSaves>(); });
    ui_->run([&] {
      action_ = new CCountingAction;
      // The fixture's own reference keeps action_ valid after the default action is set to null,
      // until the release in TearDown.
      action_->addRef();
      UICI::IUIAction::setDefaultAction(action_);
    });
  }
  void TearDown() override {
    ui_->run([&] {
      // The clock goes first and on the UI runner, where it was made, while the parameter owner
      // and the local time are still in place.
      clock_.reset();
      UICI::IUIAction::setDefaultAction(nullptr);
      action_->release();
    });
    params_->run([&] { saves_.reset(); });
    owner_.reset();
    localTime_.reset();
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  static int secondNow() {
    const std::time_t now = static_cast<std::time_t>(oxf::clock::localTimeSeconds());
    // Zeroed so that the second reads as 0 if the conversion fails.
    std::tm parts{};
    (void)localtime_r(&now, &parts);
    return parts.tm_sec;
  }
  void makeClock() {
    ui_->run([&] { clock_ = std::make_unique<CUIClock>(); });
  }
  template <class F>
  void onUI(F&& f) {
    ui_->run(std::forward<F>(f));
  }
  // Publishes the active flag last, after the hour and the minute it applies to.
  void alarm(int hour, int minute, bool active) {
    owner_->publish(PARI::VYX_CLOCK_ALARM_HOUR, std::int32_t{hour});
    owner_->publish(PARI::VYX_CLOCK_ALARM_MINUTE, std::int32_t{minute});
    owner_->publish(PARI::VYX_CLOCK_ALARM_ACTIVE, active);
  }
  int savesSeen() {
    int count = 0;
    // The closure writes to a local of this method, so the method relies on run coming back only
    // when the closure is done.
    params_->run([&] { count = saves_->count; });
    return count;
  }

  std::optional<vyxtest::CLocalTimeKept> localTime_;
  vyxtest::CRunner* ui_ = nullptr;
  vyxtest::CRunner* params_ = nullptr;
  std::unique_ptr<uicutiltest::CParamOwner> owner_;
  std::unique_ptr<CSaves> saves_;
  std::unique_ptr<CUIClock> clock_;
  CCountingAction* action_ = nullptr;
};

TEST_F(UIClock, FormatsTheHourInTheDisplayFormat) {
  struct Case {
    // Format 1 is the 12-hour display; 0 and 2 both give the 24-hour text with an empty am/pm. The
    // state is 0 for no am/pm, 1 for am and 2 for pm, so hour 0 in format 1 is "12", "am", 1 and
    // hour 13 is "01", "pm", 2.
    std::int32_t format;
    std::int32_t hour;
    const char* text;
    const char* amPm;
    std::int32_t state;
  };
  constexpr std::array<Case, 7> cases{{
      {1, 0, "12", "am", 1},
      {1, 12, "12", "pm", 2},
      {1, 13, "01", "pm", 2},
      {1, 23, "11", "pm", 2},
      {1, 11, "11", "am", 1},
      {0, 7, "07", "", 0},
      {2, 23, "23", "", 0},
  }};
  for (const Case& c : cases) {
    owner_->publish(PARI::VYX_CLOCK_DISPLAY_FORMAT, c.format);
    // Both buffers start as "x", so an am/pm text that was left unwritten would not pass for the
    // empty one.
    char text[CUIClock::kTextSize] = "x";
    char amPm[CUIClock::kTextSize] = "x";
    EXPECT_EQ(CUIClock::formatHour(c.hour, text, amPm), c.state) << c.format << "/" << c.hour;
    EXPECT_STREQ(text, c.text) << c.format << "/" << c.hour;
    EXPECT_STREQ(amPm, c.amPm) << c.format << "/" << c.hour;
  }
}

TEST_F(UIClock, TheTimeModelShowsHoursAndMinutesAndIsTheGlobalModel) {
  vyxtest::setTimeOfDay(19, 5, 0);
  makeClock();
  EXPECT_STREQ(clock_->getTimeModel()->getTimeText(), "19:05");
  EXPECT_EQ(UIF::CUIFPresentationModel::getGlobalModel(), clock_->getTimeModel());
  owner_->publish(PARI::VYX_CLOCK_DISPLAY_FORMAT, std::int32_t{1});
  EXPECT_STREQ(clock_->getTimeModel()->getTimeText(), "07:05") << "refreshed when the format is published";
  EXPECT_STREQ(clock_->getTimeModel()->getAmPmText(), "pm");
  owner_->publish(PARI::VYX_CLOCK_ALARM_ACTIVE, true);
  EXPECT_TRUE(clock_->getTimeModel()->isSelected());
  // Destroying the clock must clear both the global model and the instance pointer, or they would
  // point at a dead clock.
  onUI([&] { clock_.reset(); });
  EXPECT_EQ(UIF::CUIFPresentationModel::getGlobalModel(), nullptr);
  EXPECT_EQ(CUIClock::getInstance(), nullptr);
}

TEST_F(UIClock, TogglingAmAndPmMovesTheHourByTwelve) {
  owner_->publish(PARI::VYX_CLOCK_DISPLAY_FORMAT, std::int32_t{1});
  makeClock();
  onUI([&] {
    CUIClock::CModelHour& hour = *clock_->getHourModel();
    // With 9 the choice reads 1 (am). Choosing 2 gives 9 + 12 = 21, shown as "09" and "pm";
    // choosing 1 again gives 21 - 12 = 9.
    hour.setValue(9.0f);
    hour.notifyChanged();
    EXPECT_EQ(hour.getAmPm(), 1);
    EXPECT_TRUE(hour.getModelAMPM()->isVisible());
    hour.getModelAMPM()->setValue(2.0f);
    EXPECT_EQ(hour.getValue(), 21.0f);
    EXPECT_STREQ(hour.getHourText(), "09");
    EXPECT_STREQ(hour.getAmPmText(), "pm");
    hour.getModelAMPM()->setValue(1.0f);
    EXPECT_EQ(hour.getValue(), 9.0f);
    EXPECT_STREQ(hour.getAmPmText(), "am");
  });
}

TEST_F(UIClock, CodesHoursAndMinutesInBcd) {
  struct Case {
    std::int32_t value;
    // Width of the tens digit in bits; the ones take 4. The tens of an hour reach 2 and fit in 2
    // bits, those of a minute reach 5 and need 3. So 59 is 5 shifted left by 4 plus 9, which is
    // 0x59.
    std::int32_t tensBits;
    std::int32_t bcd;
  };
  constexpr std::array<Case, 5> cases{{{23, 2, 0x23}, {59, 3, 0x59}, {0, 2, 0x00}, {9, 2, 0x09}, {45, 3, 0x45}}};
  for (const Case& c : cases) {
    EXPECT_EQ(CUIClock::toBcd(c.value, c.tensBits, 4), c.bcd) << c.value;
    EXPECT_EQ(CUIClock::fromBcd(c.bcd, c.tensBits, 4), c.value) << c.value;
  }
}

TEST_F(UIClock, OkWithoutChangesOnlySavesAndASetTimeKeepsTheSeconds) {
  vyxtest::setTimeOfDay(10, 20, 30);
  alarm(6, 15, false);
  makeClock();
  // The time can be compared exactly because virtual time stands still until a test advances it.
  const std::int64_t before = oxf::clock::localTimeSeconds();
  onUI([&] {
    clock_->getStartSetTimeAction()->execute(0.0f);
    clock_->getSetTimeAction()->execute(nullptr);
  });
  EXPECT_EQ(oxf::clock::localTimeSeconds(), before) << "the local time is left alone";
  EXPECT_TRUE(owner_->takeRequests().empty());
  // The save order goes out even though no value changed.
  EXPECT_EQ(savesSeen(), 1);

  onUI([&] {
    clock_->getStartSetTimeAction()->execute(0.0f);
    EXPECT_EQ(clock_->getAlarmHourModel()->getValue(), 6.0f);
    EXPECT_EQ(clock_->getAlarmMinuteModel()->getValue(), 15.0f);
    // Only the hour and the alarm minute are changed, so 10:20:30 must become 08:20:30: the minute
    // comes from the models' start values and the second from the running time.
    clock_->getHourModel()->setValue(8.0f);
    clock_->getAlarmMinuteModel()->setValue(45.0f);
    clock_->getSetTimeAction()->execute(nullptr);
  });
  EXPECT_EQ(CUIClock::getHour(), 8);
  EXPECT_EQ(CUIClock::getMinute(), 20);
  EXPECT_EQ(secondNow(), 30);
  EXPECT_STREQ(clock_->getTimeModel()->getTimeText(), "08:20");
  // The untouched alarm hour gives no request; the one entry carries the new alarm minute, 45.
  EXPECT_EQ(owner_->takeRequests(), (std::vector<std::string>{"341=45"}));
  EXPECT_EQ(savesSeen(), 2);
}

TEST_F(UIClock, TheAlarmRingsOnceAtTheFirstTickOfItsMinute) {
  struct Case {
    const char* what;
    bool active;
    int presses;
  };
  constexpr std::array<Case, 2> cases{{{"alarm on", true, 1}, {"alarm off", false, 0}}};
  for (const Case& c : cases) {
    vyxtest::setTimeOfDay(7, 29, 45);
    alarm(7, 30, c.active);
    // Both cases share the one action, so the count starts again for each.
    action_->presses = 0;
    makeClock();
    oxf::VirtualClock::advance(10000);  // 07:29:55
    EXPECT_EQ(action_->presses, 0) << c.what;
    oxf::VirtualClock::advance(10000);  // 07:30:05, the first tick of the minute
    EXPECT_EQ(action_->presses, c.presses) << c.what;
    oxf::VirtualClock::advance(30000);  // further ticks of 07:30
    EXPECT_EQ(action_->presses, c.presses) << c.what << ": not again in the same minute";
    // The clock is destroyed before the next case turns the time back to 07:29:45, so it does not
    // live through that jump.
    onUI([&] { clock_.reset(); });
  }
}

TEST_F(UIClock, AClockStartedInMinuteZeroDoesNotTestTheAlarmThere) {
  vyxtest::setTimeOfDay(9, 0, 5);
  alarm(9, 0, true);
  makeClock();
  // Moves from 09:00:05 to 09:00:35, still inside the alarm's own minute, so a press here could
  // only come from testing the minute the clock started in.
  oxf::VirtualClock::advance(30000);
  EXPECT_EQ(action_->presses, 0);
}

}  // namespace

namespace {

class CClockWindow final : public CUIClock::IUIWinClock {
 public:
  UIF::CUIFWidget* createWidgets() override { return nullptr; }
};

TEST_F(UIClock, TheClockWindowIsTheDefaultActionAndReachesTheModelsThroughTheClock) {
  onUI([&] {
    EXPECT_EQ(CUIClock::IUIWinClock::getHourModel(), nullptr) << "no clock yet";
    EXPECT_EQ(CUIClock::IUIWinClock::getSetTimeAction(), nullptr);
    // Making the window replaces the fixture's counting action as the default; closing it leaves
    // null and does not bring the earlier action back.
    auto* window = new CClockWindow;
    EXPECT_EQ(UICI::IUIAction::getDefaultAction(), window);
    window->closeAndRelease();
    EXPECT_EQ(UICI::IUIAction::getDefaultAction(), nullptr);
  });
  makeClock();
  onUI([&] {
    EXPECT_EQ(CUIClock::IUIWinClock::getHourModel(), clock_->getHourModel());
    EXPECT_EQ(CUIClock::IUIWinClock::getAlarmAmPmModel(), clock_->getAlarmHourModel()->getModelAMPM());
    EXPECT_EQ(CUIClock::IUIWinClock::getSetTimeAction(), clock_->getSetTimeAction());
    // Both results are held at once, so the second cannot reuse the first one's address and the
    // comparison means something.
    MMU::CRcPtr<UICI::IUIAction> first(CUIClock::IUIWinClock::getAlarmTextAction());
    MMU::CRcPtr<UICI::IUIAction> second(CUIClock::IUIWinClock::getAlarmTextAction());
    EXPECT_NE(first.get(), second.get()) << "a new one at every call";
  });
}

}  // namespace

namespace {

// A digital output that keeps what was written to it.
class COutput final : public IOPI::IDigitalOutput {
 public:
  bool deactivate() override { return true; }
  bool activate() override {
    active = true;
    return true;
  }
  bool initialize() override { return true; }
  std::int32_t getRangeMax() override { return 255; }
  std::int32_t getRangeMin() override { return 0; }
  bool setValue(std::uint32_t value) override {
    // Keeps each write in order, so a repeated or stray write would show in the comparison.
    written.push_back(value);
    return true;
  }
  bool active = false;
  std::vector<std::uint32_t> written;
};

TEST_F(UIClock, SettingTheTimeWritesHourAndMinuteInBcdToTheRtcOutputs) {
  COutput hour;
  COutput minute;
  IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  // The outputs are locals registered by address, and must be registered before the clock is made,
  // which is when it activates them.
  IOPI::getIOPointMGR()->registerIOPoint("doRtcHour", &hour);
  IOPI::getIOPointMGR()->registerIOPoint("doRtcMinute", &minute);
  makeClock();
  EXPECT_TRUE(hour.active);
  EXPECT_TRUE(minute.active);
  onUI([&] { clock_->writeTime(23, 59); });
  EXPECT_EQ(hour.written, (std::vector<std::uint32_t>{0x23}));
  EXPECT_EQ(minute.written, (std::vector<std::uint32_t>{0x59}));
  EXPECT_EQ(CUIClock::getHour(), 23);
  EXPECT_EQ(CUIClock::getMinute(), 59);
  // The clock goes before the point manager, and both go before the two outputs leave scope.
  onUI([&] { clock_.reset(); });
  IOPI::deleteIOPointMGR();
}

}  // namespace
}  // namespace ui_clock_test
