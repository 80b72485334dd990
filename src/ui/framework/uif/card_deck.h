// A card deck holds a stack of card widgets and shows the one card that its
// value model selects: by index from the minimum, by the cards' own values
// (exactly, or with the last card as fallback), or in proportion to where
// the value lies between the limits. Two optional controls step to the next
// or the previous card (by index only).
//
// Auto-advance steps through the cards on a kit timer of its own (timer 1,
// every period of 50 ms ticks) from each show to the next hide, cyclically
// or once up to the last card. While a card is shown its children with a
// counterpart of the same id on the next card slide toward that
// counterpart's place (timer 2, one step per tick), so that they arrive
// exactly when the next card replaces them.
//
// A deck whose card is empty is not visible (it takes no room and no touch)
// and lets the card go; it still counts as shown, so its show and hide
// actions follow its own model and the kit, not a blinking empty card.
//
// Ownership: the deck owns its cards and every card owns its widget; the
// current card's widget is a kit child of the deck only while it is shown,
// and the deck takes it out before deleting the cards.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/action.h"
#include "ui/framework/uif/value_model.h"
#include "ui/framework/uif/widget.h"

namespace UIF {

class CUIFCardDeck : public CUIFWidget {
 public:
  enum ESelectionMode : std::int32_t {
    eByIndex = 0,
    eByCardValue = 1,
    eByCardValueOrLast = 2,
    eProportional = 3,
  };
  static constexpr std::uint16_t kAdvanceTimer = 1;
  static constexpr std::uint16_t kTransitionTimer = 2;
  static constexpr std::uint16_t kStatusFlag = 0x8000;

  // One child's slide from its home place by an offset, in steps.
  struct CChildMove {
    CChildMove(peg::PegThing* child, std::int16_t dx, std::int16_t dy, std::int32_t steps);
    void step();
    void restart() noexcept { counter = 0; }
    // Back home.
    void reset();

    std::int32_t counter = 0;
    std::int32_t steps;
    peg::PegRect home;
    peg::PegThing* child;
    std::int16_t dx;
    std::int16_t dy;
  };

  class CCard {
   public:
    explicit CCard(CUIFWidget* widget) : widget_(widget) {}
    virtual ~CCard();
    CCard(const CCard&) = delete;
    CCard& operator=(const CCard&) = delete;

    // The slides toward the other card, computed once for the card's life.
    void prepareTransition(CCard* other, std::int32_t steps);
    void stepTransition();
    void restartTransition();
    void resetTransition();
    bool hasTransition() const noexcept { return !moves_.empty(); }
    bool isPrepared() const noexcept { return prepared_; }
    CUIFWidget* getWidget() const noexcept { return widget_; }

   private:
    bool prepared_ = false;
    std::vector<CChildMove> moves_;
    CUIFWidget* widget_;
  };

  class CScrollItem : public IUIFActionCB {
   public:
    enum EDirection : std::int32_t { eUp = 0, eDown = 1 };  // up: the next card
    CScrollItem(CUIFCardDeck* deck, CUIFWidget* widget, std::int32_t direction);
    void execute(peg::PegThing* source) override;
    // Enables the control when its step is possible.
    void update();

   private:
    std::int32_t direction_;
    CUIFWidget* widget_;
    CUIFCardDeck* deck_;
  };

  // On a new default value model.
  CUIFCardDeck(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, std::uint16_t id,
               std::uint32_t style);
  // On the given value model, or none.
  CUIFCardDeck(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height, CUIFValueModel* model,
               std::uint16_t id, std::uint32_t style);
  ~CUIFCardDeck() override;

  CUIFPresentationModel* getModel() override { return model_.get(); }
  CUIFValueModel* getValueModel() const noexcept { return model_.get(); }
  std::int32_t getKind() override { return eKindCardDeck; }
  void setModel(CUIFValueModel* model);

  // The deck takes the widget.
  void addCard(CUIFWidget* widget);
  // Period in ticks of 50 ms; the timers start at the next show.
  void setAutoAdvance(std::int32_t period) noexcept;
  void setAutoAdvanceOnce(std::int32_t period) noexcept;
  void setSelectionMode(std::int32_t mode) noexcept { mode_ = mode; }
  void setScrollUpButton(CUIFWidget* widget);
  void setScrollDownButton(CUIFWidget* widget);

  bool canShowNext();
  bool canShowPrevious();
  void showNext();
  void showPrevious();
  CCard* getCurrentCard() const noexcept { return current_; }
  // The current card's widget, or none.
  CUIFWidget* getCurrentWidget() const noexcept { return current_ != nullptr ? current_->getWidget() : nullptr; }
  std::size_t getCardCount() const noexcept { return cards_.size(); }
  CCard* getCard(std::size_t index) const noexcept { return cards_[index].get(); }

  void resetTransitions();
  void prepareTransition();

  // Visible while its model is and the card it shows is not empty.
  bool isVisible() override;
  void drawContent() override {}
  void drawBackground() override;
  void onModelChanged() override;
  int handleMessage(const peg::PegMessage& m) override;

 protected:
  // By its own model: a blinking deck's empty card does not hide it.
  bool countsAsShown() override { return CUIFWidget::isVisible(); }

 private:
  CCard* chooseCard();
  void showCard(CCard* card);
  void dropCurrent();
  void stopTimers();
  void onAdvanceTimer();

  std::int32_t period_ = 0;
  bool autoAdvance_ = false;
  bool once_ = false;
  std::int32_t mode_ = eByIndex;
  // A pointer move is being passed down to the shown card.
  bool passingMoveDown_ = false;
  std::vector<std::unique_ptr<CCard>> cards_;
  CCard* current_ = nullptr;
  MMU::CRcPtr<CScrollItem> scrollUp_;
  MMU::CRcPtr<CScrollItem> scrollDown_;
  MMU::CRcPtr<CUIFValueModel> model_;
};

}  // namespace UIF
