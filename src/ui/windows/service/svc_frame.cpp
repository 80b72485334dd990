/*
 * Builds the service window as one flat vector of widget rows: menus, information pages and a card
 * per test page. serviceWindowRows makes the outer decks and hands a CRows handle on a parent to
 * the append functions, which add their widgets under it and nest further decks. Navigation is
 * data: a tile either turns a deck to a card by position or asks for a sub mode, and the test deck
 * picks the card whose value equals that sub mode. The order in which cards are appended is
 * therefore part of the behaviour, and so is the order of widgets that overlap. Looks are found by
 * enumerator or, for the dressers, by name.
 */
#include "ui/windows/service/svc_frame.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "system/tcsi/assertion.h"
#include "ui/windows/service/svc_dressers.h"
#include "ui/windows/service/svc_families.h"
#include "ui/windows/service/svc_adjust_looks.h"
#include "ui/windows/service/svc_adjust_pages.h"
#include "ui/windows/service/svc_display_looks.h"
#include "ui/windows/service/svc_embroidery_pages.h"
#include "ui/windows/service/svc_frame_looks.h"
#include "ui/windows/service/svc_info_looks.h"
#include "ui/windows/service/svc_menu_looks.h"
#include "ui/windows/service/svc_motor_pages.h"
#include "ui/windows/service/svc_parts.h"
#include "ui/windows/service/svc_pictures.h"
#include "ui/windows/service/svc_readout_looks.h"
#include "ui/windows/service/svc_rows.h"
#include "ui/windows/service/svc_script_looks.h"
#include "ui/windows/service/svc_sensor_pages.h"
#include "ui/windows/service/svc_signal_pages.h"

