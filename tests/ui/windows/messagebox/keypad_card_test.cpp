// The numeric keypad on the screen: its digit keys append their digits,
// backspace takes the last one, a touch on the display empties the text; OK
// hands the text over as the value it gives for the parameter's type (an
// empty text as well), Cancel hands nothing over.
#include "ui/windows/messagebox/keypad_card.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "msg_box_screen.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"

namespace keypad_card_test {
namespace {

using msgboxtest::SPoint;
using UICMirel1::msgbox::kKeypadKeys;
using UICMirel1::msgbox::kKeypadLeft;
using UICMirel1::msgbox::kKeypadTop;

constexpr SPoint kOk{360, 237};
constexpr SPoint kCancel{435, 237};
constexpr SPoint kDisplay{kKeypadLeft + 53, kKeypadTop + 21};

// The middle of the key with the digit ("<" for backspace).
SPoint keyAt(char digit) {
  for (const auto& key : kKeypadKeys) {
    const bool match = key.digit == nullptr ? digit == '<' : key.digit[0] == digit;
    if (match) return {kKeypadLeft + key.x + 25, kKeypadTop + key.y + 21};
  }
  ADD_FAILURE() << "no key " << digit;
  return {0, 0};
}

class Keypad : public msgboxtest::MsgBoxScreen {
 protected:
  std::string text() {
    std::string shown;
    window_->run([&] { shown = boxOnScreen()->getTextModel()->getText(); });
    return shown;
  }
};

TEST_F(Keypad, KeysTypeDigitsBackspaceAndTheDisplayEditAndOkAloneHandsTheValueOver) {
  struct Case {
    const char* what;
    std::int32_t id;
    PARI::CVariant before;
    // Digits, "<" backspace, "D" the display.
    const char* keys;
    // The text shown before the end.
    const char* typed;
    bool ok;
    PARI::CVariant after;
  };
  const std::vector<Case> cases{
      {"three digits", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{7}), "D123", "123", true,
       PARI::CVariant(std::int32_t{123})},
      {"every digit key", PARI::VYX_NEEDLE_NAME, PARI::CVariant(std::string("")), "1234567890", "1234567890", true,
       PARI::CVariant(std::string("1234567890"))},
      {"backspace takes the last digit", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{7}), "D123<",
       "12", true, PARI::CVariant(std::int32_t{12})},
      {"typed after the opener's text", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{7}), "45", "745",
       true, PARI::CVariant(std::int32_t{745})},
      {"the display empties the text", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{7}), "123<D", "",
       true, PARI::CVariant(std::int32_t{0})},
      {"an empty string is handed over", PARI::VYX_NEEDLE_NAME, PARI::CVariant(std::string("80")), "D", "", true,
       PARI::CVariant(std::string(""))},
      {"backspace on an empty text", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{7}), "D<<9", "9",
       true, PARI::CVariant(std::int32_t{9})},
      {"Cancel hands nothing over", PARI::VYX_BOBBIN_WINDER_SPEED, PARI::CVariant(std::int32_t{7}), "D42", "42",
       false, PARI::CVariant(std::int32_t{7})},
      {"Cancel on an empty text", PARI::VYX_NEEDLE_NAME, PARI::CVariant(std::string("80")), "D", "", false,
       PARI::CVariant(std::string("80"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PARI::TParameterPtr parameter(new PARI::CParameter(c.id));
    parameter->setTemp(c.before.clone());
    open(UICMirel1::msgbox::kKeypadKind, "#", parameter);
    ASSERT_TRUE(boxShown());
    for (const char* k = c.keys; *k != '\0'; ++k) {
      const SPoint at = *k == 'D' ? kDisplay : keyAt(*k);
      touch(at.x, at.y);
    }
    EXPECT_EQ(text(), c.typed);
    const SPoint end = c.ok ? kOk : kCancel;
    touch(end.x, end.y);
    EXPECT_EQ(result(), c.ok ? 0 : 1);
    EXPECT_FALSE(boxShown());
    const PARI::CVariant* value = parameter->getValue(PARI::TEMP, false);
    ASSERT_NE(value, nullptr);
    std::string shown;
    EXPECT_TRUE(PARI::CVariant::isEqual(value, &c.after)) << value->toString(shown);
  }
}

TEST_F(Keypad, HoldingBackspaceKeepsRemovingDigits) {
  PARI::TParameterPtr parameter(new PARI::CParameter(PARI::VYX_NEEDLE_NAME));
  parameter->setTemp(new PARI::CVariant(std::string(20, '5')));
  open(UICMirel1::msgbox::kKeypadKind, "#", parameter);
  const SPoint back = keyAt('<');
  // Held for 2 s: one at the press, every 8 ticks of 50 ms one more.
  hold(back.x, back.y, 2000);
  EXPECT_LT(text().size(), 20u - 1u);
  hold(back.x, back.y, 20000);
  EXPECT_EQ(text(), "");
  touch(kCancel.x, kCancel.y);
}

}  // namespace
}  // namespace keypad_card_test
