/*
 * Builds the looks of many service pages as constants and offers them by name through one table.
 * Small helper functions turn a text, picture or colour into rows of aspects, one row for a widget
 * state, and the constants below call them or spell out their rows where no helper fits. Each
 * table entry ties a "dress..." name to its rows and to svcPicture. Callers either walk the whole
 * table or search it by name; nothing here changes after initialisation, so the functions share no
 * mutable state.
 */
#include "ui/windows/service/svc_dressers.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;
using builder::SPlace;
using builder::SText;

// Gives a place at the left edge with the given offset: kLeftOf(15) yields {0, 15, 1, 0, true}.
// Shrinking is on unless the caller turns it off.
constexpr SPlace kLeftOf(std::int16_t offset, bool shrink = true) { return {0, offset, 1, 0, shrink}; }
// Differs from a kLeftOf place in its first number, 1 for centred instead of 0 for left, and in
// having shrinking switched off.
constexpr SPlace kCentreNoShrink{1, 0, 1, 0, false};

// The page badge: a page icon without touch, its letter over its picture;
// without a letter, the picture alone.
constexpr TAspects<2> badge(const char* letter, const char* picture, SPlace at = kCentre) {
  // The letter goes to pageIcon even when it is null; the row it fills in is corrected afterwards.
  // The place is handed on unchanged, which is how the 3a, 3b, 3d and 3f badges come to stand at
  // the right.
  TAspects<2> made = pageIcon(letter, picture, at);
  // Assigning an empty SText drops the whole label, its colour and font included, and leaves the
  // picture of row 0 untouched. Just row 0 is cleared, so a label that pageIcon put into a second
  // row would remain.
  if (letter == nullptr) made.rows[0].label = SText{};
  return made;
}

// A notice row: rounded pale yellow with its bold text centred; the
// question's variant framed light grey with the text at the left.
constexpr std::array<SAspect, 1> notice(const char* text) {
  // There is a single row, for the normal state, so a notice defines no look of its own for being
  // selected.
  return {{{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .label = builder::text(kBlack, 4, kCentreShrinking, text)}}};
}
// Takes the same font and colour as a notice but a fixed grey, rgba(221, 221, 221, 0), in place of
// a named colour, so a change to the shared palette does not reach it.
constexpr std::array<SAspect, 1> question(const char* text) {
  return {{{.state = eNormal, .drawMode = eFramed, .fill = builder::rgba(221, 221, 221, 0),
            .label = builder::text(kBlack, 4, kLeftOf(5), text)}}};
}

// A confirm button: yellow, its text black (bold at the left, or in the
// default font centred); selected, light cyan with the same text.
constexpr std::array<SAspect, 2> confirm(const char* text, bool bold) {
  // The flag picks font and place together: true gives font 4 at the left with offset 7, false
  // gives font 3 centred without shrinking. The long "Insert USB Stick And Confirm Here..." texts
  // use true and so may shrink; the short "Reset..." texts use false.
  const SText label = bold ? builder::text(kBlack, 4, kLeftOf(7), text) : builder::text(kBlack, 3, kCentreNoShrink, text);
  // Both rows carry the same label, so the text keeps its place and font while the button is
  // pressed in; edge and fill alone show the state.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .label = label},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .label = label}}};
}

// A value row: rounded pale yellow, its name bold and the model's value bold
// blue after it; `selected` adds the green selected state.
constexpr TAspects<2> valueRowLook(const char* name, bool selected) {
  // Rows are appended through count, which must end up equal to the number of rows filled: 1 when
  // selected is false, 2 when it is true. A row written without raising count would not be counted
  // as part of the look.
  TAspects<2> made;
  // Name and value get the same left place with offset 15; the value's text is left out here
  // because it comes from the model.
  const SText label = builder::text(kBlack, 4, kLeftOf(15), name);
  const SText value = builder::text(kBlue, 4, kLeftOf(15));
  // The normal row must go in first, so that it is present whether or not the selected row
  // follows.
  made.rows[made.count++] = {.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .label = label, .value = value};
  if (selected) made.rows[made.count++] = {.state = eSelected, .drawMode = eCutCorners, .fill = kGreen, .label = label, .value = value};
  return made;
}

