// The exceptions window over its real model, on the headless screen: the
// faults two at a time, OK, and the log page with the trace lines of its
// last showing, six at a time, coloured by level.
#include "ui/main/uicmirel1/win_exceptions.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/msbi/msg_types.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/model_exceptions.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "win_screen_fixture.h"

namespace win_exceptions_test {
namespace {

using UICMirel1::CUIWinExceptions;
using UICUtil::CUIModelExceptions;

const peg::PegRect kFaultRows[] = {{5, 80, 475, 139}, {5, 145, 475, 204}};
const peg::PegRect kFatalPicture(8, 4, 472, 73);
const peg::PegRect kDeck(0, 0, 479, 271);
constexpr int kOkX = 446, kOkY = 239;
constexpr int kLogX = 320, kLogY = 239;
constexpr int kBackX = 440, kBackY = 248;
// The scroll buttons: fault page at y 214, log page at y 228.
constexpr int kUpX = 144, kDownX = 218;
constexpr std::uint32_t kRowGrey = 0xC0C0C0u, kOrange = 0xFF8000u, kRed = 0xFF0000u;

// Log rows overlap by their frame line.
peg::PegRect logRow(int row) {
  return {5, static_cast<std::int16_t>(3 + 36 * row), 475, static_cast<std::int16_t>(39 + 36 * row)};
}

class MirelWinExceptions : public mirel1test::TWindowOnScreen<CUIModelExceptions, CUIWinExceptions> {
 protected:
  void SetUp() override {
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&trace_);
    TWindowOnScreen::SetUp();
  }
  void TearDown() override {
    TWindowOnScreen::TearDown();
    TCSI::ITraceControlMgr::setInstance(previous_);
  }
  void report(const std::string& text) {
    send(new MSBI::CMsgException(2, 12, text));
    dispatchAll();
  }
  // The text the row shows, "-" for an empty row (which collapses), "?" for
  // no row there.
  std::string rowText(const peg::PegRect& r) {
    auto* row = at<UIF::CUIFActionButton>(r, true);
    if (row == nullptr) return "?";
    std::string text = "-";
    onScreen([&] {
      UIF::CUIFPresentationModel* model = row->getModel();
      UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
      if (provider != nullptr && provider->getText() != nullptr) text = provider->getText();
    });
    return text;
  }
  std::vector<std::string> faultRows() { return {rowText(kFaultRows[0]), rowText(kFaultRows[1])}; }
  // 0 on the fault page, 1 on the log page, -1 without the window.
  int page() {
    auto* deck = at<UIF::CUIFCardDeck>(kDeck);
    if (deck == nullptr) return -1;
    int shown = -1;
    onScreen([&] { shown = static_cast<int>(deck->getValueModel()->getValue() - deck->getValueModel()->getMin()); });
    return shown;
  }
  // Whether red text shows anywhere in the rectangle.
  bool redInside(const peg::PegRect& r) {
    for (int y = r.top; y <= r.bottom; ++y) {
      for (int x = r.left; x <= r.right; ++x) {
        if (shownAt(x, y) == kRed) return true;
      }
    }
    return false;
  }

  uicutiltest::CRecordedLogMgr trace_;

