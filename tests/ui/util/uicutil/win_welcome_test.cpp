/*
 * Drives the welcome window's model through a minimal concrete subclass and checks the text it
 * stores, the status it takes from one special word and the callbacks that changes raise. The
 * first fixture hooks one counter to the status model and one to the text model, so a test sets a
 * text or a status and then compares stored values with call counts. The second fixture runs a
 * message bus with a subscribed listener. There an action is executed, virtual time is drained and
 * the name of the posted message is read back.
 */
#include "ui/util/uicutil/win_welcome.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "support/msg_bus_runtime.h"

namespace win_welcome_test {
namespace {

using UICUtil::IUIWinWelcome;

// Both overrides are empty, so what the tests observe comes from the inherited window code.
class CWelcome final : public IUIWinWelcome {
 public:
  void close() override {}
  void hide() override {}
};

class CCounter final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// A welcome window with counters on its status and text models.
class WinWelcome : public ::testing::Test {
 protected:
  // The window is already built when the counters are attached, so the counts cover only what a
  // test body does.
  WinWelcome() {
    window_.getAppStatusModel()->addCallback(&status_);
    window_.getWelcomeTextModel()->addCallback(&text_);
  }
  // Members die in reverse order, the counters before the window. Detaching them here keeps the
  // models from holding pointers to dead counters.
  ~WinWelcome() override {
    window_.getAppStatusModel()->removeCallback(&status_);
    window_.getWelcomeTextModel()->removeCallback(&text_);
  }
  std::string shownText() { return window_.getWelcomeTextModel()->getTextProvider()->getText(); }

  CWelcome window_;
  CCounter status_;
  CCounter text_;
};

TEST_F(WinWelcome, AWelcomeTextKeepsItsFirst99Characters) {
  std::string text;
  // The letters depend on the position, so a shifted slice would differ. Index 98, the last one
  // kept, is 'u', and index 99, the first one dropped, is 'v'.
  for (int i = 0; i < 150; ++i) text += static_cast<char>('a' + i % 26);
  window_.setWelcomeText(text.c_str());
  EXPECT_EQ(std::string(window_.getWelcomeText()), text.substr(0, 99));
  EXPECT_EQ(shownText(), text.substr(0, 99));
  EXPECT_EQ(text_.count, 1);
  EXPECT_EQ(window_.getAppStatus(), 0);
}

TEST_F(WinWelcome, ANullTextKeepsTheTextAndStillNotifies) {
  window_.setWelcomeText("Hello");
  window_.setWelcomeText(nullptr);
  EXPECT_EQ(shownText(), "Hello");
  EXPECT_EQ(text_.count, 2);
}

TEST_F(WinWelcome, TheDebugWordHoldsStatusFourAgainstZeroAndOneOnly) {
  struct Step {
    std::int32_t set;
    std::int32_t status;
    int notifications;
  };
  window_.setWelcomeText("FLINT");
  EXPECT_EQ(window_.getAppStatus(), 4);
  EXPECT_EQ(window_.getAppStatusModel()->getValue(), 4.0f);
  EXPECT_EQ(status_.count, 1);
  // The steps share one window, so each starts from the status the last one left and the counts
  // add up. At 4, setting 1 or 0 is ignored and 4 is no change, so the count stays 1. Setting 3
  // gets through, and from 3 the final 1 is accepted too, giving counts 2 and 3.
  constexpr std::array kSteps{Step{1, 4, 1}, Step{0, 4, 1}, Step{4, 4, 1}, Step{3, 3, 2}, Step{1, 1, 3}};
  for (const Step& step : kSteps) {
    window_.setAppStatus(step.set);
    EXPECT_EQ(window_.getAppStatus(), step.status) << "set " << step.set;
    EXPECT_EQ(status_.count, step.notifications) << "set " << step.set;
  }
}

TEST_F(WinWelcome, OnlyTheExactDebugWordSwitchesToStatusFour) {
  // The variants differ in case, by an extra letter, by a leading space and by a missing letter,
  // so neither a prefix match nor a case-blind one would pass.
  for (const char* text : {"flint", "Flint", "FLINTS", " FLINT", "FLIN"}) {
    window_.setWelcomeText(text);
    EXPECT_EQ(window_.getAppStatus(), 0) << text;
  }
  EXPECT_EQ(status_.count, 0);
}

TEST_F(WinWelcome, TheSameStatusNotifiesNothing) {
  // A new window already has status 0, so this is no change.
  window_.setAppStatus(0);
  EXPECT_EQ(status_.count, 0);
  window_.setAppStatus(1);
  window_.setAppStatus(1);
  EXPECT_EQ(status_.count, 1);
  EXPECT_EQ(window_.getAppStatusModel()->getMin(), 0.0f);
  EXPECT_EQ(window_.getAppStatusModel()->getMax(), 4.0f);
  EXPECT_EQ(window_.getAppStatusModel()->getValue(), 1.0f);
}

class WinWelcomeOnTheBus : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    bus_.start();
    listener_.subscribe(1);
  }
  void TearDown() override {
    listener_.unsubscribe();
    bus_.stop();
    ChannelRuntime::TearDown();
  }
  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CSnapshotListener listener_;
};

TEST_F(WinWelcomeOnTheBus, TheEnterInitialModeActionPostsItsMessage) {
  CWelcome window;
  auto* action = dynamic_cast<UICI::IUIAction*>(window.getEnterInitialModeAction());
  ASSERT_NE(action, nullptr);
  action->execute(0.0f);
  // The drain comes before the listener is read, so that a message still on its way can arrive.
  oxf::VirtualClock::drain();
  EXPECT_EQ(listener_.names(), std::vector<std::string>{"MsgEnterInitialMode"});
}

}  // namespace
}  // namespace win_welcome_test
