// The setup window's looks with colours or texts: value texts and value
// buttons, captions, information rows, raised and rounded buttons and
// panels, list rows, colour blocks and bar graphs.
#include <array>

#include "ui/windows/setup/setup_families.h"
#include "ui/windows/setup/setup_looks.h"
#include "ui/windows/setup/setup_pictures.h"

namespace UICMirel1::setup {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::kModelPicture;
using builder::SLook;
using builder::text;

// Each look is the constant of its name.

// Value texts and value buttons.
constexpr std::array<SAspect, 1> dressValueText{
    {{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, kDefault, kCentred)}}};
constexpr std::array<SAspect, 1> dressBlueValue{
    {{.state = eNormal, .drawMode = eFlat, .value = text(kBlue, kDefault, kCentred)}}};
// Disabled: the undo picture behind the value.
constexpr std::array<SAspect, 3> dressValueButtonSel{
    {{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, kDefault, kCentred)},
     {.state = eDisabled, .drawMode = builder::kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred},
     {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kCentred,
      .value = text(kBlack, kDefault, kCentred)}}};
// Selected and disabled: the undo picture centred in place of the selected
// frame at the top.
constexpr std::array<SAspect, 3> dressValueButtonSelTop{
    {{.state = eNormal, .drawMode = eFlat, .value = text(kBlack, kBold, kCentred)},
     {.state = eSelected, .drawMode = eFlat, .background = "BUTTONSEL", .backgroundAt = kTop,
      .value = text(kBlack, kBold, kCentred)},
     {.state = eSelectedDisabled, .drawMode = builder::kKeep, .background = "UNDODISABLED", .backgroundAt = kCentred}}};
// Selected: the sound's number in the top right corner.
constexpr std::array<SAspect, 2> dressAudioToggleValue{
    {{.state = eNormal, .drawMode = eFlat, .background = "BUTTON60NORMAL", .backgroundAt = kCentred,
      .foreground = "AUDIO_OFF", .foregroundAt = kCentred},
     {.state = eSelected, .drawMode = eFlat, .background = "BUTTON60SEL", .backgroundAt = kCentred, .foreground = "AUDIO_ON",
      .foregroundAt = kCentred, .value = text(kBlack, kDefault, {2, 2, 0, 2, false})}}};
// The three titles differ only in the picture they name. The same names go to deleteButton()
// further down, so renaming a picture means changing both groups.
constexpr auto dressMyDesignsTitle = deleteTitle("EBY_DELETE_MY_DESIGNS");
constexpr auto dressPersonalProgramTitle = deleteTitle("SWG_DELETE_PERSONAL_PROGRAM");
constexpr auto dressMemoryStickTitle = deleteTitle("EBY_DELETE_MEMORY_STICK");

// Captions and messages.
constexpr auto dressTestScriptsCaption = caption("Test Scripts in 'testscripts.zip'", kLeft);
constexpr auto dressMessageRunning = caption("running...");
constexpr auto dressMessageStepping = caption("stepping...");
// The colour is the third argument of caption(), so the place has to be written out to reach it.
constexpr auto dressMessageCalibrationSuccessful = caption("Calibration successful", kCentred, kDarkGreen);
constexpr auto dressMessageCalibrationFailed = caption("Calibration failed!", kCentred, kRed);
// A field of the buttonhole calibration: green while selected.
constexpr std::array<SAspect, 2> calibrationCaption(const char* label) {
  // Both states put the label at leftBy(4), so the text keeps its place while the shape and the
  // colours change around it. The results are constexpr, so the label has to be known at compile
  // time; a text read while the program runs would not compile here.
  return {{{.state = eNormal, .drawMode = eCutCorners, .fill = whiteAt(204), .frame = whiteAt(178),
            .label = text(kBlack, kDefault, leftBy(4), label)},
           {.state = eSelected, .drawMode = eFramed, .fill = kGreen, .label = text(kBlack, kDefault, leftBy(4), label)}}};
}
constexpr auto dressCaptionA = calibrationCaption("A =");
constexpr auto dressCaptionB = calibrationCaption("B =");

