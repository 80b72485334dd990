// The sewing window over a sewing sub-application on the screen thread: its
// life (a build, a second build, taking the tree down), the frame's decks,
// and the left information panel: which layout and which cards its decks
// show for the parameters of the pattern, its knobs while it is shown, the
// needle position's pressed look and the combination layout's icons.
#include "ui/windows/sewing/win_sewing.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/variant.h"
#include "support/assertion_catcher.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/clickable.h"
#include "ui/framework/uif/loadable_bitmap_provider.h"
#include "ui/framework/uici/token_watch.h"
#include "ui/framework/uif/widget_fixture.h"
#include "ui/main/uicmirel1/knob_stack.h"
#include "ui/sewing/uicsew/combination_preview_fixture.h"
#include "ui/sewing/uicsew/sew_app_fixture.h"
#include "ui/sewing/uicsew/stitch_snapshot.h"
#include "ui/util/uicutil/kit_screen.h"
#include "ui/util/uicutil/small_models.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddi/device_mgr.h"
#include "support/scripted_device.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/value_button.h"
#include "ui/sewing/uicsew/sew_control.h"
#include "ui/sewing/uicsew/sew_control_models.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/storage_device_catalog.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/main_page.h"
#include "ui/windows/sewing/sewing_looks.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_pictures.h"
#include "ui/windows/sewing/sewing_window_fixture.h"

namespace win_sewing_test {
namespace {

using sewingtest::CUIFCardDeck;
using sewingtest::CUIFWidget;
using sewingtest::SewingWindow;
using sewingtest::cardOf;
using sewingtest::childrenOf;
using sewingtest::deckIn;
using sewingtest::dressedWith;
using sewingtest::sewingLookOf;
using sewingtest::shownCard;

TEST_F(SewingWindow, WithoutASubApplicationTheWindowStopsWithItsOwnSourceAndLine) {
  vyxtest::CAssertionCatcher catcher;
  try {
    UICMirel1::CUIWinSewing orphan(nullptr);
    ADD_FAILURE() << "no assertion";
  } catch (const vyxtest::CAssertionReport& report) {
    EXPECT_EQ(report.sourcePath, "uicmirel1\\defaultconfig\\cuiwinsewing");
    EXPECT_EQ(report.line, 224);
  }
}

TEST_F(SewingWindow, ABuildShowsCardZeroOfEveryDeckOnTheScreenRoot) {
  build();
  ui_->run([&] {
    UIF::CUIFPanel* root = window_->getRootWidget();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), &kit_->root());
    EXPECT_NE(root->status() & 0x8000, 0);
    EXPECT_STREQ(root->getStyleName(), "_background");
    EXPECT_TRUE(dressedWith(root, UICMirel1::sewing::ELook::SWGBACKGROUND));
    for (const auto& [deck, cards] : {std::pair{rootDeck(), 2u}, std::pair{tutorialDeck(), 2u},
                                      std::pair{pageDeck(), 20u}, std::pair{mainPageDeck(), 2u}}) {
      ASSERT_NE(deck, nullptr);
      EXPECT_EQ(deck->getCardCount(), cards);
      EXPECT_EQ(shownCard(deck), 0);
      EXPECT_NE(deck->status() & 0x8000, 0);
    }
    // The page deck's own model offers its twenty cards.
    EXPECT_EQ(pageDeck()->getValueModel()->getMax(), 19.0f);
    // The busy card: the background with the hourglass, no container bit.
    CUIFWidget* busy = cardOf(rootDeck(), 1);
    EXPECT_TRUE(dressedWith(busy, UICMirel1::sewing::ELook::SWGBACKGROUND_HOURGLASS));
    EXPECT_EQ(busy->status() & 0x8000, 0);
    EXPECT_STREQ(busy->getStyleName(), "_background");
  });
}

TEST_F(SewingWindow, TheBusyCardShowsWhileTheValueModelIsOne) {
  build();
  ui_->run([&] {
    app_->getModelScreenHidden()->setValue(1.0f);
    EXPECT_EQ(shownCard(rootDeck()), 1);
    app_->getModelScreenHidden()->setValue(0.0f);
    EXPECT_EQ(shownCard(rootDeck()), 0);
  });
}

TEST_F(SewingWindow, ASecondBuildAsksForOneRedrawAndBuildsNoSecondTree) {
  build();
  ui_->run([&] {
    UIF::CUIFPanel* first = window_->getRootWidget();
    (void)takeQueued();
    settleKit();
    window_->createWidgets(&kit_->root());
    const auto queued = takeQueued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].first, peg::eMsgDraw);
    EXPECT_EQ(queued[0].second, &kit_->root());
    EXPECT_EQ(window_->getRootWidget(), first);
    int trees = 0;
    for (peg::PegThing* c = kit_->root().first(); c != nullptr; c = c->next()) trees += c == first ? 1 : 0;
    EXPECT_EQ(trees, 1);
    settleKit();
  });
}

