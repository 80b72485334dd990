// The look families of the service window: the records that many of its
// looks share, differing only in a text, a picture or one or two settings
// (title bar, chapter button, menu tile, value row, icon button). Each
// family is a function that makes the aspects of one look; a look of the
// window is an instance, kept as a constant beside its name.
//
// Threads: none; constant data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

inline constexpr builder::SPlace kCentre = builder::kCentred;
inline constexpr builder::SColour kYellow = builder::rgba(255, 255, 0, 0);
inline constexpr builder::SColour kGrey = builder::rgba(128, 128, 128, 0);
inline constexpr builder::SColour kCyan = builder::rgba(0, 255, 255, 0);
inline constexpr builder::SColour kPaleCyan = builder::rgba(128, 255, 255, 0);
inline constexpr builder::SColour kSilver = builder::rgba(192, 192, 192, 0);
using builder::kBlack;
inline constexpr builder::SColour kRedFill = builder::rgba(255, 0, 0, 0);
// The blue of the digits and letters of the menus.
inline constexpr builder::SColour kMenuBlue = builder::rgba(34, 106, 255, 0);
inline constexpr builder::SColour kTitleBlue = builder::rgba(102, 153, 255, 0);
inline constexpr builder::SColour kPaleYellow = builder::rgba(255, 255, 128, 0);
inline constexpr builder::SColour kGreen = builder::rgba(0, 255, 0, 0);
inline constexpr builder::SColour kBlue = builder::rgba(0, 0, 255, 0);
inline constexpr builder::SColour kDarkGreen = builder::rgba(0, 128, 0, 0);
using builder::kWhite;
// The places of centred texts: shrinking the area left for the next text,
// and not.
inline constexpr builder::SPlace kCentreShrinking{1, 0, 1, 0, true};
// A picture at the right edge, centred from top to bottom.
inline constexpr builder::SPlace kAtRight{2, 0, 1, 0, false};
// A page's letter in the top left corner of its tile.
inline constexpr builder::SPlace kLetterAt{0, 7, 0, 0, true};

// Up to `N` aspects of which the first `count` are the look's.
template <std::size_t N>
struct TAspects {
  std::array<builder::SAspect, N> rows{};
  std::size_t count = 0;

  constexpr std::span<const builder::SAspect> span() const { return {rows.data(), count}; }
};

// The page's title: state 0 only, a blue bar with the black bold title
// centred.
constexpr std::array<builder::SAspect, 1> titleBar(const char* title) {
  return {{{.state = eNormal,
            .drawMode = eFramed,
            .fill = kTitleBlue,
            .label = builder::text(kBlack, 4, {1, 0, 1, 0, true}, title)}}};
}

// A button of the main menu: yellow with its chapter's picture centred and
// its digit blue at the left; selected, framed grey with the digit black
// and centred. One chapter shows its picture in front of the label.
constexpr std::array<builder::SAspect, 2> chapterButton(const char* digit, const char* picture,
                                                        bool inFront = false) {
  builder::SAspect normal{.state = eNormal,
                          .drawMode = eRaised,
                          .fill = kYellow,
                          .label = builder::text(kMenuBlue, 4, {0, 7, 1, 0, true}, digit)};
  if (inFront) {
    normal.foreground = picture;
    normal.foregroundAt = kCentre;
  } else {
    normal.background = picture;
    normal.backgroundAt = kCentre;
  }
  return {{normal,
           {.state = eSelected, .drawMode = eSunken, .frame = kGrey, .label = builder::text(kBlack, 3, kCentre, digit)}}};
}

// What varies between the lettered tiles of the chapter menus.
struct STile {
  const char* letter = nullptr;
  // None: the tile shows only its letter.
  const char* picture = nullptr;
  builder::SPlace pictureAt = kCentre;
  // The frame of the selected state; unset: none.
  builder::SColour selectedFrame{};
  // The pressed state set too.
  bool pressed = false;
  // The letter's distance from the left edge.
  std::int16_t letterOffset = 7;
};

// A lettered tile: yellow with its picture and its letter blue in the top
// left corner; selected (and pressed, where set) the letter black and
// centred.
constexpr TAspects<3> menuTile(const STile& tile) {
  TAspects<3> made;
  builder::SAspect normal{.state = eNormal,
                          .drawMode = eRaised,
                          .fill = kYellow,
                          .label = builder::text(kMenuBlue, 4, {0, tile.letterOffset, 0, 0, true}, tile.letter)};
  if (tile.picture != nullptr) {
    normal.background = tile.picture;
    normal.backgroundAt = tile.pictureAt;
  }
  made.rows[made.count++] = normal;
  made.rows[made.count++] = {.state = eSelected,
                             .drawMode = eSunken,
                             .frame = tile.selectedFrame,
                             .label = builder::text(kBlack, 3, kCentre, tile.letter)};
  if (tile.pressed) {
    made.rows[made.count++] = {.state = ePressed, .drawMode = eRaised, .label = builder::text(kBlack, 3, kCentre, tile.letter)};
  }
  return made;
}

