/*
 * Builds the rows of the screen shown while the machine embroiders, and holds the looks that
 * belong to it alone. Progress, times and switches each name a model that supplies their value, so
 * no code here refreshes them. Rows added later lie over earlier ones, which is why the bar and
 * the view come first and the parts that overlap them follow. The monochrome and the draft-mode
 * switch are not always to be seen, so each sits inside a container whose own model decides on
 * that.
 */
#include "ui/windows/embroidery/running_page.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr auto kSilver = rgba(192, 192, 192, 0);
constexpr auto kCyan = rgba(128, 255, 255, 0);

// clang-format off
constexpr std::array<SAspect, 1> kBOTTOM_BAR{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(220, 220, 230, 165)}}};
constexpr std::array<SAspect, 2> kDESIGN_PROGRESS{{{.state = eNormal, .drawMode = eCutCorners, .frame = kSilver, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFramed, .fill = kSilver, .frame = kSilver, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kLAYER_PROGRESS{{{.state = eNormal, .drawMode = eCutCorners, .frame = rgba(105, 105, 105, 0), .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFramed, .fill = kCyan, .frame = kCyan, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kENDURANCE_TEST{{{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .label = text(kBlack, 3, kCentred, "Endurance Test")},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .label = text(kBlack, 4, {1, 0, 1, 0, true}, "Endurance Test")}}};
constexpr std::array<SAspect, 2> kDRAFT_MODE{{{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = "EBY_MOVE_HOOP_FAST1", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = "EBY_MOVE_HOOP_FAST2", .backgroundAt = kCentred}}};
// The times left in the medium font, the layer's marked by its colours
// only: the draft-mode switch of the two largest hoops lies over the right
// part of their panels, so that a time stands whole in the part left of it
// (the watch of the design's time above it says what both are).
constexpr std::array<SAspect, 1> kTOTAL_TIME{{{.state = eNormal, .drawMode = eFramed, .background = "WATCH_SMALL", .backgroundAt = {0, 0, 1, 0, true},
     .value = text(kBlack, 2, {0, 4, 1, 0, true})}}};
constexpr std::array<SAspect, 1> kLAYER_TIME{{{.state = eNormal, .drawMode = eFramed, .foreground = "EBY_COLOR", .foregroundAt = {0, 3, 1, 0, true},
     .value = text(kBlack, 2, {0, 4, 1, 0, true})}}};
// clang-format on

const std::array<SLook, 7> kLooks{{
    {"BOTTOM_BAR", kBOTTOM_BAR, ebyPicture},
    {"DESIGN_PROGRESS", kDESIGN_PROGRESS, ebyPicture},
    {"LAYER_PROGRESS", kLAYER_PROGRESS, ebyPicture},
    {"ENDURANCE_TEST", kENDURANCE_TEST, ebyPicture},
    {"DRAFT_MODE", kDRAFT_MODE, ebyPicture},
    {"RUNNING_TOTAL_TIME", kTOTAL_TIME, ebyPicture},
    {"RUNNING_LAYER_TIME", kLAYER_TIME, ebyPicture},
}};

const SLook* look(ERunningLook which) { return &runningLook(which); }
const SLook* shared(EStitchOutLook which) { return &stitchOutLook(which); }
const SLook* plain() { return &frameLook(EFrameLook::PLAIN); }

// The hoops that move fast in draft mode, by the hoop model's value.
constexpr std::array<float, 2> kDraftHoops{3.0f, 4.0f};

}  // namespace

// The cast makes the enumerator an index, so kLooks keeps the order of ERunningLook. The names in
// the entries play no part in this; RUNNING_TOTAL_TIME and RUNNING_LAYER_TIME even differ from
// their enumerators.
const SLook& runningLook(ERunningLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> runningLooks() { return kLooks; }

void appendRunningPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // Starts at 212 and is 60 high, so it ends at the screen's lower edge, 272. The rows that stand
  // on it have to be added after it.
  here.add({.kind = EWidget::ePanel, .y = 212, .width = 480, .height = 60, .look = look(ERunningLook::BOTTOM_BAR)});
  here.add({.kind = EWidget::ePanel, .x = 5, .y = 5, .width = 470, .height = 200, .look = shared(EStitchOutLook::VIEW),
            .model = eDrawer, .kitStyle = kStitchOutView});
  // The two bars are 22 high with a gap of 5: this one covers y 218 to 240, the layer's 245 to
  // 267. The time panels use the same two heights, so each time stands beside its bar.
  here.add({.kind = EWidget::eBarGraph, .x = 5, .y = 218, .width = 168, .height = 22,
            .look = look(ERunningLook::DESIGN_PROGRESS), .model = eTotalStitches});
  here.add({.kind = EWidget::eBarGraph, .x = 5, .y = 245, .width = 168, .height = 22,
            .look = look(ERunningLook::LAYER_PROGRESS), .model = eLayerStitches});
  here.add({.kind = EWidget::ePanel, .x = 179, .y = 245, .width = 153, .height = 22,
            .look = look(ERunningLook::LAYER_TIME), .model = eLayerTimeLeft, .help = "w4984"});
  here.add({.kind = EWidget::ePanel, .x = 179, .y = 218, .width = 150, .height = 22,
            .look = look(ERunningLook::TOTAL_TIME), .model = eTotalTimeLeft, .help = "w4984"});
  // Lies on the lower right corner of the view (x 425 to 475, y 156 to 206), so it has to follow
  // the view's row.
  appendBobbinWarning(rows, depth, {425, 156, 50, 50}, {50, 50});
  // The outer panel only decides, by eSeveralLayers, whether the switch is seen; the switch inside
  // has its own model, eMonochrome. A row names one model, so the two questions need two rows.
  here.add({.kind = EWidget::ePanel, .x = 370, .y = 217, .width = 50, .height = 50, .look = plain(),
            .model = eSeveralLayers, .help = "w0142", .options = builder::eContainer})
      .add({.kind = EWidget::eValueButton, .width = 50, .height = 50, .look = shared(EStitchOutLook::MONOCHROME),
            .model = eMonochrome, .help = "w0142"});
  // Overlaps the top right of the view, and so is added after it as well.
  here.add({.kind = EWidget::eValueButton, .x = 381, .y = 5, .width = 95, .height = 36,
            .look = look(ERunningLook::ENDURANCE_TEST), .model = eEnduranceTest, .help = "w4657"});
  // Draft mode: a card only for the two largest hoops, the same switch on
  // each (only the first with its help page).
  const builder::CRows draft = here.add({.kind = EWidget::eCardDeck, .x = 270, .y = 217, .width = 95, .height = 50,
                                         .look = plain(), .model = eHoop, .help = "w4780",
                                         .options = builder::eContainer, .cards = builder::kCountCards,
                                         .selectionMode = UIF::CUIFCardDeck::eByCardValue});
  // The deck picks its card by comparing the hoop model's value with each card's value: 3 shows
  // the first card, 4 the second, and for another hoop no card matches and the place stays empty.
  // A further hoop needs only its entry in kDraftHoops, as the cards come from this loop.
  for (const float hoop : kDraftHoops) {
    // The panel is the card and carries the value the deck looks for; the switch lies inside it.
    // Comparing floats for equality is exact here, since front() is the same constant the loop
    // reads first.
    draft
        .add({.kind = EWidget::ePanel, .width = 95, .height = 50, .look = plain(), .value = hoop,
              .options = builder::eContainer})
        .add({.kind = EWidget::eValueButton, .width = 95, .height = 50, .look = look(ERunningLook::DRAFT_MODE),
              .model = eDraftMode, .help = hoop == kDraftHoops.front() ? "w4780" : nullptr, .style = "default"});
  }
  // Written through here and not through draft, which puts the button back on the page's level
  // after the deck's cards.
  here.add({.kind = EWidget::eButton, .x = 425, .y = 217, .width = 50, .height = 50,
            .look = shared(EStitchOutLook::THREAD_TENSION), .model = eThreadTension, .help = "w0129",
            .action = eAdjustThreadTension});
}

}  // namespace UICMirel1::embroidery