// An ON/OFF indicator: rounded pale yellow with "OFF" at its left; selected,
// green framed grey with "ON"; the sensors' variant also shows the model's
// value centred in both states.
constexpr std::array<SAspect, 2> indicator(const char* caption, bool withValue) {
  // Without a value both rows get an empty SText. The two indicators made here, for the X-axis and
  // the Y-axis, both pass true.
  const SText value = withValue ? builder::text(kBlack, 3, kCentreNoShrink) : SText{};
  // ON and OFF are foreground pictures at the left with offset 6, while the caption is a label in
  // the centre, so the two are placed independently. On selection the caption also goes from font
  // 4 with shrinking to font 3 without it, so a longer caption must fit at its full size in the
  // selected state.
  return {{{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .foreground = "OFF", .foregroundAt = kLeftOf(6),
            .label = builder::text(kBlack, 4, kCentreShrinking, caption), .value = value},
           {.state = eSelected, .drawMode = eCutCorners, .fill = kGreen, .frame = kGrey, .foreground = "ON", .foregroundAt = kLeftOf(6),
            .label = builder::text(kBlack, 3, kCentreNoShrink, caption), .value = value}}};
}

// A hoop's picture: rounded, pale yellow (a hoop not in use) or green (the
// hoop in use).
constexpr std::array<SAspect, 1> hoop(const char* picture, builder::SColour fill) {
  // Being in use is expressed by a different look, not by a selected state: the same picture is
  // built twice with two fills, and whoever dresses the widget decides which of the two it gets.
  return {{{.state = eNormal, .drawMode = eCutCorners, .fill = fill, .background = picture, .backgroundAt = kCentre}}};
}

// A message line: its text bold at the left (or where given), no fill.
constexpr auto message(const char* text, builder::SColour colour = kBlack, SPlace at = kLeftOf(8)) {
  // The defaults give black text at the left with offset 8. Failure messages override just the
  // colour; a caller that wants another place must state the colour too, since it comes first.
  return textLine(text, 4, colour, at);
}

// An arrow of the jog pad: yellow with its arrow; selected, light cyan
// without it.
constexpr std::array<SAspect, 2> arrow(const char* picture) {
  // The picture stands in the normal row alone, so the selected row is just a sunken cyan field.
  return {{{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .foreground = picture, .foregroundAt = kCentre},
           {.state = eSelected, .drawMode = eSunken, .fill = kCyan}}};
}

// A start/stop lamp: an ellipse of its colour framed black with the key;
// selected, the light over it.
constexpr std::array<SAspect, 2> startStopLamp(builder::SColour fill) {
  // Fill and frame are repeated in the selected row so that the lamp keeps its colour. The
  // background picture changes from STARTSTOPBUTTON to LIGHT, since both use the same background
  // slot.
  return {{{.state = eNormal, .drawMode = eEllipse, .fill = fill, .frame = kBlack, .background = "STARTSTOPBUTTON",
            .backgroundAt = kCentre},
           {.state = eSelected, .drawMode = eEllipse, .fill = fill, .frame = kBlack, .background = "LIGHT", .backgroundAt = kCentre}}};
}

