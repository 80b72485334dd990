/*
 * Describes the tutorial page and the setup cover as rows for the window builder. The tutorial is
 * a deck of two cards, the hourglass and then the text with its buttons, and the deck moves on
 * from the first to the second by itself. The text panel's key ties the previous and next buttons
 * to it, and its own show and hide actions take and return the knobs. As in any look table indexed
 * by an enum, the entries must stay in the enum's order.
 */
#include "ui/windows/embroidery/tutorial_page.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_frame.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// clang-format off
constexpr std::array<SAspect, 1> kBUSY = picture("HOURGLASS_SMALL");
constexpr std::array<SAspect, 1> kWHITE{{{.state = eNormal, .drawMode = eFlat, .fill = rgba(255, 255, 255, 0)}}};
// Both states name the same picture, so the button looks the same while it is pressed.
constexpr std::array<SAspect, 2> kLEAVE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_CANCEL", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON_CANCEL", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kKNOB = picture("SW_KNOB_SL_KNOB");
constexpr std::array<SAspect, 4> kPREVIOUS = arrowAspects("PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED");
constexpr std::array<SAspect, 4> kNEXT = arrowAspects("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED");
// The hourglass is a foreground on a flat panel, centred in the full screen size that its row
// gives it.
constexpr std::array<SAspect, 1> kSETUP_COVER{{{.state = eNormal, .drawMode = eFlat, .foreground = "HOURGLASS_SMALL",
    .foregroundAt = kCentred}}};
// clang-format on

const std::array<SLook, 7> kLooks{{
    {"BUSY", kBUSY, ebyPicture},
    {"WHITE", kWHITE, ebyPicture},
    {"LEAVE", kLEAVE, ebyPicture},
    {"KNOB", kKNOB, ebyPicture},
    {"PREVIOUS", kPREVIOUS, ebyPicture},
    {"NEXT", kNEXT, ebyPicture},
    {"SETUP_COVER", kSETUP_COVER, ebyPicture},
}};

const SLook* look(ETutorialLook which) { return &tutorialLook(which); }

// The text's knobs while it shows, given back when it hides.
constexpr std::array<SAction, 4> kTextKnobs{{{EOn::eShow, eScrollTextKnob1, true},
                                             {EOn::eShow, eScrollTextKnob2, true},
                                             {EOn::eHide, ePopKnob1},
                                             {EOn::eHide, ePopKnob2}}};
// The hourglass first at every showing, the text a tick later.
constexpr auto kHourglassFirst =
    static_cast<std::uint16_t>(builder::eContainer | builder::eFirstCardOnShow | builder::eAdvanceOnce);

}  // namespace

// No range check: the number of the enumerator picks the entry, so SETUP_COVER, 6, is the last of
// the seven.
const SLook& tutorialLook(ETutorialLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> tutorialLooks() { return kLooks; }

void appendTutorialPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  const builder::CRows page = here.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = plainLook(),
                                        .options = builder::eContainer});
  // The options need both cards and this order: every showing starts at the first card, and one
  // advance after one tick leads to the second and stays there.
  const builder::CRows cards = page.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272, .look = plainLook(),
                                         .options = kHourglassFirst, .cards = builder::kCountCards, .autoAdvance = 1,
                                         .key = kTutorialCardsKey});
  // Must be the first child, or the text would show first and the hourglass would remain.
  cards.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(ETutorialLook::BUSY)});
  const builder::CRows text = cards.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = plainLook(),
                                         .options = builder::eContainer});
  // The white area is 425 wide of the 480, which leaves the column at the right for the knob
  // picture and the buttons, from 428 to 478.
  const builder::CRows white = text.add({.kind = EWidget::ePanel, .width = 425, .height = 272,
                                         .look = look(ETutorialLook::WHITE), .options = builder::eContainer});
  // The knob actions sit on the text panel and not on the page, so the knobs are taken only when
  // the text's card shows, not during the hourglass.
  white.add({.kind = EWidget::eHtmlPanel, .width = 425, .height = 272, .look = plainLook(), .text = kTutorialText,
             .key = kTutorialTextKey, .actions = kTextKnobs});
  // Card 0 of the tutorial deck is the pages, so the button leaves by switching that outer deck
  // and not the deck of this page.
  text.add({.kind = EWidget::eButton, .x = 428, .y = 212, .width = 50, .height = 60, .look = look(ETutorialLook::LEAVE),
            .help = "w0266", .shows = {eTutorialDeck, 0}});
  text.add({.kind = EWidget::ePanel, .x = 428, .y = 8, .width = 50, .height = 62, .look = look(ETutorialLook::KNOB)});
  // The history names the text panel by key, with false for back and true for forward.
  text.add({.kind = EWidget::eButton, .x = 428, .y = 78, .width = 50, .height = 55,
            .look = look(ETutorialLook::PREVIOUS), .options = builder::eRepeat, .history = {kTutorialTextKey, false}});
  text.add({.kind = EWidget::eButton, .x = 428, .y = 138, .width = 50, .height = 55, .look = look(ETutorialLook::NEXT),
            .options = builder::eRepeat, .history = {kTutorialTextKey, true}});
}

// Returns a single row and appends nothing, so the caller chooses its place and depth.
SWidget setupCoverRow() {
  return {.kind = EWidget::ePanel, .width = 480, .height = 272, .look = look(ETutorialLook::SETUP_COVER)};
}

}  // namespace UICMirel1::embroidery