TEST_F(SewingWindow, TakingTheTreeDownQueuesItsDeletionAndARedrawOnceOnly) {
  build();
  ui_->run([&] {
    UIF::CUIFPanel* root = window_->getRootWidget();
    settleKit();
    window_->destroyWidgets();
    EXPECT_EQ(window_->getRootWidget(), nullptr);
    EXPECT_EQ(root->parent(), nullptr);
    const auto queued = takeQueued();
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0].first, peg::eMsgDestroy);
    EXPECT_EQ(queued[1].first, peg::eMsgDraw);
    EXPECT_EQ(queued[1].second, &kit_->root());
    settleKit();
    window_->destroyWidgets();
    EXPECT_TRUE(takeQueued().empty());
    // A new build makes a new tree.
    window_->createWidgets(&kit_->root());
    EXPECT_NE(window_->getRootWidget(), nullptr);
    settleKit();
  });
}

// What the pattern's parameters are and which cards the panel shows then.
struct SPanelCase {
  const char* what;
  bool combination;
  // -1: the pattern has no length control.
  int lengthControlMode;
  // The span of the presser foot's width range (the machine's is 12).
  float footRange;
  bool tapering;
  bool manual;
  int lengthType;
  // Expected: the combination-mode card, the length-feature card, the card
  // of the width-class or segment deck (-1: none), the length display's card.
  int modeCard;
  int featureCard;
  int layoutCard;
  int lengthCard;
};

TEST_F(SewingWindow, TheLeftPanelShowsTheLayoutOfThePatternsFeatures) {
  constexpr std::array<SPanelCase, 8> cases{{
      {"narrow", false, -1, 5.0f, false, false, 0, 0, 0, 0, 0},
      {"wide", false, -1, 9.0f, false, false, 1, 0, 0, 1, 1},
      {"wider than nine: no layout", false, -1, 12.0f, false, false, 0, 0, 0, -1, -2},
      {"manual segment", false, 3, 9.0f, false, true, 2, 0, 1, 0, 2},
      {"tapering: the length-control layout", false, 3, 9.0f, true, true, 0, 0, 1, 1, 0},
      {"length control", false, 3, 9.0f, false, false, 2, 0, 1, 1, 2},
      {"combination", true, -1, 9.0f, false, false, 0, 1, -2, -2, -2},
      {"combination with length control", true, 3, 5.0f, false, false, 0, 1, -2, -2, -2},
  }};
  build();
  publishRange(PARI::SEW_MACHINE_RANGE_X, -6.0f, 6.0f);
  for (const SPanelCase& c : cases) {
    SCOPED_TRACE(c.what);
    PARI::detail::forgetLastParameterValues();
    publishRange(PARI::SEW_MACHINE_RANGE_X, -6.0f, 6.0f);
    publishRange(PARI::VYX_PRESSER_FOOT_WIDTH_RANGE, 0.0f, c.footRange);
    publish(PARI::SEW_MODE_IS_COMBINATION, c.combination);
    publish(PARI::SEW_LENGTH_CONTROL_MODE, c.lengthControlMode < 0 ? 0 : c.lengthControlMode);
    if (c.lengthControlMode < 0) {
      // A pattern without the feature has no value of the parameter.
      publish(new PARI::CParameter(PARI::SEW_LENGTH_CONTROL_MODE));
    }
    publish(PARI::SEW_TAPERING_IS_ACTIVE, c.tapering);
    publish(PARI::SEW_MANUAL_IS_ACTIVE, c.manual);
    publish(PARI::SEW_SHOW_LENGTH_TYPE, c.lengthType);
    ui_->run([&] {
      EXPECT_EQ(shownCard(modeDeck()), c.modeCard);
      if (c.modeCard != 0) return;
      EXPECT_EQ(shownCard(lengthFeatureDeck()), c.featureCard);
      CUIFCardDeck* layouts = c.featureCard == 0 ? widthClassDeck() : segmentDeck();
      EXPECT_EQ(shownCard(layouts), c.layoutCard);
      if (c.layoutCard < 0) return;
      // The layout's length display deck is its first deck.
      EXPECT_EQ(shownCard(deckIn(cardOf(layouts, static_cast<std::size_t>(c.layoutCard)))), c.lengthCard);
    });
  }
}

// The length-control mode deck of the length-control layout: a card per
// mode, the overall length for every mode without one.
TEST_F(SewingWindow, ALengthControlModeWithoutACardOfItsOwnShowsTheOverallLength) {
  constexpr std::array<std::pair<int, float>, 6> modes{
      {{1, 1.0f}, {5, 5.0f}, {2, 2.0f}, {7, 7.0f}, {0, 200.0f}, {4, 200.0f}}};
  build();
  publishRange(PARI::SEW_MACHINE_RANGE_X, -6.0f, 6.0f);
  publish(PARI::SEW_SHOW_LENGTH_TYPE, 2);
  for (const auto& [mode, cardValue] : modes) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    publish(PARI::SEW_LENGTH_CONTROL_MODE, mode);
    ui_->run([&, cardValue = cardValue] {
      ASSERT_EQ(shownCard(segmentDeck()), 1);
      CUIFCardDeck* display = deckIn(cardOf(segmentDeck(), 1));
      ASSERT_EQ(shownCard(display), 2);
      CUIFCardDeck* modesDeck = deckIn(cardOf(display, 2));
      ASSERT_NE(modesDeck, nullptr);
      ASSERT_NE(modesDeck->getCurrentWidget(), nullptr);
      EXPECT_EQ(modesDeck->getCurrentWidget()->getValueFloat(), cardValue);
    });
  }
}

