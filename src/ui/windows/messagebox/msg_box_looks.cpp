#include "ui/windows/messagebox/msg_box_looks.h"

#include <array>

#include "ui/windows/builder/row_writer.h"

namespace UICMirel1::msgbox {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::rgba;
using builder::SAspect;
using builder::SColour;
using builder::SPlace;

// The message panels: white, mostly see-through, in a lighter frame with cut
// corners.
constexpr SColour kMessageFill = rgba(255, 255, 255, 204);
constexpr SColour kMessageFrame = rgba(255, 255, 255, 153);
// The "ON" and "OFF" pictures 15 pixels from the panel's left edge, the text
// 7 pixels after them.
constexpr SPlace kSwitchPicture{0, 15, 1, 0, true};
constexpr SPlace kSwitchText{0, 7, 1, 0, true};

constexpr std::array<SAspect, 1> kRoot{{{.state = eNormal, .drawMode = eFlat, .background = "SWGBACKGROUND"}}};
constexpr std::array<SAspect, 1> kPlain{{{.state = eNormal, .drawMode = eFlat}}};
constexpr std::array<SAspect, 1> kMessage{{{.state = eNormal,
                                            .drawMode = eCutCorners,
                                            .fill = kMessageFill,
                                            .frame = kMessageFrame,
                                            .value = builder::text(kBlack, kTextFont, kTextCentred)}}};
constexpr SAspect switchAspect(const char* picture) {
  return {.state = eNormal,
          .drawMode = eCutCorners,
          .fill = kMessageFill,
          .frame = kMessageFrame,
          .background = picture,
          .backgroundAt = kSwitchPicture,
          .value = builder::text(kBlack, kTextFont, kSwitchText)};
}
constexpr std::array<SAspect, 1> kOn{{switchAspect("ON")}};
constexpr std::array<SAspect, 1> kOff{{switchAspect("OFF")}};
// Only the alpha byte is given: the fill starts see-through.
constexpr std::array<SAspect, 1> kFullScreenCard{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(255, 255, 255, 0)}}};
constexpr std::array<SAspect, 1> kFullScreenMessage{
    {{.state = eNormal, .drawMode = eFlat, .value = builder::text(kBlack, kTextFont, kTextCentred)}}};
// A button's picture in the normal and the selected (held) state.
constexpr std::array<SAspect, 2> buttonFace(const char* picture) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = picture}, {.state = eSelected, .drawMode = eFlat, .background = picture}}};
}
constexpr std::array<SAspect, 2> kOk = buttonFace("BUTTON_OK");
constexpr std::array<SAspect, 2> kCancel = buttonFace("BUTTON_CANCEL");
constexpr std::array<SAspect, 1> kDeck{{{.state = eNormal, .drawMode = eFramed}}};
constexpr std::array<SAspect, 2> kSpace = buttonFace("BUTTONKEYBOARDSPACENORMAL");
constexpr SAspect fieldFace(std::int32_t state) {
  return {.state = state,
          .drawMode = eFlat,
          .background = "BUTTONKEYBOARDTEXT",
          .value = builder::text(rgba(255, 255, 255, 0), kTextFont, SPlace{0, 6, 1, 0, true})};
}
constexpr std::array<SAspect, 2> kTextField{{fieldFace(eNormal), fieldFace(eSelected)}};
constexpr std::array<SAspect, 2> kBackSpace{
    {{.state = eNormal, .drawMode = eFlat, .background = "BUTTONKEYBOARDNORMAL", .foreground = "BACKSPACE"},
     {.state = eSelected, .drawMode = eFlat, .background = "BUTTONKEYBOARDNORMAL", .foreground = "BACKSPACE"}}};
constexpr std::array<SAspect, 2> kPageButton{{labelledFace(eNormal, "BUTTONNORMAL"), labelledFace(eSelected, "BUTTONSEL2")}};

}  // namespace

const builder::SLook kRootLook{"root", kRoot};
const builder::SLook kPlainLook{"plain", kPlain};
const builder::SLook kMessageLook{"message", kMessage};
const builder::SLook kOnLook{"ON", kOn};
const builder::SLook kOffLook{"OFF", kOff};
const builder::SLook kFullScreenCardLook{"full-screen card", kFullScreenCard};
const builder::SLook kFullScreenMessageLook{"full-screen message", kFullScreenMessage};
const builder::SLook kOkLook{"OK", kOk};
const builder::SLook kCancelLook{"cancel", kCancel};
const builder::SLook kDeckLook{"deck", kDeck};
const builder::SLook kSpaceLook{"space", kSpace};
const builder::SLook kTextFieldLook{"text field", kTextField};
const builder::SLook kBackSpaceLook{"backspace", kBackSpace};
const builder::SLook kPageButtonLook{"page button", kPageButton};

builder::SWidget cardPanel(std::int32_t kind) {
  return {.kind = builder::EWidget::ePanel,
          .width = 480,
          .height = 272,
          .look = &kPlainLook,
          .value = static_cast<float>(kind),
          .options = builder::eContainer};
}

builder::SWidget confirmButton(std::int16_t x, bool ok) {
  return {.kind = builder::EWidget::eButton,
          .x = x,
          .y = kButtonTop,
          .width = 70,
          .height = 50,
          .look = ok ? &kOkLook : &kCancelLook,
          .help = ok ? "w0315" : "w0266",
          .action = ok ? eConfirmOk : eConfirmCancel};
}

void appendKeyboardControls(std::vector<builder::SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  using builder::EWidget;
  here.add({.kind = EWidget::eButton,
            .x = 13,
            .y = 4,
            .width = 403,
            .height = kKeyHeight,
            .look = &kTextFieldLook,
            .model = eTextModel,
            .help = "w4962",
            .action = eClear});
  here.add({.kind = EWidget::eButton,
            .x = 421,
            .y = 4,
            .width = kKeyWidth,
            .height = kKeyHeight,
            .look = &kBackSpaceLook,
            .help = "w4963",
            .action = eBackSpace,
            .options = builder::eRepeat});
  for (const bool ok : {true, false}) {
    builder::SWidget button = confirmButton(ok ? 339 : 410, ok);
    button.y = kPageListTop;
    here.add(button);
  }
}

void appendPageList(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t key,
                    std::span<const char* const> labels, std::span<const char* const> help) {
  const builder::CRows here(rows, depth);
  here.add({.kind = builder::EWidget::eList,
            .x = kPageListLeft,
            .y = kPageListTop,
            .width = 329,
            .height = 52,
            .look = &kDeckLook,
            .options = builder::eContainer,
            .scrollStep = 1,
            .key = key});
  for (std::size_t page = 0; page < labels.size(); ++page) {
    here.in(1).add({.kind = builder::EWidget::eButton,
                    .x = static_cast<std::int16_t>(kPageButtonStep * static_cast<int>(page)),
                    .width = 50,
                    .height = 50,
                    .look = &kPageButtonLook,
                    .help = help[page],
                    .text = labels[page]});
  }
}

}  // namespace UICMirel1::msgbox