namespace UICMirel1::service {

// Pairs each sub mode with the title of its page. serviceWindowRows makes one card per entry, so a
// sub mode must not occur twice: it is the card's value and part of its key. The position has no
// meaning to the tiles, which name the sub mode, but testPageTitle is indexed by it. A null title
// means that the fallback at the end of the loop adds no title bar.
const std::array<STestPage, kTestPageCount> kTestPages{{
    {82, "6m Start/Stop Unit"},
    {78, "5e Motoric"},
    {70, "5g Motoric"},
    {71, "5a Motoric"},
    {74, "5c Motoric"},
    {84, "5f Motoric"},
    {51, "4h Signals / Sensors"},
    {93, "6c Adjustments"},
    {27, "2a Display"},
    {28, "2b Display"},
    {30, nullptr},
    {29, nullptr},
    {39, "4b Buttons"},
    {40, "4c Start-Stop Unit"},
    {38, "4a Signals"},
    {32, "4i Speaker"},
    {41, "4d Foot Control"},
    {119, "7b Embroidery Free Arm"},
    {53, "4j USB Host Interface"},
    {47, "3c Lower Bobbin"},
    {48, "3e Upper Thread"},
    {49, "4g KLV Sensor"},
    {87, "6e Test Thread Cutter"},
    {81, "6l Calibrate Start-Stop Unit"},
    {105, "6j Adjust Thread Tension"},
    {50, "4l Optical Foot Sensor"},
    {57, "4m Presser Foot Interface"},
    {91, nullptr},
    {92, "6b Balance Adjustment"},
    {103, "6o KLV Firmware Update"},
    {99, "6f Reset Thread Tensions"},
    {102, "6g Reset All Settings"},
    {24, "1f) Lubricate Service"},
    {42, "3a Threader Switch"},
    {45, "3f Bobbin Winder Switch"},
    {65, "Presser Foot Position"},
    {120, "7c Check Embroidery X-Axis"},
    {121, "7d Check Embroidery y-Axis"},
    {122, "7e Test Embroidery Motors"},
    {123, "7f Test Embroidery Motor X"},
    {124, "7g Test Embroidery Motor Y"},
    {125, "7h Calibrate Embroidery Reference Point"},
    {33, "2f Keyboard Lights"},
    {34, "2e Test RGB-Display"},
    {20, "1g Save Customer Settings"},
    {21, "1g Load Customer Settings"},
    {31, "2g Light"},
    {46, "3d Feed Dog Drop"},
    {44, "3b Presser Foot Lever"},
    {86, "6d Thread Clamping magnet"},
    {43, "4e Presser Foot Pressure"},
}};

namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SLook;
using builder::SShows;
using builder::SWidget;

// The title bar of each test page that has a title, in the order of
// `kTestPages` (the pages stand as this skeleton until their widgets come).
const SLook* testPageTitle(std::size_t page) {
  // Entries with a null title get a title bar as well, so that the positions here stay equal to
  // those of kTestPages; leaving them out would shift the titles of the pages after them. The
  // caller skips such an entry by testing the title first.
  static const std::vector<std::array<builder::SAspect, 1>> kAspects = [] {
    std::vector<std::array<builder::SAspect, 1>> made;
    for (const STestPage& each : kTestPages) made.push_back(titleBar(each.title));
    return made;
  }();
  // Initialised after kAspects because it reads the finished arrays. The aspects stay in a static
  // of their own, so they live as long as the looks made from them.
  static const std::vector<SLook> kTitles = [] {
    std::vector<SLook> made;
    for (const auto& aspects : kAspects) made.push_back({"TEST_PAGE_TITLE", aspects, svcPicture});
    return made;
  }();
  // The pointer stays valid because the vector is never changed after its initialisation. The
  // index is not checked here: it must be a position in kTestPages, not a sub mode.
  return &kTitles[page];
}



// The Embroidery, Display, Signals and Adjustments menus pass kShowsIdle when they show; the main
// menu has its own pair because its showing fires eUpperThreadMonitorOn too.
constexpr std::array<SAction, 2> kMainMenuShown{{{EOn::eShow, eToIdle}, {EOn::eShow, eUpperThreadMonitorOn}}};
constexpr std::array<SAction, 1> kLogShown{{{EOn::eShow, eTakeLogSnapshot}}};
constexpr std::array<SAction, 1> kWriteLog{{{EOn::eClick, eWriteLogToStick}}};

// A tile of a chapter menu: its place, its look and the sub mode of the
// test page it asks for (none: the tile does nothing).
struct STile {
  // Inside this unnamed namespace the name hides the STile of svc_families.h, which describes a
  // tile's look. After the namespace closes, a plain STile would be ambiguous between the two.
  std::int16_t x;
  std::int16_t y;
  EMenuLook look;
  // Three cases: above 0 it is the sub mode asked for, 0 keeps the tile's look but gives it no
  // action, and kBlank makes an empty tile.
  std::int32_t subMode = 0;
};
// A blank tile of a menu's grid.
constexpr std::int32_t kBlank = -1;

// Places are relative to the given parent, and one size serves the whole span. For example {18,
// 160, EMBROIDERY_K} has sub mode 0: it is drawn with its own look, and since 0 > 0 is false its
// action stays kOwn. A tile with sub mode 119 gets toSubMode(119).
void appendTiles(const CRows& menu, std::span<const STile> tiles, std::uint16_t w, std::uint16_t h) {
  for (const STile& tile : tiles) {
    // For a blank tile the look stored in the table is ignored and the frame's empty tile is taken
    // instead.
    const SLook* which = tile.subMode == kBlank ? look(EFrameLook::EMPTY_TILE) : look(tile.look);
    (void)menu.add({.kind = EWidget::eButton, .x = tile.x, .y = tile.y, .width = w, .height = h, .look = which,
                    .action = tile.subMode > 0 ? toSubMode(tile.subMode) : builder::kOwn});
  }
}

// BLANK_TILE only fills the look field here; appendTiles goes by kBlank and never draws it. To
// change how these blanks look, change EFrameLook::EMPTY_TILE.
constexpr STile blankAt(std::int16_t x, std::int16_t y) { return {x, y, EMenuLook::BLANK_TILE, kBlank}; }

// The tiles of "7 Embroidery" after its "a", of "2 Display" after its "e",
// of "4 Signals", "6 Adjustments" after its "a", "3 Sensors" and "5 Motors",
// in the order they are added.
constexpr std::array<STile, 14> kEmbroideryTiles{{
    {110, 37, EMenuLook::EMBROIDERY_B, 119}, {198, 37, EMenuLook::EMBROIDERY_C, 120},
    {288, 37, EMenuLook::EMBROIDERY_D, 121}, {378, 37, EMenuLook::EMBROIDERY_E, 122},
    {18, 99, EMenuLook::EMBROIDERY_F, 123},  {110, 99, EMenuLook::EMBROIDERY_G, 124},
    {198, 99, EMenuLook::EMBROIDERY_H, 125}, {288, 99, EMenuLook::EMBROIDERY_I, 129},
    {378, 99, EMenuLook::EMBROIDERY_J, 130}, {18, 160, EMenuLook::EMBROIDERY_K},
    {110, 160, EMenuLook::EMBROIDERY_L},     {198, 160, EMenuLook::EMBROIDERY_M},
    {288, 160, EMenuLook::EMBROIDERY_N},     {378, 160, EMenuLook::EMBROIDERY_O},
}};
// The tiles stand 90 apart, which leaves x 378 in this row for "e". That tile holds three colour
// bars as children, so appendDisplayGroup adds it by hand between the two tables. Note that "c"
// asks for 30 and "d" for 29.
constexpr std::array<STile, 4> kDisplayTilesBefore{{
    {18, 37, EMenuLook::DISPLAY_A, 27},
    {108, 37, EMenuLook::DISPLAY_B, 28},
    {198, 37, EMenuLook::DISPLAY_C, 30},
    {288, 37, EMenuLook::DISPLAY_D, 29},
}};
constexpr std::array<STile, 2> kDisplayTilesAfter{{
    {18, 104, EMenuLook::DISPLAY_F, 33},
    {108, 104, EMenuLook::DISPLAY_G, 31},
}};
// Places count from the letter deck, which starts 35 below the top of the screen: y 2 here is y 37
// there. The blanks keep the grid of five columns and three rows full where the letters f, k, n
// and o would stand.
constexpr std::array<STile, 15> kSignalsTiles{{
    {18, 2, EMenuLook::SIGNALS_A, 38},   {108, 2, EMenuLook::SIGNALS_B, 39},   {198, 2, EMenuLook::SIGNALS_C, 40},
    {287, 2, EMenuLook::SIGNALS_D, 41},  {377, 2, EMenuLook::SIGNALS_E, 43},   blankAt(18, 64),
    {108, 64, EMenuLook::SIGNALS_G, 49}, {198, 64, EMenuLook::SIGNALS_H, 51},  {287, 64, EMenuLook::SIGNALS_I, 32},
    {377, 64, EMenuLook::SIGNALS_J, 53}, blankAt(18, 126),                      {108, 126, EMenuLook::SIGNALS_L, 50},
    {198, 126, EMenuLook::SIGNALS_M, 57}, blankAt(287, 126),                    blankAt(377, 126),
}};
// The place of "a" at (18, 2) is not in the table, since that tile opens a card of the menu deck
// and not a sub mode; appendAdjustmentsGroup adds it first.
constexpr std::array<STile, 14> kAdjustmentsTiles{{
    {108, 2, EMenuLook::ADJUSTMENTS_B, 92},  {198, 2, EMenuLook::ADJUSTMENTS_C, 93},
    {288, 2, EMenuLook::ADJUSTMENTS_D, 86},  {378, 2, EMenuLook::ADJUSTMENTS_E, 87},
    {18, 64, EMenuLook::ADJUSTMENTS_F, 99},  {108, 64, EMenuLook::ADJUSTMENTS_G, 102},
    blankAt(198, 64),                         blankAt(288, 64),
    {378, 64, EMenuLook::ADJUSTMENTS_J, 105}, blankAt(18, 126),
    {108, 126, EMenuLook::ADJUSTMENTS_L, 81}, {198, 126, EMenuLook::ADJUSTMENTS_M, 82},
    {288, 126, EMenuLook::ADJUSTMENTS_N, 6},  blankAt(378, 126),
}};
// These tiles follow the machine's picture and not a grid, so each place is chosen by itself. The
// sub modes must agree with kTestPages: SENSORS_E asks for 48, whose title there is "3e Upper
// Thread".
constexpr std::array<STile, 6> kSensorsTiles{{
    {6, 82, EMenuLook::SENSORS_A, 42},   {6, 139, EMenuLook::SENSORS_B, 44},  {6, 195, EMenuLook::SENSORS_C, 47},
    {106, 195, EMenuLook::SENSORS_D, 46}, {234, 20, EMenuLook::SENSORS_E, 48}, {334, 20, EMenuLook::SENSORS_F, 45},
}};
// The places assume the tile size 83 by 52 that appendMachineGroup is given for the motors; the
// sensors' tiles are 90 wide. There are no tiles for "b" and "d", just as kTestPages has no titles
// "5b" and "5d".
constexpr std::array<STile, 5> kMotorsTiles{{
    {71, 112, EMenuLook::MOTORS_A, 71}, {144, 25, EMenuLook::MOTORS_C, 74}, {189, 126, EMenuLook::MOTORS_E, 78},
    {368, 3, EMenuLook::MOTORS_F, 84},  {77, 201, EMenuLook::MOTORS_G, 70},
}};

// "Service - Program": the grid's blank tiles and its chapter buttons, in
// the order they lie on each other (the chapter 7 button over the first
// blank).
void appendMainMenu(const CRows& deck) {
  // This has to stay the first card appended to the menu deck, because the ESC buttons of the
  // menus return to it through menuCard(eMainMenu).
  const CRows menu = deck.card(look(EFrameLook::PLAIN), kMainMenuShown);
  const auto blank = [&](std::int16_t x, std::int16_t y) { menu.button(x, y, 144, 53, look(EFrameLook::EMPTY_TILE)); };
  // The last argument is a card's position in the menu deck, not the chapter's digit; the two
  // differ, as the order of the calls in serviceWindowRows shows.
  const auto chapter = [&](std::int16_t x, std::int16_t y, EFrameLook which, std::int32_t card) {
    menu.button(x, y, 144, 53, look(which), menuCard(card));
  };
  // The grid has three columns (x 18, 168, 318) and four rows (y 42, 97, 154, 209), so twelve
  // places for seven chapters and six blanks. The thirteenth button is this one: chapter 7 is
  // added later at the same place and covers it, so moving this line below that call would hide
  // the chapter.
  blank(18, 154);
  menu.panel(15, 3, 450, 28, look(EFrameLook::MENU_TITLE));
  chapter(168, 42, EFrameLook::CHAPTER_2, eDisplayGroup);
  chapter(318, 42, EFrameLook::CHAPTER_3, eSensorsGroup);
  chapter(168, 97, EFrameLook::CHAPTER_5, eMotorsGroup);
  chapter(318, 97, EFrameLook::CHAPTER_6, eAdjustmentsGroup);
  chapter(18, 154, EFrameLook::CHAPTER_7, eEmbroideryGroup);
  blank(318, 209);
  blank(318, 154);
  blank(18, 209);
  chapter(18, 42, EFrameLook::CHAPTER_1, eServiceInfoGroup);
  chapter(18, 97, EFrameLook::CHAPTER_4, eSignalsGroup);
  blank(168, 209);
  blank(168, 154);
}

// "7 Embroidery": its deck of the menu and the two "7a)" pages.
void appendEmbroideryGroup(const CRows& deck) {
  const CRows inner = deck.card(look(EMenuLook::EMBROIDERY_PAGE)).deck(0, 0, 480, 272, eEmbroideryDeck,
                                                                      look(EFrameLook::CHAPTER_DECK));
  // Card 0 of the inner deck. The tile "a" turns the deck to card 1 and the ESC of the pages turns
  // it back to 0, so the menu must be added before the pages.
  const CRows menu = inner.card(look(EFrameLook::CHAPTER_MENU), kShowsIdle);
  menu.panel(15, 3, 450, 28, look(EMenuLook::EMBROIDERY_TITLE));
  menu.button(18, 37, 83, 58, look(EMenuLook::EMBROIDERY_A), {eEmbroideryDeck, 1});
  appendTiles(menu, kEmbroideryTiles, 83, 58);
  menu.escape(menuCard(eMainMenu));
  const CRows pages = inner.card();
  // The page deck is 227 high and the page buttons start at 228, so turning a page leaves the
  // buttons and ESC in place: they belong to the card around the deck.
  appendModulePages(pages.deck(0, 0, 480, 227, eEmbroideryPages));
  pages.pageButtons(162, 228, eEmbroideryPrevious, eEmbroideryNext);
  pages.escape({eEmbroideryDeck, 0});
}

void appendDisplayGroup(const CRows& deck) {
  // The inner deck has a single card and nothing turns it, so it is given key 0 where decks that
  // buttons turn get an enumerator.
  const CRows menu = deck.card().deck(0, 0, 480, 272, 0).card(look(EFrameLook::PLAIN), kShowsIdle);
  menu.panel(15, 3, 450, 28, look(EMenuLook::DISPLAY_TITLE));
  appendTiles(menu, kDisplayTilesBefore, 83, 58);
  // "e": the three colour bars of the RGB test inside it.
  const CRows rgb = menu.add({.kind = EWidget::eButton, .x = 378, .y = 37, .width = 83, .height = 58,
                              .look = look(EMenuLook::DISPLAY_E), .action = toSubMode(34),
                              .options = builder::eContainer});
  // The bars are children of the tile and use its coordinates: (22, 18) lies at (400, 55) on the
  // screen. They are why the tile carries the container option.
  rgb.panel(22, 18, 40, 9, look(EMenuLook::RED_BAR));
  rgb.panel(22, 29, 40, 9, look(EMenuLook::GREEN_BAR));
  rgb.panel(22, 41, 40, 9, look(EMenuLook::BLUE_BAR));
  appendTiles(menu, kDisplayTilesAfter, 83, 58);
  menu.escape(menuCard(eMainMenu));
}

// "4 Signals": the button area (a one-card deck) with the letter deck (one
// card) and its page buttons, the title over it.
void appendSignalsGroup(const CRows& deck) {
  const CRows card = deck.card();
  const CRows area = card.deck(0, 35, 480, 237, 0).panel(0, 0, 480, 237, look(EFrameLook::PLAIN), kShowsIdle);
  // The area starts at y 35, so 193 here is 228 on the screen, the height at which the other pages
  // have their bottom buttons. The page buttons below use the same offset.
  area.escape(menuCard(eMainMenu), EFrameLook::ESCAPE_KEEPING_PICTURE, 193);
  // Only the letter tiles lie in the keyed deck. ESC and the page buttons are its siblings in the
  // area and would stay if the deck got a second card.
  appendTiles(area.deck(0, 0, 480, 190, eSignalsPages).panel(0, 0, 480, 190, look(EFrameLook::PLAIN)), kSignalsTiles,
              83, 58);
  area.pageButtons(161, 193, eSignalsPrevious, eSignalsNext);
  card.panel(14, 3, 450, 28, look(EMenuLook::SIGNALS_TITLE));
}

// "6 Adjustments": silver, its title and a one-card deck with the tile "a"
// to "6a Test Sewing".
void appendAdjustmentsGroup(const CRows& deck) {
  const CRows card = deck.card(look(EMenuLook::ADJUSTMENTS_PAGE));
  card.panel(15, 3, 450, 28, look(EMenuLook::ADJUSTMENTS_TITLE));
  const CRows menu =
      card.deck(0, 35, 480, 237, eAdjustmentsPages, look(EFrameLook::CHAPTER_DECK))
          .panel(0, 0, 480, 237, look(EFrameLook::CHAPTER_DECK), kShowsIdle);
  // The tile turns the menu deck to the test sewing card, one of the last appended in
  // serviceWindowRows, whose ESC leads back to this group. The menu's sub mode tiles, by contrast,
  // leave the menu deck as it is.
  menu.button(18, 2, 83, 58, look(EMenuLook::ADJUSTMENTS_A), menuCard(eTestSewing));
  appendTiles(menu, kAdjustmentsTiles, 83, 58);
  menu.escape(menuCard(eMainMenu), EFrameLook::ESCAPE, 193);
  menu.pageButtons(161, 193, eAdjustmentsPrevious, eAdjustmentsNext);
}


constexpr SShows infoCard(std::int32_t card) { return {eServiceInfoDeck, card}; }
// A touch on the language reset button does two things, but a row's action field holds one.
// eLanguageUndefined goes there and the saving of the settings goes through this list.
constexpr std::array<SAction, 1> kLanguageReset{{{EOn::eClick, eSaveParameterSettings}}};

// "1 Service Info": the grid of its menu, in the order the tiles lie on
// each other, with what each shows (a card of the group's deck, or the
// machine's sub mode for "f"); "i" lies off its grid place.
struct SInfoTile {
  std::int16_t x;
  std::int16_t y;
  const SLook* which;
  // None is -1 and not 0, because 0 is a valid position: the first card of a deck.
  std::int32_t card = -1;
  std::int32_t subMode = 0;
};

void appendInfoMenu(const CRows& deck) {
  const CRows menu = deck.panel(0, 0, 482, 272, look(EFrameLook::CHAPTER_MENU));
  // The tiles are split into two tables because the log tile between them holds a label as its
  // child and needs a call of its own. Joining the tables would change the order in which the
  // tiles lie on each other.
  const SInfoTile tiles[] = {
      {378, 160, look(EMenuLook::BLANK_TILE)},
      {288, 160, look(EFrameLook::EMPTY_TILE)},
      {18, 37, look(EMenuLook::SERVICE_INFO_A), eInformationPage},
      {108, 37, look(EMenuLook::SERVICE_INFO_B), eVersionsPage},
      {198, 37, look(EMenuLook::SERVICE_INFO_C), eOperationTimesPage},
      {288, 37, look(EMenuLook::SERVICE_INFO_D), eStitchCounterPage},
  };
  // This loop passes on only the card. A sub mode set on a tile of this first table would have no
  // effect; a tile that asks for one belongs in the second table.
  for (const SInfoTile& tile : tiles) {
    menu.button(tile.x, tile.y, 83, 58, tile.which, tile.card < 0 ? SShows{} : infoCard(tile.card));
  }
  (void)menu.add({.kind = EWidget::eButton, .x = 378, .y = 99, .width = 83, .height = 58, .look = look(EMenuLook::LOG_TILE),
            .options = builder::eContainer, .shows = infoCard(eLogPage)})
      .panel(15, 16, 57, 29, look(EMenuLook::LOG_LABEL));
  const SInfoTile more[] = {
      {18, 99, look(EMenuLook::SERVICE_INFO_F), -1, 24},
      {198, 99, look(EMenuLook::SERVICE_INFO_H), eCustomerPage},
      {290, 100, look(EInfoLook::SERVICE_INFO_I), eDealerPage},
      {108, 99, look(EInfoLook::SERVICE_INFO_G), eSaveLoadMenu},
      {18, 160, look(EFrameLook::EMPTY_TILE)},
      {108, 160, look(EFrameLook::EMPTY_TILE)},
      {198, 160, look(EFrameLook::EMPTY_TILE)},
      {378, 37, look(EInfoLook::SERVICE_INFO_E), eKLVPage},
  };
  // Both targets are filled in, each with its empty value when unused. For "f" the card is -1 and
  // the sub mode 24, so it turns no deck and asks for the page "1f) Lubricate Service". The empty
  // tiles have neither and do nothing.
  for (const SInfoTile& tile : more) {
    (void)menu.add({.kind = EWidget::eButton, .x = tile.x, .y = tile.y, .width = 83, .height = 58, .look = tile.which,
                    .action = tile.subMode > 0 ? toSubMode(tile.subMode) : builder::kOwn,
                    .shows = tile.card < 0 ? SShows{} : infoCard(tile.card)});
  }
  menu.panel(15, 3, 450, 28, look(EInfoLook::SERVICE_INFO_TITLE));
  menu.escape(menuCard(eMainMenu));
}

// "1g Save- Load Settings": a one-card deck whose card asks for Idle each
// time it shows, with the two commands to the test pages of the sub modes
// 20 and 21.
void appendSaveLoadMenu(const CRows& deck) {
  const CRows card = deck.panel(0, 0, 482, 272, look(EFrameLook::PLAIN))
                         .deck(0, 0, 480, 272, eSaveLoadDeck)
                         .card(look(EFrameLook::PLAIN), kShowsIdle);
  // ESC turns the service info deck outside, not eSaveLoadDeck, which has just this one card.
  card.escape(infoCard(eInfoMenu), EFrameLook::ESCAPE_KEEPING_PICTURE);
  // The empty argument means that no deck is turned: the sub mode alone brings up the page. 20
  // leads to the page filled from kSavePage and 21 to the one from kLoadPage.
  card.button(18, 71, 441, 46, look(EInfoLook::SAVE_SETTINGS), {}, toSubMode(20));
  card.button(18, 130, 441, 46, look(EInfoLook::LOAD_SETTINGS), {}, toSubMode(21));
  card.panel(198, 213, 83, 53, look(EInfoLook::SAVE_LOAD_TILE));
  card.panel(15, 9, 450, 35, look(EInfoLook::SAVE_LOAD_TITLE));
}

// The trace log: its list of six rows over the log, scrolled a page at a
// time, the stick button that writes it; a new snapshot on every showing.
void appendTraceLog(const CRows& deck) {
  const CRows card = deck.panel(0, 0, 482, 272, look(EFrameLook::PLAIN), kLogShown);
  // The scroll step has to equal the number of rows made below, so that a touch moves on by
  // exactly one page. The scroll buttons reach the list by its key and so can lie outside it.
  const CRows list = card.add({.kind = EWidget::eList, .x = 5, .y = 3, .width = 471, .height = 218,
                               .look = look(EFrameLook::PLAIN), .model = eTraceLog, .options = builder::eContainer,
                               .scrollStep = 6, .key = eLogList});
  // Runs for y = 0, 36, 72, 108, 144 and 180, which gives six rows. Each is 37 high, so neighbours
  // overlap by one pixel, and the last ends at 217 inside the list's 218. The cast is needed
  // because adding to a 16-bit value yields an int.
  for (std::int16_t y = 0; y <= 180; y = static_cast<std::int16_t>(y + 36)) {
    (void)list.add({.kind = EWidget::eButton, .x = 0, .y = y, .width = 471, .height = 37,
                    .look = look(EInfoLook::TRACE_ROW)});
  }
  (void)card.add({.kind = EWidget::eButton, .x = 264, .y = 228, .width = 60, .height = 41,
                  .look = look(EInfoLook::TRACE_SCROLL_UP), .help = "w0326", .options = builder::eRepeat,
                  .scrolls = {eLogList, false}});
  (void)card.add({.kind = EWidget::eButton, .x = 333, .y = 228, .width = 60, .height = 41,
                  .look = look(EInfoLook::TRACE_SCROLL_DOWN), .help = "w0219", .options = builder::eRepeat,
                  .scrolls = {eLogList, true}});
  card.escape(infoCard(eInfoMenu), EFrameLook::ESCAPE_KEEPING_PICTURE);
  (void)card.add({.kind = EWidget::eButton, .x = 6, .y = 228, .width = 141, .height = 41,
                  .look = look(EInfoLook::TRACE_TO_STICK), .actions = kWriteLog});
}

// A field of the dealer's or the customer's page: its look and help.
struct SPersonField {
  std::int16_t y;
  EInfoLook which;
  const char* help;
};
// The order decides the data: appendPersonFields gives each entry the next parameter number, so
// swapping two entries would swap what they edit. The last field ends at 151 + 46 = 197, inside
// the panel's 199.
constexpr std::array<SPersonField, 4> kPersonFields{{{0, EInfoLook::FIRST_NAME, "w4705"},
                                                    {50, EInfoLook::LAST_NAME, "w4706"},
                                                    {100, EInfoLook::TELEPHONE, "w4707"},
                                                    {151, EInfoLook::MOBILE, "w4708"}}};

// "1i) Dealer Information" and "1h) Customer Information": the escape, the
// title and the icon; then the four fields over the parameters from `first`
// on, each opening its editor.
CRows appendPersonPage(const CRows& deck, EInfoLook title) {
  // Returns the card so that the caller can add what differs between the two pages. The two
  // callers place the fields differently in the order: the dealer's after the stick button, the
  // customer's before the reset button.
  const CRows card = deck.panel(0, 0, 482, 272, look(EFrameLook::PLAIN));
  card.escape(infoCard(eInfoMenu));
  card.panel(15, 2, 450, 21, look(title));
  card.panel(5, 223, 62, 46, look(EInfoLook::PERSON_ICON));
  return card;
}
void appendPersonFields(const CRows& card, std::int32_t first) {
  const CRows fields = card.panel(6, 26, 467, 199, look(EFrameLook::PLAIN));
  // The four parameters must follow each other. From 284 the dealer's fields use 284 to 287, from
  // 486 the customer's use 486 to 489. A fifth field would make the customer's page reach 490,
  // which is the stitch counter since the last lubrication.
  std::int32_t id = first;
  for (const SPersonField& field : kPersonFields) {
    (void)fields.add({.kind = EWidget::eButton, .x = 0, .y = field.y, .width = 467, .height = 46,
                      .look = look(field.which), .model = parameterModel(id), .help = field.help,
                      .action = editParameter(id)});
    ++id;
  }
}

void appendDealerPage(const CRows& deck) {
  const CRows card = appendPersonPage(deck, EInfoLook::DEALER_TITLE);
  card.button(78, 228, 141, 41, look(EInfoLook::DEALER_FROM_STICK), {}, eDealerDataFromStick);
  appendPersonFields(card, 284);
}

void appendCustomerPage(const CRows& deck) {
  const CRows card = appendPersonPage(deck, EInfoLook::CUSTOMER_TITLE);
  appendPersonFields(card, 486);
  (void)card.add({.kind = EWidget::eButton, .x = 77, .y = 228, .width = 279, .height = 41,
                  .look = look(EInfoLook::RESET_LANGUAGE), .model = parameterModel(138),
                  .action = eLanguageUndefined, .actions = kLanguageReset});
}

// "1a) Information": the purchase date to edit, the language to read.
void appendInformationPage(const CRows& deck) {
  const CRows card = deck.panel(0, 0, 482, 272, look(EFrameLook::PLAIN));
  card.escape(infoCard(eInfoMenu));
  card.panel(15, 8, 450, 21, look(EInfoLook::INFORMATION_TITLE));
  // The date is a button with an action that opens its editor; the language is a plain panel
  // without one and can only be read. The date is parameter 453 here, while the embroidery
  // module's page uses the same look for parameter 177.
  const CRows rows = card.panel(6, 44, 467, 113, look(EFrameLook::PLAIN));
  (void)rows.add({.kind = EWidget::eButton, .x = 0, .y = 52, .width = 467, .height = 46,
                  .look = look(EMenuLook::PURCHASE_DATE_ROW), .model = parameterModel(453), .help = "w4706",
                  .action = editParameter(453)});
  (void)rows.add({.kind = EWidget::ePanel, .x = 0, .y = 0, .width = 467, .height = 46,
                  .look = look(EInfoLook::LANGUAGE_ROW), .model = parameterModel(138), .help = "w4705"});
}

// A readout row: where it lies, its look and its parameter.
struct SReadout {
  std::int16_t x;
  std::int16_t y;
  std::uint16_t width;
  const SLook* which;
  std::int32_t parameter;
};
// The rows get a model but no action, so a touch edits nothing. Their height is fixed at 28; only
// place and width vary.
void appendReadouts(const CRows& panel, std::span<const SReadout> rows) {
  for (const SReadout& row : rows) {
    (void)panel.add({.kind = EWidget::ePanel, .x = row.x, .y = row.y, .width = row.width, .height = 28,
                     .look = row.which, .model = parameterModel(row.parameter)});
  }
}

// "1b)": the versions and the ten technical entries on a paged deck.
void appendVersionsPage(const CRows& deck) {
  const CRows card = deck.panel(0, 0, 482, 272, look(EFrameLook::PLAIN));
  const CRows paged = card.deck(0, 0, 480, 227, eVersionsPages);
  const CRows versions = paged.panel(0, 0, 480, 227, look(EFrameLook::PLAIN));
  versions.panel(15, 5, 450, 21, look(EReadoutLook::VERSIONS_TITLE));
  // The rows are given by place, not by parameter number: 457 stands above 456. Their y counts
  // from the panel at 35, so the first lies at 36 on the page.
  const SReadout kVersions[] = {{0, 1, 467, look(EReadoutLook::VERSION_SOFTWARE), 454},
                                {0, 31, 467, look(EReadoutLook::VERSION_BOOTLOADER), 455},
                                {0, 62, 467, look(EReadoutLook::MEMORY_KB), 457},
                                {0, 92, 467, look(EReadoutLook::FLASH_KB), 456},
                                {0, 122, 467, look(EReadoutLook::KLV_VERSION), 445},
                                {0, 152, 467, look(EMenuLook::EMB_VERSION_ROW), 449}};
  appendReadouts(versions.panel(8, 35, 467, 185, look(EFrameLook::PLAIN)), kVersions);
  const CRows tech = paged.panel(0, 0, 480, 227, look(EFrameLook::PLAIN));
  tech.panel(15, 5, 450, 21, look(EReadoutLook::TECH_INFO_TITLE));
  constexpr std::array<std::int16_t, 5> kYs{29, 69, 108, 148, 187};
  // One index gives look, place and parameter: the first five go down the left column, the rest
  // down the right. For i = 7 the look is the seventh after TECH_INFO_1, x is 243, y is kYs[2] =
  // 108 and the parameter is 465. This needs ten consecutive enumerators from TECH_INFO_1 on and
  // ten consecutive parameters, 458 to 467; 468 is already the first of the operation times.
  for (std::int32_t i = 0; i < 10; ++i) {
    const auto which = static_cast<EReadoutLook>(static_cast<std::int32_t>(EReadoutLook::TECH_INFO_1) + i);
    (void)tech.add({.kind = EWidget::eButton, .x = static_cast<std::int16_t>(i < 5 ? 5 : 243),
                    .y = kYs[static_cast<std::size_t>(i % 5)], .width = 233, .height = 39, .look = look(which),
                    .model = parameterModel(458 + i), .action = editParameter(458 + i)});
  }
  card.pageButtons(162, 228, eVersionsPrevious, eVersionsNext);
  card.escape(infoCard(eInfoMenu));
}

// A page of six readouts, its escape and its title (and what follows).
CRows appendReadoutPage(const CRows& deck, std::span<const SReadout> rows, std::int16_t titleY, EReadoutLook title) {
  // Adds exactly one card to the deck and returns it, so that a page with more than the shared
  // parts can go on adding, as the KLV page does with its two resolutions.
  const CRows card = deck.panel(0, 0, 482, 272, look(EFrameLook::PLAIN));
  appendReadouts(card, rows);
  card.escape(infoCard(eInfoMenu));
  card.panel(15, titleY, 450, 21, look(title));
  return card;
}

void appendReadoutPages(const CRows& deck) {
  // The looks of the first three rows are shared with the embroidery module's times, which show
  // parameters 450 to 452 instead. As above, the rows follow their places and not the numbers: 473
  // comes before 472.
  const SReadout kTimes[] = {{6, 35, 467, look(EMenuLook::POWER_ON_ROW), 468},
                             {6, 66, 467, look(EMenuLook::STANDBY_ROW), 469},
                             {6, 97, 467, look(EMenuLook::WORKING_ROW), 470},
                             {6, 129, 467, look(EReadoutLook::TIME_SEWING), 471},
                             {6, 160, 467, look(EReadoutLook::TIME_KLV), 473},
                             {6, 192, 467, look(EReadoutLook::TIME_EMBROIDERY), 472}};
  (void)appendReadoutPage(deck, kTimes, 8, EReadoutLook::OPERATION_TIMES_TITLE);
  const SReadout kStitches[] = {{6, 35, 467, look(EReadoutLook::STITCHES_TOTAL), 474},
                                {6, 66, 467, look(EReadoutLook::STITCHES_SEWING), 475},
                                {6, 97, 467, look(EReadoutLook::STITCHES_KLV), 477},
                                {6, 129, 467, look(EReadoutLook::STITCHES_EMBROIDERY), 476},
                                {6, 160, 467, look(EReadoutLook::STITCHES_SINCE_LUBRICATION), 490},
                                {6, 192, 467, look(EReadoutLook::STITCHES_SINCE_SERVICE), 491}};
  (void)appendReadoutPage(deck, kStitches, 8, EReadoutLook::STITCH_COUNTER_TITLE);
  const SReadout kFoot[] = {{6, 29, 467, look(EReadoutLook::SERIAL_NUMBER), 441},
                            {6, 60, 467, look(EReadoutLook::CHASSIS_NUMBER), 442},
                            {6, 90, 467, look(EReadoutLook::PRODUCTION_DATE), 443},
                            {6, 120, 467, look(EReadoutLook::HARDWARE_REVISION), 448},
                            {6, 150, 467, look(EReadoutLook::BOOTLOADER_VERSION), 444},
                            {6, 180, 467, look(EReadoutLook::APPLICATION_VERSION), 445}};
  // These two rows are narrower because they reach down into the strip of the bottom buttons: the
  // second ends at 241 + 28 = 269. At 6 + 384 = 390 they stop short of the right corner. The title
  // of this page sits at 5 and not at 8, as eight rows need the height.
  const SReadout kResolutions[] = {{6, 210, 384, look(EReadoutLook::SENSOR_RESOLUTION_X), 446},
                                   {6, 241, 384, look(EReadoutLook::SENSOR_RESOLUTION_Y), 447}};
  appendReadouts(appendReadoutPage(deck, kFoot, 5, EReadoutLook::KLV_TITLE), kResolutions);
}

// "1 Service Info": its deck of the menu and the pages, by `EInfoCard`.
void appendServiceInfoGroup(const CRows& menus) {
  const CRows deck = menus.card().deck(0, 0, 482, 272, eServiceInfoDeck);
  // The tiles address the cards by position, so the order of these calls must match EInfoCard.
  // Each call adds one card, except the last, which adds three: the menu is 0, save and load 1,
  // the log 2, up to the versions at 6 and the readouts at 7, 8 and 9. A new page in the middle
  // moves all that follow.
  appendInfoMenu(deck);
  appendSaveLoadMenu(deck);
  appendTraceLog(deck);
  appendDealerPage(deck);
  appendCustomerPage(deck);
  appendInformationPage(deck);
  appendVersionsPage(deck);
  appendReadoutPages(deck);
}

// A list of scripts, four rows a page, with its pink scroll buttons.
void appendScriptList(const CRows& card, std::int32_t model, std::int32_t key, std::int16_t controlsY,
                      SShows rowShows) {
  // The key given by the caller names the list and is the target of both scroll buttons, so two
  // lists in the window need different keys. The step of 4 matches the four rows made below.
  const CRows list = card.add({.kind = EWidget::eList, .x = 5, .y = 2, .width = 470, .height = 221,
                               .look = look(EFrameLook::PLAIN), .model = model, .options = builder::eContainer,
                               .scrollStep = 4, .key = key});
  for (const std::int16_t y : {2, 56, 109, 163}) {
    (void)list.add({.kind = EWidget::eButton, .x = 0, .y = y, .width = 468, .height = 51,
                    .look = look(EScriptLook::SCRIPT_ROW), .shows = rowShows});
  }
  (void)card.add({.kind = EWidget::eButton, .x = 255, .y = controlsY, .width = 60, .height = 41,
                  .look = look(EScriptLook::SCRIPT_SCROLL_UP), .help = "w0326", .options = builder::eRepeat,
                  .scrolls = {key, false}});
  (void)card.add({.kind = EWidget::eButton, .x = 327, .y = controlsY, .width = 60, .height = 41,
                  .look = look(EScriptLook::SCRIPT_SCROLL_DOWN), .help = "w0219", .options = builder::eRepeat,
                  .scrolls = {key, true}});
}

void appendScriptPages(const CRows& deck) {
  // Appends two cards to the menu deck, not one: this list and the browser after it. That counts
  // when working out the positions of the menus that follow.
  const CRows scripts = deck.card(look(EScriptLook::SCRIPT_PAGE), kShowsIdle);
  scripts.button(410, 228, 60, 41, look(EScriptLook::SCRIPT_ESCAPE), menuCard(eMainMenu));
  // With an empty target a touch on a row turns no deck. The browser's list below passes
  // {eBrowserDeck, 1}, so there a touch also opens the card of the selected script.
  appendScriptList(scripts, eScriptFiles, eScriptListList, 228, {});
  scripts.panel(11, 227, 186, 37, look(EScriptLook::SCRIPTS_CAPTION));

  const CRows browser = deck.card(look(EScriptLook::SCRIPT_PAGE), kShowsIdle).deck(0, 0, 480, 272, eBrowserDeck);
  // Card 0 of the browser's deck, with the selected script as card 1. It asks for Idle itself, so
  // coming back from the selected script does so too, although the card around the deck never went
  // away.
  const CRows listed = browser.card(look(EScriptLook::SCRIPT_PAGE), kShowsIdle);
  listed.button(410, 227, 60, 41, look(EScriptLook::SCRIPT_ESCAPE), menuCard(eMainMenu));
  appendScriptList(listed, eServiceScripts, eBrowserList, 227, {eBrowserDeck, 1});
  listed.panel(5, 227, 246, 37, look(EScriptLook::STANDARD_SCRIPTS_CAPTION));
  const CRows selected = browser.card(look(EScriptLook::SCRIPT_PAGE));
  selected.button(410, 227, 60, 41, look(EScriptLook::SCRIPT_ESCAPE), {eBrowserDeck, 0});
  (void)selected.add({.kind = EWidget::ePanel, .x = 15, .y = 121, .width = 455, .height = 79,
                      .look = look(EScriptLook::SELECTED_SCRIPT), .model = eSelectedScript});
  (void)selected.add({.kind = EWidget::eValueButton, .x = 198, .y = 26, .width = 75, .height = 58,
                      .look = look(EScriptLook::SCRIPT_VALUE_BUTTON), .model = eSelectedScriptRuns});
}

// "3 Sensors" and "5 Motors": the machine's picture with the tiles near
// the parts they test.
void appendMachineGroup(const CRows& deck, EMenuLook title, std::span<const STile> tiles, std::uint16_t tileWidth) {
  // Both groups use the look SENSORS_PAGE, so a change to that look shows on the sensors' and on
  // the motors' page. Only the title, the tiles and their width come from the caller.
  const CRows card = deck.card(look(EMenuLook::SENSORS_PAGE));
  card.panel(2, 2, 120, 30, look(title));
  appendTiles(card, tiles, tileWidth, 52);
  card.button(417, 228, 60, 41, look(EFrameLook::ESCAPE_KEEPING_PICTURE), menuCard(eMainMenu));
}

}  // namespace

