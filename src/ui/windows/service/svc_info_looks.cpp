/*
 * The aspects of the service information pages are built as constants and listed in one table that
 * `infoLook` indexes by enum value. Tiles, titles, buttons and person fields come from the shared
 * family functions, while the trace row, the language reset and a few panels are written out by
 * hand. Each row also picks the function that resolves its picture names, so the same name can
 * lead to different pictures in different rows.
 */
#include "ui/windows/service/svc_info_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;
using builder::SText;

constexpr auto kTileI = menuTile({.letter = "i", .picture = "AS1-I"});
constexpr auto kTileG = menuTile({.letter = "g", .picture = "STORE"});
// Of the three tiles only "e" asks for `pressed`; "i" and "g" leave that member at its default.
constexpr auto kTileE = menuTile({.letter = "e", .picture = "SRC_4T", .pressed = true});
constexpr auto kServiceInfoTitle = titleBar("1 Service Info");
constexpr auto kSaveSettings = textButton("Save the customer settings");
constexpr auto kLoadSettings = textButton("Load the customer settings");
// Repeats the letter and picture of tile "g" by hand with a normal aspect only, as it is shown as
// a panel. A change to the letter or picture of `kTileG` has to be made here too.
constexpr std::array<SAspect, 1> kSaveLoadTile{
    {{.state = eNormal, .drawMode = eFramed, .fill = kYellow, .background = "STORE", .backgroundAt = kCentre,
      .label = builder::text(kMenuBlue, 4, {0, 7, 0, 0, true}, "g")}}};
constexpr auto kSaveLoadTitle = titleBar("1g Save- Load Settings");
// One text setting serves all three states of a trace row, so the text keeps its font, colour and
// place when the row is selected or pressed and only the fill changes.
constexpr SText kTraceText = builder::text(kBlack, 3, {0, 3, 1, 0, true});
constexpr std::array<SAspect, 3> kTraceRow{
    {{.state = eNormal, .drawMode = eFramed, .fill = kSilver, .frame = kBlack, .value = kTraceText},
     {.state = eSelected, .drawMode = eFramed, .fill = builder::rgba(255, 128, 0, 0), .frame = kBlack, .value = kTraceText},
     {.state = ePressed, .drawMode = eFramed, .fill = kRedFill, .frame = kBlack, .value = kTraceText}}};
// The names are lookup keys, so their uneven spelling matters: the enabled pictures have no
// underscore after SCROLL, the disabled ones do.
constexpr auto kTraceScrollUp = arrowButton("SCROLLUP", "SCROLL_UP_DISABLED", false);
constexpr auto kTraceScrollDown = arrowButton("SCROLLDOWN", "SCROLL_DOWN_DISABLED", false);
// Uses the same picture name as tile "g". What sets it apart is its row in `kLooks`, which looks
// the name up through `svcLastPicture`.
constexpr auto kTraceToStick = stickButton("STORE");
constexpr auto kDealerTitle = titleBar("1i) Dealer Information");
constexpr std::array<SAspect, 1> kPersonIcon{{{.state = eNormal, .drawMode = eFlat, .background = "AS1-I", .backgroundAt = kCentre}}};
constexpr auto kDealerFromStick = stickButton("FOLDER_SMALL");
// The four person fields differ only in the string they pass, so a change to `personField` alters
// them all together.
constexpr auto kFirstName = personField("DEALERFIRSTNAME");
constexpr auto kLastName = personField("DEALERLASTNAME");
constexpr auto kTelephone = personField("DEALERTELEPHONENUMBER");
constexpr auto kMobile = personField("DEALERMOBILENUMBER");
constexpr auto kCustomerTitle = titleBar("1h) Customer Information");
// The fixed words end in a space and go in `label`; the model's text goes in `value` with a
// placement of its own. Both aspects of the button share the two settings, so selecting it changes
// only the draw mode from raised to sunken.
constexpr SText kResetLabel = builder::text(kBlack, 3, {0, 4, 1, 0, true}, "Reset Language: ");
constexpr SText kResetValue = builder::text(kBlack, 3, {0, 7, 1, 0, true});
constexpr std::array<SAspect, 2> kResetLanguage{{{.state = eNormal, .drawMode = eRaised, .label = kResetLabel, .value = kResetValue},
                                                 {.state = eSelected, .drawMode = eSunken, .label = kResetLabel, .value = kResetValue}}};
constexpr auto kInformationTitle = titleBar("1a) Information");
// Label and value have the same font and placement and differ in colour: the fixed word is black,
// the model's text blue.
constexpr std::array<SAspect, 1> kLanguageRow{
    {{.state = eNormal,
      .drawMode = eCutCorners,
      .frame = kGrey,
      .label = builder::text(kBlack, 3, {0, 15, 1, 0, true}, "Language:"),
      .value = builder::text(builder::rgba(0, 0, 255, 0), 3, {0, 15, 1, 0, true})}}};

// Keep the order of `EInfoLook`: `TRACE_TO_STICK` has the value 11 and must be the twelfth row, or
// the button would get another look and another picture function. The rows with `.span()` come
// from families that return an object holding its aspects, not a plain array.
const std::array<SLook, 23> kLooks{{
    {"SERVICE_INFO_I", kTileI.span(), svcPicture},
    {"SERVICE_INFO_G", kTileG.span(), svcPicture},
    {"SERVICE_INFO_E", kTileE.span(), svcPicture},
    {"SERVICE_INFO_TITLE", kServiceInfoTitle, svcPicture},
    {"SAVE_SETTINGS", kSaveSettings, svcPicture},
    {"LOAD_SETTINGS", kLoadSettings, svcPicture},
    {"SAVE_LOAD_TILE", kSaveLoadTile, svcPicture},
    {"SAVE_LOAD_TITLE", kSaveLoadTitle, svcPicture},
    {"TRACE_ROW", kTraceRow, svcPicture},
    {"TRACE_SCROLL_UP", kTraceScrollUp.span(), svcPicture},
    {"TRACE_SCROLL_DOWN", kTraceScrollDown.span(), svcPicture},
    // The stick's and the red-keyed store's entries.
    {"TRACE_TO_STICK", kTraceToStick, svcLastPicture},
    {"DEALER_TITLE", kDealerTitle, svcPicture},
    {"PERSON_ICON", kPersonIcon, svcPicture},
    {"DEALER_FROM_STICK", kDealerFromStick, svcPicture},
    {"FIRST_NAME", kFirstName, svcPicture},
    {"LAST_NAME", kLastName, svcPicture},
    {"TELEPHONE", kTelephone, svcPicture},
    {"MOBILE", kMobile, svcPicture},
    {"CUSTOMER_TITLE", kCustomerTitle, svcPicture},
    {"RESET_LANGUAGE", kResetLanguage, svcPicture},
    {"INFORMATION_TITLE", kInformationTitle, svcPicture},
    {"LANGUAGE_ROW", kLanguageRow, svcPicture},
}};

}  // namespace

// A plain index without a range check; the reference stays valid for the whole run because the
// table is static.
const SLook& infoLook(EInfoLook look) { return kLooks[static_cast<std::size_t>(look)]; }

// A view of the table itself, not a copy, so position n in it is the look whose enum value is n.
std::span<const SLook> infoLooks() { return kLooks; }

}  // namespace UICMirel1::service
