/*
 * Keeps the fourteen display looks in one table and hands them out singly or as a whole. The rows
 * of aspects are constants built first, partly by the shared helpers and partly by hand; each
 * table entry then joins a name, such rows and svcPicture. Both functions return views into this
 * static table, so callers copy and free nothing.
 */
#include "ui/windows/service/svc_display_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

constexpr auto kDisplayATitle = titleBar("2a Display");
constexpr auto kDisplayAIcon = pageIcon("a", "AS2-A");
constexpr auto kCalibrate = greenWhenSelected("Calibrate", eRaised, kYellow);
constexpr auto kDisplayBTitle = titleBar("2b Display");
constexpr auto kDisplayBIcon = pageIcon("b", "AS2-B");
constexpr std::array<SAspect, 1> kBrightnessPanel{
    {{.state = eNormal, .drawMode = eCutCorners, .frame = kBlack, .label = builder::text(kBlack, 4, {0, 6, 0, 2, true}, "Brightness")}}};
constexpr auto kBrightnessBar = valueBar(kBlack, kPaleCyan);
constexpr auto kBrightnessMark = markBar(kBlack);
constexpr auto kMinus = silverButton("MINUS");
constexpr auto kPlus = silverButton("PLUS");
constexpr builder::SText kDefaultText = builder::text(kBlack, 3, kCentre, "Default");
// Both states share one label, so selecting the button changes its edge and fill but leaves
// "Default" where it was.
constexpr std::array<SAspect, 2> kDefault{{{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .label = kDefaultText},
                                           {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .label = kDefaultText}}};
constexpr auto kStitchWidthKnob = picturePanel("KNOBSTITCHWIDTH");
constexpr std::array<SAspect, 1> kBlackPage{{{.state = eNormal, .drawMode = eFramed, .fill = kBlack, .frame = kBlack}}};
constexpr std::array<SAspect, 1> kWhitePage{{{.state = eNormal, .drawMode = eFramed, .fill = kWhite, .frame = kWhite}}};

// Entries must follow the order of EDisplayLook, because displayLook uses the enumerator's value
// as the index: MINUS has the value 8 and finds the ninth entry. An entry moved on its own gives
// widgets another look without a compile error.
const std::array<SLook, 14> kLooks{{
    {"DISPLAY_A_TITLE", kDisplayATitle, svcPicture},
    {"DISPLAY_A_ICON", kDisplayAIcon.span(), svcPicture},
    {"CALIBRATE", kCalibrate, svcPicture},
    {"DISPLAY_B_TITLE", kDisplayBTitle, svcPicture},
    {"DISPLAY_B_ICON", kDisplayBIcon.span(), svcPicture},
    {"BRIGHTNESS_PANEL", kBrightnessPanel, svcPicture},
    {"BRIGHTNESS_BAR", kBrightnessBar, svcPicture},
    {"BRIGHTNESS_MARK", kBrightnessMark, svcPicture},
    {"MINUS", kMinus, svcPicture},
    {"PLUS", kPlus, svcPicture},
    {"DEFAULT", kDefault, svcPicture},
    {"STITCH_WIDTH_KNOB", kStitchWidthKnob, svcPicture},
    {"BLACK_PAGE", kBlackPage, svcPicture},
    {"WHITE_PAGE", kWhitePage, svcPicture},
}};

}  // namespace

// No range check is made, so the argument must be a declared enumerator.
const SLook& displayLook(EDisplayLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> displayLooks() { return kLooks; }

}  // namespace UICMirel1::service
