/*
 * Supplies the rows and panel looks of four small pages, chosen by page number. Callers can ask
 * whether a number belongs here, get the look of the page's panel and have the widgets below it
 * appended. Each page has its own private function, built from shared parts such as the design
 * view and the blinking sign, and borrows the cancel and dialog looks of other pages. Nothing is
 * kept between calls; the only shared data are constant tables.
 */
#include "ui/windows/embroidery/stitch_check_pages.h"

#include <array>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/embroidery/eby_builder_names.h"
#include "ui/windows/embroidery/eby_looks.h"
#include "ui/windows/embroidery/eby_parts.h"
#include "ui/windows/embroidery/eby_pictures.h"
#include "ui/windows/embroidery/notice_pages.h"
#include "ui/windows/embroidery/selection_page.h"
#include "ui/windows/embroidery/stitch_out_page.h"

namespace UICMirel1::embroidery {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

constexpr auto kBlue = rgba(0, 0, 255, 0);

// clang-format off
constexpr std::array<SAspect, 1> kBOTTOM_BAR{{{.state = eNormal, .drawMode = eFlat, .background = "BOTTOMBAR", .backgroundAt = {1, 0, 2, 0, false}}}};
constexpr std::array<SAspect, 2> kCENTRE_HOOP{{{.state = eNormal, .drawMode = eFlat, .background = "CENTERHOOPHORIZONTAL", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "CENTERHOOPHORIZONTAL", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 2> kBUTTON_OK{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_OK", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat, .background = "BUTTON_OK", .backgroundAt = kCentred}}};
constexpr std::array<SAspect, 1> kWARNING{{{.state = eNormal, .drawMode = eFlat, .background = "EXCLAMATION", .backgroundAt = kCentred}}};
// The empty part of the bar has a frame and no text; the per cent is printed by the blue, selected
// form.
constexpr std::array<SAspect, 2> kPROGRESS{{{.state = eNormal, .drawMode = eFramed, .frame = rgba(0, 0, 0, 0)},
    {.state = eSelected, .drawMode = eFramed, .fill = kBlue, .frame = kBlue, .value = text(kBlack, 3, kCentred)}}};
constexpr std::array<SAspect, 1> kHOURGLASS{{{.state = eNormal, .drawMode = eFlat, .background = "HOURGLASS_SMALL", .backgroundAt = kCentred}}};
// Unlike the plain warning sign this one can be pressed, and its selected form has no picture, so
// the sign disappears while it is held.
constexpr std::array<SAspect, 2> kWARNING_BUTTON{{{.state = eNormal, .drawMode = eFlat, .background = "EXCLAMATION", .backgroundAt = kCentred},
    {.state = eSelected, .drawMode = eFlat}}};
// clang-format on

const std::array<SLook, 7> kLooks{{
    {"BOTTOM_BAR", kBOTTOM_BAR, ebyPicture},
    {"CENTRE_HOOP", kCENTRE_HOOP, ebyPicture},
    {"BUTTON_OK", kBUTTON_OK, ebyPicture},
    {"WARNING", kWARNING, ebyPicture},
    {"PROGRESS", kPROGRESS, ebyPicture},
    {"HOURGLASS", kHOURGLASS, ebyPicture},
    {"WARNING_BUTTON", kWARNING_BUTTON, ebyPicture},
}};

const SLook* look(EStitchCheckLook which) { return &stitchCheckLook(which); }

// What the designs' views ask the drawer for: the threading position and
// the hoop check leave out some of the stitch-out's view flags.
constexpr std::uint32_t kThreadingView = 0x0E00;
// Against the threading view this adds 0x1000 and 0x0100 and drops 0x0400; the bits 0x0800 and
// 0x0200 are in both.
constexpr std::uint32_t kHoopFitView = 0x1B00;
// The drawer's variant of the out-of-hoop view.
constexpr float kOutOfHoopVariant = 4.0f;

void appendThreading(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eButton, .x = 4, .y = 97, .width = 50, .height = 104,
            .look = look(EStitchCheckLook::CENTRE_HOOP), .help = "w4861", .action = eEscape});
  here.add(designView({73, 10, 369, 251}, kThreadingView));
}

void appendHoopFit(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add(designView({5, 3, 471, 200}, kHoopFitView));
  here.add({.kind = EWidget::eButton, .x = 423, .y = 217, .width = 50, .height = 50,
            .look = &selectionLook(ESelectionLook::BUTTON_CANCEL), .help = "w0266", .action = eEditDesign});
  here.add({.kind = EWidget::eButton, .x = 358, .y = 217, .width = 50, .height = 50,
            .look = look(EStitchCheckLook::BUTTON_OK), .help = "w0315", .action = eOK});
  // The blinking part takes the vector and a depth instead of a writer. With the page's own depth
  // the sign becomes a sibling of the buttons.
  appendBlinking(rows, depth, {10, 216, 50, 50}, kCheckBlinkTicks, look(EStitchCheckLook::WARNING));
}

// There is no button among these rows, so nothing on the page itself ends it. Bar and hourglass
// share a centre line: 91 + 149 and 215 + 25 are both 240.
void appendRecalculation(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  here.add({.kind = EWidget::eBarGraph, .x = 91, .y = 140, .width = 298, .height = 22,
            .look = look(EStitchCheckLook::PROGRESS), .model = eRecalculationProgress});
  appendBlinking(rows, depth, {215, 73, 50, 50}, kCheckBlinkTicks, look(EStitchCheckLook::HOURGLASS));
}

void appendOutOfHoop(std::vector<SWidget>& rows, std::uint8_t depth) {
  const builder::CRows here(rows, depth);
  // The view is taken with its default flags and then changed before it is added. It has to be a
  // container because the sign goes inside it.
  SWidget view = designView({70, 11, 389, 250});
  view.value = kOutOfHoopVariant;
  view.options = builder::eContainer;
  const builder::CRows onView = here.add(view);
  // The depth of the view's writer makes the sign its child, so the place counts from the view: 70
  // + 165 = 235 across and 11 + 102 = 113 down on the page. It must be written before the next row
  // of the page, since children follow their parent in the vector.
  appendBlinking(rows, onView.depth(), {165, 102, 68, 56}, kOutOfHoopBlinkTicks, look(EStitchCheckLook::WARNING));
  here.add({.kind = EWidget::eButton, .x = 5, .y = 91, .width = 50, .height = 108,
            .look = look(EStitchCheckLook::WARNING_BUTTON), .help = "w4861", .action = eOK});
}

}  // namespace

const SLook& stitchCheckLook(EStitchCheckLook which) { return kLooks[static_cast<std::size_t>(which)]; }

std::span<const SLook> stitchCheckLooks() { return kLooks; }

bool isStitchCheckPage(std::int32_t page) {
  return page == kThreadingPage || page == kHoopFitPage || page == kRecalculationPage || page == kOutOfHoopPage;
}

// The dialog look is the fallback, meant for the threading and out-of-hoop pages. Any other number
// gets it too, so ask isStitchCheckPage first.
const SLook* stitchCheckPageLook(std::int32_t page) {
  if (page == kHoopFitPage) return look(EStitchCheckLook::BOTTOM_BAR);
  if (page == kRecalculationPage) return plainLook();
  return &noticeLook(ENoticeLook::DIALOG);
}

// The four page numbers differ, so at most one branch runs. For a foreign number the rows are left
// as they were.
void appendStitchCheckPage(std::vector<SWidget>& rows, std::uint8_t depth, std::int32_t page) {
  if (page == kThreadingPage) appendThreading(rows, depth);
  if (page == kHoopFitPage) appendHoopFit(rows, depth);
  if (page == kRecalculationPage) appendRecalculation(rows, depth);
  if (page == kOutOfHoopPage) appendOutOfHoop(rows, depth);
}

}  // namespace UICMirel1::embroidery
