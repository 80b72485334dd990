/*
 * Checks how a card deck turns the value of its model into the one card it shows, and how timers
 * move that value along. The fixture builds a window, a value model and a deck that is not yet in
 * the window, so a test can set the range, cards and mode first and then call show(). The tests
 * change the model or let ticks pass and compare the shown card with the remembered card pointers.
 * Once shown, the deck belongs to the window; after hide() the test must show it again or delete
 * it.
 */
#include "ui/framework/uif/card_deck.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/peg/peg_window.h"
#include "ui/framework/uif/button.h"
#include "ui/framework/uif/list.h"
#include "ui/framework/uif/panel.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget_fixture.h"

namespace card_deck_test {
namespace {

using UIF::CUIFActionButton;
using UIF::CUIFCardDeck;
using UIF::CUIFDefaultValueModel;
using UIF::CUIFPanel;

using uiftest::make;

// A card: a filled panel (so that it is not empty) with a card value.
CUIFPanel* card(float value = 0.0f) {
  auto* p = new CUIFPanel(0, 0, 100, 60, 0, 0);
  MMU::CRcPtr<UIF::CUIFVisualAspect> a(new UIF::CUIFVisualAspect(0));
  a->fillColor() = uiftest::rgb(0, 128, 0);
  p->addVisualAspect(a.get());
  // The card value matters in the modes that pick a card by its own value; selection by index or
  // proportion does not need it.
  p->setValueFloat(value);
  return p;
}

// A shown window and a deck over a model of its own, not yet shown.
class CCardDeckTest : public uiftest::CWidgetTest {
 protected:
  void SetUp() override {
    CWidgetTest::SetUp();
    window = new peg::PegWindow(peg::PegRect(0, 0, 479, 272), peg::eFrameNone);
    pm->add(window, false);
    model = make(new CUIFDefaultValueModel());
    deck = new CUIFCardDeck(20, 20, 100, 60, model.get(), 9, 0);
  }
  // The vector keeps plain pointers for comparison. The deck owns the cards, so the pointers are
  // stale once it is deleted.
  void addCards(int count) {
    for (int i = 0; i < count; ++i) {
      cards.push_back(card());
      deck->addCard(cards.back());
    }
  }
  void range(float min, float max) {
    model->setMin(min);
    model->setMax(max);
  }
  void show() { window->add(deck, false); }
  void hide() { (void)window->remove(deck, false); }
  // The position of the shown card among the cards, -1 for none.
  int shownCard() const {
    for (std::size_t i = 0; i < cards.size(); ++i) {
      if (deck->getCurrentWidget() == cards[i]) return static_cast<int>(i);
    }
    // A widget that is not in the vector gives -2, so a wrong card cannot pass for the expected
    // absence of a card.
    return deck->getCurrentWidget() == nullptr ? -1 : -2;
  }

