// The Latin keyboard on the screen: its keys append their texts (the euro
// key its reference) at the end of the text, within 350 bytes; backspace
// takes a whole reference and repeats while held; the text field empties
// the text; the page buttons select their pages through the page list; OK
// hands the text to the parameter as its type's value, Cancel hands nothing;
// and every new box starts on the first page.
#include "ui/windows/messagebox/latin_keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_presentation_manager.h"
#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/list.h"

namespace latin_keyboard_test {
namespace {

using msgboxtest::MsgBoxScreen;
using UICMirel1::msgbox::kLatinPages;
using UICUtil::IUIWinMsgBox;

using msgboxtest::SPoint;
constexpr SPoint kOk{374, 242};
constexpr SPoint kCancel{445, 242};
constexpr SPoint kTextField{214, 23};
constexpr SPoint kBackSpace{444, 23};
constexpr SPoint kSpace{240, 46 + 126 + 19};

// The middle of page button i.
SPoint pageButton(int page) {
  return {UICMirel1::msgbox::kPageListLeft + UICMirel1::msgbox::kPageButtonStep * page + 25,
          UICMirel1::msgbox::kPageListTop + 25};
}

// Where a key with the text lies: its page and the middle of the key.
struct SKey {
  int page;
  SPoint at;
};
SKey keyOf(const char* text) {
  for (int page = 0; page < UICMirel1::msgbox::kLatinPageCount; ++page) {
    for (int row = 0; row < UICMirel1::msgbox::kKeyRows; ++row) {
      for (int column = 0; column < UICMirel1::msgbox::kKeyColumns; ++column) {
        const char* key = kLatinPages[page][row][column];
        if (key == nullptr || std::strcmp(key, text) != 0) continue;
        const auto place = UICMirel1::msgbox::latinKeyPlace(page, row, column);
        return {page, {place.x + 23, UICMirel1::msgbox::kPageDeckTop + place.y + 19}};
      }
    }
  }
  ADD_FAILURE() << "no key " << text;
  return {0, {0, 0}};
}

PARI::TParameterPtr parameterWith(std::int32_t id, PARI::CVariant* temp) {
  PARI::TParameterPtr parameter(new PARI::CParameter(id));
  if (temp != nullptr) parameter->setTemp(temp);
  return parameter;
}

class LatinKeyboard : public MsgBoxScreen {
 protected:
  // Opens the keyboard on a string parameter with the text.
  void openWith(const std::string& text) {
    parameter_ = parameterWith(PARI::VYX_NEEDLE_NAME, new PARI::CVariant(text));
    open(5, "", parameter_);
    ASSERT_TRUE(boxShown());
  }
  // The box's text now.
  std::string text() {
    std::string shown;
    window_->run([&] { shown = boxOnScreen()->getTextModel()->getText(); });
    return shown;
  }
  // The page deck and page list of the keyboard on screen.
  UIF::CUIFCardDeck* pageDeck() {
    UIF::CUIFCardDeck* found = nullptr;
    window_->run([&] {
      if (UIF::CUIFWidget* at = widgetAtOnScreen(20, 60)) {
        for (peg::PegThing* t = at; t != nullptr && found == nullptr; t = t->parent()) {
          found = dynamic_cast<UIF::CUIFCardDeck*>(t);
        }
      }
    });
    return found;
  }
  // The page shown, the index of the deck's card.
  int pageShown() {
    UIF::CUIFCardDeck* deck = pageDeck();
    int page = -1;
    window_->run([&] {
      if (deck == nullptr) return;
      for (std::size_t i = 0; i < deck->getCardCount(); ++i) {
        if (deck->getCard(i)->getWidget() == deck->getCurrentWidget()) page = static_cast<int>(i);
      }
    });
    return page;
  }
  // The states of the page buttons in index order.
  std::vector<std::int32_t> pageButtonStates() {
    std::vector<std::int32_t> states;
    for (int page = 0; page < UICMirel1::msgbox::kLatinPageCount; ++page) {
      const SPoint at = pageButton(page);
      UIF::CUIFWidget* button = widgetAt(at.x, at.y);
      window_->run([&] { states.push_back(button != nullptr ? button->getState() : -1); });
    }
    return states;
  }
  // Types the key: its page first, when another one is shown.
  void type(const char* key) {
    const SKey k = keyOf(key);
    if (pageShown() != k.page) touch(pageButton(k.page).x, pageButton(k.page).y);
    touch(k.at.x, k.at.y);
  }
  static UIF::CUIFWidget* widgetAtOnScreen(int x, int y) {
    return dynamic_cast<UIF::CUIFWidget*>(
        peg::PegThing::presentation()->thingAt(peg::PegPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)}));
  }

