// The design folder page (31) and the design deletion page (4): the large
// buttons that ask the control to edit before their own step, the design
// view that turns the stop-layer mode off, each page shown by its own
// number only, the deletion grid eight entries at a time, the device tabs
// selected by the device open (the stick's "OFF" while its model is
// disabled); the screens against their reviewed pictures.
#include "ui/windows/embroidery/folder_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/uif/button.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/windows/embroidery/stitch_out_fixture.h"

namespace folder_pages_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::kitChildren;
using ebywindowtest::shownCardOf;
using UICMirel1::embroidery::kMemoryStick;

constexpr std::size_t kFolderCard = 28;
constexpr std::size_t kDeletionCard = 29;
// The deletion page's rows: the climb, the list, cancel, the tab panel,
// the two arrows, the gauge.
constexpr std::size_t kListRow = 1;
constexpr std::size_t kTabsRow = 3;

// From the stitch-out, where the control takes neither a new design, a save
// nor a deletion: only an edit first leads on.
class EbyFolderPageButtons : public ebywindowtest::EbyStitchOut {};

struct SLargeButton {
  const char* what;
  int x;
  int y;
  const char* state;
  float page;
};

TEST_F(EbyFolderPageButtons, EachLargeButtonAsksForTheEditFirstThenForItsStep) {
  const SLargeButton cases[] = {
      {"new design", 365, 37, "newDesign_select", 0.0f},
      {"save", 365, 103, "saveDesign", 2.0f},
      {"delete", 365, 169, "createDesign_deleteDesign", 4.0f},
  };
  for (const SLargeButton& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(state(), "stitchStopped");
    touch(452, 38);
    ASSERT_EQ(page(), 31.0f) << "the stitch-out page's folder button";
    touch(c.x, c.y);
    EXPECT_EQ(state(), c.state);
    EXPECT_EQ(page(), c.page);
    EXPECT_FALSE(traced("is not taken in")) << "no event of the two refused";
    // Back to the stitch-out through the editing.
    post(new UICEby::evUICEbyEscape());
    post(new UICEby::evUICEbyStitchOut());
    settle();
  }
}

TEST_F(EbyFolderPageButtons, ShowingThePageTurnsTheStopLayerModeOffAndTheLayersButtonShowsPage30) {
  touch(452, 169);
  ASSERT_EQ(page(), 30.0f);
  const auto mode = [&] {
    float value = -1.0f;
    onWindow([&] { value = win_->getCombinedDesign()->getModelStopLayerMode()->getValue(); });
    return value;
  };
  ASSERT_EQ(mode(), 1.0f) << "the colour layers turn it on";
  showPage(31);
  EXPECT_EQ(mode(), 0.0f);
  touch(452, 169);
  EXPECT_EQ(page(), 30.0f) << "the folder page's colour-layer button";
  EXPECT_EQ(mode(), 1.0f);
}

// Without designs the control selects, where it takes neither the edit nor
// a new design: each is logged and dropped, and the selection stays.
class EbyFolderPageWithoutDesigns : public ebywindowtest::EbyWindow {};

TEST_F(EbyFolderPageWithoutDesigns, ARefusedStepIsLoggedAndDropped) {
  build();
  showPage(31);
  touch(365, 37);
  EXPECT_TRUE(traced("evUICEbyEditDesign is not taken in select; it is dropped."));
  EXPECT_TRUE(traced("evUICEbyNewDesign is not taken in select; it is dropped."));
  EXPECT_EQ(state(), "select");
}

