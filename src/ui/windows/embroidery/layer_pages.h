// The layer pages of the embroidery window.
//
// Page 13, shown when a colour layer is finished, is a bare page with the
// one centred line "Same as StitchOutStopped" (as the window is given; the
// stitch-out page's controls are not repeated on it).
//
// Page 30, the colour layers: the design in stop-layer mode at the left
// (showing the page turns the mode on; a touch on the design selects the
// stitch nearest to it), the stop layers five at a time in a list beside it
// (each row the layer's colour, its number and its thread; a touch selects
// the layer), the two arrows that scroll the list by five, the two that
// step to the previous and the next layer without wrapping and, between
// them, the picture of the selected layer's kind; at the right the thread
// chart page (22), the folder page (31), edit, the number of layers and the
// stitch-out. No state of the embroidery control shows it: the colour-layer
// buttons of the other pages set the control's page to 30.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::embroidery {

enum class ELayerLook : std::uint8_t {
  LAYER_FINISHED,
  TABCOLOR,
  EDIT,
  STITCH_OUT,
  THREAD_CHART,
  DESIGN,
  LAYER,
  KIND_CRYSTAL_SS6,
};

const builder::SLook& layerLook(ELayerLook look);
std::span<const builder::SLook> layerLooks();

inline constexpr std::int32_t kLayerFinishedPage = 13;
inline constexpr std::int32_t kLayersPage = 30;
// The key of the colour layers' list.
inline constexpr std::int32_t kLayerListKey = 300;

bool isLayerPage(std::int32_t page);
// The page's panel, a card of the main deck.
builder::SWidget layerPagePanel(std::int32_t page);
// The page's widgets below its panel, at the given depth.
void appendLayerPage(std::vector<builder::SWidget>& rows, std::uint8_t depth, std::int32_t page);

}  // namespace UICMirel1::embroidery
