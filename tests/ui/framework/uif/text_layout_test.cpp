/*
 * Pins how wrapText splits a text into lines, using a font whose characters are all 10 pixels wide
 * so that the expected sizes can be counted by hand. The width argument goes in as the limit and
 * comes back as the widest line, while height and the list of lines are pure results. The return
 * value tells whether the text was broken at all.
 */
#include "ui/framework/uif/text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/framework/uif/widget_fixture.h"

namespace text_layout_test {
namespace {

// Characters 10 pixels wide, lines 16 high.
TEST(UIFTextLayout, WrapsAtBreakCharactersAndLineFeeds) {
  uiftest::CFixedWidthFont font(10, 16);
  struct SCase {
    const char* what;
    const char* text;
    std::int32_t maxWidth;
    std::vector<std::string> lines;
    std::int32_t widest;
  };
  // A reference such as &#65; counts as one character, so "abc&#65;d" is 50 wide and just fits a
  // limit of 50.
  const std::vector<SCase> cases{
      {"a space breaks and is dropped", "abc def", 50, {"abc", "def"}, 30},
      {"the last space that fits", "ab cd ef gh", 60, {"ab cd", "ef gh"}, 50},
      {"a hyphen begins the next line", "abc-def", 50, {"abc", "-def"}, 40},
      {"a slash begins the next line", "abc/def", 50, {"abc", "/def"}, 40},
      {"a backslash begins the next line", "abc\\def", 50, {"abc", "\\def"}, 40},
      {"a long word stays one overlong line", "abcdefghij", 50, {"abcdefghij"}, 100},
      {"an overlong word runs on to the next space", "abcdefgh ij", 50, {"abcdefgh", "ij"}, 80},
      {"or to a numeric character reference", "abcdefgh&#65;", 50, {"abcdefgh", "&#65;"}, 80},
      {"a line feed always breaks", "ab\ncd", 100, {"ab", "cd"}, 20},
      {"line feeds one after another", "a\nb\nc", 100, {"a", "b", "c"}, 10},
      {"a wrapped rest with a line feed", "aaaa bb\ncc", 50, {"aaaa", "bb", "cc"}, 40},
      {"lines wrapped before a far line feed", "ab cd ef\ngh", 20, {"ab", "cd", "ef", "gh"}, 20},
      {"a reference is measured whole", "abc&#65;d ef", 50, {"abc&#65;d", "ef"}, 50},
  };
  for (const SCase& c : cases) {
    // Set anew for each case, because the call overwrites the limit: "ab cd ef gh" goes in with 60
    // and comes back with 50.
    std::int32_t width = c.maxWidth;
    std::int32_t height = 0;
    std::vector<std::string> lines;
    EXPECT_TRUE(UIF::wrapText(c.text, &font.font, width, height, lines)) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
    EXPECT_EQ(width, c.widest) << c.what;
    EXPECT_EQ(height, static_cast<std::int32_t>(c.lines.size()) * 16) << c.what;
  }
}

// The sizes are reported even when the answer is false: seven characters give 70 and one line
// gives 16. The list stays empty, so the caller has to use the original text.
TEST(UIFTextLayout, ATextThatFitsIsNoWrapping) {
  uiftest::CFixedWidthFont font(10, 16);
  std::int32_t width = 100;
  std::int32_t height = 0;
  std::vector<std::string> lines;
  EXPECT_FALSE(UIF::wrapText("abc def", &font.font, width, height, lines));
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(width, 70);
  EXPECT_EQ(height, 16);
}

}  // namespace
}  // namespace text_layout_test
