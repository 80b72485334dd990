// "1 Service Info" in the service window: every card as the reviewed
// picture with the machine's values in its rows; the language reset sets
// the language to "Undefined" and then saves the settings; the dealer's data
// come from the stick's file, its first four lines; the save-load menu asks
// for Idle each time it shows and its commands for the sub modes of the
// customer-settings pages. The lubrication page "1f" opens on its first
// page with no question open; its confirmed reset sets the stitches over the
// lubrication to 0, its escape writes nothing. The pages of the customer
// settings follow the test's state with their status deck and answer the
// test with OK or ESC where the state offers them; the confirm field starts
// the test, and steps it while it runs. The lubrication reset's OK writes
// the counter while its question still shows; the service record goes round
// the ring of the five entries; the dealer's file missing, a message says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_cmd_registration.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/srci/service_test_msgs.h"
#include "support/data_root.h"
#include "system/symi/run_modes.h"
#include "ui/service/uicsrc/record_boxes.h"
#include "ui/util/uicutil/win_msg_box.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_info_group_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

// The main menu's "1".
constexpr int kChapterX = 90, kChapterY = 68;

class SvcInfoGroup : public SvcWindow {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PARI::registerCCmdPARChangeParameter();
    PARI::CMsgPARSaveParameterSettings::registerCreator();
  }
  // The change requests and the saves that reach the parameters' owners,
  // and the confirmations that reach the test.
  void SetUp() override {
    SvcWindow::SetUp();
    std::filesystem::create_directories(root_->file("PC_CARD"));
    tapParameterChanges({138, 252, 254, 284, 285, 286, 287, 478, 479, 480, 481, 482});
    tapChannel<PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
               PARI::CMsgPARSaveParameterSettings>([](PARI::CMsgPARSaveParameterSettings&) { return "save"; });
    tapChannel<SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver, SRCI::CMsgSRCTestUserConfirmed>(
        [](SRCI::CMsgSRCTestUserConfirmed& message) {
          return "confirmed " + std::to_string(message.getConfirmation());
        });
  }
  void TearDown() override {
    SvcWindow::TearDown();
    if (boxes_ != nullptr) UICUtil::IUIWinMsgBox::deleteFactory();
  }
  std::vector<std::string> requests() { return channelSent(); }
  // From now on the message boxes the window opens are recorded and
  // answered by the test.
  uicsrctest::CRecordBoxes& recordBoxes() {
    boxes_ = new uicsrctest::CRecordBoxes;
    UICUtil::IUIWinMsgBox::setFactory(boxes_);
    return *boxes_;
  }
  uicsrctest::CRecordBoxes* boxes_ = nullptr;
  // The group's card shown, as its menu entry would.
  void showInfoCard(std::int32_t card) {
    onUi([&] {
      UIF::CUIFValueModel* cards = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(eServiceInfoDeck))->getValueModel();
      cards->setValue(cards->getMin() + static_cast<float>(card));
    });
    settle();
  }
};

TEST_F(SvcInfoGroup, EveryCardLooksAsReviewedWithTheMachinesValues) {
  build();
  // A value in every row the cards read.
  for (const std::int32_t id : {284, 285, 286, 287, 486, 487, 488, 489, 138, 454, 455, 445, 449, 458, 467, 443}) {
    publish(id, std::string("text ") + std::to_string(id));
  }
  publish(453, std::string("12252026"));
  for (const std::int32_t id : {457, 456, 468, 469, 470, 471, 472, 473, 474, 475, 476, 477, 490, 491, 441, 442, 444,
                                448, 446, 447}) {
    publish(id, std::int32_t{id * 10});
  }
  touch(kChapterX, kChapterY);
  const struct {
    std::int32_t card;
    bool secondPage;
    const char* picture;
  } cases[] = {{eInfoMenu, false, "svc_win_1.png"},          {eSaveLoadMenu, false, "svc_win_1g.png"},
               {eLogPage, false, "svc_win_1j.png"},          {eDealerPage, false, "svc_win_1i.png"},
               {eCustomerPage, false, "svc_win_1h.png"},     {eInformationPage, false, "svc_win_1a.png"},
               {eVersionsPage, false, "svc_win_1b_versions.png"}, {eVersionsPage, true, "svc_win_1b_techinfo.png"},
               {eOperationTimesPage, false, "svc_win_1c.png"}, {eStitchCounterPage, false, "svc_win_1d.png"},
               {eKLVPage, false, "svc_win_1e.png"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    showInfoCard(c.card);
    if (c.secondPage) touch(282, 248);
    EXPECT_TRUE(screenMatches(c.picture));
  }
}

TEST_F(SvcInfoGroup, TheLanguageResetSetsTheLanguageUndefinedAndThenSaves) {
  build();
  publish(138, std::string("English"));
  touch(kChapterX, kChapterY);
  touch(239, 128);
  EXPECT_TRUE(requests().empty());
  touch(216, 248);
  EXPECT_EQ(requests(), (std::vector<std::string>{"138=\"Undefined\"", "save"}));
  touch(70, 248);
  EXPECT_TRUE(requests().empty()) << "beside the button";
}

TEST_F(SvcInfoGroup, TheStickButtonFillsTheDealersDataFromTheFirstFourLinesOfItsFile) {
  root_->write("PC_CARD/dealerdata.txt", "Anna\r\nBerg\r\n0123\r\n0456\r\nignored\r\n");
  build();
  touch(kChapterX, kChapterY);
  touch(331, 129);
  touch(148, 248);
  EXPECT_EQ(requests(), (std::vector<std::string>{"284=\"Anna\"", "285=\"Berg\"", "286=\"0123\"", "287=\"0456\""}));
}

TEST_F(SvcInfoGroup, WithoutTheDealersFileTheStickButtonSaysSoAndChangesNothing) {
  uicsrctest::CRecordBoxes& boxes = recordBoxes();
  build();
  touch(kChapterX, kChapterY);
  touch(331, 129);
  touch(148, 248);
  EXPECT_EQ(boxes.shown, std::vector<std::string>{"kind 0 'File dealerdata.txt not found!'"});
  EXPECT_TRUE(requests().empty());
}

TEST_F(SvcInfoGroup, TheSaveLoadMenuAsksForIdleOnEveryShowingAndItsCommandsForTheirPages) {
  build();
  touch(kChapterX, kChapterY);
  (void)busSent();
  const struct {
    int x;
    int y;
    std::vector<std::string> sent;
  } steps[] = {{149, 128, {"MsgEnterServiceMode 1"}},  {238, 94, {"MsgEnterServiceMode 20"}},
               {238, 153, {"MsgEnterServiceMode 21"}}, {440, 248, {}},
               {149, 128, {"MsgEnterServiceMode 1"}}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.x) + "," + std::to_string(step.y));
    touch(step.x, step.y);
    EXPECT_EQ(busSent(), step.sent);
  }
}

