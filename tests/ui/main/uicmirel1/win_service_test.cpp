// The service window's log page on the headless screen: the trace lines of
// each showing of the window, five at a time and coloured by level, and the
// memory-stick button that writes them with the parameters to the stick,
// with the stick's pictures where the data set has them and its text where
// it does not.
#include "ui/main/uicmirel1/win_service.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "support/data_root.h"
#include "system_window_fixture.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/util/uicutil/recorded_trace_control.h"
#include "ui/util/uicutil/trace_log.h"

namespace {

using mirel1test::pictureColour;
using UICMirel1::CUIWinService;

constexpr std::uint32_t kRowGrey = 0xC0C0C0u, kOrange = 0xFF8000u, kRed = 0xFF0000u, kBlack = 0u;
constexpr std::uint32_t kButtonGrey = 0xC0C0C0u;
// The memory-stick button's middle, clear of its pictures and its text.
constexpr int kStoreX = 76, kStoreY = 248;

// Rows overlap by their frame line.
peg::PegRect logRow(int row) {
  const auto top = static_cast<std::int16_t>(CUIWinService::kLogTop + 36 * row);
  return {CUIWinService::kLogLeft, top, static_cast<std::int16_t>(CUIWinService::kLogLeft + 470),
          static_cast<std::int16_t>(top + 36)};
}

// The fixture's pictures, but a data set without the "STORE" picture.
class CPicturesWithoutStore final : public vyxtest::FolderImageFactory {
 public:
  CPicturesWithoutStore() : FolderImageFactory("") {}
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    return name == "STORE" ? nullptr : plain_.openStream(name);
  }
  bool exists(std::string_view name) override { return name != "STORE"; }

 private:
  mirel1test::CPlainPictures plain_;
};

template <class V>
void publish(std::int32_t id, V value) {
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value), nullptr, nullptr)));
}