// Stands outside the unnamed namespace because other page builders call it as well. Names are
// plain strings that the compiler cannot check, so the assertion is what reports a misspelt one,
// at the time the rows are made.
const SLook* dresser(std::string_view name) {
  const SLook* found = findDresser(name);
  TCSI::assertThat(found != nullptr, "uicmirel1/service/dressers");
  return found;
}

constexpr std::array<SAction, 1> kResetLubrication{{{EOn::eClick, eResetLubrication}}};

// "1f": the lubrication counter with its reset behind a question and the
// service counter with the service record on the first page, the five
// records on the second; both decks on their first card at every showing.
void appendLubricationPage(const CRows& page) {
  page.button(410, 228, 60, 41, dresser("dressOkButton"), {}, eConfirmOk);
  // The deck ends at 226 and leaves the strip with OK and the page buttons to the page, so those
  // stay when the records are shown.
  const CRows paged = page.add({.kind = EWidget::eCardDeck, .width = 480, .height = 226,
                                .look = look(EFrameLook::PLAIN),
                                .options = builder::eContainer | builder::eFirstCardOnShow,
                                .cards = builder::kCountCards, .key = eLubricationPages});
  const CRows counters = paged.panel(0, 0, 480, 226, look(EFrameLook::PLAIN));
  counters.panel(15, 8, 450, 21, dresser("dressTitle1fLubricate"));
  (void)counters.add({.kind = EWidget::ePanel, .x = 6, .y = 49, .width = 467, .height = 28,
                      .look = look(EReadoutLook::STITCHES_SINCE_LUBRICATION), .model = parameterModel(490)});
  // A deck the size of one row: card 0 is the reset button, card 1 the question in its place. The
  // first touch only turns the deck and resets nothing. Starting on the first card at every
  // showing keeps an unanswered question from standing there when the page is opened again.
  const CRows confirmation = counters.add({.kind = EWidget::eCardDeck, .x = 6, .y = 80, .width = 467, .height = 45,
                                           .look = look(EFrameLook::PLAIN),
                                           .options = builder::eContainer | builder::eFirstCardOnShow,
                                           .cards = builder::kCountCards, .key = eLubricationConfirmation});
  confirmation.panel(0, 0, 467, 45, look(EFrameLook::PLAIN))
      .button(0, 0, 467, 45, dresser("dressConfirmResetLubricate"), {eLubricationConfirmation, 1});
  const CRows question = confirmation.panel(0, 0, 467, 45, dresser("dressQuestionResetLubricate"));
  // ESC only turns the deck back to the button. The OK beside it does the same and also fires the
  // reset, so the question closes with either answer.
  question.button(404, 2, 60, 41, look(EFrameLook::ESCAPE), {eLubricationConfirmation, 0});
  (void)question.add({.kind = EWidget::eButton, .x = 327, .y = 2, .width = 60, .height = 41,
                      .look = dresser("dressOkButton"), .actions = kResetLubrication,
                      .shows = {eLubricationConfirmation, 0}});
  (void)counters.add({.kind = EWidget::ePanel, .x = 6, .y = 137, .width = 467, .height = 28,
                      .look = look(EReadoutLook::STITCHES_SINCE_SERVICE), .model = parameterModel(491)});
  // Unlike the lubrication reset this button has no question in front of it: one touch fires
  // eRecordService.
  counters.button(6, 168, 467, 45, dresser("dressConfirmResetServiceStitches"), {}, eRecordService);
  const CRows records = paged.panel(0, 0, 480, 226, look(EFrameLook::PLAIN));
  records.panel(15, 8, 450, 21, dresser("dressTitle1fServiceCheck"));
  // Counts up once per row, so the five records are the parameters 478 to 482 from top to bottom.
  std::int32_t entry = 478;
  for (const std::int16_t y : {33, 72, 111, 149, 187}) {
    (void)records.add({.kind = EWidget::ePanel, .x = 6, .y = y, .width = 467, .height = 35,
                       .look = dresser("dressInfoRowMaintained"), .model = parameterModel(entry++)});
  }
  page.pageButtons(162, 228, eLubricationPrevious, eLubricationNext);
}

