// The setup window's looks of pictures only: plain panels, picture panels,
// picture buttons, tiles and toggles, arrows.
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

// One aspect, flat, with neither background nor foreground. It serves rows that only hold or place
// others, and the slider's touch bar, which must take the finger without drawing anything.
constexpr std::array<SAspect, 1> kPlain{{{.state = eNormal, .drawMode = eFlat}}};
// The selected state has an entry of its own, equal to the normal one, so selection changes
// nothing that is drawn. kPlain has no selected entry at all, so the two tables are not
// interchangeable.
constexpr std::array<SAspect, 2> kPlainSelectable{{{.state = eNormal, .drawMode = eFlat}, {.state = eSelected, .drawMode = eFlat}}};

// A selected OK button shows only the hourglass.
constexpr std::array<SAspect, 2> kOkBusyButton{
    {{.state = eNormal, .drawMode = eFlat, .background = "BUTTON_OK", .backgroundAt = kCentred},
     {.state = eSelected, .drawMode = eFlat, .foreground = "HOURGLASS_SMALL", .foregroundAt = kCentred}}};
// The big hoop button: its normal state only.
constexpr std::array<SAspect, 1> kBigButtonAs6H{{{.state = eNormal, .drawMode = eFlat, .background = "BUTTONBIGNORMAL",
                                                   .backgroundAt = kCentred, .foreground = "AS6-H",
                                                   .foregroundAt = kCentred}}};
// The arguments go in pairs, background then picture, first for the normal state and then for the
// selected one: AUDIO_OFF on BUTTON60NORMAL, AUDIO_ON on BUTTON60SEL. Two looks below copy this
// constant, so a change here reaches both.
constexpr auto kAudioToggle = tile("BUTTON60NORMAL", "AUDIO_OFF", "BUTTON60SEL", "AUDIO_ON");
// kModelPicture takes the picture's place in both states, so the tile keeps the picture its model
// supplies and only the background marks the selected tile. This lets the twelve buttons of the
// theme grid share one look.
constexpr auto kColourTile = tile("BUTTON70NORMAL", kModelPicture, "BUTTON70SEL2", kModelPicture);
// With a null picture only the frame is left, and it changes with selection. The securing mode
// buttons fill the frame with dots placed as child rows.
constexpr auto kToggleFrame = tile("BUTTONNORMAL", nullptr, "BUTTONSEL", nullptr);