// Information rows.
constexpr auto dressInfoRowVersionSoftware = infoRow("Version Software:", true);
constexpr auto dressInfoRowVersionBootloader = infoRow("Version Bootloader:", true);
constexpr auto dressInfoRowMemory = infoRow("Memory KB:", true);
constexpr auto dressInfoRowFlash = infoRow("Flash KB:", true);
constexpr auto dressInfoRowKlvVersion = infoRow("KLV Application Version:", true);
constexpr auto dressInfoRowEmbVersion = infoRow("EMB Application Version:", true);
constexpr auto dressInfoRowTotalStitches = infoRow("Total Number of Stitches:", true);
constexpr auto dressInfoRowStitchesSinceMaintenance = infoRow("Total Number of Stitches since last Maintenance:", true);
constexpr auto dressInfoRowData = infoRow("Data:", true);
// The last three rows pass false where the nine before them pass true. Their wording is close to
// "Version Software:" and "Version Bootloader:" above, but the flag differs, so one cannot stand
// in for the other. The transfer pages use these three.
constexpr auto dressInfoRowSoftwareVersion = infoRow("Software version:", false);
constexpr auto dressInfoRowBootloaderVersion = infoRow("Bootloader version:", false);
constexpr auto dressInfoRowDataVersion = infoRow("Data version:", false);

// Raised buttons with a translucent white face.
constexpr auto dressResetSettingsButton =
    whiteFace({.background = "VYX_RESET_SETTINGS", .backgroundAt = leftBy(5, true),
               .foreground = "VYX_RESET_SETTINGS_TEXT", .foregroundAt = leftBy(5)});
// Icon and wording are both pictures, the background and the foreground, so no label or value is
// set. The icon's place carries the flag true and is taken first; the wording, with the same
// offset of 5, then follows it, as the value follows the "%" in dressPercentBar.
constexpr auto dressDeleteUserDataButton = whiteFace(
    {.background = "DELETE", .backgroundAt = leftBy(5, true), .foreground = "VYX_DELETE_USER_DATA", .foregroundAt = leftBy(5)});
// One centred picture makes up the whole face. The pictures of these three reset buttons are also
// those of the rounded reset panels further down, so a new picture under one of the names changes
// button and panel together.
constexpr auto dressResetAllButton = whiteFace({.background = "RESET_ALL", .backgroundAt = kCentred});
constexpr auto dressResetEmbroideryButton = whiteFace({.background = "RESET_STICKEN", .backgroundAt = kCentred});
constexpr auto dressResetSewingButton = whiteFace({.background = "RESET_NAEHEN", .backgroundAt = kCentred});
constexpr auto dressDeletePersonalProgramButton = deleteButton("SWG_DELETE_PERSONAL_PROGRAM");
constexpr auto dressDeleteMyDesignsButton = deleteButton("EBY_DELETE_MY_DESIGNS");
constexpr auto dressDeleteMemoryStickButton = deleteButton("EBY_DELETE_MEMORY_STICK");

// Dealer data fields.
constexpr auto dressDealerFirstName = dealerField("DEALERFIRSTNAME");
constexpr auto dressDealerLastName = dealerField("DEALERLASTNAME");
constexpr auto dressDealerTelephone = dealerField("DEALERTELEPHONENUMBER");
constexpr auto dressDealerMobile = dealerField("DEALERMOBILENUMBER");

// Other raised buttons.
constexpr std::array<SAspect, 2> dressWelcomeTextButton{
    {{.state = eNormal, .drawMode = eRaised, .fill = builder::rgba(223, 223, 223, 178),
      .value = text(kWhite, kBold, leftBy(12))},
     {.state = eSelected, .drawMode = eRaised, .fill = builder::rgba(223, 223, 223, 102),
      .value = text(kWhite, kBold, leftBy(12))}}};
// Picture and label are written out in both states with the same places, so neither moves when the
// button sinks and turns from silver to light cyan.
constexpr std::array<SAspect, 2> dressLogButton{
    {{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = "MEMORYSTICK", .backgroundAt = leftBy(6, true),
      .label = text(kBlack, kBold, kCentred, "LOG")},
     {.state = eSelected, .drawMode = eSunken, .fill = kLightCyan, .background = "MEMORYSTICK",
      .backgroundAt = leftBy(6, true), .label = text(kBlack, kBold, kCentred, "LOG")}}};
