/*
 * Describes how the widgets of the script pages are painted, as constant data instead of drawing
 * code. A look is a small array of aspects, one for each widget state it covers, giving draw mode,
 * colours, pictures and text places. Both access functions read one table, kLooks, whose order
 * must follow EScriptLook because the enumerator's value is the index.
 */
#include "ui/windows/service/svc_script_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::kModelPicture;
using builder::SAspect;
using builder::SLook;

// The model's picture 4 pixels from the left edge, its text after it.
constexpr builder::SPlace kModelPictureAt{0, 4, 1, 0, true};
// All three states of a list row use this place and the picture's, so neither shifts when the row
// is selected or pressed.
constexpr builder::SPlace kRowTextAt{0, 7, 1, 0, true};

// A pink scroll button with its arrow at `at`.
constexpr std::array<SAspect, 3> scrollButton(const char* enabled, const char* disabled, builder::SPlace at) {
  constexpr builder::SColour kPink = builder::rgba(255, 153, 187, 0);
  // The disabled state swaps the arrow and keeps the draw mode; the selected one sinks the button
  // but shows the enabled arrow.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kPink, .foreground = enabled, .foregroundAt = at},
           {.state = eDisabled, .drawMode = builder::kKeep, .foreground = disabled, .foregroundAt = at},
           {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .foreground = enabled, .foregroundAt = at}}};
}

constexpr std::array<SAspect, 1> kScriptPage{{{.state = eNormal, .drawMode = eFlat, .fill = kYellow}}};
constexpr std::array<SAspect, 2> kScriptEscape{
    {{.state = eNormal, .drawMode = eRaised, .fill = builder::rgba(164, 164, 164, 0), .background = "ESC", .backgroundAt = kCentre},
     {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan}}};
constexpr std::array<SAspect, 3> kScriptRow{
    {{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .foreground = kModelPicture, .foregroundAt = kModelPictureAt,
      .value = builder::text(kBlack, 4, kRowTextAt)},
     {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .foreground = kModelPicture, .foregroundAt = kModelPictureAt,
      .value = builder::text(kBlue, 4, kRowTextAt)},
     {.state = ePressed, .drawMode = eRaised, .fill = kGreen, .foreground = kModelPicture, .foregroundAt = kModelPictureAt,
      .value = builder::text(kBlack, 4, kRowTextAt)}}};
// The arrow is centred across the button, 13 pixels from the top edge. The down button has 2 as
// its third number, which measures the same 13 pixels from the bottom edge.
constexpr auto kScriptScrollUp = scrollButton("SCROLLUP", "SCROLL_UP_DISABLED", {1, 0, 0, 13, false});
constexpr auto kScriptScrollDown = scrollButton("SCROLLDOWN", "SCROLL_DOWN_DISABLED", {1, 0, 2, 13, false});
// The archive name is plain caption text here; editing it changes just what the page shows.
constexpr auto kScriptsCaption = textLine("servicescripts.zip", 4, kBlack, {0, 0, 1, 0, true});
constexpr auto kStandardScriptsCaption = textLine("servicescriptsstandard.zip", 4, kBlack, {0, 0, 1, 0, true});
constexpr std::array<SAspect, 1> kSelectedScript{
    {{.state = eNormal, .drawMode = eFramed, .fill = kSilver, .frame = kBlack, .foreground = kModelPicture,
      .foregroundAt = kModelPictureAt, .value = builder::text(kBlack, 4, kCentreShrinking)}}};
// Both states name the model's picture, so it stays on the button while selected.
constexpr std::array<SAspect, 2> kScriptValueButton{
    {{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = kModelPicture, .backgroundAt = kCentre},
     {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .background = kModelPicture, .backgroundAt = kCentre}}};
constexpr std::array<SAspect, 1> kNotImplemented{
    {{.state = eNormal, .drawMode = eFlat, .fill = kSilver,
      .label = builder::text(kRedFill, 4, kCentreShrinking, "Not Yet Implemented!")}}};

// Position is the link to EScriptLook: SCRIPT_SCROLL_UP has the value 3 and must stay the fourth
// entry. The name strings play no part in the lookup.
const std::array<SLook, 10> kLooks{{
    {"SCRIPT_PAGE", kScriptPage, svcPicture},
    {"SCRIPT_ESCAPE", kScriptEscape, svcPicture},
    {"SCRIPT_ROW", kScriptRow, svcPicture},
    {"SCRIPT_SCROLL_UP", kScriptScrollUp, svcPicture},
    {"SCRIPT_SCROLL_DOWN", kScriptScrollDown, svcPicture},
    {"SCRIPTS_CAPTION", kScriptsCaption, svcPicture},
    {"STANDARD_SCRIPTS_CAPTION", kStandardScriptsCaption, svcPicture},
    {"SELECTED_SCRIPT", kSelectedScript, svcPicture},
    {"SCRIPT_VALUE_BUTTON", kScriptValueButton, svcPicture},
    {"NOT_IMPLEMENTED", kNotImplemented, svcPicture},
}};

}  // namespace

// The index is not checked, so `look` must be a declared enumerator.
const SLook& scriptLook(EScriptLook look) { return kLooks[static_cast<std::size_t>(look)]; }

std::span<const SLook> scriptLooks() { return kLooks; }

}  // namespace UICMirel1::service