// These constants have static storage, which the table at the end relies on when it refers to
// their rows. Looks made by badge, valueRowLook and iconValueButton are entered there through
// span(); the others are plain arrays and are entered directly.
constexpr auto kBadge6g = badge("g", "VYX_RESET_SETTINGS");
constexpr auto kNotice6gResetSewing = notice("To Reset Sewing Settings Press 'OK'");
constexpr auto kTitle6g = titleBar("6g Reset All Settings");
constexpr auto kTitle1fLubricate = titleBar("1f) Lubricate Service");
constexpr auto kConfirmResetLubricate = confirm("Reset Lubricate Stitches", false);
constexpr auto kQuestionResetLubricate = question("Reset Lubricate Stitches?");
constexpr auto kOkButton = iconButton("OK", true);
constexpr auto kConfirmResetServiceStitches = confirm("Reset Service Stitches", false);
constexpr auto kTitle1fServiceCheck = titleBar("1f) Service Check");
// Comes from the shared valueRow helper, not from valueRowLook above, so a change to valueRowLook
// does not alter this row.
constexpr auto kInfoRowMaintained = valueRow("Maintained by ... on:");
constexpr auto kTitle3a = titleBar("3a Threader Switch");
constexpr auto kBadge3a = badge("a", "SENSOR_LOWER_SWIVEL", kAtRight);
// This row turns green when selected; kValueRowSignalPlain has the same name and value style but
// leaves the selected row out.
constexpr auto kValueRowSignal = valueRowLook("Signal", true);
constexpr auto kTitle3f = titleBar("3f Bobbin Winder Switch");
constexpr auto kBadge3f = badge("f", "BOBBIN", kAtRight);
// Uses the picture slots the other way round from indicator: ON and OFF are the background,
// because the foreground holds the bobbin, which is drawn over them. The bobbin may shrink in the
// selected state.
constexpr std::array<SAspect, 2> kIndicatorLowerBobbin{
    {{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .background = "OFF", .backgroundAt = kLeftOf(6),
      .foreground = "LOWER_BOBBIN", .foregroundAt = kCentre},
     {.state = eSelected, .drawMode = eCutCorners, .fill = kGreen, .background = "ON", .backgroundAt = kLeftOf(6),
      .foreground = "LOWER_BOBBIN", .foregroundAt = kCentreShrinking}}};
constexpr auto kTitlePresserFootPosition = titleBar("Presser Foot Position");
// The null letter makes badge empty the label, so the picture is all that the normal row shows.
constexpr auto kBadgePresserFootPosition = badge(nullptr, "XXX");
constexpr auto kValueRowSignalPlain = valueRowLook("Signal", false);
constexpr auto kTitle7c = titleBar("7c Check Embroidery X-Axis");
// Fields not named here keep the defaults of iconValueButton's parameter type. The letter buttons
// for 7c to 7g set just the letter and picture; the one for 6d sets more.
constexpr auto kLetterButton7c = iconValueButton({.letter = "c", .picture = "AS6-C"});
constexpr auto kIndicatorXAxis = indicator("X-Axis Sensor OK", true);
constexpr auto kTitle7d = titleBar("7d Check Embroidery y-Axis");
constexpr auto kLetterButton7d = iconValueButton({.letter = "d", .picture = "AS6-D"});
constexpr auto kIndicatorYAxis = indicator("Y-Axis Sensor OK", true);
// Four hoops have two looks apiece, one in use and one not. When the hoop in use changes, two
// widgets need a new look: the one that was green and the one that becomes green.
constexpr auto kHoopSmallInUse = hoop("SMALLHOOP_INFO", kGreen);
constexpr auto kHoopMedium = hoop("MIDDLEHOOP_INFO", kPaleYellow);
constexpr auto kHoopOval = hoop("OVALHOOP_INFO", kPaleYellow);
constexpr auto kHoopVastrim = hoop("VASTRIMHOOP_INFO", kPaleYellow);
// Has its own yellow, rgba(255, 255, 128, 2), where the other three hoops not in use take
// kPaleYellow; recolouring kPaleYellow leaves this one as it is.
constexpr auto kHoopSmall = hoop("SMALLHOOP_INFO", builder::rgba(255, 255, 128, 2));
constexpr auto kHoopMediumInUse = hoop("MIDDLEHOOP_INFO", kGreen);
constexpr auto kHoopOvalInUse = hoop("OVALHOOP_INFO", kGreen);
constexpr auto kHoopVastrimInUse = hoop("VASTRIMHOOP_INFO", kGreen);
constexpr auto kTitle7e = titleBar("7e Test Embroidery Motors");
constexpr auto kLetterButton7e = iconValueButton({.letter = "e", .picture = "AS6-E"});
constexpr auto kTitle7f = titleBar("7f Test Embroidery Motor X");
constexpr auto kLetterButton7f = iconValueButton({.letter = "f", .picture = "AS6-F"});
constexpr auto kTitle7g = titleBar("7g Test Embroidery Motor Y");
constexpr auto kLetterButton7g = iconValueButton({.letter = "g", .picture = "AS6-G"});
constexpr auto kTitle7h = titleBar("7h Calibrate Embroidery Reference Point");
// The long sentence overrides the default place with a centred, shrinking one; black is repeated
// only because the colour comes before the place in the argument list.
constexpr auto kMessageAttachOvalHoop =
    message("Please Attach The Oval Hoop And The Template Var. 01 (Orange).", kBlack, kCentreShrinking);