constexpr auto dressGreyEscButton = greyButton(kSilver, "ESC");
constexpr auto dressGreyOkButton = greyButton(kSilver, "OK");
// Only the face colour differs from dressGreyEscButton. A fourth component of 0 makes a colour
// opaque, not invisible, as in the frame of dressRoundedResetWfc.
constexpr auto dressDarkGreyEscButton = greyButton(builder::rgba(164, 164, 164, 0), "ESC");
constexpr auto dressPinkScrollUp = pinkScroll("SCROLLUP", "SCROLL_UP_DISABLED");
constexpr auto dressPinkScrollDown = pinkScroll("SCROLLDOWN", "SCROLL_DOWN_DISABLED");

// List rows: the row model's picture at the left where it has one, and its
// text.
constexpr SPlace kRowPictureAt = leftBy(4, true);
// kModelPicture takes the picture from the row's model, so one look serves rows with different
// pictures. Selection shows in three ways at once: the row sinks, its fill changes, and the text
// turns from black to blue.
constexpr std::array<SAspect, 2> dressListRowWhite{
    {{.state = eNormal, .drawMode = eRaised, .fill = whiteAt(229), .foreground = kModelPicture,
      .foregroundAt = kRowPictureAt, .value = text(kBlack, kBold, kCentred)},
     {.state = eSelected, .drawMode = eSunken, .fill = whiteAt(178), .foreground = kModelPicture,
      .foregroundAt = kRowPictureAt, .value = text(kBlue, kBold, kCentred)}}};
// Pressed is a state apart from selected: the row stands raised again, green with black text, so a
// touched row cannot be taken for the selected one, which is sunken and light cyan with blue text.
constexpr std::array<SAspect, 3> dressListRowGrey{
    {{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .foreground = kModelPicture, .foregroundAt = kRowPictureAt,
      .value = text(kBlack, kBold, leftBy(7))},
     {.state = eSelected, .drawMode = eSunken, .fill = kLightCyan, .foreground = kModelPicture, .foregroundAt = kRowPictureAt,
      .value = text(kBlue, kBold, leftBy(7))},
     {.state = ePressed, .drawMode = eRaised, .fill = kGreen, .foreground = kModelPicture, .foregroundAt = kRowPictureAt,
      .value = text(kBlack, kBold, leftBy(7))}}};
// These rows name no picture, so the text begins 3 from the left in each state. It stays black
// throughout; selecting and pressing show in the fill and in the frame, which turns black.
constexpr std::array<SAspect, 3> dressListRowOrange{
    {{.state = eNormal, .drawMode = eFramed, .fill = whiteAt(204), .frame = whiteAt(178),
      .value = text(kBlack, kDefault, leftBy(3))},
     {.state = eSelected, .drawMode = eFramed, .fill = builder::rgba(255, 128, 0, 0), .frame = kBlack,
      .value = text(kBlack, kDefault, leftBy(3))},
     {.state = ePressed, .drawMode = eFramed, .fill = kRed, .frame = kBlack, .value = text(kBlack, kDefault, leftBy(3))}}};

// Rounded panels.
constexpr SPlace kTopLeftBy10{0, 10, 0, 3, false};
// Called with nothing, roundedPanel() gives the bare panel. The looks that pass it an aspect name
// only what they add, so a change in the helper reaches them too, but not dressRoundedResetWfc,
// which writes out its own aspect.
constexpr auto dressRoundedPanel = roundedPanel();
constexpr auto dressRoundedResetSewing = roundedPanel({.background = "RESET_NAEHEN", .backgroundAt = kCentred});
constexpr auto dressRoundedResetEmbroidery = roundedPanel({.background = "RESET_STICKEN", .backgroundAt = kCentred});
constexpr auto dressRoundedResetAll = roundedPanel({.background = "RESET_ALL", .backgroundAt = kCentred});
// No fill, an opaque dark frame.
constexpr std::array<SAspect, 1> dressRoundedResetWfc{{{.state = eNormal, .drawMode = eCutCorners,
                                                        .frame = builder::rgba(92, 92, 92, 0),
                                                        .background = "VYX_RESET_WFC", .backgroundAt = kCentred}}};
constexpr auto dressRoundedSelectStitch = roundedPanel({.foreground = "SELECT_STITCH", .foregroundAt = kTopLeftBy10});
constexpr auto dressRoundedSelectFunction = roundedPanel({.foreground = "SELECT_FUNCTION", .foregroundAt = kTopLeftBy10});
constexpr auto dressRoundedFabricMovedTooFast =
    roundedPanel({.foreground = "KLV_FABRIC_MOVED_TOO_FAST", .foregroundAt = leftBy(10)});
