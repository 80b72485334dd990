// What the message box's cards are made of: the ids of the box's models and
// actions that their rows name, the looks they share (the root's background,
// the plain container, the message panels: plain, with the "ON" or "OFF"
// picture, over the whole screen; OK and Cancel; the frame of the keyboards'
// page decks and lists) and the OK and Cancel buttons' row.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::msgbox {

using enum builder::EDrawMode;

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
  // New language and theme models of the UI utilities, which apply their
  // choices at once.
  eLanguagesModel,
  eThemesModel,
  // A request to save the parameter settings.
  eSaveSettings,
};

// Black text in the bold font, as the message panels and the keys write it.
inline constexpr std::int32_t kTextFont = 4;
using builder::kBlack;
// Centred both ways and shrinking, where a text goes.
inline constexpr builder::SPlace kTextCentred{1, 0, 1, 0, true};
// A key's face in a state: its picture, and its label in black in the bold
// font, centred.
constexpr builder::SAspect labelledFace(std::int32_t state, const char* picture) {
  return {.state = state,
          .drawMode = eFlat,
          .background = picture,
          .label = builder::text(kBlack, kTextFont, kTextCentred)};
}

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
// The keyboards' space bar, text field (white text 6 pixels from the left),
// backspace key and page buttons (the page shown is the selected one).
extern const builder::SLook kSpaceLook;
extern const builder::SLook kTextFieldLook;
extern const builder::SLook kBackSpaceLook;
extern const builder::SLook kPageButtonLook;

// A keyboard's keys and parts on its card: the keys are 46 x 38, the pages
// lie 46 pixels from the top, the page buttons in a list along the bottom,
// 54 pixels apart.
inline constexpr std::uint16_t kKeyWidth = 46;
inline constexpr std::uint16_t kKeyHeight = 38;
inline constexpr std::int16_t kPageDeckTop = 46;
inline constexpr std::int16_t kPageListLeft = 13;
inline constexpr std::int16_t kPageListTop = 217;
inline constexpr std::int16_t kPageButtonStep = 54;

// The confirmation buttons' row along the bottom of a card: Cancel at the
// right, OK to its left.
inline constexpr std::int16_t kButtonTop = 212;
inline constexpr std::int16_t kRightButton = 400;
inline constexpr std::int16_t kLeftButton = 325;
// The panel of a card over the whole screen, of widget value `kind`, with
// the plain look.
builder::SWidget cardPanel(std::int32_t kind);
// OK (result 0) or Cancel (result 1), 70 x 50, at x on the bottom row.
builder::SWidget confirmButton(std::int16_t x, bool ok);
// A keyboard's controls around its pages, in the order they join the card:
// the text field (a touch empties the text), the backspace key (repeating),
// OK and Cancel at the bottom right.
void appendKeyboardControls(std::vector<builder::SWidget>& rows, std::uint8_t depth);
// A keyboard's list of page buttons along the bottom (found by `key`), a
// button of each label with its help page, in page order.
void appendPageList(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t key,
                    std::span<const char* const> labels, std::span<const char* const> help);

}  // namespace UICMirel1::msgbox
