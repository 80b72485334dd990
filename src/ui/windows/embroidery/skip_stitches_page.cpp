/*
 * Describes the skip-stitches page as widget rows: two bars, two views of the design, and the
 * controls that move the stitch or leave the page. Small constexpr helpers build the looks, which
 * a table keeps in the order of their enumeration. The panel function dresses a panel that the
 * caller supplies, and the append function adds the widgets below it. The knobs have no rows of
 * their own; they are bound and released by show and hide actions of two of the widgets.
 */
#include "ui/windows/embroidery/skip_stitches_page.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr SPlace kCentreTaken{1, 0, 1, 0, true};

// A bar: the frame of its whole length, the part of its value filled.
constexpr std::array<SAspect, 2> bar(builder::SColour frame, builder::SColour filled) {
  // Both states print the value at the same place. The normal form has only a frame, while the
  // selected form, used for the filled part, is painted and framed in one colour.
  return {{{.state = eNormal, .drawMode = eCutCorners, .frame = frame, .value = text(kBlack, 3, kCentred)},
           {.state = eSelected, .drawMode = eFramed, .fill = filled, .frame = filled, .value = text(kBlack, 3, kCentred)}}};
}
// The symbol stays and the button picture behind it changes. The texts are kept as pointers, so
// pass string literals or something else that lives as long as the program.
constexpr std::array<SAspect, 2> twice(const char* normal, const char* selected, const char* symbol) {
  return {{{.state = eNormal, .drawMode = eFlat, .background = normal, .backgroundAt = kCentred, .foreground = symbol,
            .foregroundAt = kCentred},
           {.state = eSelected, .drawMode = eFlat, .background = selected, .backgroundAt = kCentred, .foreground = symbol,
            .foregroundAt = kCentred}}};
}

// clang-format off
constexpr std::array<SAspect, 1> kDIALOG = picture("DIALOG");
constexpr std::array<SAspect, 2> kDESIGN_BAR = bar(rgba(192, 192, 192, 0), rgba(192, 192, 192, 0));
constexpr std::array<SAspect, 2> kLAYER_BAR = bar(rgba(105, 105, 105, 0), rgba(128, 255, 255, 0));
constexpr std::array<SAspect, 2> kVIEW{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)},
    {.state = eSelected, .drawMode = eFlat, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 2> kBY_NUMBER = twice("BUTTONNORMAL", "BUTTONSEL", "SELECTIONBYNUMBER");
constexpr std::array<SAspect, 2> kESCAPE{{{.state = eNormal, .drawMode = eFlat, .background = "STITCHOFFSET", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "STITCHOFFSET", .backgroundAt = kCentred}}};
// The count is printed in the normal and selected forms only; both disabled forms bring just the
// UNDODISABLED picture and no text.
constexpr std::array<SAspect, 4> kSKIPPED{{{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, 4, kCentreTaken)},
    {.state = eDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTONRESETVALUE", .backgroundAt = kCentred, .value = text(kBlack, 4, kCentreTaken)},
    {.state = eSelectedDisabled, .drawMode = kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kKNOB = picture("SW_KNOB_SL_KNOB");
// clang-format on

const std::array<SLook, 8> kLooks{{
    {"DIALOG", kDIALOG, ebyPicture},
    {"DESIGN_BAR", kDESIGN_BAR, ebyPicture},
    {"LAYER_BAR", kLAYER_BAR, ebyPicture},
    {"VIEW", kVIEW, ebyPicture},
    {"BY_NUMBER", kBY_NUMBER, ebyPicture},
    {"ESCAPE", kESCAPE, ebyPicture},
    {"SKIPPED", kSKIPPED, ebyPicture},
    {"KNOB", kKNOB, ebyPicture},
}};

const SLook* look(ESkipStitchesLook which) { return &skipStitchesLook(which); }

// A touch on a view selects the stitch there.
constexpr std::array<SAction, 1> kSelectStitch{{{EOn::ePress, eSelectStitch}}};
// Knob 1 skips while the skipped-stitches button shows, knob 2 while the
// knob picture does.
constexpr std::array<SAction, 2> kSmallSkips{{{EOn::eShow, ePushSmallSkipKnob}, {EOn::eHide, ePopKnob1}}};
// Show and hide belong together: each push needs its pop, or the knob would stay bound after the
// page has gone.
constexpr std::array<SAction, 2> kLargeSkips{{{EOn::eShow, ePushLargeSkipKnob}, {EOn::eHide, ePopKnob2}}};

}  // namespace

// Indexed by the enumerator's number, so table and enumeration must be changed together. KNOB, for
// example, is 7 and the last of the eight records.
const SLook& skipStitchesLook(ESkipStitchesLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> skipStitchesLooks() { return kLooks; }

// Works on its own copy of the row and returns it, so the caller has to use the result. Only look
// and help are replaced; place, size, value and everything else stay as given.
SWidget skipStitchesPagePanel(SWidget panel) {
  panel.look = look(ESkipStitchesLook::DIALOG);
  panel.help = "w0133";
  return panel;
}

void appendSkipStitchesPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eBarGraph, .x = 60, .y = 210, .width = 170, .height = 22,
            .look = look(ESkipStitchesLook::DESIGN_BAR), .model = eTotalStitches, .help = "w4985"});
  here.add({.kind = EWidget::eBarGraph, .x = 60, .y = 238, .width = 170, .height = 22,
            .look = look(ESkipStitchesLook::LAYER_BAR), .model = eLayerStitches, .help = "w4986"});
  // Both views use the same drawer model and size, and are told apart by the value, 2 here and 3
  // below, and by the view flags. 0x1E00 and 0x0E00 differ in the single bit 0x1000.
  here.add({.kind = EWidget::eButton, .x = 61, .y = 18, .width = 200, .height = 180,
            .look = look(ESkipStitchesLook::VIEW), .model = eDrawer, .value = 2.0f, .style = "self",
            .kitStyle = kSkipWholeView, .actions = kSelectStitch});
  here.add({.kind = EWidget::eButton, .x = 265, .y = 18, .width = 200, .height = 180,
            .look = look(ESkipStitchesLook::VIEW), .model = eDrawer, .value = 3.0f, .style = "self",
            .kitStyle = kSkipCloseView, .actions = kSelectStitch});
  here.add({.kind = EWidget::eButton, .x = 239, .y = 210, .width = 50, .height = 50,
            .look = look(ESkipStitchesLook::BY_NUMBER), .help = "w4615", .action = eGoToUserStitch});
  here.add({.kind = EWidget::eButton, .x = 1, .y = 98, .width = 53, .height = 98,
            .look = look(ESkipStitchesLook::ESCAPE), .help = "w4861", .action = eEscape});
  // Two separate things hang on this button: a press takes the skip back, while its appearing and
  // disappearing bind and release knob 1.
  here.add({.kind = EWidget::eButton, .x = 369, .y = 210, .width = 70, .height = 50,
            .look = look(ESkipStitchesLook::SKIPPED), .model = eSkippedStitches, .help = "w4744",
            .action = eUndoSkipStitches, .actions = kSmallSkips});
  // Not just decoration: the panel carries the binding of knob 2, so removing the picture would
  // also remove the large skips.
  here.add({.kind = EWidget::ePanel, .x = 315, .y = 203, .width = 50, .height = 60,
            .look = look(ESkipStitchesLook::KNOB), .actions = kLargeSkips});
}

}  // namespace UICMirel1::embroidery