// Each look is the constant of its name.
constexpr auto dressPlain = kPlain;
// The identifier is also the look's name, because SETUP_LOOK turns it into a string with #name.
// Renaming a constant changes that string too, and its table row has to be renamed with it for the
// file to compile.
constexpr auto dressPlainSelectable = kPlainSelectable;
// From here on a picture is given by its name alone. The name is resolved through setupPicture,
// the function stored in each table row, so a misspelt one still compiles and shows up only as an
// assertion when the look asks for it.
constexpr auto dressRootBackground = picturePanel("SWGBACKGROUND");
constexpr auto dressDialog = picturePanel("DIALOG");
constexpr auto dressPictureBrightness = picturePanel("BRIGHTNESS");
constexpr auto dressPictureSlider = picturePanel("SLIDER");
constexpr auto dressPictureSliderIndicator = picturePanel("SLIDER_INDICATOR");
constexpr auto dressPictureWelcomeText = picturePanel("VYX_WELCOME_TEXT", kLeft);
constexpr auto dressPictureGaugh = picturePanel("GAUGH");
constexpr auto dressPictureThreadTensionOffset = picturePanel("THREADTENSIONOFFSET");
constexpr auto dressPicturePatternEnd = picturePanel("EXT_BUTTON_PATTERN_END");
constexpr auto dressPicturePlus3D = picturePanel("PLUS3D");
constexpr auto dressPictureThreadCutter = picturePanel("EXT_BUTTON_THREADCUTTER");
constexpr auto dressPicturePageCurl = picturePanel("PAGE_CURL");
// The draw mode comes third, so the placement has to be written out before it.
constexpr auto dressFramedPictureAs6H = picturePanel("AS6-H", kCentred, eFramed);
constexpr auto dressPictureOvalHoopInfo = picturePanel("OVALHOOP_INFO");
constexpr auto dressPictureLanguages = picturePanel("LANGUAGES", kLeft);
constexpr auto dressPicturePreviousPageDisabled = picturePanel("PREVIOUS_PAGE_DISABLED");
constexpr auto dressPictureMachine = picturePanel("MACHINE");
constexpr auto dressPictureDealerData = picturePanel("DEALERDATA");
constexpr auto dressPictureNextPageDisabled = picturePanel("NEXT_PAGE_DISABLED");
constexpr auto dressFramedPictureFreeCapacity = picturePanel("VYX_FREE_CAPACITY", kLeft, eFramed);
constexpr auto dressPictureArrowSmallRight = picturePanel("ARROW_SMALL_RIGHT");
constexpr auto dressPictureTrashcanOpened = picturePanel("TRASHCAN_OPENED");
constexpr auto dressPictureTrashcanCap = picturePanel("TRASHCAN_CAP");
constexpr auto dressPictureQuestionmark = picturePanel("QUESTIONMARK", kLeft);
// The same picture as the look above, under a second look name. Pictures are found by name and the
// first entry of a name wins, so both looks end with the same provider. The delete and reset
// confirmations use the first look, the foot control page this one.
constexpr auto dressPictureQuestionmark2 = picturePanel("QUESTIONMARK", kLeft);
constexpr auto dressPictureMemoryStick = picturePanel("MEMORYSTICK");
constexpr auto dressPictureCalibrateButtonholeFoot = picturePanel("VYX_CALIBRATE_BUTTONHOLE_FOOT");
// This look and the next alternate as the frames of the lower thread monitor's animation. The two
// UPPERTHREADMONITOR looks do the same for the upper one, where number 2 is the first frame.
constexpr auto dressPictureLowerBobbin = picturePanel("LOWER_BOBBIN");
constexpr auto dressPictureLowerBobbinEmpty = picturePanel("LOWER_BOBBIN_EMPTY");
constexpr auto dressPictureUpperThreadMonitor2 = picturePanel("UPPERTHREADMONITOR2");
constexpr auto dressPictureUpperThreadMonitor1 = picturePanel("UPPERTHREADMONITOR1");
constexpr auto dressPictureHourglass = picturePanel("HOURGLASS_SMALL");
constexpr auto dressPictureOk = picturePanel("OK");
constexpr auto dressPictureEsc = picturePanel("ESC");
// The pictureButton looks name one picture and no frame, whereas the sameTile looks below put a
// picture on a named background. Several pictures, such as LCD and AS5-A, appear in both forms, so
// renaming one has to be followed through both groups.
constexpr auto dressPictureButtonAs1G = pictureButton("AS1-G");
constexpr auto dressPictureButtonLcd = pictureButton("LCD");
constexpr auto dressPictureButtonTouchCalibration = pictureButton("TOUCH_CALIBRATION");
constexpr auto dressPictureButtonAs5A = pictureButton("AS5-A");
constexpr auto dressPictureButtonEmbroideryModule = pictureButton("EMBROIDERYMODULE");
constexpr auto dressPictureButtonOk = pictureButton("BUTTON_OK");
constexpr auto dressPictureButtonCancel = pictureButton("BUTTON_CANCEL");
constexpr auto dressPictureButtonAs01 = pictureButton("AS0-1");
constexpr auto dressPictureButtonResetSettings = pictureButton("VYX_RESET_SETTINGS");
constexpr auto dressPictureButtonEsc = pictureButton("ESC");
// Draws the same BUTTON_OK as dressPictureButtonOk. The reset confirmations use this one and the
// reference point page the other, so changing one constant leaves the other's pages alone.
constexpr auto dressPictureButtonOk2 = pictureButton("BUTTON_OK");
constexpr auto dressPictureButtonAudioOn = pictureButton("AUDIO_ON");
constexpr auto dressPictureButtonStartStop = pictureButton("STARTSTOPBUTTON");
constexpr auto dressPictureButtonCalibrateLmsFoot = pictureButton("CALIBRATELMSFOOT");
constexpr auto dressPictureButtonEbyColorBig = pictureButton("EBY_COLOR_BIG");
constexpr auto dressPictureButtonEyeOpen = pictureButton("EYE_OPEN");
constexpr auto dressPictureButtonBobbinWinding = pictureButton("BOBBIN_WINDING");
constexpr auto dressPictureButtonHome = pictureButton("HOMEICON");
// The delete confirmations use this for OK, while the reset confirmations use
// dressPictureButtonOk2, which names no hourglass.
constexpr auto dressOkBusyButton = kOkBusyButton;
// A sameTile look is given one background and one picture, so selection brings in no picture of
// its own, unlike the tile looks, which list a second pair.
constexpr auto dressTileLcd = sameTile("BUTTON60NORMAL", "LCD");
constexpr auto dressTileTouchCalibration = sameTile("BUTTON60NORMAL", "TOUCH_CALIBRATION");
constexpr auto dressTileAs5A = sameTile("BUTTON60NORMAL", "AS5-A");
constexpr auto dressTileEmbroideryModule = sameTile("BUTTON60NORMAL", "EMBROIDERYMODULE");
constexpr auto dressTileAs01 = sameTile("BUTTON60NORMAL", "AS0-1");
constexpr auto dressTileResetSettings = sameTile("BUTTON60NORMAL", "VYX_RESET_SETTINGS");
constexpr auto dressTileAudioOn = sameTile("BUTTON60NORMAL", "AUDIO_ON");
constexpr auto dressTileUpdateSoftware = sameTile("BUTTON60NORMAL", "VYX_UPDATE_SOFTWARE");
constexpr auto dressTileCalibrateLmsFoot = sameTile("BUTTON60NORMAL", "CALIBRATELMSFOOT");
constexpr auto dressTileEbyColorBig = sameTile("BUTTON60NORMAL", "EBY_COLOR_BIG");
constexpr auto dressTileEye = sameTile("BUTTON60NORMAL", "EYE");
constexpr auto dressTileBobbinWinding = sameTile("BUTTON60NORMAL", "BOBBIN_WINDING");
// toggle takes only the picture. Where the frames have to be chosen, as in the inverse look below,
// tile is called directly.
constexpr auto dressToggleLight = toggle("LIGHT");
constexpr auto dressToggleSecuringFunction = toggle("SECURINGFUNCTION");
constexpr auto dressToggleSrc3C9 = toggle("SRC_3C9");
// The frames are swapped, BUTTONSEL for the normal state and BUTTONNORMAL for the selected one.
// The button that writes the off value for securing uses this look. It sits only on cards for a
// mode other than off, so while it is visible its value is not the current one and it is drawn in
// the BUTTONSEL frame, like a switch that is on.
constexpr auto dressToggleSecuringFunctionInverse = tile("BUTTONSEL", "SECURINGFUNCTION", "BUTTONNORMAL", "SECURINGFUNCTION");
constexpr auto dressToggleTileCutBetweenColors = tile("BUTTON60NORMAL", "EBY_CUT_BETWEEN_COLORS", "BUTTON60SEL", "EBY_CUT_BETWEEN_COLORS");
constexpr auto dressToggleTileCutSecuring = tile("BUTTON60NORMAL", "EBY_CUT_SECURING", "BUTTON60SEL", "EBY_CUT_SECURING");
// Having no selected aspect, this look offers no change of picture for selection; the button that
// uses it only opens the reference point page.
constexpr auto dressBigButtonAs6H = kBigButtonAs6H;
constexpr auto dressButtonAs6H2 = sameTile("BUTTONNORMAL", "AS6-H2");
constexpr auto dressButtonAs6H3 = sameTile("BUTTONNORMAL", "AS6-H3");
constexpr auto dressButtonAs6H4 = sameTile("BUTTONNORMAL", "AS6-H4");
constexpr auto dressButtonAs6H5 = sameTile("BUTTONNORMAL", "AS6-H5");
constexpr auto dressButtonAs6H7 = sameTile("BUTTONNORMAL", "AS6-H7");
constexpr auto dressButtonAs6H8 = sameTile("BUTTONNORMAL", "AS6-H8");
constexpr auto dressButtonAs6H9 = sameTile("BUTTONNORMAL", "AS6-H9");
constexpr auto dressButtonAs6H10 = sameTile("BUTTONNORMAL", "AS6-H10");
constexpr auto dressAudioToggle = kAudioToggle;
constexpr auto dressAudioToggle2 = kAudioToggle;
// Here the picture changes along with the frame: a closed eye while unselected, an open one while
// selected. The switches of the thread monitors use it.
constexpr auto dressEyeToggle = tile("BUTTON60NORMAL", "EYE_CLOSE", "BUTTON60SEL", "EYE_OPEN");
constexpr auto dressColourTile = kColourTile;
constexpr auto dressLargeRestoreButton = tile("BUTTONLARGENORMAL", "RESTORESETTINGSFROMUSB", "BUTTONLARGESEL", "RESTORESETTINGSFROMUSB", eFramed);
constexpr auto dressLargeSaveButton = tile("BUTTONLARGENORMAL", "SAVESETTINGSTOUSB", "BUTTONLARGESEL", "SAVESETTINGSTOUSB", eFramed);
constexpr auto dressTileSewSingleMode = tile("BUTTON60_90NORMAL", "SELECTSEWSINGLEMODE", "BUTTON60_90SEL", "SELECTSEWSINGLEMODE");
constexpr auto dressTileSelectEmbroidery = tile("BUTTON60_90NORMAL", "SELECTEBY", "BUTTON60_90SEL", "SELECTEBY");
constexpr auto dressToggleFrame = kToggleFrame;
// These name the same pictures as dressScrollUp and dressScrollDown but are made by valueArrow,
// not arrow. The value arrows go on buttons that step a parameter, such as the securing amounts;
// the arrow looks go on buttons that scroll a list or turn a deck. The enabled picture comes first
// in both.
constexpr auto dressValueScrollUp = valueArrow("SCROLLUPENABLED", "SCROLLUPDISABLED");
constexpr auto dressValueScrollDown = valueArrow("SCROLLDOWNENABLED", "SCROLLDOWNDISABLED");
constexpr auto dressPreviousPage = arrow("PREVIOUS_PAGE_ENABLED", "PREVIOUS_PAGE_DISABLED");
constexpr auto dressNextPage = arrow("NEXT_PAGE_ENABLED", "NEXT_PAGE_DISABLED");
constexpr auto dressScrollUp = arrow("SCROLLUPENABLED", "SCROLLUPDISABLED");
constexpr auto dressScrollDown = arrow("SCROLLDOWNENABLED", "SCROLLDOWNDISABLED");

