// The screen window's keys as the kit's key messages: the kit's codes of the
// special keys, its key-flag word, and the copy, cut and paste shortcuts
// (the copy shortcut also copies the machine's screen).
//
// Keys come as the desktop's virtual keys with the states of the modifier
// and lock keys (peg::kKeyState... bits); characters come on their own, with
// virtual key 0. The flags and the last key pressed are process-wide and
// belong to the window thread.
#pragma once

#include <cstdint>

#include "platform/peg/peg_message.h"

namespace UUII {
class IUUIWinMsgAdapter;
}

namespace UUIWin32 {

// The kit's key flags.
inline constexpr std::uint32_t kPegKeyShift = 0x03;
inline constexpr std::uint32_t kPegKeyCtrl = 0x04;
inline constexpr std::uint32_t kPegKeyAlt = 0x08;
inline constexpr std::uint32_t kPegKeyScrollLock = 0x10;
inline constexpr std::uint32_t kPegKeyNumLock = 0x20;
inline constexpr std::uint32_t kPegKeyCapsLock = 0x40;

// Makes the key message of a key (character 0) or a character (virtual key
// 0); answers whether the key is handled. A copy shortcut with character 3
// copies the screen through `copier` when one is given.
bool translateKey(peg::PegMessage& out, std::int32_t character, bool down, std::int32_t virtualKey,
                  std::uint8_t keyStates, UUII::IUUIWinMsgAdapter* copier = nullptr);
// The kit's key flags of the last key message.
std::uint32_t getPegKeyFlags() noexcept;

namespace detail {
// Forgets the last key pressed and the flags (tests run many windows in one
// process).
void forgetKeyState() noexcept;
}  // namespace detail

}  // namespace UUIWin32
