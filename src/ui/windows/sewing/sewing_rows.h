// The sewing window's words for its rows, written as a tree through the
// builder's row writer: its looks, its rectangles and the containers, decks
// and placed widgets its pages are made of. Shared by every part of the
// window that appends rows (the left information panel, the pages).
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/sewing/sewing_looks.h"

namespace UICMirel1::sewing {

inline const builder::SLook* look(ELook which) { return &sewingLook(which); }

// A value button that repeats while held and stops at its limits.
inline constexpr auto kRepeatNoWrap = static_cast<std::uint16_t>(builder::eRepeat | builder::eNoWrap);

// Where a control lies; not there when it has no size.
struct SRect {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t w = 0;
  std::uint16_t h = 0;
  bool there() const noexcept { return w != 0; }
};

// The window's row writer, with its words for a plain container, a deck
// that counts its cards and a widget at a rectangle.
class CRows : public builder::CRowWriter<CRows> {
 public:
  using CRowWriter::CRowWriter;

  // A plain container of the given size at 0, 0.
  CRows container(std::uint16_t w, std::uint16_t h, ELook which = ELook::PLAIN, float value = 0.0f) const {
    return add({.kind = builder::EWidget::ePanel, .width = w, .height = h, .look = look(which), .value = value,
                .options = builder::eContainer});
  }
  // A deck on a model that counts its own cards.
  CRows deck(const SRect& r, std::int32_t model, std::int32_t mode = UIF::CUIFCardDeck::eByIndex) const {
    return add({.kind = builder::EWidget::eCardDeck, .x = r.x, .y = r.y, .width = r.w, .height = r.h,
                .look = look(ELook::PLAIN), .model = model, .options = builder::eContainer,
                .cards = builder::kCountCards, .selectionMode = mode});
  }
  // A widget at the rectangle; nothing when the rectangle is not there.
  CRows at(const SRect& r, builder::SWidget row) const {
    if (!r.there()) return in();
    row.x = r.x;
    row.y = r.y;
    row.width = r.w;
    row.height = r.h;
    return add(row);
  }
};

}  // namespace UICMirel1::sewing