constexpr auto kBadge7h = badge(nullptr, "AS6-H");
// Has no label, so what appears on the silver field is the model's value alone, centred and not
// shrunk.
constexpr std::array<SAspect, 1> kValueDisplay7h{
    {{.state = eNormal, .drawMode = eFlat, .fill = kSilver, .value = builder::text(kBlack, 3, kCentreNoShrink)}}};
// Eight arrows make up the pad, with pictures numbered 2 to 5 and 7 to 10. There is no arrow 6;
// the middle of the pad is kPicture7hCentre.
constexpr auto kArrowH2 = arrow("AS6-H2");
constexpr auto kArrowH3 = arrow("AS6-H3");
constexpr auto kArrowH4 = arrow("AS6-H4");
constexpr auto kArrowH5 = arrow("AS6-H5");
constexpr auto kArrowH7 = arrow("AS6-H7");
constexpr auto kArrowH8 = arrow("AS6-H8");
constexpr auto kArrowH9 = arrow("AS6-H9");
constexpr auto kArrowH10 = arrow("AS6-H10");
// Shows the same picture as kBadge7h, but framed and with a normal row alone, so it does not react
// visibly as the arrows around it do.
constexpr std::array<SAspect, 1> kPicture7hCentre{
    {{.state = eNormal, .drawMode = eFramed, .background = "AS6-H", .backgroundAt = kCentre}}};
constexpr auto kTitle2f = titleBar("2f Keyboard Lights");
constexpr auto kBadge2f = badge("f", "SRC_3C");
// Here LIGHT goes into the foreground and the key's picture stays as background in both states, so
// the key remains visible under the light.
constexpr std::array<SAspect, 2> kKeyboardLightPatternEnd{
    {{.state = eNormal, .drawMode = eFlat, .background = "EXT_BUTTON_PATTERN_END", .backgroundAt = kCentre},
     {.state = eSelected, .drawMode = eFlat, .background = "EXT_BUTTON_PATTERN_END", .backgroundAt = kCentre,
      .foreground = "LIGHT", .foregroundAt = kCentre}}};
constexpr auto kStartStopLampGreen = startStopLamp(kGreen);
constexpr auto kStartStopLampRed = startStopLamp(kRedFill);
constexpr auto kTitle2e = titleBar("2e Test RGB-Display");
constexpr auto kPictureTestRgb = picturePanel("SRC_TESTRGB");
constexpr auto kTitle1gSave = titleBar("1g Save Customer Settings");
constexpr auto kMessageInsertUsbStick = message("Insert USB Stick");
constexpr auto kMessageSaving = message("Saving... Please wait!");
constexpr auto kMessageSaved = message("Settings were successfully saved");
// One button serves two meanings: the normal state shows OK, the selected state shows ESC on cyan.
// The selected state therefore tells which answer is on offer, so a widget with this look needs
// its state to follow the page's progress.
constexpr std::array<SAspect, 2> kOkEscButton{{{.state = eNormal, .drawMode = eRaised, .background = "OK", .backgroundAt = kCentre},
                                               {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = "ESC",
                                                .backgroundAt = kCentre}}};
