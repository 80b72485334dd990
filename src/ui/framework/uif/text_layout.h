// The layout of a text that does not fit on one line: word wrapping at
// spaces, hyphens and slashes, measured with the kit's text widths.
//
// Rules. A line feed always ends a line. Otherwise a line takes the longest
// prefix that fits and ends at the last break character within it: a space
// is dropped, a '-', '/' or '\' begins the next line. Where no break
// character fits, the line runs on to the next one (a space, '-', '/', or
// the '&' of a numeric character reference) and is wider than asked; a word
// without any stays one overlong line. The height of a line is the height
// of "A" in the font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/peg/peg_font.h"

namespace UIF {

// Wraps the text to maxWidth. Without a line feed and fitting: no lines,
// maxWidth becomes the text's width, height one line, and the answer is
// false. Else the lines are appended, maxWidth becomes the widest line's
// width, height the lines' total, and the answer is whether there is a line.
bool wrapText(std::string_view text, const peg::PegFont* font, std::int32_t& maxWidth, std::int32_t& height,
              std::vector<std::string>& lines);

}  // namespace UIF
