/*
 * Checks which pointer CUIFSimpleTextProvider hands out. Without the copy flag it is the caller's
 * own pointer, and with it a text such as "Stitch width" is duplicated inside the provider. One
 * test compares addresses over a table, the other rewrites the caller's buffer and looks at which
 * provider notices.
 */
#include "ui/framework/uif/text_provider.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/mmu/rc_ptr.h"

namespace text_provider_test {
namespace {

using UIF::CUIFSimpleTextProvider;

TEST(UIFSimpleTextProvider, AnswersTheGivenPointerOrAnOwnCopy) {
  static const char kEmpty[] = "";
  static const char kText[] = "Stitch width";
  enum EAnswer { eNull, eSamePointer, eOwnCopy };
  struct SCase {
    const char* text;
    bool copy;
    EAnswer answer;
  };
  constexpr std::array<SCase, 6> cases{{
      {kEmpty, true, eNull},
      {nullptr, true, eNull},
      {kText, true, eOwnCopy},
      {kEmpty, false, eSamePointer},
      {nullptr, false, eSamePointer},
      {kText, false, eSamePointer},
  }};
  for (const SCase& c : cases) {
    MMU::CRcPtr<CUIFSimpleTextProvider> provider(new CUIFSimpleTextProvider(c.text, c.copy));
    const char* const text = provider->getText();
    // Gives the null cases a printable name in the failure messages.
    const char* const label = c.text == nullptr ? "(null)" : c.text;
    switch (c.answer) {
      case eNull:
        EXPECT_EQ(text, nullptr) << label << " copy " << c.copy;
        break;
      case eSamePointer:
        // Compares addresses, not characters, so a null passed in has to come back as null.
        EXPECT_EQ(text, c.text) << label << " copy " << c.copy;
        break;
      case eOwnCopy:
        EXPECT_NE(text, c.text) << label;
        ASSERT_NE(text, nullptr) << label;
        EXPECT_STREQ(text, c.text);
        break;
    }
  }
}

TEST(UIFSimpleTextProvider, AnOwnCopyStaysWhenTheCallerRewritesItsText) {
  char text[] = "Tension";
  MMU::CRcPtr<CUIFSimpleTextProvider> copied(new CUIFSimpleTextProvider(text, true));
  MMU::CRcPtr<CUIFSimpleTextProvider> borrowed(new CUIFSimpleTextProvider(text, false));
  // The new text is shorter than "Tension", so it fits the array. The borrowing provider shows the
  // change, which means that a text given without a copy has to outlive its provider.
  std::strcpy(text, "Speed");
  EXPECT_STREQ(copied->getText(), "Tension");
  EXPECT_STREQ(borrowed->getText(), "Speed");
}

}  // namespace
}  // namespace text_provider_test