// The narrow layout's decks, the first added first (window thread).
std::vector<CUIFCardDeck*> decksOf(peg::PegThing* layout) {
  std::vector<CUIFCardDeck*> decks;
  for (peg::PegThing* c : childrenOf(layout)) {
    if (auto* deck = dynamic_cast<CUIFCardDeck*>(c)) decks.push_back(deck);
  }
  return decks;
}

TEST_F(SewingWindow, TheQuickReversePicturesAlternateEverySixteenTicksWhileAReverseIsAskedFor) {
  // The pattern's values are there when the window shows, as on the
  // machine.
  publishNarrowSinglePattern();
  publish(PARI::SEW_SEGMENT_CHANGE, 0);
  build();
  ui_->run([&] {
    const std::vector<CUIFCardDeck*> decks = decksOf(cardOf(widthClassDeck(), 0));
    ASSERT_EQ(decks.size(), 2u);
    ASSERT_EQ(shownCard(decks[1]), 0);
    CUIFCardDeck* pictures = deckIn(cardOf(decks[1], 0));
    ASSERT_NE(pictures, nullptr);
    std::vector<int> shown;
    for (int period = 0; period < 3; ++period) {
      tick(15);
      shown.push_back(shownCard(pictures));
      tick(1);
      shown.push_back(shownCard(pictures));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 1, 0, 0, 1}));
    EXPECT_TRUE(dressedWith(cardOf(pictures, 0), UICMirel1::sewing::ELook::QUICKREVERSEREQUESTED1));
    EXPECT_TRUE(dressedWith(cardOf(pictures, 1), UICMirel1::sewing::ELook::QUICKREVERSEREQUESTED2));
  });
  // No reverse asked for: the empty card, so nothing shows.
  publish(PARI::SEW_SEGMENT_CHANGE, 1);
  ui_->run([&] { EXPECT_EQ(shownCard(decksOf(cardOf(widthClassDeck(), 0))[1]), -1); });
}

TEST_F(SewingWindow, WhileThePanelIsShownTheKnobsChangeStitchWidthAndLength) {
  build();
  ui_->run([&] {
    const std::vector<std::pair<std::int32_t, char>> pushed{{1, '+'}, {2, '+'}};
    EXPECT_EQ(knobs_.log, pushed);
    ASSERT_EQ(knobs_.stacks[1].size(), 1u);
    ASSERT_EQ(knobs_.stacks[2].size(), 1u);
    EXPECT_EQ(knobs_.stacks[1][0], (mirel1test::SKnobBinding{window_->getParameter(PARI::SEW_SCALE_X), 380.0f, 0.0f}));
    EXPECT_EQ(knobs_.stacks[2][0], (mirel1test::SKnobBinding{window_->getParameter(PARI::SEW_SCALE_Y), 460.0f, 0.0f}));
    // A page without the panel gives the knobs back, the first knob first;
    // the main page takes them again.
    knobs_.log.clear();
    pageDeck()->getValueModel()->setValue(2.0f);
    settleKit();
    EXPECT_EQ(knobs_.log, (std::vector<std::pair<std::int32_t, char>>{{1, '-'}, {2, '-'}}));
    EXPECT_TRUE(knobs_.stacks[1].empty());
    EXPECT_TRUE(knobs_.stacks[2].empty());
    pageDeck()->getValueModel()->setValue(0.0f);
    settleKit();
    EXPECT_EQ(knobs_.stacks[1].size(), 1u);
    EXPECT_EQ(knobs_.stacks[2].size(), 1u);
  });
  // Taking the tree down gives them back too.
  ui_->run([&] {
    window_->destroyWidgets();
    settleKit();
    EXPECT_TRUE(knobs_.stacks[1].empty());
    EXPECT_TRUE(knobs_.stacks[2].empty());
  });
}

TEST_F(SewingWindow, AChangeOfTheNeedlePositionShowsItTimesFiveOnTheOffsetPictureForASecond) {
  publishNarrowSinglePattern();
  publish(new PARI::CParameter(PARI::SEW_OFFSET_X, new PARI::CVariant(0.0f), new PARI::CVariant(-2.0f),
                               new PARI::CVariant(2.0f)));
  build();
  CUIFWidget* indicator = nullptr;
  ui_->run([&] {
    for (peg::PegThing* c : childrenOf(cardOf(widthClassDeck(), 0))) {
      if (c->id() == 1) indicator = dynamic_cast<CUIFWidget*>(c);
    }
    ASSERT_NE(indicator, nullptr);
    tick(25);
    EXPECT_EQ(indicator->getState() & 4, 0);
  });
  ASSERT_NE(indicator, nullptr);
  publish(new PARI::CParameter(PARI::SEW_OFFSET_X, new PARI::CVariant(1.4f), new PARI::CVariant(-2.0f),
                               new PARI::CVariant(2.0f)));
  ui_->run([&] {
    EXPECT_EQ(indicator->getState() & 4, 4);
    EXPECT_FLOAT_EQ(dynamic_cast<UIF::CUIFValueModel*>(indicator->getModel())->getValue(), 7.0f);
    UIF::CUIFVisualAspect* pressed = indicator->findVisualAspect(4);
    ASSERT_NE(pressed, nullptr);
    auto* picture = dynamic_cast<UIF::CUIFLoadableBitmapProvider*>(pressed->getBackgroundBitmap()->getProvider());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getName(), "LMRICON");
    tick(19);
    EXPECT_EQ(indicator->getState() & 4, 4);
    tick(1);
    EXPECT_EQ(indicator->getState() & 4, 0);
  });
}

