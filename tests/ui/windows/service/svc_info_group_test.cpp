// "1 Service Info" in the service window: every card as the reviewed
// picture with the machine's values in its rows; the language reset sets
// the language to "Undefined" and then saves the settings; the dealer's data
// come from the stick's file, its first four lines; the save-load menu asks
// for Idle each time it shows and its commands for the sub modes of the
// customer-settings pages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "parameters/pari/param_cmd_registration.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

// The main menu's "1".
constexpr int kChapterX = 90, kChapterY = 68;

// The change requests and the saves that reach the parameters' owners.
class CInfoRequests final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                            public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver {
 public:
  CInfoRequests() {
    for (const std::int32_t id : {138, 284, 285, 286, 287}) setParamFilter(id, true);
  }
  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr parameter = message.getParameter();
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
    std::string text = "none";
    if (value != nullptr) (void)value->toString(text);
    seen.push_back(std::to_string(parameter->getId()) + "=" + text);
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override { seen.emplace_back("save"); }
  std::vector<std::string> seen;
};

class SvcInfoGroup : public SvcWindow {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PARI::registerCCmdPARChangeParameter();
    PARI::CMsgPARSaveParameterSettings::registerCreator();
  }
  void SetUp() override {
    SvcWindow::SetUp();
    std::filesystem::create_directories(root_->file("PC_CARD"));
    onUi([this] { requests_ = std::make_unique<CInfoRequests>(); });
  }
  void TearDown() override {
    onUi([this] { requests_.reset(); });
    SvcWindow::TearDown();
  }
  std::vector<std::string> requests() {
    oxf::VirtualClock::drain();
    std::vector<std::string> seen;
    onUi([&] { seen.swap(requests_->seen); });
    return seen;
  }
  // The group's card shown, as its menu entry would.
  void showInfoCard(std::int32_t card) {
    onUi([&] {
      UIF::CUIFValueModel* cards = dynamic_cast<UIF::CUIFCardDeck*>(window_->find(eServiceInfoDeck))->getValueModel();
      cards->setValue(cards->getMin() + static_cast<float>(card));
    });
    settle();
  }

  std::unique_ptr<CInfoRequests> requests_;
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

}  // namespace
