// The initial user setup: the message box's card (kind 10) that the UI main
// application opens at the first start, in two pages. On the language page
// the user touches a language in a list of four rows (the scroll buttons at
// the right move it by four) or goes on with the next-page button; on the
// theme page a tile of a grid of twelve (moved by twelve), and closes the box
// with the button at the bottom right, which answers 1. Both lists work on
// the UI utilities' language and theme models, which apply a choice at once;
// leaving the language page and closing the box each send a request to save
// the parameter settings, so that the choices are kept. There is no way back
// to the language page.
//
// The page actions and the lists' scroll controls are bound once the whole
// window is built (`bindSetup`): the language rows and the next-page button
// show the theme page, each list takes the upper button as its way back and
// the lower one as its way forward.
//
// Threads: the screen window thread, where the window builds its tree.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::msgbox {

inline constexpr std::int32_t kSetupKind = 10;
inline constexpr std::int32_t kLanguageRows = 4;
inline constexpr std::int32_t kThemeRows = 12;
// The language list's place on the screen, its rows' height and step.
inline constexpr std::int16_t kLanguageListLeft = 18;
inline constexpr std::int16_t kLanguageListTop = 12;
inline constexpr std::int16_t kLanguageRowStep = 48;
// The theme list's place on the screen; its tiles are 70 x 70, four in a
// row, 80 pixels apart, the rows 78 pixels apart.
inline constexpr std::int16_t kThemeListLeft = 79;
inline constexpr std::int16_t kThemeListTop = 20;
inline constexpr std::int16_t kThemeColumnStep = 80;
inline constexpr std::int16_t kThemeRowStep = 78;

// The keys of the widgets bound once all cards are built.
enum ESetupKey : std::int32_t {
  eSetupPageDeck = 201,
  eLanguageList,
  eLanguageBack,
  eLanguageForward,
  eLanguageNextPage,
  eThemeList,
  eThemeBack,
  eThemeForward,
  // The language rows, one key each from here.
  eLanguageRow,
};

// Appends the rows of the setup card (of widget value 10) at the depth of a
// card.
void appendSetup(std::vector<builder::SWidget>& rows, std::uint8_t cardDepth);
// The closing bindings of the built card: the page action of every language
// row, the language list's scroll controls, the next-page button's page
// action and the theme list's scroll controls, in this order.
void bindSetup(const builder::CWindowBuilder& built);

}  // namespace UICMirel1::msgbox