constexpr std::array<SAction, 3> kTouchScreenOk{
    {{EOn::eClick, eConfirmOk}, {EOn::eClick, eTouchScreenCalibrated}, {EOn::eClick, eApplyAndSave}}};

// "2a Display": its title and badge, "Calibrate" that runs the touch
// calibration, OK that confirms the test, records the calibration as done
// (whatever it gave) and saves, and ESC that cancels the test.
void appendTouchScreenPage(const CRows& page) {
  page.panel(15, 9, 450, 35, &displayLook(EDisplayLook::DISPLAY_A_TITLE));
  page.panel(198, 48, 90, 58, &displayLook(EDisplayLook::DISPLAY_A_ICON));
  page.button(87, 126, 300, 46, &displayLook(EDisplayLook::CALIBRATE), {}, eCalibrateTouch);
  (void)page.add({.kind = EWidget::eButton, .x = kTouchOkLeft, .y = kTouchOkTop, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kTouchScreenOk});
  page.button(410, 228, 60, 41, look(EFrameLook::ESCAPE), {}, eConfirmCancel);
}

// "2g Light": its title and badge, the switch that toggles the sewing light
// (each touch steps it by one, round from on to off), OK that confirms the
// test and saves, and ESC that cancels the test.
void appendLightPage(const CRows& page) {
  page.panel(15, 9, 450, 35, dresser("dressTitle2g"));
  page.panel(198, 48, 90, 58, dresser("dressBadge2g"));
  (void)page.add({.kind = EWidget::eValueButton, .x = 214, .y = 127, .width = 50, .height = 44,
                  .look = dresser("dressLightToggle"), .model = parameterModel(kSewingLightOn)});
  (void)page.add({.kind = EWidget::eButton, .x = kTouchOkLeft, .y = kTouchOkTop, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kConfirmsAndSaves});
  page.button(410, 228, 60, 41, look(EFrameLook::ESCAPE), {}, eConfirmCancel);
}