#define SETUP_LOOK(name) SLook{#name, name, setupPicture}

const std::array<SLook, kPictureLooks> kLooks{{
    SETUP_LOOK(dressPlain),
    SETUP_LOOK(dressPlainSelectable),
    SETUP_LOOK(dressRootBackground),
    SETUP_LOOK(dressDialog),
    SETUP_LOOK(dressPictureBrightness),
    SETUP_LOOK(dressPictureSlider),
    SETUP_LOOK(dressPictureSliderIndicator),
    SETUP_LOOK(dressPictureWelcomeText),
    SETUP_LOOK(dressPictureGaugh),
    SETUP_LOOK(dressPictureThreadTensionOffset),
    SETUP_LOOK(dressPicturePatternEnd),
    SETUP_LOOK(dressPicturePlus3D),
    SETUP_LOOK(dressPictureThreadCutter),
    SETUP_LOOK(dressPicturePageCurl),
    SETUP_LOOK(dressFramedPictureAs6H),
    SETUP_LOOK(dressPictureOvalHoopInfo),
    SETUP_LOOK(dressPictureLanguages),
    SETUP_LOOK(dressPicturePreviousPageDisabled),
    SETUP_LOOK(dressPictureMachine),
    SETUP_LOOK(dressPictureDealerData),
    SETUP_LOOK(dressPictureNextPageDisabled),
    SETUP_LOOK(dressFramedPictureFreeCapacity),
    SETUP_LOOK(dressPictureArrowSmallRight),
    SETUP_LOOK(dressPictureTrashcanOpened),
    SETUP_LOOK(dressPictureTrashcanCap),
    SETUP_LOOK(dressPictureQuestionmark),
    SETUP_LOOK(dressPictureQuestionmark2),
    SETUP_LOOK(dressPictureMemoryStick),
    SETUP_LOOK(dressPictureCalibrateButtonholeFoot),
    SETUP_LOOK(dressPictureLowerBobbin),
    SETUP_LOOK(dressPictureLowerBobbinEmpty),
    SETUP_LOOK(dressPictureUpperThreadMonitor2),
    SETUP_LOOK(dressPictureUpperThreadMonitor1),
    SETUP_LOOK(dressPictureHourglass),
    SETUP_LOOK(dressPictureOk),
    SETUP_LOOK(dressPictureEsc),
    SETUP_LOOK(dressPictureButtonAs1G),
    SETUP_LOOK(dressPictureButtonLcd),
    SETUP_LOOK(dressPictureButtonTouchCalibration),
    SETUP_LOOK(dressPictureButtonAs5A),
    SETUP_LOOK(dressPictureButtonEmbroideryModule),
    SETUP_LOOK(dressPictureButtonOk),
    SETUP_LOOK(dressPictureButtonCancel),
    SETUP_LOOK(dressPictureButtonAs01),
    SETUP_LOOK(dressPictureButtonResetSettings),
    SETUP_LOOK(dressPictureButtonEsc),
    SETUP_LOOK(dressPictureButtonOk2),
    SETUP_LOOK(dressPictureButtonAudioOn),
    SETUP_LOOK(dressPictureButtonStartStop),
    SETUP_LOOK(dressPictureButtonCalibrateLmsFoot),
    SETUP_LOOK(dressPictureButtonEbyColorBig),
    SETUP_LOOK(dressPictureButtonEyeOpen),
    SETUP_LOOK(dressPictureButtonBobbinWinding),
    SETUP_LOOK(dressPictureButtonHome),
    SETUP_LOOK(dressOkBusyButton),
    SETUP_LOOK(dressTileLcd),
    SETUP_LOOK(dressTileTouchCalibration),
    SETUP_LOOK(dressTileAs5A),
    SETUP_LOOK(dressTileEmbroideryModule),
    SETUP_LOOK(dressTileAs01),
    SETUP_LOOK(dressTileResetSettings),
    SETUP_LOOK(dressTileAudioOn),
    SETUP_LOOK(dressTileUpdateSoftware),
    SETUP_LOOK(dressTileCalibrateLmsFoot),
    SETUP_LOOK(dressTileEbyColorBig),
    SETUP_LOOK(dressTileEye),
    SETUP_LOOK(dressTileBobbinWinding),
    SETUP_LOOK(dressToggleLight),
    SETUP_LOOK(dressToggleSecuringFunction),
    SETUP_LOOK(dressToggleSrc3C9),
    SETUP_LOOK(dressToggleSecuringFunctionInverse),
    SETUP_LOOK(dressToggleTileCutBetweenColors),
    SETUP_LOOK(dressToggleTileCutSecuring),
    SETUP_LOOK(dressBigButtonAs6H),
    SETUP_LOOK(dressButtonAs6H2),
    SETUP_LOOK(dressButtonAs6H3),
    SETUP_LOOK(dressButtonAs6H4),
    SETUP_LOOK(dressButtonAs6H5),
    SETUP_LOOK(dressButtonAs6H7),
    SETUP_LOOK(dressButtonAs6H8),
    SETUP_LOOK(dressButtonAs6H9),
    SETUP_LOOK(dressButtonAs6H10),
    SETUP_LOOK(dressAudioToggle),
    SETUP_LOOK(dressAudioToggle2),
    SETUP_LOOK(dressEyeToggle),
    SETUP_LOOK(dressColourTile),
    SETUP_LOOK(dressLargeRestoreButton),
    SETUP_LOOK(dressLargeSaveButton),
    SETUP_LOOK(dressTileSewSingleMode),
    SETUP_LOOK(dressTileSelectEmbroidery),
    SETUP_LOOK(dressToggleFrame),
    SETUP_LOOK(dressValueScrollUp),
    SETUP_LOOK(dressValueScrollDown),
    SETUP_LOOK(dressPreviousPage),
    SETUP_LOOK(dressNextPage),
    SETUP_LOOK(dressScrollUp),
    SETUP_LOOK(dressScrollDown),
}};

#undef SETUP_LOOK

}  // namespace

// The span views kLooks, which has static storage, so the caller owns nothing and may keep the
// view. Each row joins a look's name and aspects with setupPicture. A new look needs its constant,
// its SETUP_LOOK row and a larger kPictureLooks: too many rows do not compile, whereas with too
// few std::array fills the end with empty ones.
std::span<const SLook> setupPictureLooks() { return kLooks; }

}  // namespace UICMirel1::setup