constexpr auto kMessageSaveFailed = message("Failed to save settings!", kRedFill);
// With the flag true, the text starts at the left with offset 7 and may shrink to fit the button.
constexpr auto kConfirmSave = confirm("Insert USB Stick And Confirm Here To Save Customer Settings", true);
constexpr auto kBadge1gSave = badge("g", "STORE");
constexpr auto kTitle1gLoad = titleBar("1g Load Customer Settings");
constexpr auto kConfirmLoad = confirm("Insert USB Stick And Confirm Here To Load Customer Settings", true);
constexpr auto kMessageLoading = message("Loading... Please wait!");
constexpr auto kMessageLoaded = message("Settings were successfully loaded");
constexpr auto kMessageLoadFailed = message("Failed to load settings!", kRedFill);
// Offset 7 replaces the default 8, matching the bold text of the confirm button made for the same
// page, so both texts have the same offset within their widgets.
constexpr auto kMessageOverwriteWarning =
    message("Attention: Previous Customer Settings will be overwritten!", kRedFill, kLeftOf(7));
constexpr auto kBadge1gLoad = badge("g", "AS1-G");
constexpr auto kTitle2g = titleBar("2g Light");
constexpr auto kBadge2g = badge("g", "LIGHT");
// The picture is the same in both states; the sunken edge and the cyan fill mark the light as
// switched on, and the picture may shrink there.
constexpr std::array<SAspect, 2> kLightToggle{
    {{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = "LIGHT", .backgroundAt = kCentre},
     {.state = eSelected, .drawMode = eSunken, .fill = kCyan, .background = "LIGHT", .backgroundAt = kCentreShrinking}}};
constexpr auto kTitle3d = titleBar("3d Feed Dog Drop");
constexpr auto kBadge3d = badge("d", "AS3-G", kAtRight);
// Inverted: green with "ON" while the feed dog is down (the parameter is
// false), pale yellow with "OFF" while it is up.
constexpr std::array<SAspect, 2> kIndicatorFeedDogDrop{
    {{.state = eNormal, .drawMode = eCutCorners, .fill = kGreen, .foreground = "ON", .foregroundAt = kLeftOf(4),
      .label = builder::text(kBlack, 4, kCentreShrinking, "Feed Dog Drop")},
     {.state = eSelected, .drawMode = eCutCorners, .fill = kPaleYellow, .frame = kGrey, .foreground = "OFF", .foregroundAt = kLeftOf(4),
      .label = builder::text(kBlack, 3, kCentreNoShrink, "Feed Dog Drop")}}};
constexpr auto kTitle3b = titleBar("3b Presser Foot Lever");
constexpr auto kBadge3b = badge("b", "FOOTPRESS", kAtRight);
// Runs the usual way round, unlike the feed dog's indicator: selected means ON and green. It is
// spelled out by hand because it is framed, not cut at the corners, and places ON and OFF at
// offset 4 where indicator uses 6.
constexpr std::array<SAspect, 2> kIndicatorPresserFootLever{
    {{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow, .foreground = "OFF", .foregroundAt = kLeftOf(4),
      .label = builder::text(kBlack, 4, kCentreShrinking, "Presser Foot Lever Up")},
     {.state = eSelected, .drawMode = eFramed, .fill = kGreen, .frame = kGrey, .foreground = "ON", .foregroundAt = kLeftOf(4),
      .label = builder::text(kBlack, 3, kCentreNoShrink, "Presser Foot Lever Up")}}};
// Besides letter and picture, this button sets selectedAlpha and pressed, which the letter buttons
// of the 7 pages leave at their defaults.
constexpr auto kLetterButton6d = iconValueButton({.letter = "d", .picture = "AS4-N", .selectedAlpha = 2, .pressed = true});
constexpr auto kNotice6dToggleMagnet = notice("Toggle thread clamping magnet");
constexpr auto kTitle6d = titleBar("6d Thread Clamping magnet");
constexpr auto kTitle4e = titleBar("4e Presser Foot Pressure");
constexpr auto kBadge4e = badge("e", "SRC_3G");