TEST_F(SewingWindow, TheCombinationLayoutRegistersThePatternTypeIconsAsItShows) {
  build();
  auto& icons = UICSew::CUICSewStitchSnapshot::s_patternTypeIcons;
  ui_->run([&] { icons.clear(); });
  publish(PARI::SEW_MODE_IS_COMBINATION, true);
  ui_->run([&] {
    ASSERT_EQ(shownCard(modeDeck()), 1);
    EXPECT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons.findIcon(31), UICMirel1::sewing::sewingPicture("SECURINGFUNCTION"));
    EXPECT_EQ(icons.findIcon(35), UICMirel1::sewing::sewingPicture("SUBDIVIDER"));
    EXPECT_EQ(icons.findIcon(32), UICMirel1::sewing::sewingPicture("SUBDIVISION"));
  });
}

// The widget below the thing, the thing included, whose help page is the
// name; none.
CUIFWidget* withHelpPage(peg::PegThing* thing, const char* name) {
  auto* widget = dynamic_cast<CUIFWidget*>(thing);
  if (widget != nullptr && widget->getHelpPage() != nullptr && std::string(widget->getHelpPage()) == name) {
    return widget;
  }
  for (peg::PegThing* c = thing->first(); c != nullptr; c = c->next()) {
    if (CUIFWidget* found = withHelpPage(c, name)) return found;
  }
  return nullptr;
}

// The combination end control on a combination of three patterns selects
// the last of them, and is disabled there.
TEST_F(SewingWindow, TheCombinationEndSelectsTheLastOfThreePatternsAndIsDisabledThere) {
  publish(PARI::SEW_MODE_IS_COMBINATION, true);
  build();
  using sewsnaptest::line;
  bus_.bus().send(new MSBI::CMsgSewStitchSnapShot(
      *sewsnaptest::combinationOf({{1, 1, {line(0, 2, 0, 1000)}}, {2, 1, {line(0, 2, 1000, 1000)}},
                                   {3, 1, {line(0, 2, 0, 1000)}}}),
      true));
  oxf::VirtualClock::drain();
  ui_->run([&] {
    settleKit();
    UICSew::CUICSewStitchSnapshotCombination* preview = window_->getStitchSnapshotCombination();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->getPatterns().size(), 3u);
    UIF::CUIFValueModel* position = preview->getPatternPositionModel();
    position->setValue(0.0f);
    settleKit();
    ASSERT_EQ(shownCard(modeDeck()), 1);
    auto* end = dynamic_cast<UIF::CUIFValueButton*>(withHelpPage(cardOf(modeDeck(), 1), "w4890"));
    ASSERT_NE(end, nullptr);
    ASSERT_TRUE(end->isEnabled());
    end->click();
    settleKit();
    EXPECT_EQ(position->getValue(), 2.0f);
    EXPECT_FALSE(end->isEnabled()) << "no pattern after the last";
  });
}

TEST_F(SewingWindow, TheControlsOpenTheCardsOfTheDecksTheBuildWiredThemTo) {
  publishNarrowSinglePattern();
  build();
  ui_->run([&] {
    // The info control's button opens the information page.
    peg::PegThing* info = childrenOf(mainView()).at(1);
    auto* infoButton = dynamic_cast<UIF::CUIFClickable*>(info->first());
    ASSERT_NE(infoButton, nullptr);
    infoButton->click();
    settleKit();
    EXPECT_EQ(shownCard(mainPageDeck()), 1);
    mainPageDeck()->getValueModel()->setValue(0.0f);
    settleKit();
    // The narrow layout's stitch width (its second control) opens the stitch
    // width page.
    auto* width = dynamic_cast<UIF::CUIFClickable*>(childrenOf(cardOf(widthClassDeck(), 0))[1]);
    ASSERT_NE(width, nullptr);
    width->click();
    settleKit();
    EXPECT_EQ(shownCard(pageDeck()), 10);
  });
}

// What the main page shows for a stitch category and a pattern selection
// type: the tab deck's card (-1 none), the right-area deck's card (0 the
// memory region, 1 the catalog region) and the catalog deck's card.
struct SCategoryCase {
  std::int32_t category;
  std::int32_t selectionType;
  int tabCard;
  int rightCard;
  int catalogCard;
};

