// What the message box's cards are made of: the ids of the box's models and
// actions that their rows name, and the looks they share: the root's
// background, the plain container, the message panels (plain, with the "ON"
// or "OFF" picture, over the whole screen), OK and Cancel, and the frame of
// the keyboards' page decks and lists.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::msgbox {

// The box's models and actions, as the window hands them to the builder.
enum EBoxPart : std::int32_t {
  // The kind's value model, which the outer deck follows.
  eKindModel = 1,
  // What the message panels show.
  eMessageModel,
  // The typed text.
  eTextModel,
  // The confirmations with result 0 (OK) and 1 (Cancel).
  eConfirmOk,
  eConfirmCancel,
  // The text model's actions; adding takes the row's text.
  eAddText,
  eBackSpace,
  eClear,
};

// Black text in the bold font, as the message panels and the keys write it.
inline constexpr std::int32_t kTextFont = 4;
inline constexpr builder::SColour kBlack = builder::rgba(0, 0, 0, 0);
// Centred both ways and shrinking, where a text goes.
inline constexpr builder::SPlace kTextCentred{1, 0, 1, 0, true};

extern const builder::SLook kRootLook;
extern const builder::SLook kPlainLook;
extern const builder::SLook kMessageLook;
extern const builder::SLook kOnLook;
extern const builder::SLook kOffLook;
extern const builder::SLook kFullScreenCardLook;
extern const builder::SLook kFullScreenMessageLook;
extern const builder::SLook kOkLook;
extern const builder::SLook kCancelLook;
extern const builder::SLook kDeckLook;

}  // namespace UICMirel1::msgbox