  peg::PegWindow* window = nullptr;
  MMU::CRcPtr<CUIFDefaultValueModel> model;
  CUIFCardDeck* deck = nullptr;
  std::vector<UIF::CUIFWidget*> cards;
};

// --- pointer moves ---------------------------------------------------------------

// A move sent to the deck reaches its shown card; one sent to a widget on
// the card comes up through the card and the deck once and ends.
TEST_F(CCardDeckTest, APointerMoveGoesDownToTheCardAndOneFromInsideItUpOnce) {
  auto* shown = card();
  deck->addCard(shown);
  auto* inner = new CUIFPanel(0, 0, 50, 30, 0, 0);
  shown->add(inner, false);
  show();
  auto onCard = make(new uiftest::CCountingPosAction);
  auto onInner = make(new uiftest::CCountingPosAction);
  shown->addMovePosAction(onCard.get());
  inner->addMovePosAction(onInner.get());
  const auto move = [](peg::PegThing* to) {
    peg::PegMessage m(peg::eMsgPointerMove, to);
    m.point = peg::PegPoint{25, 25};
    (void)to->message(m);
  };
  move(deck);
  EXPECT_EQ(onCard->seen.size(), 1u);
  EXPECT_EQ(onInner->seen.size(), 0u);
  // The card's count goes from 1 to 2 and the inner panel's from 0 to 1. A message sent down again
  // by the deck would raise them further.
  move(inner);
  EXPECT_EQ(onCard->seen.size(), 2u);
  EXPECT_EQ(onInner->seen.size(), 1u);
}

// --- choosing the card -----------------------------------------------------------

using UIFCardDeckSelection = CCardDeckTest;

TEST_F(UIFCardDeckSelection, ByIndexTheValueCountsFromTheMinimumAndIsHeldAtTheLastCard) {
  range(0, 10);
  addCards(3);
  show();
  // With a minimum of 0, the value 1.7 is cut to card 1 and 7 is held at card 2. A value of -1 is
  // below the minimum, so no card is shown and the deck is not visible. The final 1 proves that it
  // comes back from that state.
  const std::vector<std::pair<float, int>> cases = {{0, 0}, {1.7f, 1}, {2, 2}, {7, 2}, {-1, -1}, {1, 1}};
  for (const auto& [value, expected] : cases) {
    model->setValue(value);
    EXPECT_EQ(shownCard(), expected) << "value " << value;
    EXPECT_EQ(deck->isVisible(), expected >= 0) << "value " << value;
    if (expected >= 0) {
      EXPECT_EQ(cards[static_cast<std::size_t>(expected)]->parent(), deck);
    }
  }
  EXPECT_EQ(deck->getKind(), UIF::CUIFWidget::eKindCardDeck);
  EXPECT_NE(deck->status() & CUIFCardDeck::kStatusFlag, 0);
}

TEST_F(UIFCardDeckSelection, ProportionalModeSpreadsTheCardsOverTheRange) {
  range(0, 100);
  deck->setSelectionMode(CUIFCardDeck::eProportional);
  addCards(5);
  show();
  // Five cards leave four steps over 0 to 100, so a step is 25 wide: 49 / 25 is cut to card 1, 75
  // gives card 3, and the last card is reached at 100.
  const std::vector<std::pair<float, int>> cases = {{49, 1}, {100, 4}, {0, 0}, {75, 3}};
  for (const auto& [value, expected] : cases) {
    model->setValue(value);
    EXPECT_EQ(shownCard(), expected) << "value " << value;
  }
}

TEST_F(UIFCardDeckSelection, ByCardValueExactlyOrWithTheLastCardAsFallback) {
  range(0, 100);
  for (const float v : {10.0f, 20.0f, 30.0f}) {
    cards.push_back(card(v));
    deck->addCard(cards.back());
  }
  show();
  struct SCase {
    std::int32_t mode;
    float value;
    int expected;
  };
  // No card has the value 25: mode 2 then falls back to the last card and mode 1 shows none. Where
  // a card matches, both modes pick it.
  const std::vector<SCase> cases = {{2, 25, 2}, {1, 25, -1}, {1, 20, 1}, {2, 10, 0}, {1, 30, 2}};
  for (const SCase& c : cases) {
    deck->setSelectionMode(c.mode);
    model->setValue(c.value);
    // From the first case to the second the mode changes but the value stays at 25, so the deck is
    // told directly instead of relying on a change of the value.
    deck->onModelChanged();
    EXPECT_EQ(shownCard(), c.expected) << "mode " << c.mode << " value " << c.value;
  }
}

TEST_F(UIFCardDeckSelection, TheControlsStepByIndexOnlyAndAreDisabledInTheOtherModes) {
  range(0, 2);
  addCards(3);
  auto* next = new CUIFActionButton(200, 10, 40, 40, 0, 0);
  auto* previous = new CUIFActionButton(200, 60, 40, 40, 0, 0);
  window->add(next, false);
  window->add(previous, false);
  deck->setScrollUpButton(next);
  deck->setScrollDownButton(previous);
  show();
  // At the minimum there is a next card but no previous one, so just one of the two buttons starts
  // enabled.
  EXPECT_TRUE(next->getModel()->isEnabled());
  EXPECT_FALSE(previous->getModel()->isEnabled());
  next->click();
  // The click's effect on the deck is checked after the queue has been emptied.
  dispatchAll();
  EXPECT_EQ(shownCard(), 1);
  EXPECT_TRUE(previous->getModel()->isEnabled());
  for (const std::int32_t mode : {1, 2, 3}) {
    deck->setSelectionMode(mode);
    // The middle of the range leaves room for a step either way, so an unchanged value shows that
    // the mode blocked the step and not the end of the range.
    model->setValue(1.0f);
    deck->onModelChanged();
    EXPECT_FALSE(next->getModel()->isEnabled()) << "mode " << mode;
    EXPECT_FALSE(previous->getModel()->isEnabled()) << "mode " << mode;
    deck->showNext();
    deck->showPrevious();
    EXPECT_FLOAT_EQ(model->getValue(), 1.0f) << "mode " << mode;
  }
}

// --- auto-advance ------------------------------------------------------------------

using UIFCardDeckAdvance = CCardDeckTest;

TEST_F(UIFCardDeckAdvance, CyclicAdvanceChangesEveryPeriodAndStartsAgainAtTheMinimumAfterAShow) {
  range(0, 2);
  addCards(3);
  deck->setAutoAdvance(16);
  // Showing the deck starts the cycle at the minimum, so this value of 2 is overridden and the
  // first card seen is 0.
  model->setValue(2.0f);
  show();
  std::vector<int> seen{shownCard()};
  for (int period = 0; period < 4; ++period) {
    // The period of 16 ticks of 50 ms is 800 ms. After 15 ticks the card must still be the old
    // one; the sixteenth changes it.
    tick(15);
    EXPECT_EQ(shownCard(), seen.back()) << "before 800 ms";
    tick(1);
    seen.push_back(shownCard());
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0, 1}));
  hide();
  EXPECT_FALSE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
  // Forty ticks are more than two periods. The hidden deck has no timer and so stays at card 1
  // until the next show sends it back to 0.
  tick(40);
  EXPECT_EQ(shownCard(), 1);
  show();
  EXPECT_EQ(shownCard(), 0);
  EXPECT_TRUE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
}