TEST_F(SewingWindow, TheTabsAndTheSelectionRegionFollowTheCategoryAndTheSelectionType) {
  constexpr std::array<SCategoryCase, 11> cases{{
      {1, 1, 0, 1, 0},
      {2, 1, 1, 1, 0},
      {3, 3, 2, 1, 3},
      {4, 2, 3, 1, 1},
      {6, 1, 4, 0, 0},
      {0, 1, -1, 1, 0},
      {5, 1, -1, 1, 0},
      {7, 2, -1, 1, 1},
      {2, 4, 1, 1, 2},
      {2, 5, 1, 1, -1},
      {2, 7, 1, 1, -1},
  }};
  build();
  for (const SCategoryCase& c : cases) {
    SCOPED_TRACE("category " + std::to_string(c.category) + ", selection type " + std::to_string(c.selectionType));
    ui_->run([&] {
      (void)control()->selectCategory(c.category, {}, false);
      // Out of the keypad first: a type set there is only kept for after it.
      if (control()->getSelectionType() == 4 || control()->getSelectionType() == 7) control()->setSelectionType(0);
      control()->setSelectionType(c.selectionType);
      settleKit();
      EXPECT_EQ(shownCard(tabDeck()), c.tabCard);
      if (c.tabCard >= 0) {
        EXPECT_TRUE(dressedWith(cardOf(tabDeck(), static_cast<std::size_t>(c.tabCard)),
                                std::array{UICMirel1::sewing::ELook::SEWTAB1,
                                           UICMirel1::sewing::ELook::SEWTAB2,
                                           UICMirel1::sewing::ELook::SEWTAB3,
                                           UICMirel1::sewing::ELook::SEWTAB4,
                                           UICMirel1::sewing::ELook::SEWTAB5,
                                           UICMirel1::sewing::ELook::SEWTAB6}[static_cast<std::size_t>(c.tabCard)]));
      }
      EXPECT_EQ(shownCard(rightDeck()), c.rightCard);
      if (c.rightCard == 1) {
        EXPECT_EQ(shownCard(catalogDeck()), c.catalogCard);
      }
    });
  }
}

TEST_F(SewingWindow, TheCategoryButtonsOpenTheirCategoryAndTheByNumberTabTheKeypad) {
  build();
  ui_->run([&] {
    const std::vector<peg::PegThing*> strip = sideStrip();
    ASSERT_EQ(strip.size(), 7u);
    for (const auto& [button, category] : {std::pair{0, 1}, std::pair{1, 2}, std::pair{2, 3}, std::pair{3, 4},
                                           std::pair{4, 6}}) {
      clickOn(strip[static_cast<std::size_t>(button)]);
      EXPECT_EQ(control()->getCategory(), category) << "button " << button;
    }
    clickOn(strip[6]);
    EXPECT_EQ(control()->getSelectionType(), 4);
    EXPECT_EQ(shownCard(catalogDeck()), 2);
  });
}

TEST_F(SewingWindow, WhileTheSelectionIsLockedTheTabsTheSwitchTheDeleteAndTheCaseButtonsAreDisabled) {
  publish(PARI::SEW_MODE_IS_COMBINATION, true);
  publish(PARI::SEW_COMBINATION_REPEAT_COUNT, 1);
  build();
  openCategory(UICMirel1::sewing::kAlphabetCategory);
  const auto controls = [&] {
    std::vector<UIF::CUIFClickable*> all;
    for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 6u}) all.push_back(dynamic_cast<UIF::CUIFClickable*>(sideStrip()[i]));
    all.push_back(dynamic_cast<UIF::CUIFClickable*>(mainControl(1)));
    all.push_back(dynamic_cast<UIF::CUIFClickable*>(deleteDeck()->getCurrentWidget()->first()));
    CUIFCardDeck* toggle = dynamic_cast<CUIFCardDeck*>(cardOf(caseDeck(), 0));
    for (std::size_t card : {0u, 1u}) all.push_back(dynamic_cast<UIF::CUIFClickable*>(cardOf(toggle, card)->first()));
    return all;
  };
  ui_->run([&] {
    ASSERT_EQ(shownCard(deleteDeck()), 1);
    const std::vector<UIF::CUIFClickable*> all = controls();
    for (UIF::CUIFClickable* c : all) ASSERT_NE(c, nullptr);
    // The six tabs and the switch are enabled while selection is open.
    for (std::size_t i = 0; i < 7; ++i) EXPECT_TRUE(all[i]->isEnabled()) << i;
    USSI::CMsgUSSSet running(true);
    control()->onCMsgUSSSet(running);
    settleKit();
    for (UIF::CUIFClickable* c : controls()) EXPECT_FALSE(c->isEnabled()) << c;
    USSI::CMsgUSSSet stopped(false);
    control()->onCMsgUSSSet(stopped);
    settleKit();
    EXPECT_TRUE(controls()[0]->isEnabled());
  });
}

TEST_F(SewingWindow, TheDeleteControlShowsInCombinationModeAndTheSwitchTogglesIt) {
  publish(PARI::SEW_MODE_IS_COMBINATION, false);
  build();
  ui_->run([&] {
    // The empty card: the deck shows nothing.
    EXPECT_EQ(shownCard(deleteDeck()), -1);
    EXPECT_EQ(cardOf(deleteDeck(), 0)->first(), nullptr);
    auto* remove = dynamic_cast<UIF::CUIFButton*>(cardOf(deleteDeck(), 1)->first());
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto);
    EXPECT_STREQ(remove->getHelpPage(), "w0251");
    // The switch steps its parameter round (0 and 1), as a row without a
    // fixed value says.
    auto* modeSwitch = dynamic_cast<UIF::CUIFValueButton*>(mainControl(1));
    ASSERT_NE(modeSwitch, nullptr);
    EXPECT_EQ(modeSwitch->getMode(), UIF::CUIFValueButton::eModeStep);
    EXPECT_EQ(modeSwitch->getStep(), 1.0f);
    EXPECT_EQ(modeSwitch->getValueModel(), window_->getParameter(PARI::SEW_MODE_IS_COMBINATION));
  });
}