// The window without a sub-application on the screen, the recorded log as
// the trace control, and a data root with its memory stick.
class MirelWinService : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    std::filesystem::create_directories(root_.file("PC_CARD"));
    previous_ = TCSI::ITraceControlMgr::peekInstance();
    TCSI::ITraceControlMgr::setInstance(&trace_);
    onUi([&] { window_ = std::make_unique<CUIWinService>(nullptr, nullptr); });
  }
  void TearDown() override {
    onUi([&] { window_.reset(); });
    TCSI::ITraceControlMgr::setInstance(previous_);
    SystemWindowRuntime::TearDown();
  }
  void show() {
    onUi([&] { window_->createWidgets(&kit_->root()); });
    dispatchAll();
  }
  void hide() {
    onUi([&] { window_->hide(); });
    dispatchAll();
  }
  void line(std::int32_t level, const std::string& text) { trace_.log.records.push_back({"SRC", level, text, "WinThread", 0}); }
  // The text the row shows, "-" for an empty one.
  std::string rowText(int row) {
    std::string text = "?";
    onUi([&] {
      UIF::CUIFList* list = window_->getLogList();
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
  bool anyPixelIn(const peg::PegRect& r, std::uint32_t colour) { return anyPixel(r.left, r.top, r.right, r.bottom, colour); }
  std::string written() { return root_.read("PC_CARD/log.txt"); }

  vyxtest::CDataRoot root_;
  uicutiltest::CRecordedLogMgr trace_;
  std::unique_ptr<CUIWinService> window_;

 private:
  TCSI::ITraceControlMgr* previous_ = nullptr;
};

TEST_F(MirelWinService, TheAdapterOwnsTheTraceLogWithItsActions) {
  UICUtil::CUITraceLog* log = window_->getTraceLog();
  ASSERT_NE(log, nullptr);
  EXPECT_NE(log->getActionDoSnapshot(), nullptr) << "created with the adapter";
  EXPECT_NE(log->getActionWriteSnapshotToUSBStick(), nullptr);
  EXPECT_EQ(window_->getSubApp(), nullptr);
}

TEST_F(MirelWinService, EachShowingListsTheTraceLinesNewestPageFirstColouredByLevel) {
  // Levels 1 and 2 red, 3 orange, the others grey.
  struct SLine {
    std::int32_t level;
    std::uint32_t fill;
  };
  constexpr std::array<SLine, 7> kLines{
      {{1, kRed}, {2, kRed}, {3, kOrange}, {4, kRowGrey}, {0, kRowGrey}, {3, kOrange}, {2, kRed}}};
  for (std::size_t i = 0; i < kLines.size(); ++i) line(kLines[i].level, "line " + std::to_string(i));
  EXPECT_EQ(trace_.log.snapshots, 0) << "not before the window shows";
  show();
  EXPECT_EQ(trace_.log.snapshots, 1);
  // The list stands on the newest line: the second five.
  EXPECT_EQ(rowText(0), "SRC/WinThread>line 5");
  EXPECT_EQ(rowText(1), "SRC/WinThread>line 6");
  EXPECT_EQ(rowText(2), "-");
  for (int row = 0; row < 2; ++row) {
    const peg::PegRect r = logRow(row);
    // Right of the text, inside the one-pixel frame.
    EXPECT_EQ(pixel(r.right - 3, r.top + 18), kLines[static_cast<std::size_t>(row) + 5].fill) << "row " << row;
    EXPECT_EQ(pixel(r.right, r.top + 18), kBlack) << "the black frame, row " << row;
    EXPECT_TRUE(anyPixel(r.left + 2, r.top + 2, r.left + 120, r.bottom - 2, kBlack)) << "the text, row " << row;
  }
  EXPECT_FALSE(anyPixelIn(logRow(2), kRowGrey)) << "an empty row collapses";

  // The window shown again lists what was logged in between.
  line(4, "line 7");
  show();
  EXPECT_EQ(trace_.log.snapshots, 1) << "a window already shown stays as it is";
  hide();
  EXPECT_EQ(window_->getLogList(), nullptr);
  show();
  EXPECT_EQ(trace_.log.snapshots, 2);
  EXPECT_EQ(rowText(2), "SRC/WinThread>line 7");
}

TEST_F(MirelWinService, ATouchOnTheMemoryStickButtonWritesTheShownLinesWithTheParameters) {
  line(2, "disk full");
  line(3, "slow");
  line(4, "hello");
  publish(PARI::SEW_FEED_DOG_MONITOR_IS_ON, true);
  publish(PARI::SEW_OFFSET_X, -1.256f);
  publish(PARI::VYX_GUI_STYLE, std::int32_t{102});
  show();
  // Logged after the showing: the file holds what the page lists.
  line(1, "later");
  touch(kStoreX, kStoreY);
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 102\r\n"
            "*** Params End ***\r\n"
            "!!Error:  SRC/WinThread>disk full\r\n"
            "!Warning: SRC/WinThread>slow\r\n"
            "Info:     SRC/WinThread>hello\r\n");
  EXPECT_EQ(trace_.log.snapshots, 1);

  // A second touch replaces the file, with the parameters of its moment.
  publish(PARI::VYX_GUI_STYLE, std::int32_t{3});
  touch(kStoreX, kStoreY);
  EXPECT_EQ(written(),
            "*** Params Begin ***\r\n"
            "SEW_FEED_DOG_MONITOR_IS_ON: true\r\n"
            "SEW_OFFSET_X: -1.26\r\n"
            "VYX_GUI_STYLE: 3\r\n"
            "*** Params End ***\r\n"
            "!!Error:  SRC/WinThread>disk full\r\n"
            "!Warning: SRC/WinThread>slow\r\n"
            "Info:     SRC/WinThread>hello\r\n");
}

TEST_F(MirelWinService, ATouchBesideTheButtonWritesNothing) {
  line(2, "disk full");
  show();
  touch(CUIWinService::kStoreLeft + CUIWinService::kStoreWidth + 4, kStoreY);
  EXPECT_FALSE(root_.exists("PC_CARD/log.txt"));
}

TEST_F(MirelWinService, TheButtonShowsTheStickAndStoreWhereTheDataSetHasThemElseItsText) {
  const peg::PegRect button(CUIWinService::kStoreLeft, CUIWinService::kStoreTop,
                            CUIWinService::kStoreLeft + CUIWinService::kStoreWidth - 1,
                            CUIWinService::kStoreTop + CUIWinService::kStoreHeight - 1);
  // The fixture's pictures are 8 x 8 fields: the stick 6 right of the left
  // edge, "STORE" 9 left of the right edge, both centred vertically.
  const int middle = button.top + (CUIWinService::kStoreHeight - 8) / 2;
  const peg::PegRect stick(button.left + 6, middle, button.left + 13, middle + 7);
  const peg::PegRect store(button.right - 16, middle, button.right - 9, middle + 7);

  show();
  EXPECT_EQ(pixel(kStoreX, kStoreY), kButtonGrey);
  EXPECT_EQ(pixel(stick.left + 3, stick.top + 3), pictureColour("MEMORYSTICK"));
  EXPECT_EQ(pixel(store.left + 3, store.top + 3), pictureColour("STORE"));
  const peg::PegRect text(kStoreX - 30, button.top + 10, kStoreX + 30, button.bottom - 10);
  EXPECT_FALSE(anyPixelIn(text, kBlack)) << "no text between the pictures";
  hide();

  CPicturesWithoutStore withoutStore;
  UIF::IUIFBitmapStreamFactory::setInstance(&withoutStore);
  show();
  EXPECT_EQ(pixel(button.left + 4, button.top + 20), kButtonGrey);
  EXPECT_FALSE(anyPixelIn(button, pictureColour("STORE")));
  EXPECT_FALSE(anyPixelIn(button, pictureColour("MEMORYSTICK")));
  EXPECT_TRUE(anyPixelIn(text, kBlack)) << "the text";
  hide();
  UIF::IUIFBitmapStreamFactory::setInstance(&pictures_);
}

}  // namespace
