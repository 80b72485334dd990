/*
 * Turns one key or character into a kit message in a fixed order: the flags, then the key value
 * (from the table, the character or the remembered key), then the shortcut types. Two process-wide
 * values carry over between calls: the flags of the last call, and the low byte of the last key
 * pressed, which gives a value to a release that has none of its own.
 */
#include "ui/framework/uuiwin32/key_translation.h"

#include <array>
#include <utility>

#include "platform/peg/peg_display.h"
#include "platform/peg/peg_types.h"
#include "ui/framework/uuii/uui_win_msg_adapter.h"

namespace UUIWin32 {
namespace {

constexpr std::int32_t kVkTab = 0x09;
constexpr std::int32_t kPegInsert = 601;
constexpr std::int32_t kCharCopy = 3;
constexpr std::int32_t kCharPaste = 22;
constexpr std::int32_t kCharCut = 24;

// Virtual key to the kit's key value.
constexpr auto kSpecialKeys = std::to_array<std::pair<std::int32_t, std::int32_t>>({
    {0x2E, 600}, {0x2D, 601}, {0x24, 602}, {0x23, 603}, {0x21, 604}, {0x22, 605}, {0x26, 606},
    {0x28, 607}, {0x25, 608}, {0x27, 609}, {0x12, 610}, {0x11, 611}, {0x10, 612}, {0x14, 613},
    {0x90, 614}, {0x91, 615}, {0x70, 650}, {0x71, 651}, {0x72, 652}, {0x73, 653}, {0x74, 654},
    {0x75, 655}, {0x76, 656}, {0x77, 657}, {0x78, 658}, {0x79, 659}, {0x7A, 660}, {0x7B, 661},
});

std::uint32_t gFlags = 0;
std::int32_t gRemembered = 0;

// Shift sets two bits, so Shift with Ctrl gives 0x03 | 0x04 = 0x07.
std::uint32_t flagsOf(std::uint8_t states) noexcept {
  std::uint32_t flags = 0;
  if (states & peg::kKeyStateShift) flags |= kPegKeyShift;
  if (states & peg::kKeyStateCtrl) flags |= kPegKeyCtrl;
  if (states & peg::kKeyStateAlt) flags |= kPegKeyAlt;
  if (states & peg::kKeyStateScrollLock) flags |= kPegKeyScrollLock;
  if (states & peg::kKeyStateNumLock) flags |= kPegKeyNumLock;
  if (states & peg::kKeyStateCapsLock) flags |= kPegKeyCapsLock;
  return flags;
}

}  // namespace

bool translateKey(peg::PegMessage& out, std::int32_t character, bool down, std::int32_t virtualKey,
                  std::uint8_t keyStates, UUII::IUUIWinMsgAdapter* copier) {
  gFlags = flagsOf(keyStates);
  out = peg::PegMessage(down ? peg::eMsgKeyDown : peg::eMsgKeyUp);
  out.userWord = gFlags;
  const bool ctrl = (keyStates & peg::kKeyStateCtrl) != 0;
  const bool shift = (keyStates & peg::kKeyStateShift) != 0;
  std::int32_t key = 0;
  for (const auto& [vk, value] : kSpecialKeys) {
    if (vk == virtualKey) key = value;
  }
  // Tab is not in the table, so a plain Tab has no value here and needs its character; with Ctrl
  // the key itself gives 9.
  if (virtualKey == kVkTab && ctrl) key = kVkTab;
  if (key == 0) {
    if (character != 0) {
      key = character;
    } else if (!down && gRemembered != 0) {
      // The A key goes down with no value and is refused; its character 97 then comes as a press
      // and is remembered; the release of A takes 97 and clears it.
      key = std::exchange(gRemembered, 0);
    } else {
      // The flags and the message are already overwritten at this point, so a caller must look at
      // the answer before it uses the message.
      return false;
    }
  }
  if (down) {
    gRemembered = key & 0xFF;
    if (character == kCharCopy) {
      out.type = peg::eMsgCopy;
      if (copier != nullptr) copier->copyScreenToClipboard();
    } else if (character == kCharPaste) {
      out.type = peg::eMsgPaste;
    } else if (character == kCharCut) {
      // Ctrl+Insert changes just the message type; the screen is copied for character 3 alone.
      out.type = peg::eMsgCut;
    } else if (key == kPegInsert && ctrl) {
      out.type = peg::eMsgCopy;
    } else if (key == kPegInsert && shift) {
      out.type = peg::eMsgPaste;
    }
  }
  out.setValue(static_cast<std::int16_t>(key));
  // Table values start at 600, so Alt+F4 (653) is filled in but answered as not handled, while Alt
  // with character 97 is handled.
  return !((keyStates & peg::kKeyStateAlt) != 0 && key >= 256);
}

std::uint32_t getPegKeyFlags() noexcept { return gFlags; }

namespace detail {
void forgetKeyState() noexcept {
  gFlags = 0;
  gRemembered = 0;
}
}  // namespace detail

}  // namespace UUIWin32
