/*
 * Writes the rows of the deletion and saving pages and the panel that is the whole wait page. The
 * deletion page is put together from the shared browser pieces, while the other two use the small
 * look table here. Order matters where a piece has children: the tiles directly follow their list,
 * and the two blinking cards follow their deck.
 */
#include "ui/windows/embroidery/delete_pages.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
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

// clang-format off
constexpr std::array<SAspect, 1> kBOX{{{.state = eNormal, .drawMode = eCutCorners, .frame = rgba(128, 128, 128, 0),
    .foreground = builder::kModelPicture, .foregroundAt = {1, 0, 0, 11, false}, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 1> kHOURGLASS = picture("HOURGLASS_SMALL");
constexpr std::array<SAspect, 1> kSTORE = picture("STORE");
// clang-format on

const std::array<SLook, 3> kLooks{{
    {"BOX", kBOX, ebyPicture},
    {"HOURGLASS", kHOURGLASS, ebyPicture},
    {"STORE", kSTORE, ebyPicture},
}};

const SLook* look(EDeleteLook which) { return &deleteLook(which); }

// The box: the drawer's view flag of a tile and its view mode 1.
constexpr std::uint32_t kBoxView = 0x0800;
constexpr float kBoxViewMode = 1.0f;

}  // namespace

const SLook& deleteLook(EDeleteLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> deleteLooks() { return kLooks; }

SWidget waitPagePanel() {
  // The look's centred picture puts the hourglass in the middle of the 480 by 272 panel, so the
  // page needs no child rows. The value is the number by which the main deck finds this card.
  return {.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(EDeleteLook::HOURGLASS),
          .value = static_cast<float>(kWaitPage)};
}

void appendDeletePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  appendFolderUp(rows, depth);
  // The step is the number of tiles, so one scroll moves on by a full grid of eight. The key must
  // be the one given to the arrows below, which find the list by it.
  const builder::CRows list =
      appendBrowserList(rows, depth, 413, 207, static_cast<std::int32_t>(kBrowserTiles.size()), kDeleteListKey);
  // The tiles have to come before the next piece, as a row belongs to the list by its place and
  // depth.
  for (const auto& at : kBrowserTiles) appendBrowserTile(list, at, EBrowserLook::DELETE_TILE);
  appendBrowserCancel(rows, depth, eEditDesign);
  appendDeviceTabs(rows, depth, 205);
  appendBrowserArrows(rows, depth, kDeleteListKey);
  appendStorageGauge(rows, depth, 372, EBrowserLook::GAUGE_BAR_SMALL);
}

void appendSavingPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::ePanel, .x = 178, .y = 87, .width = 125, .height = 113, .look = look(EDeleteLook::BOX),
            .model = eDrawer, .help = "w0408", .value = kBoxViewMode, .style = "_box", .kitStyle = kBoxView});
  here.add({.kind = EWidget::ePanel, .x = 245, .y = 26, .width = 50, .height = 50,
            .look = look(EDeleteLook::HOURGLASS)});
  const builder::CRows blink = here.add({.kind = EWidget::eCardDeck, .x = 191, .y = 26, .width = 50, .height = 50,
                                         .look = plainLook(), .options = builder::eContainer,
                                         .cards = builder::kCountCards, .selectionMode = UIF::CUIFCardDeck::eByIndex,
                                         .autoAdvance = kStoreBlinkTicks});
  blink.add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(EDeleteLook::STORE)});
  // The empty second card is the dark half of the blink: the deck changes card every 13 ticks, so
  // a full cycle takes 26. Without it the icon would have nothing to alternate with.
  blink.add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = plainLook()});
}

}  // namespace UICMirel1::embroidery