 private:
  TCSI::ITraceControlMgr* previous_ = nullptr;
};

TEST_F(MirelWinExceptions, OneFaultShowsInTheFirstRowUnderTheFatalErrorPicture) {
  report("FATAL ERROR! PLEASE RESTART MACHINE!");
  ASSERT_TRUE(window_->isShown());
  EXPECT_EQ(dialogsOnRoot(), 1);
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(faultRows(), (std::vector<std::string>{"FATAL ERROR! PLEASE RESTART MACHINE!", "-"}));
  EXPECT_TRUE(redInside(kFaultRows[0])) << "the text in red";
  EXPECT_FALSE(redInside(kFaultRows[1]));
  EXPECT_GT(pictureShare("VYX_FATAL_ERROR", kFatalPicture), 0.95);
  EXPECT_GT(pictureShare("BUTTON_OK", peg::PegRect(416, 214, 475, 263)), 0.95);
}

TEST_F(MirelWinExceptions, TheFaultsShowTwoAtATimeAndScrollByTwo) {
  for (const char* text : {"one", "two", "three", "four", "five"}) report(text);
  EXPECT_EQ(faultRows(), (std::vector<std::string>{"one", "two"}));
  struct SScroll {
    int x;
    std::vector<std::string> rows;
  };
  const std::array<SScroll, 5> kScrolls{{
      {kDownX, {"three", "four"}},
      {kDownX, {"five", "-"}},
      {kDownX, {"five", "-"}},  // nothing after the last
      {kUpX, {"three", "four"}},
      {kUpX, {"one", "two"}},
  }};
  for (std::size_t i = 0; i < kScrolls.size(); ++i) {
    touch(kScrolls[i].x, 239);
    EXPECT_EQ(faultRows(), kScrolls[i].rows) << "touch " << i;
  }
  touch(kUpX, 239);
  EXPECT_EQ(faultRows(), (std::vector<std::string>{"one", "two"})) << "never before the first";
}

TEST_F(MirelWinExceptions, OkConfirmsEveryFaultAndTheWindowCloses) {
  report("one");
  report("two");
  touch(kOkX, kOkY);
  EXPECT_EQ(model_->getCount(), 0u);
  EXPECT_FALSE(window_->isShown());
  EXPECT_EQ(dialogsOnRoot(), 0);
  EXPECT_LT(pictureShare("VYX_FATAL_ERROR", kFatalPicture), 0.2);
}

TEST_F(MirelWinExceptions, TheLogPageTakesASnapshotAtEachShowingAndColoursTheLinesByLevel) {
  // Levels 1 and 2 red, 3 orange, the others grey.
  struct SLine {
    std::int32_t level;
    std::uint32_t fill;
  };
  constexpr std::array<SLine, 8> kLines{{{1, kRed}, {2, kRed}, {3, kOrange}, {4, kRowGrey},
                                         {5, kRowGrey}, {0, kRowGrey}, {3, kOrange}, {2, kRed}}};
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    trace_.log.records.push_back({"UIC", kLines[i].level, "line " + std::to_string(i), "WinThread", 0});
  }
  report("one");
  EXPECT_EQ(trace_.log.snapshots, 0) << "not before the log page shows";
  touch(kLogX, kLogY);
  EXPECT_EQ(page(), 1);
  EXPECT_EQ(trace_.log.snapshots, 1);
  // The list stands on the newest line: the second six.
  EXPECT_EQ(rowText(logRow(0)), "UIC/WinThread>line 6");
  EXPECT_EQ(rowText(logRow(1)), "UIC/WinThread>line 7");
  EXPECT_EQ(rowText(logRow(2)), "-");
  touch(kUpX, 248);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(rowText(logRow(row)), "UIC/WinThread>line " + std::to_string(row));
    const peg::PegRect r = logRow(row);
    // Right of the text, inside the one-pixel frame.
    EXPECT_EQ(shownAt(r.right - 3, r.top + 18), kLines[static_cast<std::size_t>(row)].fill) << "row " << row;
    EXPECT_EQ(shownAt(r.right, r.top + 18), 0u) << "the black frame, row " << row;
  }

  // A new line shows at the next showing of the page, not before.
  trace_.log.records.push_back({"UIC", 4, "line 8", "WinThread", 0});
  touch(kBackX, kBackY);
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(faultRows(), (std::vector<std::string>{"one", "-"}));
  touch(kLogX, kLogY);
  EXPECT_EQ(trace_.log.snapshots, 2);
  EXPECT_EQ(rowText(logRow(2)), "UIC/WinThread>line 8");
}

TEST_F(MirelWinExceptions, EveryOpeningStartsOnTheFaultPage) {
  trace_.log.records.push_back({"UIC", 2, "disk full", "WinThread", 0});
  report("one");
  touch(kLogX, kLogY);
  ASSERT_EQ(page(), 1);
  // Confirmed from elsewhere while the log page shows.
  onScreen([&] { model_->confirm(); });
  dispatchAll();
  EXPECT_FALSE(window_->isShown());
  report("two");
  ASSERT_TRUE(window_->isShown());
  EXPECT_EQ(page(), 0);
  EXPECT_EQ(faultRows(), (std::vector<std::string>{"two", "-"}));
}

}  // namespace
}  // namespace win_exceptions_test
