// The message-box window: the one window behind every message box of the
// machine screen. Its tree holds a card per box kind on one card deck over
// the whole screen, which shows the card whose value is the box's kind: the
// messages with OK (0), with Cancel (1) or with both (2), with the "ON" (3)
// or "OFF" (4) picture, the Latin keyboard (5), the message without buttons
// (8) and the full-screen message closed by a touch anywhere (9).
//
// The factory is the process's registered message-box factory: each box is
// a window of its own, built, shown modally and destroyed within one
// `create`, so every box starts from its built state (the keyboard on its
// first page). The kinds whose cards are not built here (the keypad 6, the
// confirmations 7 and 11, the initial setup 10, the Cyrillic keyboard 12)
// go to the UI utilities' built-in box; a kind outside 0 to 12 shows the
// card of kind 0, since a box without a card could never be closed.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/util/uicutil/win_msg_box.h"

namespace UICMirel1 {

class CUIWinMsgBox final : public UICUtil::IUIWinMsgBox {
 public:
  class CFactory final : public UICUtil::IUIWinMsgBox::IFactory {
   public:
    // Shows the box and answers its result; `boxOut` holds the box's
    // address while it is on screen and is cleared before this returns.
    std::int32_t create(std::int32_t kind, const char* text, const PARI::TParameterPtr& parameter,
                        UICUtil::IUIWinMsgBox** boxOut) override;
  };

  // The kinds of the cards of this window.
  static bool hasCard(std::int32_t kind) noexcept;

  CUIWinMsgBox(std::int32_t kind, const char* text, const PARI::TParameterPtr& parameter);

  // The root of the whole tree, built anew; the deck shows the kind's card.
  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
