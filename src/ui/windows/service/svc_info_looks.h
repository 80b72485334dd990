// The looks of the service information pages of chapter "1 Service Info":
// the three tiles and the title of its menu that the chapter menus' table
// leaves out, the page that saves and loads the customer settings, the
// trace-log page, the dealer's and the customer's data and the machine's
// information. The window's build applies each once to a widget it has just
// made, before adding it.
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EInfoLook : std::uint8_t {
  // The menu's tiles "i", "g" and "e" and its title.
  SERVICE_INFO_I,
  SERVICE_INFO_G,
  SERVICE_INFO_E,
  SERVICE_INFO_TITLE,
  // "1g Save- Load Settings": its two buttons, the menu's tile "g" shown as
  // a panel, and its title.
  SAVE_SETTINGS,
  LOAD_SETTINGS,
  SAVE_LOAD_TILE,
  SAVE_LOAD_TITLE,
  // The trace log: a row of its list (orange selected, red pressed), the
  // scroll buttons, and the button that stores the log on the memory stick
  // (its store picture the red-keyed entry).
  TRACE_ROW,
  TRACE_SCROLL_UP,
  TRACE_SCROLL_DOWN,
  TRACE_TO_STICK,
  // The dealer's and the customer's pages: the dealer title, the chapter's
  // icon, the button that loads the data from the stick, the four fields,
  // the customer title and the language reset.
  DEALER_TITLE,
  PERSON_ICON,
  DEALER_FROM_STICK,
  FIRST_NAME,
  LAST_NAME,
  TELEPHONE,
  MOBILE,
  CUSTOMER_TITLE,
  RESET_LANGUAGE,
  // "1a) Information": its title and the language row.
  INFORMATION_TITLE,
  LANGUAGE_ROW,
};

const builder::SLook& infoLook(EInfoLook look);
// Every look of these pages, in the order of `EInfoLook`.
std::span<const builder::SLook> infoLooks();

}  // namespace UICMirel1::service
