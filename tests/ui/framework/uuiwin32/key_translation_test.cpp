// The screen window's keys: the kit's codes of the special keys, characters,
// the key-up of the last key pressed, the copy, cut and paste shortcuts, Alt
// with a special key, and the key flags.
#include "ui/framework/uuiwin32/key_translation.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/peg/peg_display.h"
#include "ui/framework/uuii/uui_win_msg_adapter.h"

namespace key_translation_test {
namespace {

using peg::kKeyStateAlt;
using peg::kKeyStateCapsLock;
using peg::kKeyStateCtrl;
using peg::kKeyStateShift;

// Counts the copy requests made by the translation. No window loop runs in these tests, so run
// stays empty.
class CCopyCounter final : public UUII::IUUIWinMsgAdapter {
 public:
  void copyScreenToClipboard() override { ++copies; }
  void run(SYMI::TConfirmationTokenPtr) override {}
  int copies = 0;
};

// One call: a key (character 0) or a character (virtual key 0).
struct SStroke {
  std::int32_t character;
  bool down;
  std::int32_t virtualKey;
  std::uint8_t states;
};

// messages needs one entry for each stroke, in the same order; lastFlags is compared once, after
// the last stroke.
struct SCase {
  const char* what;
  std::vector<SStroke> strokes;
  // Per stroke: "type/value" when handled, "-" when not.
  std::vector<std::string> messages;
  int copies;
  std::uint32_t lastFlags;
};

// In the "a" case the key-down is left to the character that follows, 97. The first key-up reports
// that remembered 97 and uses it up, so the second yields "-". The flags add up: Shift gives 0x03,
// Ctrl 0x04, Alt 0x08 and Caps Lock 0x40, so Shift with Caps Lock is 0x43 and Ctrl with Shift is
// 0x07.
const std::array kCases = {
    SCase{"Delete", {{0, true, 0x2E, 0}, {0, false, 0x2E, 0}}, {"32/600", "33/600"}, 0, 0},
    SCase{"a: the character, then one key-up of it",
          {{0, true, 'A', 0}, {97, true, 0, 0}, {0, false, 'A', 0}, {0, false, 'A', 0}},
          {"-", "32/97", "33/97", "-"}, 0, 0},
    SCase{"Ctrl+C copies the screen",
          {{3, true, 0, kKeyStateCtrl}, {0, false, 'C', kKeyStateCtrl}}, {"35/3", "33/3"}, 1, 0x04},
    SCase{"Ctrl+Insert copies no screen", {{0, true, 0x2D, kKeyStateCtrl}}, {"35/601"}, 0, 0x04},
    SCase{"Ctrl and Shift with Insert: Ctrl wins",
          {{0, true, 0x2D, kKeyStateCtrl | kKeyStateShift}}, {"35/601"}, 0, 0x07},
    SCase{"Shift+Insert pastes", {{0, true, 0x2D, kKeyStateShift}}, {"36/601"}, 0, 0x03},
    SCase{"Ctrl+V pastes, Ctrl+X cuts",
          {{22, true, 0, kKeyStateCtrl}, {24, true, 0, kKeyStateCtrl}}, {"36/22", "34/24"}, 0, 0x04},
    SCase{"a special key with Alt is not handled",
          {{0, true, 0x24, kKeyStateAlt | kKeyStateCtrl}}, {"-"}, 0, 0x0C},
    SCase{"a character with Alt is", {{97, true, 0, kKeyStateAlt}}, {"32/97"}, 0, 0x08},
    SCase{"Ctrl+Tab", {{0, true, 0x09, kKeyStateCtrl}}, {"32/9"}, 0, 0x04},
    SCase{"Tab alone is no special key", {{0, true, 0x09, 0}}, {"-"}, 0, 0},
    SCase{"Shift with Caps Lock", {{65, true, 0, kKeyStateShift | kKeyStateCapsLock}}, {"32/65"}, 0, 0x43},
    SCase{"F12", {{0, true, 0x7B, 0}}, {"32/661"}, 0, 0},
};

TEST(ScreenWindowKeys, TranslateEachStrokeAsTheTableSays) {
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // The last key pressed is remembered between calls, so without this a key-up could report a
    // key from the previous case.
    UUIWin32::detail::forgetKeyState();
    CCopyCounter copier;
    std::vector<std::string> got;
    for (const SStroke& s : c.strokes) {
      peg::PegMessage m;
      if (UUIWin32::translateKey(m, s.character, s.down, s.virtualKey, s.states, &copier)) {
        got.push_back(std::to_string(m.type) + "/" + std::to_string(m.value()));
        // A handled message carries the same flags that the getter returns after the call.
        EXPECT_EQ(m.userWord, UUIWin32::getPegKeyFlags());
      } else {
        // The placeholder keeps the results in step with the strokes, so a mismatch points at the
        // right one.
        got.push_back("-");
      }
    }
    EXPECT_EQ(got, c.messages);
    EXPECT_EQ(copier.copies, c.copies);
    // Flags change for unhandled strokes too: the special key with Alt and Ctrl yields "-" yet
    // leaves 0x0C.
    EXPECT_EQ(UUIWin32::getPegKeyFlags(), c.lastFlags);
  }
}

}  // namespace
}  // namespace key_translation_test
