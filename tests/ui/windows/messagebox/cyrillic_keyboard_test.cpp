// The Cyrillic keyboard on the screen: every key types its text (a letter
// its character reference, "&" itself) and one backspace takes it whole;
// the mode keys show their cards, each of which keeps its page; the paging
// keys are enabled exactly where they can step; OK hands the text over, an
// empty one as well, Cancel hands nothing over.
#include "ui/windows/messagebox/cyrillic_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/windows/messagebox/msg_box_looks.h"

namespace cyrillic_keyboard_test {
namespace {

using msgboxtest::SPoint;
using namespace UICMirel1::msgbox;

constexpr SPoint kOk{374, 242};
constexpr SPoint kCancel{445, 242};
constexpr SPoint kTextField{214, 23};
constexpr SPoint kBackSpace{444, 23};
// cyrillicKeyX() and the page key positions are taken as screen x already, while the y values
// count from the top of the page deck, so only y gets kPageDeckTop added. The last terms, 23 and
// 19, move from a key's corner to a point inside it.
constexpr SPoint kPrevious{kPreviousPageX + 23, kPageDeckTop + kPagingKeyY + 19};
constexpr SPoint kNext{kNextPageX + 23, kPageDeckTop + kPagingKeyY + 19};

SPoint modeKey(int card) { return {kPageListLeft + kPageButtonStep * card + 25, kPageListTop + 25}; }
SPoint keyAt(int row, int column) { return {cyrillicKeyX(column) + 23, kPageDeckTop + cyrillicKeyY(row) + 19}; }

// Drives one keyboard box through touches and reads its state back from the widget tree. Widgets
// are read inside window_->run(), and the results are copied to locals that the test then checks.
class CyrillicKeyboard : public msgboxtest::MsgBoxScreen {
 protected:
  void openWith(const std::string& text) {
    // The fixture keeps its own pointer to the parameter, so the TEMP value can still be read
    // after OK or Cancel has ended the box.
    parameter_ = PARI::TParameterPtr(new PARI::CParameter(PARI::VYX_NEEDLE_NAME));
    parameter_->setTemp(new PARI::CVariant(text));
    open(kCyrillicKind, "", parameter_);
    ASSERT_TRUE(boxShown());
  }
  std::string text() {
    std::string shown;
    window_->run([&] { shown = boxOnScreen()->getTextModel()->getText(); });
    return shown;
  }
  // The mode deck of the keyboard on screen.
  UIF::CUIFCardDeck* modeDeck() {
    // The walk goes from the root to its first child, the outer deck, then to the card that deck
    // shows, and takes the first deck among that card's direct children. The page decks lie
    // deeper, inside the mode cards, so they are not picked up. A null on the way gives a null
    // result.
    UIF::CUIFCardDeck* deck = nullptr;
    window_->run([&] {
      UIF::CUIFWidget* root = shownRoot();
      auto* outer = root != nullptr ? dynamic_cast<UIF::CUIFCardDeck*>(root->first()) : nullptr;
      UIF::CUIFWidget* card = outer != nullptr ? outer->getCurrentWidget() : nullptr;
      for (peg::PegThing* t = card != nullptr ? card->first() : nullptr; t != nullptr && deck == nullptr; t = t->next()) {
        deck = dynamic_cast<UIF::CUIFCardDeck*>(t);
      }
    });
    return deck;
  }
  // The card shown and the page its page deck shows.
  SCyrillicPage shown() {
    // An index of -1 means no card's widget matched the one shown. A deck is asked for its current
    // widget, so the index comes from comparing pointers.
    SCyrillicPage at{-1, -1};
    UIF::CUIFCardDeck* modes = modeDeck();
    window_->run([&] {
      for (std::size_t i = 0; i < modes->getCardCount(); ++i) {
        if (modes->getCard(i)->getWidget() == modes->getCurrentWidget()) at.card = static_cast<int>(i);
      }
      // This relies on each mode card having its page deck as first child, also the cards with a
      // single page, which then report page 0.
      auto* pages = dynamic_cast<UIF::CUIFCardDeck*>(modes->getCurrentWidget()->first());
      for (std::size_t i = 0; i < pages->getCardCount(); ++i) {
        if (pages->getCard(i)->getWidget() == pages->getCurrentWidget()) at.page = static_cast<int>(i);
      }
    });
    return at;
  }
  // Shows the page: its card's mode key, then the next-page key.
  void showPage(const SCyrillicPage& page) {
    // A card comes back on the page it was left on, so the paging key is touched only if that is
    // not the wanted one. One step is enough because pages are 0 or 1, and both paging keys share
    // the same y.
    touch(modeKey(page.card).x, modeKey(page.card).y);
    if (shown().page != page.page) touch(page.page == 1 ? kNext.x : kPrevious.x, kNext.y);
    ASSERT_EQ(shown().page, page.page);
  }
  bool enabledAt(SPoint at) {
    // A place without a widget counts as not enabled.
    UIF::CUIFWidget* key = widgetAt(at.x, at.y);
    bool enabled = false;
    window_->run([&] { enabled = key != nullptr && key->getModel()->isEnabled(); });
    return enabled;
  }

