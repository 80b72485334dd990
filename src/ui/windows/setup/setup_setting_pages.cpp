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
constexpr std::array<SAction, 2> kDisplayPageActions{
    {{EOn::eShow, toSubMode(kSetupCards[kDisplayCard].subMode)}, {EOn::eHide, eApplyAndSave}}};
constexpr std::array<SAction, 1> kSewingPageActions{{{EOn::eShow, toSubMode(kSetupCards[kSewingCard].subMode)}}};
constexpr std::array<SAction, 1> kShowsSettingsEmbroidery{{{EOn::eShow, toSubMode(kSettingsEmbroidery)}}};
constexpr std::array<SAction, 1> kShowsReferencePoint{{{EOn::eShow, toSubMode(kReferencePoint)}}};
constexpr std::array<SAction, 1> kOkActions{{{EOn::eClick, eApplyAndSave}}};
constexpr std::array<SAction, 2> kCancelActions{{{EOn::eShow, eRememberOffsets}, {EOn::eClick, eRestoreOffsets}}};

// Each slider row puts its knob on its parameter while shown and gives it
// back as it hides.
using TKnobActions = std::array<SAction, 2>;
constexpr std::array<TKnobActions, kSliderRowCount> knobActions() {
  std::array<TKnobActions, kSliderRowCount> made{};
  for (std::size_t i = 0; i < kSliderRowCount; ++i) {
    made[i] = {{{EOn::eShow, kPushKnob + static_cast<std::int32_t>(i)}, {EOn::eHide, kPopKnob + kSliderRows[i].knob}}};
  }
  return made;
}
constexpr std::array<TKnobActions, kSliderRowCount> kKnobActions = knobActions();

SWidget valueButton(std::uint8_t depth, std::int16_t x, std::int16_t y, std::uint16_t size, ESetupLook which,
                    std::int32_t id, const char* help) {
  return {.depth = depth, .kind = EWidget::eValueButton, .x = x, .y = y, .width = size, .height = size,
          .look = look(which), .model = parameter(id), .help = help};
}
// A switch of a bool parameter: each touch turns it over.
SWidget toggle(std::uint8_t depth, std::int16_t x, std::int16_t y, std::uint16_t size, ESetupLook which,
               std::int32_t id, const char* help, bool savesOnRelease) {
  SWidget made = valueButton(depth, x, y, size, which, id, help);
  if (savesOnRelease) made.actions = kSavesOnRelease;
  return made;
}
// A button that writes its value into the parameter.
SWidget fixedValue(std::uint8_t depth, std::int16_t x, std::int16_t y, ESetupLook which, std::int32_t id,
                   const char* help, std::int32_t value) {
  SWidget made = valueButton(depth, x, y, 50, which, id, help);
  made.buttonMode = UIF::CUIFValueButton::eModeSetFixed;
  made.fixedValue = static_cast<float>(value);
  return made;
}
SWidget bar(std::uint8_t depth, std::int16_t x, std::int16_t y, std::uint16_t width, std::uint16_t height,
            ESetupLook which, std::int32_t id) {
  return {.depth = depth, .kind = EWidget::eBarGraph, .x = x, .y = y, .width = width, .height = height,
          .look = look(which), .model = parameter(id)};
}

void appendSliderRow(std::vector<SWidget>& rows, std::uint8_t depth, ESliderRow which) {
  const SSliderRow& row = kSliderRows[which];
  SWidget made = panel(depth, L::dressPlain, row.x, row.y, 400, 50);
  if (row.follows) made.model = parameter(row.parameter);
  made.actions = kKnobActions[which];
  rows.push_back(made);
  rows.push_back(picture(depth + 1, row.icon, 0, 0, 50, 50, row.iconHelp));
  SWidget reset = valueButton(depth + 1, 54, 0, 50, L::dressValueButtonSel, row.parameter, row.resetHelp);
  reset.buttonMode = UIF::CUIFValueButton::eModeResetDefault;
  if (row.savesOnRelease) reset.actions = kSavesOnRelease;
  rows.push_back(reset);
  SWidget slider = panel(depth + 1, L::dressPlain, 106, 0, 290, 50);
  slider.help = "w4930";
  rows.push_back(slider);
  rows.push_back(picture(depth + 2, L::dressPictureSlider, 15, 0, 260, 50));
  SWidget value = bar(depth + 2, 22, 22, 246, 3, L::dressBarYellowFrame, row.parameter);
  value.knobId = kSliderKnobId;
  rows.push_back(value);
  SWidget byDefault = bar(depth + 2, 22, 25, 246, 2, L::dressBarGreyFrame, row.parameter);
  byDefault.options = builder::eShowDefault;
  rows.push_back(byDefault);
  SWidget knob = picture(depth + 2, L::dressPictureSliderIndicator, 112, 9, 36, 36);
  knob.widgetId = kSliderKnobId;
  rows.push_back(knob);
  SWidget touch = bar(depth + 2, 20, 0, 250, 50, L::dressPlain, row.parameter);
  touch.options = kTouchBar;
  if (row.savesOnRelease) touch.actions = kSavesOnRelease;
  rows.push_back(touch);
}