// The two halves belong together: the knob is bound as the picture shows and released as it hides.
// Without the second the binding would outlast the page.
constexpr std::array<SAction, 2> kBrightnessKnob{{{EOn::eShow, eBrightnessOnKnob1}, {EOn::eHide, ePopKnob1}}};

// "2b Display": its title and badge, the brightness's group (its bar, the
// minus and plus that repeat while held and stop at the limits, "Default",
// the knob's picture that binds knob 1 to the brightness while it shows,
// and the thin bar that marks the default), OK that confirms the test and
// saves, and ESC that cancels it and drops the unsaved brightness.
void appendBrightnessPage(const CRows& page) {
  page.panel(15, 9, 450, 35, &displayLook(EDisplayLook::DISPLAY_B_TITLE));
  page.panel(198, 48, 90, 58, &displayLook(EDisplayLook::DISPLAY_B_ICON));
  const CRows group = page.panel(6, 122, 465, 68, &displayLook(EDisplayLook::BRIGHTNESS_PANEL));
  // The bar, the minus and plus buttons, "Default" and the mark all use this one model. That is
  // their only connection, so no action has to pass a change from one to another.
  const std::int32_t brightness = parameterModel(kBrightness);
  (void)group.add({.kind = EWidget::eBarGraph, .x = 5, .y = 31, .width = 192, .height = 18,
                   .look = &displayLook(EDisplayLook::BRIGHTNESS_BAR), .model = brightness});
  (void)group.add({.kind = EWidget::eValueButton, .x = 203, .y = 13, .width = 60, .height = 46,
                   .look = &displayLook(EDisplayLook::MINUS), .model = brightness,
                   .options = builder::eNoWrap | builder::eRepeat, .step = -1.0F});
  (void)group.add({.kind = EWidget::eValueButton, .x = 312, .y = 13, .width = 60, .height = 46,
                   .look = &displayLook(EDisplayLook::PLUS), .model = brightness,
                   .options = builder::eNoWrap | builder::eRepeat, .step = 1.0F});
  // The style name is none the window knows: it gives no style.
  (void)group.add({.kind = EWidget::eValueButton, .x = 377, .y = 13, .width = 83, .height = 46,
                   .look = &displayLook(EDisplayLook::DEFAULT), .model = brightness, .style = "reset",
                   .buttonMode = UIF::CUIFValueButton::eModeResetDefault});
  (void)group.add({.kind = EWidget::ePanel, .x = 266, .y = 14, .width = 44, .height = 45,
                   .look = &displayLook(EDisplayLook::STITCH_WIDTH_KNOB), .actions = kBrightnessKnob});
  (void)group.add({.kind = EWidget::eBarGraph, .x = 5, .y = 49, .width = 192, .height = 7,
                   .look = &displayLook(EDisplayLook::BRIGHTNESS_MARK), .model = brightness,
                   .options = builder::eShowDefault});
  (void)page.add({.kind = EWidget::eButton, .x = kTouchOkLeft, .y = kTouchOkTop, .width = 60, .height = 41,
                  .look = look(EFrameLook::OK), .actions = kConfirmsAndSaves});
  (void)page.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                  .look = look(EFrameLook::ESCAPE), .actions = kCancelsAndDrops});
}

