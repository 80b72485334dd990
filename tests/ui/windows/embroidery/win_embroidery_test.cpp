// The embroidery window's life and frame: a null sub-application is an
// assertion failure; a build makes one tree and a second build only asks
// for a redraw; closing takes the tree down (and without a tree does
// nothing); the main deck shows the page whose number the control's value
// names, whatever its place in the deck, and every page but the wait page
// has its widgets; the setup and tutorial models cover the pages.
#include "ui/windows/embroidery/win_embroidery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "support/assertion_catcher.h"
#include "ui/framework/uif/visual_aspect.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/windows/embroidery/eby_frame.h"
#include "ui/windows/embroidery/eby_window_fixture.h"
#include "ui/windows/window_screens.h"

namespace win_embroidery_test {
namespace {

using ebywindowtest::cardOf;
using ebywindowtest::EbyWindow;
using ebywindowtest::shownCardOf;

class EbyWindowFrame : public EbyWindow {
 protected:
  // The draw messages waiting in the kit's queue, the queue left as it was.
  int queuedDraws() {
    int draws = 0;
    onWindow([&] { draws = windowstest::queuedScreenDraws(*kit_); });
    return draws;
  }
  // A deck shows no card that draws nothing: each card still to be filled
  // gets a mark of its own (window thread).
  static void markEmptyCards(UIF::CUIFCardDeck* deck) {
    ASSERT_NE(deck, nullptr);
    for (std::size_t card = 0; card < deck->getCardCount(); ++card) {
      UIF::CUIFWidget* page = cardOf(deck, card);
      if (page->first() != nullptr) continue;
      auto* mark = new UIF::CUIFPanel(0, 0, 4, 4, 0, 0);
      mark->getVisualAspect(0)->fillColor() = UIF::CUIFColor(1, 2, 3);
      page->add(mark, false);
    }
  }
  void setPage(float page) {
    onWindow([&] { app_->getControl()->setValue(page); });
    settle();
  }
};

TEST_F(EbyWindowFrame, ANullSubApplicationIsAnAssertionFailure) {
  std::string source;
  onWindow([&] { source = vyxtest::assertionSourceOf([] { UICMirel1::CUIWinEmbroidery window(nullptr); }); });
  EXPECT_EQ(source, "uicmirel1/defaultconfig/cuiwinembroidery");
}

TEST_F(EbyWindowFrame, TwoBuildsMakeOneTreeAndTheSecondOnlyAsksForARedraw) {
  build();
  UIF::CUIFPanel* first = nullptr;
  onWindow([&] {
    first = win_->getRootWidget();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), &kit_->root());
  });
  EXPECT_EQ(queuedDraws(), 0);
  onWindow([&] { win_->createWidgets(&kit_->root()); });
  EXPECT_EQ(queuedDraws(), 1) << "one full redraw asked for";
  onWindow([&] {
    EXPECT_EQ(win_->getRootWidget(), first);
    EXPECT_EQ(ebywindowtest::kitChildren(&kit_->root()).size(), 1u);
  });
}

TEST_F(EbyWindowFrame, ClosingTakesTheTreeDownAndWithoutATreeDoesNothing) {
  onWindow([&] { win_->close(); });
  EXPECT_EQ(queuedDraws(), 0) << "no tree, no redraw";
  build();
  onWindow([&] { win_->close(); });
  EXPECT_EQ(queuedDraws(), 1);
  onWindow([&] {
    EXPECT_EQ(win_->getRootWidget(), nullptr);
    EXPECT_TRUE(ebywindowtest::kitChildren(&kit_->root()).empty()) << "off the screen at once";
  });
  settle();
  build();
  onWindow([&] { EXPECT_NE(win_->getRootWidget(), nullptr) << "a new tree"; });
}

// The page the deck shows for each value: the card of that number; a
// number no page carries shows none.
TEST_F(EbyWindowFrame, TheMainDeckShowsThePageWhoseNumberTheControlsValueNames) {
  build();
  markEmptyCards(mainDeck());
  // The deck's cards in the order of their page numbers 0 to 31.
  constexpr std::array<int, 32> kCardOfPage{0,  8,  10, 19, 29, 18, 25, 16, 1,  2,  3,  4,  5,  26, 6,  7,
                                            14, -1, 24, 9,  11, 12, 13, 15, 17, 22, 23, 21, 20, -1, 27, 28};
  std::vector<std::pair<float, int>> cases;
  for (std::size_t page = 0; page < kCardOfPage.size(); ++page) cases.emplace_back(static_cast<float>(page), kCardOfPage[page]);
  cases.emplace_back(0.0f, 0);
  for (const auto& [page, card] : cases) {
    SCOPED_TRACE(page);
    setPage(page);
    onWindow([&, page = page, card = card] {
      UIF::CUIFCardDeck* deck = mainDeck();
      ASSERT_NE(deck, nullptr);
      ASSERT_EQ(deck->getCardCount(), 30u);
      if (card < 0) {
        EXPECT_EQ(shownCardOf(deck), nullptr);
      } else {
        EXPECT_EQ(shownCardOf(deck), cardOf(deck, static_cast<std::size_t>(card)));
        EXPECT_EQ(shownCardOf(deck)->getValueFloat(), page);
      }
    });
  }
  onWindow([&] { EXPECT_EQ(cardOf(mainDeck(), 8)->getValueFloat(), 1.0f) << "page 1 is the ninth card"; });
}

