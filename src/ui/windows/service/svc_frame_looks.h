// The looks of the service window's frame, its main menu "Service - Program"
// and the looks many of its pages share, as records read by the window
// builder's look function (`builder::applyLook`). The window's build applies
// each once to a widget it has just made, before adding it. Every look takes
// its pictures from the window's table (svc_pictures.h).
//
// The decks the looks name: the outer deck on the top panel (the window's
// main deck, which shows the menus or the test pages) and the main deck that
// is its first card (the window's menu deck, which holds the main menu and
// the chapter pages).
//
// Threads: none of their own; applied on the screen window thread.
#pragma once

#include <cstdint>
#include <span>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

enum class EFrameLook : std::uint8_t {
  // The window's top panel (and two grey panels of the pages): silver.
  TOP_PANEL,
  // Draw mode 1 and nothing else: the plain decks, lists and panels that
  // only hold others.
  PLAIN,
  // A yellow tile without label or picture, for the empty cells of the menus.
  EMPTY_TILE,
  // The main menu's title "Service - Program".
  MENU_TITLE,
  // The seven chapter buttons of the main menu, by digit.
  CHAPTER_1,
  CHAPTER_2,
  CHAPTER_3,
  CHAPTER_4,
  CHAPTER_5,
  CHAPTER_6,
  CHAPTER_7,
  // The escape button: selected, cyan without its picture; and the one that
  // keeps its picture on the cyan.
  ESCAPE,
  ESCAPE_KEEPING_PICTURE,
  // The page buttons, silver: back to the earlier page, on to the next one;
  // disabled, the disabled picture of their way.
  PREVIOUS_PAGE,
  NEXT_PAGE,
  // The deck of a chapter (and a card of one): red while pressed.
  CHAPTER_DECK,
  // The menu panel of a chapter that holds its tiles: yellow while selected,
  // red while pressed.
  CHAPTER_MENU,
  // The "OK" button (selected, cyan without its picture), and the "OK" and
  // escape buttons that show their model's text over their picture (and on
  // the cyan, bold, when selected).
  OK,
  OK_WITH_TEXT,
  ESCAPE_WITH_TEXT,
  // The bottom status line of a page (a panel or a status deck) and the
  // bottom message line, each its model's text centred, the message bold.
  STATUS_PANEL,
  MESSAGE_LINE,
};

const builder::SLook& frameLook(EFrameLook look);
// Every frame look, in the order of `EFrameLook`.
std::span<const builder::SLook> frameLooks();

}  // namespace UICMirel1::service
