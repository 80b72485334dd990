// The setup window's tree as the rows the window builder reads.
//
// Frame: the root panel with the window's background, which saves the
// parameter settings when it is hidden; the page-set deck (its first card
// always: the second is the hourglass); in its first card the entry deck
// on the component's entry-page model (0 the setup pages, 1 the memory
// stick transfer after an automatic update, 2 the home page); in its first
// card the setup deck of seventeen cards, the main setup menu first. Each
// deck offers exactly its cards from its model's minimum.
//
// The main setup menu: twelve tiles, each opening its card of the setup
// deck, and the back button, which asks the machine for the run mode before
// the setup. Showing the menu asks for the setup sub mode Idle; showing a
// page asks for its own sub mode (`kSetupCards`), so the machine knows which
// page the sewer is on.
//
// The display page, the touch calibration, the sewing settings, the
// embroidery pages and the theme, thread monitor and bobbin winder pages
// are built (setup_setting_pages.h), and so are the machine information
// pages (setup_info_pages.h), the reset and delete pages
// (setup_reset_pages.h), the audio, test script and buttonhole calibration
// pages (setup_audio_pages.h) and the update and transfer pages with the
// entry deck's memory stick transfer and home pages
// (setup_transfer_pages.h).
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "parameters/pari/param_ids.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/setup/setup_looks.h"
#include "ui/windows/setup/setup_parts.h"

