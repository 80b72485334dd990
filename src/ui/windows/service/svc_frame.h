// The service window's tree as the rows the window builder reads.
//
// Frame: the root panel (silver); the main deck on whether a test page is
// shown (0: the menu deck, 1: the test pages); the menu deck on its own card
// index with its twelve cards; the test-page container with the test-page
// deck on the service sub mode itself, which shows the page whose value is
// the sub mode (none when no page has it: the root's silver shows).
//
// The menu deck's cards: 0 the main menu "Service - Program" (its seven
// chapter buttons over the yellow grid); 1 "7 Embroidery", 2 "2 Display",
// 3 "4 Signals", 4 "6 Adjustments", 8 "3 Sensors", 10 "5 Motors" and
// 11 "6a Test Sewing", each with its title, its tiles, its escape back and
// the decks and page buttons the chapter moves by: a tile asks the machine
// for the sub mode of its test page, "a" of "7 Embroidery" shows the "7a)"
// pages of the module (svc_embroidery_pages.h) and "a" of "6 Adjustments" shows
// "6a Test Sewing"; 5 "1 Service Info", its deck (`EInfoCard`) of its menu
// and its pages, whose entries show their cards there or ask the machine
// for the sub modes of "1f" and "1g"; 6 the list of the service scripts, 7 the
// browser of the kept script list with the page of the script selected
// there; 9 the page "Not Yet Implemented!". No control leads to the cards
// 6, 7 and 9.
//
// The test pages are cards of their sub mode, in the order of
// `kTestPages`. The lubrication and service check "1f" (24) and the save
// (20) and load (21) of the customer settings are built with their
// widgets; "2a Display" (27) with its calibration button, its OK (the
// confirmation, the calibration recorded as done, the settings saved) and
// its ESC (the cancel confirmation); "2b Display" (28) with the
// brightness's bar, minus, plus and default buttons and knob 1 bound to it
// while the page shows, its OK (the confirmation, the settings saved) and its
// ESC (the cancel confirmation, the unsaved changes dropped); "2f Keyboard
// Lights" (33) with its three keys, each lighting its key's LED while held
// (LEDs 3 and 4 off as the page shows); "2g Light" (31) with the sewing
// light's switch, its OK (the confirmation, the settings saved) and its ESC
// (the cancel confirmation); the dark (30) and the bright (29) screen are the page itself in
// black or white with only their OK, "2e Test RGB-Display" (34) its title,
// the test picture below it and its OK; the pages of the chapters 3 to 7,
// the presser-foot position's page (65) and the stitch-program loading page
// (91) with their widgets (svc_sensor_pages.h, svc_signal_pages.h,
// svc_motor_pages.h, svc_adjust_pages.h, svc_embroidery_pages.h); the
// others have their title where they have one and the OK that confirms the
// test (which brings the machine back to Idle) until their chapters come.
//
// Threads: none; the rows are read on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "ui/windows/builder/window_builder.h"

