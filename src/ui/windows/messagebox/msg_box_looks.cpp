#include "ui/windows/messagebox/msg_box_looks.h"

#include <array>

namespace UICMirel1::msgbox {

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

constexpr std::array<SAspect, 1> kRoot{{{.state = 0, .drawMode = 1, .background = "SWGBACKGROUND"}}};
constexpr std::array<SAspect, 1> kPlain{{{.state = 0, .drawMode = 1}}};
constexpr std::array<SAspect, 1> kMessage{{{.state = 0,
                                            .drawMode = 7,
                                            .fill = kMessageFill,
                                            .frame = kMessageFrame,
                                            .value = builder::text(kBlack, kTextFont, kTextCentred)}}};
constexpr SAspect switchAspect(const char* picture) {
  return {.state = 0,
          .drawMode = 7,
          .fill = kMessageFill,
          .frame = kMessageFrame,
          .background = picture,
          .backgroundAt = kSwitchPicture,
          .value = builder::text(kBlack, kTextFont, kSwitchText)};
}
constexpr std::array<SAspect, 1> kOn{{switchAspect("ON")}};
constexpr std::array<SAspect, 1> kOff{{switchAspect("OFF")}};
// Only the alpha byte is given: the fill starts see-through.
constexpr std::array<SAspect, 1> kFullScreenCard{{{.state = 0, .drawMode = 1, .fill = rgba(255, 255, 255, 0)}}};
constexpr std::array<SAspect, 1> kFullScreenMessage{
    {{.state = 0, .drawMode = 1, .value = builder::text(kBlack, kTextFont, kTextCentred)}}};
// A button's picture in the normal and the selected (held) state.
constexpr std::array<SAspect, 2> buttonFace(const char* picture) {
  return {{{.state = 0, .drawMode = 1, .background = picture}, {.state = 2, .drawMode = 1, .background = picture}}};
}
constexpr std::array<SAspect, 2> kOk = buttonFace("BUTTON_OK");
constexpr std::array<SAspect, 2> kCancel = buttonFace("BUTTON_CANCEL");
constexpr std::array<SAspect, 1> kDeck{{{.state = 0, .drawMode = 2}}};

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

}  // namespace UICMirel1::msgbox
