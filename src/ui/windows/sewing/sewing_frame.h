// The frame of the sewing window's tree, as the rows the window builder
// reads: the root panel with the window's background; over it the root deck
// (the sub-application's value model: 0 the screens, 1 the busy card with the
// hourglass), the tutorial deck (the sewing control's tutorial: 0 the pages,
// 1 the tutorial page: "sewing.htm" with its history, scrolled by both
// knobs, after a tick of the hourglass), the page deck with the twenty pages in card order
// (card 0 the main sewing page with the main page deck: 0 the main view,
// 1 the information page) and last the busy card.
//
// The main view carries the left information panel, the info control and
// the main page's controls (main_page.h); the information page is
// info_page.h's; the setting pages are setting_pages.h's, the combination
// and memory pages memory_pages.h's.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::sewing {

// The tutorial's first page, from the UI language archive.
inline constexpr const char* kTutorialPage = "sewing.htm";

// The pages of the page deck.
inline constexpr std::int32_t kPageCount = 20;

// Every row of the window, the root first.
std::vector<builder::SWidget> sewingWindowRows();

}  // namespace UICMirel1::sewing
