// The row makers the setup window's page files share: a panel, a picture,
// a deck, a button and a button that opens a card, each a row of the window
// builder with its look of setup_looks.h, which the builder's row writer
// places in the tree; and the builder's names the page files write their
// rows with, taken into the package once.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/setup/setup_looks.h"

namespace UICMirel1::setup {

// The builder's names the page files write their rows with.
using builder::CRows;
using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SWidget;
using L = ESetupLook;

inline const builder::SLook* look(ESetupLook which) { return &setupLook(which); }

// The help page of every back button.
inline constexpr const char* kBackHelp = "w4861";

// A container at the rectangle, the whole screen by default.
inline builder::SWidget panel(ESetupLook which, std::int16_t x = 0, std::int16_t y = 0,
                              std::uint16_t width = 480, std::uint16_t height = 272) {
  return {.kind = builder::EWidget::ePanel, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .options = builder::eContainer};
}
// A picture that holds no widget.
inline builder::SWidget picture(ESetupLook which, std::int16_t x, std::int16_t y,
                                std::uint16_t width, std::uint16_t height, const char* help = nullptr) {
  return {.kind = builder::EWidget::ePanel, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .help = help};
}
// A deck that offers exactly the cards of its rows, the whole screen by
// default.
inline builder::SWidget deck(std::int32_t key, std::int32_t model = builder::kOwn,
                             std::int16_t x = 0, std::int16_t y = 0, std::uint16_t width = 480,
                             std::uint16_t height = 272) {
  return {.kind = builder::EWidget::eCardDeck, .x = x, .y = y, .width = width, .height = height,
          .look = look(ESetupLook::dressPlain), .model = model, .options = builder::eContainer,
          .cards = builder::kCountCards, .key = key};
}
inline builder::SWidget button(std::int16_t x, std::int16_t y, std::uint16_t width,
                               std::uint16_t height, ESetupLook which, const char* help) {
  return {.kind = builder::EWidget::eButton, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .help = help};
}
// A button that opens a card of a deck.
inline builder::SWidget opener(std::int16_t x, std::int16_t y, std::uint16_t width,
                               std::uint16_t height, ESetupLook which, const char* help, std::int32_t deckKey,
                               std::int32_t card) {
  builder::SWidget made = button(x, y, width, height, which, help);
  made.shows = {deckKey, card};
  return made;
}

}  // namespace UICMirel1::setup
