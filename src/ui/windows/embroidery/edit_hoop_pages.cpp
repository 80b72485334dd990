/*
 * Writes the rows of three full-screen cards for the design page's deck and holds the looks made
 * for them. Each append function adds one panel to the deck's writer and then fills it, so the
 * order in which the caller runs them decides the card numbers that buttons name in their shows
 * field. The rows keep no state: they name models and actions by number and point at looks in
 * constant tables, some of them borrowed from neighbouring pages.
 */
#include "ui/windows/embroidery/edit_hoop_pages.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/edit_page.h"
#include "ui/windows/embroidery/hoop_positioning_pages.h"
#include "ui/windows/embroidery/position_check_page.h"
#include "ui/windows/embroidery/selection_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr std::array<SAspect, 2> hoopRow(const char* hoop) { return onButton("BUTTONHOOPNORMAL", "BUTTONHOOPSEL", hoop); }

// clang-format off
constexpr std::array<SAspect, 2> kSMALL_HOOP = hoopRow("SMALLHOOP_INFO");
constexpr std::array<SAspect, 2> kMIDDLE_HOOP = hoopRow("MIDDLEHOOP_INFO");
constexpr std::array<SAspect, 2> kOVAL_HOOP = hoopRow("OVALHOOP_INFO");
constexpr std::array<SAspect, 2> kVASTRIM_HOOP = hoopRow("VASTRIMHOOP_INFO");
constexpr std::array<SAspect, 2> kMOVE_WHILE_EDITING = onButton("BUTTONNORMAL", "BUTTONSEL", "EBY_MOVE_HOOP_WHILE_EDITING");
// Both states take the plain background: the button starts an action and has no model whose state
// it could show.
constexpr std::array<SAspect, 2> kTRACE_OUTLINE = onButton("BUTTONNORMAL", "BUTTONNORMAL", "CHECKHOOP");
constexpr std::array<SAspect, 2> kPARK = onButton("BUTTONNORMAL", "BUTTONSEL", "PARK_MODULE");
// The smiley while needle and plate suit the embroidery, the warning else.
constexpr std::array<SAspect, 2> kSTATUS{{{.state = eNormal, .drawMode = eFlat, .background = "SMILE", .backgroundAt = kCentred,
     .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .background = "SECURITY", .backgroundAt = kCentred, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 1> kSMILE = picture("SMILE");
// clang-format on

const std::array<SLook, 9> kLooks{{
    {"SMALL_HOOP", kSMALL_HOOP, ebyPicture},
    {"MIDDLE_HOOP", kMIDDLE_HOOP, ebyPicture},
    {"OVAL_HOOP", kOVAL_HOOP, ebyPicture},
    {"VASTRIM_HOOP", kVASTRIM_HOOP, ebyPicture},
    {"MOVE_WHILE_EDITING", kMOVE_WHILE_EDITING, ebyPicture},
    {"TRACE_OUTLINE", kTRACE_OUTLINE, ebyPicture},
    {"PARK", kPARK, ebyPicture},
    {"STATUS", kSTATUS, ebyPicture},
    {"SMILE", kSMILE, ebyPicture},
}};

const SLook* look(EEditHoopLook which) { return &editHoopLook(which); }
const SLook* shared(EHoopPositioningLook which) { return &hoopPositioningLook(which); }

// The hoop rows: where each stands, its look and its help page.
struct SHoopRow {
  std::int16_t x;
  std::int16_t y;
  EEditHoopLook look;
  const char* help;
};
// The order is that of the hoop model, as in the first four of kHoops in edit_page.cpp, since a
// row carries no hoop number itself. Places count from the list's corner; steps of 73 and 112
// leave 5 and 12 pixels between buttons of 68 by 100.
constexpr std::array<SHoopRow, 4> kHoopRows{{{0, 0, EEditHoopLook::SMALL_HOOP, "w4979"},
                                             {73, 0, EEditHoopLook::MIDDLE_HOOP, "w4980"},
                                             {0, 112, EEditHoopLook::OVAL_HOOP, "w4981"},
                                             {73, 112, EEditHoopLook::VASTRIM_HOOP, "w4982"}}};

// A named view of the drawer made ready as it shows, ended as it goes; the
// rotated view moves the design it touches.
constexpr std::array<SAction, 2> kNamedView{{{EOn::eShow, eInitCheckOutline}, {EOn::eHide, eExitCheckOutline}}};
// The press comes before the drag, so the design under the finger is already the selected one when
// the drag moves it. Show and hide stay a pair, as the second ends what the first made ready.
constexpr std::array<SAction, 4> kRotatedGestures{{{EOn::eShow, eInitCheckOutline},
                                                   {EOn::eHide, eExitCheckOutline},
                                                   {EOn::ePress, eSelectStitch},
                                                   {EOn::eMove, eMoveDesign}}};

}  // namespace

// The enumerator is the index into kLooks, so the table has to keep the enum's order: PARK is 6
// and takes the seventh entry. An enumerator put in the middle without its entry would shift each
// look after it; the names in the table are not consulted here.
const SLook& editHoopLook(EEditHoopLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> editHoopLooks() { return kLooks; }

void appendEditHoopPage(const builder::CRows& deck) {
  const builder::CRows page = deck.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                        .look = shared(EHoopPositioningLook::DIALOG), .options = builder::eContainer});
  // This row names no drawer view and has no actions, so it only shows the hoop; selecting and
  // dragging are left to the other views.
  page.add({.kind = EWidget::ePanel, .x = 212, .y = 10, .width = 148, .height = 252,
            .look = shared(EHoopPositioningLook::VIEW), .model = eDrawer, .kitStyle = kEditViewFlags});
  page.add({.kind = EWidget::eValueButton, .x = 419, .y = 140, .width = 50, .height = 50,
            .look = &positionCheckLook(EPositionCheckLook::CENTRE), .model = eHoopPositionMode, .help = "w0137"});
  // The four hoops: the rows stand for them whatever hoop is chosen.
  const builder::CRows hoops = page.add({.kind = EWidget::eList, .x = 66, .y = 28, .width = 143, .height = 217,
                                         .look = plainLook(), .model = eHoop,
                                         .options = builder::eStatusCleared | builder::eFixedRows});
  for (const SHoopRow& hoop : kHoopRows) {
    hoops.add({.kind = EWidget::eButton, .x = hoop.x, .y = hoop.y, .width = 68, .height = 100, .look = look(hoop.look),
               .help = hoop.help});
  }
  // The model's value, 0 or 1, is the number of the card shown, so the two cards below must stay
  // in this order.
  const builder::CRows matches = page.add({.kind = EWidget::eCardDeck, .x = 364, .y = 140, .width = 50,
                                           .height = 50, .look = plainLook(), .model = eHoopMatches, .help = "w4730",
                                           .options = builder::eContainer, .cards = builder::kCountCards});
  // Card 0, while the attached hoop is not the chosen one: blank, so the switch is out of reach
  // until they match.
  matches.add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = plainLook()});
  matches
      .add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = plainLook(),
            .options = builder::eStatusCleared})
      .add({.kind = EWidget::eValueButton, .width = 50, .height = 50, .look = look(EEditHoopLook::MOVE_WHILE_EDITING),
            .model = eMoveHoopWhileEditing});
  // Only the outer deck is turned. The edit deck's key is not named, which is why that deck keeps
  // its card.
  page.add({.kind = EWidget::eButton, .x = 2, .y = 101, .width = 53, .height = 88,
            .look = shared(EHoopPositioningLook::ESCAPE), .help = "w4861", .shows = {kDesignPageDeckKey, 0}});
  page.add({.kind = EWidget::eButton, .x = 419, .y = 26, .width = 50, .height = 50,
            .look = shared(EHoopPositioningLook::BOBBIN_CHANGE), .help = "w4729", .action = eMoveToDefinedPosition,
            .text = kMoveToBobbinChange});
  page.add({.kind = EWidget::eButton, .x = 364, .y = 83, .width = 50, .height = 50,
            .look = look(EEditHoopLook::TRACE_OUTLINE), .help = "w0138", .action = eCheckOutline});
  page.add({.kind = EWidget::eButton, .x = 364, .y = 26, .width = 50, .height = 50,
            .look = shared(EHoopPositioningLook::CALIBRATE), .help = "w4978", .action = eCalibrate});
  // Shares its action with the bobbin-change button. The text is no label but the position the
  // action reads, here id 3, so the two buttons differ in nothing else that matters to the move.
  page.add({.kind = EWidget::eButton, .x = 419, .y = 83, .width = 50, .height = 50, .look = look(EEditHoopLook::PARK),
            .help = "w4728", .action = eMoveToDefinedPosition, .text = kMoveToPark});
}