// A row of a readout: framed grey, its label at the left and the model's
// text after it, both black.
constexpr std::array<builder::SAspect, 1> valueRow(const char* label) {
  return {{{.state = eNormal,
            .drawMode = eCutCorners,
            .frame = kGrey,
            .label = builder::text(kBlack, 3, {0, 7, 1, 0, true}, label),
            .value = builder::text(kBlack, 3, {0, 15, 1, 0, true})}}};
}

// A button that is its picture: selected, filled cyan; `keepPicture` shows
// the picture on the cyan too.
constexpr std::array<builder::SAspect, 2> iconButton(const char* picture, bool keepPicture) {
  builder::SAspect selected{.state = eSelected, .drawMode = eSunken, .fill = kCyan};
  if (keepPicture) {
    selected.background = picture;
    selected.backgroundAt = kCentre;
  }
  return {{{.state = eNormal, .drawMode = eRaised, .background = picture, .backgroundAt = kCentre}, selected}};
}

// A silver button of an arrow: selected, pale cyan; disabled (and, where
// `selectedDisabled`, selected and disabled) the state derived from the one
// before it with its arrow replaced by the disabled one, so the rows stay in
// this order.
constexpr TAspects<4> arrowButton(const char* enabled, const char* disabled, bool selectedDisabled) {
  TAspects<4> made;
  made.rows[made.count++] = {.state = eNormal, .drawMode = eRaised, .fill = kSilver, .foreground = enabled, .foregroundAt = kCentre};
  made.rows[made.count++] = {.state = eDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentre};
  made.rows[made.count++] = {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .foreground = enabled, .foregroundAt = kCentre};
  if (selectedDisabled) {
    made.rows[made.count++] = {.state = eSelectedDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentre};
  }
  return made;
}

// A silver button that shows the memory stick at its left and what it does
// with it at its right; selected, pale cyan.
constexpr std::array<builder::SAspect, 2> stickButton(const char* what) {
  constexpr builder::SPlace kStickAt{0, 6, 1, 0, true};
  constexpr builder::SPlace kWhatAt{2, 9, 1, 0, false};
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = "MEMORYSTICK", .backgroundAt = kStickAt,
            .foreground = what, .foregroundAt = kWhatAt},
           {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .background = "MEMORYSTICK", .backgroundAt = kStickAt,
            .foreground = what, .foregroundAt = kWhatAt}}};
}

// A silver field of a person's data: its icon at the left, moving 8 pixels
// right when selected (pale cyan), the model's text blue after it.
constexpr std::array<builder::SAspect, 2> personField(const char* icon) {
  constexpr builder::SText kValue = builder::text(builder::rgba(0, 0, 255, 0), 3, {0, 15, 1, 0, true});
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = icon, .backgroundAt = {0, 7, 1, 0, true},
            .value = kValue},
           {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .background = icon, .backgroundAt = {0, 15, 1, 0, true},
            .value = kValue}}};
}

// A yellow button with a bold black text centred; selected, cyan with the
// text in the default font.
constexpr std::array<builder::SAspect, 2> textButton(const char* text) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .label = builder::text(kBlack, 4, {1, 0, 1, 0, true}, text)},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .label = builder::text(kBlack, 3, kCentre, text)}}};
}

// A page's icon: a menu tile's normal state drawn flat (draw mode 2), its
// picture and its letter; `pressed` adds the pressed state with the letter
// black and centred.
constexpr TAspects<2> pageIcon(const char* letter, const char* picture, builder::SPlace pictureAt = kCentre,
                               bool pressed = false) {
  TAspects<2> made;
  made.rows[made.count++] = {.state = eNormal, .drawMode = eFramed, .fill = kYellow, .background = picture,
                             .backgroundAt = pictureAt, .label = builder::text(kMenuBlue, 4, kLetterAt, letter)};
  if (pressed) {
    made.rows[made.count++] = {.state = ePressed, .drawMode = eRaised, .label = builder::text(kBlack, 3, kCentre, letter)};
  }
  return made;
}

// What varies between the page icons on value buttons.
struct SIconButton {
  const char* letter = nullptr;
  const char* picture = nullptr;
  builder::SPlace pictureAt = kCentre;
  // The alpha byte of the selected cyan.
  std::uint8_t selectedAlpha = 0;
  // The pressed state set too: the letter and the model's value black and
  // centred, without fill or picture.
  bool pressed = false;
};

// A page's icon on a value button: yellow with its picture and its blue
// letter; selected, cyan with both kept.
constexpr TAspects<3> iconValueButton(const SIconButton& icon) {
  TAspects<3> made;
  const builder::SText letter = builder::text(kMenuBlue, 4, kLetterAt, icon.letter);
  made.rows[made.count++] = {.state = eNormal, .drawMode = eRaised, .fill = kYellow, .background = icon.picture,
                             .backgroundAt = icon.pictureAt, .label = letter};
  made.rows[made.count++] = {.state = eSelected, .drawMode = eSunken, .fill = builder::rgba(0, 255, 255, icon.selectedAlpha),
                             .background = icon.picture, .backgroundAt = icon.pictureAt, .label = letter};
  if (icon.pressed) {
    made.rows[made.count++] = {.state = ePressed, .drawMode = eRaised, .label = builder::text(kBlack, 3, kCentre, icon.letter),
                               .value = builder::text(kBlack, 3, kCentre)};
  }
  return made;
}

