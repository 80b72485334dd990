// The trace log of "1 Service Info" in the service window: a snapshot at
// each showing, and the stick button that writes it with the parameters.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/data_root.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "ui/util/uicutil/trace_log.h"
#include "ui/windows/service/svc_window_fixture.h"

namespace svc_trace_log_test {
namespace {

using namespace UICMirel1::service;
using svcwindowtest::SvcWindow;

constexpr std::uint32_t kRowGrey = 0xC0C0C0u, kOrange = 0xFF8000u, kRed = 0xFF0000u, kBlack = 0u;
// The main menu's "1", its chapter's "j" (the log), the log's memory-stick
// button.
constexpr int kChapter1X = 90, kChapter1Y = 68, kLogTileX = 419, kLogTileY = 128, kStoreX = 76, kStoreY = 248;

// The value as the last one the parameter's owner published.
template <class V>
void rememberValue(std::int32_t id, V value) {
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value), nullptr, nullptr)));
}

class SvcTraceLog : public SvcWindow {
 protected:
  void SetUp() override {
    SvcWindow::SetUp();
    std::filesystem::create_directories(root_->file("PC_CARD"));
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&trace_);
  }
  void TearDown() override {
    SvcWindow::TearDown();
    TCSI::ITraceControlMgr::setInstance(previous_);
  }
  void line(std::int32_t level, const std::string& text) {
    trace_.log.records.push_back({"SRC", level, text, "WinThread", 0});
  }
  // The trace log's row: its rectangle on the screen (rows overlap by their
  // frame line) and the text it shows, "-" for an empty one.
  static peg::PegRect logRow(int row) {
    const auto top = static_cast<std::int16_t>(3 + 36 * row);
    return {5, top, 5 + 470, static_cast<std::int16_t>(top + 36)};
  }
  std::string rowText(int row) {
    std::string text = "?";
    onUi([&] {
      auto* list = dynamic_cast<UIF::CUIFList*>(window_->find(eLogList));
      if (list == nullptr) return;
      for (peg::PegThing* child = list->first(); child != nullptr; child = child->next()) {
        auto* widget = dynamic_cast<UIF::CUIFActionButton*>(child);
        if (widget == nullptr || widget->real().top != logRow(row).top) continue;
        UIF::CUIFPresentationModel* model = widget->getModel();
        UIF::IUIFTextProvider* provider = model != nullptr ? model->getTextProvider() : nullptr;
        text = provider != nullptr && provider->getText() != nullptr ? provider->getText() : "-";
      }
    });
    return text;
  }
  bool anyShownIn(int left, int top, int right, int bottom, std::uint32_t colour) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        if (shownAt(x, y) == colour) return true;
      }
    }
    return false;
  }
  std::string written() { return root_->read("PC_CARD/log.txt"); }
  // The log through the menus: "1" of the main menu, then "j".
  void openLog() {
    touch(kChapter1X, kChapter1Y);
    touch(kLogTileX, kLogTileY);
  }

  uicutiltest::CRecordedLogMgr trace_;

 private:
  TCSI::ITraceControlMgr* previous_ = nullptr;
};

TEST_F(SvcTraceLog, EachShowingOfTheLogListsTheTraceLinesNewestFirstColouredByLevel) {
  // Levels 1 and 2 red, 3 orange, the others grey.
  struct SLine {
    std::int32_t level;
    std::uint32_t fill;
  };
  constexpr std::array<SLine, 8> kLines{
      {{1, kRed}, {2, kRed}, {3, kOrange}, {4, kRowGrey}, {0, kRowGrey}, {3, kOrange}, {2, kRed}, {4, kRowGrey}}};
  for (std::size_t i = 0; i < kLines.size(); ++i) line(kLines[i].level, "line " + std::to_string(i));
  build();
  EXPECT_EQ(trace_.log.snapshots, 0) << "not before the page shows";
  touch(kChapter1X, kChapter1Y);
  EXPECT_EQ(trace_.log.snapshots, 0) << "nor on the menu of its chapter";
  touch(kLogTileX, kLogTileY);
  EXPECT_EQ(trace_.log.snapshots, 1);
  // The list stands on the newest line: the second page of six.
  EXPECT_EQ(rowText(0), "SRC/WinThread>line 6");
  EXPECT_EQ(rowText(1), "SRC/WinThread>line 7");
  EXPECT_EQ(rowText(2), "-");
  for (int row = 0; row < 2; ++row) {
    const peg::PegRect r = logRow(row);
    // Right of the text, inside the one-pixel frame.
    EXPECT_EQ(shownAt(r.right - 3, r.top + 18), kLines[static_cast<std::size_t>(row) + 6].fill) << "row " << row;
    EXPECT_EQ(shownAt(r.right, r.top + 18), kBlack) << "the black frame, row " << row;
    EXPECT_TRUE(anyShownIn(r.left + 2, r.top + 2, r.left + 120, r.bottom - 2, kBlack)) << "the text, row " << row;
  }
  // Shown again after the chapter's menu: what was logged in between.
  line(4, "line 8");
  touch(440, 248);
  EXPECT_EQ(trace_.log.snapshots, 1);
  touch(kLogTileX, kLogTileY);
  EXPECT_EQ(trace_.log.snapshots, 2);
  EXPECT_EQ(rowText(2), "SRC/WinThread>line 8");
}

TEST_F(SvcTraceLog, TheStickButtonWritesTheShownLinesWithTheParametersAndATouchBesideItNothing) {
  line(2, "disk full");
  line(3, "slow");
  line(4, "hello");
  rememberValue(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
  rememberValue(PARI::SEW_OFFSET_X, -1.256f);
  rememberValue(PARI::VYX_GUI_STYLE, std::int32_t{102});
  build();
  openLog();
  // Logged after the showing: the file holds what the page lists.
  line(1, "later");
  touch(6 + 141 + 4, kStoreY);
  EXPECT_FALSE(root_->exists("PC_CARD/log.txt")) << "beside the button";
  touch(kStoreX, kStoreY);
  const std::string kListed =
      "*** Params End ***\r\n"
      "!!Error:  SRC/WinThread>disk full\r\n"
      "!Warning: SRC/WinThread>slow\r\n"
      "Info:     SRC/WinThread>hello\r\n";
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 102\r\n" + kListed);
  // A second touch replaces the file, with the parameters of its moment.
  rememberValue(PARI::VYX_GUI_STYLE, std::int32_t{3});
  touch(kStoreX, kStoreY);
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 3\r\n" + kListed);
  EXPECT_EQ(trace_.log.snapshots, 1);
}

}  // namespace
}  // namespace svc_trace_log_test