void appendRotatedView(const builder::CRows& deck) {
  const builder::CRows page = deck.add({.kind = EWidget::ePanel, .width = 480, .height = 272, .look = plainLook(),
                                        .options = builder::eContainer});
  // One text serves both show and hide, so the view made ready is also the one ended. The view is
  // a container because the small overview lies in it, with a name and a show and hide pair of its
  // own.
  page.add({.kind = EWidget::eButton, .x = 3, .y = 2, .width = 475, .height = 268,
            .look = shared(EHoopPositioningLook::VIEW), .model = eDrawer, .text = kRotatedView,
            .value = kRotatedViewMode, .options = builder::eContainer, .kitStyle = kEditViewFlags,
            .actions = kRotatedGestures})
      .add({.kind = EWidget::ePanel, .x = 3, .y = 3, .width = 64, .height = 96, .look = plainLook(), .model = eDrawer,
            .text = kEditOverviewView, .kitStyle = kSmallOverviewFlags, .actions = kNamedView});
  page.add({.kind = EWidget::eButton, .x = 3, .y = 219, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .shows = {kDesignPageDeckKey, 1}});
  // Both zoom buttons write one model; this one steps by -1, the other leaves the step at its
  // default. With eNoWrap the zoom stops at its end, so a touch at 0 does not jump to 5.
  page.add({.kind = EWidget::eValueButton, .x = 3, .y = 164, .width = 50, .height = 50,
            .look = &editLook(EEditLook::ZOOM_OUT), .model = eRotatedZoom, .options = builder::eNoWrap,
            .step = -1.0f});
  page.add({.kind = EWidget::eValueButton, .x = 3, .y = 111, .width = 50, .height = 50,
            .look = &editLook(EEditLook::ZOOM_IN), .model = eRotatedZoom, .options = builder::eNoWrap});
}

