/*
 * Supplies the two layer pages of the embroidery window: a panel for either page, and the rows
 * that fill the layers page. The caller tests a page number with isLayerPage, takes its panel from
 * layerPagePanel, then has appendLayerPage add the content below it. On the layers page the list,
 * the back and on buttons and the kind picture do not address each other; they meet in the
 * stop-layer models. Many looks are borrowed from the selection and stitch-out pages, and the rest
 * come from the constant table here.
 */
#include "ui/windows/embroidery/layer_pages.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/selection_page.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// A symbol centred in the foreground, pressed or not.
constexpr std::array<SAspect, 2> symbol(const char* name) {
  // Both states are alike, so a press does not change the picture; the second aspect states that
  // outright.
  return {{{.state = eNormal, .drawMode = eFlat, .foreground = name, .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .foreground = name, .foregroundAt = kCentred}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kLAYER_FINISHED{{{.state = eNormal, .drawMode = eFlat,
    .label = text(kBlack, 3, kCentred, "Same as StitchOutStopped")}}};
constexpr std::array<SAspect, 1> kTABCOLOR{{{.state = eNormal, .drawMode = eFlat, .background = "EBYTABCOLOR", .backgroundAt = {2, 0, 1, 0, false}}}};
constexpr std::array<SAspect, 2> kEDIT = symbol("EDIT");
constexpr std::array<SAspect, 2> kSTITCH_OUT = symbol("EBYSTITCH");
constexpr std::array<SAspect, 2> kTHREAD_CHART{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = "EBY_COLOR_BIG", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred,
     .foreground = "EBY_COLOR_BIG", .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kDESIGN{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
// The selected layer on yellow, its number bold.
constexpr std::array<SAspect, 2> kLAYER{{{.state = eNormal, .drawMode = eFlat, .label = text(kBlack, 3, {0, 10, 1, 0, true}, "1"),
     .value = text(kBlack, 2, {0, 8, 1, 0, false})},
    {.state = eSelected, .drawMode = eCutCorners, .fill = rgba(255, 255, 0, 0), .label = text(kBlack, 4, {0, 5, 1, 0, true}, "1"),
     .value = text(kBlack, 2, {0, 8, 1, 0, false})}}};
// The smallest crystal without the stitch-out page's dark field.
constexpr std::array<SAspect, 1> kKIND_CRYSTAL_SS6{{{.state = eNormal, .drawMode = eFlat, .background = "CRYSTAL_SS6", .backgroundAt = kCentred}}};
// clang-format on

const std::array<SLook, 8> kLooks{{
    {"LAYER_FINISHED", kLAYER_FINISHED, ebyPicture},
    {"TABCOLOR", kTABCOLOR, ebyPicture},
    {"EDIT", kEDIT, ebyPicture},
    {"STITCH_OUT", kSTITCH_OUT, ebyPicture},
    {"THREAD_CHART", kTHREAD_CHART, ebyPicture},
    {"DESIGN", kDESIGN, ebyPicture},
    {"LAYER", kLAYER, ebyPicture},
    {"KIND_CRYSTAL_SS6", kKIND_CRYSTAL_SS6, ebyPicture},
}};

// Gives the address of a table entry with static storage, so rows may keep it.
const SLook* look(ELayerLook which) { return &layerLook(which); }

// The design view: stop-layer mode on as it shows, a touch selects the
// nearest stitch; the drawer's view flags and its view mode 5 (all
// designs).
constexpr std::uint32_t kLayersView = 0x1600;
constexpr float kAllDesigns = 5.0f;
// The mode is switched on by the view's own appearance, so the page needs no separate call when it
// opens.
constexpr std::array<SAction, 2> kDesignActions{{{EOn::eShow, eStopLayerModeOn}, {EOn::ePress, eSelectStitch}}};
// The list's rows, 54 pixels apart, five shown; one scroll step shows the
// next five.
constexpr std::int32_t kLayerRows = 5;
// Five rows of 54 make 270, the height of the list below; row count, row height and list height
// have to change together.
constexpr std::int16_t kLayerRowHeight = 54;
// The one stop-layer kind whose picture here differs from the stitch-out page's; the loop over the
// kinds compares against it.
constexpr std::int32_t kKindCrystalSS6 = 6;

void appendLayers(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eButton, .x = 425, .y = 76, .width = 54, .height = 54, .look = look(ELayerLook::EDIT),
            .help = "w0134", .action = eEditDesign});
  here.add({.kind = EWidget::eButton, .x = 425, .y = 208, .width = 54, .height = 54,
            .look = look(ELayerLook::STITCH_OUT), .help = "w0182", .action = eStitchOut});
  here.add({.kind = EWidget::eButton, .x = 425, .y = 142, .width = 54, .height = 54,
            .look = &stitchOutLook(EStitchOutLook::STOP_LAYERS), .model = eStopLayerMode, .help = "w0402"});
  // The arrows name the list by key, and false or true gives the direction. The list itself is
  // added further down, so the key must match kLayerListKey there.
  here.add({.kind = EWidget::eButton, .x = 371, .y = 78, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::SCROLLUP), .help = "w0117", .options = builder::eRepeat,
            .scrolls = {kLayerListKey, false}});
  here.add({.kind = EWidget::eButton, .x = 371, .y = 144, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::SCROLLDOWN), .help = "w0118", .options = builder::eRepeat,
            .scrolls = {kLayerListKey, true}});
  here.add({.kind = EWidget::eButton, .x = 425, .y = 11, .width = 54, .height = 54,
            .look = &stitchOutLook(EStitchOutLook::FOLDER), .help = "w4971", .action = eShowFolderPage});
  here.add({.kind = EWidget::eButton, .x = 371, .y = 3, .width = 50, .height = 50,
            .look = look(ELayerLook::THREAD_CHART), .help = "w0125", .action = eShowThreadChartPage});
  // A button rather than a panel, since the drawing has to take the press that selects a stitch.
  // It ends at x 171, just before the list at 172.
  here.add({.kind = EWidget::eButton, .width = 171, .height = 214, .look = look(ELayerLook::DESIGN), .model = eDrawer,
            .value = kAllDesigns, .style = "self", .kitStyle = kLayersView, .actions = kDesignActions});
  const builder::CRows layers = here.add({.kind = EWidget::eList, .x = 172, .y = 1, .width = 195, .height = 270,
                                          .look = plainLook(), .model = eStopLayer, .options = builder::eContainer,
                                          .scrollStep = kLayerRows, .key = kLayerListKey});
  // Rows start at 0, 54, 108, 162 and 216, the last ending at 270. The product is an int, and
  // brace initialisation refuses to narrow it, hence the cast.
  for (std::int32_t row = 0; row < kLayerRows; ++row) {
    layers.add({.kind = EWidget::eButton, .y = static_cast<std::int16_t>(row * kLayerRowHeight), .width = 195,
                .height = 54, .look = look(ELayerLook::LAYER)});
  }
  // Both step buttons work on eStopLayer, the list's own model, so the selected row follows them.
  // eNoWrap stops at the first and last layer instead of jumping round, which matters because
  // eRepeat keeps stepping while the button is held.
  here.add({.kind = EWidget::eValueButton, .x = 7, .y = 217, .width = 50, .height = 50,
            .look = &stitchOutLook(EStitchOutLook::LAYER_BACK), .model = eStopLayer, .help = "w0195",
            .options = builder::eNoWrap | builder::eRepeat, .step = -1.0f});
  // No step is given, so this one relies on SWidget's default, where the back button sets -1.
  here.add({.kind = EWidget::eValueButton, .x = 113, .y = 217, .width = 50, .height = 50,
            .look = &stitchOutLook(EStitchOutLook::LAYER_ON), .model = eStopLayer, .help = "w0196",
            .options = builder::eNoWrap | builder::eRepeat});
  // The deck picks its card by the card's value and not by its position, so the panels added below
  // must carry their kind as value. It spans x 55 to 115 and so overlaps the buttons beside it,
  // ending at 57 and starting at 113, by two pixels each.
  const builder::CRows kinds = here.add({.kind = EWidget::eCardDeck, .x = 55, .y = 217, .width = 60, .height = 50,
                                         .look = plainLook(), .model = eStopLayerKind, .options = builder::eContainer,
                                         .cards = builder::kCountCards,
                                         .selectionMode = UIF::CUIFCardDeck::eByCardValue});
  // One panel per kind, from 0 up. Kind 6 takes the local look without the dark field; kind 5, for
  // instance, takes stopLayerKindLook(5).
  for (std::size_t kind = 0; kind < kStopLayerKinds; ++kind) {
    const SLook* picture = kind == kKindCrystalSS6 ? look(ELayerLook::KIND_CRYSTAL_SS6) : &stopLayerKindLook(kind);
    kinds.add({.kind = EWidget::ePanel, .width = 60, .height = 50, .look = picture, .value = static_cast<float>(kind)});
  }
}

}  // namespace

// Indexes without a range check, so the table must stay in the order of ELayerLook.
const SLook& layerLook(ELayerLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> layerLooks() { return kLooks; }

bool isLayerPage(std::int32_t page) { return page == kLayerFinishedPage || page == kLayersPage; }

// A page other than kLayersPage gets the finished page's look, so callers should ask isLayerPage
// first. Just the layers page is a container, because the finished page is a single label without
// children. The page number travels as the panel's value.
SWidget layerPagePanel(std::int32_t page) {
  const bool layers = page == kLayersPage;
  return {.kind = EWidget::ePanel, .width = 480, .height = 272,
          .look = look(layers ? ELayerLook::TABCOLOR : ELayerLook::LAYER_FINISHED), .value = static_cast<float>(page),
          .options = layers ? builder::eContainer : builder::eNoOption};
}

// Does nothing for other pages, so it can be called for either layer page. The rows go in at the
// given depth with no panel of their own, so the depth has to be that of the panel's children, and
// the panel has to be in the vector already.
void appendLayerPage(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t page) {
  if (page == kLayersPage) appendLayers(rows, depth);
}

}  // namespace UICMirel1::embroidery