  PARI::TParameterPtr parameter_;
};

// A touch of the keyboard: a key by its text, or one of the controls.
struct STouch {
  enum EKind { eKey, eBackSpace, eClear, eSpace } kind;
  const char* key = nullptr;
};
STouch key(const char* text) { return {STouch::eKey, text}; }
constexpr STouch kBack{STouch::eBackSpace};
constexpr STouch kClearText{STouch::eClear};
constexpr STouch kSpaceKey{STouch::eSpace};

TEST_F(LatinKeyboard, KeysAppendTheirBytesAndBackspaceTakesAWholeReference) {
  // A text set from a parameter keeps 349 bytes; one key fills it.
  const std::string nearlyFull(349, 'a');
  struct Case {
    const char* what;
    std::string start;
    std::vector<STouch> touches;
    std::string bytes;
  };
  const std::vector<Case> cases{
      {"a capital, then a small letter", "", {key("A"), key("b")}, "Ab"},
      {"the sharp s and a letter with diacritics", "", {key("\xDF"), key("\xC4")}, "\xDF\xC4"},
      {"the key out of the grid", "x", {key("\xC6")}, "x\xC6"},
      {"digits and signs", "", {key("1"), key("\xA3"), key("\\"), key("@"), key("\xBF")}, "1\xA3\\@\xBF"},
      {"the space key", "a", {kSpaceKey, key("b")}, "a b"},
      {"the euro key", "", {key("&#8364;")}, "&#8364;"},
      {"one backspace takes the euro sign", "5", {key("&#8364;"), kBack}, "5"},
      {"a reference typed as it is", "&#228", {key(";"), kBack}, ""},
      {"a reference without digits", "x&#;", {kBack}, "x"},
      {"a semicolon after a letter", "x;", {kBack}, "x"},
      {"no ampersand before the number sign", "x#12;", {kBack}, "x#12"},
      {"backspace on an empty text", "", {kBack}, ""},
      {"the text field empties the text", "FLINT", {kClearText}, ""},
      {"the text field, then a key", "FLINT", {kClearText, key("Z")}, "Z"},
      {"no key adds to 350 bytes", nearlyFull, {key("A"), kSpaceKey, key("&#8364;"), key("b")}, nearlyFull + "A"},
      {"the euro key takes what fits", std::string(346, 'a'), {key("&#8364;")}, std::string(346, 'a') + "&#83"},
      {"a cut reference goes byte by byte", std::string(346, 'a'), {key("&#8364;"), kBack},
       std::string(346, 'a') + "&#8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    openWith(c.start);
    EXPECT_EQ(text(), c.start);
    for (const STouch& t : c.touches) {
      switch (t.kind) {
        case STouch::eKey:
          type(t.key);
          break;
        case STouch::eBackSpace:
          touch(kBackSpace.x, kBackSpace.y);
          break;
        case STouch::eClear:
          touch(kTextField.x, kTextField.y);
          break;
        case STouch::eSpace:
          touch(kSpace.x, kSpace.y);
          break;
      }
    }
    EXPECT_EQ(text(), c.bytes);
    touch(kOk.x, kOk.y);
    ASSERT_EQ(result(), 0);
    EXPECT_EQ(parameter_->getValue(PARI::TEMP, false)->getString(), c.bytes);
  }
}

TEST_F(LatinKeyboard, TheKeysSitOnTheGridAndTheKeyOutOfItOneColumnLeft) {
  openWith("");
  // Every key of every page, at its grid place: touching its middle types
  // exactly its text.
  int keys = 0;
  for (int page = 0; page < UICMirel1::msgbox::kLatinPageCount; ++page) {
    touch(pageButton(page).x, pageButton(page).y);
    for (int row = 0; row < UICMirel1::msgbox::kKeyRows; ++row) {
      for (int column = 0; column < UICMirel1::msgbox::kKeyColumns; ++column) {
        const char* key = kLatinPages[page][row][column];
        if (key == nullptr) continue;
        ++keys;
        const auto place = UICMirel1::msgbox::latinKeyPlace(page, row, column);
        EXPECT_EQ(place.y, 42 * row);
        EXPECT_EQ(place.x, page == 2 && row == 0 && column == 6 ? 318 : 13 + 51 * column);
        UIF::CUIFWidget* widget = widgetAt(place.x, UICMirel1::msgbox::kPageDeckTop + place.y);
        ASSERT_NE(widget, nullptr) << key;
        window_->run([&] {
          const peg::PegRect r = widget->real();
          EXPECT_EQ(r.left, place.x) << key;
          EXPECT_EQ(r.width(), 46) << key;
          EXPECT_EQ(r.height(), 38) << key;
          boxOnScreen()->getTextModel()->clear();
        });
        touch(place.x + 23, UICMirel1::msgbox::kPageDeckTop + place.y + 19);
        EXPECT_EQ(text(), key);
      }
    }
  }
  // The digits' page has 29 keys: three rows of nine and the two slashes.
  EXPECT_EQ(keys, 26 + 27 + 30 + 30 + 29 + 10);
  touch(kCancel.x, kCancel.y);
}

TEST_F(LatinKeyboard, APageButtonShowsItsPageAndIsTheOneSelected) {
  openWith("");
  EXPECT_EQ(pageShown(), 0);
  EXPECT_EQ(pageButtonStates(), (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0}));
  for (const int page : {4, 1, 5, 2, 3, 0, 4, 4}) {
    SCOPED_TRACE("page " + std::to_string(page));
    touch(pageButton(page).x, pageButton(page).y);
    EXPECT_EQ(pageShown(), page);
    std::vector<std::int32_t> expected(6, 0);
    expected[static_cast<std::size_t>(page)] = 2;
    EXPECT_EQ(pageButtonStates(), expected);
  }
  // Typing keeps the page.
  touch(keyOf("5").at.x, keyOf("5").at.y);
  EXPECT_EQ(pageShown(), 4);
  EXPECT_EQ(text(), "5");
  touch(kCancel.x, kCancel.y);
}