TEST_F(UIFCardDeckAdvance, OnceModeStopsAtTheLastCardWithBothTimers) {
  range(0, 2);
  addCards(3);
  // The first card's child slides toward its counterpart, so both timers run.
  cards[0]->add(new CUIFPanel(0, 0, 10, 10, 5, 0), false);
  cards[1]->add(new CUIFPanel(40, 20, 10, 10, 5, 0), false);
  deck->setAutoAdvanceOnce(4);
  show();
  EXPECT_TRUE(queue->hasTimer(deck, CUIFCardDeck::kTransitionTimer));
  // Two periods of four ticks lead from card 0 to card 2. The advance timer is still running then;
  // the next period finds no further card and ends both timers.
  tick(8);
  EXPECT_EQ(shownCard(), 2);
  EXPECT_TRUE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
  tick(4);
  EXPECT_EQ(shownCard(), 2);
  EXPECT_FALSE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
  EXPECT_FALSE(queue->hasTimer(deck, CUIFCardDeck::kTransitionTimer));
}

TEST_F(UIFCardDeckAdvance, AutoAdvanceSetWhileShownStartsAtTheNextShow) {
  range(0, 2);
  addCards(3);
  show();
  deck->setAutoAdvance(2);
  EXPECT_FALSE(queue->hasTimer(deck, CUIFCardDeck::kAdvanceTimer));
  // Five periods of two ticks pass without a change, since setting the period on a shown deck
  // starts no timer.
  tick(10);
  EXPECT_EQ(shownCard(), 0);
  hide();
  show();
  tick(2);
  EXPECT_EQ(shownCard(), 1);
}