// No page of the main deck is an empty panel: a page row is followed by
// its widgets, or its look is what it shows (the wait page's hourglass, the
// finished layer's line).
TEST(EbyWindowRows, EveryPageHasItsWidgetsOrALookOfItsOwn) {
  namespace builder = UICMirel1::builder;
  const std::vector<builder::SWidget> rows = UICMirel1::embroidery::embroideryWindowRows();
  const auto deck = std::find_if(rows.begin(), rows.end(), [](const builder::SWidget& row) {
    return row.key == UICMirel1::embroidery::eMainDeck;
  });
  ASSERT_NE(deck, rows.end());
  const auto pageDepth = static_cast<std::uint8_t>(deck->depth + 1);
  std::vector<float> pages;
  std::vector<float> bare;
  std::vector<float> ownLook;
  for (auto row = deck + 1; row != rows.end() && row->depth >= pageDepth; ++row) {
    if (row->depth != pageDepth) continue;
    pages.push_back(row->value);
    const bool hasWidgets = row + 1 != rows.end() && (row + 1)->depth > pageDepth;
    if (hasWidgets) continue;
    (row->look == deck->look ? bare : ownLook).push_back(row->value);
  }
  EXPECT_EQ(pages.size(), UICMirel1::embroidery::kPageNumbers.size());
  EXPECT_EQ(bare, std::vector<float>{}) << "pages without widgets";
  EXPECT_EQ(ownLook, (std::vector<float>{28.0f, 13.0f}));
}

TEST_F(EbyWindowFrame, TheSetupCoverAndTheTutorialCoverThePages) {
  build();
  onWindow([&] {
    markEmptyCards(setupDeck());
    markEmptyCards(tutorialDeck());
  });
  setPage(0.0f);
  const auto covered = [&](float setup, float tutorial) {
    onWindow([&] {
      app_->getModelSetupActive()->setValue(setup);
      app_->getModelTutorialIsActive()->setValue(tutorial);
    });
    settle();
    std::pair<bool, bool> shown;
    onWindow([&] {
      shown = {shownCardOf(setupDeck()) == cardOf(setupDeck(), 1), shownCardOf(tutorialDeck()) == cardOf(tutorialDeck(), 1)};
    });
    return shown;
  };
  EXPECT_EQ(covered(1.0f, 0.0f), std::make_pair(true, false)) << "the setup cover";
  EXPECT_EQ(covered(0.0f, 0.0f), std::make_pair(false, false));
  onWindow([&] { EXPECT_EQ(shownCardOf(mainDeck()), cardOf(mainDeck(), 0)) << "the control's page again"; });
  EXPECT_EQ(covered(0.0f, 1.0f), std::make_pair(false, true)) << "the tutorial page";
}

}  // namespace

namespace {

// The device the sub-application's catalog shows, "(none)" before any.
std::string shownDevice(UICMirel1::CUISubAppEmbroidery& app) {
  const char* name = app.getStorageDeviceCatalog()->getDeviceName();
  return name != nullptr ? name : "(none)";
}

}  // namespace

TEST_F(EbyWindowFrame, TheFirstShowingListsTheMachinesDesignsAndALaterOneKeepsTheDeviceTheUserWentTo) {
  build();
  std::string device;
  onWindow([&] { device = shownDevice(*app_); });
  EXPECT_EQ(device, "(none)");
  onWindow([&] { app_->openMachineDesignsFirst(); });
  settle();
  onWindow([&] { device = shownDevice(*app_); });
  EXPECT_EQ(device, UICMirel1::embroidery::kMachineDesigns);
  onWindow([&] { EXPECT_TRUE(app_->getStorageDeviceCatalog()->hasEntries()) << "the machine's designs are listed"; });
  open(UICMirel1::embroidery::kMemoryStick);
  onWindow([&] { app_->openMachineDesignsFirst(); });
  settle();
  onWindow([&] { device = shownDevice(*app_); });
  EXPECT_EQ(device, UICMirel1::embroidery::kMemoryStick) << "the stick the user opened stays";
}

}  // namespace win_embroidery_test
