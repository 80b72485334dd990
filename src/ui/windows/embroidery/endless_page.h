// The endless embroidery page, page 27 of the embroidery window (the
// control's state endlessPrepare): the selected design repeated in a
// column of copies down the hoop. Showing the page starts it afresh (no
// markers, no gap, no fit, the count that the hoop's height holds, also as
// the count's default). The count (1 to 80) and the gap (-300.0 to
// 300.0 mm, in 0.1 mm) change with their minus and plus buttons (repeating
// while held, stopping at the limits) and with knob 1 and knob 2 while the
// page shows; touching the count or the gap puts it back to its default.
// The fit switch scales the copies to fit the hoop; the eight marker
// buttons around the design's outline place endless markers at those link
// points. The preview shows the hoop filled with the copies; the hoop
// button shows the attached hoop and opens the hoop selection. OK places
// the copies and goes on; the escape adds none.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EEndlessLook : std::uint8_t {
  PLAIN,
  MINUS,
  PLUS,
  PREVIEW,
  RESET,
  COUNT,
  COUNT_KNOB,
  GAP_KNOB,
  GAP,
  HOOP_BUTTON,
  HOOP_DECK,
  HOOP_SMALL,
  HOOP_MIDDLE,
  HOOP_OVAL,
  HOOP_VASTRIM,
  HOOP_GRANDRIM,
  FIT,
  ESCAPE,
  OK,
  MARKER_FIELD,
  DESIGN,
  MARKER_CORNER,
  MARKER_RIGHT,
  MARKER_BOTTOM,
  MARKER_LEFT,
};

const builder::SLook& endlessLook(EEndlessLook look);
std::span<const builder::SLook> endlessLooks();

// The card value of the page and the preview's kit style.
inline constexpr std::int32_t kEndlessPage = 27;
inline constexpr std::uint32_t kEndlessPreviewStyle = 0x1000;

// The page's panel: the frame's plain screen of the page, given, with the
// page's help and the start of the fill each time it shows.
builder::SWidget endlessPagePanel(builder::SWidget panel);
// The page's widgets below its panel, at the given depth.
void appendEndlessPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