// Held, the delete control removes a pattern at once and then one more every
// 8 ticks while it stays pressed and enabled; let go, or disabled by
// selection type 5, it removes no more. (Its actions are counted by one
// added after its removal.)
TEST_F(SewingWindow, HoldingTheDeleteControlRemovesAPatternAtOnceAndOneMoreEveryEightTicks) {
  publish(PARI::SEW_MODE_IS_COMBINATION, true);
  publishRange(PARI::SEW_COMBINATION_REPEAT_COUNT, 0.0f, 9.0f);
  build();
  UIF::CUIFButton* remove = nullptr;
  // Each run of the control's actions, after its removal.
  auto removals = uiftest::make(new uiftest::CCountingAction);
  const auto hold = [&] { (void)remove->message(uiftest::pointer(peg::eMsgLButtonDown, remove, 25, 25)); };
  const auto letGo = [&] { (void)remove->message(uiftest::pointer(peg::eMsgLButtonUp, remove, 25, 25)); };
  ui_->run([&] {
    ASSERT_EQ(shownCard(deleteDeck()), 1);
    remove = dynamic_cast<UIF::CUIFButton*>(cardOf(deleteDeck(), 1)->first());
    ASSERT_NE(remove, nullptr);
    remove->addAction(removals.get());
    hold();
    EXPECT_EQ(removals->runs, 1);
    tick(7);
    EXPECT_EQ(removals->runs, 1);
    tick(1);
    EXPECT_EQ(removals->runs, 2);
    tick(16);
    EXPECT_EQ(removals->runs, 4);
    letGo();
    tick(24);
    EXPECT_EQ(removals->runs, 4) << "let go";
    hold();
    EXPECT_EQ(removals->runs, 5);
    control()->setSelectionType(5);
    settleKit();
    tick(24);
    EXPECT_EQ(removals->runs, 5) << "disabled while held";
    letGo();
  });
}

TEST_F(SewingWindow, TheMemoryMenuOpensTheListsAndThePagesAndAlwaysShowsAgainAsTheMenu) {
  build();
  openCategory(UICMirel1::sewing::kPersonalCategory);
  ui_->run([&] {
    ASSERT_EQ(shownCard(rightDeck()), 0);
    ASSERT_EQ(shownCard(memoryDeck()), 0);
    // The back deck shows its empty card, which is no card at all, while
    // the menu shows: a touch at the personal tab reaches the tab.
    const peg::PegPoint personalTab{453, 203};
    EXPECT_EQ(kit_->root().thingAt(personalTab), sideStrip()[4]);
    clickOn(childrenOf(cardOf(menuDeck(), 0))[0]);
    EXPECT_EQ(shownCard(memoryDeck()), 1);
    control()->setSelectionType(1);
    settleKit();
    EXPECT_EQ(shownCard(memoryListDeck()), 0);
    control()->setSelectionType(2);
    settleKit();
    EXPECT_EQ(shownCard(memoryListDeck()), 1);
    // Now the directory-up control lies over the tab and returns to the menu.
    EXPECT_EQ(shownCard(memoryBackDeck()), 1);
    peg::PegThing* up = kit_->root().thingAt(personalTab);
    EXPECT_EQ(up, cardOf(memoryBackDeck(), 1)->first());
    clickOn(up);
    EXPECT_EQ(shownCard(memoryDeck()), 0);
    EXPECT_EQ(kit_->root().thingAt(personalTab), sideStrip()[4]);
    // The lists, another category and back: the menu.
    clickOn(childrenOf(cardOf(menuDeck(), 0))[0]);
    control()->getModelStitchCategory()->setValue(2.0f);
    settleKit();
    control()->getModelStitchCategory()->setValue(6.0f);
    settleKit();
    EXPECT_EQ(shownCard(memoryDeck()), 0);
  });
  // The menus' save and delete buttons open their pages.
  for (const auto& [combination, button, page] :
       {std::tuple{false, 1, 17}, std::tuple{false, 2, 18}, std::tuple{true, 0, 2}, std::tuple{true, 2, 3},
        std::tuple{true, 3, 16}}) {
    SCOPED_TRACE("page " + std::to_string(page));
    publish(PARI::SEW_MODE_IS_COMBINATION, combination);
    ui_->run([&, combination = combination, button = button, page = page] {
      pageDeck()->getValueModel()->setValue(0.0f);
      settleKit();
      ASSERT_EQ(shownCard(menuDeck()), combination ? 1 : 0);
      clickOn(childrenOf(cardOf(menuDeck(), combination ? 1 : 0)).at(static_cast<std::size_t>(button)));
      EXPECT_EQ(pageDeck()->getValueModel()->getValue(), static_cast<float>(page));
    });
  }
}