namespace UICMirel1::setup {

// Keys of the decks.
enum EFrameKey : std::int32_t {
  ePageSetDeck = 1,
  eEntryDeck,
  eSetupDeck,
  eEmbroideryDeck,
  eSewingDeck,
  // The decks of the securing stitches after the pattern end and after the
  // thread cutter, which follow their modes.
  ePatternEndSecuringDeck,
  eThreadCutterSecuringDeck,
  // The reference point's deck of the offset pad and the oval hoop.
  eHoopStateDeck,
  eResetDeck,
  // The machine information pages' deck, and its lists.
  eInfoDeck,
  eLanguageList,
  eLogList,
  // The test script list; the audio rows and the calibration's state.
  eTestScriptList,
  eAudioRowsDeck,
  eCalibrationStateDeck,
  // The theme grid.
  eThemeList,
  // The thread monitor page's deck and the animations of its two monitors.
  eMonitorDeck,
  eLowerMonitorAnimation,
  eUpperMonitorAnimation,
  // The progress decks of the save, restore and update software pages; the
  // memory stick transfer's animation.
  eSaveProgress,
  eRestoreProgress,
  eUploadProgress,
  eTransferAnimation,
};

// No sub mode asked for.
inline constexpr std::int32_t kNoSubMode = -1;

// A card of the setup deck: the sub mode it asks for when shown (and when
// hidden), and its back button to the menu.
struct SSetupCard {
  std::int32_t subMode;
  std::int32_t subModeWhenHidden;
  std::int16_t backX;
  std::int16_t backY;
  std::uint16_t backWidth;
  std::uint16_t backHeight;
  ESetupLook backLook;
};
inline constexpr std::size_t kSetupCardCount = 17;

// A tile of the main menu: its place, help page, look and the card it opens.
struct SMenuTile {
  std::int16_t x;
  std::int16_t y;
  const char* help;
  ESetupLook look;
  std::int32_t card;
};

// An arrow of the reference point's offset pad: its place, its look and the
// steps it moves the offsets by, Y first.
struct SOffsetArrow {
  std::int16_t x;
  std::int16_t y;
  ESetupLook look;
  float stepY;
  float stepX;
};

// The cards of the setup deck built as their own pages.
inline constexpr std::size_t kDisplayCard = 1;
inline constexpr std::size_t kTouchCard = 2;
inline constexpr std::size_t kSewingCard = 3;
inline constexpr std::size_t kEmbroideryCard = 4;
inline constexpr std::size_t kInfoCard = 5;
inline constexpr std::size_t kResetCard = 6;
inline constexpr std::size_t kAudioCard = 7;
inline constexpr std::size_t kTestScriptCard = 8;
inline constexpr std::size_t kCalibrationCard = 9;
inline constexpr std::size_t kThemeCard = 10;
inline constexpr std::size_t kMonitorCard = 11;
inline constexpr std::size_t kBobbinWinderCard = 12;
inline constexpr std::size_t kUpdateCard = 13;
inline constexpr std::size_t kSaveCard = 14;
inline constexpr std::size_t kRestoreCard = 15;
inline constexpr std::size_t kUploadCard = 16;

// A parameter slider row: its place on its page, its parameter, whether the
// row follows the parameter's presentation (shown and enabled as it is), its
// icon and its help pages, and the knob it turns while it is shown: the
// angle that sweeps the parameter's whole range and the step the values
// keep to (0: none); and whether a reset or a drag is saved as the finger
// is lifted (else the settings are saved as the window goes).
struct SSliderRow {
  std::int16_t x;
  std::int16_t y;
  std::int32_t parameter;
  bool follows;
  ESetupLook icon;
  const char* iconHelp;
  const char* resetHelp;
  std::int32_t knob;
  float angle;
  float step;
  bool savesOnRelease = true;
};

enum ESliderRow : std::size_t {
  eBrightnessRow,
  eSewingSpeedRow,
  eSewingTensionRow,
  eEmbroiderySpeedRow,
  eEmbroideryTensionRow,
  eBobbinWinderRow,
  kSliderRowCount,
};

inline constexpr std::array<SSliderRow, kSliderRowCount> kSliderRows{{
    {69, 23, PARI::VYX_DISPLAY_BRIGHTNESS, false, ESetupLook::dressPictureBrightness, nullptr, "w4744", 1, 500.0F,
     0.0F},
    {69, 23, PARI::SEW_SPEED_LIMIT, false, ESetupLook::dressPictureGaugh, "w4898", "w4900", 1, 360.0F, 10.0F},
    {69, 91, PARI::SEW_THREAD_TENSION_OFFSET, true, ESetupLook::dressPictureThreadTensionOffset, "w4899", "w4901", 2,
     200.0F, 0.025F},
    {69, 23, PARI::EBY_SPEED_LIMIT, false, ESetupLook::dressPictureGaugh, "w4898", "w4900", 1, 360.0F, 10.0F},
    {69, 91, PARI::EBY_THREAD_TENSION_OFFSET, false, ESetupLook::dressPictureThreadTensionOffset, "w4899", "w4901",
     2, 200.0F, 0.025F},
    {69, 114, PARI::VYX_BOBBIN_WINDER_SPEED, false, ESetupLook::dressPictureGaugh, "w4941", "w4942", 1, 360.0F, 5.0F,
     false},
}};

// A sub-page of the securing stitches: the deck that follows its mode
// parameter, the codes of off, in line and on the spot in that parameter,
// the amount of each way, the help page of its switch, whether it switches
// the thread cutter after securing too, and the picture of the key it
// secures after with the plus beside it.
struct SSecuringPage {
  std::int32_t deckKey;
  std::int16_t deckX;
  std::int16_t deckY;
  std::uint16_t deckWidth;
  std::uint16_t deckHeight;
  std::int32_t mode;
  std::int32_t inLine;
  std::int32_t onTheSpot;
  std::int32_t inLineAmount;
  std::int32_t onTheSpotAmount;
  const char* switchHelp;
  bool cutter;
  std::int16_t pictureX;
  std::int16_t pictureY;
  std::uint16_t pictureWidth;
  std::uint16_t pictureHeight;
  const char* pictureHelp;
  ESetupLook picture;
  std::int16_t plusY;
};
inline constexpr std::int32_t kSecuringOff = 0;

inline constexpr std::array<SSecuringPage, 2> kSecuringPages{{
    {ePatternEndSecuringDeck, 225, 30, 242, 170, PARI::SEW_SECURING_STITCH_MODE, 5, 4,
     PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT, "w4944", true, 64, 108,
     115, 67, "w4937", ESetupLook::dressPicturePatternEnd, 121},
    {eThreadCutterSecuringDeck, 225, 45, 243, 159, PARI::SEW_SECURING_STITCH_MODE_ON_TC, 1, 2,
     PARI::SEW_SECURING_STITCH_IN_LINE_AMOUNT_ON_TC, PARI::SEW_SECURING_STITCH_ON_POSITION_AMOUNT_ON_TC, "w4947",
     false, 82, 84, 95, 79, "w4940", ESetupLook::dressPictureThreadCutter, 106},
}};

// The setup sub modes the pages ask for.
inline constexpr std::int32_t kIdle = 1;
inline constexpr std::int32_t kSettingsEmbroidery = 139;
inline constexpr std::int32_t kReferencePoint = 125;

// Card 0 is the menu; card 4 asks for its sub modes on its own pages.
inline constexpr std::array<SSetupCard, kSetupCardCount> kSetupCards{{
    {kIdle, kNoSubMode, 6, 112, 48, 63, ESetupLook::dressPictureButtonAs1G},
    {28, kNoSubMode, 4, 104, 51, 83, ESetupLook::dressPictureButtonLcd},
    {27, kNoSubMode, 2, 103, 56, 91, ESetupLook::dressPictureButtonTouchCalibration},
    {138, kNoSubMode, 6, 104, 50, 85, ESetupLook::dressPictureButtonAs5A},
    {kSettingsEmbroidery, kNoSubMode, 5, 100, 50, 95, ESetupLook::dressPictureButtonEmbroideryModule},
    {kNoSubMode, kNoSubMode, 4, 90, 50, 114, ESetupLook::dressPictureButtonAs01},
    {102, kNoSubMode, 5, 91, 50, 112, ESetupLook::dressPictureButtonResetSettings},
    {141, kNoSubMode, 5, 100, 50, 90, ESetupLook::dressPictureButtonAudioOn},
    {kIdle, kNoSubMode, 415, 233, 60, 36, ESetupLook::dressDarkGreyEscButton},
    {93, kIdle, 6, 103, 50, 87, ESetupLook::dressPictureButtonCalibrateLmsFoot},
    {kNoSubMode, kNoSubMode, 6, 104, 51, 86, ESetupLook::dressPictureButtonEbyColorBig},
    {kNoSubMode, kNoSubMode, 3, 100, 53, 97, ESetupLook::dressPictureButtonEyeOpen},
    {kNoSubMode, kNoSubMode, 4, 98, 53, 97, ESetupLook::dressPictureButtonBobbinWinding},
    {kNoSubMode, kNoSubMode, 4, 102, 52, 95, ESetupLook::dressPictureButtonEsc},
    {20, kNoSubMode, 4, 102, 52, 95, ESetupLook::dressPictureButtonEsc},
    {21, kNoSubMode, 4, 102, 52, 95, ESetupLook::dressPictureButtonEsc},
    {137, kNoSubMode, 4, 102, 52, 95, ESetupLook::dressPictureButtonEsc},
}};

inline constexpr std::array<SMenuTile, 12> kMenuTiles{{
    {105, 23, "w4607", ESetupLook::dressTileLcd, 1},
    {185, 23, "w4897", ESetupLook::dressTileEbyColorBig, 10},
    {265, 23, "w4608", ESetupLook::dressTileAs5A, 3},
    {345, 23, "w4609", ESetupLook::dressTileEmbroideryModule, 4},
    {105, 100, "w4610", ESetupLook::dressTileTouchCalibration, 2},
    {185, 100, "w4611", ESetupLook::dressTileAudioOn, 7},
    {265, 100, "w4902", ESetupLook::dressTileEye, 11},
    {345, 100, "w4903", ESetupLook::dressTileBobbinWinding, 12},
    {105, 177, "w4613", ESetupLook::dressTileUpdateSoftware, 13},
    {185, 177, "w4906", ESetupLook::dressTileCalibrateLmsFoot, 9},
    {265, 177, "w4614", ESetupLook::dressTileResetSettings, 6},
    {345, 177, "w4612", ESetupLook::dressTileAs01, 5},
}};

inline constexpr std::array<SOffsetArrow, 8> kOffsetArrows{{
    {134, 9, ESetupLook::dressButtonAs6H2, kOffsetStep, -kOffsetStep},
    {221, 9, ESetupLook::dressButtonAs6H3, kOffsetStep, 0.0F},
    {307, 9, ESetupLook::dressButtonAs6H4, kOffsetStep, kOffsetStep},
    {134, 80, ESetupLook::dressButtonAs6H5, 0.0F, -kOffsetStep},
    {307, 80, ESetupLook::dressButtonAs6H7, 0.0F, kOffsetStep},
    {134, 151, ESetupLook::dressButtonAs6H8, -kOffsetStep, -kOffsetStep},
    {221, 151, ESetupLook::dressButtonAs6H9, -kOffsetStep, 0.0F},
    {307, 151, ESetupLook::dressButtonAs6H10, -kOffsetStep, kOffsetStep},
}};

// Every row of the window, the root first.
std::vector<builder::SWidget> setupWindowRows();

}  // namespace UICMirel1::setup