constexpr auto dressRoundedPresserFoot3A =
    roundedPanel({.frame = whiteAt(178), .foreground = "PRESSER_FOOT_3A", .foregroundAt = leftBy(6)});
// Each state goes through rounded() by itself, and the draw mode is left to that helper. Selecting
// lowers the fourth component of fill and frame by the same 51, from 242 to 191 and from 204 to
// 153, so the difference of 38 between them stays.
constexpr std::array<SAspect, 2> dressRoundedTranslucent{
    {rounded({.state = eNormal, .fill = whiteAt(242), .frame = whiteAt(204)}),
     rounded({.state = eSelected, .fill = whiteAt(191), .frame = whiteAt(153)})}};

// Colour blocks; the last draws nothing, as a flat look draws no frame.
constexpr auto dressBlackDot = block(kBlack, kBlack);
// block() takes the fill, the frame and the draw mode in that order. With the fill alone, frame
// and mode fall to its defaults.
constexpr auto dressRedBlock = block(builder::rgba(255, 24, 0, 0));
constexpr auto dressGreyRule = block(kGrey);
constexpr auto dressGreenRule = block(kDarkGreen);
// The empty braces hold the frame's place so that the mode can be given. An ellipse is round only
// in a square widget, such as the 9 by 9 dot of the stick transfer page.
constexpr auto dressBlueDot = block(kBlue, {}, eEllipse);
constexpr auto dressBlackFrameDeck = block({}, kBlack, eFlat);

// Bar graphs: the normal look is the whole bar, the selected one the part
// of the value, the pressed one the bar while it is pressed.
constexpr std::array<SAspect, 2> dressBarYellowFrame{
    {{.state = eNormal, .drawMode = eFramed},
     {.state = eSelected, .drawMode = eFramed, .fill = kWhite, .frame = builder::rgba(255, 255, 0, 0)}}};
// The number appears only while the bar is pressed, as that is the one aspect with a value text.
// The normal aspect names neither fill nor frame colour.
constexpr std::array<SAspect, 3> dressBarGreyFrame{
    {{.state = eNormal, .drawMode = eFramed},
     {.state = eSelected, .drawMode = eFramed, .fill = kWhite, .frame = builder::rgba(223, 223, 223, 0)},
     {.state = ePressed, .drawMode = eFramed, .fill = builder::rgba(255, 128, 128, 0), .value = text(kBlack, kDefault, kCentred)}}};
// The "%" placed first at the right, the value right-aligned before it.
constexpr SColour kBarFrame = builder::rgba(128, 128, 128, 2);
// Normally the "%" stands 35 from the right and the value 3 before it; pressed, the "%" stands at
// 18, so both move 17 to the right. The flag true in the label's place is what makes the value
// start from the "%"; without it the value would be measured from the bar's edge too. Normal and
// pressed share kBarFrame, so the frame keeps its colour under the finger.
constexpr std::array<SAspect, 3> dressPercentBar{
    {{.state = eNormal, .drawMode = eFramed, .frame = kBarFrame, .label = text(kBlack, kDefault, rightBy(35, true), "%"),
      .value = text(kBlack, kDefault, rightBy(3))},
     {.state = eSelected, .drawMode = eFramed, .fill = kGreen, .frame = kGreen, .label = text(kBlack, kDefault, kCentred, "%"),
      .value = text(kBlack, kDefault, kCentred)},
     {.state = ePressed, .drawMode = eCutCorners, .fill = kRed, .frame = kBarFrame,
      .label = text(kBlack, kDefault, rightBy(18, true), "%"), .value = text(kBlack, kDefault, rightBy(3))}}};

// Writing the name once gives both the text and the array, so the two cannot drift apart, and a
// misspelt look does not compile. The macro is undefined right after the table and reaches nothing
// else.
#define SETUP_LOOK(name) SLook{#name, name, setupPicture}

