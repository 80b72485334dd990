#include "ui/windows/embroidery/edit_hoop_pages.h"

#include <array>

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
constexpr std::array<SHoopRow, 4> kHoopRows{{{0, 0, EEditHoopLook::SMALL_HOOP, "w4979"},
                                             {73, 0, EEditHoopLook::MIDDLE_HOOP, "w4980"},
                                             {0, 112, EEditHoopLook::OVAL_HOOP, "w4981"},
                                             {73, 112, EEditHoopLook::VASTRIM_HOOP, "w4982"}}};
constexpr std::array<std::int16_t, 5> kPlates{0, 78, 156, 234, 312};
// The needle list moves by its ten rows, the plates' by five.
constexpr std::int32_t kNeedleRows = 10;
constexpr std::int32_t kPlateRows = 5;

// A named view of the drawer made ready as it shows, ended as it goes; the
// rotated view moves the design it touches.
constexpr std::array<SAction, 2> kNamedView{{{EOn::eShow, eInitCheckOutline}, {EOn::eHide, eExitCheckOutline}}};
constexpr std::array<SAction, 4> kRotatedGestures{{{EOn::eShow, eInitCheckOutline},
                                                   {EOn::eHide, eExitCheckOutline},
                                                   {EOn::ePress, eSelectStitch},
                                                   {EOn::eMove, eMoveDesign}}};

}  // namespace

const SLook& editHoopLook(EEditHoopLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> editHoopLooks() { return kLooks; }

void appendEditHoopPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const std::uint8_t on = deeper(depth, 1);
  const auto button = [&](std::int16_t x, std::int16_t y, const SLook* which, const char* help) -> SWidget& {
    rows.push_back({.depth = on, .kind = EWidget::eButton, .x = x, .y = y, .width = 50, .height = 50, .look = which,
                    .help = help});
    return rows.back();
  };
  rows.push_back({.depth = depth, .kind = EWidget::ePanel, .width = 480, .height = 272,
                  .look = shared(EHoopPositioningLook::DIALOG), .options = builder::eContainer});
  rows.push_back({.depth = on, .kind = EWidget::ePanel, .x = 212, .y = 10, .width = 148, .height = 252,
                  .look = shared(EHoopPositioningLook::VIEW), .model = eDrawer, .kitStyle = kEditViewFlags});
  rows.push_back({.depth = on, .kind = EWidget::eValueButton, .x = 419, .y = 140, .width = 50, .height = 50,
                  .look = &positionCheckLook(EPositionCheckLook::CENTRE), .model = eHoopPositionMode,
                  .help = "w0137"});
  // The four hoops: the rows stand for them whatever hoop is chosen.
  rows.push_back({.depth = on, .kind = EWidget::eList, .x = 66, .y = 28, .width = 143, .height = 217,
                  .look = plainLook(), .model = eHoop, .options = builder::eStatusCleared | builder::eFixedRows});
  for (const SHoopRow& hoop : kHoopRows) {
    rows.push_back({.depth = deeper(on, 1), .kind = EWidget::eButton, .x = hoop.x, .y = hoop.y, .width = 68,
                    .height = 100, .look = look(hoop.look), .help = hoop.help});
  }
  rows.push_back({.depth = on, .kind = EWidget::eCardDeck, .x = 364, .y = 140, .width = 50, .height = 50,
                  .look = plainLook(), .model = eHoopMatches, .help = "w4730", .options = builder::eContainer,
                  .cards = builder::kCountCards});
  rows.push_back({.depth = deeper(on, 1), .kind = EWidget::ePanel, .width = 50, .height = 50, .look = plainLook()});
  rows.push_back({.depth = deeper(on, 1), .kind = EWidget::ePanel, .width = 50, .height = 50, .look = plainLook(),
                  .options = builder::eStatusCleared});
  rows.push_back({.depth = deeper(on, 2), .kind = EWidget::eValueButton, .width = 50, .height = 50,
                  .look = look(EEditHoopLook::MOVE_WHILE_EDITING), .model = eMoveHoopWhileEditing});
  rows.push_back({.depth = on, .kind = EWidget::eButton, .x = 2, .y = 101, .width = 53, .height = 88,
                  .look = shared(EHoopPositioningLook::ESCAPE), .help = "w4861", .shows = {kDesignPageDeckKey, 0}});
  SWidget& bobbin = button(419, 26, shared(EHoopPositioningLook::BOBBIN_CHANGE), "w4729");
  bobbin.action = eMoveToDefinedPosition;
  bobbin.text = kMoveToBobbinChange;
  button(364, 83, look(EEditHoopLook::TRACE_OUTLINE), "w0138").action = eCheckOutline;
  button(364, 26, shared(EHoopPositioningLook::CALIBRATE), "w4978").action = eCalibrate;
  SWidget& park = button(419, 83, look(EEditHoopLook::PARK), "w4728");
  park.action = eMoveToDefinedPosition;
  park.text = kMoveToPark;
}