TEST_F(SewingWindow, TheKeypadTypesTheNumberAndItsDisplayClearsItAsItShows) {
  build();
  openCategory(UICMirel1::sewing::kByNumberCategory);
  ui_->run([&] {
    ASSERT_EQ(shownCard(catalogDeck()), 2);
    const std::vector<peg::PegThing*> keys = keypad();
    ASSERT_EQ(keys.size(), 14u);
    UIF::CUIFModel* display = dynamic_cast<CUIFWidget*>(keys[13])->getModel();
    ASSERT_NE(display, nullptr);
    const auto text = [&] { return std::string(display->getTextProvider()->getText()); };
    clickOn(keys[1]);
    clickOn(keys[2]);
    clickOn(keys[10]);
    EXPECT_EQ(text(), "120");
    clickOn(keys[0]);
    EXPECT_EQ(text(), "12");
    auto* backspace = dynamic_cast<UIF::CUIFButton*>(keys[0]);
    EXPECT_EQ(backspace->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto);
    // Leaving the keypad and coming back shows an empty display.
    control()->setSelectionType(0);
    settleKit();
    control()->setSelectionType(4);
    settleKit();
    EXPECT_EQ(text(), "");
    clickOn(keys[3]);
    clickOn(keys[13]);
    EXPECT_EQ(text(), "");
  });
}

TEST_F(SewingWindow, TheCaseToggleFiltersTheCatalogOnlyWhileItHoldsLowerCaseCharacters) {
  build();
  openCategory(UICMirel1::sewing::kAlphabetCategory);
  ui_->run([&] {
    ASSERT_EQ(shownCard(caseDeck()), 0);
    auto* toggle = dynamic_cast<CUIFCardDeck*>(cardOf(caseDeck(), 0));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(shownCard(toggle), 0);
    // The catalog holds no lower-case entry: no toggle, no filter.
    EXPECT_FALSE(dynamic_cast<CUIFWidget*>(cardOf(toggle, 0)->first())->isVisible());
    EXPECT_TRUE(dynamic_cast<UICUtil::CUIStorageDeviceCatalog*>(static_cast<UIF::CUIFModel*>(
                    window_->getCatalog()))->getFilterProperty().isNull());
  });
  openCategory(UICMirel1::sewing::kDecorativeCategory);
  // Its last card, empty: nothing.
  ui_->run([&] { EXPECT_EQ(shownCard(caseDeck()), -1); });
}

// The sewing window over the alphabets' storage device with two upper-case
// characters and one lower-case one.
class SewingWindowOverAnAlphabet : public SewingWindow {
 protected:
  void beforeCreate() override {
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    const SDDI::TCatalogFolderPtr root = vyxtest::newMemoryRoot();
    for (const auto& [name, upper] : {std::pair{"A", true}, std::pair{"B", true}, std::pair{"a", false}}) {
      vyxtest::addEntry(root, name, {vyxtest::boolProperty(PARI::SEW_PATTERN_IS_UPPERCASE_CHARACTER, upper)});
    }
    alphabet_ = SDD::TProviderPtr(new vyxtest::CScriptedDevice("SewAlphabets", root));
    SDDI::IDeviceMGR::getInstance()->registerDevice(alphabet_.get());
    oxf::VirtualClock::drain();
  }
  void afterTerminate() override {
    SDDI::IDeviceMGR::uninstall();
    alphabet_ = {};
  }
  UICUtil::CUIStorageDeviceCatalog* catalog() {
    return dynamic_cast<UICUtil::CUIStorageDeviceCatalog*>(static_cast<UIF::CUIFModel*>(window_->getCatalog()));
  }
  // The category opened and the catalog's listing come to rest.
  void openAndSettle(std::int32_t category) {
    openCategory(category);
    oxf::VirtualClock::drain();
    ui_->run([&] { settleKit(); });
  }
  // The names the catalog lists now, and its filter's case ("" none).
  std::string listed() {
    std::string names;
    for (std::int32_t i = 0; i <= static_cast<std::int32_t>(catalog()->getMax()); ++i) {
      names += catalog()->getNodeAt(i)->getName();
    }
    return names;
  }
  std::string filtered() {
    const PARI::TParameterConstPtr& filter = catalog()->getFilterProperty();
    if (filter.isNull()) return "";
    const PARI::CVariant* upper = filter->getValue(PARI::TEMP, true);
    return upper != nullptr && upper->getBool() ? "upper" : "lower";
  }

  SDD::TProviderPtr alphabet_;
};

// The alphabet shows its upper case first; a click on the toggle its lower
// case; another category lists everything; back in the alphabet the case
// chosen last. (The window's catalog and control are brought up as the
// sub-application brings them up when it is activated.)
TEST_F(SewingWindowOverAnAlphabet, TheCaseToggleShowsOneCaseOfTheAlphabetAndLeavingClearsTheFilter) {
  build();
  ui_->run([&] {
    ASSERT_TRUE(catalog()->resolveRelations());
    catalog()->initialize(phases_.token());
    control()->activate(phases_.token());
  });
  oxf::VirtualClock::drain();
  openAndSettle(UICMirel1::sewing::kAlphabetCategory);
  CUIFCardDeck* toggle = nullptr;
  ui_->run([&] {
    ASSERT_EQ(shownCard(caseDeck()), 0);
    toggle = dynamic_cast<CUIFCardDeck*>(cardOf(caseDeck(), 0));
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(shownCard(toggle), 0);
    EXPECT_TRUE(dynamic_cast<CUIFWidget*>(cardOf(toggle, 0)->first())->isVisible()) << "a lower-case entry exists";
    EXPECT_EQ(filtered(), "upper");
    EXPECT_EQ(listed(), "AB");
  });
  ASSERT_NE(toggle, nullptr);
  ui_->run([&] { clickOn(cardOf(toggle, 0)->first()); });
  oxf::VirtualClock::drain();
  ui_->run([&] {
    settleKit();
    EXPECT_EQ(shownCard(toggle), 1);
    EXPECT_EQ(filtered(), "lower");
    EXPECT_EQ(listed(), "a");
  });
  // Leaving the alphabet clears the filter.
  openAndSettle(UICMirel1::sewing::kDecorativeCategory);
  ui_->run([&] {
    EXPECT_EQ(shownCard(caseDeck()), -1);
    EXPECT_EQ(filtered(), "");
  });
  openAndSettle(UICMirel1::sewing::kAlphabetCategory);
  ui_->run([&] {
    EXPECT_EQ(shownCard(toggle), 1);
    EXPECT_EQ(filtered(), "lower");
    EXPECT_EQ(listed(), "a");
  });
}

