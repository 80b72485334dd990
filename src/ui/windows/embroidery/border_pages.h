// The two border embroidery pages of the embroidery window. Page 25 (the
// control's state borderEbyMoveFabric) asks to move the fabric on in the
// hoop: the designs in the hoop with an arrow that goes up and down every
// 20 ticks while the page shows, the attached hoop, the forward button (OK)
// and the escape-looking button that leaves the border embroidery. Page 26
// (borderEbyRefStart) places the next design against the one before: the
// designs whole and, closer, the view where a touch sets the reference end
// point; the nine reference points (the eight link points of the design's
// outline turned by a half turn and "Auto" in the middle), of which the one
// chosen shows selected; while a hoop is attached the design's position
// across and along, each a button back to 0, with knob 1 moving the design
// across and knob 2 along while they show; without a hoop the hoop's
// picture in their place and the knobs left as they were; the back button
// (Escape) and the OK-looking button that places the design.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class EBorderLook : std::uint8_t {
  PLAIN,
  FORWARD,
  LEAVE,
  VIEW,
  ARROW_DECK,
  ARROW_LOW,
  ARROW_HIGH,
  HOOP_DECK,
  HOOP_SMALL,
  HOOP_MIDDLE,
  HOOP_OVAL,
  HOOP_VASTRIM,
  HOOP_GRANDRIM,
  PLACE,
  ZOOM,
  BACK,
  REFERENCE_FIELD,
  REFERENCE_BOTTOM,
  REFERENCE_RIGHT,
  REFERENCE_LEFT,
  REFERENCE_TOP,
  REFERENCE_AUTO,
  POSITION_X,
  POSITION_Y,
  MOVE_HOOP,
  ARROW_RIGHT,
};

const builder::SLook& borderLook(EBorderLook look);
std::span<const builder::SLook> borderLooks();

// The card values of the pages and the kit styles of their design views.
inline constexpr std::int32_t kBorderMoveFabricPage = 25;
inline constexpr std::int32_t kBorderPlacePage = 26;
inline constexpr std::uint32_t kBorderFabricViewStyle = 0xB200;
inline constexpr std::uint32_t kBorderWholeViewStyle = 0xD200;
inline constexpr std::uint32_t kBorderZoomViewStyle = 0x2800;
// The ticks the arrow stays in one place.
inline constexpr std::int32_t kBorderArrowTicks = 20;

// Either page's panel: the frame's plain screen of the page, given, with the
// pages' help.
builder::SWidget borderPagePanel(builder::SWidget panel);
// The page's widgets below its panel, at the given depth.
void appendBorderMoveFabricPage(std::vector<builder::SWidget>& rows, std::uint8_t depth);
void appendBorderPlacePage(std::vector<builder::SWidget>& rows, std::uint8_t depth);

}  // namespace UICMirel1::embroidery
