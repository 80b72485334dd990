// The numbered fonts of the UI. Texts name a font by number (0 to 6); the UI
// main application installs the one font provider of the process, which
// answers the kit font of each number. Until it exists, a built-in table
// answers: numbers 0 to 2 the kit's 13-pixel font, 3 to 5 its 16-pixel
// font, and 6 the 16-pixel font as well.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "platform/peg/peg_font.h"

namespace UIF {

// The highest font number.
inline constexpr std::int32_t kLastUIFFont = 6;

class IUIFFontProvider {
 public:
  // Registers itself as the font provider; a second one while one is
  // registered is an assertion failure.
  IUIFFontProvider();
  // Unregisters it.
  virtual ~IUIFFontProvider();
  IUIFFontProvider(const IUIFFontProvider&) = delete;
  IUIFFontProvider& operator=(const IUIFFontProvider&) = delete;

  // The font of a number from 0 to 6.
  virtual peg::PegFont* getFont(std::int32_t number) = 0;
};

// The font of a number from 0 to 6 (another number is an assertion failure):
// the provider's when one is registered, else the built-in table's.
peg::PegFont* getUIFFont(std::int32_t number);
// The font of the number below the first number that answers the font (the
// font itself for number 0); `getUIFFont` (6) for a font no number answers.
peg::PegFont* getSmallerUIFFont(const peg::PegFont* font);
// Replaces the built-in table's font of a number from 0 to 5 (another number
// is an assertion failure) and answers the number.
std::int32_t setDefaultUIFFont(std::int32_t number, peg::PegFont* font);

}  // namespace UIF