namespace UICMirel1::service {

// The menu deck's cards.
enum EMenuCard : std::int32_t {
  eMainMenu = 0,
  eEmbroideryGroup,
  eDisplayGroup,
  eSignalsGroup,
  eAdjustmentsGroup,
  eServiceInfoGroup,
  eScriptList,
  eScriptBrowser,
  eSensorsGroup,
  eNotImplemented,
  eMotorsGroup,
  eTestSewing,
  kMenuCards,
};

// The cards of the deck of "1 Service Info".
enum EInfoCard : std::int32_t {
  eInfoMenu = 0,
  eSaveLoadMenu,
  eLogPage,
  eDealerPage,
  eCustomerPage,
  eInformationPage,
  eVersionsPage,
  eOperationTimesPage,
  eStitchCounterPage,
  eKLVPage,
  kInfoCards,
};

// A test page: its sub mode (the card's value) and its title.
struct STestPage {
  std::int32_t subMode;
  const char* title;
};
inline constexpr std::size_t kTestPageCount = 51;
// The sub modes of "1f" and of the save and load of the customer settings.
inline constexpr std::int32_t kLubricationPage = 24;
inline constexpr std::int32_t kSaveSettingsPage = 20;
inline constexpr std::int32_t kLoadSettingsPage = 21;
// The sub modes of the dark and the bright screen and of the RGB test
// picture.
inline constexpr std::int32_t kDarkScreenPage = 30;
inline constexpr std::int32_t kBrightScreenPage = 29;
inline constexpr std::int32_t kRgbTestPage = 34;
// "2a Display": its sub mode, its OK (ESC beside it) and the flag that OK
// sets (`SRC_CALIBRATION_PDC_DONE`).
inline constexpr std::int32_t kTouchScreenPage = 27;
inline constexpr std::int16_t kTouchOkLeft = 335;
inline constexpr std::int16_t kTouchOkTop = 228;
inline constexpr std::int32_t kTouchScreenDone = 273;
// "2g Light": its sub mode and the parameter its switch toggles
// (`VYX_SEWING_LIGHT_IS_ON`).
inline constexpr std::int32_t kLightPage = 31;
inline constexpr std::int32_t kSewingLightOn = 322;
// "2b Display": its sub mode and the parameter it sets
// (`VYX_DISPLAY_BRIGHTNESS`).
inline constexpr std::int32_t kBrightnessPage = 28;
inline constexpr std::int32_t kBrightness = 75;
// "2f Keyboard Lights": its sub mode.
inline constexpr std::int32_t kKeyboardLightsPage = 33;
// The test pages in the order of the deck's cards.
extern const std::array<STestPage, kTestPageCount> kTestPages;

// Keys of the widgets found after the build.
enum EKey : std::int32_t {
  eMainDeck = 1,
  eMenuDeck,
  eTestDeck,
  // "7 Embroidery": its deck (0 the menu, 1 the "7a)" pages) and the pages'
  // deck with its page buttons.
  eEmbroideryDeck,
  eEmbroideryPages,
  eEmbroideryPrevious,
  eEmbroideryNext,
  // The one-card decks of "4 Signals" and "6 Adjustments" with their page
  // buttons.
  eSignalsPages,
  eSignalsPrevious,
  eSignalsNext,
  eAdjustmentsPages,
  eAdjustmentsPrevious,
  eAdjustmentsNext,
  // The trace log's list, and the lists of the script pages with the
  // browser's deck.
  eLogList,
  // "1 Service Info": its deck of the menu and pages, the deck of the two
  // "1b)" pages with their page buttons, and the inner deck of the
  // save-load menu.
  eServiceInfoDeck,
  eVersionsPages,
  eVersionsPrevious,
  eVersionsNext,
  eSaveLoadDeck,
  // "1f": its two pages with their page buttons and the reset's
  // confirmation on the first; the status decks of the save and the load
  // of the customer settings.
  eLubricationPages,
  eLubricationPrevious,
  eLubricationNext,
  eLubricationConfirmation,
  eSaveStatus,
  eLoadStatus,
  eScriptListList,
  eBrowserList,
  eBrowserDeck,
  // "6b": the list of the combinations; "6c", "6e" and "6o": their decks of
  // the test's state; "6f" and "6g": their confirmation decks.
  eBalanceList,
  eButtonholeStatus,
  eThreadCutterStatus,
  eFirmwareStatus,
  eResetTensionConfirmation,
  eResetAllConfirmation,
  // "7d": the deck of the attached hoop (0 its pictures, 1 none attached)
  // and the pictures' deck by the hoop; "7h": the jog pad's deck.
  eHoopDeck,
  eHoopPictures,
  eJogDeck,
  // "4 Signals": the bars of the stitch-length and the stitch-width knob,
  // the speaker's deck of its start and stop, the deck of the optical
  // foot's pictures and the progress deck of the stitch-regulator sensor.
  eLengthKnobBar,
  eWidthKnobBar,
  eSpeakerDeck,
  eOpticalFootDeck,
  eKLVProgress,
  // The test page of sub mode n has the key `kTestPageKey + n`.
  kTestPageKey = 1000,
};

// Every row of the window, the root first.
std::vector<builder::SWidget> serviceWindowRows();

}  // namespace UICMirel1::service
