// The message-box window on the screen: a card per kind, chosen by the box's
// kind; the message cards answer 0 for OK (or a touch anywhere on the
// full-screen note) and 1 for Cancel or any other close, and only the text
// entry hands its text to the parameter it was opened with. The bus's and
// the channel's boxes open the same cards, a box's page is looked up once,
// and a box opened inside a statechart's action goes on while the thread's
// timers and other receivers run, one of which may close it.
#include "ui/windows/messagebox/win_msg_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_types.h"
#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_presentation_manager.h"
#include "support/factory_dir.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uuii/uui_win_thread.h"
#include "ui/util/uicutil/box_answers.h"
#include "ui/util/uicutil/msg_bus_msg_box.h"

namespace win_msg_box_test {
namespace {

using msgboxtest::MsgBoxScreen;
using UICUtil::IUIWinMsgBox;

using msgboxtest::SPoint;
// The buttons' middles: the right one (OK alone, or Cancel) and the left one
// (OK beside Cancel).
constexpr SPoint kRightButton{435, 237};
constexpr SPoint kLeftButton{360, 237};
// The keyboard's OK and Cancel.
constexpr SPoint kKeyboardOk{374, 242};
constexpr SPoint kKeyboardCancel{445, 242};

// The channel's other end, as a script or the host has it: shows and closes
// boxes and keeps their answers.
class CHost final : public UICI::CMsgUICMessageBoxShow::CMsgUICMessageBoxShowSender,
                    public UICI::CMsgUICMessageBoxClose::CMsgUICMessageBoxCloseSender,
                    public UICI::CMsgUICMessageBoxResult::CMsgUICMessageBoxResultReceiver {
 public:
  void onCMsgUICMessageBoxResult(UICI::CMsgUICMessageBoxResult& message) override {
    answers.emplace_back(message.getBoxId(), message.getResult());
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> answers;
};

using uicutiltest::CBusAnswers;

class MessageBoxWindow : public MsgBoxScreen {
 protected:
  // The value of the card the box shows, -1 for none.
  int shownCard() {
    int value = -1;
    window_->run([&] {
      UIF::CUIFWidget* root = shownRoot();
      auto* deck = root != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(root->first()) : nullptr;
      if (deck != nullptr && deck->getCurrentWidget() != nullptr) {
        value = static_cast<int>(deck->getCurrentWidget()->getValueFloat());
      }
    });
    return value;
  }
  // Ends a box that is still on screen as any other close does.
  void closeShownBox() {
    window_->run([&] {
      if (IUIWinMsgBox* box = shownBox()) box->close();
    });
    settle();
  }
  IUIWinMsgBox* shownBox() const { return boxOnScreen(); }
};

// A string parameter whose temporary value is the text.
PARI::TParameterPtr textParameter(const char* text) {
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::VYX_NEEDLE_NAME));
  parameter->setTemp(new PARI::CVariant(std::string(text)));
  return parameter;
}

std::string tempText(const PARI::TParameterPtr& parameter) {
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, false);
  return value != nullptr && value->isString() ? value->getString() : "(none)";
}

