// The stitch-out page, page 7 of the embroidery window: the page from which
// a design is embroidered. It holds a deck of its own whose first card is
// the page proper; the hoop button opens the hoop positioning and the
// security button the needle and stitch-plate card after it
// (hoop_positioning_pages.h); each time the page is shown the deck goes
// back to its first card.
//
// The first card shows the design in its hoop (the drawer's view), the
// attached hoop's picture on the hoop button, the stop layer stitched next
// with its number and kind (thread, a cutting tool, the paint pen or a
// crystal size) between the two layer arrows, the stitching times left for
// the whole design and for the layer, the bobbin fill level (blinking while
// the bobbin runs low), the presser foot, and the buttons of the
// stitch-out: edit, skip stitches, cut on trim, thread tension, monochrome
// (shown only while the design has more than one stop layer), the stop-layer
// and folder pages, and the start button in the lower right corner.
//
// The start button (OK) has exactly the stitch-out button's rectangle and
// is made after it, so it lies in front and takes the touch; its picture
// changes every second. The layer arrows stop at the first and the last
// layer and repeat while held. The presser-foot button opens the list of
// feet in place of the picture; a foot or the cancel button closes it.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EStitchOutLook : std::uint8_t {
  TABSTITCH,
  VIEW,
  EDIT,
  BOBBIN_LEVEL,
  SKIP_STITCHES,
  CUT_ON_TRIM,
  STITCH,
  THREAD_TENSION,
  HOOP_BUTTON,
  BARE_BUTTON,
  HOOP_SMALL,
  HOOP_MIDDLE,
  HOOP_OVAL,
  HOOP_VASTRIM,
  HOOP_GRANDRIM,
  STOP_LAYERS,
  LAYER_ROW,
  KIND_THREAD,
  KIND_CUTTING_TOOL_1,
  KIND_CUTTING_TOOL_2,
  KIND_CUTTING_TOOL_3,
  KIND_CUTTING_TOOL_4,
  KIND_PAINT_PEN,
  KIND_CRYSTAL_SS6,
  KIND_CRYSTAL_SS10,
  KIND_CRYSTAL_SS12,
  KIND_CRYSTAL_SS16,
  LAYER_BACK,
  LAYER_ON,
  START,
  STITCHING,
  MONOCHROME,
  FOLDER,
  TOTAL_TIME,
  LAYER_TIME,
  SECURITY,
  PRESSER_FOOT,
  FOOT_CALLOUT,
  FOOT_LIST,
  FOOT,
};

const builder::SLook& stitchOutLook(EStitchOutLook look);
std::span<const builder::SLook> stitchOutLooks();
// The picture of a stop layer's kind (thread, four cutting tools, the
// paint pen, four crystal sizes), kinds 0 to 9.
inline constexpr std::size_t kStopLayerKinds = 10;
const builder::SLook& stopLayerKindLook(std::size_t kind);

// The keys of the page's decks and of its stop-layer list.
inline constexpr std::int32_t kStitchOutDeckKey = 200;
inline constexpr std::int32_t kPresserFootDeckKey = 201;
// The card value of the page, and the view flags of its design view.
inline constexpr std::int32_t kStitchOutPage = 7;
inline constexpr std::uint32_t kStitchOutView = 0x1E00;

// A rectangle and a size of the rows below.
struct SPlaced {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  std::uint16_t height;
};
struct SSize {
  std::uint16_t width;
  std::uint16_t height;
};
// The ticks of 50 ms the low bobbin's level shows, and is gone.
inline constexpr std::int32_t kBobbinBlinkTicks = 15;
// The low bobbin, as the stitch-out and running pages show it: a deck on
// the bobbin-low model whose second card blinks the fill level (the deck
// of the blink of the given size), nothing while the bobbin is not low.
void appendBobbinWarning(std::vector<builder::SWidget>& rows, std::uint8_t depth, SPlaced deck, SSize blink);

// The page's widgets below its panel, at the given depth.
void appendStitchOutPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
