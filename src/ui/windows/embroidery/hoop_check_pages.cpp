/*
 * Builds two pages that only show something and carry no actions. The first is two lines of fixed
 * text; the second is a card deck that turns its cards by itself, so the movement of the hoop
 * needs no code at run time. The positions and looks of those cards come from one small table.
 */
#include "ui/windows/embroidery/hoop_check_pages.h"

#include <array>
#include <utility>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr SPlace kCentreTaken{1, 0, 1, 0, true};

// clang-format off
constexpr std::array<SAspect, 1> kNO_MODULE{{{.state = eNormal, .drawMode = eFlat,
    .label = text(rgba(255, 0, 0, 0), 4, kCentreTaken, "No Module or Hoop attached!")}}};
constexpr std::array<SAspect, 1> kATTACH_MODULE{{{.state = eNormal, .drawMode = eFlat,
    .label = text(rgba(0, 0, 0, 0), 4, kCentreTaken, "Please attach Module and Hoop and try again!")}}};
// The same hoop picture as in the next look, with the hourglass over it in the foreground, so
// changing between the two seems only to add or remove the hourglass.
constexpr std::array<SAspect, 1> kHOOP_DETECTING{{{.state = eNormal, .drawMode = eFlat, .background = "MIDDLEHOOP_BIG", .backgroundAt = kCentred,
    .foreground = "HOURGLASS_SMALL", .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kHOOP{{{.state = eNormal, .drawMode = eFlat, .background = "MIDDLEHOOP_BIG", .backgroundAt = kCentred}}};
// clang-format on

const std::array<SLook, 4> kLooks{{
    {"NO_MODULE", kNO_MODULE, ebyPicture},
    {"ATTACH_MODULE", kATTACH_MODULE, ebyPicture},
    {"HOOP_DETECTING", kHOOP_DETECTING, ebyPicture},
    {"HOOP", kHOOP, ebyPicture},
}};

const SLook* look(EHoopCheckLook which) { return &hoopCheckLook(which); }
// The frame's plain look, shared with other pages, for the deck and the cards that only hold
// something.
const SLook* plain() { return &frameLook(EFrameLook::PLAIN); }

// The detection's cards: where the hoop stands in each and its look.
constexpr std::array<std::pair<std::int16_t, EHoopCheckLook>, 3> kDetection{
    {{2, EHoopCheckLook::HOOP_DETECTING}, {110, EHoopCheckLook::HOOP}, {2, EHoopCheckLook::HOOP}}};

}  // namespace

// Indexed straight by the enumerator, so kLooks must follow the order of EHoopCheckLook.
const SLook& hoopCheckLook(EHoopCheckLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> hoopCheckLooks() { return kLooks; }

void appendNoHoopPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::ePanel, .x = 24, .y = 51, .width = 437, .height = 46,
            .look = look(EHoopCheckLook::NO_MODULE)});
  here.add({.kind = EWidget::ePanel, .x = 5, .y = 105, .width = 470, .height = 46,
            .look = look(EHoopCheckLook::ATTACH_MODULE)});
}

void appendDetectHoopPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  // The deck has no model and goes on by the clock alone, one card after each kDetectionStepTicks.
  // It has no action either, so a touch does not turn it.
  const builder::CRows steps =
      builder::CRows(rows, depth)
          .add({.kind = EWidget::eCardDeck, .x = 108, .y = 6, .width = 267, .height = 260, .look = plain(),
                .options = builder::eContainer, .cards = builder::kCountCards, .autoAdvance = kDetectionStepTicks});
  // One card for each table entry, in the order shown. The middle entry puts the hoop at 110, and
  // 110 + 150 = 260 is just the height of the card: a larger value would push the picture over the
  // lower edge.
  for (const auto& [y, hoop] : kDetection) {
    // Each card is an empty container of the deck's full size with the hoop panel inside, because
    // the place of the hoop must vary within the card. The hoop is 130 wide in 267, so 69 centres
    // it to within a pixel. The hoop panels all have the same widget id.
    steps.add({.kind = EWidget::ePanel, .width = 267, .height = 260, .look = plain(), .options = builder::eContainer})
        .add({.kind = EWidget::ePanel, .x = 69, .y = y, .width = 130, .height = 150, .look = look(hoop),
              .widgetId = 1});
  }
}

}  // namespace UICMirel1::embroidery
