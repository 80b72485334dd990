// "6 Adjustments" in the service window: the sub modes without a page of
// this window show none; "6b" binds the stitch-width knob to the balance
// while it shows, its OK confirms, records the balance and the regulator
// foot as adjusted and saves, its ESC cancels and drops the changes, its
// minus and plus stop at the limits; "6c" runs its calibration script at
// each showing; "6e" starts its test at each showing and stops it at each
// leaving, also after the test ended, "6l" and "6m" start theirs; on "6j"
// and "6l" OK answers only after a pass and ESC not while the test runs;
// the resets of "6f" and "6g" need the question's OK, which resets and then
// cancels the test, each showing starts on the first OK, and ESC never
// resets.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/msbi/sew_msg_types.h"
#include "parameters/pari/param_cmd_registration.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/script_fixture.h"
#include "support/data_root.h"
#include "support/zip_archive.h"
#include "ui/windows/service/svc_adjust_pages.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_adjust_group_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

// Where the pages' answers lie: OK beside ESC, OK alone (at ESC's place),
// the reset pages' confirmation OK (of "6f"; "6g" lies 2 to the left).
constexpr int kOkX = 365, kEscX = 440, kAnswerY = 248;
constexpr int kConfirmX = 364, kConfirmY = 248;

class SvcAdjustGroup : public SvcWindow {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    PARI::registerCCmdPARChangeParameter();
  }
  void SetUp() override {
    SvcWindow::SetUp();
    tapParameterChanges({138, kFeedDogBalance, kPermanentReverse, kBalanceDone, kRegulatorFootDone, kButtonholeDone,
                         kThreadTensionDone, kStartStopDone});
    tapTestPageOrders();
    // The layers of the stitch settings' resets, as sent.
    onUi([this] {
      bus_.onSend = [this, line = bus_.onSend](MSBI::IMsg& message) {
        if (auto* reset = dynamic_cast<MSBI::CMsgSewResetStitchSettings*>(&message)) {
          stitchResets_.emplace_back(reset->getLayer(), reset->getSecondValue());
        }
        line(message);
      };
    });
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> stitchResets() {
    std::vector<std::pair<std::int32_t, std::int32_t>> sent;
    onUi([&] { sent.swap(stitchResets_); });
    return sent;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> stitchResets_;
  // The page's sub mode entered, as the machine answers the tile.
  void open(std::int32_t subMode) {
    enter(subMode);
    ASSERT_EQ(shownTestPage(), subMode);
    (void)sentInOrder();
  }
};

TEST_F(SvcAdjustGroup, TheSubModesOfTilesWithoutAPageShowNoPage) {
  build();
  // "6 Adjustments" "n", "7 Embroidery" "i" and "j".
  for (const std::int32_t subMode : {6, 129, 130}) {
    SCOPED_TRACE(subMode);
    enter(subMode);
    EXPECT_EQ(shownTestPage(), -1);
    EXPECT_EQ(shownCard(eMainDeck), 1) << "the window's silver, not a menu";
  }
}

TEST_F(SvcAdjustGroup, TheBalancePageBindsTheKnobWhileItShows) {
  useKnobStacks();
  build();
  EXPECT_TRUE(knobs_.log.empty());
  enter(kBalancePage);
  ASSERT_EQ(knobs_.stacks[1].size(), 1u);
  UIF::CUIFValueModel* balance = nullptr;
  onUi([&] { balance = window_->getParameter(kFeedDogBalance); });
  EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{balance, 120.0F, 0.0F}));
  enter(1);
  EXPECT_TRUE(knobs_.stacks[1].empty()) << "popped on leaving";
  enter(kBalancePage);
  enter(1);
  using Log = std::vector<std::pair<std::int32_t, char>>;
  EXPECT_EQ(knobs_.log, (Log{{1, '+'}, {1, '-'}, {1, '+'}, {1, '-'}}));
}

TEST_F(SvcAdjustGroup, TheBalancePagesOkRecordsTheAdjustmentAndSavesItsEscDropsIt) {
  build();
  open(kBalancePage);
  touch(kOkX, kAnswerY);
  EXPECT_EQ(orders(), (std::vector<std::string>{"confirmed 0", "263=1", "326=1", "save"}));
  touch(kEscX, kAnswerY);
  EXPECT_EQ(orders(), (std::vector<std::string>{"confirmed 1", "clear 2"}));
  touch(240, 248);
  EXPECT_TRUE(orders().empty()) << "the badge";
}

