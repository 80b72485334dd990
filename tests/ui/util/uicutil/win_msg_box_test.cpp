/*
 * Runs message boxes and popups on the screen thread "UI", over the kit. A box's show() returns
 * only when its modal run ends, so a test queues its script in the factory before it creates the
 * box; the script presses a button or closes the box from inside that run, and the factory's
 * record of calls is checked afterwards. Popups need no script, since opening one returns at once:
 * each step runs on the screen thread and the kit's waiting messages are handled before the state
 * is read.
 */
#include "ui/util/uicutil/win_msg_box.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uif/panel.h"
#include "ui/util/uicutil/win_msg_box_fixture.h"
#include "ui/util/uicutil/win_popup.h"

namespace win_msg_box_test {
namespace {

using uicutiltest::press;
using UICUtil::IUIWinMsgBox;

class UIWinMsgBox : public uicutiltest::CBoxRuntime {
 protected:
  std::int32_t create(std::int32_t type, const char* text, const PARI::TParameterPtr& parameter = {}) {
    // Neither 0 nor 1, the answers the tests expect, so a box that never answered can't pass for
    // one that did.
    std::int32_t answer = -1;
    ui_->run([&] { answer = IUIWinMsgBox::create(type, text, parameter, nullptr); });
    return answer;
  }
  // Remembers a parameter made with the value 1 and given another value in its TEMP layer, so a
  // test can tell which of the two is read: after publish(id, 10) the text entry has to start from
  // "10".
  static void publish(std::int32_t id, std::int32_t value) {
    auto* parameter = new PARI::CParameter(id, new PARI::CVariant(std::int32_t{1}));
    parameter->setTemp(new PARI::CVariant(value));
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(parameter));
  }
  // Runs the change action of the speed parameter; the script types and
  // answers.
  std::vector<PARI::TParameterConstPtr> changeSpeed(std::function<void(IUIWinMsgBox&)> script) {
    std::unique_ptr<uicutiltest::CChangeRequests> requests;
    // Made on the screen thread, before the action runs, so that no request is missed.
    ui_->run([&] { requests = std::make_unique<uicutiltest::CChangeRequests>(PARI::VYX_BOBBIN_WINDER_SPEED); });
    // Queued first, because execute() comes back only after the box it opens has been answered.
    factory_->scripts.push_back(std::move(script));
    ui_->run([&] {
      MMU::CRcPtr<UICI::IUIAction> action(IUIWinMsgBox::createActionChangeParam(PARI::VYX_BOBBIN_WINDER_SPEED));
      action->execute(0.0f);
    });
    // Lets a request that is still under way arrive before the list is read.
    oxf::VirtualClock::drain();
    std::vector<PARI::TParameterConstPtr> seen;
    // The list is copied and the receiver destroyed in the receiver's own thread, so no message
    // can come in between.
    ui_->run([&] {
      seen = requests->requests;
      requests.reset();
    });
    return seen;
  }
};

// A box that is closed without a press gives the same answer as Cancel, 1, so a caller can't tell
// the two apart.
TEST_F(UIWinMsgBox, TheButtonsAnswerAndABoxClosedOtherwiseKeepsOne) {
  struct Case {
    const char* how;
    std::function<void(IUIWinMsgBox&)> script;
    std::int32_t answer;
  };
  const std::array<Case, 3> cases{{
      {"OK", [](IUIWinMsgBox& box) { press(box, 0); }, 0},
      {"Cancel", [](IUIWinMsgBox& box) { press(box, 1); }, 1},
      {"closed", [](IUIWinMsgBox& box) { box.close(); }, 1},
  }};
  // Each round queues one script and creates one box, which takes it from the front, so the three
  // rounds leave three recorded calls.
  for (const Case& c : cases) {
    factory_->scripts.push_back(c.script);
    EXPECT_EQ(create(0, "Cant Overwrite Combination - it is read only!"), c.answer) << c.how;
  }
  ASSERT_EQ(factory_->calls.size(), 3u);
  EXPECT_EQ(factory_->calls[0].text, "Cant Overwrite Combination - it is read only!");
}

TEST_F(UIWinMsgBox, ATextEntryBoxRequestsTheChangeOnlyWhenConfirmed) {
  publish(PARI::VYX_BOBBIN_WINDER_SPEED, 10);
  // Makes a script that types 7 and ends with the given answer: 0 confirms, 1 escapes.
  const auto typed = [](std::int32_t answer) {
    return [answer](IUIWinMsgBox& box) {
      EXPECT_STREQ(box.getTextModel()->getText(), "10") << "the entry starts from the value";
      // Makes the typed "7" take the place of the "10" already there, so the confirmed request
      // carries 7.
      box.getTextModel()->setReplaceOnInput();
      box.getTextModel()->addText("7");
      press(box, answer);
    };
  };
  const auto confirmed = changeSpeed(typed(0));
  ASSERT_EQ(confirmed.size(), 1u);
  EXPECT_EQ(confirmed[0]->getValue(PARI::TEMP, false)->getLong(), 7);
  EXPECT_EQ(factory_->calls.back().type, 5);
  EXPECT_TRUE(factory_->calls.back().withParameter);

  EXPECT_TRUE(changeSpeed(typed(1)).empty()) << "escape sends nothing";
  // The remembered parameter still says 10 after both runs, the confirmed one included: the 7
  // travels in the request's own parameter.
  EXPECT_EQ(PARI::getLastParameterChanged(PARI::VYX_BOBBIN_WINDER_SPEED)->getValue(PARI::TEMP, false)->getLong(), 10)
      << "the published value is left as it was";
}

// The script presses OK without typing. The box works on the very object the test holds, so the
// missing TEMP layer can be seen on it afterwards, although the answer is still 0.
TEST_F(UIWinMsgBox, AConfirmedEntryOfNoValueClearsTheTempLayerOfTheBoxParameter) {
  PARI::TParameterPtr edited(new PARI::CParameter(PARI::VYX_NEEDLE_AVAILABLE_NAMES));
  edited->setTemp(new PARI::CVariant(std::vector<std::string>{"a"}));
  factory_->scripts.push_back([](IUIWinMsgBox& box) { press(box, 0); });
  EXPECT_EQ(create(5, nullptr, edited), 0);
  EXPECT_FALSE(edited->hasLayerValue(PARI::TEMP)) << "a string vector takes no text";
}

// The boxes are never shown here; their models answer from construction on. For the page reference
// the message model is the text model itself, while the plain text has a message model of its own.
TEST_F(UIWinMsgBox, TheModelsShowTheTypeAndAPageReferenceThroughTheTextModel) {
  ui_->run([&] {
    uicutiltest::TTestWindow<UICUtil::IUIWinMsgBox> page(2, "htm://m2.htm", {});
    EXPECT_EQ(page.getTypeModel()->getValue(), 2.0f);
    EXPECT_EQ(page.getTypeModel()->getMax(), 12.0f);
    EXPECT_EQ(page.getMessageModel(), page.getTextModel());
    EXPECT_STREQ(page.getTextModel()->getText(), "htm://m2.htm");
    uicutiltest::TTestWindow<UICUtil::IUIWinMsgBox> plain(0, "hello", {});
    UIF::CUIFPresentationModel* message = plain.getMessageModel();
    EXPECT_NE(message, plain.getTextModel());
    EXPECT_STREQ(message->getTextProvider()->getText(), "hello");
  });
}

// No script is queued, so the first run ends by itself with kEscaped. The second show() opens
// nothing and returns the stored result, which setResult() has changed in between.
TEST_F(UIWinMsgBox, ABoxIsBuiltAndShownOnceAndLaterShowsAnswerItsResult) {
  ui_->run([&] {
    uicutiltest::TTestWindow<IUIWinMsgBox> box(0, "hello", {});
    // The modal run ends when nothing is left to handle: closed otherwise.
    EXPECT_EQ(box.show(), IUIWinMsgBox::kEscaped);
    EXPECT_EQ(box.built(), 1);
    box.setResult(IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(box.show(), IUIWinMsgBox::kConfirmed);
    EXPECT_EQ(box.built(), 1) << "not built again";
    EXPECT_EQ(uicutiltest::dialogsOn(kit_->root()), 0);
  });
}

TEST_F(UIWinMsgBox, MissingFactoryOrBoxAreAssertionFailures) {
  IUIWinMsgBox::deleteFactory();
  // The factory is gone, so the fixture's pointer to it is cleared. TearDown calls deleteFactory()
  // once more, which has to work with no factory registered.
  factory_ = nullptr;
  ui_->run([&] {
    EXPECT_EQ(vyxtest::assertionSourceOf([] { (void)IUIWinMsgBox::create(0, "x", {}, nullptr); }),
              "uicutil/defaultconfig/iuiwinmsgbox");
    EXPECT_EQ(vyxtest::assertionSourceOf([] { IUIWinMsgBox::CConfirmationAction a(nullptr, 0); }),
              "uicutil/defaultconfig/iuiwinmsgbox");
  });
}

// A popup whose content is one panel; counts its builds.
class CTestPopup final : public UICUtil::IUIWinPopup {
 public:
  explicit CTestPopup(bool mayShowWhileMotorRuns) : IUIWinPopup(mayShowWhileMotorRuns) {}
  UIF::CUIFWidget* createWidgets() override {
    ++builds;
    return new UIF::CUIFPanel(0, 0, 100, 50, 0, 0);
  }
  // Tells a popup that was opened anew from one that simply stayed open: each opening builds the
  // content once.
  int builds = 0;
};

class UIWinPopup : public uicutiltest::CBoxRuntime {
 protected:
  CTestPopup& make(bool mayShow) {
    ui_->run([&] { popups_.push_back(new CTestPopup(mayShow)); });
    // The reference is to the popup and not to the vector's element, so it stays valid when later
    // calls make the vector grow.
    return *popups_.back();
  }
  // Hands the motor's message straight to this popup's handler, so the motor's state is set for
  // one popup and the others don't hear of it.
  void motor(CTestPopup& popup, bool running) {
    ui_->run([&] {
      USSI::CMsgUSSSet set;
      set.Activate = running;
      popup.onCMsgUSSSet(set);
    });
    dispatchAll();
  }
  void run(CTestPopup& popup) {
    ui_->run([&] { popup.execute(0.0f); });
    dispatchAll();
  }
  void TearDown() override {
    // The popups are held by plain pointers and given up through closeAndRelease(), never deleted.
    // This has to come before the base's TearDown, which destroys the kit their dialogs hang on.
    ui_->run([&] {
      for (CTestPopup* popup : popups_) popup->closeAndRelease();
      (void)kit_->root().execute();
    });
    CBoxRuntime::TearDown();
  }
  std::vector<CTestPopup*> popups_;
};

// Traced: two show() calls give one build, the first run closes the popup, and the second run
// opens it with build 2.
TEST_F(UIWinPopup, ShowingAnOpenPopupDoesNothingAndTheActionToggles) {
  CTestPopup& popup = make(false);
  ui_->run([&] {
    popup.show(&kit_->root());
    popup.show(&kit_->root());
  });
  EXPECT_EQ(popup.builds, 1);
  EXPECT_TRUE(popup.isOpen());
  run(popup);
  EXPECT_FALSE(popup.isOpen());
  EXPECT_EQ(kit_->root().first(), nullptr) << "the dialog went with its content";
  run(popup);
  EXPECT_TRUE(popup.isOpen());
  EXPECT_EQ(popup.builds, 2);
}

TEST_F(UIWinPopup, TheMotorsStartClosesAPopupThatMayNotShowWhileItRuns) {
  struct Case {
    bool mayShow;
    bool openAfterStart;
  };
  constexpr std::array<Case, 2> cases{{{false, false}, {true, true}}};
  // Both popups are opened before their motor starts; the start closes the one made with false and
  // leaves the one made with true.
  for (const Case& c : cases) {
    CTestPopup& popup = make(c.mayShow);
    run(popup);
    ASSERT_TRUE(popup.isOpen());
    motor(popup, true);
    EXPECT_EQ(popup.isOpen(), c.openAfterStart) << "may show " << c.mayShow;
    EXPECT_TRUE(popup.isMotorRunning());
  }
  CTestPopup& blocked = make(false);
  motor(blocked, true);
  run(blocked);
  EXPECT_FALSE(blocked.isOpen()) << "not opened while the motor runs";
  EXPECT_EQ(blocked.builds, 0);
  motor(blocked, false);
  // Were the blocked action made up for when the motor stops, this run would toggle the popup
  // closed again. That it ends open shows that a blocked action is dropped.
  run(blocked);
  EXPECT_TRUE(blocked.isOpen());
}

}  // namespace
}  // namespace win_msg_box_test