void appendEditNeedlePage(const builder::CRows& deck) {
  const builder::CRows page = deck.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                        .look = shared(EHoopPositioningLook::DIALOG), .options = builder::eContainer});
  page.add({.kind = EWidget::eButton, .x = 3, .y = 99, .width = 53, .height = 88, .look = look(EEditHoopLook::STATUS),
            .model = eSecurity, .help = "w4861", .shows = {kDesignPageDeckKey, 0}});
  // The shared helper hands back the writer to which the plate buttons are added; the key passed
  // is the one for this page's needle list.
  const builder::CRows plates = appendNeedlesAndPlates(page, plainLook(), kEditNeedleListKey);
  for (std::size_t i = 0; i < kPlatePlaces.size(); ++i) {
    // Counted from 0, so these are the third and the fifth plate. Only they hold a child and have
    // to be containers.
    const bool smiley = i == 2 || i == 4;
    const builder::CRows plate = plates.add({.kind = EWidget::eButton, .x = kPlatePlaces[i], .width = 70, .height = 70,
                                             .look = shared(EHoopPositioningLook::PLATE),
                                             .options = smiley ? builder::eContainer : builder::eNoOption});
    if (i == 2) {
      // The smiley goes while the cutting tool is in use; the deck lies in a
      // panel of the row, so the list leaves it on its own model.
      const builder::CRows cutting =
          plate.add({.kind = EWidget::ePanel, .x = 34, .y = 34, .width = 34, .height = 34, .look = plainLook(),
                     .options = builder::eContainer})
              .add({.kind = EWidget::eCardDeck, .width = 34, .height = 34, .look = plainLook(), .model = eCuttingTool,
                    .options = builder::eContainer, .cards = builder::kCountCards});
      // Card 0, shown while the model is 0; the blank card after it takes its place at 1.
      cutting.add({.kind = EWidget::ePanel, .width = 34, .height = 34, .look = look(EEditHoopLook::SMILE)});
      cutting.add({.kind = EWidget::ePanel, .width = 34, .height = 34, .look = plainLook()});
    }
    // No deck and no model here, so this smiley does not depend on the cutting tool. From 34 it
    // reaches to 68, two pixels inside the button of 70.
    if (i == 4) {
      plate.add({.kind = EWidget::ePanel, .x = 34, .y = 34, .width = 34, .height = 34,
                 .look = look(EEditHoopLook::SMILE), .options = builder::eContainer});
    }
  }
}

}  // namespace UICMirel1::embroidery