TEST_F(LatinKeyboard, EveryNewBoxStartsOnTheFirstPageWithTheTextItWasOpenedWith) {
  openWith("first");
  touch(pageButton(3).x, pageButton(3).y);
  type("\xE9");
  ASSERT_EQ(pageShown(), 3);
  touch(kOk.x, kOk.y);
  ASSERT_EQ(result(), 0);
  openWith("second");
  EXPECT_EQ(pageShown(), 0);
  EXPECT_EQ(pageButtonStates(), (std::vector<std::int32_t>{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(text(), "second");
  touch(kCancel.x, kCancel.y);
}

TEST_F(LatinKeyboard, HoldingBackspaceRemovesOneCharacterEveryEightTicksAndEmptiesALongText) {
  openWith(std::string(40, 'x') + "&#8364;");
  // A tap removes one character: the euro sign.
  touch(kBackSpace.x, kBackSpace.y);
  EXPECT_EQ(text(), std::string(40, 'x'));
  // Held for 2 s: every 8 ticks of 50 ms one more, and one at the release.
  hold(kBackSpace.x, kBackSpace.y, 2000);
  EXPECT_EQ(text(), std::string(40 - 5 - 1, 'x'));
  hold(kBackSpace.x, kBackSpace.y, 20000);
  EXPECT_EQ(text(), "");
  touch(kOk.x, kOk.y);
  EXPECT_EQ(parameter_->getValue(PARI::TEMP, false)->getString(), "");
}

TEST_F(LatinKeyboard, OkHandsTheTextOverAsTheParametersValueAndCancelHandsOverNothing) {
  struct Case {
    const char* what;
    std::int32_t id;
    PARI::CVariant before;
    std::vector<const char*> keys;
    PARI::CVariant okValue;
  };
  const std::vector<Case> cases{
      {"bool", PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, PARI::CVariant(false), {"1"}, PARI::CVariant(true)},
      {"long", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{3}), {"7", "4", "2"},
       PARI::CVariant(std::int32_t{742})},
      {"float", PARI::EBY_FABRIC_THICKNESS, PARI::CVariant(0.5f), {"2", ".", "5"}, PARI::CVariant(2.5f)},
      {"string", PARI::VYX_NEEDLE_NAME, PARI::CVariant(std::string("80")), {"J", "e", "a", "n", "s"},
       PARI::CVariant(std::string("Jeans"))},
  };
  for (const Case& c : cases) {
    for (const bool ok : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (ok ? " OK" : " Cancel"));
      PARI::TParameterPtr parameter = parameterWith(c.id, c.before.clone());
      open(5, "", parameter);
      touch(kTextField.x, kTextField.y);
      for (const char* k : c.keys) type(k);
      const SPoint end = ok ? kOk : kCancel;
      touch(end.x, end.y);
      EXPECT_EQ(result(), ok ? 0 : 1);
      const PARI::CVariant* value = parameter->getValue(PARI::TEMP, false);
      ASSERT_NE(value, nullptr);
      std::string shown;
      EXPECT_TRUE(PARI::CVariant::isEqual(value, ok ? &c.okValue : &c.before)) << value->toString(shown);
    }
  }
}

}  // namespace
}  // namespace latin_keyboard_test
