// The look families of the setup window: the records that many of its looks
// share, differing only in a picture, a text or a colour (a picture panel, a
// button alike in its normal and selected states, a tile of a frame and an
// icon, an arrow, a row of a label and a value). Each family makes the
// aspects of one look; a look of the window is an instance, kept as a
// constant beside its name.
//
// Threads: none; constant data.
#pragma once

#include <array>
#include <cstdint>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

using builder::kBlack;
using builder::kCentred;
using builder::kWhite;
using builder::SAspect;
using builder::SColour;
using builder::SPlace;
using enum builder::EDrawMode;
using enum builder::EWidgetState;

// The fonts by the kit's numbers.
inline constexpr std::int32_t kSmall = 1;
inline constexpr std::int32_t kMedium = 2;
inline constexpr std::int32_t kDefault = 3;
inline constexpr std::int32_t kBold = 4;

// White at a transparency (the colour's top byte).
constexpr SColour whiteAt(std::uint8_t transparency) { return builder::rgba(255, 255, 255, transparency); }
// The light cyan of the sunken states, as the kit stores both of its cyans.
inline constexpr SColour kLightCyan = builder::rgba(160, 240, 245, 0);
inline constexpr SColour kSilver = builder::rgba(192, 192, 192, 0);
inline constexpr SColour kBlue = builder::rgba(0, 0, 255, 0);
inline constexpr SColour kGreen = builder::rgba(0, 255, 0, 0);
inline constexpr SColour kDarkGreen = builder::rgba(0, 128, 0, 0);
inline constexpr SColour kRed = builder::rgba(255, 0, 0, 0);
inline constexpr SColour kGrey = builder::rgba(128, 128, 128, 0);

// Placements: at the left or right edge with an offset, centred from top
// to bottom; `shrink` leaves the next item of the look the area beside it.
constexpr SPlace leftBy(std::int16_t offset, bool shrink = false) { return {0, offset, 1, 0, shrink}; }
constexpr SPlace rightBy(std::int16_t offset, bool shrink = false) { return {2, offset, 1, 0, shrink}; }
inline constexpr SPlace kLeft = leftBy(0);
inline constexpr SPlace kTop{1, 0, 0, 0, false};

// A panel that is its picture: the normal state only.
constexpr std::array<SAspect, 1> picturePanel(const char* picture, SPlace at = kCentred,
                                              std::int32_t drawMode = eFlat) {
  return {{{.state = eNormal, .drawMode = drawMode, .background = picture, .backgroundAt = at}}};
}

// The normal and the selected state alike.
constexpr std::array<SAspect, 2> alike(SAspect look) {
  SAspect normal = look;
  normal.state = eNormal;
  SAspect selected = look;
  selected.state = eSelected;
  return {{normal, selected}};
}

// A button that is its picture in both states.
constexpr std::array<SAspect, 2> pictureButton(const char* picture) {
  return alike({.drawMode = eFlat, .background = picture, .backgroundAt = kCentred});
}

// A tile: a frame picture behind and an icon in front, both centred, in
// each state its own; a null icon leaves the foreground alone, the empty
// name to the model's picture.
constexpr std::array<SAspect, 2> tile(const char* normalFrame, const char* normalIcon, const char* selectedFrame,
                                      const char* selectedIcon, std::int32_t drawMode = eFlat) {
  return {{{.state = eNormal, .drawMode = drawMode, .background = normalFrame, .backgroundAt = kCentred,
            .foreground = normalIcon, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = drawMode, .background = selectedFrame, .backgroundAt = kCentred,
            .foreground = selectedIcon, .foregroundAt = kCentred}}};
}
// A tile that looks the same selected.
constexpr std::array<SAspect, 2> sameTile(const char* frame, const char* icon, std::int32_t drawMode = eFlat) {
  return tile(frame, icon, frame, icon, drawMode);
}
// A switch on the small button frame: selected, the frame of the selected
// button.
constexpr std::array<SAspect, 2> toggle(const char* icon) { return tile("BUTTONNORMAL", icon, "BUTTONSEL", icon); }