// The lubrication page's reset confirmation: reset (239, 102), its
// question's ESC (440, 102) and OK (363, 102).
constexpr int kResetX = 239, kQuestionY = 102, kQuestionEscX = 440, kQuestionOkX = 363;

TEST_F(SvcInfoGroup, TheLubricationResetWritesZeroOnlyWhenConfirmedAndThePageOpensWithoutItsQuestion) {
  build();
  enter(kLubricationPage);
  ASSERT_EQ(shownTestPage(), kLubricationPage);
  EXPECT_EQ(shownCard(eLubricationPages), 0);
  EXPECT_EQ(shownCard(eLubricationConfirmation), 0);
  touch(kResetX, kQuestionY);
  EXPECT_EQ(shownCard(eLubricationConfirmation), 1) << "the question";
  touch(kQuestionEscX, kQuestionY);
  EXPECT_EQ(shownCard(eLubricationConfirmation), 0);
  EXPECT_TRUE(requests().empty()) << "ESC writes nothing";
  touch(kResetX, kQuestionY);
  touch(kQuestionOkX, kQuestionY);
  EXPECT_EQ(requests(), std::vector<std::string>{"254=0"});
  EXPECT_EQ(shownCard(eLubricationConfirmation), 0) << "the question closed";
  // Left with the question open and on the second page: both decks on
  // their first card again at the next showing.
  touch(kResetX, kQuestionY);
  enter(1);
  enter(kLubricationPage);
  EXPECT_EQ(shownCard(eLubricationConfirmation), 0);
  touch(282, 248);
  EXPECT_EQ(shownCard(eLubricationPages), 1) << "the service records";
  enter(1);
  enter(kLubricationPage);
  EXPECT_EQ(shownCard(eLubricationPages), 0);
  EXPECT_TRUE(requests().empty());
}

TEST_F(SvcInfoGroup, TheLubricationResetsOkWritesTheCounterBeforeItClosesTheQuestion) {
  // Each request of the counter with the card the question's deck asks for
  // at that moment (the tap hears it on the window's thread as it is sent).
  tapChannel<PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver, PARI::CMsgPARChangeParameter>(
      [this](PARI::CMsgPARChangeParameter&) {
        auto* deck = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(eLubricationConfirmation));
        UIF::CUIFValueModel* cards = deck->getValueModel();
        return "asked on card " + std::to_string(static_cast<int>(cards->getValue() - cards->getMin()));
      },
      [](PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver& tap) { tap.setParamFilter(254, true); });
  build();
  enter(kLubricationPage);
  touch(kResetX, kQuestionY);
  touch(kQuestionOkX, kQuestionY);
  std::vector<std::string> sent = requests();
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, (std::vector<std::string>{"254=0", "asked on card 1"})) << "the question still open";
  EXPECT_EQ(deckValue(eLubricationConfirmation), 0) << "and closed after";
}

// The service record of "1f" (its button 6, 168, 467, 45), one row per
// touch: the technician's answer on the keyboard, the entry the keyboard
// edits and the requests sent; the owner of the entries applies each
// request before the next row.
struct SRecordCase {
  const char* what;
  std::int32_t result;
  const char* typed;
  std::int32_t edited;
  std::vector<std::string> sent;
};

