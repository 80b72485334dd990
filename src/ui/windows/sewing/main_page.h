// The main view of the sewing window beside the left information panel: the
// stitch selection region from x 253 with the category tabs at its right
// edge, the single/combination mode switch, the delete-pattern control
// (combination mode only) and the upper/lower-case toggle (alphabets only).
//
// The selection region follows the stitch category: the personal category
// shows the memory region (a menu to load, save and delete patterns and
// combinations, and the lists of stored patterns and folders), every other
// category the catalog region by the pattern selection type: the stitch
// grid (9 rows), the folder grid (6), the character grid (15) or the number
// keypad. Every grid is a list on the main catalog with its two scroll
// controls; the keypad types into the sewing control's text model, whose OK
// selects the pattern of that number.
//
// The tab deck behind the side strip shows the tab background of the open
// category, none for a category without a tab. The memory back deck lies
// over the personal tab: while the memory lists are shown it holds the
// directory-up control that returns to the menu; else it is not there at
// all, so a touch there opens the personal category.
//
// The case toggle sets the main catalog's filter as its buttons show
// (upper case first, then whichever was chosen last) and clears it as it is
// hidden; both buttons are visible only while the catalog holds a lower-case
// entry, so an alphabet without lower case shows no toggle and no filter.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::sewing {

// Appends the main view's controls right of the left panel and the info
// control, at the given depth (children of the main view).
void appendMainPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

// The stitch categories that have a tab, in the order of the side strip.
inline constexpr std::int32_t kPracticalCategory = 1;
inline constexpr std::int32_t kDecorativeCategory = 2;
inline constexpr std::int32_t kAlphabetCategory = 3;
inline constexpr std::int32_t kButtonholeCategory = 4;
inline constexpr std::int32_t kPersonalCategory = 6;
inline constexpr std::int32_t kByNumberCategory = 14;

// The pages the memory menus open.
inline constexpr std::int32_t kCombinationLoadPage = 2;
inline constexpr std::int32_t kCombinationDeletePage = 3;
inline constexpr std::int32_t kCombinationSavePage = 16;
inline constexpr std::int32_t kPatternSavePage = 17;
inline constexpr std::int32_t kPatternDeletePage = 18;

}  // namespace UICMirel1::sewing