// An arrow: the enabled arrow in the normal and selected states, the
// disabled one in the states derived from them, which keep their draw mode.
constexpr std::array<SAspect, 4> arrow(const char* enabled, const char* disabled) {
  return {{{.state = eNormal, .drawMode = eFlat, .foreground = enabled, .foregroundAt = kCentred},
           {.state = eDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .foreground = enabled, .foregroundAt = kCentred},
           {.state = eSelectedDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentred}}};
}
// The arrow of a value button: no arrow at all while its model says
// pressed.
constexpr std::array<SAspect, 5> valueArrow(const char* enabled, const char* disabled) {
  const std::array<SAspect, 4> states = arrow(enabled, disabled);
  return {{states[0], states[1], states[2], states[3], {.state = ePressed, .drawMode = eFlat}}};
}

// A label alone, a literal text.
constexpr std::array<SAspect, 1> caption(const char* label, SPlace at = kCentred, SColour colour = kBlack) {
  return {{{.state = eNormal, .drawMode = eFlat, .label = builder::text(colour, kBold, at, label)}}};
}

// The model's text at the left after a label at the left, framed; the
// translucent white ones on the machine's information page.
constexpr std::array<SAspect, 1> infoRow(const char* label, bool translucent) {
  SAspect row{.state = eNormal,
              .drawMode = eFramed,
              .label = builder::text(kBlack, kSmall, leftBy(6, true), label),
              .value = builder::text(kBlack, kMedium, leftBy(6))};
  if (translucent) {
    row.fill = whiteAt(204);
    row.frame = whiteAt(178);
  }
  return {{row}};
}

// A raised button of a translucent white face, alike in both states.
constexpr std::array<SAspect, 2> whiteFace(SAspect items) {
  items.drawMode = eRaised;
  items.fill = whiteAt(204);
  return alike(items);
}
// A white-faced delete button: the bin at the left, what it deletes after
// it, and the model's count blue at the right edge.
constexpr std::array<SAspect, 2> deleteButton(const char* what) {
  return whiteFace({.background = "DELETE", .backgroundAt = leftBy(5, true), .foreground = what,
                    .foregroundAt = leftBy(5), .value = builder::text(kBlue, kBold, rightBy(15))});
}
// The title of a delete page: the picture 50 pixels from the left edge and
// the model's text white from that edge.
constexpr std::array<SAspect, 1> deleteTitle(const char* picture) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = picture, .backgroundAt = leftBy(50),
            .value = builder::text(kWhite, kBold, kLeft)}}};
}

// A field of the dealer's data: its icon at the left and the model's text
// blue after it; raised white, sunken light cyan when selected.
constexpr std::array<SAspect, 2> dealerField(const char* icon) {
  constexpr builder::SText kValue = builder::text(kBlue, kDefault, leftBy(6));
  return {{{.state = eNormal, .drawMode = eRaised, .fill = whiteAt(204), .background = icon,
            .backgroundAt = leftBy(6, true), .value = kValue},
           {.state = eSelected, .drawMode = eSunken, .fill = kLightCyan, .background = icon,
            .backgroundAt = leftBy(6, true), .value = kValue}}};
}

// A raised button of a fill with its picture; selected, sunken light cyan
// without it.
constexpr std::array<SAspect, 2> greyButton(SColour fill, const char* picture) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = fill, .background = picture, .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eSunken, .fill = kLightCyan}}};
}

// A pink scroll button: disabled, the state derived from the normal one
// with the disabled arrow; selected, sunken light cyan.
constexpr std::array<SAspect, 3> pinkScroll(const char* enabled, const char* disabled) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = builder::rgba(255, 153, 187, 0), .foreground = enabled,
            .foregroundAt = kCentred},
           {.state = eDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eSunken, .fill = kLightCyan, .foreground = enabled, .foregroundAt = kCentred}}};
}

// A rounded translucent white panel with what the look adds.
constexpr SAspect rounded(SAspect items) {
  items.drawMode = eCutCorners;
  if (!items.fill.set) items.fill = whiteAt(204);
  if (!items.frame.set) items.frame = whiteAt(153);
  return items;
}
constexpr std::array<SAspect, 1> roundedPanel(SAspect items = {}) { return {{rounded(items)}}; }

// A block of colour: framed in a fill (and a frame).
constexpr std::array<SAspect, 1> block(SColour fill, SColour frame = {}, std::int32_t drawMode = eFramed) {
  return {{{.state = eNormal, .drawMode = drawMode, .fill = fill, .frame = frame}}};
}

}  // namespace UICMirel1::setup
