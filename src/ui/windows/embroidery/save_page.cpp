/*
 * Assembles the save page from the shared browser parts and adds one thing of its own, the tile
 * that stands for the designs in the hoop. The folder's entries are the rows of the list; the tile
 * lies in the same list but is kept out of its rows. The list and the arrows work together through
 * kSaveListKey.
 */
#include "ui/windows/embroidery/save_page.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/device_browser.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// The design's picture (the drawer's) a little below the tile's middle.
constexpr SPlace kDesignPicture{1, 0, 0, 11, false};
constexpr SText kDesignName = text(kBlack, 3, kCentred);

// clang-format off
constexpr std::array<SAspect, 2> kDESIGN_TILE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONEBYBIGSAVE", .backgroundAt = {0, 0, 0, 0, false}, .value = kDesignName},
    {.state = eSelected, .drawMode = eSunken, .fill = rgba(128, 255, 255, 0), .value = kDesignName}}};
// The normal and the pressed state show the design's picture from the model; the selected state
// puts the hourglass in its place.
constexpr std::array<SAspect, 3> kDESIGN{{{.state = eNormal, .drawMode = eFlat, .foreground = builder::kModelPicture, .foregroundAt = kDesignPicture, .value = kDesignName},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONEBYBIGSEL", .backgroundAt = kCentred, .foreground = "HOURGLASS_SMALL", .foregroundAt = kCentred, .value = kDesignName},
    {.state = ePressed, .drawMode = eCutCorners, .foreground = builder::kModelPicture, .foregroundAt = kDesignPicture, .value = kDesignName}}};
constexpr std::array<SAspect, 1> kSTORE = picture("STORE", {0, 0, 1, 0, true});
// clang-format on

const std::array<SLook, 3> kLooks{{
    {"DESIGN_TILE", kDESIGN_TILE, ebyPicture},
    {"DESIGN", kDESIGN, ebyPicture},
    {"STORE", kSTORE, ebyPicture},
}};

const SLook* look(ESaveLook which) { return &saveLook(which); }

// The designs' tile: the drawer's view flag of a tile, its view mode 1.
constexpr std::uint32_t kTileView = 0x0800;
constexpr float kTileViewMode = 1.0f;

}  // namespace

// The enumerator is the index, so kLooks and ESaveLook have to keep the same order.
const SLook& saveLook(ESaveLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> saveLooks() { return kLooks; }

void appendSavePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  appendFolderUp(rows, depth);
  appendDeviceTabs(rows, depth, 216);
  // Seven entries a step: the first place is the designs' tile.
  const builder::CRows list =
      appendBrowserList(rows, depth, 415, 208, static_cast<std::int32_t>(kBrowserTiles.size()) - 1, kSaveListKey);
  // Starts at 1, since place 0 belongs to the designs' tile. The rows made here have to agree in
  // number with the list's step, size() - 1: eight places give seven rows and a step of seven.
  for (std::size_t tile = 1; tile < kBrowserTiles.size(); ++tile) {
    appendBrowserTile(list, kBrowserTiles[tile], EBrowserLook::SAVE_TILE);
  }
  // Without eNotARow the tile would count as an entry of the folder and scroll with the others.
  // The button inside takes 100 of the tile's 112 pixels, and the STORE picture lies on the
  // button, not beside it.
  list.add({.kind = EWidget::ePanel, .width = 112, .height = 112, .look = look(ESaveLook::DESIGN_TILE),
            .help = "w0408", .options = builder::eContainer | builder::eNotARow})
      .add({.kind = EWidget::eButton, .width = 100, .height = 100, .look = look(ESaveLook::DESIGN), .model = eDrawer,
            .help = "w4745", .action = eSaveDesign, .value = kTileViewMode, .options = builder::eContainer,
            .kitStyle = kTileView})
      .add({.kind = EWidget::ePanel, .y = 1, .width = 53, .height = 50, .look = look(ESaveLook::STORE)});
  // Has to name the key given to the list; with another one the arrows would not scroll it.
  appendBrowserArrows(rows, depth, kSaveListKey);
  appendBrowserCancel(rows, depth, eEscape);
  appendStorageGauge(rows, depth, 373, EBrowserLook::GAUGE_BAR);
}

}  // namespace UICMirel1::embroidery
