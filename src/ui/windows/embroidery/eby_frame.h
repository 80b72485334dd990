// The embroidery window's tree as the rows the window builder reads.
//
// Frame: the root panel with the window's background; the setup deck (the
// sub-application's setup-active model: 0 the embroidery screen, 1 the
// setup cover); in its first card's panel the tutorial deck (the tutorial
// model: 0 the pages, 1 the tutorial page); in its first card's panel the
// main deck on the embroidery control, which shows the page whose number
// (the panel's value) equals the control's value. The thirty pages are in
// the deck's card order, which is not their numbers' order (no page has
// the number 17 or 29): a value that no page carries leaves the deck empty,
// and the root's background shows.
//
// Every page has its widgets, each built by its page's file (the pages'
// headers name their numbers); some page panels carry a look of their own
// (the notices' and the position check's the dialog picture, the checks',
// the layer pages', the folder page's and the wait page's theirs). The
// tutorial page and the setup cover close the frame (tutorial_page.h).
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

// The page numbers of the main deck's cards, in card order.
inline constexpr std::array<std::int32_t, 30> kPageNumbers{0,  8,  9,  10, 11, 12, 14, 15, 1,  19,
                                                           2,  20, 21, 22, 16, 23, 7,  24, 5,  3,
                                                           28, 27, 25, 26, 18, 6,  13, 30, 31, 4};

// Keys of the frame's decks.
enum EFrameKey : std::int32_t {
  eSetupDeck = 1,
  eTutorialDeck,
  eMainDeck,
};

// Every row of the window, the root first.
std::vector<builder::SWidget> embroideryWindowRows();

}  // namespace UICMirel1::embroidery