// A line of text alone, no fill: status, instruction and caption lines.
constexpr std::array<builder::SAspect, 1> textLine(const char* line, std::int32_t font, builder::SColour colour,
                                                   builder::SPlace at) {
  return {{{.state = eNormal, .drawMode = eFlat, .label = builder::text(colour, font, at, line)}}};
}

// A line of a status deck, bold at its right edge.
constexpr auto statusLine(const char* line, builder::SColour colour) {
  return textLine(line, 4, colour, {2, 10, 1, 0, true});
}

// A pale yellow box with its bold text centred: framed with cut corners
// (draw mode 7) or flat (2).
constexpr std::array<builder::SAspect, 1> captionBox(const char* caption, std::int32_t drawMode = eCutCorners) {
  return {{{.state = eNormal, .drawMode = drawMode, .fill = kPaleYellow,
            .label = builder::text(kBlack, 4, kCentreShrinking, caption)}}};
}

// A panel that is its picture.
constexpr std::array<builder::SAspect, 1> picturePanel(const char* picture, builder::SPlace at = kCentre) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = picture, .backgroundAt = at}}};
}

// A silver button of a picture in front; selected, pale cyan.
constexpr std::array<builder::SAspect, 2> silverButton(const char* picture) {
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .foreground = picture, .foregroundAt = kCentre},
           {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .foreground = picture, .foregroundAt = kCentre}}};
}

// A button with a bold text centred; selected, green with the text in the
// default font.
constexpr std::array<builder::SAspect, 2> greenWhenSelected(const char* caption, std::int32_t drawMode,
                                                            builder::SColour fill) {
  return {{{.state = eNormal, .drawMode = drawMode, .fill = fill, .label = builder::text(kBlack, 4, kCentreShrinking, caption)},
           {.state = eSelected, .drawMode = eSunken, .fill = kGreen, .label = builder::text(kBlack, 3, kCentre, caption)}}};
}

// A bar of a value with the model's value centred on it: framed; selected,
// filled and framed in one colour with the value in the default font.
constexpr std::array<builder::SAspect, 2> valueBar(builder::SColour frame, builder::SColour selected) {
  return {{{.state = eNormal, .drawMode = eFramed, .frame = frame, .value = builder::text(kBlack, 4, kCentreShrinking)},
           {.state = eSelected, .drawMode = eFramed, .fill = selected, .frame = selected, .value = builder::text(kBlack, 3, kCentre)}}};
}

// The thin bar under a value bar: nothing of its own; selected, pale cyan
// with a frame; pressed, pink with the model's value.
constexpr std::array<builder::SAspect, 3> markBar(builder::SColour selectedFrame) {
  return {{{.state = eNormal, .drawMode = eFramed},
           {.state = eSelected, .drawMode = eFramed, .fill = kPaleCyan, .frame = selectedFrame},
           {.state = ePressed, .drawMode = eFramed, .fill = builder::rgba(255, 128, 128, 0), .value = builder::text(kBlack, 3, kCentre)}}};
}

// A two-state signal: pale yellow with "OFF" at its left; selected, green
// with "ON". `keepFont`: the text stays bold and shrinking when selected.
constexpr std::array<builder::SAspect, 2> indicatorRow(const char* caption, bool keepFont = false) {
  constexpr builder::SPlace kSignAt{0, 6, 1, 0, true};
  const builder::SText normal = builder::text(kBlack, 4, kCentreShrinking, caption);
  return {{{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .foreground = "OFF", .foregroundAt = kSignAt, .label = normal},
           {.state = eSelected, .drawMode = eCutCorners, .fill = kGreen, .foreground = "ON", .foregroundAt = kSignAt,
            .label = keepFont ? normal : builder::text(kBlack, 3, kCentre, caption)}}};
}

// A field of the buttonhole calibration: pale yellow at alpha 2 with its name
// at the left; selected, green.
constexpr std::array<builder::SAspect, 2> calibrationField(const char* name) {
  constexpr builder::SPlace kNameAt{0, 4, 1, 0, true};
  return {{{.state = eNormal, .drawMode = eFramed, .fill = builder::rgba(255, 255, 128, 2), .label = builder::text(kBlack, 3, kNameAt, name)},
           {.state = eSelected, .drawMode = eFramed, .fill = kGreen, .label = builder::text(kBlack, 3, kNameAt, name)}}};
}

// A pale yellow row of a name and the model's value after it, blue at the
// right edge.
constexpr std::array<builder::SAspect, 1> readoutRow(const char* name) {
  return {{{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow, .label = builder::text(kBlack, 3, {0, 3, 1, 0, true}, name),
            .value = builder::text(kBlue, 3, {2, 4, 1, 0, true})}}};
}

}  // namespace UICMirel1::service
