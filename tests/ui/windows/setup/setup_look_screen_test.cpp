// The setup window's looks drawn on the headless screen with the test data
// set: a literal label that fits stays on one line, one too wide for its
// widget wraps after its blank, and one that does not fit in two lines
// either is drawn in the next smaller font; a flat frame colour draws
// nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/setup/setup_looks.h"
#include "ui/windows/window_bed.h"

namespace setup_look_screen_test {
namespace {

using UICMirel1::builder::EWidget;
using UICMirel1::builder::SWidget;
using UICMirel1::setup::ESetupLook;
using UICMirel1::setup::setupLook;

class CNoParts final : public UICMirel1::builder::IWindowParts {
 public:
  UIF::CUIFPresentationModel* model(std::int32_t) override { return nullptr; }
  UIF::IUIFActionCB* action(std::int32_t, const char*) override { return nullptr; }
};

// The box around the pixels of a colour inside a rectangle: left, top,
// right, bottom; all -1 when there are none.
struct SBox {
  int left = -1;
  int top = -1;
  int right = -1;
  int bottom = -1;
  int height() const { return top < 0 ? 0 : bottom - top + 1; }
  int width() const { return left < 0 ? 0 : right - left + 1; }
};

class SetupLookScreen : public windowstest::WindowBed {
 protected:
  SetupLookScreen() : WindowBed("setup") {}
  void TearDown() override {
    onUi([this] {
      if (tree_ != nullptr) kit_->root().destroyNow(tree_);
    });
    WindowBed::TearDown();
  }
  void show(const std::vector<SWidget>& rows) {
    onUi([&] {
      CNoParts parts;
      UICMirel1::builder::CWindowBuilder build(parts);
      tree_ = build.build(rows);
      kit_->root().add(tree_, true);
    });
    settle();
  }
  SBox boxOf(std::uint32_t rgb, int x, int y, int width, int height) {
    SBox box;
    for (int row = y; row < y + height; ++row) {
      for (int column = x; column < x + width; ++column) {
        if (shownAt(column, row) != rgb) continue;
        box.left = box.left < 0 ? column : std::min(box.left, column);
        box.right = std::max(box.right, column);
        box.top = box.top < 0 ? row : box.top;
        box.bottom = row;
      }
    }
    return box;
  }

  UIF::CUIFWidget* tree_ = nullptr;
};

SWidget row(std::uint8_t depth, int x, int y, int width, int height, ESetupLook look) {
  return {.depth = depth, .kind = EWidget::ePanel, .x = static_cast<std::int16_t>(x), .y = static_cast<std::int16_t>(y),
          .width = static_cast<std::uint16_t>(width), .height = static_cast<std::uint16_t>(height),
          .look = &setupLook(look)};
}

TEST_F(SetupLookScreen, ALabelTooWideWrapsThenTakesTheNextSmallerFont) {
  constexpr std::uint32_t kGreen = 0x008000u;
  // On red, so that a black frame would show.
  std::vector<SWidget> rows{row(0, 0, 0, 480, 272, ESetupLook::dressRedBlock)};
  rows.push_back(row(1, 10, 10, 300, 40, ESetupLook::dressMessageCalibrationSuccessful));
  rows.push_back(row(1, 10, 60, 110, 80, ESetupLook::dressMessageCalibrationSuccessful));
  rows.push_back(row(1, 10, 150, 110, 30, ESetupLook::dressMessageCalibrationSuccessful));
  rows.push_back(row(1, 200, 150, 100, 40, ESetupLook::dressBlackFrameDeck));
  show(rows);
  const SBox line = boxOf(kGreen, 10, 10, 300, 40);
  const SBox wrapped = boxOf(kGreen, 10, 60, 110, 80);
  const SBox smaller = boxOf(kGreen, 10, 150, 110, 30);
  ASSERT_GT(line.height(), 0);
  EXPECT_GT(line.width(), 110) << "one line wider than the narrow widgets";
  EXPECT_GT(wrapped.height(), line.height() * 3 / 2) << "two lines";
  EXPECT_LE(wrapped.width(), 110);
  ASSERT_GT(smaller.height(), 0) << "drawn";
  EXPECT_LE(smaller.width(), 110);
  EXPECT_LT(smaller.height(), wrapped.height()) << "two lines of a smaller font in 30 pixels";
  EXPECT_EQ(boxOf(0x000000u, 200, 150, 100, 40).height(), 0) << "a flat look draws no frame";
  EXPECT_TRUE(screenMatches("setup_label_fonts.png"));
}

}  // namespace
}  // namespace setup_look_screen_test