// The entries stand in the order of the definitions above. A new look goes into both places, and
// kTextLooks has to grow with it: an entry too many does not compile, while one too few can pass
// as an empty look at the end of the table, so check the count when a look is removed.
const std::array<SLook, kTextLooks> kLooks{{
    SETUP_LOOK(dressValueText),
    SETUP_LOOK(dressBlueValue),
    SETUP_LOOK(dressValueButtonSel),
    SETUP_LOOK(dressValueButtonSelTop),
    SETUP_LOOK(dressAudioToggleValue),
    SETUP_LOOK(dressMyDesignsTitle),
    SETUP_LOOK(dressPersonalProgramTitle),
    SETUP_LOOK(dressMemoryStickTitle),
    SETUP_LOOK(dressTestScriptsCaption),
    SETUP_LOOK(dressMessageRunning),
    SETUP_LOOK(dressMessageStepping),
    SETUP_LOOK(dressMessageCalibrationSuccessful),
    SETUP_LOOK(dressMessageCalibrationFailed),
    SETUP_LOOK(dressCaptionA),
    SETUP_LOOK(dressCaptionB),
    SETUP_LOOK(dressInfoRowVersionSoftware),
    SETUP_LOOK(dressInfoRowVersionBootloader),
    SETUP_LOOK(dressInfoRowMemory),
    SETUP_LOOK(dressInfoRowFlash),
    SETUP_LOOK(dressInfoRowKlvVersion),
    SETUP_LOOK(dressInfoRowEmbVersion),
    SETUP_LOOK(dressInfoRowTotalStitches),
    SETUP_LOOK(dressInfoRowStitchesSinceMaintenance),
    SETUP_LOOK(dressInfoRowData),
    SETUP_LOOK(dressInfoRowSoftwareVersion),
    SETUP_LOOK(dressInfoRowBootloaderVersion),
    SETUP_LOOK(dressInfoRowDataVersion),
    SETUP_LOOK(dressResetSettingsButton),
    SETUP_LOOK(dressDeleteUserDataButton),
    SETUP_LOOK(dressResetAllButton),
    SETUP_LOOK(dressResetEmbroideryButton),
    SETUP_LOOK(dressResetSewingButton),
    SETUP_LOOK(dressDeletePersonalProgramButton),
    SETUP_LOOK(dressDeleteMyDesignsButton),
    SETUP_LOOK(dressDeleteMemoryStickButton),
    SETUP_LOOK(dressDealerFirstName),
    SETUP_LOOK(dressDealerLastName),
    SETUP_LOOK(dressDealerTelephone),
    SETUP_LOOK(dressDealerMobile),
    SETUP_LOOK(dressWelcomeTextButton),
    SETUP_LOOK(dressLogButton),
    SETUP_LOOK(dressGreyEscButton),
    SETUP_LOOK(dressGreyOkButton),
    SETUP_LOOK(dressDarkGreyEscButton),
    SETUP_LOOK(dressPinkScrollUp),
    SETUP_LOOK(dressPinkScrollDown),
    SETUP_LOOK(dressListRowWhite),
    SETUP_LOOK(dressListRowGrey),
    SETUP_LOOK(dressListRowOrange),
    SETUP_LOOK(dressRoundedPanel),
    SETUP_LOOK(dressRoundedResetSewing),
    SETUP_LOOK(dressRoundedResetEmbroidery),
    SETUP_LOOK(dressRoundedResetAll),
    SETUP_LOOK(dressRoundedResetWfc),
    SETUP_LOOK(dressRoundedSelectStitch),
    SETUP_LOOK(dressRoundedSelectFunction),
    SETUP_LOOK(dressRoundedFabricMovedTooFast),
    SETUP_LOOK(dressRoundedPresserFoot3A),
    SETUP_LOOK(dressRoundedTranslucent),
    SETUP_LOOK(dressBlackDot),
    SETUP_LOOK(dressRedBlock),
    SETUP_LOOK(dressGreyRule),
    SETUP_LOOK(dressGreenRule),
    SETUP_LOOK(dressBlueDot),
    SETUP_LOOK(dressBlackFrameDeck),
    SETUP_LOOK(dressBarYellowFrame),
    SETUP_LOOK(dressBarGreyFrame),
    SETUP_LOOK(dressPercentBar),
}};

#undef SETUP_LOOK

}  // namespace

// Returns a view, not a copy; the table lives as long as the program, so the span may be kept. The
// table is const rather than constexpr, so a static initialiser in another file has no promise
// that it is filled yet.
std::span<const SLook> setupTextLooks() { return kLooks; }

}  // namespace UICMirel1::setup
