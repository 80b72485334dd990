/*
 * Writes the rows of two pages, the design folder and the deletion of a stored design. The folder
 * page has few looks of its own and borrows the rest from the layer and stitch-out pages, so a
 * change to those looks shows here too. The deletion page is put together from the shared parts of
 * the device browser, which are tied to each other by one list key.
 */
#include "ui/windows/embroidery/folder_pages.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/device_browser.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/layer_pages.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// A large button's picture, pressed or not.
constexpr std::array<SAspect, 2> largeButton(const char* name) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = name, .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = name, .backgroundAt = kCentred}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kTABFOLDER{{{.state = eNormal, .drawMode = eFlat, .background = "EBYTABFOLDER", .backgroundAt = {2, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 2> kNEW_DESIGN = largeButton("BUTTONFOLDERLOADEBYNEW");
constexpr std::array<SAspect, 2> kSAVE_DESIGN = largeButton("BUTTONFOLDERSAVE");
constexpr std::array<SAspect, 2> kDELETE_DESIGN = largeButton("BUTTONFOLDERDELETE");
// clang-format on

const std::array<SLook, 4> kLooks{{
    {"TABFOLDER", kTABFOLDER, ebyPicture},
    {"NEW_DESIGN", kNEW_DESIGN, ebyPicture},
    {"SAVE_DESIGN", kSAVE_DESIGN, ebyPicture},
    {"DELETE_DESIGN", kDELETE_DESIGN, ebyPicture},
}};

// Hands out the address of an entry in the static table, so the pointer in a row stays valid for
// the whole run.
const SLook* look(EFolderLook which) { return &folderLook(which); }

// The design view: the drawer's view flags and its default view mode; the
// stop-layer mode off as it shows.
constexpr std::uint32_t kFolderView = 0x1600;
// Hung on the drawer panel and not on the page's own panel, so the mode is switched off when the
// drawer shows.
constexpr std::array<SAction, 1> kDesignActions{{{EOn::eShow, eStopLayerModeOff}}};
// Each large button edits first, then takes its own step.
constexpr std::array<SAction, 1> kNewDesign{{{EOn::eClick, eNewDesign}}};
constexpr std::array<SAction, 1> kSaveDesign{{{EOn::eClick, eSaveDesign}}};
constexpr std::array<SAction, 1> kDeleteDesign{{{EOn::eClick, eDeleteDesign}}};
// A large button beeps as a design list does.
constexpr float kLargeButtonBeep = 1.0f;

}  // namespace

// The enumerator is the index, unchecked: the rows of kLooks must stand in the order of
// EFolderLook.
const SLook& folderLook(EFolderLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> folderLooks() { return kLooks; }

// The value is the card number: the main deck shows this panel when its page is 31. The caller
// adds the panel itself, then the widgets below it with appendFolderPage.
SWidget folderPagePanel() {
  return {.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(EFolderLook::TABFOLDER),
          .value = static_cast<float>(kFolderPage), .options = builder::eContainer};
}

void appendFolderPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // The three large buttons differ only in height on the page, help, look and second step. The
  // shared action eEditDesign is the first step, and the list in then brings the second. That list
  // is passed as a view, so it should have static storage, as the three lists above do.
  const auto large = [&](std::int16_t y, const char* help, EFolderLook which, std::span<const SAction> then) {
    here.add({.kind = EWidget::eButton, .x = 328, .y = y, .width = 74, .height = 60, .look = look(which), .help = help,
              .action = eEditDesign, .value = kLargeButtonBeep, .actions = then});
  };
  // The large buttons stand 66 apart and are 60 high: 7, 73 and 139, which leaves gaps of 6.
  large(7, "w0351", EFolderLook::NEW_DESIGN, kNewDesign);
  large(73, "w4972", EFolderLook::SAVE_DESIGN, kSaveDesign);
  here.add({.kind = EWidget::ePanel, .x = 55, .y = 1, .width = 260, .height = 270,
            .look = &layerLook(ELayerLook::DESIGN), .model = eDrawer, .kitStyle = kFolderView,
            .actions = kDesignActions});
  // The same action as the first step of the large buttons, here with no second step after it.
  here.add({.kind = EWidget::eButton, .x = 425, .y = 76, .width = 54, .height = 54,
            .look = &layerLook(ELayerLook::EDIT), .help = "w0134", .action = eEditDesign});
  here.add({.kind = EWidget::ePanel, .x = 425, .y = 11, .width = 54, .height = 54,
            .look = &stitchOutLook(EStitchOutLook::FOLDER), .help = "w4971"});
  // The model gives this button its state, while the touch opens the page of the stop layers and
  // does not switch the mode itself.
  here.add({.kind = EWidget::eButton, .x = 425, .y = 142, .width = 54, .height = 54,
            .look = &stitchOutLook(EStitchOutLook::STOP_LAYERS), .model = eStopLayerMode, .help = "w0402",
            .action = eShowStopLayerPage});
  here.add({.kind = EWidget::eButton, .x = 425, .y = 208, .width = 54, .height = 54,
            .look = &layerLook(ELayerLook::STITCH_OUT), .help = "w0182", .action = eStitchOut});
  large(139, "w4973", EFolderLook::DELETE_DESIGN, kDeleteDesign);
}

void appendDeletionPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  appendFolderUp(rows, depth);
  // The list gets its tile count from kBrowserTiles, the table the loop below walks, so the two
  // cannot drift apart. The key must be the one given to the arrows further down, which find the
  // list by it.
  const builder::CRows list =
      appendBrowserList(rows, depth, 413, 207, static_cast<std::int32_t>(kBrowserTiles.size()), kDeletionListKey);
  // The tile at index 1 alone takes the small look; the others share the normal one.
  for (std::size_t tile = 0; tile < kBrowserTiles.size(); ++tile) {
    appendBrowserTile(list, kBrowserTiles[tile],
                      tile == 1 ? EBrowserLook::DELETE_TILE_SMALL : EBrowserLook::DELETE_TILE);
  }
  appendBrowserCancel(rows, depth, eEscape);
  appendDeviceTabs(rows, depth, 205);
  // Same key as the list above: with another one the arrows would not belong to this page's list.
  appendBrowserArrows(rows, depth, kDeletionListKey);
  appendStorageGauge(rows, depth, 372, EBrowserLook::GAUGE_BAR);
}

}  // namespace UICMirel1::embroidery
