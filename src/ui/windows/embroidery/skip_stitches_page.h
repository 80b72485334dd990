// The skip-stitches page, page 23 of the embroidery window (the control's
// state skippingStitches, which the stitch-out page's skip button leads
// to): the stitch to go on with moved forwards or back before the
// embroidery goes on. Knob 1 skips in small steps (96 a turn) and knob 2 in
// large ones (5000 a turn), a movement of up to 10 stitches either way
// being one stitch; touching a stitch in either view of the design (the
// whole design and a closer one) selects it; the number button asks for a
// stitch number on the number pad. Two bars show the stitch reached in the
// design and in its colour layer (the latter in the layer's colour); the
// button under the knob picture shows the stitches skipped and takes the
// skip back. The escape at the left returns to the stitch-out page.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class ESkipStitchesLook : std::uint8_t {
  DIALOG,
  DESIGN_BAR,
  LAYER_BAR,
  VIEW,
  BY_NUMBER,
  ESCAPE,
  SKIPPED,
  KNOB,
};

const builder::SLook& skipStitchesLook(ESkipStitchesLook look);
std::span<const builder::SLook> skipStitchesLooks();

// The card value of the page; the view flags of its two views.
inline constexpr std::int32_t kSkipStitchesPage = 23;
inline constexpr std::uint32_t kSkipWholeView = 0x1E00;
inline constexpr std::uint32_t kSkipCloseView = 0x0E00;
// The stitches a turn of knob 1 and of knob 2 skips.
inline constexpr float kSkipSmallPerTurn = 96.0f;
inline constexpr float kSkipLargePerTurn = 5000.0f;

// The page's panel: the frame's plain screen of the page, given, in the
// dialog's look and with the page's help.
builder::SWidget skipStitchesPagePanel(builder::SWidget panel);
// The page's widgets below its panel, at the given depth.
void appendSkipStitchesPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