// A blinking deck: its empty card takes its room away but does not hide it;
// its own model and the kit do, each hide after a show.
TEST_F(UIFCardDeckAdvance, AnEmptyCardTakesTheRoomButNeitherHidesNorShowsTheDeckAgain) {
  range(0, 1);
  cards.push_back(card());
  deck->addCard(cards.back());
  // A panel without a visual aspect or children counts as empty.
  cards.push_back(new CUIFPanel(0, 0, 100, 60, 0, 0));
  deck->addCard(cards.back());
  deck->setAutoAdvance(16);
  auto shows = make(new uiftest::CCountingAction);
  auto hides = make(new uiftest::CCountingAction);
  deck->addShowAction(shows.get());
  deck->addHideAction(hides.get());
  struct SStep {
    const char* what;
    int ticks;
    int visible;  // the model's visibility set first: 0 off, 1 on, -1 as it is
    bool hideDeck;
    bool room;
    int shown;
    int hidden;
  };
  // The two last numbers are running totals of the show and hide actions, not counts for the step.
  // When the empty card comes up after 16 ticks the room is gone, yet the totals stay at 1 and 0.
  // When the model hides the deck they become 1 and 1, and 2 and 1 when it shows it again.
  const std::vector<SStep> steps{
      {"shown", 0, -1, false, true, 1, 0},       {"the empty card", 16, -1, false, false, 1, 0},
      {"the filled card", 16, -1, false, true, 1, 0}, {"the model hides it", 0, 0, false, false, 1, 1},
      {"the model shows it", 0, 1, false, true, 2, 1}, {"empty again", 16, -1, false, false, 2, 1},
      {"the kit hides it", 0, -1, true, false, 2, 2},
  };
  show();
  for (const SStep& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.visible >= 0) model->setVisible(step.visible == 1);
    tick(step.ticks);
    if (step.hideDeck) hide();
    if (!step.hideDeck) {
      // A deck without room has an empty rectangle, with its right edge left of its left edge.
      EXPECT_EQ(deck->real().right >= deck->real().left, step.room);
    }
    EXPECT_EQ(shows->runs, step.shown);
    EXPECT_EQ(hides->runs, step.hidden);
  }
  show();  // back in the window, which deletes it
}

TEST_F(UIFCardDeckAdvance, ChildrenSlideToTheirCounterpartsPlacesAsTheNextCardReplacesThem) {
  range(0, 1);
  addCards(2);
  auto* moving = new CUIFPanel(0, 0, 10, 10, 5, 0);
  auto* fixed = new CUIFPanel(60, 0, 10, 10, 0, 0);  // id 0: never moves
  cards[0]->add(moving, false);
  cards[0]->add(fixed, false);
  cards[1]->add(new CUIFPanel(40, 20, 10, 10, 5, 0), false);
  deck->setAutoAdvance(4);
  show();
  // Places are measured from the first card, so the deck's own position in the window drops out of
  // the numbers.
  auto offset = [&](peg::PegThing* t) {
    return std::pair<int, int>(t->real().left - cards[0]->real().left, t->real().top - cards[0]->real().top);
  };
  const peg::PegRect fixedHome = fixed->real();
  std::vector<std::pair<int, int>> path;
  for (int t = 0; t < 3; ++t) {
    tick(1);
    path.push_back(offset(moving));
  }
  // The counterpart with the same id 5 lies at (40, 20). Over four ticks that makes steps of (10,
  // 5); the fourth tick completes the path and brings up the next card.
  EXPECT_EQ(path, (std::vector<std::pair<int, int>>{{10, 5}, {20, 10}, {30, 15}}));
  EXPECT_EQ(fixed->real(), fixedHome);
  tick(1);
  EXPECT_EQ(shownCard(), 1);
  EXPECT_EQ(offset(moving), (std::pair<int, int>(40, 20)));
  hide();
  show();  // every transition goes back home
  EXPECT_EQ(offset(moving), (std::pair<int, int>(0, 0)));
}