SWidget backToMenu(std::uint8_t depth, std::size_t card) {
  const SSetupCard& at = kSetupCards[card];
  return opener(depth, at.backX, at.backY, at.backWidth, at.backHeight, at.backLook, kBackHelp, eSetupDeck, 0);
}

// A way of securing: its mode button with its dots, in line four in a row,
// on the spot five in a cross.
void appendModeButton(std::vector<SWidget>& rows, std::uint8_t depth, const SSecuringPage& page, bool inLine) {
  constexpr std::array<std::array<std::int16_t, 2>, 4> kInLineDots{{{7, 23}, {17, 23}, {27, 23}, {37, 23}}};
  constexpr std::array<std::array<std::int16_t, 2>, 5> kOnTheSpotDots{
      {{22, 23}, {32, 23}, {12, 23}, {22, 13}, {22, 33}}};
  SWidget made = fixedValue(depth, inLine ? 124 : 66, 54, L::dressToggleFrame, page.mode, inLine ? "w4733" : "w4732",
                            inLine ? page.inLine : page.onTheSpot);
  made.options = builder::eContainer;
  rows.push_back(made);
  const auto dots = [&](const auto& places) {
    for (const auto& [x, y] : places) rows.push_back(picture(depth + 1, L::dressBlackDot, x, y, 6, 6));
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
  SWidget card = panel(depth, L::dressPlain, 0, 0, page.deckWidth, page.deckHeight);
  card.value = static_cast<float>(mode);
  rows.push_back(card);
  const std::uint8_t in = depth + 1;
  if (mode == kSecuringOff) {
    rows.push_back(fixedValue(in, 0, 54, L::dressToggleSecuringFunction, page.mode, page.switchHelp, page.onTheSpot));
  } else {
    const std::int32_t amount = mode == page.inLine ? page.inLineAmount : page.onTheSpotAmount;
    SWidget reset = valueButton(in, 182, 54, 50, L::dressValueButtonSelTop, amount, "w4744");
    reset.buttonMode = UIF::CUIFValueButton::eModeResetDefault;
    rows.push_back(reset);
    SWidget more = valueButton(in, 182, 2, 50, L::dressValueScrollUp, amount, "w4946");
    more.options = kHeldStep;
    rows.push_back(more);
    SWidget fewer = valueButton(in, 182, 106, 50, L::dressValueScrollDown, amount, "w4945");
    fewer.options = kHeldStep;
    fewer.step = -1.0F;
    rows.push_back(fewer);
    appendModeButton(rows, in, page, true);
    appendModeButton(rows, in, page, false);
    rows.push_back(fixedValue(in, 0, 54, L::dressToggleSecuringFunctionInverse, page.mode, page.switchHelp,
                              kSecuringOff));
  }
  if (page.cutter) {
    rows.push_back(toggle(in, 0, 119, 50, L::dressToggleSrc3C9, PARI::SEW_THREAD_CUTTER_AFTER_SECURING_ACTIVE, "w4943",
                          false));
  }
}

void appendSecuringSubPage(std::vector<SWidget>& rows, std::uint8_t depth, const SSecuringPage& page) {
  rows.push_back(panel(depth, L::dressPlain, 0, 0, 480, kSewingSubPageHeight));
  rows.push_back(backToMenu(depth + 1, kSewingCard));
  rows.push_back({.depth = static_cast<std::uint8_t>(depth + 1), .kind = EWidget::eCardDeck, .x = page.deckX,
                  .y = page.deckY, .width = page.deckWidth, .height = page.deckHeight, .look = look(L::dressPlain),
                  .model = parameter(page.mode), .options = builder::eContainer, .cards = builder::kCountCards,
                  .selectionMode = UIF::CUIFCardDeck::eByCardValue, .key = page.deckKey});
  for (const std::int32_t mode : {kSecuringOff, page.inLine, page.onTheSpot}) {
    appendSecuringCard(rows, depth + 2, page, mode);
  }
  rows.push_back(picture(depth + 1, page.picture, page.pictureX, page.pictureY, page.pictureWidth,
                         page.pictureHeight, page.pictureHelp));
  rows.push_back(picture(depth + 1, L::dressPicturePlus3D, 174, page.plusY, 40, 40));
}

}  // namespace