TEST_F(MessageBoxWindow, EachCardAnswersItsTouchAndOnlyTheTextEntryHandsOverItsText) {
  struct Case {
    std::int32_t kind;
    SPoint touch;
    // None: the touch leaves the box on screen.
    std::optional<std::int32_t> result;
    // The parameter's temporary value once the box has returned.
    const char* handedOver;
    // The card shown.
    int card;
  };
  const std::array<Case, 29> cases{{
      {0, kRightButton, 0, "old", 0},
      {0, kLeftButton, std::nullopt, "old", 0},
      {1, kRightButton, 1, "old", 1},
      {1, kLeftButton, std::nullopt, "old", 1},
      {2, kLeftButton, 0, "old", 2},
      {2, kRightButton, 1, "old", 2},
      {3, kLeftButton, 0, "old", 3},
      {3, kRightButton, 1, "old", 3},
      {4, kLeftButton, 0, "old", 4},
      {4, kRightButton, 1, "old", 4},
      {8, kRightButton, std::nullopt, "old", 8},
      {8, kLeftButton, std::nullopt, "old", 8},
      {8, {240, 136}, std::nullopt, "old", 8},
      {9, {0, 0}, 0, "old", 9},
      {9, {240, 136}, 0, "old", 9},
      {9, {479, 271}, 0, "old", 9},
      {5, kKeyboardOk, 0, "new", 5},
      {5, kKeyboardCancel, 1, "old", 5},
      {6, kLeftButton, 0, "new", 6},
      {6, kRightButton, 1, "old", 6},
      {7, kLeftButton, 0, "old", 7},
      {7, kRightButton, 1, "old", 7},
      {11, kLeftButton, 0, "old", 11},
      {11, kRightButton, 1, "old", 11},
      {12, kKeyboardOk, 0, "new", 12},
      {12, kKeyboardCancel, 1, "old", 12},
      // A kind that names no card shows the message with OK.
      {13, kRightButton, 0, "old", 0},
      {-1, kRightButton, 0, "old", 0},
      {5, {445, 150}, std::nullopt, "old", 5},
  }};
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + " at " + std::to_string(c.touch.x) + ", " +
                 std::to_string(c.touch.y));
    const PARI::TParameterPtr parameter = textParameter("old");
    open(c.kind, "Thread the needle, then touch OK", parameter);
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(shownCard(), c.card);
    // Typed: the text the entry would hand over.
    window_->run([&] {
      shownBox()->getTextModel()->clear();
      shownBox()->getTextModel()->addText("new");
    });
    touch(c.touch.x, c.touch.y);
    EXPECT_EQ(result(), c.result);
    if (!c.result.has_value()) {
      EXPECT_TRUE(boxShown());
      closeShownBox();
      EXPECT_EQ(result(), 1) << "any other close answers 1";
    }
    EXPECT_FALSE(boxShown());
    EXPECT_EQ(dialogsShown(), 0);
    EXPECT_EQ(tempText(parameter), c.handedOver);
  }
}

TEST_F(MessageBoxWindow, EveryKindShowsItsOwnCardOfTheOneWindow) {
  for (std::int32_t kind = 0; kind <= 12; ++kind) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    open(kind, "Delete?");
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(dialogsShown(), 1);
    EXPECT_EQ(shownCard(), kind);
    closeShownBox();
    EXPECT_EQ(result(), 1);
    EXPECT_FALSE(boxShown());
  }
}

TEST_F(MessageBoxWindow, EachMessageCardHasItsPanelAndButtonsWhereTheyBelong) {
  struct SChild {
    const char* kind;
    int x;
    int y;
    int width;
    int height;
    const char* help;
  };
  struct Case {
    std::int32_t kind;
    std::vector<SChild> children;
  };
  const std::vector<Case> cases{
      {0, {{"panel", 21, 16, 437, 189, nullptr}, {"button", 400, 212, 70, 50, "w0315"}}},
      {1, {{"panel", 21, 16, 437, 189, nullptr}, {"button", 400, 212, 70, 50, "w0266"}}},
      {2,
       {{"panel", 21, 14, 437, 189, nullptr},
        {"button", 400, 212, 70, 50, "w0266"},
        {"button", 325, 212, 70, 50, "w0315"}}},
      {3,
       {{"panel", 21, 14, 437, 189, nullptr},
        {"button", 400, 212, 70, 50, "w0266"},
        {"button", 325, 212, 70, 50, "w0315"}}},
      {4,
       {{"panel", 21, 14, 437, 189, nullptr},
        {"button", 400, 212, 70, 50, "w0266"},
        {"button", 325, 212, 70, 50, "w0315"}}},
      {8, {{"panel", 21, 15, 437, 242, nullptr}}},
      {9, {{"panel", 0, 0, 480, 272, nullptr}, {"button", 0, 0, 480, 272, nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind));
    open(c.kind, "Message");
    std::vector<std::string> seen;
    window_->run([&] {
      auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(shownRoot()->first());
      ASSERT_NE(deck, nullptr);
      // Back to front: the order in which the card's children were added.
      std::vector<UIF::CUIFWidget*> children;
      for (peg::PegThing* t = deck->getCurrentWidget()->first(); t != nullptr; t = t->next()) {
        children.insert(children.begin(), dynamic_cast<UIF::CUIFWidget*>(t));
      }
      for (UIF::CUIFWidget* child : children) {
        const peg::PegRect r = child->real();
        const char* help = child->getHelpPage();
        seen.push_back(std::string(child->getKind() == UIF::CUIFWidget::eKindPanel ? "panel" : "button") + " " +
                       std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width()) +
                       " " + std::to_string(r.height()) + " " + (help != nullptr ? help : "-"));
      }
    });
    std::vector<std::string> expected;
    for (const SChild& child : c.children) {
      expected.push_back(std::string(child.kind) + " " + std::to_string(child.x) + " " + std::to_string(child.y) +
                         " " + std::to_string(child.width) + " " + std::to_string(child.height) + " " +
                         (child.help != nullptr ? child.help : "-"));
    }
    EXPECT_EQ(seen, expected);
    closeShownBox();
  }
}

