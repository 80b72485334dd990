// The design selection page over the catalog of the embroidery
// sub-application: the memory stick's folder and eleven designs in grids of
// eight with the arrows that step between them, what each touch does (the
// catalog's selection, the control's event, the click type), the delete
// and by-number buttons that only show where they can act, and the screens
// against their reviewed pictures.
#include "ui/windows/embroidery/selection_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_device.h"
#include "support/widget_tree_dump.h"
#include "ui/embroidery/uiceby/eby_actions.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/framework/uif/action.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/windows/embroidery/eby_window_fixture.h"

namespace selection_page_test {
namespace {

using UICMirel1::embroidery::kMachineDesigns;
using UICMirel1::embroidery::kMemoryStick;

// The type of every click: the touched widget's value.
class CClickTypes final : public UIF::IUIFActionCB {
 public:
  void execute(peg::PegThing* source) override {
    auto* widget = dynamic_cast<UIF::CUIFWidget*>(source);
    types.push_back(widget != nullptr ? widget->getValueFloat() : -1.0f);
  }
  std::vector<float> types;
};

class EbySelectionPage : public ebywindowtest::EbyWindow {
 protected:
  void SetUp() override {
    EbyWindow::SetUp();
    clicks_ = MMU::CRcPtr<CClickTypes>(new CClickTypes());
    onWindow([&] { UIF::CUIFWidget::addGlobalAction(clicks_.get()); });
    build();
    onWindow([&] { app_->getControl()->setValue(0.0f); });
    open(kMemoryStick);
  }
  void TearDown() override {
    onWindow([&] { UIF::CUIFWidget::removeGlobalAction(clicks_.get()); });
    EbyWindow::TearDown();
  }
  // The grid's tiles that show an entry, and whether each is a folder.
  std::string tiles() {
    std::string shown;
    onWindow([&] {
      for (peg::PegThing* row : ebywindowtest::kitChildren(designList())) {
        auto* tile = dynamic_cast<UIF::CUIFWidget*>(row);
        if (tile == nullptr || !tile->isVisible() || tile->getModel() == nullptr) continue;
        if (dynamic_cast<UICUtil::CUIStorageDeviceCatalog::CNodePresentationModel*>(tile->getModel()) == nullptr) continue;
        shown += tile->isPressed() ? "F" : "d";
      }
    });
    return shown;
  }
  // Shown (and enabled: upper case) or hidden (-) for the page's row.
  std::string control(std::size_t row) {
    std::string state;
    onWindow([&] {
      UIF::CUIFWidget* widget = selectionWidget(row);
      if (widget == nullptr) {
        state = "?";
      } else if (!widget->isVisible()) {
        state = "-";
      } else {
        state = widget->isEnabled() ? "on" : "off";
      }
    });
    return state;
  }
  float catalogValue() {
    float value = 0.0f;
    onWindow([&] { value = app_->getStorageDeviceCatalog()->getValue(); });
    return value;
  }
  // The designs in the hoop, as the screens see them.
  std::size_t designsInTheHoop() {
    onWindow([&] { app_->getCombinedDesign()->refresh(); });
    settle();
    std::size_t count = 0;
    onWindow([&] { count = app_->getCombinedDesign()->getSnapshot().designs.size(); });
    return count;
  }
  MMU::CRcPtr<CClickTypes> clicks_;
};

// The page's rows: 0 back, 1 forward, 2 escape, 3 the list, 4 the folder
// climb, 5 the device panel, 6 delete, 7 by number.
TEST_F(EbySelectionPage, TheSticksTwelveEntriesShowEightAtATimeWithTheFolderLast) {
  EXPECT_EQ(tiles(), "dddddddd");
  EXPECT_EQ(control(0), "off") << "no earlier entries";
  EXPECT_EQ(control(1), "on");
  touch(450, 162);
  EXPECT_EQ(tiles(), "dddF") << "one forward step";
  EXPECT_EQ(control(0), "on");
  EXPECT_EQ(control(1), "off");
  touch(450, 88);
  EXPECT_EQ(tiles(), "dddddddd");
  EXPECT_EQ(control(4), "-") << "at the device's root";
}

struct STouch {
  const char* what;
  int x;
  int y;
  // The catalog's selection, the control's page and the click type after
  // the touch, and what the control logged of it.
  float catalogValue;
  float page;
  float clickType;
  const char* traced;
};

TEST_F(EbySelectionPage, EachTouchPostsItsEventOrChoosesADesignAndClicksItsType) {
  const STouch cases[] = {
      {"escape", 450, 242, -1.0f, 0.0f, 0.0f, "evUICEbyEscape is not taken in select"},
      {"the third design tile", 5 + 206 + 50, 63 + 50, 2.0f, 6.0f, 1.0f, nullptr},
  };
  // By number: the control shows the design-by-number page; its Escape (not
  // on this page) selects again.
  touch(388, 30);
  onWindow([&] { EXPECT_EQ(app_->getControl()->getValue(), 1.0f) << "select by number"; });
  ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyEscape()));
  settle();
  onWindow([&] { EXPECT_EQ(app_->getControl()->getValue(), 0.0f); });
  for (const STouch& t : cases) {
    SCOPED_TRACE(t.what);
    onWindow([&] { clicks_->types.clear(); });
    touch(t.x, t.y);
    EXPECT_EQ(catalogValue(), t.catalogValue);
    onWindow([&] {
      EXPECT_EQ(app_->getControl()->getValue(), t.page);
      EXPECT_EQ(clicks_->types, std::vector<float>{t.clickType});
    });
    if (t.traced != nullptr) {
      EXPECT_TRUE(traced(t.traced)) << t.traced;
    }
  }
  EXPECT_EQ(designsInTheHoop(), 1u);
  // Back on the selection to add a design, delete opens the deletion of
  // stored designs.
  ASSERT_TRUE(UICEby::CUICEbyControl::post(new UICEby::evUICEbyAddDesign()));
  settle();
  onWindow([&] { EXPECT_EQ(app_->getControl()->getValue(), 0.0f); });
  touch(450, 30);
  onWindow([&] { EXPECT_EQ(app_->getControl()->getValue(), 5.0f) << "delete"; });
  EXPECT_EQ(designsInTheHoop(), 1u);
}