constexpr std::array<SAction, 2> kPatternEndLight{{{EOn::ePress, eLed2On}, {EOn::eClickAt, eLed2Off}}};
// Mind the numbers: the first key, with the green lamp, drives LED 4 and the second, with the red
// lamp, LED 3.
constexpr std::array<SAction, 3> kFirstStartStopLight{
    {{EOn::eShow, eLed4Off}, {EOn::ePress, eLed4On}, {EOn::eClickAt, eLed4Off}}};
constexpr std::array<SAction, 3> kSecondStartStopLight{
    {{EOn::eShow, eLed3Off}, {EOn::ePress, eLed3On}, {EOn::eClickAt, eLed3Off}}};

// "2f Keyboard Lights": its title, the panel of its badge and the three
// keys, each lighting its LED from the finger's press to its lift (the
// start/stop keys' LEDs switched off as the page shows), and OK.
void appendKeyboardLightsPage(const CRows& page) {
  page.panel(15, 9, 450, 35, dresser("dressTitle2f"));
  // The keys count from this panel at y 45, so the start/stop keys at 83 lie at 128 on the screen.
  const CRows keys = page.panel(0, 45, 480, 178, look(EFrameLook::PLAIN));
  keys.panel(198, 2, 90, 58, dresser("dressBadge2f"));
  (void)keys.add({.kind = EWidget::eButton, .x = 54, .y = 89, .width = 120, .height = 50,
                  .look = dresser("dressKeyboardLightPatternEnd"), .actions = kPatternEndLight});
  (void)keys.add({.kind = EWidget::eButton, .x = 269, .y = 83, .width = 75, .height = 58,
                  .look = dresser("dressStartStopLampGreen"), .actions = kFirstStartStopLight});
  (void)keys.add({.kind = EWidget::eButton, .x = 362, .y = 83, .width = 75, .height = 58,
                  .look = dresser("dressStartStopLampRed"), .actions = kSecondStartStopLight});
  page.button(410, 228, 60, 41, look(EFrameLook::OK), {}, eConfirmOk);
}