TEST_F(MessageBoxWindow, TheOnAndOffPicturesLieFifteenPixelsInsideTheMessagePanel) {
  for (const auto& [kind, picture] : {std::pair{3, "ON"}, std::pair{4, "OFF"}}) {
    SCOPED_TRACE(picture);
    open(kind, "Stitch regulator");
    const std::uint32_t colour = vyxtest::uiTestColour(picture);
    // The picture (50 x 35) is centred in the panel's height, 14 to 202.
    const int middle = 14 + 189 / 2;
    EXPECT_NE(shownAt(21 + 14, middle), colour);
    EXPECT_EQ(shownAt(21 + 15, middle), colour);
    EXPECT_EQ(shownAt(21 + 15 + 49, middle), colour);
    EXPECT_NE(shownAt(21 + 15 + 50, middle), colour);
    closeShownBox();
  }
}

TEST_F(MessageBoxWindow, APageReferenceOpensThePageOverTheMessagePanelOnce) {
  open(2, "htm://m2.htm");
  // Drawn again and again: the page is asked for once.
  for (int i = 0; i < 3; ++i) {
    window_->run([&] { UIF::CUIFWidget::invalidateScreen(peg::PegRect(0, 0, 479, 271)); });
    settle();
  }
  const std::vector<std::string> pages = pagesAskedFor();
  EXPECT_EQ(std::count(pages.begin(), pages.end(), "m2.htm"), 1);
  UIF::CUIFWidget* page = widgetAt(240, 108);
  ASSERT_NE(page, nullptr);
  bool inPage = false;
  window_->run([&] {
    for (peg::PegThing* t = page; t != nullptr; t = t->parent()) {
      if (dynamic_cast<UIF::CUIFHTMLPanel*>(t) != nullptr) inPage = true;
    }
  });
  EXPECT_TRUE(inPage) << "the middle of the message panel shows the page";
  touch(kLeftButton.x, kLeftButton.y);
  EXPECT_EQ(result(), 0);
}

