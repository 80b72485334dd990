// The delete (kind 7) and overwrite (kind 11) confirmations: the message
// box's cards that ask before a stored entry goes or is written over. The
// message panel shows the entry's thumbnail (the box is opened on the entry's
// thumbnail parameter) with the entry's name in blue, and over it a short
// animation loops while the card is shown: an arrow that moves into a trash
// can whose lid drops (two frames, 1 s each), or a pencil that writes its way
// across the picture (six frames, 0.4 s each). Cancel and OK as on a plain
// message card; neither hands any text over.
//
// An animation is a card deck that steps through its frames on its own
// timer, from the first frame at each show to the hide; a part of one frame
// slides toward its counterpart of the same id on the next frame meanwhile,
// so the arrow, the lid and the pencil move rather than jump.
//
// Threads: the screen window thread, where the window builds its tree.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::msgbox {

inline constexpr std::int32_t kDeleteKind = 7;
inline constexpr std::int32_t kOverwriteKind = 11;
// The message panel's place on the screen and the animations' places in it.
inline constexpr std::int16_t kPictureLeft = 21;
inline constexpr std::int16_t kPictureTop = 14;
inline constexpr std::int16_t kDeleteAnimationX = 141;
inline constexpr std::int16_t kDeleteAnimationY = 102;
inline constexpr std::int16_t kOverwriteAnimationX = 72;
inline constexpr std::int16_t kOverwriteAnimationY = 40;
// The frames' periods in ticks of 50 ms.
inline constexpr std::int32_t kDeletePeriod = 20;
inline constexpr std::int32_t kOverwritePeriod = 8;

// A part's place on its frame.
struct SFramePlace {
  std::int16_t x;
  std::int16_t y;
};
// The delete animation's arrow and lid, frame by frame (the trash can
// stays).
inline constexpr std::array<SFramePlace, 2> kArrowPlaces{{{12, 18}, {60, 18}}};
inline constexpr std::array<SFramePlace, 2> kLidPlaces{{{50, 0}, {50, 11}}};
// The overwrite animation's pencil, frame by frame.
inline constexpr std::array<SFramePlace, 6> kPencilPlaces{
    {{0, 54}, {54, 0}, {45, 45}, {124, 0}, {100, 38}, {188, 0}}};

// Appends the rows of the card of kind 7 or 11 at the depth of a card.
void appendConfirmation(std::vector<builder::SWidget>& rows, std::uint8_t cardDepth, std::int32_t kind);

}  // namespace UICMirel1::msgbox
