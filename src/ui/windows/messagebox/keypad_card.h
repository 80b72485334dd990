// The numeric keypad: the message box's card for typing a number (kind 6),
// as the embroidery component asks for a stitch number. Ten digit keys and a
// backspace key (which repeats while held) on a pad in the middle of the
// screen, above them the display of the typed text (white, centred), which
// empties the text when touched; at the left the message text, right-aligned
// (the opener passes "#"), and the keypad's symbol; OK and Cancel at the
// bottom right. The keys act on the box's text model: OK hands the text over
// to the box's parameter as its type's value, whatever the text (an empty
// one as well), Cancel hands nothing over.
//
// Threads: the screen window thread, where the window builds its tree.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::msgbox {

inline constexpr std::int32_t kKeypadKind = 6;
// The pad's place on the screen; the keys lie on it.
inline constexpr std::int16_t kKeypadLeft = 159;
inline constexpr std::int16_t kKeypadTop = 19;

// A key of the pad: its text (none: the backspace key) and its place on the
// pad; every key is 50 x 42.
struct SKeypadKey {
  const char* digit;
  std::int16_t x;
  std::int16_t y;
};
// In the order the pad holds them: backspace, 1 to 9, 0.
extern const std::array<SKeypadKey, 11> kKeypadKeys;
// The display's place on the pad (106 x 42).
inline constexpr std::int16_t kKeypadDisplayX = 0;
inline constexpr std::int16_t kKeypadDisplayY = 0;

// Appends the rows of the keypad card (of widget value 6) at the depth of a
// card.
void appendKeypad(std::vector<builder::SWidget>& rows, std::uint8_t cardDepth);

}  // namespace UICMirel1::msgbox