TEST_F(MessageBoxWindow, TheChannelsBoxTypesOpenTheirCardsAndKindEightClosesOnlyOnItsCloseRequest) {
  vyxtest::CRunner& host = thread("Host", 12);
  std::unique_ptr<CHost> requests = makeOn<CHost>(host);
  const auto show = [&](std::int32_t boxType) {
    std::uint32_t id = 0;
    host.run([&] { id = requests->sendMsgUICMessageBoxShow(boxType, "From the host"); });
    settle();
    return static_cast<std::int32_t>(id);
  };
  const auto answersOf = [&](std::int32_t id) {
    std::vector<std::int32_t> seen;
    host.run([&] {
      for (const auto& [box, answer] : requests->answers) {
        if (box == id) seen.push_back(answer);
      }
    });
    return seen;
  };
  struct Case {
    std::int32_t boxType;
    int card;
  };
  // 7 names no box: the message with OK.
  constexpr std::array<Case, 6> cases{{{0, 8}, {1, 0}, {2, 1}, {3, 2}, {4, 9}, {7, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("box type " + std::to_string(c.boxType));
    const std::int32_t id = show(c.boxType);
    EXPECT_EQ(shownCard(), c.card);
    host.run([&] { requests->sendMsgUICMessageBoxClose(id); });
    settle();
    EXPECT_EQ(dialogsShown(), 0);
    EXPECT_EQ(answersOf(id), (std::vector<std::int32_t>{0, 0})) << "closed, not confirmed";
  }
  // No touch closes the box without buttons.
  const std::int32_t waiting = show(0);
  for (const SPoint at : {kRightButton, kLeftButton, SPoint{240, 136}, SPoint{0, 0}, SPoint{479, 271}}) {
    touch(at.x, at.y);
  }
  EXPECT_EQ(shownCard(), 8);
  EXPECT_TRUE(answersOf(waiting).empty());
  host.run([&] { requests->sendMsgUICMessageBoxClose(waiting); });
  settle();
  EXPECT_EQ(dialogsShown(), 0);
  // The box of type 7 answers its OK as confirmed.
  const std::int32_t other = show(7);
  touch(kRightButton.x, kRightButton.y);
  EXPECT_EQ(answersOf(other), std::vector<std::int32_t>{1});
  host.run([&] { requests.reset(); });
}

TEST_F(MessageBoxWindow, ACloseForABoxThatHasReturnedReachesNoBox) {
  // A channel box answered by its touch, then asked to close.
  vyxtest::CRunner& host = thread("Host", 12);
  std::unique_ptr<CHost> requests = makeOn<CHost>(host);
  std::uint32_t id = 0;
  host.run([&] { id = requests->sendMsgUICMessageBoxShow(3, "Overwrite?"); });
  settle();
  touch(kLeftButton.x, kLeftButton.y);
  host.run([&] { requests->sendMsgUICMessageBoxClose(static_cast<std::int32_t>(id)); });
  settle();
  std::vector<std::pair<std::int32_t, std::int32_t>> answers;
  host.run([&] { answers = requests->answers; });
  EXPECT_EQ(answers, (std::vector<std::pair<std::int32_t, std::int32_t>>{{static_cast<std::int32_t>(id), 1}}));
  host.run([&] { requests.reset(); });
  // A bus box answered by its touch, then every box closed as the UI's end
  // does: the window went with its call, so nothing is confirmed.
  CBusAnswers bus;
  bus.subscribe(1);
  std::int32_t busId = 0;
  (void)bus_.bus().send(new MSBI::CMsgUIMessageBox(0, "Done", busId));
  settle();
  touch(kRightButton.x, kRightButton.y);
  window_->run([&] { service_->closeAll(); });
  settle();
  EXPECT_EQ(bus.answers(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{busId, 0}}));
  EXPECT_EQ(dialogsShown(), 0);
}

// Clicks the OK of the box on screen from a time-out of its own, on the
// window thread.
class CTimedClose final : public oxf::OMReactive {
 public:
  CTimedClose(oxf::OMThread* thread, std::vector<std::string>& log) : oxf::OMReactive(thread), log_(log) {
    (void)startBehavior();
  }
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override {
    if (ev.getId() == kStart) {
      (void)scheduleTimeout(2000);
      return oxf::eEventConsumed;
    }
    log_.push_back("time-out");
    auto* ok = dynamic_cast<UIF::CUIFWidget*>(peg::PegThing::presentation()->thingAt(
        peg::PegPoint{static_cast<std::int16_t>(kRightButton.x), static_cast<std::int16_t>(kRightButton.y)}));
    if (ok != nullptr) ok->click();
    return oxf::eEventConsumed;
  }
  static constexpr oxf::OMEventId kStart = 7;

 private:
  std::vector<std::string>& log_;
};

TEST_F(MessageBoxWindow, ABoxOpenedInAStatechartsActionIsClosedByATimerOfTheSameThread) {
  CBusAnswers answers;
  answers.subscribe(1);
  std::vector<std::string> log;
  std::unique_ptr<CTimedClose> closer;
  window_->run([&] { closer = std::make_unique<CTimedClose>(&UUII::CUUIWinThread::getInstance(), log); });
  // The service's statechart opens the bus's box in the action of its
  // message; the second request waits behind it.
  std::int32_t first = 0;
  std::int32_t second = 0;
  (void)bus_.bus().send(new MSBI::CMsgUIMessageBox(0, "First", first));
  settle();
  EXPECT_EQ(shownCard(), 0);
  (void)bus_.bus().send(new MSBI::CMsgUIMessageBox(1, "Second", second));
  window_->run([&] { ASSERT_TRUE(closer->send(new oxf::OMEvent(CTimedClose::kStart))); });
  settle();
  EXPECT_TRUE(answers.answers().empty()) << "nothing answered before the time-out";
  oxf::VirtualClock::advance(2000);
  settle();
  EXPECT_EQ(log, std::vector<std::string>{"time-out"});
  // The first box answered confirmed (0 on the bus); the second one shows
  // now, the message with OK and Cancel.
  EXPECT_EQ(answers.answers(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{first, 0}}));
  EXPECT_EQ(shownCard(), 2);
  touch(kRightButton.x, kRightButton.y);
  EXPECT_EQ(answers.answers(), (std::vector<std::pair<std::int32_t, std::int32_t>>{{first, 0}, {second, 1}}));
  window_->run([&] { closer.reset(); });
}

}  // namespace
}  // namespace win_msg_box_test
