/*
 * Builds the rows of the theme, thread monitor, bobbin winder, display, sewing and embroidery
 * cards. Each card is a tree written in order: a row belongs to the nearest earlier row one level
 * up, so depth and order both count. Small makers tie a widget to a parameter through its model,
 * and widgets on the same parameter work together only through it. The slider rows and securing
 * pages are filled from tables. Saving is a separate action, hung on a release, on OK or on a page
 * hiding.
 */
#include "ui/windows/setup/setup_setting_pages.h"

#include <array>

#include "ui/framework/uif/card_deck.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/setup/setup_frame.h"
#include "ui/windows/setup/setup_parts.h"
#include "ui/windows/setup/setup_rows.h"

namespace UICMirel1::setup {

namespace {

// The kit id of the knob picture that a slider's value bar moves.
constexpr std::uint16_t kSliderKnobId = 1;
// Holding the arrow keeps stepping, and the steps end at the limit instead of wrapping round to
// the other end.
constexpr auto kHeldStep = static_cast<std::uint16_t>(builder::eRepeat | builder::eNoWrap);
constexpr auto kTouchBar = static_cast<std::uint16_t>(builder::eDraggable | builder::eSlider);
// The sub-pages of the sewing settings and the reference point's pad end
// above the page-turn buttons and OK and Cancel.
constexpr std::uint16_t kSewingSubPageHeight = 205;
constexpr std::uint16_t kHoopStateHeight = 207;
// The hoop state at which the offset pad shows.
constexpr float kPadHoopState = 2.0F;
// The theme grid: four tiles a row, three rows, scrolled a grid at a time.
constexpr std::int32_t kThemeTiles = 12;
// Tiles are 70 pixels square, so the steps leave gaps of 10 across and 8 down. The last tile ends
// at 310 by 226, within the list's 315 by 230.
constexpr std::int16_t kThemeColumnStep = 80;
constexpr std::int16_t kThemeRowStep = 78;
// The monitors' animations step every 20 ticks (a second).
constexpr std::int32_t kMonitorTicks = 20;

// A thread monitor's row: its place, help pages (none: the parameter's),
// parameter, switch and animation places and its two pictures.
struct SMonitorRow {
  std::int16_t y;
  const char* help;
  const char* switchHelp;
  std::int32_t parameter;
  std::int16_t switchY;
  std::int16_t animationY;
  std::int32_t key;
  ESetupLook first;
  ESetupLook second;
};
constexpr std::array<SMonitorRow, 2> kMonitorRows{{
    {133, "w4701", "w4701", PARI::VYX_LOWER_THREAD_MONITOR_IS_ON, 19, 7, eLowerMonitorAnimation,
     L::dressPictureLowerBobbin, L::dressPictureLowerBobbinEmpty},
    {25, "w4789", nullptr, PARI::VYX_UPPER_THREAD_MONITOR_IS_ON, 18, 6, eUpperMonitorAnimation,
     L::dressPictureUpperThreadMonitor2, L::dressPictureUpperThreadMonitor1},
}};

// What the finger's lift saves.
constexpr std::array<SAction, 1> kSavesOnRelease{{{EOn::eClickAt, eApplyAndSave}}};
// Saving as the page hides covers leaving it by any way, in addition to the controls that save on
// release.
constexpr std::array<SAction, 2> kDisplayPageActions{
    {{EOn::eShow, toSubMode(kSetupCards[kDisplayCard].subMode)}, {EOn::eHide, eApplyAndSave}}};
constexpr std::array<SAction, 1> kSewingPageActions{{{EOn::eShow, toSubMode(kSetupCards[kSewingCard].subMode)}}};
constexpr std::array<SAction, 1> kShowsSettingsEmbroidery{{{EOn::eShow, toSubMode(kSettingsEmbroidery)}}};
constexpr std::array<SAction, 1> kShowsReferencePoint{{{EOn::eShow, toSubMode(kReferencePoint)}}};
constexpr std::array<SAction, 1> kOkActions{{{EOn::eClick, eApplyAndSave}}};
// Cancel shows together with the reference point page, so its show action takes the snapshot that
// its click brings back. Taken any later, the snapshot could already hold offsets moved by the
// arrows.
constexpr std::array<SAction, 2> kCancelActions{{{EOn::eShow, eRememberOffsets}, {EOn::eClick, eRestoreOffsets}}};

// Each slider row puts its knob on its parameter while shown and gives it
// back as it hides.
using TKnobActions = std::array<SAction, 2>;
// The two actions count by different numbers: showing passes the row's index, hiding passes the
// knob the row uses. A row 2 with knob 0 would give kPushKnob + 2 and kPopKnob + 0. ESliderRow
// indexes the same table, so it has to change along with the order of kSliderRows.
constexpr std::array<TKnobActions, kSliderRowCount> knobActions() {
  std::array<TKnobActions, kSliderRowCount> made{};
  for (std::size_t i = 0; i < kSliderRowCount; ++i) {
    made[i] = {{{EOn::eShow, kPushKnob + static_cast<std::int32_t>(i)}, {EOn::eHide, kPopKnob + kSliderRows[i].knob}}};
  }
  return made;
}
constexpr std::array<TKnobActions, kSliderRowCount> kKnobActions = knobActions();

SWidget valueButton(std::int16_t x, std::int16_t y, std::uint16_t size, ESetupLook which,
                    std::int32_t id, const char* help) {
  return {.kind = EWidget::eValueButton, .x = x, .y = y, .width = size, .height = size,
          .look = look(which), .model = parameter(id), .help = help};
}
// A switch of a bool parameter: each touch turns it over.
SWidget toggle(std::int16_t x, std::int16_t y, std::uint16_t size, ESetupLook which,
               std::int32_t id, const char* help, bool savesOnRelease) {
  SWidget made = valueButton(x, y, size, which, id, help);
  if (savesOnRelease) made.actions = kSavesOnRelease;
  return made;
}
// A button that writes its value into the parameter.
SWidget fixedValue(std::int16_t x, std::int16_t y, ESetupLook which, std::int32_t id,
                   const char* help, std::int32_t value) {
  SWidget made = valueButton(x, y, 50, which, id, help);
  // In this mode a touch sets one given value instead of turning the parameter over, so several
  // buttons on one parameter act as a choice between their values.
  made.buttonMode = UIF::CUIFValueButton::eModeSetFixed;
  made.fixedValue = static_cast<float>(value);
  return made;
}
SWidget bar(std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
            ESetupLook which, std::int32_t id) {
  return {.kind = EWidget::eBarGraph, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .model = parameter(id)};
}

void appendSliderRow(std::vector<SWidget>& rows, std::uint8_t depth, ESliderRow which) {
  const CRows here(rows, depth);
  const SSliderRow& row = kSliderRows[which];
  SWidget made = panel(L::dressPlain, row.x, row.y, 400, 50);
  if (row.follows) made.model = parameter(row.parameter);
  made.actions = kKnobActions[which];
  here.add(made);
  here.in(1).add(picture(row.icon, 0, 0, 50, 50, row.iconHelp));
  SWidget reset = valueButton(54, 0, 50, L::dressValueButtonSel, row.parameter, row.resetHelp);
  reset.buttonMode = UIF::CUIFValueButton::eModeResetDefault;
  if (row.savesOnRelease) reset.actions = kSavesOnRelease;
  here.in(1).add(reset);
  SWidget slider = panel(L::dressPlain, 106, 0, 290, 50);
  slider.help = "w4930";
  here.in(1).add(slider);
  here.in(2).add(picture(L::dressPictureSlider, 15, 0, 260, 50));
  SWidget value = bar(22, 22, 246, 3, L::dressBarYellowFrame, row.parameter);
  // The value bar finds its knob by this id, which has to equal the widgetId of the knob row
  // below. The knob's x of 112 is only its starting place, as the bar moves it.
  value.knobId = kSliderKnobId;
  here.in(2).add(value);
  // A second, thinner bar begins at 25, where the value bar ends, and marks the parameter's
  // default. It has no touch options, so it only displays.
  SWidget byDefault = bar(22, 25, 246, 2, L::dressBarGreyFrame, row.parameter);
  byDefault.options = builder::eShowDefault;
  here.in(2).add(byDefault);
  SWidget knob = picture(L::dressPictureSliderIndicator, 112, 9, 36, 36);
  knob.widgetId = kSliderKnobId;
  here.in(2).add(knob);
  // This bar draws nothing and takes the finger. It spans 20 to 270, two pixels more than the
  // value bar at each end, and the full 50 in height, where the value bar is only 3 high. It is
  // added last so that it lies over the knob.
  SWidget touch = bar(20, 0, 250, 50, L::dressPlain, row.parameter);
  touch.options = kTouchBar;
  if (row.savesOnRelease) touch.actions = kSavesOnRelease;
  here.in(2).add(touch);
}

SWidget backToMenu(std::size_t card) {
  const SSetupCard& at = kSetupCards[card];
  return opener(at.backX, at.backY, at.backWidth, at.backHeight, at.backLook, kBackHelp, eSetupDeck, 0);
}

// A way of securing: its mode button with its dots, in line four in a row,
// on the spot five in a cross.
void appendModeButton(std::vector<SWidget>& rows, std::uint8_t depth, const SSecuringPage& page, bool inLine) {
  const CRows here(rows, depth);
  // Dots are 6 pixels wide, so the line runs from 7 to 43 in the 50 pixel button, with 7 free at
  // each side. The cross has its middle dot at 22, 23 and the others 10 away from it.
  constexpr std::array<std::array<std::int16_t, 2>, 4> kInLineDots{{{7, 23}, {17, 23}, {27, 23}, {37, 23}}};
  constexpr std::array<std::array<std::int16_t, 2>, 5> kOnTheSpotDots{
      {{22, 23}, {32, 23}, {12, 23}, {22, 13}, {22, 33}}};
  SWidget made = fixedValue(inLine ? 124 : 66, 54, L::dressToggleFrame, page.mode, inLine ? "w4733" : "w4732",
                            inLine ? page.inLine : page.onTheSpot);
  // The dots are rows inside the button, so it has to be a container.
  made.options = builder::eContainer;
  here.add(made);
  const auto dots = [&](const auto& places) {
    for (const auto& [x, y] : places) here.in(1).add(picture(L::dressBlackDot, x, y, 6, 6));
  };
  if (inLine) {
    dots(kInLineDots);
  } else {
    dots(kOnTheSpotDots);
  }
}

// A card of a securing deck: off (the switch that turns securing on, on the
// spot), or a way of securing with the amount of that way.
void appendSecuringCard(std::vector<SWidget>& rows, std::uint8_t depth, const SSecuringPage& page,
                        std::int32_t mode) {
  const CRows here(rows, depth);
  SWidget card = panel(L::dressPlain, 0, 0, page.deckWidth, page.deckHeight);
  // The deck picks its card by this value and not by position, so it has to equal what the
  // parameter holds for the mode.
  card.value = static_cast<float>(mode);
  here.add(card);
  const CRows in = here.in(1);
  if (mode == kSecuringOff) {
    in.add(fixedValue(0, 54, L::dressToggleSecuringFunction, page.mode, page.switchHelp, page.onTheSpot));
  } else {
    // Each way of securing has an amount parameter of its own, so the reset and the two arrows
    // below change only the amount of the card they are on.
    const std::int32_t amount = mode == page.inLine ? page.inLineAmount : page.onTheSpotAmount;
    SWidget reset = valueButton(182, 54, 50, L::dressValueButtonSelTop, amount, "w4744");
    reset.buttonMode = UIF::CUIFValueButton::eModeResetDefault;
    in.add(reset);
    SWidget more = valueButton(182, 2, 50, L::dressValueScrollUp, amount, "w4946");
    more.options = kHeldStep;
    in.add(more);
    SWidget fewer = valueButton(182, 106, 50, L::dressValueScrollDown, amount, "w4945");
    fewer.options = kHeldStep;
    fewer.step = -1.0F;
    in.add(fewer);
    // Both mode buttons are put on both cards. Touching the other one writes its value to
    // page.mode, and as the deck follows that parameter, the other card comes up with its own
    // amount.
    appendModeButton(rows, in.depth(), page, true);
    appendModeButton(rows, in.depth(), page, false);
    in.add(fixedValue(0, 54, L::dressToggleSecuringFunctionInverse, page.mode, page.switchHelp, kSecuringOff));
  }
  if (page.cutter) {
    // Standing after the branch, the switch is repeated on the off card too and stays in the same
    // spot whatever the mode. It does not save on release.
    in.add(toggle(0, 119, 50, L::dressToggleSrc3C9, PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, "w4943", false));
  }
}

void appendSecuringSubPage(std::vector<SWidget>& rows, std::uint8_t depth, const SSecuringPage& page) {
  const CRows here(rows, depth);
  here.add(panel(L::dressPlain, 0, 0, 480, kSewingSubPageHeight));
  here.in(1).add(backToMenu(kSewingCard));
  // Written out because deck() has no argument for the selection mode. With the mode parameter as
  // model and eByCardValue, no button opens these cards: whatever changes the parameter changes
  // the card.
  here.in(1).add({.kind = EWidget::eCardDeck, .x = page.deckX, .y = page.deckY, .width = page.deckWidth,
                  .height = page.deckHeight, .look = look(L::dressPlain), .model = parameter(page.mode),
                  .options = builder::eContainer, .cards = builder::kCountCards,
                  .selectionMode = UIF::CUIFCardDeck::eByCardValue, .key = page.deckKey});
  for (const std::int32_t mode : {kSecuringOff, page.inLine, page.onTheSpot}) {
    appendSecuringCard(rows, depth + 2, page, mode);
  }
  here.in(1).add(picture(page.picture, page.pictureX, page.pictureY, page.pictureWidth, page.pictureHeight,
                         page.pictureHelp));
  here.in(1).add(picture(L::dressPicturePlus3D, 174, page.plusY, 40, 40));
}

}  // namespace

void appendThemePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressDialog));
  const CRows on = here.in(1);
  // The scroll step and the number of tiles are the same constant, so one scroll brings a whole
  // new grid.
  on.add({.kind = EWidget::eList, .x = 86, .y = 24, .width = 315, .height = 230, .look = look(L::dressPlain),
          .model = eThemes, .help = "w4712", .options = builder::eContainer, .scrollStep = kThemeTiles,
          .key = eThemeList});
  for (std::int32_t tile = 0; tile < kThemeTiles; ++tile) {
    // Tile 6 goes to column 6 % 4 = 2 and row 6 / 4 = 1, at 160, 78. The tiles are added row by
    // row.
    SWidget made = button(static_cast<std::int16_t>(kThemeColumnStep * (tile % 4)),
                          static_cast<std::int16_t>(kThemeRowStep * (tile / 4)), 70, 70, L::dressColourTile, nullptr);
    made.actions = kSavesOnRelease;
    on.in(1).add(made);
  }
  SWidget back = button(414, 75, 50, 50, L::dressScrollUp, "w0326");
  back.options = builder::eRepeat;
  back.scrolls = {eThemeList, false};
  on.add(back);
  SWidget forward = button(414, 152, 50, 50, L::dressScrollDown, "w0219");
  forward.options = builder::eRepeat;
  forward.scrolls = {eThemeList, true};
  on.add(forward);
  on.add(backToMenu(kThemeCard));
}

void appendMonitorPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressDialog));
  here.in(1).add(deck(eMonitorDeck, builder::kOwn, 149, 11, 225, 234));
  const CRows card = here.in(2);
  card.add(panel(L::dressPlain, 0, 0, 225, 234));
  for (const SMonitorRow& row : kMonitorRows) {
    SWidget made = panel(L::dressPlain, 2, row.y, 216, 94);
    made.model = parameter(row.parameter);
    made.help = row.help;
    card.in(1).add(made);
    card.in(2).add(toggle(139, row.switchY, 60, L::dressEyeToggle, row.parameter, row.switchHelp, true));
    SWidget animation = deck(row.key, builder::kOwn, 26, row.animationY, 88, 80);
    // The two pictures alternate by time alone, a full turn taking 40 ticks; nothing here ties the
    // animation to the switch beside it.
    animation.autoAdvance = kMonitorTicks;
    card.in(2).add(animation);
    for (const ESetupLook shown : {row.first, row.second}) card.in(3).add(panel(shown, 0, 0, 88, 80));
  }
  // No control shows the deck's second card.
  card.add(panel(L::dressPlain, 0, 0, 225, 234));
  here.in(1).add(backToMenu(kMonitorCard));
}

void appendBobbinWinderPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  here.add(panel(L::dressDialog));
  here.in(1).add(backToMenu(kBobbinWinderCard));
  appendSliderRow(rows, depth + 1, eBobbinWinderRow);
}

void appendDisplayPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressPlain);
  page.actions = kDisplayPageActions;
  here.add(page);
  here.in(1).add(deck(0));
  here.in(2).add(panel(L::dressDialog));
  const CRows on = here.in(3);
  appendSliderRow(rows, on.depth(), eBrightnessRow);
  on.add(panel(L::dressPlain, 69, 161, 389, 90));
  SWidget welcome = button(2, 36, 384, 50, L::dressWelcomeTextButton, "w4687");
  welcome.model = parameter(PARI::VYX_WELCOME_TEXT);
  welcome.action = eEditWelcomeText;
  on.in(1).add(welcome);
  on.in(1).add(picture(L::dressPictureWelcomeText, 2, 0, 384, 31));
  on.add(backToMenu(kDisplayCard));
  on.add(toggle(70, 88, 50, L::dressToggleLight, PARI::VYX_SEWING_LIGHT_IS_ON, "w4683", true));
}

void appendSewingPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  const CRows here(rows, depth);
  SWidget page = panel(L::dressDialog);
  page.actions = kSewingPageActions;
  here.add(page);
  SWidget subPages = deck(eSewingDeck);
  // deck() gives the full 272, which would reach over the page buttons at 210. Cut to 205, the
  // deck leaves them free.
  subPages.height = kSewingSubPageHeight;
  here.in(1).add(subPages);
  const CRows sub = here.in(2);
  sub.add(panel(L::dressPlain, 0, 0, 480, kSewingSubPageHeight));
  appendSliderRow(rows, sub.in(1).depth(), eSewingSpeedRow);
  appendSliderRow(rows, sub.in(1).depth(), eSewingTensionRow);
  sub.in(1).add(backToMenu(kSewingCard));
  // Each securing page becomes one more card after the one with speed and tension, so the page
  // buttons reach a new entry of kSecuringPages without further changes here.
  for (const SSecuringPage& securing : kSecuringPages) appendSecuringSubPage(rows, sub.depth(), securing);
  here.in(1).add(picture(L::dressPicturePageCurl, 426, 214, 50, 50));
  // The page buttons are siblings of the deck and not part of a card, so they stay while it turns;
  // they reach it through its key, with false for back and true for forward.
  SWidget previous = button(308, 210, 60, 50, L::dressPreviousPage, "w4939");
  previous.options = builder::eRepeat;
  previous.scrolls = {eSewingDeck, false};
  here.in(1).add(previous);
  SWidget next = button(368, 210, 60, 50, L::dressNextPage, "w4938");
  next.options = builder::eRepeat;
  next.scrolls = {eSewingDeck, true};
  here.in(1).add(next);
}

void appendEmbroideryPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  // add returns a writer for the level inside the row it added, so the chain goes from panel to
  // deck, and pages writes the deck's cards.
  const CRows pages = CRows(rows, depth).add(panel(L::dressPlain)).add(deck(eEmbroideryDeck));
  SWidget settings = panel(L::dressDialog);
  settings.actions = kShowsSettingsEmbroidery;
  const CRows on = pages.add(settings);
  on.add(toggle(75, 164, 60, L::dressToggleTileCutBetweenColors, PARI::EBY_AUTO_THREAD_CUTTER_IS_ON, "w4713", true));
  appendSliderRow(rows, on.depth(), eEmbroiderySpeedRow);
  appendSliderRow(rows, on.depth(), eEmbroideryTensionRow);
  on.add(backToMenu(kEmbroideryCard));
  on.add(opener(400, 164, 50, 68, L::dressBigButtonAs6H, "w4948", eEmbroideryDeck, 1));
  on.add(toggle(145, 164, 60, L::dressToggleTileCutSecuring, PARI::EBY_STOP_FOR_MANUAL_CUT, "w4787", true));
  SWidget point = panel(L::dressPlain);
  point.actions = kShowsReferencePoint;
  const CRows in = pages.add(panel(L::dressPlain)).add(deck(0)).add(point);
  // OK saves the offsets as the arrows have left them and returns to card 0; Cancel returns there
  // too, but puts the remembered offsets back.
  SWidget ok = opener(343, 213, 60, 50, L::dressPictureButtonOk, "w0315", eEmbroideryDeck, 0);
  ok.actions = kOkActions;
  in.add(ok);
  in.add(picture(L::dressFramedPictureAs6H, 6, 203, 55, 66));
  SWidget cancel = opener(413, 213, 60, 50, L::dressPictureButtonCancel, "w0266", eEmbroideryDeck, 0);
  cancel.actions = kCancelActions;
  in.add(cancel);
  SWidget hoopState = deck(eHoopStateDeck, eHoopState);
  hoopState.height = kHoopStateHeight;
  hoopState.look = look(L::dressValueText);
  // The pad's card has the value 2, so it shows at hoop state 2. For a state that matches no card
  // the deck falls back to the last one, which is why the full-size picture has to stay the last
  // row added here.
  hoopState.selectionMode = UIF::CUIFCardDeck::eByCardValueOrLast;
  in.add(hoopState);
  SWidget pad = panel(L::dressPlain, 0, 0, 480, kHoopStateHeight);
  pad.help = "w4949";
  pad.value = kPadHoopState;
  in.in(1).add(pad);
  for (std::size_t i = 0; i < kOffsetArrows.size(); ++i) {
    const SOffsetArrow& arrow = kOffsetArrows[i];
    SWidget made = button(arrow.x, arrow.y, 50, 50, arrow.look, nullptr);
    // The action carries the arrow's index, so index 3 sends kMoveOffsets + 3. The order of
    // kOffsetArrows is thereby part of the action's meaning and cannot be changed alone.
    made.action = kMoveOffsets + static_cast<std::int32_t>(i);
    made.options = builder::eRepeat;
    in.in(2).add(made);
  }
  in.in(2).add(picture(L::dressPictureOvalHoopInfo, 214, 55, 66, 94));
  in.in(1).add(picture(L::dressPictureOvalHoopInfo, 0, 0, 480, kHoopStateHeight));
}

}  // namespace UICMirel1::setup