// The balance as its owner publishes it, between -5 and 5.
PARI::CParameter* balanceAt(std::int32_t value) {
  return new PARI::CParameter(kFeedDogBalance, new PARI::CVariant(value), new PARI::CVariant(-5),
                              new PARI::CVariant(5));
}

TEST_F(SvcAdjustGroup, TheBalancesMinusAndPlusStopAtTheLimitsAndTheReverseToggles) {
  build();
  open(kBalancePage);
  // The minus and the plus in the balance panel (9, 71).
  constexpr int kMinusX = 9 + 203 + 30, kPlusX = 9 + 312 + 30, kButtonsY = 71 + 8 + 18;
  const struct {
    std::int32_t value;
    std::vector<std::string> minus;
    std::vector<std::string> plus;
  } cases[] = {
      {0, {"161=-1"}, {"161=1"}},
      {-5, {}, {"161=-4"}},
      {5, {"161=4"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    publish(balanceAt(c.value));
    touch(kMinusX, kButtonsY);
    EXPECT_EQ(orders(), c.minus);
    publish(balanceAt(c.value));
    touch(kPlusX, kButtonsY);
    EXPECT_EQ(orders(), c.plus);
  }
  publish(kPermanentReverse, false);
  touch(440, 178);
  EXPECT_EQ(orders(), std::vector<std::string>{"226=1"});
}

TEST_F(SvcAdjustGroup, TheButtonholePageRunsItsCalibrationScriptAtEachShowing) {
  const std::string calibration = vyxtest::script(
      "<Element TYPE=\"CCmdPARChangeParameter\"><ParamName>\"VYX_CURRENT_LANGUAGE\"</ParamName><ParamValue "
      "TYPE=\"VARIANT\"><VARIANT_TYPE>4</VARIANT_TYPE><VARIANT_VALUE>\"Calibrating\"</VARIANT_VALUE></ParamValue>"
      "</Element>",
      1);
  root_->write("servicescriptsstandard.zip", vyxtest::makeZip({{"CalibrateLMSSubmode.xml", calibration}}));
  build();
  for (int showing = 0; showing < 2; ++showing) {
    SCOPED_TRACE(showing);
    enter(kButtonholePage);
    EXPECT_EQ(orders(), std::vector<std::string>{"138=\"Calibrating\""});
    enter(1);
    EXPECT_TRUE(orders().empty());
  }
  enter(kButtonholePage);
  (void)orders();
  touch(kOkX, kAnswerY);
  EXPECT_EQ(orders(), (std::vector<std::string>{"confirmed 0", "264=1", "save"}));
}

TEST_F(SvcAdjustGroup, TheThreadCutterTestStartsOnShowingAndStopsOnLeavingEvenAfterItsEnd) {
  build();
  for (const std::int32_t endState : {0, 3, 4}) {
    SCOPED_TRACE(endState);
    enter(kThreadCutterPage);
    EXPECT_EQ(orders(), std::vector<std::string>{"MsgSrcCommand 0"});
    if (endState != 0) respond(endState);
    enter(1);
    EXPECT_EQ(orders(), std::vector<std::string>{"MsgSrcCommand 2"});
  }
  for (const std::int32_t page : {kStartStopCalibrationPage, kStartStopTestPage}) {
    SCOPED_TRACE(page);
    enter(page);
    EXPECT_EQ(orders(), std::vector<std::string>{"MsgSrcCommand 0"});
    enter(1);
    EXPECT_TRUE(orders().empty()) << "no stop on leaving";
  }
}

TEST_F(SvcAdjustGroup, OnTheTensionAndStartStopPagesOkAnswersOnlyAfterAPassAndEscNotWhileTheTestRuns) {
  build();
  const struct {
    std::int32_t page;
    std::vector<std::string> ok;
    std::vector<std::string> escape;
  } pages[] = {
      {kThreadTensionPage, {"confirmed 0", "429=1", "save"}, {"confirmed 1", "clear 2"}},
      {kStartStopCalibrationPage, {"confirmed 0", "270=1", "save"}, {"confirmed 1"}},
  };
  for (const auto& page : pages) {
    for (const std::int32_t state : {0, 1, 2, 3, 4}) {
      SCOPED_TRACE(std::to_string(page.page) + " in state " + std::to_string(state));
      open(page.page);
      if (state != 0) respond(state);
      (void)orders();
      touch(kOkX, kAnswerY);
      EXPECT_EQ(orders(), state == 3 ? page.ok : std::vector<std::string>{});
      touch(kEscX, kAnswerY);
      EXPECT_EQ(orders(), state == 1 || state == 2 ? std::vector<std::string>{} : page.escape);
      enter(1);
    }
  }
}

TEST_F(SvcAdjustGroup, AResetNeedsTheQuestionsOkThenCancelsTheTest) {
  build();
  const struct {
    std::int32_t page;
    int confirmX;
    std::vector<std::string> reset;
  } pages[] = {
      {kResetTensionPage, kConfirmX, {"reset 16", "confirmed 1"}},
      {kResetAllPage, kConfirmX - 2, {"reset 12", "MsgSewResetStitchSettings", "confirmed 1"}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.page);
    open(page.page);
    touch(page.confirmX, kConfirmY);
    EXPECT_TRUE(orders().empty()) << "the first OK only asks";
    touch(page.confirmX, kConfirmY);
    EXPECT_EQ(orders(), page.reset);
    using Resets = std::vector<std::pair<std::int32_t, std::int32_t>>;
    EXPECT_EQ(stitchResets(), page.page == kResetAllPage ? (Resets{{2, 1}}) : Resets{}) << "the temporary layer";
    enter(1);
  }
}

TEST_F(SvcAdjustGroup, AResetPageShowsItsFirstOkAgainAtEachShowingAndEscNeverResets) {
  build();
  for (const std::int32_t page : {kResetTensionPage, kResetAllPage}) {
    SCOPED_TRACE(page);
    const std::int32_t key = page == kResetTensionPage ? eResetTensionConfirmation : eResetAllConfirmation;
    const int confirmX = page == kResetTensionPage ? kConfirmX : kConfirmX - 2;
    open(page);
    EXPECT_EQ(shownCard(key), 0);
    touch(confirmX, kConfirmY);
    EXPECT_EQ(shownCard(key), 1) << "the question";
    touch(kEscX, kAnswerY);
    EXPECT_EQ(orders(), std::vector<std::string>{"confirmed 1"}) << "ESC at the question";
    enter(1);
    open(page);
    EXPECT_EQ(shownCard(key), 0) << "back on the first OK";
    touch(kEscX, kAnswerY);
    EXPECT_EQ(orders(), std::vector<std::string>{"confirmed 1"}) << "ESC at the first OK";
    touch(confirmX - 40, kConfirmY);
    EXPECT_TRUE(orders().empty()) << "beside OK";
    enter(1);
  }
}

// Each page as the reviewed picture (the UI's test data set: every picture
// a plain field of its name's colour), "6f" also with its question.
TEST_F(SvcAdjustGroup, ThePagesLookAsReviewed) {
  build();
  // The values the pages show, as their owners publish them.
  publish(balanceAt(2));
  publish(kPermanentReverse, true);
  publish(268, 12);
  publish(269, 34);
  publish(189, true);
  publish(190, false);
  publish(151, 3.5F);
  publish(300, 4.25F);
  publish(234, std::string("Cutter fitted"));
  publish(152, 61.5F);
  publish(158, 850);
  const struct {
    std::int32_t page;
    const char* picture;
  } pages[] = {
      {kBalancePage, "svc_win_6b.png"},        {kButtonholePage, "svc_win_6c.png"},
      {kClampMagnetPage, "svc_win_6d.png"},    {kThreadCutterPage, "svc_win_6e.png"},
      {kResetTensionPage, "svc_win_6f.png"},   {kResetAllPage, "svc_win_6g.png"},
      {kThreadTensionPage, "svc_win_6j.png"},  {kStartStopCalibrationPage, "svc_win_6l.png"},
      {kStartStopTestPage, "svc_win_6m.png"},  {kFirmwarePage, "svc_win_6o.png"},
  };
  for (const auto& c : pages) {
    SCOPED_TRACE(c.picture);
    open(c.page);
    EXPECT_TRUE(screenMatches(c.picture));
    enter(1);
  }
  open(kResetTensionPage);
  touch(kConfirmX, kConfirmY);
  EXPECT_TRUE(screenMatches("svc_win_6f_question.png"));
}

}  // namespace
}  // namespace svc_adjust_group_test
