/*
 * Checks how font numbers 0 to 6 turn into fonts, with and without a registered provider. Without
 * one, a built-in table answers, and single entries of it can be replaced; while a provider object
 * exists, it answers instead. Both the table and the provider are global state, so the tests
 * restore entries or let the provider go out of scope before the next test runs.
 */
#include "ui/framework/uif/font_provider.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "support/assertion_catcher.h"

namespace font_provider_test {
namespace {

using peg::PegFont;
using UIF::getSmallerUIFFont;
using UIF::getUIFFont;

// The UI main application's provider stands in here as seven distinct fonts
// of the kit.
class CSevenFonts : public UIF::IUIFFontProvider {
 public:
  // Copies the built-in fonts so that each number has an address of its own; the tests compare
  // pointers, and shared fonts would hide a mix-up. Constructing the object is all it takes to
  // register it.
  CSevenFonts() {
    for (std::size_t i = 0; i < fonts.size(); ++i) {
      fonts[i] = *(i < 3 ? peg::builtinFont13() : peg::builtinFont16());
    }
  }
  // Indexes without a check of its own, so just 0 to 6 may arrive here.
  PegFont* getFont(std::int32_t number) override { return &fonts[static_cast<std::size_t>(number)]; }
  std::array<PegFont, 7> fonts;
};

TEST(UIFFonts, WithoutAProviderTheBuiltInTableAnswers) {
  struct SCase {
    std::int32_t number;
    PegFont* font;
  };
  const std::array<SCase, 7> cases{{{0, peg::builtinFont13()},
                                    {1, peg::builtinFont13()},
                                    {2, peg::builtinFont13()},
                                    {3, peg::builtinFont16()},
                                    {4, peg::builtinFont16()},
                                    {5, peg::builtinFont16()},
                                    {6, peg::builtinFont16()}}};
  for (const SCase& c : cases) EXPECT_EQ(getUIFFont(c.number), c.font) << c.number;
  EXPECT_EQ(getUIFFont(4)->height, 16);
  EXPECT_EQ(getUIFFont(1)->height, 13);
}

// The search goes by address: the font's first place in the table is found and the entry before it
// returned. The 16-pixel font is first found at 3, which gives entry 2; the 13-pixel one is found
// at 0 and has nothing before it, so it is its own answer. A copy is not found despite equal
// contents and yields font 6.
TEST(UIFFonts, TheSmallerFontOfTheBuiltInFonts) {
  EXPECT_EQ(getSmallerUIFFont(peg::builtinFont16()), peg::builtinFont13());
  EXPECT_EQ(getSmallerUIFFont(peg::builtinFont13()), peg::builtinFont13());
  PegFont stranger = *peg::builtinFont13();
  EXPECT_EQ(getSmallerUIFFont(&stranger), getUIFFont(6));
}

TEST(UIFFonts, SetDefaultUIFFontReplacesOneEntryOfTheBuiltInTable) {
  PegFont replacement = *peg::builtinFont16();
  EXPECT_EQ(UIF::setDefaultUIFFont(2, &replacement), 2);
  EXPECT_EQ(getUIFFont(2), &replacement);
  EXPECT_EQ(getUIFFont(1), peg::builtinFont13());
  EXPECT_EQ(getUIFFont(3), peg::builtinFont16());
  // The 16-pixel font is now first found at 3, so the smaller one is 2's.
  EXPECT_EQ(getSmallerUIFFont(peg::builtinFont16()), &replacement);
  // The table outlives the test while the replacement is a local, so the entry must be put back.
  UIF::setDefaultUIFFont(2, peg::builtinFont13());
  EXPECT_EQ(getUIFFont(2), peg::builtinFont13());
}

TEST(UIFFonts, ARegisteredProviderAnswersEveryNumberUntilItGoes) {
  {
    CSevenFonts provider;
    for (std::int32_t number = 0; number <= UIF::kLastUIFFont; ++number) {
      EXPECT_EQ(getUIFFont(number), &provider.fonts[static_cast<std::size_t>(number)]) << number;
    }
    // Smaller means one number lower, not fewer pixels: fonts 4 and 3 are both copies of the
    // 16-pixel font.
    EXPECT_EQ(getSmallerUIFFont(&provider.fonts[4]), &provider.fonts[3]);
    EXPECT_EQ(getSmallerUIFFont(&provider.fonts[0]), &provider.fonts[0]);
    EXPECT_EQ(getSmallerUIFFont(peg::builtinFont16()), &provider.fonts[6]);
  }
  // The provider's scope has ended, and the built-in table answers again.
  EXPECT_EQ(getUIFFont(4), peg::builtinFont16());
}

TEST(UIFFonts, ASecondProviderAsserts) {
  CSevenFonts first;
  EXPECT_EQ(vyxtest::assertionSourceOf([] { CSevenFonts second; }), "uif/iuiffontprovider");
  // The failed second provider must not push out the first.
  EXPECT_EQ(getUIFFont(5), &first.fonts[5]);
}

// Reading accepts 6 but replacing refuses it, so the last entry is fixed. The final check makes
// sure the refused calls left the neighbouring entry alone.
TEST(UIFFonts, NumbersOutsideTheTableAssert) {
  struct SCase {
    const char* call;
    std::function<void()> action;
  };
  PegFont font = *peg::builtinFont13();
  const std::array<SCase, 4> cases{{{"getUIFFont(-1)", [] { getUIFFont(-1); }},
                                    {"getUIFFont(7)", [] { getUIFFont(7); }},
                                    {"setDefaultUIFFont(6)", [&] { UIF::setDefaultUIFFont(6, &font); }},
                                    {"setDefaultUIFFont(-1)", [&] { UIF::setDefaultUIFFont(-1, &font); }}}};
  for (const SCase& c : cases)
    EXPECT_EQ(vyxtest::assertionSourceOf(c.action), "uif/iuiffontprovider") << c.call;
  EXPECT_EQ(getUIFFont(5), peg::builtinFont16());
}

}  // namespace
}  // namespace font_provider_test
