// The message-box window: the one window behind every message box of the
// machine screen. Its tree holds a card per box kind on one card deck over
// the whole screen, which shows the card whose value is the box's kind: the
// messages with OK (0), with Cancel (1) or with both (2), with the "ON" (3)
// or "OFF" (4) picture, the Latin keyboard (5), the numeric keypad (6), the
// delete (7) and overwrite (11) confirmations with their animations, the
// message without buttons (8), the full-screen message closed by a touch
// anywhere (9), the initial user setup (10) and the Cyrillic keyboard (12).
//
// The factory is the process's registered message-box factory: each box is
// a window of its own, built, shown modally and destroyed within one
// `create`, so every box starts from its built state (the keyboards on their
// first page, an animation on its first frame, the setup on its language
// page). A kind outside 0 to 12 shows the card of kind 0, since a box
// without a card could never be closed.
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

  CUIWinMsgBox(std::int32_t kind, const char* text, const PARI::TParameterPtr& parameter);

  // The root of the whole tree, built anew; the deck shows the kind's card.
  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
