/*
 * Shows one card widget at a time, picked by the value of a model. Scroll buttons and the advance
 * timer merely set that value; onModelChanged then chooses the card, swaps the deck's child widget
 * and refreshes the buttons. With automatic advance a second timer slides the children of the
 * current card towards the places their counterparts have on the next card, so that the change
 * looks continuous. Each card owns its widget whether shown or not, so a widget has to be taken
 * out of the deck before its card is destroyed.
 */
#include "ui/framework/uif/card_deck.h"

#include "ui/framework/uif/clickable.h"

namespace UIF {

namespace {

// Cuts towards zero: 2.9 gives 2, and -0.4 gives 0.
std::int32_t whole(float value) noexcept { return static_cast<std::int32_t>(value); }

// Moves the thing to the rectangle, marking its old and new places for a
// redraw when it is shown.
void moveTo(peg::PegThing* thing, const peg::PegRect& target, bool markAlways) {
  // The clip is marked before and after the resize, as the first call covers the place left and
  // the second the new one. A sliding step marks without asking isShown; a reset asks.
  const bool mark = markAlways || thing->isShown();
  if (mark) CUIFWidget::addDirtyRect(thing->clip());
  thing->resize(target);
  if (mark) CUIFWidget::addDirtyRect(thing->clip());
}

}  // namespace

// --- moves and cards ------------------------------------------------------------

CUIFCardDeck::CChildMove::CChildMove(peg::PegThing* moved, std::int16_t x, std::int16_t y, std::int32_t count)
    : steps(count), home(moved->real()), child(moved), dx(x), dy(y) {}

// Reckons each place from home and the counter, not from the last place, so rounding errors do not
// add up. With dx 10 and 4 steps the offsets are 2, 5, 7 and 10; a further call starts again at
// step 1.
void CUIFCardDeck::CChildMove::step() {
  if (counter >= steps) counter = 0;
  // Keeps the divisions below from dividing by zero.
  if (steps < 1) return;
  ++counter;
  const auto sx = static_cast<std::int32_t>(static_cast<float>(dx) * static_cast<float>(counter) / static_cast<float>(steps));
  const auto sy = static_cast<std::int32_t>(static_cast<float>(dy) * static_cast<float>(counter) / static_cast<float>(steps));
  // Short ways round to nothing at first: with dx 3 and 10 steps the child does not move before
  // step 4.
  if (sx == 0 && sy == 0) return;
  const peg::PegRect target(home.left + sx, home.top + sy, home.right + sx, home.bottom + sy);
  // Avoids a redraw when rounding gives the place the child already has.
  if (target.left == child->real().left && target.top == child->real().top) return;
  moveTo(child, target, true);
}

void CUIFCardDeck::CChildMove::reset() {
  counter = 0;
  if (child->real().left == home.left && child->real().top == home.top) return;
  moveTo(child, home, false);
}

CUIFCardDeck::CCard::~CCard() {
  // The moves point at children of the widget, so they go before it is deleted.
  moves_.clear();
  delete widget_;
}

void CUIFCardDeck::CCard::prepareTransition(CCard* other, std::int32_t steps) {
  // Prepared once in a card's life. The moves take the children's present places as home, so the
  // first call has to find them at rest.
  if (prepared_) return;
  if (other != nullptr && other != this && widget_ != nullptr && other->widget_ != nullptr) {
    const peg::PegRect& mine = widget_->real();
    const peg::PegRect& theirs = other->widget_->real();
    for (peg::PegThing* a = widget_->first(); a != nullptr; a = a->next()) {
      // Id 0 cannot identify a counterpart. Children are matched by equal id among the direct
      // children of both cards, and one without a match stays still.
      if (a->id() == 0) continue;
      peg::PegThing* b = other->widget_->first();
      while (b != nullptr && b->id() != a->id()) b = b->next();
      if (b == nullptr) continue;
      // B's place relative to its card, applied to this card.
      const int x = b->real().left - theirs.left + mine.left;
      const int y = b->real().top - theirs.top + mine.top;
      // Example: this card is at left 10 and the other at 100; the counterpart at 120 maps to x =
      // 30, so a child at 50 gets dx = -20.
      moves_.emplace_back(a, static_cast<std::int16_t>(x - a->real().left),
                          static_cast<std::int16_t>(y - a->real().top), steps);
    }
  }
  // Set even when nothing slides, so the search is not repeated.
  prepared_ = true;
}

void CUIFCardDeck::CCard::stepTransition() {
  for (CChildMove& move : moves_) move.step();
}

void CUIFCardDeck::CCard::restartTransition() {
  for (CChildMove& move : moves_) move.restart();
}

void CUIFCardDeck::CCard::resetTransition() {
  for (CChildMove& move : moves_) move.reset();
}

CUIFCardDeck::CScrollItem::CScrollItem(CUIFCardDeck* deck, CUIFWidget* widget, std::int32_t direction)
    : direction_(direction), widget_(widget), deck_(deck) {
  if (widget != nullptr) {
    widget->addAction(this);
    update();
  }
}

void CUIFCardDeck::CScrollItem::execute(peg::PegThing* /*source*/) {
  if (deck_ == nullptr) return;
  // Up raises the value and down lowers it.
  if (direction_ == eUp) {
    deck_->showNext();
  } else {
    deck_->showPrevious();
  }
}

// Enables the button only while a step in its direction is possible: at value 3 with a maximum of
// 3, up is disabled. Runs when the item is made and again from onModelChanged.
void CUIFCardDeck::CScrollItem::update() {
  CUIFPresentationModel* const control = widget_ != nullptr ? widget_->getModel() : nullptr;
  if (deck_ == nullptr || deck_->getValueModel() == nullptr || control == nullptr) return;
  control->setEnabled(direction_ == eUp ? deck_->canShowNext() : deck_->canShowPrevious());
}

// --- the deck -------------------------------------------------------------------

CUIFCardDeck::CUIFCardDeck(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                           std::uint16_t id, std::uint32_t style)
    : CUIFCardDeck(x, y, width, height, new CUIFDefaultValueModel(), id, style) {}

CUIFCardDeck::CUIFCardDeck(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
                           CUIFValueModel* model, std::uint16_t id, std::uint32_t style)
    : CUIFWidget(x, y, width, height, id, style) {
  addStatus(kStatusFlag);
  (void)replaceObservedModel(model_, model, this);
}

CUIFCardDeck::~CUIFCardDeck() {
  scrollUp_.release();
  scrollDown_.release();
  // Takes the shown widget out of the deck's children first; clearing the cards deletes it, and
  // the deck would otherwise still be linked to it.
  if (CUIFWidget* const shown = getCurrentWidget()) (void)remove(shown, false);
  current_ = nullptr;
  cards_.clear();
  (void)replaceObservedModel<CUIFValueModel>(model_, nullptr, this);
}

void CUIFCardDeck::setModel(CUIFValueModel* model) {
  if (!replaceObservedModel(model_, model, this)) return;
  // A hidden deck keeps its present card until a later onModelChanged.
  if (isShown()) onModelChanged();
}

// The card takes over the widget. The order of adding is the order of the indices, and the choice
// is made again at once, as the new card may be the one the value asks for.
void CUIFCardDeck::addCard(CUIFWidget* widget) {
  cards_.push_back(std::make_unique<CCard>(widget));
  onModelChanged();
}

// Only stores the settings; the show message starts the timers with them.
void CUIFCardDeck::setAutoAdvance(std::int32_t period) noexcept {
  period_ = period;
  autoAdvance_ = true;
  once_ = false;
}

void CUIFCardDeck::setAutoAdvanceOnce(std::int32_t period) noexcept {
  period_ = period;
  autoAdvance_ = true;
  // In this mode the advance stops at the maximum instead of going back to the minimum.
  once_ = true;
}

void CUIFCardDeck::setScrollUpButton(CUIFWidget* widget) {
  scrollUp_.release();
  scrollUp_ = new CScrollItem(this, widget, CScrollItem::eUp);
}

void CUIFCardDeck::setScrollDownButton(CUIFWidget* widget) {
  scrollDown_.release();
  scrollDown_ = new CScrollItem(this, widget, CScrollItem::eDown);
}

// Stepping exists only in index mode, and its limit is the model's maximum, not the number of
// cards.
bool CUIFCardDeck::canShowNext() {
  return !model_.isNull() && mode_ == eByIndex && model_->getMax() > model_->getValue();
}

bool CUIFCardDeck::canShowPrevious() {
  return !model_.isNull() && mode_ == eByIndex && model_->getMin() < model_->getValue();
}

void CUIFCardDeck::showNext() {
  if (canShowNext()) model_->setValue(model_->getValue() + 1.0f);
}

void CUIFCardDeck::showPrevious() {
  if (canShowPrevious()) model_->setValue(model_->getValue() - 1.0f);
}

bool CUIFCardDeck::isVisible() {
  CUIFWidget* const shown = getCurrentWidget();
  // A deck without a card, or with an empty one, does not count as visible; onModelChanged relies
  // on this to drop such a card.
  return CUIFWidget::isVisible() && shown != nullptr && !shown->isEmpty();
}

void CUIFCardDeck::drawBackground() {
  CUIFWidget* const shown = getCurrentWidget();
  if (shown == nullptr || shown->isTransparent()) CUIFWidget::drawBackground();
}

// Needs a model, which onModelChanged checks. Null means that no card fits the value.
CUIFCardDeck::CCard* CUIFCardDeck::chooseCard() {
  CUIFValueModel& model = *model_;
  const auto count = static_cast<std::int32_t>(cards_.size());
  switch (mode_) {
    case eProportional: {
      const float lo = model.getMin();
      const float hi = model.getMax();
      std::int32_t index = 0;
      // With 5 cards, a range of 0 to 100 and value 60 this is 4 * 60 / 100 = 2.4, so index 2;
      // within the range the last card appears only at the maximum. An empty range keeps index 0.
      if (hi - lo > 0.0f) index = whole(static_cast<float>(count - 1) * (model.getValue() - lo) / (hi - lo));
      return index >= 0 && index < count ? cards_[static_cast<std::size_t>(index)].get() : nullptr;
    }
    case eByCardValue:
    case eByCardValueOrLast: {
      for (const std::unique_ptr<CCard>& card : cards_) {
        // Compares floats exactly, and the first card that matches wins.
        if (card->getWidget() != nullptr && card->getWidget()->getValueFloat() == model.getValue()) return card.get();
      }
      return mode_ == eByCardValueOrLast && count > 0 ? cards_.back().get() : nullptr;
    }
    default: {
      std::int32_t value = whole(model.getValue());
      const std::int32_t min = whole(model.getMin());
      // Too high a value takes the last card: with minimum 1 and 3 cards, 7 becomes 3, index 2. In
      // an empty deck this yields min - 1, which the next test turns into null, so the order of
      // the two tests matters.
      if (value >= min + count) value = min + count - 1;
      if (value < min) return nullptr;
      return cards_[static_cast<std::size_t>(value - min)].get();
    }
  }
}

void CUIFCardDeck::showCard(CCard* card) {
  if (card == current_) return;
  if (CUIFWidget* const shown = getCurrentWidget()) (void)remove(shown, false);
  if (card->getWidget() != nullptr) add(card->getWidget(), false);
  current_ = card;
}

void CUIFCardDeck::dropCurrent() {
  if (CUIFWidget* const shown = getCurrentWidget()) (void)remove(shown, false);
  current_ = nullptr;
}

void CUIFCardDeck::onModelChanged() {
  if (model_.isNull()) return;
  CCard* const card = chooseCard();
  if (card != nullptr) showCard(card);
  // Comes after showCard, since isVisible has to judge the new card. current_ is null afterwards,
  // so the next change tries the card again.
  if (current_ != nullptr && (card == nullptr || !isVisible())) dropCurrent();
  if (!scrollDown_.isNull()) scrollDown_->update();
  if (!scrollUp_.isNull()) scrollUp_->update();
  CUIFWidget::onModelChanged();
}

void CUIFCardDeck::stopTimers() {
  killTimer(kAdvanceTimer);
  killTimer(kTransitionTimer);
}

void CUIFCardDeck::resetTransitions() {
  for (const std::unique_ptr<CCard>& card : cards_) card->resetTransition();
}

void CUIFCardDeck::prepareTransition() {
  if (current_ == nullptr || !autoAdvance_ || !isShown() || current_->isPrepared()) return;
  CCard* target = nullptr;
  for (std::size_t i = 0; i < cards_.size(); ++i) {
    if (cards_[i].get() != current_) continue;
    if (i + 1 < cards_.size()) {
      target = cards_[i + 1].get();
    } else if (!once_) {
      // An endless advance returns to the first card, so the last one may slide towards it; with
      // once_ the target stays null and no moves are made.
      target = cards_.front().get();
    }
  }
  // The period serves as the number of steps: the step timer runs at interval 1, so a period of 20
  // gives a slide of 20 steps that lasts until the advance.
  current_->prepareTransition(target, period_);
}

void CUIFCardDeck::onAdvanceTimer() {
  if (!autoAdvance_) return;
  if (once_) {
    if (canShowNext()) {
      showNext();
      prepareTransition();
    } else {
      // The end of a single run: nothing more moves until the next show message.
      stopTimers();
    }
  } else if (canShowNext()) {
    showNext();
    // The last card is not prepared here. A non-null current_ also means that cards_ is not empty,
    // which back() needs.
    if (current_ != nullptr && current_ != cards_.back().get()) prepareTransition();
  } else {
    model_->setValue(model_->getMin());
    prepareTransition();
  }
  // Moves are made once for each card, so one that comes round again has to start them anew.
  if (current_ != nullptr) current_->restartTransition();
}

int CUIFCardDeck::handleMessage(const peg::PegMessage& m) {
  if (model_.isNull()) return CUIFWidget::handleMessage(m);
  switch (m.type) {
    case peg::eMsgHide: {
      // The base takes the message first, as prepareTransition does nothing unless isShown is
      // true.
      const int result = CUIFWidget::handleMessage(m);
      if (autoAdvance_) stopTimers();
      return result;
    }
    case peg::eMsgShow: {
      const int result = CUIFWidget::handleMessage(m);
      if (autoAdvance_) {
        // Children left halfway by an earlier showing go home before any places are measured for
        // new moves.
        resetTransitions();
        if (!once_) model_->setValue(model_->getMin());
        prepareTransition();
        bool moving = false;
        for (const std::unique_ptr<CCard>& card : cards_) moving = moving || card->hasTransition();
        // The step timer goes first, so that the last step of a slide is
        // taken in the same tick as the advance, before the next card shows.
        if (moving) setTimer(kTransitionTimer, 1, 1);
        setTimer(kAdvanceTimer, period_, period_);
      }
      return result;
    }
    case peg::eMsgPointerMove: {
      const int result = CUIFWidget::handleMessage(m);
      CUIFWidget* const shown = getCurrentWidget();
      // A move sent to the deck goes on to its card; one that comes up from
      // a widget inside the card, or from the card while the deck passes
      // it down, is not sent down again (it would come up once more,
      // without end).
      const bool fromInside = m.target != nullptr && m.target != this;
      if (shown == nullptr || fromInside || passingMoveDown_) return result;
      passingMoveDown_ = true;
      const int passed = shown->handleMessage(m);
      passingMoveDown_ = false;
      // The card's answer replaces that of the deck's own handling.
      return passed;
    }
    case peg::eMsgTimer:
      if (m.value() == kAdvanceTimer) {
        onAdvanceTimer();
        return 0;
      }
      if (m.value() == kTransitionTimer) {
        if (autoAdvance_ && current_ != nullptr) current_->stepTransition();
        return 0;
      }
      return CUIFWidget::handleMessage(m);
    default:
      return CUIFWidget::handleMessage(m);
  }
}

}  // namespace UIF
