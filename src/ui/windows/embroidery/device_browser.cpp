/*
 * Builds the shared pieces of the device pages, each as rows added at the depth the caller gives.
 * The places are fixed here, and the callers choose what differs between pages: widths, the list's
 * size, step and key, the tile and bar looks, and the cancel action. The list and its arrows are
 * separate pieces joined only by the key, so a page must give both the same one. The list piece
 * answers a writer through which the page adds its tiles before any other piece. Buttons borrow
 * their looks from the selection page, while the tiles and the gauge use the table here.
 */
#include "ui/windows/embroidery/device_browser.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/selection_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// The gauge's "%" and number, right of the bar's middle; both centred on
// the selected bar.
constexpr SPlace kPercentSign{2, 15, 1, 0, true};
constexpr SPlace kPressedPercentSign{2, 18, 1, 0, true};
constexpr SPlace kPercent{2, 3, 1, 0, true};
constexpr SColour kGaugeFrame = rgba(128, 128, 128, 2);
constexpr SColour kGreen = rgba(0, 255, 0, 0);

// The deletion tiles: the number's font of the selected tile.
constexpr std::array<SAspect, 5> deleteTile(std::int32_t selectedFont) {
  // Adds the two disabled states that tileAspects lacks. The pressed state stands for a folder
  // here too, hence its own picture and number place. Only the selected state takes the font
  // given; the others stay at 2.
  return {{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONEBYBIGDELETE", .backgroundAt = kCentred,
            .value = text(rgba(0, 0, 0, 76), 2, kTileNumber)},
           {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = "BUTTONEBYBIGDELETE", .backgroundAt = kCentred,
            .value = text(rgba(0, 0, 0, 51), selectedFont, kTileNumber)},
           {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred},
           {.state = ePressed, .drawMode = eFlat, .background = "BUTTONEBYFOLDER", .backgroundAt = kCentred,
            .value = text(rgba(0, 0, 0, 76), 2, kFolderNumber)}}};
}
// The gauge's bar: the font of its number when not selected.
constexpr std::array<SAspect, 3> gaugeBar(std::int32_t font) {
  // Only the normal state uses the font given; selected and pressed stay at 3. The "%" is fixed
  // text in the label, while the number is the value that the row's model supplies.
  return {{{.state = eNormal, .drawMode = eFramed, .frame = kGaugeFrame, .label = text(kBlack, 3, kPercentSign, "%"),
            .value = text(kBlack, font, kPercent)},
           {.state = eSelected, .drawMode = eFramed, .fill = kGreen, .frame = kGreen, .label = text(kBlack, 3, kCentred, "%"),
            .value = text(kBlack, 3, kCentred)},
           {.state = ePressed, .drawMode = eCutCorners, .fill = rgba(255, 0, 0, 0), .frame = kGaugeFrame,
            .label = text(kBlack, 3, kPressedPercentSign, "%"), .value = text(kBlack, 3, kPercent)}}};
}

