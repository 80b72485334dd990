/*
 * Holds the fixed appearance of the adjustment pages as constant data and hands it out by enum
 * value. A look's constant lists the aspects of a widget, one per state; small helpers here and
 * shared ones build the recurring forms. `kLooks` ties each of these constants to a name and to
 * `svcPicture`, and `adjustLook` uses the enum's number as the index into that table. The table is
 * constant, so the references handed out stay good for the whole run.
 */
#include "ui/windows/service/svc_adjust_looks.h"

#include <array>

#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_pictures.h"

namespace UICMirel1::service {

using enum builder::EDrawMode;
using enum builder::EWidgetState;

namespace {

using builder::SAspect;
using builder::SLook;

// A line of the update's status deck, centred.
constexpr auto centredStatus(const char* line, builder::SColour colour) {
  // Calls differ in text and colour alone, so the lines of the deck keep the same placing when the
  // state changes.
  return textLine(line, 4, colour, kCentreShrinking);
}
// A line of the thread cutter's instruction deck, 20 pixels from the left.
constexpr auto instruction(const char* line, builder::SColour colour) {
  return textLine(line, 4, colour, {0, 20, 1, 0, true});
}
// A numbered line of the firmware update's instructions.
constexpr auto updateStep(const char* line) { return textLine(line, 3, kBlack, {0, 0, 1, 0, true}); }

constexpr auto kTestSewingTitle = titleBar("6a Test Sewing");
// The letter goes from 4 at `kLetterAt` to 3 at `kCentreShrinking` when the tile is selected. The
// selected aspect gives just a draw mode and a label; fill and picture are given for the normal
// state alone.
constexpr std::array<SAspect, 2> kTestSewingA{
    {{.state = eNormal, .drawMode = eRaised, .fill = kYellow, .background = "AS5-A", .backgroundAt = kCentre,
      .label = builder::text(kMenuBlue, 4, kLetterAt, "a")},
     {.state = eSelected, .drawMode = eSunken, .label = builder::text(kMenuBlue, 3, kCentreShrinking, "a")}}};
constexpr auto kButtonholeTitle = titleBar("6c Adjustments");
constexpr auto kButtonholeCaption = captionBox("Buttonhole Calibration", eFramed);
constexpr auto kMarkerA = captionBox("A", eFramed);
// Spelled out instead of going through `captionBox` as `kMarkerA` does, so a change to that helper
// reaches marker A but not marker B.
constexpr std::array<SAspect, 1> kMarkerB{
    {{.state = eNormal, .drawMode = eFramed, .label = builder::text(kBlack, 4, kCentreShrinking, "B")}}};
constexpr auto kFieldA = calibrationField("A =");
constexpr auto kFieldB = calibrationField("B =");
// `.value` shows the text of the widget's model, where `.label` is fixed text. The caption "A ="
// and the number are therefore two widgets, the number lying on the right part of the field.
constexpr std::array<SAspect, 1> kFieldValue{{{.state = eNormal, .drawMode = eFlat, .value = builder::text(kBlue, 3, kCentreShrinking)}}};
// The bar has no text, so the fill alone tells the signal's state; the frame is the same in both
// states.
constexpr std::array<SAspect, 2> kSignalBar{{{.state = eNormal, .drawMode = eFramed, .fill = builder::rgba(255, 255, 128, 2)},
                                             {.state = eSelected, .drawMode = eFramed, .fill = kGreen}}};
// Shared by both aspects of the tile, so the letter does not move or change when the state does.
constexpr builder::SText kStartStopLetter = builder::text(kMenuBlue, 4, kLetterAt, "c");
// Only the fill differs between the states, yellow against cyan. Picture and letter are given in
// both, so a change to one aspect has to be made in the other too.
constexpr std::array<SAspect, 2> kStartStopTile{
    {{.state = eNormal, .drawMode = eCutCorners, .fill = kYellow, .background = "STARTSTOPBUTTON", .backgroundAt = kCentre,
      .label = kStartStopLetter},
     {.state = eSelected, .drawMode = eCutCorners, .fill = kCyan, .background = "STARTSTOPBUTTON", .backgroundAt = kCentre,
      .label = kStartStopLetter}}};
// These four lines serve the states 1 to 4 of the test: black while it goes on, dark green for a
// pass, red for a failure. The thread cutter and firmware lines keep the same colours.
constexpr auto kCalibrationRunning = statusLine("running...", kBlack);
constexpr auto kCalibrationStepping = statusLine("stepping...", kBlack);
constexpr auto kCalibrationSuccessful = statusLine("Calibration successful", kDarkGreen);
constexpr auto kCalibrationFailed = statusLine("Calibration failed!", kRedFill);
constexpr auto kThreadCutterTitle = titleBar("6e Test Thread Cutter");
// `pageIcon` answers an object that holds its aspects, which is why the table below takes
// `.span()` of it where the plain arrays go in directly.
constexpr auto kThreadCutterIcon = pageIcon("e", "AS4-J");
constexpr auto kCutterPosition = readoutRow("Position:");
constexpr auto kCutterTension = readoutRow("Thread tension:");
// Flat where `kMessageTile` has cut corners; otherwise the two are alike, and both show the
// model's text.
constexpr std::array<SAspect, 1> kFeatureText{
    {{.state = eNormal, .drawMode = eFlat, .fill = kPaleYellow, .value = builder::text(kBlack, 4, kCentreShrinking)}}};
// The cutter has a text for each of the five states, starting with this one for state 0, where the
// calibration and the firmware update show an empty card.
constexpr auto kPressCutter = instruction("Press Thread Cutter", kBlack);
constexpr auto kCutterRunning = instruction("Running (Press Thread Cutter Button Again To Continue)", kBlack);
constexpr auto kCutterNextStep = instruction("Press Thread Cutter for next Step", kBlack);
constexpr auto kCutterTestDone = instruction("Test done", kDarkGreen);
constexpr auto kCutterTestFailed = instruction("Test failed!", kRedFill);
constexpr auto kStartStopCalibrationTitle = titleBar("6l Calibrate Start-Stop Unit");
constexpr auto kStartStopCalibrationIcon = pageIcon("l", "SRC_4I");
constexpr std::array<SAspect, 1> kMessageTile{
    {{.state = eNormal, .drawMode = eCutCorners, .fill = kPaleYellow, .value = builder::text(kBlack, 4, kCentreShrinking)}}};
constexpr auto kThreadTensionTitle = titleBar("6j Adjust Thread Tension");
// Made with `iconValueButton` because it sits on the button that starts and stops the test; the
// `pageIcon` looks of this table go on plain panels. The firmware icon follows the same pattern.
constexpr auto kThreadTensionIcon =
    iconValueButton({.letter = "j", .picture = "THREADTENSIONOFFSET", .selectedAlpha = 2});
constexpr auto kBalanceTitle = titleBar("6b Balance Adjustment");
constexpr auto kBalanceIcon = pageIcon("b", "AS5-B", kAtRight);
constexpr std::array<SAspect, 1> kBalancePanel{{{.state = eNormal, .drawMode = eCutCorners, .frame = kGrey}}};
// Bar and mark are the looks of two bar graphs on the same balance parameter; the one with the
// mark is set to show the default.
constexpr auto kBalanceBar = valueBar(kGrey, kPaleCyan);
constexpr auto kBalanceMark = markBar(builder::rgba(98, 98, 98, 0));
// Both states are given the same fields, so selecting the button does not change how it looks.
constexpr std::array<SAspect, 2> kBalanceReset{
    {{.state = eNormal, .drawMode = eRaised, .fill = kSilver, .background = "RESET", .backgroundAt = kCentre},
     {.state = eSelected, .drawMode = eRaised, .fill = kSilver, .background = "RESET", .backgroundAt = kCentre}}};
constexpr auto kBalanceLight = picturePanel("BALANCELIGHT", {1, 0, 0, 0, false});
constexpr auto kFeedDogUp = picturePanel("FEEDDOGUP", {1, 0, 2, 0, false});
// Shared by both states of the list's buttons, so the model's text stays in its corner when a
// button is selected.
constexpr builder::SText kListValue = builder::text(kBlack, 4, {2, 3, 0, 1, true});
// Selection shows in two ways, raised to sunken and a new fill; the text is untouched.
constexpr std::array<SAspect, 2> kBalanceListButton{
    {{.state = eNormal, .drawMode = eRaised, .fill = builder::rgba(128, 128, 64, 0), .value = kListValue},
     {.state = eSelected, .drawMode = eSunken, .fill = kPaleCyan, .value = kListValue}}};
constexpr auto kPermanentReverse = silverButton("SWG_PERMANENT_REVERSE");
constexpr auto kLoading = captionBox("Loading stitch program...", eFramed);
constexpr auto kFirmwareTitle = titleBar("6o KLV Firmware Update");
constexpr auto kFirmwareIcon =
    iconValueButton({.letter = "o", .picture = "KLV_UPDA", .pictureAt = {0, 0, 1, 0, false}, .selectedAlpha = 2});
constexpr std::array<SAspect, 1> kInstructionPanel{{{.state = eNormal, .drawMode = eFramed, .fill = kPaleYellow}}};
// Each step is a panel of its own, so every text has to fit a single line and the numbering is
// part of the text.
constexpr auto kAttachFoot = updateStep("1) Attach the KLV Presser Foot");
constexpr auto kPlugStick = updateStep("2) Plug the USB stick containing the update Files");
constexpr auto kPressUpdate = updateStep("3) Press Button to update the KLV Foot Firmware");
// Goes with state 1 of the update; the next three constants go with states 2 to 4, in this order.
constexpr auto kUpdating = centredStatus("Updating...", kBlack);
constexpr auto kUpdateStepping = centredStatus("Stepping...", kBlack);
constexpr auto kUpdated = centredStatus("Updated successfully", kDarkGreen);
constexpr auto kUpdateFailed = centredStatus("Update failed!", kRedFill);
constexpr auto kResetTensionsTitle = titleBar("6f Reset Thread Tensions");
constexpr auto kResetTensionsIcon = pageIcon("f", "AS5-E");
constexpr auto kResetTensionsPrompt = captionBox("To Reset Tension Press 'OK'");
// Placed like `instruction` but with 10 instead of 20 in the layout, so it starts 10 pixels from
// the left. The OK of the second confirmation step lies on the same card.
constexpr auto kConfirmReset = textLine("Do you really want to reset?", 4, kBlack, {0, 10, 1, 0, true});

// Position is the key: the entry at index n must be the look of enum value n. `MARKER_A`, for
// example, has the number 4, and index 4 holds `kMarkerA`. Swapping two entries compiles and shows
// the wrong looks. With one entry too many the array does not compile, but with one too few its
// last look is left empty. The name strings play no part in `adjustLook`.
const std::array<SLook, 55> kLooks{{
    {"TEST_SEWING_TITLE", kTestSewingTitle, svcPicture},
    {"TEST_SEWING_A", kTestSewingA, svcPicture},
    {"BUTTONHOLE_TITLE", kButtonholeTitle, svcPicture},
    {"BUTTONHOLE_CAPTION", kButtonholeCaption, svcPicture},
    {"MARKER_A", kMarkerA, svcPicture},
    {"MARKER_B", kMarkerB, svcPicture},
    {"FIELD_A", kFieldA, svcPicture},
    {"FIELD_B", kFieldB, svcPicture},
    {"FIELD_VALUE", kFieldValue, svcPicture},
    {"SIGNAL_BAR", kSignalBar, svcPicture},
    {"START_STOP_TILE", kStartStopTile, svcPicture},
    {"CALIBRATION_RUNNING", kCalibrationRunning, svcPicture},
    {"CALIBRATION_STEPPING", kCalibrationStepping, svcPicture},
    {"CALIBRATION_SUCCESSFUL", kCalibrationSuccessful, svcPicture},
    {"CALIBRATION_FAILED", kCalibrationFailed, svcPicture},
    {"THREAD_CUTTER_TITLE", kThreadCutterTitle, svcPicture},
    {"THREAD_CUTTER_ICON", kThreadCutterIcon.span(), svcPicture},
    {"CUTTER_POSITION", kCutterPosition, svcPicture},
    {"CUTTER_TENSION", kCutterTension, svcPicture},
    {"FEATURE_TEXT", kFeatureText, svcPicture},
    {"PRESS_CUTTER", kPressCutter, svcPicture},
    {"CUTTER_RUNNING", kCutterRunning, svcPicture},
    {"CUTTER_NEXT_STEP", kCutterNextStep, svcPicture},
    {"CUTTER_TEST_DONE", kCutterTestDone, svcPicture},
    {"CUTTER_TEST_FAILED", kCutterTestFailed, svcPicture},
    {"START_STOP_CALIBRATION_TITLE", kStartStopCalibrationTitle, svcPicture},
    {"START_STOP_CALIBRATION_ICON", kStartStopCalibrationIcon.span(), svcPicture},
    {"MESSAGE_TILE", kMessageTile, svcPicture},
    {"THREAD_TENSION_TITLE", kThreadTensionTitle, svcPicture},
    {"THREAD_TENSION_ICON", kThreadTensionIcon.span(), svcPicture},
    {"BALANCE_TITLE", kBalanceTitle, svcPicture},
    {"BALANCE_ICON", kBalanceIcon.span(), svcPicture},
    {"BALANCE_PANEL", kBalancePanel, svcPicture},
    {"BALANCE_BAR", kBalanceBar, svcPicture},
    {"BALANCE_MARK", kBalanceMark, svcPicture},
    {"BALANCE_RESET", kBalanceReset, svcPicture},
    {"BALANCE_LIGHT", kBalanceLight, svcPicture},
    {"FEED_DOG_UP", kFeedDogUp, svcPicture},
    {"BALANCE_LIST_BUTTON", kBalanceListButton, svcPicture},
    {"PERMANENT_REVERSE", kPermanentReverse, svcPicture},
    {"LOADING", kLoading, svcPicture},
    {"FIRMWARE_TITLE", kFirmwareTitle, svcPicture},
    {"FIRMWARE_ICON", kFirmwareIcon.span(), svcPicture},
    {"INSTRUCTION_PANEL", kInstructionPanel, svcPicture},
    {"ATTACH_FOOT", kAttachFoot, svcPicture},
    {"PLUG_STICK", kPlugStick, svcPicture},
    {"PRESS_UPDATE", kPressUpdate, svcPicture},
    {"UPDATING", kUpdating, svcPicture},
    {"UPDATE_STEPPING", kUpdateStepping, svcPicture},
    {"UPDATED", kUpdated, svcPicture},
    {"UPDATE_FAILED", kUpdateFailed, svcPicture},
    {"RESET_TENSIONS_TITLE", kResetTensionsTitle, svcPicture},
    {"RESET_TENSIONS_ICON", kResetTensionsIcon.span(), svcPicture},
    {"RESET_TENSIONS_PROMPT", kResetTensionsPrompt, svcPicture},
    {"CONFIRM_RESET", kConfirmReset, svcPicture},
}};

}  // namespace

// The index is not checked, so `look` must be one of the enumerators. The result refers into the
// table, which lets callers keep its address in their rows.
const SLook& adjustLook(EAdjustLook look) { return kLooks[static_cast<std::size_t>(look)]; }

// A view of the table, not a copy, so index and enum number agree here as well.
std::span<const SLook> adjustLooks() { return kLooks; }

}  // namespace UICMirel1::service