TEST_F(EbySelectionPage, TheLoadedDesignIsTheEntryOfTheFolderShown) {
  touch(450, 162);
  touch(5 + 309 + 50, 63 + 50);
  touch(5 + 50, 63 + 50);
  onWindow([&] { EXPECT_EQ(app_->getControl()->getValue(), 6.0f); });
  EXPECT_EQ(designsInTheHoop(), 1u) << "ROSE.EXP is found only in its folder";
}

TEST_F(EbySelectionPage, ADesignsPathIsItsDeviceAndItsFoldersFromTheRoot) {
  using Choice = UICMirel1::CUISubAppEmbroidery::CDesignChoice;
  const SDDI::TCatalogFolderPtr empty(static_cast<PCC::CCatalogFolder*>(machine_->findChild("EMPTY").get()));
  const SDDI::TCatalogFolderPtr inner = vyxtest::addFolder(empty, "INNER");
  const SDDI::TCatalogEntryPtr deep = vyxtest::addEntry(inner, "DEEP.EXP");
  EXPECT_EQ(Choice::pathOf(kMachineDesigns, *deep), "EmbroideryUserDesigns/EMPTY/INNER/DEEP.EXP");
  EXPECT_EQ(Choice::pathOf(kMemoryStick, *machine_->findChild("M2")), "EBY_PC_CARD/M2");
  EXPECT_EQ(Choice::pathOf(nullptr, *deep), "") << "no device, no path";
}

TEST_F(EbySelectionPage, TheFolderTileOpensTheFolderAndTheClimbLeadsBack) {
  touch(450, 162);
  touch(5 + 309 + 50, 63 + 50);
  EXPECT_EQ(tiles(), "d");
  EXPECT_EQ(control(4), "on") << "the climb shows below the root";
  touch(237, 30);
  EXPECT_EQ(tiles(), "dddF") << "the root again, at the grid the list shows";
}

TEST_F(EbySelectionPage, DeleteShowsOnlyWhereADesignMayGoAndByNumberOnlyWhereThereAreEntries) {
  EXPECT_EQ(control(6), "on") << "the stick's designs may be deleted";
  EXPECT_EQ(control(7), "on");
  touch(55, 30);
  EXPECT_EQ(tiles(), "Fdd") << "the machine's folder";
  EXPECT_EQ(control(0), "-") << "three entries: no arrows";
  EXPECT_EQ(control(1), "-");
  EXPECT_EQ(control(6), "-") << "every design read-only";
  EXPECT_EQ(control(7), "on");
  touch(55, 113);
  EXPECT_EQ(tiles(), "");
  EXPECT_EQ(control(6), "-");
  EXPECT_EQ(control(7), "-") << "an empty folder";
}

TEST_F(EbySelectionPage, TheDeviceButtonsShowWhichDeviceIsOpen) {
  const auto selected = [&](std::size_t button) {
    bool on = false;
    onWindow([&] {
      auto* tile = dynamic_cast<UIF::CUIFWidget*>(ebywindowtest::kitChildren(selectionWidget(5))[button]);
      on = tile != nullptr && tile->isSelected();
    });
    return on;
  };
  EXPECT_FALSE(selected(0));
  EXPECT_TRUE(selected(1));
  touch(55, 30);
  EXPECT_TRUE(selected(0));
  EXPECT_FALSE(selected(1));
}

// The whole tree as the window built it (every widget's kind, place, look,
// model, help page, state and visibility), the stick open.
TEST_F(EbySelectionPage, TheWindowsTreeIsWhatItsTablesSay) {
  std::string dump;
  onWindow([&] { dump = vyxtest::dumpWidgetTree(*win_->getRootWidget()); });
  EXPECT_TRUE(vyxtest::matchesTreeFile(dump, vyxtest::factoryDir() + "/../tests/ui/windows/embroidery/screens/tree.txt"));
}

TEST_F(EbySelectionPage, TheScreensLookAsReviewed) {
  EXPECT_TRUE(screenMatches("emb_p00.png"));
  touch(450, 162);
  EXPECT_TRUE(screenMatches("emb_p00_page2.png"));
  onWindow([&] { app_->getControl()->setValue(17.0f); });
  settle();
  EXPECT_TRUE(screenMatches("emb_empty.png"));
}

}  // namespace
}  // namespace selection_page_test
