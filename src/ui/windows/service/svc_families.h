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
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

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
  return {{{.state = 0,
            .drawMode = 2,
            .fill = kTitleBlue,
            .label = builder::text(kBlack, 4, {1, 0, 1, 0, true}, title)}}};
}

// A button of the main menu: yellow with its chapter's picture centred and
// its digit blue at the left; selected, framed grey with the digit black
// and centred. One chapter shows its picture in front of the label.
constexpr std::array<builder::SAspect, 2> chapterButton(const char* digit, const char* picture,
                                                        bool inFront = false) {
  builder::SAspect normal{.state = 0,
                          .drawMode = 4,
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
           {.state = 2, .drawMode = 6, .frame = kGrey, .label = builder::text(kBlack, 3, kCentre, digit)}}};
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
  builder::SAspect normal{.state = 0,
                          .drawMode = 4,
                          .fill = kYellow,
                          .label = builder::text(kMenuBlue, 4, {0, tile.letterOffset, 0, 0, true}, tile.letter)};
  if (tile.picture != nullptr) {
    normal.background = tile.picture;
    normal.backgroundAt = tile.pictureAt;
  }
  made.rows[made.count++] = normal;
  made.rows[made.count++] = {.state = 2,
                             .drawMode = 6,
                             .frame = tile.selectedFrame,
                             .label = builder::text(kBlack, 3, kCentre, tile.letter)};
  if (tile.pressed) {
    made.rows[made.count++] = {.state = 4, .drawMode = 4, .label = builder::text(kBlack, 3, kCentre, tile.letter)};
  }
  return made;
}

// A row of a readout: framed grey, its label at the left and the model's
// text after it, both black.
constexpr std::array<builder::SAspect, 1> valueRow(const char* label) {
  return {{{.state = 0,
            .drawMode = 7,
            .frame = kGrey,
            .label = builder::text(kBlack, 3, {0, 7, 1, 0, true}, label),
            .value = builder::text(kBlack, 3, {0, 15, 1, 0, true})}}};
}

// A button that is its picture: selected, filled cyan; `keepPicture` shows
// the picture on the cyan too.
constexpr std::array<builder::SAspect, 2> iconButton(const char* picture, bool keepPicture) {
  builder::SAspect selected{.state = 2, .drawMode = 6, .fill = kCyan};
  if (keepPicture) {
    selected.background = picture;
    selected.backgroundAt = kCentre;
  }
  return {{{.state = 0, .drawMode = 4, .background = picture, .backgroundAt = kCentre}, selected}};
}

// A silver button of an arrow: selected, pale cyan; disabled (and, where
// `selectedDisabled`, selected and disabled) the state derived from the one
// before it with its arrow replaced by the disabled one, so the rows stay in
// this order.
constexpr TAspects<4> arrowButton(const char* enabled, const char* disabled, bool selectedDisabled) {
  TAspects<4> made;
  made.rows[made.count++] = {.state = 0, .drawMode = 4, .fill = kSilver, .foreground = enabled, .foregroundAt = kCentre};
  made.rows[made.count++] = {.state = 1, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentre};
  made.rows[made.count++] = {.state = 2, .drawMode = 6, .fill = kPaleCyan, .foreground = enabled, .foregroundAt = kCentre};
  if (selectedDisabled) {
    made.rows[made.count++] = {.state = 3, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = kCentre};
  }
  return made;
}

// A silver button that shows the memory stick at its left and what it does
// with it at its right; selected, pale cyan.
constexpr std::array<builder::SAspect, 2> stickButton(const char* what) {
  constexpr builder::SPlace kStickAt{0, 6, 1, 0, true};
  constexpr builder::SPlace kWhatAt{2, 9, 1, 0, false};
  return {{{.state = 0, .drawMode = 4, .fill = kSilver, .background = "MEMORYSTICK", .backgroundAt = kStickAt,
            .foreground = what, .foregroundAt = kWhatAt},
           {.state = 2, .drawMode = 6, .fill = kPaleCyan, .background = "MEMORYSTICK", .backgroundAt = kStickAt,
            .foreground = what, .foregroundAt = kWhatAt}}};
}

// A silver field of a person's data: its icon at the left, moving 8 pixels
// right when selected (pale cyan), the model's text blue after it.
constexpr std::array<builder::SAspect, 2> personField(const char* icon) {
  constexpr builder::SText kValue = builder::text(builder::rgba(0, 0, 255, 0), 3, {0, 15, 1, 0, true});
  return {{{.state = 0, .drawMode = 4, .fill = kSilver, .background = icon, .backgroundAt = {0, 7, 1, 0, true},
            .value = kValue},
           {.state = 2, .drawMode = 6, .fill = kPaleCyan, .background = icon, .backgroundAt = {0, 15, 1, 0, true},
            .value = kValue}}};
}

// A yellow button with a bold black text centred; selected, cyan with the
// text in the default font.
constexpr std::array<builder::SAspect, 2> textButton(const char* text) {
  return {{{.state = 0, .drawMode = 4, .fill = kYellow, .label = builder::text(kBlack, 4, {1, 0, 1, 0, true}, text)},
           {.state = 2, .drawMode = 6, .fill = kCyan, .label = builder::text(kBlack, 3, kCentre, text)}}};
}

}  // namespace UICMirel1::service