// The names are the lookup keys of findDresser, so renaming one here breaks any caller that still
// asks for the old name, and it does so at run time, not when compiling. Names must be unique: of
// two equal ones the first is found. kDresserCount has to grow with the table, since more entries
// than that do not compile.
const std::array<SLook, kDresserCount> kDressers{{
    {"dressBadge6g", kBadge6g.span(), svcPicture},
    {"dressNotice6gResetSewing", kNotice6gResetSewing, svcPicture},
    {"dressTitle6g", kTitle6g, svcPicture},
    {"dressTitle1fLubricate", kTitle1fLubricate, svcPicture},
    {"dressConfirmResetLubricate", kConfirmResetLubricate, svcPicture},
    {"dressQuestionResetLubricate", kQuestionResetLubricate, svcPicture},
    {"dressOkButton", kOkButton, svcPicture},
    {"dressConfirmResetServiceStitches", kConfirmResetServiceStitches, svcPicture},
    {"dressTitle1fServiceCheck", kTitle1fServiceCheck, svcPicture},
    {"dressInfoRowMaintained", kInfoRowMaintained, svcPicture},
    {"dressTitle3a", kTitle3a, svcPicture},
    {"dressBadge3a", kBadge3a.span(), svcPicture},
    {"dressValueRowSignal", kValueRowSignal.span(), svcPicture},
    {"dressTitle3f", kTitle3f, svcPicture},
    {"dressBadge3f", kBadge3f.span(), svcPicture},
    {"dressIndicatorLowerBobbin", kIndicatorLowerBobbin, svcPicture},
    {"dressTitlePresserFootPosition", kTitlePresserFootPosition, svcPicture},
    {"dressBadgePresserFootPosition", kBadgePresserFootPosition.span(), svcPicture},
    {"dressValueRowSignalPlain", kValueRowSignalPlain.span(), svcPicture},
    {"dressTitle7c", kTitle7c, svcPicture},
    {"dressLetterButton7c", kLetterButton7c.span(), svcPicture},
    {"dressIndicatorXAxis", kIndicatorXAxis, svcPicture},
    {"dressTitle7d", kTitle7d, svcPicture},
    {"dressLetterButton7d", kLetterButton7d.span(), svcPicture},
    {"dressIndicatorYAxis", kIndicatorYAxis, svcPicture},
    {"dressHoopSmallInUse", kHoopSmallInUse, svcPicture},
    {"dressHoopMedium", kHoopMedium, svcPicture},
    {"dressHoopOval", kHoopOval, svcPicture},
    {"dressHoopVastrim", kHoopVastrim, svcPicture},
    {"dressHoopSmall", kHoopSmall, svcPicture},
    {"dressHoopMediumInUse", kHoopMediumInUse, svcPicture},
    {"dressHoopOvalInUse", kHoopOvalInUse, svcPicture},
    {"dressHoopVastrimInUse", kHoopVastrimInUse, svcPicture},
    {"dressTitle7e", kTitle7e, svcPicture},
    {"dressLetterButton7e", kLetterButton7e.span(), svcPicture},
    {"dressTitle7f", kTitle7f, svcPicture},
    {"dressLetterButton7f", kLetterButton7f.span(), svcPicture},
    {"dressTitle7g", kTitle7g, svcPicture},
    {"dressLetterButton7g", kLetterButton7g.span(), svcPicture},
    {"dressTitle7h", kTitle7h, svcPicture},
    {"dressMessageAttachOvalHoop", kMessageAttachOvalHoop, svcPicture},
    {"dressBadge7h", kBadge7h.span(), svcPicture},
    {"dressValueDisplay7h", kValueDisplay7h, svcPicture},
    {"dressArrowH2", kArrowH2, svcPicture},
    {"dressArrowH3", kArrowH3, svcPicture},
    {"dressArrowH4", kArrowH4, svcPicture},
    {"dressArrowH5", kArrowH5, svcPicture},
    {"dressArrowH7", kArrowH7, svcPicture},
    {"dressArrowH8", kArrowH8, svcPicture},
    {"dressArrowH9", kArrowH9, svcPicture},
    {"dressArrowH10", kArrowH10, svcPicture},
    {"dressPicture7hCentre", kPicture7hCentre, svcPicture},
    {"dressTitle2f", kTitle2f, svcPicture},
    {"dressBadge2f", kBadge2f.span(), svcPicture},
    {"dressKeyboardLightPatternEnd", kKeyboardLightPatternEnd, svcPicture},
    {"dressStartStopLampGreen", kStartStopLampGreen, svcPicture},
    {"dressStartStopLampRed", kStartStopLampRed, svcPicture},
    {"dressTitle2e", kTitle2e, svcPicture},
    {"dressPictureTestRgb", kPictureTestRgb, svcPicture},
    {"dressTitle1gSave", kTitle1gSave, svcPicture},
    {"dressMessageInsertUsbStick", kMessageInsertUsbStick, svcPicture},
    {"dressMessageSaving", kMessageSaving, svcPicture},
    {"dressMessageSaved", kMessageSaved, svcPicture},
    {"dressOkEscButton", kOkEscButton, svcPicture},
    {"dressMessageSaveFailed", kMessageSaveFailed, svcPicture},
    {"dressConfirmSave", kConfirmSave, svcPicture},
    {"dressBadge1gSave", kBadge1gSave.span(), svcPicture},
    {"dressTitle1gLoad", kTitle1gLoad, svcPicture},
    {"dressConfirmLoad", kConfirmLoad, svcPicture},
    {"dressMessageLoading", kMessageLoading, svcPicture},
    {"dressMessageLoaded", kMessageLoaded, svcPicture},
    {"dressMessageLoadFailed", kMessageLoadFailed, svcPicture},
    {"dressMessageOverwriteWarning", kMessageOverwriteWarning, svcPicture},
    {"dressBadge1gLoad", kBadge1gLoad.span(), svcPicture},
    {"dressTitle2g", kTitle2g, svcPicture},
    {"dressBadge2g", kBadge2g.span(), svcPicture},
    {"dressLightToggle", kLightToggle, svcPicture},
    {"dressTitle3d", kTitle3d, svcPicture},
    {"dressBadge3d", kBadge3d.span(), svcPicture},
    {"dressIndicatorFeedDogDrop", kIndicatorFeedDogDrop, svcPicture},
    {"dressTitle3b", kTitle3b, svcPicture},
    {"dressBadge3b", kBadge3b.span(), svcPicture},
    {"dressIndicatorPresserFootLever", kIndicatorPresserFootLever, svcPicture},
    {"dressLetterButton6d", kLetterButton6d.span(), svcPicture},
    {"dressNotice6dToggleMagnet", kNotice6dToggleMagnet, svcPicture},
    {"dressTitle6d", kTitle6d, svcPicture},
    {"dressTitle4e", kTitle4e, svcPicture},
    {"dressBadge4e", kBadge4e.span(), svcPicture},
}};

}  // namespace

// Gives the looks in table order as a view that stays valid while the program runs.
std::span<const SLook> dressers() { return kDressers; }

// Walks the table from the front and compares whole names, with upper and lower case distinct:
// "dressTitle6g" finds the third entry, "title6g" finds nothing. The pointer leads into the static
// table, so the caller must not free it. The cost grows with the table's length, which matters if
// a caller looks names up repeatedly.
const SLook* findDresser(std::string_view name) {
  for (const SLook& dresser : kDressers) {
    if (name == dresser.name) return &dresser;
  }
  // An unknown name is an ordinary result, not an error, so the caller must test for null before
  // using the look.
  return nullptr;
}

}  // namespace UICMirel1::service
