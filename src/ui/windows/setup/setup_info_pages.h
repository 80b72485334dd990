// The machine information pages, card 5 of the setup deck: a deck of four
// pages leafed through with the previous and next buttons of each page's
// bar, the page shown last shown again when the card is opened again while
// the window stays built.
//
// - The languages: the installed languages, four rows at a time, the
//   current one selected; a row makes its language the current one and
//   saves the settings.
// - The machine information: the versions, the memory sizes and the stitch
//   counters, each a label and the parameter's value.
// - The dealer data: four text lines, each edited on the keyboard when
//   touched.
// - The log: a snapshot of the trace log taken each time the page shows,
//   its list shown only while the welcome text is the hidden-mode word; the
//   LOG button writes the snapshot to the memory stick in any case.
//
// The back button of every page saves the settings and returns to the
// setup menu. The card asks for no sub mode of its own.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::setup {

enum EInfoPage : std::int32_t { eLanguagesPage, eMachinePage, eDealerPage, eLogPage };

// Rows of the lists and the rows a scroll button moves them by.
inline constexpr std::int32_t kLanguageRows = 4;
inline constexpr std::int32_t kLogRows = 6;

// Card 5 at the depth of the setup deck's cards.
void appendInfoPages(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::setup