class EbyDeletionPage : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    // Nineteen entries on the stick: its folder and eighteen designs.
    for (int i = 12; i <= 18; ++i) {
      root_->write("EBY_PC_CARD/D" + std::to_string(i) + ".EXP", vyxtest::exampleFile("square.exp"));
    }
    build();
    open(kMemoryStick);
  }
  // The catalog's positions of the entries the grid shows, in the order of
  // its tiles.
  std::vector<int> shownEntries() {
    std::vector<int> shown;
    onWindow([&] {
      UICUtil::CUIStorageDeviceCatalog* catalog = app_->getStorageDeviceCatalog();
      for (peg::PegThing* row : kitChildren(pageWidget(kDeletionCard, kListRow))) {
        auto* tile = dynamic_cast<UIF::CUIFWidget*>(row);
        if (tile == nullptr || !tile->isVisible() || tile->getModel() == nullptr) continue;
        for (int i = 0; i <= static_cast<int>(catalog->getMax()); ++i) {
          if (catalog->getModelForValue(static_cast<float>(i)) == tile->getModel()) shown.push_back(i);
        }
      }
    });
    return shown;
  }
  bool tabSelected(std::size_t tab) {
    bool selected = false;
    onWindow([&] {
      auto* button = dynamic_cast<UIF::CUIFWidget*>(kitChildren(pageWidget(kDeletionCard, kTabsRow))[tab]);
      selected = button != nullptr && button->isSelected();
    });
    return selected;
  }
};

using Entries = std::vector<int>;

TEST_F(EbyDeletionPage, NineteenEntriesShowEightThenTheNextEightThenTheLastThree) {
  showPage(4);
  EXPECT_EQ(shownEntries(), (Entries{0, 1, 2, 3, 4, 5, 6, 7}));
  touch(450, 162);
  EXPECT_EQ(shownEntries(), (Entries{8, 9, 10, 11, 12, 13, 14, 15}));
  touch(450, 162);
  EXPECT_EQ(shownEntries(), (Entries{16, 17, 18}));
  touch(450, 88);
  EXPECT_EQ(shownEntries(), (Entries{8, 9, 10, 11, 12, 13, 14, 15}));
}

// Every value the control's page takes.
TEST_F(EbyDeletionPage, EachPageShowsForItsOwnNumberOnly) {
  for (int value = 0; value <= 31; ++value) {
    SCOPED_TRACE(value);
    showPage(static_cast<float>(value));
    onWindow([&] {
      EXPECT_EQ(shownCardOf(mainDeck()) == cardOf(mainDeck(), kFolderCard), value == 31) << value;
      EXPECT_EQ(shownCardOf(mainDeck()) == cardOf(mainDeck(), kDeletionCard), value == 4) << value;
    });
  }
}

TEST_F(EbyDeletionPage, TheMachinesTabIsSelectedOnlyWhileItsDeviceIsOpen) {
  showPage(4);
  EXPECT_FALSE(tabSelected(0));
  EXPECT_TRUE(tabSelected(1));
  touch(55, 30);
  EXPECT_TRUE(tabSelected(0));
  EXPECT_FALSE(tabSelected(1));
  touch(158, 30);
  EXPECT_FALSE(tabSelected(0));
  EXPECT_TRUE(tabSelected(1));
}

// The device state the catalog makes is always enabled; a disabled one
// shows the stick's tab as "OFF".
TEST_F(EbyDeletionPage, TheSticksTabShowsOffWhileItsModelIsDisabled) {
  showPage(4);
  const auto foreground = [&] {
    std::string name;
    onWindow([&] {
      auto* tab = dynamic_cast<UIF::CUIFWidget*>(kitChildren(pageWidget(kDeletionCard, kTabsRow))[1]);
      ASSERT_NE(tab, nullptr);
      auto* picture = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(
          tab->currentVisualAspect()->getForegroundBitmap()->getProvider());
      name = picture != nullptr ? picture->getName() : "";
    });
    return name;
  };
  EXPECT_EQ(foreground(), "MEMORYSTICK");
  MMU::CRcPtr<UIF::CUIFDefaultValueModel> off(new UIF::CUIFDefaultValueModel());
  onWindow([&] {
    off->setEnabled(false);
    auto* tab = dynamic_cast<UIF::CUIFActionButton*>(kitChildren(pageWidget(kDeletionCard, kTabsRow))[1]);
    ASSERT_NE(tab, nullptr);
    tab->setModel(off.get());
  });
  settle();
  EXPECT_EQ(foreground(), "OFF");
}

TEST_F(EbyDeletionPage, TheScreensLookAsReviewed) {
  showPage(4);
  fixStorageGauge(29, 6);
  EXPECT_TRUE(screenMatches("emb_p04.png"));
  load("EBY_PC_CARD/D01.EXP");
  showPage(31);
  EXPECT_TRUE(screenMatches("emb_p31.png"));
}

}  // namespace
}  // namespace folder_pages_test
