/*
 * Appends the number-entry card as rows for the window builder: the card panel, its confirm
 * buttons and symbol, a pad with the keys and the display, and the message panel. The keys come
 * from one table, in which an entry without a digit stands for backspace. Digits, backspace and
 * the display work on the entered text through their actions, and the display shows it through the
 * text model.
 */
#include "ui/windows/messagebox/keypad_card.h"

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/messagebox/msg_box_looks.h"

namespace UICMirel1::msgbox {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::EWidget;
using builder::rgba;
using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SWidget;

// ---- looks ----

constexpr std::array<SAspect, 1> kSymbol{{{.state = eNormal, .drawMode = eFlat, .background = "SELECTIONBYNUMBER"}}};
// The message at the right edge of its panel, next to the display.
constexpr std::array<SAspect, 1> kMessage{{{.state = eNormal,
                                            .drawMode = eFlat,
                                            .value = builder::text(kBlack, kTextFont, SPlace{2, 0, 1, 0, true})}}};
constexpr std::array<SAspect, 2> kBackSpace{
    {{.state = eNormal, .drawMode = eFlat, .background = "BUTTONALPHABETNORMAL", .foreground = "BACKSPACE"},
     {.state = eSelected, .drawMode = eFlat, .background = "BUTTONALPHABETSEL", .foreground = "BACKSPACE"}}};
constexpr std::array<SAspect, 2> kDigit{{labelledFace(eNormal, "BUTTONALPHABETNORMAL"), labelledFace(eSelected, "BUTTONALPHABETSEL")}};
constexpr std::array<SAspect, 1> kDisplayFrame{{{.state = eNormal, .drawMode = eFlat, .background = "FINDBYNUMBERSEL"}}};
// Normal and selected differ in the state alone, so the display looks the same while it is
// touched, unlike the keys, which change their background.
constexpr SAspect displayFace(std::int32_t state) {
  return {.state = state,
          .drawMode = eFlat,
          .value = builder::text(rgba(255, 255, 255, 0), kTextFont, kTextCentred)};
}
constexpr std::array<SAspect, 2> kDisplay{{displayFace(eNormal), displayFace(eSelected)}};

constexpr SLook kSymbolLook{"symbol", kSymbol};
constexpr SLook kKeypadMessageLook{"keypad message", kMessage};
constexpr SLook kKeypadBackSpaceLook{"keypad backspace", kBackSpace};
constexpr SLook kDigitLook{"digit", kDigit};
constexpr SLook kDisplayFrameLook{"display frame", kDisplayFrame};
constexpr SLook kDisplayLook{"display", kDisplay};

constexpr std::uint16_t kDigitWidth = 50;
constexpr std::uint16_t kDigitHeight = 42;

}  // namespace

// Places are relative to the pad. Columns are 56 apart and rows 47, which leaves gaps of 6 and 5
// around keys of 50 by 42. Backspace takes the top right, beside the display. The furthest edges,
// 162 (112 + 50) and 232 (190 + 42), stay within the pad's 165 by 236.
const std::array<SKeypadKey, 11> kKeypadKeys{{
    {nullptr, 112, 0},
    {"1", 0, 49},
    {"2", 56, 49},
    {"3", 112, 49},
    {"4", 0, 96},
    {"5", 56, 96},
    {"6", 112, 96},
    {"7", 0, 143},
    {"8", 56, 143},
    {"9", 112, 143},
    {"0", 56, 190},
}};

void appendKeypad(std::vector<SWidget>& rows, std::uint8_t cardDepth) {
  const builder::CRows here(rows, cardDepth);
  const builder::CRows inCard = here.in(1);
  const builder::CRows onPad = here.in(2);
  here.add(cardPanel(kKeypadKind));
  inCard.add(confirmButton(kRightButton, false));
  inCard.add(confirmButton(kLeftButton, true));
  inCard.add({.kind = EWidget::ePanel, .x = 7, .y = 212, .width = 50, .height = 50, .look = &kSymbolLook});
  // The pad has to precede its keys and display, which are added one level deeper and move with it
  // when kKeypadLeft or kKeypadTop changes.
  inCard.add({.kind = EWidget::ePanel,
              .x = kKeypadLeft,
              .y = kKeypadTop,
              .width = 165,
              .height = 236,
              .look = &kPlainLook,
              .options = builder::eContainer});
  for (const SKeypadKey& key : kKeypadKeys) {
    // The missing digit switches look, help, action and repeat together. The entry "7" types its
    // own text once per touch, while backspace has no text, carries a help id and repeats while
    // held.
    const bool backSpace = key.digit == nullptr;
    onPad.add({.kind = EWidget::eButton,
               .x = key.x,
               .y = key.y,
               .width = kDigitWidth,
               .height = kDigitHeight,
               .look = backSpace ? &kKeypadBackSpaceLook : &kDigitLook,
               .help = backSpace ? "w4606" : nullptr,
               .action = backSpace ? eBackSpace : eAddText,
               .text = key.digit,
               .options = backSpace ? builder::eRepeat : builder::eNoOption});
  }
  // The frame is a picture without an action; the display after it is a button of its own, so that
  // a touch on the number can clear it.
  onPad.add({.kind = EWidget::ePanel, .width = 110, .height = 45, .look = &kDisplayFrameLook});
  onPad.add({.kind = EWidget::eButton,
             .x = kKeypadDisplayX,
             .y = kKeypadDisplayY,
             .width = 106,
             .height = 42,
             .look = &kDisplayLook,
             .model = eTextModel,
             .help = "w4651",
             .action = eClear});
  // Added at the card's level again, so its place counts from the card and not from the pad.
  inCard.add({.kind = EWidget::ePanel,
              .x = 12,
              .y = 20,
              .width = 137,
              .height = 41,
              .look = &kKeypadMessageLook,
              .model = eMessageModel});
}

}  // namespace UICMirel1::msgbox