// --- decks inside list rows and ownership -------------------------------------------

using UIFCardDeckInList = CCardDeckTest;

// A value model with one presentation model per entry.
class CEntriesModel : public CUIFDefaultValueModel {
 public:
  explicit CEntriesModel(int count) {
    for (int i = 0; i < count; ++i) entries.push_back(make<UIF::CUIFPresentationModel>(new UIF::CUIFDefaultPresentationModel()));
  }
  // The value is cut to an index into the entries. Negative values and values past the last entry
  // have no model.
  UIF::CUIFPresentationModel* getModelForValue(float value) override {
    const auto i = static_cast<std::size_t>(value);
    return value >= 0.0f && i < entries.size() ? entries[i].get() : nullptr;
  }
  std::vector<MMU::CRcPtr<UIF::CUIFPresentationModel>> entries;
};

TEST_F(UIFCardDeckInList, ADeckInARowShowsCardOneWhileItsEntryIsSelected) {
  // The fixture's deck is not used here and was not put in a window, so no parent would delete it.
  delete deck;
  deck = nullptr;
  auto entries = make(new CEntriesModel(3));
  entries->setMax(2.0f);
  auto* list = new UIF::CUIFList(10, 10, 200, 120, entries.get(), 4, 0);
  std::vector<CUIFCardDeck*> decks;
  std::vector<std::vector<UIF::CUIFWidget*>> rowCards;
  for (int r = 0; r < 3; ++r) {
    auto* row = new CUIFActionButton(0, static_cast<std::int16_t>(r * 40), 200, 40, 0, 0);
    // This deck gets no value model of its own. Inside a row it follows the row's entry instead:
    // card 0 normally, card 1 while the entry is selected.
    auto* d = new CUIFCardDeck(0, 0, 100, 40, 0, 0);
    rowCards.push_back({card(), card()});
    d->addCard(rowCards.back()[0]);
    d->addCard(rowCards.back()[1]);
    row->add(d, false);
    decks.push_back(d);
    list->addItem(row);
  }
  window->add(list, false);
  entries->setValue(1.0f);
  for (std::size_t r = 0; r < decks.size(); ++r) {
    EXPECT_EQ(decks[r]->getCurrentWidget(), rowCards[r][r == 1 ? 1 : 0]) << "row " << r;
  }
  entries->setValue(2.0f);
  EXPECT_EQ(decks[1]->getCurrentWidget(), rowCards[1][0]);
  EXPECT_EQ(decks[2]->getCurrentWidget(), rowCards[2][1]);
  // The list with its rows and their decks and cards goes once.
  (void)window->remove(list, false);
  delete list;
  // The model outlives the list. Changing its value now would reach any row or deck that had not
  // signed off when it was deleted.
  entries->setValue(0.0f);
  EXPECT_FLOAT_EQ(entries->getValue(), 0.0f);
}

TEST_F(UIFCardDeckInList, DeletingADeckDeletesEveryCardOnceShownOrNot) {
  range(0, 2);
  addCards(3);
  show();
  model->setValue(1.0f);
  bool deleted = false;
  auto testModel = make(new uiftest::CTestModel);
  auto* spare = new uiftest::CTestWidget(0, 0, 10, 10, testModel.get(), &deleted);
  deck->addCard(spare);  // a fourth card, never shown
  // Taking the deck out of the window first leaves the test as its owner, so the window does not
  // delete it a second time.
  hide();
  delete deck;
  deck = nullptr;
  // The flag belongs to the spare card, which was not shown, so the deck must delete cards that
  // are not its current child too.
  EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace card_deck_test