void appendRotatedView(std::vector<SWidget>& rows, std::uint8_t depth) {
  const std::uint8_t on = deeper(depth, 1);
  rows.push_back({.depth = depth, .kind = EWidget::ePanel, .width = 480, .height = 272, .look = plainLook(),
                  .options = builder::eContainer});
  rows.push_back({.depth = on, .kind = EWidget::eButton, .x = 3, .y = 2, .width = 475, .height = 268,
                  .look = shared(EHoopPositioningLook::VIEW), .model = eDrawer, .text = kRotatedView,
                  .value = kRotatedViewMode, .options = builder::eContainer, .kitStyle = kEditViewFlags,
                  .actions = kRotatedGestures});
  rows.push_back({.depth = deeper(on, 1), .kind = EWidget::ePanel, .x = 3, .y = 3, .width = 64, .height = 96,
                  .look = plainLook(), .model = eDrawer, .text = kEditOverviewView, .kitStyle = kSmallOverviewFlags,
                  .actions = kNamedView});
  rows.push_back({.depth = on, .kind = EWidget::eButton, .x = 3, .y = 219, .width = 50, .height = 50,
                  .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .shows = {kDesignPageDeckKey, 1}});
  rows.push_back({.depth = on, .kind = EWidget::eValueButton, .x = 3, .y = 164, .width = 50, .height = 50,
                  .look = &editLook(EEditLook::ZOOM_OUT), .model = eRotatedZoom, .options = builder::eNoWrap,
                  .step = -1.0f});
  rows.push_back({.depth = on, .kind = EWidget::eValueButton, .x = 3, .y = 111, .width = 50, .height = 50,
                  .look = &editLook(EEditLook::ZOOM_IN), .model = eRotatedZoom, .options = builder::eNoWrap});
}

void appendEditNeedlePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const std::uint8_t on = deeper(depth, 1);
  const std::uint8_t row = deeper(depth, 2);
  rows.push_back({.depth = depth, .kind = EWidget::ePanel, .width = 480, .height = 272,
                  .look = shared(EHoopPositioningLook::DIALOG), .options = builder::eContainer});
  rows.push_back({.depth = on, .kind = EWidget::eButton, .x = 3, .y = 99, .width = 53, .height = 88,
                  .look = look(EEditHoopLook::STATUS), .model = eSecurity, .help = "w4861",
                  .shows = {kDesignPageDeckKey, 0}});
  rows.push_back({.depth = on, .kind = EWidget::eList, .x = 75, .y = 20, .width = 326, .height = 130,
                  .look = plainLook(), .model = eNeedles, .options = builder::eContainer, .scrollStep = kNeedleRows,
                  .key = kEditNeedleListKey});
  for (const SNeedlePlace& needle : kNeedlePlaces) {
    rows.push_back({.depth = row, .kind = EWidget::eButton, .x = needle.x, .y = needle.y, .width = 60, .height = 60,
                    .look = shared(EHoopPositioningLook::NEEDLE)});
  }
  rows.push_back({.depth = on, .kind = EWidget::eButton, .x = 410, .y = 25, .width = 50, .height = 50,
                  .look = shared(EHoopPositioningLook::LIST_BACK), .help = "w0326", .options = builder::eRepeat,
                  .scrolls = {kEditNeedleListKey, false}});
  rows.push_back({.depth = on, .kind = EWidget::eButton, .x = 410, .y = 91, .width = 50, .height = 50,
                  .look = shared(EHoopPositioningLook::LIST_ON), .help = "w0219", .options = builder::eRepeat,
                  .scrolls = {kEditNeedleListKey, true}});
  rows.push_back({.depth = on, .kind = EWidget::eList, .x = 75, .y = 171, .width = 390, .height = 75,
                  .look = shared(EHoopPositioningLook::PLATES), .model = eStitchPlates,
                  .options = builder::eContainer, .scrollStep = kPlateRows});
  for (std::size_t i = 0; i < kPlates.size(); ++i) {
    const bool smiley = i == 2 || i == 4;
    rows.push_back({.depth = row, .kind = EWidget::eButton, .x = kPlates[i], .width = 70, .height = 70,
                    .look = shared(EHoopPositioningLook::PLATE),
                    .options = smiley ? builder::eContainer : builder::eNoOption});
    const std::uint8_t inRow = deeper(row, 1);
    if (i == 2) {
      // The smiley goes while the cutting tool is in use; the deck lies in a
      // panel of the row, so the list leaves it on its own model.
      rows.push_back({.depth = inRow, .kind = EWidget::ePanel, .x = 34, .y = 34, .width = 34, .height = 34,
                      .look = plainLook(), .options = builder::eContainer});
      rows.push_back({.depth = deeper(inRow, 1), .kind = EWidget::eCardDeck, .width = 34, .height = 34,
                      .look = plainLook(), .model = eCuttingTool, .options = builder::eContainer,
                      .cards = builder::kCountCards});
      rows.push_back({.depth = deeper(inRow, 2), .kind = EWidget::ePanel, .width = 34, .height = 34,
                      .look = look(EEditHoopLook::SMILE)});
      rows.push_back({.depth = deeper(inRow, 2), .kind = EWidget::ePanel, .width = 34, .height = 34,
                      .look = plainLook()});
    }
    if (i == 4) {
      rows.push_back({.depth = inRow, .kind = EWidget::ePanel, .x = 34, .y = 34, .width = 34, .height = 34,
                      .look = look(EEditHoopLook::SMILE), .options = builder::eContainer});
    }
  }
}

}  // namespace UICMirel1::embroidery