TEST_F(SvcInfoGroup, TheServiceRecordGoesRoundTheRingOfTheFiveEntries) {
  uicsrctest::CRecordBoxes& boxes = recordBoxes();
  build();
  enter(kLubricationPage);
  const SRecordCase cases[] = {
      {"all empty: the first", 0, "r1", 478, {"478=\"r1\"", "479=none", "252=0"}},
      {"the second", 0, "r2", 479, {"479=\"r2\"", "480=none", "252=0"}},
      {"the third", 0, "r3", 480, {"480=\"r3\"", "481=none", "252=0"}},
      {"the fourth", 0, "r4", 481, {"481=\"r4\"", "482=none", "252=0"}},
      {"the fifth into the last clears the first", 0, "r5", 482, {"482=\"r5\"", "478=none", "252=0"}},
      {"the sixth into the first again", 0, "r6", 478, {"478=\"r6\"", "479=none", "252=0"}},
      {"cancelled", 1, "r7", 479, {}},
      {"confirmed empty", 0, "", 479, {}},
  };
  for (const SRecordCase& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.shown.clear();
    boxes.answers = {{c.result, std::string(c.typed)}};
    touch(239, 190);
    EXPECT_EQ(boxes.shown, std::vector<std::string>{"kind 5 '' with " + std::to_string(c.edited)});
    const std::vector<std::string> sent = requests();
    EXPECT_EQ(sent, c.sent);
    // The owner applies them: a record's text, the next entry emptied.
    for (const std::string& request : sent) {
      const std::int32_t id = std::stoi(request.substr(0, request.find('=')));
      const std::string value = request.substr(request.find('=') + 1);
      if (id == 252) continue;
      if (value == "none") {
        publish(new PARI::CParameter(id, nullptr));
      } else {
        publish(id, value.substr(1, value.size() - 2));
      }
    }
  }
}

// One row per test state: the status card shown, what the button at its
// right (440, 248) answers (none: no button), the command the confirm field
// (240, 142) sends.
struct SStatusCase {
  std::int32_t state;
  const char* answer;
  const char* command;
};
constexpr SStatusCase kStatusCases[] = {
    {0, "confirmed 1", "MsgSrcCommand 0"}, {1, nullptr, "MsgSrcCommand 1"}, {2, nullptr, "MsgSrcCommand 1"},
    {3, "confirmed 0", "MsgSrcCommand 0"}, {4, "confirmed 1", "MsgSrcCommand 0"}};

TEST_F(SvcInfoGroup, TheCustomerSettingsPagesFollowTheTestStateAndAnswerOrStartTheTest) {
  onUi([] {
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender sender;
    (void)sender.send(SYMI::eService, 1);
  });
  build();
  for (const auto& [page, status] : {std::pair{kSaveSettingsPage, eSaveStatus}, std::pair{kLoadSettingsPage, eLoadStatus}}) {
    for (const SStatusCase& c : kStatusCases) {
      SCOPED_TRACE(std::to_string(page) + " in state " + std::to_string(c.state));
      enter(page);
      respond(c.state);
      EXPECT_EQ(shownCard(status), c.state);
      (void)busSent();
      touch(240, 142);
      EXPECT_EQ(busSent(), std::vector<std::string>{c.command});
      touch(440, 248);
      EXPECT_EQ(requests(), c.answer == nullptr ? std::vector<std::string>{} : std::vector<std::string>{c.answer});
    }
  }
}

TEST_F(SvcInfoGroup, TheCustomerSettingsPagesLookAsReviewed) {
  build();
  const struct {
    std::int32_t page;
    std::int32_t state;
    const char* picture;
  } cases[] = {{kSaveSettingsPage, 0, "svc_win_1g_save_0.png"}, {kSaveSettingsPage, 1, "svc_win_1g_save_1.png"},
               {kSaveSettingsPage, 3, "svc_win_1g_save_3.png"}, {kSaveSettingsPage, 4, "svc_win_1g_save_4.png"},
               {kLoadSettingsPage, 0, "svc_win_1g_load_0.png"}, {kLoadSettingsPage, 1, "svc_win_1g_load_1.png"},
               {kLoadSettingsPage, 3, "svc_win_1g_load_3.png"}, {kLoadSettingsPage, 4, "svc_win_1g_load_4.png"}};
  publish(490, std::int32_t{1234});
  publish(491, std::int32_t{5678});
  for (const std::int32_t id : {478, 479}) publish(id, std::string("Service ") + std::to_string(id));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    enter(c.page);
    respond(c.state);
    EXPECT_TRUE(screenMatches(c.picture));
  }
  enter(kLubricationPage);
  EXPECT_TRUE(screenMatches("svc_win_1f.png"));
  touch(kResetX, kQuestionY);
  EXPECT_TRUE(screenMatches("svc_win_1f_question.png"));
  touch(282, 248);
  EXPECT_TRUE(screenMatches("svc_win_1f_records.png"));
}

}  // namespace
}  // namespace svc_info_group_test