// A page of the customer settings: its texts and the status messages of
// the test states 0 to 4.
struct SSettingsPage {
  const char* title;
  const char* confirm;
  const char* badge;
  std::uint16_t badgeWidth;
  // Both pages exist in the window at the same time, so each needs a key of its own for its status
  // deck.
  std::int32_t statusKey;
  // The position is the test's state: the status deck shows the card with the number that
  // eTestState gives. Inserting a text would shift the states after it.
  std::array<const char*, 5> status;
  bool warns;
};
// States 1 and 2 share a text because each state needs its own card, even where the user sees no
// difference.
constexpr SSettingsPage kSavePage{"dressTitle1gSave", "dressConfirmSave", "dressBadge1gSave", 90, eSaveStatus,
                                  {"dressMessageInsertUsbStick", "dressMessageSaving", "dressMessageSaving",
                                   "dressMessageSaved", "dressMessageSaveFailed"},
                                  false};
constexpr SSettingsPage kLoadPage{"dressTitle1gLoad", "dressConfirmLoad", "dressBadge1gLoad", 83, eLoadStatus,
                                  {"dressMessageInsertUsbStick", "dressMessageLoading", "dressMessageLoading",
                                   "dressMessageLoaded", "dressMessageLoadFailed"},
                                  true};

// "1g Save/Load Customer Settings": the status deck follows the test's
// state: ESC (cancel) while not started and after a failure, OK after the
// success, nothing while the settings are saved or loaded; the confirm
// field starts the test (steps it while it runs).
void appendSettingsPage(const CRows& page, const SSettingsPage& texts) {
  page.panel(15, 9, 450, 35, dresser(texts.title));
  // The deck lies at y 226 and its buttons at 2 inside it, so they appear at 228 like the bottom
  // buttons of other pages.
  const CRows status = page.add({.kind = EWidget::eCardDeck, .y = 226, .width = 480, .height = 46,
                                 .look = look(EFrameLook::PLAIN), .model = eTestState,
                                 .options = builder::eContainer, .key = texts.statusKey});
  for (std::size_t state = 0; state < texts.status.size(); ++state) {
    const CRows card = status.panel(0, 0, 480, 46, dresser(texts.status[state]));
    // The state numbers here must agree with the order of the status texts: 3 is the success, 0
    // and 4 are "not started" and "failed". States 1 and 2 match neither test and get no button,
    // so the page offers no way out while the work runs.
    if (state == 3) card.button(410, 2, 60, 41, dresser("dressOkEscButton"), {}, eConfirmOk);
    if (state == 0 || state == 4) card.button(410, 2, 60, 41, look(EFrameLook::ESCAPE), {}, eConfirmCancel);
  }
  (void)page.add({.kind = EWidget::eValueButton, .x = 15, .y = 113, .width = 450, .height = 58,
                  .look = dresser(texts.confirm), .model = eTestStartStep});
  // The warning fits between the confirm field, which ends at 113 + 58 = 171, and the status deck
  // at 226.
  if (texts.warns) page.panel(15, 177, 450, 41, dresser("dressMessageOverwriteWarning"));
  page.panel(198, 49, texts.badgeWidth, 58, dresser(texts.badge));
}