  PARI::TParameterPtr parameter_;
};

TEST_F(CyrillicKeyboard, EveryKeyTypesItsTextAndOneBackspaceTakesIt) {
  openWith("");
  EXPECT_EQ(shown().card, 0);
  EXPECT_EQ(shown().page, 0);
  int keys = 0;
  for (int index = 0; index < kCyrillicPages; ++index) {
    // The key table is indexed by a flat page number; this turns it into the card and the page
    // within that card.
    const SCyrillicPage page = kCyrillicPageOf[static_cast<std::size_t>(index)];
    showPage(page);
    for (int row = 0; row < kCyrillicRows; ++row) {
      for (int column = 0; column < kCyrillicColumns; ++column) {
        const char* key = kCyrillicKeys[static_cast<std::size_t>(index)][static_cast<std::size_t>(row)]
                                       [static_cast<std::size_t>(column)];
        if (key == nullptr) continue;
        ++keys;
        SCOPED_TRACE(std::string("card ") + std::to_string(page.card) + " page " + std::to_string(page.page) +
                     " key " + key);
        const SPoint at = keyAt(row, column);
        touch(at.x, at.y);
        // The text was empty before the touch, so it must now equal the key's text alone. For a
        // letter such as "&#1040;" the single backspace below has to remove all seven bytes.
        EXPECT_EQ(text(), key);
        touch(kBackSpace.x, kBackSpace.y);
        EXPECT_EQ(text(), "");
      }
    }
  }
  // One term per page, 115 keys in all. The loop skips null entries, so without this sum a key
  // lost from the table would go unnoticed.
  EXPECT_EQ(keys, 27 + 19 + 27 + 19 + 16 + 7);
  touch(kCancel.x, kCancel.y);
}

TEST_F(CyrillicKeyboard, KeysAppendTheirBytesAndBackspaceTakesAWholeReference) {
  struct STouch {
    int card;
    int page;
    int row;
    int column;
  };
  // Negative card numbers mark touches that are not keys of a page; real cards start at 0, and
  // only the card field is compared.
  constexpr STouch kBack{-1, 0, 0, 0};
  // This touch does not change the page, so a case must have shown a letter page before it.
  constexpr STouch kSpace{-2, 0, 0, 0};
  struct Case {
    const char* what;
    std::vector<STouch> touches;
    std::string bytes;
  };
  // A touch reads card, page, row, column. In the second case "&#1040;&#1073;" loses its last
  // seven bytes to one backspace, leaving "&#1040;".
  const std::vector<Case> cases{
      {"a capital and a small letter", {{0, 0, 0, 0}, {1, 0, 0, 1}}, "&#1040;&#1073;"},
      {"one backspace leaves the first letter", {{0, 0, 0, 0}, {1, 0, 0, 1}, kBack}, "&#1040;"},
      {"a letter of the second page", {{1, 1, 1, 7}}, "&#1108;"},
      {"the ampersand is plain", {{3, 0, 0, 1}}, "&"},
      {"a backspace takes the ampersand alone", {{0, 0, 1, 0}, {3, 0, 0, 1}, kBack}, "&#1048;"},
      {"a digit, a sign and a letter", {{2, 0, 0, 8}, {2, 0, 1, 1}, {0, 1, 0, 5}}, "9$&#1071;"},
      {"the space bar adds one space", {{0, 0, 0, 2}, kSpace, {0, 0, 0, 3}}, "&#1042; &#1043;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openWith("");
    for (const STouch& t : c.touches) {
      if (t.card == kBack.card) {
        touch(kBackSpace.x, kBackSpace.y);
      } else if (t.card == kSpace.card) {
        // The space bar of the page shown (a letter page).
        touch(240, kPageDeckTop + 129 + 19);
      } else {
        showPage({t.card, t.page});
        touch(keyAt(t.row, t.column).x, keyAt(t.row, t.column).y);
      }
    }
    // The text is read before OK, while the box and its text model still exist.
    EXPECT_EQ(text(), c.bytes);
    touch(kOk.x, kOk.y);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(parameter_->getValue(PARI::TEMP, false)->getString(), c.bytes);
  }
}

TEST_F(CyrillicKeyboard, EachCardKeepsItsPageWhileAnotherIsShown) {
  openWith("");
  showPage({1, 1});
  touch(modeKey(2).x, modeKey(2).y);
  EXPECT_EQ(shown().card, 2);
  EXPECT_EQ(shown().page, 0);
  touch(modeKey(1).x, modeKey(1).y);
  EXPECT_EQ(shown().card, 1);
  EXPECT_EQ(shown().page, 1) << "2 / 2 again";
  touch(modeKey(0).x, modeKey(0).y);
  // The paging key was used on card 1 only, so the capitals must still be on page 0.
  EXPECT_EQ(shown().page, 0) << "the capitals' own page";
  touch(kCancel.x, kCancel.y);
  // A new box starts on the capitals' first page.
  openWith("");
  EXPECT_EQ(shown().card, 0);
  EXPECT_EQ(shown().page, 0);
  touch(kCancel.x, kCancel.y);
}

TEST_F(CyrillicKeyboard, APagingKeyIsEnabledExactlyWhereItCanStep) {
  struct Case {
    SCyrillicPage page;
    bool previous;
    bool next;
  };
  // Cards 0 and 1 have two pages, so exactly one paging key is enabled on each page; cards 2 and 3
  // have one page and enable neither.
  const std::vector<Case> cases{
      {{0, 0}, false, true}, {{0, 1}, true, false}, {{1, 0}, false, true},
      {{1, 1}, true, false}, {{2, 0}, false, false}, {{3, 0}, false, false},
  };
  openWith("");
  for (const Case& c : cases) {
    SCOPED_TRACE("card " + std::to_string(c.page.card) + " page " + std::to_string(c.page.page));
    showPage(c.page);
    EXPECT_EQ(enabledAt(kPrevious), c.previous);
    EXPECT_EQ(enabledAt(kNext), c.next);
    // A disabled key does nothing.
    if (!c.next) {
      touch(kNext.x, kNext.y);
      EXPECT_EQ(shown().page, c.page.page);
    }
    if (!c.previous) {
      touch(kPrevious.x, kPrevious.y);
      EXPECT_EQ(shown().page, c.page.page);
    }
  }
  // Holding the next-page key on page 1 shows page 2 and goes no further.
  showPage({0, 0});
  // Page index 1 is the last, so a key that wrapped round while held could end on 0 instead.
  hold(kNext.x, kNext.y, 3000);
  EXPECT_EQ(shown().page, 1);
  touch(kCancel.x, kCancel.y);
}

TEST_F(CyrillicKeyboard, OkHandsEvenAnEmptyTextOverAndCancelNothing) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    openWith("&#1040;&#1041;");
    // One touch on the text field removes both references at once.
    touch(kTextField.x, kTextField.y);
    EXPECT_EQ(text(), "");
    const SPoint end = ok ? kOk : kCancel;
    touch(end.x, end.y);
    EXPECT_EQ(result(), ok ? 0 : 1);
    // After Cancel the parameter must still hold the two references it was opened with, although
    // the box's own text was already empty.
    EXPECT_EQ(parameter_->getValue(PARI::TEMP, false)->getString(), ok ? "" : "&#1040;&#1041;");
  }
}

}  // namespace
}  // namespace cyrillic_keyboard_test
