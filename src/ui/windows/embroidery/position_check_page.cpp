/*
 * Lays out the page on which the user checks where the design lies in the hoop, and holds its
 * looks. The point buttons and the list's rows each come from a table, so a place is changed there
 * and not in the building code. What has to run only while the page shows hangs as show and hide
 * actions on two of the rows, the outline view and the knob picture. The arrows and the list are
 * tied together by kPositionDesignsKey alone.
 */
#include "ui/windows/embroidery/position_check_page.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/notice_pages.h"
#include "ui/windows/embroidery/selection_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

// clang-format off
constexpr std::array<SAspect, 2> kEDIT_TAB{{{.state = eNormal, .drawMode = eFlat, .background = "CHECKHOOP", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "CHECKHOOP", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kKNOBS{{{.state = eNormal, .drawMode = eFlat, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .foreground = "SW_KNOB_SL_KNOB", .foregroundAt = kCentred}}};
// Only the centre button changes its background when selected; the four corner looks below name
// BUTTONNORMAL twice and so look the same in both states.
constexpr std::array<SAspect, 2> kCENTRE = onButton("BUTTONNORMAL", "BUTTONSEL", "MOVEHOOPTODESIGNCENTER");
constexpr std::array<SAspect, 2> kTOP_LEFT = onButton("BUTTONNORMAL", "BUTTONNORMAL", "AS6-H2");
constexpr std::array<SAspect, 2> kTOP_RIGHT = onButton("BUTTONNORMAL", "BUTTONNORMAL", "AS6-H4");
constexpr std::array<SAspect, 2> kBOTTOM_LEFT = onButton("BUTTONNORMAL", "BUTTONNORMAL", "AS6-H8");
constexpr std::array<SAspect, 2> kBOTTOM_RIGHT = onButton("BUTTONNORMAL", "BUTTONNORMAL", "AS6-H10");
// The selected and the pressed design's number in the larger font.
constexpr std::array<SAspect, 3> kDESIGN{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONSKEW", .backgroundAt = {0, 0, 1, 0, false},
     .value = text(kBlack, 2, {0, 6, 2, 0, true})},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSKEW", .backgroundAt = {0, 0, 1, 0, false},
     .value = text(kBlack, 3, {0, 6, 2, 0, true})},
    {.state = ePressed, .drawMode = eFlat, .background = "BUTTONSKEW", .backgroundAt = {0, 0, 1, 0, false},
     .value = text(kBlack, 3, {0, 6, 2, 0, true})}}};
// clang-format on

const std::array<SLook, 8> kLooks{{
    {"EDIT_TAB", kEDIT_TAB, ebyPicture},
    {"KNOBS", kKNOBS, ebyPicture},
    {"CENTRE", kCENTRE, ebyPicture},
    {"TOP_LEFT", kTOP_LEFT, ebyPicture},
    {"TOP_RIGHT", kTOP_RIGHT, ebyPicture},
    {"BOTTOM_LEFT", kBOTTOM_LEFT, ebyPicture},
    {"BOTTOM_RIGHT", kBOTTOM_RIGHT, ebyPicture},
    {"DESIGN", kDESIGN, ebyPicture},
}};

const SLook* look(EPositionCheckLook which) { return &positionCheckLook(which); }

// The outline view made ready as the page shows and ended as it goes; the
// knobs on the design while it shows.
constexpr std::array<SAction, 2> kOutlineView{{{EOn::eShow, eInitCheckOutline}, {EOn::eHide, eExitCheckOutline}}};
// Two pushes on showing need two pops on hiding. With a pop missing, a knob would keep this page's
// work after the page has gone, and the next visit would push on top of it.
constexpr std::array<SAction, 4> kKnobMoves{{{EOn::eShow, ePushMoveXKnob},
                                             {EOn::eShow, ePushMoveYKnob},
                                             {EOn::eHide, ePopKnob1},
                                             {EOn::eHide, ePopKnob2}}};

// The point buttons: where each stands, its look and its check.
struct SPoint {
  std::int16_t x;
  std::int16_t y;
  EPositionCheckLook look;
  std::int32_t action;
  // Null where the button has no help page; of the five points only the centre has one.
  const char* help;
};
// The buttons straddle the edges of the outline view, which spans x 138 to 285: the left ones end
// at 146, the right ones begin at 276 and 275.
constexpr std::array<SPoint, 5> kPoints{{{96, 113, EPositionCheckLook::CENTRE, eCheckCentre, "w0137"},
                                         {96, 10, EPositionCheckLook::TOP_LEFT, eCheckTopLeft, nullptr},
                                         {276, 10, EPositionCheckLook::TOP_RIGHT, eCheckTopRight, nullptr},
                                         {96, 211, EPositionCheckLook::BOTTOM_LEFT, eCheckBottomLeft, nullptr},
                                         {275, 211, EPositionCheckLook::BOTTOM_RIGHT, eCheckBottomRight, nullptr}}};
// The list's rows from the bottom up, 61 pixels apart.
constexpr std::array<std::int16_t, 4> kDesignRows{183, 122, 61, 0};

}  // namespace

// kLooks is read by position, not by the name in its entries, so its order has to follow
// EPositionCheckLook.
const SLook& positionCheckLook(EPositionCheckLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> positionCheckLooks() { return kLooks; }

void appendPositionCheckPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  SWidget outline = designView({138, 4, 147, 264});
  outline.text = kCheckOutlineView;
  outline.actions = kOutlineView;
  // Comes first because later rows lie over earlier ones, and the point buttons overlap this
  // view's edges.
  here.add(outline);
  here.add({.kind = EWidget::eButton, .y = 102, .width = 60, .height = 86, .look = look(EPositionCheckLook::EDIT_TAB),
            .help = "w4861", .action = eEditDesign});
  here.add({.kind = EWidget::eButton, .x = 308, .y = 74, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::SCROLLUP), .help = "w0326", .options = builder::eRepeat,
            .scrolls = {kPositionDesignsKey, true}});
  here.add({.kind = EWidget::eButton, .x = 308, .y = 145, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::SCROLLDOWN), .help = "w0219", .options = builder::eRepeat,
            .scrolls = {kPositionDesignsKey, false}});
  // More than a picture: this panel carries the knob actions, so removing it would take the knobs'
  // work from the page.
  here.add({.kind = EWidget::ePanel, .x = 36, .y = 7, .width = 52, .height = 58,
            .look = look(EPositionCheckLook::KNOBS), .actions = kKnobMoves});
  for (const SPoint& point : kPoints) {
    here.add({.kind = EWidget::eButton, .x = point.x, .y = point.y, .width = 50, .height = 50, .look = look(point.look),
              .help = point.help, .action = point.action});
  }
  // The list moves by one design a step although it shows four: from designs 1 to 4, a step to the
  // later ones leads to 2 to 5. The key has to be the one both arrows name in their scrolls.
  const builder::CRows designs = here.add({.kind = EWidget::eList, .x = 356, .y = 10, .width = 115, .height = 249,
                                           .look = plainLook(), .model = eNewDesignStack,
                                           .options = builder::eContainer, .scrollStep = 1,
                                           .key = kPositionDesignsKey});
  // The order of adding decides which entry a row takes, so the first, at y 183, holds the
  // earliest design shown. The buttons are 65 high but 61 apart, so neighbours overlap by 4
  // pixels; the lowest ends at 248, just within the list's 249.
  for (const std::int16_t y : kDesignRows) {
    designs.add({.kind = EWidget::eButton, .y = y, .width = 115, .height = 65,
                 .look = look(EPositionCheckLook::DESIGN)});
  }
}

}  // namespace UICMirel1::embroidery