namespace {
// The page itself: all black for the dark screen, all white for the bright
// one, plain for the others.
const SLook* testPageLook(std::int32_t subMode) {
  if (subMode == kDarkScreenPage) return &displayLook(EDisplayLook::BLACK_PAGE);
  if (subMode == kBrightScreenPage) return &displayLook(EDisplayLook::WHITE_PAGE);
  return look(EFrameLook::PLAIN);
}
// What the page's card runs as it shows and hides: its chapter's (the
// first of them that has actions for the sub mode).
std::span<const builder::SAction> testPageActions(std::int32_t subMode) {
  // An empty span means that the chapter has nothing for this sub mode. The first that has
  // something wins and the lists are not joined, so actions for one page must not be spread over
  // two chapters. The result is only a view: the chapters' arrays must outlive the call.
  for (const auto chapter : {adjustmentPageActions, signalPageActions, sensorPageActions}) {
    const std::span<const builder::SAction> actions = chapter(subMode);
    if (!actions.empty()) return actions;
  }
  return {};
}
}  // namespace

std::vector<SWidget> serviceWindowRows() {
  std::vector<SWidget> rows;
  // All handles below write into this one vector, so it must not be returned or moved before the
  // last of them is done.
  const CRows root = CRows(rows, 0).card(look(EFrameLook::TOP_PANEL));
  // Card 0 holds the menus and card 1 the test pages. The model eTestPageShown chooses between
  // them, so no button here turns this deck.
  const CRows main = root.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272,
                               .look = look(EFrameLook::PLAIN), .model = eTestPageShown,
                               .options = builder::eContainer, .cards = 2, .key = eMainDeck});
  const CRows menus = main.add({.kind = EWidget::eCardDeck, .width = 480, .height = 272,
                                .look = look(EFrameLook::PLAIN), .options = builder::eContainer,
                                .cards = kMenuCards, .key = eMenuDeck});
  // Positions in the menu deck follow from these calls: main menu 0, Embroidery 1, Display 2,
  // Signals 3, Adjustments 4, Service Info 5, the two script cards 6 and 7, Sensors 8, the
  // placeholder 9, Motors 10 and test sewing 11. The enumerators passed to menuCard and the count
  // kMenuCards must agree with this; a new menu in the middle moves the later ones.
  appendMainMenu(menus);
  appendEmbroideryGroup(menus);
  appendDisplayGroup(menus);
  appendSignalsGroup(menus);
  appendAdjustmentsGroup(menus);
  appendServiceInfoGroup(menus);
  appendScriptPages(menus);
  appendMachineGroup(menus, EMenuLook::SENSORS_TITLE, kSensorsTiles, 90);
  const CRows placeholder = menus.card(look(EScriptLook::NOT_IMPLEMENTED));
  placeholder.escape(menuCard(eMainMenu), EFrameLook::ESCAPE_KEEPING_PICTURE);
  appendMachineGroup(menus, EMenuLook::MOTORS_TITLE, kMotorsTiles, 83);
  const CRows testSewing = menus.card();
  testSewing.escape(menuCard(eAdjustmentsGroup));
  (void)testSewing.add({.kind = EWidget::eButton, .x = 205, .y = 99, .width = 83, .height = 58,
                        .look = look(EAdjustLook::TEST_SEWING_A), .action = toSubMode(91)});
  testSewing.panel(15, 9, 450, 35, look(EAdjustLook::TEST_SEWING_TITLE));

  // This deck compares eSubMode with the value of each card instead of using it as a position. The
  // sub modes have gaps and kTestPages is not sorted, so a choice by position would show the wrong
  // page.
  const CRows tests = main.card().add({.kind = EWidget::eCardDeck, .width = 480, .height = 272,
                                       .look = look(EFrameLook::PLAIN), .model = eSubMode,
                                       .options = builder::eContainer, .cards = kTestPageCount,
                                       .selectionMode = UIF::CUIFCardDeck::eByCardValue, .key = eTestDeck});
  for (std::size_t i = 0; i < kTestPages.size(); ++i) {
    const STestPage& page = kTestPages[i];
    const CRows card = tests.add({.kind = EWidget::ePanel, .width = 480, .height = 272,
                                  .look = testPageLook(page.subMode), .value = static_cast<float>(page.subMode),
                                  .options = builder::eContainer, .key = kTestPageKey + page.subMode,
                                  .actions = testPageActions(page.subMode)});
    // The evaluation stops at the first function that returns true, which means it has filled the
    // card. One that returns false must have added nothing, or its widgets would mix with those of
    // the next. Sub mode 120, for instance, is taken by appendEmbroideryPage, and the sensor and
    // motor functions are then not called.
    if (appendSignalPage(card, page.subMode) || appendAdjustmentPage(card, page.subMode) ||
        appendEmbroideryPage(card, page.subMode) || appendSensorPage(card, page.subMode) ||
        appendMotorPage(card, page.subMode)) {
      continue;
    }
    if (page.subMode == kLubricationPage) {
      appendLubricationPage(card);
      continue;
    }
    if (page.subMode == kTouchScreenPage) {
      appendTouchScreenPage(card);
      continue;
    }
    if (page.subMode == kLightPage) {
      appendLightPage(card);
      continue;
    }
    if (page.subMode == kBrightnessPage) {
      appendBrightnessPage(card);
      continue;
    }
    if (page.subMode == kKeyboardLightsPage) {
      appendKeyboardLightsPage(card);
      continue;
    }
    if (page.subMode == kSaveSettingsPage || page.subMode == kLoadSettingsPage) {
      appendSettingsPage(card, page.subMode == kSaveSettingsPage ? kSavePage : kLoadPage);
      continue;
    }
    // Reached only by pages that no branch above has filled: they get their title from the table,
    // if there is one, and an OK. The pages above make their own title, so changing the text in
    // kTestPages does not change theirs here.
    if (page.title != nullptr) card.panel(15, 9, 450, 35, testPageTitle(i));
    // The RGB test has no function of its own; its picture is the one addition to the plain page.
    if (page.subMode == kRgbTestPage) card.panel(0, 45, 480, 178, dresser("dressPictureTestRgb"));
    (void)card.add({.kind = EWidget::eButton, .x = 410, .y = 228, .width = 60, .height = 41,
                    .look = look(EFrameLook::OK), .action = eConfirmOk});
  }
  return rows;
}

}  // namespace UICMirel1::service
