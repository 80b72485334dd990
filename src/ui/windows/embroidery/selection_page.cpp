/*
 * Describes the design selection page as data, in widget rows that a builder later turns into the
 * tree. Constant arrays say how each kind of widget is drawn in each state, and one table joins
 * them with a name and the ebyPicture source. The append function writes the rows in order into a
 * flat vector, where the depth a row is written at makes it the child of a row above it. Behaviour
 * hangs on the rows too, as models, actions and the key that ties the arrows to the list.
 */
#include "ui/windows/embroidery/selection_page.h"

#include <array>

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
constexpr std::array<SAspect, 4> kSCROLLUP = arrowAspects("SCROLLUPENABLED", "SCROLLUPDISABLED");
constexpr std::array<SAspect, 4> kSCROLLDOWN = arrowAspects("SCROLLDOWNENABLED", "SCROLLDOWNDISABLED");
// Normal and selected name the same picture, so a press does not change how the button looks.
// Other pages borrow this look for their own cancel buttons, so a change here shows there as well.
constexpr std::array<SAspect, 2> kBUTTON_CANCEL{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_CANCEL", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON_CANCEL", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kFRAMED{{{.state = eNormal, .drawMode = eFramed}}};
constexpr std::array<SAspect, 3> kBUTTONEBYBIG = tileAspects("BUTTONEBYBIGNORMAL", "BUTTONEBYBIGSEL");
constexpr std::array<SAspect, 2> kBUTTONFOLDERUP{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONFOLDERUP", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONFOLDERUP", .backgroundAt = kCentred}}};
// The two states share the symbol and differ in the button picture behind it, which is how the
// chosen device stands out.
constexpr std::array<SAspect, 2> kDEVICE_MACHINE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONDEVICENORMAL", .backgroundAt = kCentred, .foreground = "MACHINE", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONDEVICESEL", .backgroundAt = kCentred, .foreground = "MACHINE", .foregroundAt = kCentred}}};
// Only this device has disabled forms: they name OFF as the symbol and give no button picture of
// their own.
constexpr std::array<SAspect, 4> kDEVICE_MEMORYSTICK{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONDEVICENORMAL", .backgroundAt = kCentred, .foreground = "MEMORYSTICK", .foregroundAt = kCentred},
    {.state = eDisabled, .drawMode = kKeep, .foreground = "OFF", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONDEVICESEL", .backgroundAt = kCentred, .foreground = "MEMORYSTICK", .foregroundAt = kCentred},
    {.state = eSelectedDisabled, .drawMode = kKeep, .foreground = "OFF", .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kBUTTON_DELETE{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred, .foreground = "DELETE", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred, .foreground = "DELETE", .foregroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kBUTTON_SELECTIONBYNUMBER{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred, .foreground = "SELECTIONBYNUMBER", .foregroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONNORMAL", .backgroundAt = kCentred, .foreground = "SELECTIONBYNUMBER", .foregroundAt = kCentred}}};
// clang-format on

const std::array<SLook, 10> kLooks{{
    {"SCROLLUP", kSCROLLUP, ebyPicture},
    {"SCROLLDOWN", kSCROLLDOWN, ebyPicture},
    {"BUTTON_CANCEL", kBUTTON_CANCEL, ebyPicture},
    {"FRAMED", kFRAMED, ebyPicture},
    {"BUTTONEBYBIG", kBUTTONEBYBIG, ebyPicture},
    {"BUTTONFOLDERUP", kBUTTONFOLDERUP, ebyPicture},
    {"DEVICE_MACHINE", kDEVICE_MACHINE, ebyPicture},
    {"DEVICE_MEMORYSTICK", kDEVICE_MEMORYSTICK, ebyPicture},
    {"BUTTON_DELETE", kBUTTON_DELETE, ebyPicture},
    {"BUTTON_SELECTIONBYNUMBER", kBUTTON_SELECTIONBYNUMBER, ebyPicture},
}};

// Rows hold a look by address. That works because the table has static storage and its elements
// never move.
const SLook* look(ESelectionLook which) { return &selectionLook(which); }

}  // namespace

// The enumerator's number is the index into the table, so both must keep the same order:
// BUTTONEBYBIG is 4 and its record is the fifth. A new look has to go into both at the same
// position; the name in the record is not consulted here.
const SLook& selectionLook(ESelectionLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> selectionLooks() { return kLooks; }

void appendSelectionPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  // Rows added through this writer are direct children of the page. Adding a row gives back a
  // writer for that row's own children.
  const builder::CRows here(rows, depth);
  // A button's row, which the page completes before it writes it.
  const auto button = [](std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, const char* help,
                         ESelectionLook which) -> SWidget {
    return {.kind = EWidget::eButton, .x = x, .y = y, .width = w, .height = h, .look = look(which), .help = help};
  };
  SWidget back = button(425, 63, 50, 50, "w0117", ESelectionLook::SCROLLUP);
  back.options = builder::eRepeat;
  // The list is added further down, so the arrow can only name it by its key. The flag is the
  // direction: false goes back, true goes on.
  back.scrolls = {kDesignListKey, false};
  here.add(back);
  SWidget on = button(425, 137, 50, 50, "w0118", ESelectionLook::SCROLLDOWN);
  on.options = builder::eRepeat;
  on.scrolls = {kDesignListKey, true};
  here.add(on);
  SWidget cancel = button(425, 217, 50, 50, "w0266", ESelectionLook::BUTTON_CANCEL);
  cancel.action = eEscape;
  here.add(cancel);
  // The returned writer puts the tiles inside the list. Four tiles of 100 take 400 of its 413
  // width and two rows take 200 of its 207 height.
  const builder::CRows designs = here.add({.kind = EWidget::eList, .x = 5, .y = 63, .width = 413, .height = 207,
                                           .look = look(ESelectionLook::FRAMED), .model = eCatalog, .help = "w4724",
                                           .options = builder::eContainer, .scrollStep = kTilesShown,
                                           .key = kDesignListKey});
  // The number of buttons comes from kBrowserTiles but the scroll step from kTilesShown. The two
  // must agree, or a step would skip entries or show some twice.
  for (const auto& [x, y] : kBrowserTiles) {
    designs.add({.kind = EWidget::eButton, .x = x, .y = y, .width = 100, .height = 100,
                 .look = look(ESelectionLook::BUTTONEBYBIG), .value = kTileBeep});
  }
  // A value button without an action: pressing it works on its model, eGoToParent.
  here.add({.kind = EWidget::eValueButton, .x = 212, .y = 5, .width = 50, .height = 50,
            .look = look(ESelectionLook::BUTTONFOLDERUP), .model = eGoToParent, .help = "w0116"});
  // The device buttons are placed relative to this panel, so the one at x 103 stands at 108 on the
  // page and ends at 203 of the panel's 205.
  const builder::CRows tabs = here.add({.kind = EWidget::ePanel, .x = 5, .y = 5, .width = 205, .height = 50,
                                        .look = &frameLook(EFrameLook::PLAIN), .options = builder::eContainer});
  tabs.add({.kind = EWidget::eButton, .x = 0, .y = 0, .width = 100, .height = 50,
            .look = look(ESelectionLook::DEVICE_MACHINE), .model = eMachineDevice, .help = "w0102",
            .action = eOpenMachine});
  tabs.add({.kind = EWidget::eButton, .x = 103, .y = 0, .width = 100, .height = 50,
            .look = look(ESelectionLook::DEVICE_MEMORYSTICK), .model = eStickDevice, .help = "w4501",
            .action = eOpenStick});
  SWidget remove = button(425, 5, 50, 50, "w0162", ESelectionLook::BUTTON_DELETE);
  remove.model = eDeletable;
  remove.action = eDeleteDesign;
  here.add(remove);
  SWidget byNumber = button(363, 5, 50, 50, "w0119", ESelectionLook::BUTTON_SELECTIONBYNUMBER);
  byNumber.model = eHasEntries;
  byNumber.action = eSelectByNumber;
  here.add(byNumber);
}

}  // namespace UICMirel1::embroidery
