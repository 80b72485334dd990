// Context help on the headless screen over the factory's UI archives: the
// help function opens the instruction card and closes again, a touch picks
// the touched element's page, the history arrows follow the pages, the knobs
// scroll the page and get their bindings back, and a missing page says so.
#include "ui/main/uicmirel1/action_context_help.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>

#include "knob_stack.h"
#include "picture_keys.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/factory_dir.h"
#include "system_window_fixture.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/html_panel.h"
#include "ui/framework/uif/panel.h"
#include "ui/util/uicutil/bitmap_stream_factory.h"

namespace action_context_help_test {
namespace {

using UICMirel1::CUIActionContextHelp;
using UIF::CUIFContextHelpDialog;

// Builds the help on the system window runtime: SetUp creates the data root, the archive handler,
// the bitmap factory, the main application and the action, and TearDown undoes them in the reverse
// order. Tests drive it with help() and touch(), then read the open dialog back through window(),
// find(), page() and arrow(). Widget state is read inside onUi jobs, and dispatchAll() after an
// action lets the posted work finish before anything is checked.
class MachineContextHelp : public mirel1test::SystemWindowRuntime {
 protected:
  void SetUp() override {
    SystemWindowRuntime::SetUp();
    root_ = std::make_unique<vyxtest::CDataRoot>();
    vyxtest::installFactoryUiFiles(root_->path());
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    onUi([&] {
      // Clears the registered factory first, so the one made on the next line does not meet an
      // instance left from elsewhere.
      UIF::IUIFBitmapStreamFactory::setInstance(nullptr);
      factory_ = std::make_unique<UICUtil::CUIBitmapStreamFactory>();
      // The main application keeps a plain pointer to knobs_, so knobs_ has to outlive app_.
      app_ = std::make_unique<mirel1test::CKnobMainApp>(&knobs_);
      action_ = new CUIActionContextHelp;
      // What the screen shows under the help: a panel without a page and a
      // scroll button with one.
      auto* screen = new UIF::CUIFPanel(0, 0, 480, 272, 0, 0);
      auto* scroll = new UIF::CUIFActionButton(400, 100, 50, 50, 0, 0);
      // The page is set without an extension; the page panel later reports it as "w0326.htm".
      scroll->setHelpPage("w0326");
      screen->add(scroll, false);
      kit_->root().add(screen, false);
      screen_ = screen;
    });
    dispatchAll();
  }
  void TearDown() override {
    onUi([&] {
      // Some tests end with the help still open. It has to close while the action, the main
      // application and the bitmap factory still exist.
      CUIFContextHelpDialog::closeCurrent();
      (void)kit_->root().execute();
      action_.release();
      app_.reset();
    });
    dispatchAll();
    onUi([&] {
      // The streamed bitmaps are unloaded before the factory goes, and the archive handler and
      // data root follow after that.
      UIF::CUIFStreamedBitmapProvider::unloadAll();
      factory_.reset();
    });
    zip_.reset();
    root_.reset();
    SystemWindowRuntime::TearDown();
  }
  void help() {
    // The same call opens the help when it is closed and closes it when it is open, so tests call
    // help() in pairs.
    onUi([&] { action_->execute(0.0f); });
    dispatchAll();
  }
  CUIActionContextHelp::CWinContextHelp* window() {
    // Stays null both when no dialog is open and when the open dialog's help window is of another
    // type.
    CUIActionContextHelp::CWinContextHelp* w = nullptr;
    onUi([&] {
      if (CUIFContextHelpDialog* open = CUIFContextHelpDialog::getCurrent()) {
        w = dynamic_cast<CUIActionContextHelp::CWinContextHelp*>(open->getHelpWindow());
      }
    });
    return w;
  }
  template <class T>
  T* find(const std::function<bool(T&)>& which = [](T&) { return true; }) {
    // The window lookup and the walk share one onUi job, so the dialog cannot change between them.
    // The result is null when no help is open or nothing matches.
    T* found = nullptr;
    onUi([&] {
      CUIActionContextHelp::CWinContextHelp* w = nullptr;
      if (CUIFContextHelpDialog* open = CUIFContextHelpDialog::getCurrent()) {
        w = dynamic_cast<CUIActionContextHelp::CWinContextHelp*>(open->getHelpWindow());
      }
      if (w == nullptr) return;
      mirel1test::forEachWidget(w->getRoot(), [&](UIF::CUIFWidget& widget) {
        // Testing found before which keeps the first match in walk order and stops calling the
        // predicate after a hit.
        if (auto* t = dynamic_cast<T*>(&widget); t != nullptr && found == nullptr && which(*t)) found = t;
      });
    });
    return found;
  }
  UIF::CUIFHTMLPanel* page() { return find<UIF::CUIFHTMLPanel>(); }
  // The history arrow drawn with the picture: shown, enabled.
  std::pair<bool, bool> arrow(const char* picture) {
    UIF::CUIFActionButton* b = find<UIF::CUIFActionButton>([&](UIF::CUIFActionButton& a) {
      // The button is recognised by the first of its pictures, not by the one now drawn.
      // "SCROLLLEFTENABLED" therefore finds the back arrow even while it is disabled or hidden.
      const std::vector<mirel1test::SPicture> looks = picturesOf(&a);
      return !looks.empty() && looks.front().name == picture;
    });
    std::pair<bool, bool> seen{false, false};
    // An ASSERT cannot stand here because the function returns a value. A missing arrow is
    // reported as a failure and then answered as hidden and disabled.
    EXPECT_NE(b, nullptr) << "an arrow drawn with " << picture;
    if (b == nullptr) return seen;
    onUi([&] { seen = {b->getModel()->isVisible(), b->getModel()->isEnabled()}; });
    return seen;
  }
  std::string pageName() {
    std::string name;
    UIF::CUIFHTMLPanel* p = page();
    if (p != nullptr) onUi([&] { name = p->getPageName(); });
    return name;
  }
  // Whether the page area shows red, the colour of the not-found page.
  bool pageShowsRed() {
    redraw();
    // The rectangle ends at x 424, which leaves the button column at the right out of the search.
    return anyPixel(0, 0, 424, 271, 0xFF0000u);
  }

  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<UICUtil::CUIBitmapStreamFactory> factory_;
  mirel1test::CKnobStacks knobs_;
  std::unique_ptr<mirel1test::CKnobMainApp> app_;
  MMU::CRcPtr<CUIActionContextHelp> action_;
  // Not owned here: the panel was added to the kit's root. Tests use the pointer to put more
  // buttons under the help.
  UIF::CUIFPanel* screen_ = nullptr;
};

TEST_F(MachineContextHelp, TheActionTwiceClosesTheHelpWithoutAPage) {
  help();
  CUIActionContextHelp::CWinContextHelp* shown = window();
  ASSERT_NE(shown, nullptr);
  // The page model selects the card: 0 is the instruction card, 1 the page card.
  onUi([&] { EXPECT_EQ(shown->getPageModel()->getValue(), 0.0f) << "the instruction card"; });
  EXPECT_EQ(picturesOf(shown->getRoot()).front().name, "CONTEXTHELP");
  help();
  EXPECT_EQ(window(), nullptr);
  onUi([&] { EXPECT_EQ(CUIFContextHelpDialog::getCurrent(), nullptr); });
}

TEST_F(MachineContextHelp, EveryPictureIsKeyedOnWhite) {
  help();
  CUIActionContextHelp::CWinContextHelp* shown = window();
  ASSERT_NE(shown, nullptr);
  // A set per name, so two providers of the same picture with different colours would show as two
  // entries.
  std::map<std::string, std::set<std::uint32_t>> keys;
  onUi([&] { keys = mirel1test::pictureKeys(shown->getRoot()); });
  const std::set<std::uint32_t> white = {mirel1test::keyOf(255, 255, 255)};
  const std::map<std::string, std::set<std::uint32_t>> expected = {
      {"CONTEXTHELP", white},        {"SW_KNOB_SL_KNOB", white},     {"SCROLLLEFTENABLED", white},
      {"SCROLLLEFTDISABLED", white}, {"SCROLLRIGHTENABLED", white}, {"SCROLLRIGHTDISABLED", white},
      {"BUTTON_CANCEL", white}};
  // Comparing whole maps also catches a picture that is missing or one that nobody listed.
  EXPECT_EQ(keys, expected);
}

TEST_F(MachineContextHelp, ATouchShowsTheTouchedElementsPageOrTheDefault) {
  struct Case {
    int x, y;
    const char* page;
  };
  // 100, 100 is on a link of the default page: the touch that chose the
  // page must not follow it as well.
  for (const Case c : {Case{100, 100, "w4724.htm"}, Case{420, 120, "w0326.htm"}}) {
    SCOPED_TRACE(c.page);
    help();
    touch(c.x, c.y);
    CUIActionContextHelp::CWinContextHelp* shown = window();
    ASSERT_NE(shown, nullptr);
    onUi([&] { EXPECT_EQ(shown->getPageModel()->getValue(), 1.0f) << "the page card"; });
    EXPECT_EQ(pageName(), c.page);
    EXPECT_FALSE(pageShowsRed());
    help();
    // An ASSERT, because with the help still open the next round's help() would close it instead
    // of opening it.
    ASSERT_EQ(window(), nullptr);
  }
}

TEST_F(MachineContextHelp, TheArrowsFollowTheHistory) {
  help();
  touch(100, 100);
  EXPECT_FALSE(arrow("SCROLLLEFTENABLED").first) << "first page: back hidden";
  EXPECT_FALSE(arrow("SCROLLRIGHTENABLED").first) << "first page: forward hidden";
  UIF::CUIFHTMLPanel* p = page();
  onUi([&] { p->loadPage("w4742.htm", true); });  // as a link does
  dispatchAll();
  // Once there is a history both arrows are visible, and being enabled tells which way leads
  // somewhere: here back, but not forward.
  EXPECT_EQ(arrow("SCROLLLEFTENABLED"), std::make_pair(true, true));
  EXPECT_EQ(arrow("SCROLLRIGHTENABLED"), std::make_pair(true, false));
  onUi([&] { p->goBack(); });
  EXPECT_EQ(pageName(), "w4724.htm");
  EXPECT_EQ(arrow("SCROLLLEFTENABLED"), std::make_pair(true, false));
  EXPECT_EQ(arrow("SCROLLRIGHTENABLED"), std::make_pair(true, true));
}

TEST_F(MachineContextHelp, TheKnobsScrollThePageAndGetTheirBindingsBackAfterTheClose) {
  // A default binding on each knob stands for the owner below the help, so the end of the test can
  // tell a restored stack from an emptied one.
  knobs_.stacks[1].push_back({});
  knobs_.stacks[2].push_back({});
  help();
  EXPECT_EQ(knobs_.stacks[1].size(), 1u) << "no page shown yet";
  touch(100, 100);
  UIF::CUIFHTMLPanel* p = page();
  UIF::CUIFValueModel* scroll = nullptr;
  onUi([&] { scroll = p->getScrollModel(); });
  onUi([&] {
    // Both knobs drive the same scroll model and differ in the last value, 20 against 40.
    EXPECT_EQ(knobs_.stacks[1].back(), (mirel1test::SKnobBinding{scroll, 0.0f, 20.0f}));
    EXPECT_EQ(knobs_.stacks[2].back(), (mirel1test::SKnobBinding{scroll, 0.0f, 40.0f}));
  });
  // The cancel button, at the bottom of the column.
  touch(450, 240);
  EXPECT_EQ(window(), nullptr);
  onUi([&] {
    // Exactly one default binding must remain: a missing pop would leave two, a pop too many none.
    EXPECT_EQ(knobs_.stacks[1], std::vector<mirel1test::SKnobBinding>{{}});
    EXPECT_EQ(knobs_.stacks[2], std::vector<mirel1test::SKnobBinding>{{}});
  });
}

TEST_F(MachineContextHelp, AMissingPageShowsTheNotFoundPage) {
  onUi([&] {
    // Covers 10 to 59 across and 200 to 249 down, so the touch at 30, 220 falls inside it.
    auto* missing = new UIF::CUIFActionButton(10, 200, 50, 50, 0, 0);
    missing->setHelpPage("w9999");
    screen_->add(missing, false);
  });
  help();
  touch(30, 220);
  // The panel keeps the name that was asked for although the not-found page is what it draws,
  // hence the check for red as well.
  EXPECT_EQ(pageName(), "w9999.htm");
  EXPECT_TRUE(pageShowsRed());
}

}  // namespace
}  // namespace action_context_help_test