void appendThemePage(std::vector<SWidget>& rows, std::uint8_t depth) {
  rows.push_back(panel(depth, L::dressDialog));
  const std::uint8_t on = depth + 1;
  rows.push_back({.depth = on, .kind = EWidget::eList, .x = 86, .y = 24, .width = 315, .height = 230,
                  .look = look(L::dressPlain), .model = eThemes, .help = "w4712", .options = builder::eContainer,
                  .scrollStep = kThemeTiles, .key = eThemeList});
  for (std::int32_t tile = 0; tile < kThemeTiles; ++tile) {
    SWidget made = button(on + 1, static_cast<std::int16_t>(kThemeColumnStep * (tile % 4)),
                          static_cast<std::int16_t>(kThemeRowStep * (tile / 4)), 70, 70, L::dressColourTile, nullptr);
    made.actions = kSavesOnRelease;
    rows.push_back(made);
  }
  SWidget back = button(on, 414, 75, 50, 50, L::dressScrollUp, "w0326");
  back.options = builder::eRepeat;
  back.scrolls = {eThemeList, false};
  rows.push_back(back);
  SWidget forward = button(on, 414, 152, 50, 50, L::dressScrollDown, "w0219");
  forward.options = builder::eRepeat;
  forward.scrolls = {eThemeList, true};
  rows.push_back(forward);
  rows.push_back(backToMenu(on, kThemeCard));
}

void appendMonitorPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  rows.push_back(panel(depth, L::dressDialog));
  rows.push_back(deck(depth + 1, eMonitorDeck, builder::kOwn, 149, 11, 225, 234));
  const std::uint8_t card = depth + 2;
  rows.push_back(panel(card, L::dressPlain, 0, 0, 225, 234));
  for (const SMonitorRow& row : kMonitorRows) {
    SWidget made = panel(card + 1, L::dressPlain, 2, row.y, 216, 94);
    made.model = parameter(row.parameter);
    made.help = row.help;
    rows.push_back(made);
    rows.push_back(toggle(card + 2, 139, row.switchY, 60, L::dressEyeToggle, row.parameter, row.switchHelp, true));
    SWidget animation = deck(card + 2, row.key, builder::kOwn, 26, row.animationY, 88, 80);
    animation.autoAdvance = kMonitorTicks;
    rows.push_back(animation);
    for (const ESetupLook shown : {row.first, row.second}) rows.push_back(panel(card + 3, shown, 0, 0, 88, 80));
  }
  // No control shows the deck's second card.
  rows.push_back(panel(card, L::dressPlain, 0, 0, 225, 234));
  rows.push_back(backToMenu(depth + 1, kMonitorCard));
}

void appendBobbinWinderPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  rows.push_back(panel(depth, L::dressDialog));
  rows.push_back(backToMenu(depth + 1, kBobbinWinderCard));
  appendSliderRow(rows, depth + 1, eBobbinWinderRow);
}

void appendDisplayPage(std::vector<SWidget>& rows, std::uint8_t depth) {
  SWidget page = panel(depth, L::dressPlain);
  page.actions = kDisplayPageActions;
  rows.push_back(page);
  rows.push_back(deck(depth + 1, 0));
  rows.push_back(panel(depth + 2, L::dressDialog));
  const std::uint8_t on = depth + 3;
  appendSliderRow(rows, on, eBrightnessRow);
  rows.push_back(panel(on, L::dressPlain, 69, 161, 389, 90));
  SWidget welcome = button(on + 1, 2, 36, 384, 50, L::dressWelcomeTextButton, "w4687");
  welcome.model = parameter(PARI::VYX_WELCOME_TEXT);
  welcome.action = eEditWelcomeText;
  rows.push_back(welcome);
  rows.push_back(picture(on + 1, L::dressPictureWelcomeText, 2, 0, 384, 31));
  rows.push_back(backToMenu(on, kDisplayCard));
  rows.push_back(toggle(on, 70, 88, 50, L::dressToggleLight, PARI::VYX_SEWING_LIGHT_IS_ON, "w4683", true));
}

void appendSewingPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  SWidget page = panel(depth, L::dressDialog);
  page.actions = kSewingPageActions;
  rows.push_back(page);
  SWidget subPages = deck(depth + 1, eSewingDeck);
  subPages.height = kSewingSubPageHeight;
  rows.push_back(subPages);
  const std::uint8_t sub = depth + 2;
  rows.push_back(panel(sub, L::dressPlain, 0, 0, 480, kSewingSubPageHeight));
  appendSliderRow(rows, sub + 1, eSewingSpeedRow);
  appendSliderRow(rows, sub + 1, eSewingTensionRow);
  rows.push_back(backToMenu(sub + 1, kSewingCard));
  for (const SSecuringPage& securing : kSecuringPages) appendSecuringSubPage(rows, sub, securing);
  rows.push_back(picture(depth + 1, L::dressPicturePageCurl, 426, 214, 50, 50));
  SWidget previous = button(depth + 1, 308, 210, 60, 50, L::dressPreviousPage, "w4939");
  previous.options = builder::eRepeat;
  previous.scrolls = {eSewingDeck, false};
  rows.push_back(previous);
  SWidget next = button(depth + 1, 368, 210, 60, 50, L::dressNextPage, "w4938");
  next.options = builder::eRepeat;
  next.scrolls = {eSewingDeck, true};
  rows.push_back(next);
}

void appendEmbroideryPages(std::vector<SWidget>& rows, std::uint8_t depth) {
  rows.push_back(panel(depth, L::dressPlain));
  rows.push_back(deck(depth + 1, eEmbroideryDeck));
  SWidget settings = panel(depth + 2, L::dressDialog);
  settings.actions = kShowsSettingsEmbroidery;
  rows.push_back(settings);
  const std::uint8_t on = depth + 3;
  rows.push_back(
      toggle(on, 75, 164, 60, L::dressToggleTileCutBetweenColors, PARI::EBY_AUTO_THREAD_CUTTER_IS_ON, "w4713", true));
  appendSliderRow(rows, on, eEmbroiderySpeedRow);
  appendSliderRow(rows, on, eEmbroideryTensionRow);
  rows.push_back(backToMenu(on, kEmbroideryCard));
  rows.push_back(opener(on, 400, 164, 50, 68, L::dressBigButtonAs6H, "w4948", eEmbroideryDeck, 1));
  rows.push_back(toggle(on, 145, 164, 60, L::dressToggleTileCutSecuring, PARI::EBY_STOP_FOR_MANUAL_CUT, "w4787", true));
  rows.push_back(panel(depth + 2, L::dressPlain));
  rows.push_back(deck(depth + 3, 0));
  SWidget point = panel(depth + 4, L::dressPlain);
  point.actions = kShowsReferencePoint;
  rows.push_back(point);
  const std::uint8_t in = depth + 5;
  SWidget ok = opener(in, 343, 213, 60, 50, L::dressPictureButtonOk, "w0315", eEmbroideryDeck, 0);
  ok.actions = kOkActions;
  rows.push_back(ok);
  rows.push_back(picture(in, L::dressFramedPictureAs6H, 6, 203, 55, 66));
  SWidget cancel = opener(in, 413, 213, 60, 50, L::dressPictureButtonCancel, "w0266", eEmbroideryDeck, 0);
  cancel.actions = kCancelActions;
  rows.push_back(cancel);
  SWidget hoopState = deck(in, eHoopStateDeck, eHoopState);
  hoopState.height = kHoopStateHeight;
  hoopState.look = look(L::dressValueText);
  hoopState.selectionMode = UIF::CUIFCardDeck::eByCardValueOrLast;
  rows.push_back(hoopState);
  SWidget pad = panel(in + 1, L::dressPlain, 0, 0, 480, kHoopStateHeight);
  pad.help = "w4949";
  pad.value = kPadHoopState;
  rows.push_back(pad);
  for (std::size_t i = 0; i < kOffsetArrows.size(); ++i) {
    const SOffsetArrow& arrow = kOffsetArrows[i];
    SWidget made = button(in + 2, arrow.x, arrow.y, 50, 50, arrow.look, nullptr);
    made.action = kMoveOffsets + static_cast<std::int32_t>(i);
    made.options = builder::eRepeat;
    rows.push_back(made);
  }
  rows.push_back(picture(in + 2, L::dressPictureOvalHoopInfo, 214, 55, 66, 94));
  rows.push_back(picture(in + 1, L::dressPictureOvalHoopInfo, 0, 0, 480, kHoopStateHeight));
}

}  // namespace UICMirel1::setup
