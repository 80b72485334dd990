// The save design page (2): the designs' tile in the grid's first place
// beside seven entries of the folder shown, the climb shown only below a
// device's root, the tabs that open a device at its root, and the tile that
// saves the designs into the folder shown; the screen against its reviewed
// picture.
#include "ui/windows/embroidery/save_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/framework/uif/button.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace save_page_test {
namespace {

using ebywindowtest::kitChildren;
using UICMirel1::embroidery::kMemoryStick;

constexpr std::size_t kSaveCard = 10;
// The page's rows: the climb, the tab panel, the list, the two arrows,
// cancel, the gauge.
constexpr std::size_t kClimbRow = 0;
constexpr std::size_t kTabsRow = 1;
constexpr std::size_t kListRow = 2;

class EbySavePage : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    build();
    open(kMemoryStick);
    // Saving opens from the editing of a design.
    load("EBY_PC_CARD/D01.EXP");
    settle();
    post(new UICEby::evUICEbySaveDesign());
    settle();
    ASSERT_EQ(state(), "saveDesign");
  }
  // The grid's places that show an entry, "-" for an empty one, after the
  // designs' tile ("S" while it shows).
  std::string grid() {
    std::string shown;
    onWindow([&] {
      for (peg::PegThing* child : kitChildren(pageWidget(kSaveCard, kListRow))) {
        auto* widget = dynamic_cast<UIF::CUIFWidget*>(child);
        if (widget == nullptr) continue;
        if (dynamic_cast<UIF::CUIFActionButton*>(widget) == nullptr) {
          shown += widget->isVisible() ? "S" : "?";
          continue;
        }
        const bool entry = widget->isVisible() &&
                           dynamic_cast<UICUtil::CUIStorageDeviceCatalog::CNodePresentationModel*>(widget->getModel()) != nullptr;
        shown += entry ? (widget->isPressed() ? "F" : "d") : "-";
      }
    });
    return shown;
  }
  bool climbShown() {
    bool shown = false;
    onWindow([&] { shown = pageWidget(kSaveCard, kClimbRow)->isVisible(); });
    return shown;
  }
  bool tabSelected(std::size_t tab) {
    bool selected = false;
    onWindow([&] {
      auto* button = dynamic_cast<UIF::CUIFWidget*>(kitChildren(pageWidget(kSaveCard, kTabsRow))[tab]);
      selected = button != nullptr && button->isSelected();
    });
    return selected;
  }
};

// The stick's root holds its folder and eleven designs: seven show beside
// the designs' tile, the folder last.
TEST_F(EbySavePage, TheDesignsTileTakesTheFirstPlaceAndTheArrowsMoveTheGridBySeven) {
  EXPECT_EQ(grid(), "ddddddd" "S");
  touch(450, 162);
  EXPECT_EQ(grid(), "ddddF--" "S") << "the tile stays while the grid scrolls";
  touch(450, 88);
  EXPECT_EQ(grid(), "ddddddd" "S");
}

TEST_F(EbySavePage, TheClimbShowsOnlyBelowTheRootAndAFolderWithFewEntriesLeavesPlacesEmpty) {
  EXPECT_FALSE(climbShown()) << "the stick's root";
  touch(55, 30);
  EXPECT_TRUE(tabSelected(0));
  EXPECT_EQ(grid(), "Fdd----" "S") << "the machine's folder: a folder and two designs";
  EXPECT_FALSE(climbShown());
  touch(5 + 103 + 50, 63 + 50);
  EXPECT_EQ(grid(), "-------" "S") << "the empty folder";
  EXPECT_TRUE(climbShown());
  touch(237, 30);
  EXPECT_EQ(grid(), "Fdd----" "S");
  EXPECT_FALSE(climbShown());
}

TEST_F(EbySavePage, TheSticksTabOpensTheSticksRootAndIsSelected) {
  touch(55, 30);
  touch(158, 30);
  EXPECT_TRUE(tabSelected(1));
  EXPECT_FALSE(tabSelected(0));
  EXPECT_EQ(grid(), "ddddddd" "S");
  EXPECT_FALSE(climbShown());
}

TEST_F(EbySavePage, TheDesignsTileSavesIntoTheFolderShownAndTheEditingGoesOn) {
  touch(5 + 50, 63 + 50);
  EXPECT_EQ(state(), "editDesign");
  EXPECT_TRUE(std::filesystem::exists(root_->file("EBY_PC_CARD/MyDesign1.exp")));
}

TEST_F(EbySavePage, CancelEditsTheDesignsAgain) {
  touch(450, 242);
  EXPECT_EQ(state(), "editDesign");
}

TEST_F(EbySavePage, TheScreenLooksAsReviewed) {
  fixStorageGauge(10, 6);
  EXPECT_TRUE(screenMatches("emb_p02.png"));
}

}  // namespace
}  // namespace save_page_test