TEST_F(SewingWindow, EveryGridHasItsRowsAndBothScrollControlsDisabledWithNothingToScroll) {
  // The sub-application keeps every list's scroll controls shown.
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, true);
  build();
  ui_->run([&] {
    // (the deck, its card, the selection type that shows it (0: not shown
    // here), the rows, whether the controls are the list's own children)
    for (const auto& [deck, card, type, rows, inList] :
         {std::tuple{catalogDeck(), 0u, 1, 9, false}, std::tuple{catalogDeck(), 1u, 2, 6, true},
          std::tuple{catalogDeck(), 3u, 3, 15, false}, std::tuple{memoryListDeck(), 0u, 0, 6, false},
          std::tuple{memoryListDeck(), 1u, 0, 4, false}}) {
      SCOPED_TRACE("rows " + std::to_string(rows));
      if (type != 0) {
        control()->setSelectionType(type);
        settleKit();
        ASSERT_EQ(shownCard(deck), static_cast<int>(card));
      }
      const std::vector<peg::PegThing*> children = childrenOf(cardOf(deck, card));
      auto* list = dynamic_cast<UIF::CUIFList*>(children.at(0));
      ASSERT_NE(list, nullptr);
      EXPECT_EQ(list->getRowCount(), rows);
      EXPECT_EQ(list->getScrollStep(), rows);
      EXPECT_EQ(list->getModel(), window_->getCatalog());
      const std::vector<peg::PegThing*> inside = childrenOf(list);
      const std::vector<peg::PegThing*> controls =
          inList ? std::vector<peg::PegThing*>(inside.end() - 2, inside.end())
                 : std::vector<peg::PegThing*>(children.begin() + 1, children.end());
      ASSERT_EQ(controls.size(), 2u);
      EXPECT_STREQ(dynamic_cast<CUIFWidget*>(controls[0])->getHelpPage(), "w0326");
      EXPECT_STREQ(dynamic_cast<CUIFWidget*>(controls[1])->getHelpPage(), "w0219");
      for (peg::PegThing* scroll : controls) {
        EXPECT_EQ(dynamic_cast<UIF::CUIFButton*>(scroll)->getRepeatMode(), UIF::CUIFClickable::eRepeatAuto);
        // Given to the list: disabled while neither way can move.
        if (type != 0) {
          EXPECT_FALSE(dynamic_cast<UIF::CUIFClickable*>(scroll)->isEnabled());
        }
      }
    }
  });
  UIF::CUIFList::setGlobalOption(UIF::CUIFList::kOptionKeepControls, false);
}

TEST(SewingReturnPanel, ItsControlShowsTheMainSewingPageAndAPageWithoutOneHasOnlyTheIcon) {
  using UICMirel1::sewing::SReturnPanel;
  std::vector<UICMirel1::builder::SWidget> rows;
  UICMirel1::sewing::appendReturnPanel(rows, 3, SReturnPanel{.icon = UICMirel1::sewing::ELook::BACK_LMRICON});
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].depth, 3);
  EXPECT_EQ(std::tuple(rows[0].x, rows[0].y, rows[0].width, rows[0].height), std::tuple(144, 101, 88, 71));
  EXPECT_EQ(rows[0].look, &sewingLookOf(UICMirel1::sewing::ELook::STITCHINFOCOMBI));
  EXPECT_EQ(rows[1].depth, 4);
  EXPECT_EQ(rows[1].look, &sewingLookOf(UICMirel1::sewing::ELook::BACK_LMRICON));
  EXPECT_EQ(std::tuple(rows[1].x, rows[1].y, rows[1].width, rows[1].height), std::tuple(38, 2, 45, 64));
  EXPECT_STREQ(rows[2].help, "w4861");
  EXPECT_EQ(rows[2].shows.deck, UICMirel1::sewing::ePageDeck);
  EXPECT_EQ(rows[2].shows.card, 0);
  rows.clear();
  UICMirel1::sewing::appendReturnPanel(
      rows, 3, SReturnPanel{.icon = UICMirel1::sewing::ELook::BACK_SECURITY, .iconHeight = 62, .returns = false});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[1].height, 62);
}

}  // namespace
}  // namespace win_sewing_test