// clang-format off
constexpr std::array<SAspect, 5> kDELETE_TILE = deleteTile(3);
// With font 2 the selected number is as large as the normal one, so only the fourth colour value,
// 51 instead of 76, tells the two states apart.
constexpr std::array<SAspect, 5> kDELETE_TILE_SMALL = deleteTile(2);
// Both pictures are the same, so a selected tile shows only by its number, which goes from font 2
// to font 3.
constexpr std::array<SAspect, 3> kSAVE_TILE = tileAspects("BUTTONEBYBIGNORMAL", "BUTTONEBYBIGNORMAL");
constexpr std::array<SAspect, 1> kGAUGE{{{.state = eNormal, .drawMode = eFramed, .background = "VYX_FREE_CAPACITY", .backgroundAt = {0, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 1> kGAUGE_FIELD{{{.state = eNormal, .drawMode = eFramed, .fill = rgba(255, 24, 0, 0)}}};
constexpr std::array<SAspect, 3> kGAUGE_BAR = gaugeBar(3);
constexpr std::array<SAspect, 3> kGAUGE_BAR_SMALL = gaugeBar(2);
// clang-format on

const std::array<SLook, 7> kLooks{{
    {"DELETE_TILE", kDELETE_TILE, ebyPicture},
    {"DELETE_TILE_SMALL", kDELETE_TILE_SMALL, ebyPicture},
    {"SAVE_TILE", kSAVE_TILE, ebyPicture},
    {"GAUGE", kGAUGE, ebyPicture},
    {"GAUGE_FIELD", kGAUGE_FIELD, ebyPicture},
    {"GAUGE_BAR", kGAUGE_BAR, ebyPicture},
    {"GAUGE_BAR_SMALL", kGAUGE_BAR_SMALL, ebyPicture},
}};

const SLook* look(ESelectionLook which) { return &selectionLook(which); }

}  // namespace

// Indexes the table by the enumerator's value, so a look added to the enum needs its entry at the
// same position in kLooks.
const SLook& browserLook(EBrowserLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> browserLooks() { return kLooks; }

void appendFolderUp(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eValueButton, .x = 212, .y = 5, .width = 50, .height = 50,
            .look = look(ESelectionLook::BUTTONFOLDERUP), .model = eGoToParent, .help = "w0116"});
}

void appendDeviceTabs(std::vector<SWidget>& rows, std::uint8_t depth, std::uint16_t width) {
  // The width changes only the panel, not the tabs. The second tab ends at 103 + 100 = 203, so a
  // narrower panel would not hold both; the deletion page's 205 ends at x = 210, just before the
  // climb button at 212.
  const builder::CRows tabs = builder::CRows(rows, depth)
                                  .add({.kind = EWidget::ePanel, .x = 5, .y = 5, .width = width, .height = 50,
                                        .look = plainLook(), .options = builder::eContainer});
  tabs.add({.kind = EWidget::eButton, .width = 100, .height = 50, .look = look(ESelectionLook::DEVICE_MACHINE),
            .model = eMachineDevice, .help = "w0102", .action = eOpenMachine});
  tabs.add({.kind = EWidget::eButton, .x = 103, .width = 100, .height = 50,
            .look = look(ESelectionLook::DEVICE_MEMORYSTICK), .model = eStickDevice, .help = "w4501",
            .action = eOpenStick});
}

builder::CRows appendBrowserList(std::vector<SWidget>& rows, std::uint8_t depth, std::uint16_t width,
                                 std::uint16_t height, std::int32_t step, std::int32_t key) {
  // The size must hold the page's tiles. For the grid of eight the last tile ends at 309 + 100 =
  // 409 across and 104 + 100 = 204 down, which fits the deletion page's 413 by 207. From y = 63
  // that list ends at 270, within the screen's 272.
  return builder::CRows(rows, depth)
      .add({.kind = EWidget::eList, .x = 5, .y = 63, .width = width, .height = height,
            .look = look(ESelectionLook::FRAMED), .model = eCatalog, .help = "w4724", .options = builder::eContainer,
            .scrollStep = step, .key = key});
}

void appendBrowserTile(const builder::CRows& list, std::pair<std::int16_t, std::int16_t> at, EBrowserLook which) {
  // The tile names no model or action of its own: the catalog is the model of the list it is added
  // to. Its corner counts from the list's corner, not the screen's.
  list.add({.kind = EWidget::eButton, .x = at.first, .y = at.second, .width = 100, .height = 100,
            .look = &browserLook(which), .value = kTileBeep});
}

void appendBrowserArrows(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t list) {
  const builder::CRows here(rows, depth);
  // The arrow names its list by key and not by a pointer, as the widgets do not exist yet while
  // rows are written. The flag gives the direction: false goes to the earlier entries, true to the
  // later.
  here.add({.kind = EWidget::eButton, .x = 425, .y = 63, .width = 50, .height = 50,
            .look = look(ESelectionLook::SCROLLUP), .help = "w0117", .options = builder::eRepeat,
            .scrolls = {list, false}});
  here.add({.kind = EWidget::eButton, .x = 425, .y = 137, .width = 50, .height = 50,
            .look = look(ESelectionLook::SCROLLDOWN), .help = "w0118", .options = builder::eRepeat,
            .scrolls = {list, true}});
}

void appendBrowserCancel(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t action) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eButton, .x = 425, .y = 217, .width = 50, .height = 50,
            .look = look(ESelectionLook::BUTTON_CANCEL), .help = "w0266", .action = action});
}

void appendStorageGauge(std::vector<SWidget>& rows, std::uint8_t depth, std::int16_t x, EBrowserLook bar) {
  const builder::CRows gauge = builder::CRows(rows, depth)
                                   .add({.kind = EWidget::ePanel, .x = x, .y = 11, .width = 104, .height = 36,
                                         .look = &browserLook(EBrowserLook::GAUGE), .options = builder::eContainer});
  // The field comes before the bar so that the bar lies over it. Both take x from 32 to 100 inside
  // the gauge's 104 and end at y = 28; the bar starts one pixel higher.
  gauge.add({.kind = EWidget::ePanel, .x = 32, .y = 9, .width = 68, .height = 19,
             .look = &browserLook(EBrowserLook::GAUGE_FIELD)});
  gauge.add({.kind = EWidget::eBarGraph, .x = 32, .y = 8, .width = 68, .height = 20, .look = &browserLook(bar),
             .model = eStorageUsage});
}

}  // namespace UICMirel1::embroidery
