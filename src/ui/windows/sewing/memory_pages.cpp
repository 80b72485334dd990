#include "ui/windows/sewing/memory_pages.h"

#include <array>
#include <span>

#include "parameters/pari/param_ids.h"
#include "ui/framework/uif/value_button.h"
#include "ui/windows/sewing/left_panel.h"
#include "ui/windows/sewing/main_page.h"
#include "ui/windows/sewing/sewing_parts.h"
#include "ui/windows/sewing/sewing_rows.h"

namespace UICMirel1::sewing {

// The helpers have a namespace of their own: the window's files are
// compiled a few at a time as one.
namespace memorypages {
namespace {

using builder::EOn;
using builder::EWidget;
using builder::SAction;
using builder::SScrolls;
using builder::SShows;
using builder::SWidget;

constexpr SShows kToMainPage{ePageDeck, 0};
constexpr auto kRepeating = static_cast<std::uint16_t>(builder::eRepeat);
constexpr auto kHolder = static_cast<std::uint16_t>(builder::eContainer);
constexpr auto kHolderCleared = static_cast<std::uint16_t>(builder::eStatusCleared);
// What the previews read: the combination strip's kit style, the pictures'
// on the save pages, and the value for a preview without a pattern offset.
constexpr std::uint32_t kEditStripStyle = 1;
constexpr std::uint32_t kCombinationPictureStyle = 0x1001;
constexpr std::uint32_t kPatternPictureStyle = 0x2001;
constexpr float kNoOffset = -1.0f;

constexpr std::array<SAction, 1> kRemoveAll{{{EOn::eClick, eRemoveAllPatterns}}};
constexpr std::array<SAction, 1> kEscape{{{EOn::eClick, eEscape}}};
constexpr std::array<SAction, 1> kLoadModeOnShow{{{EOn::eShow, eLoadCombinationMode}}};
constexpr std::array<SAction, 4> kStripKnobs{{{EOn::eShow, eScrollByWidthKnob, true},
                                              {EOn::eShow, eScrollByLengthKnob, true},
                                              {EOn::eHide, ePopWidthKnob},
                                              {EOn::eHide, ePopLengthKnob}}};
constexpr std::array<SAction, 1> kSubdivisionIcon{{{EOn::eShow, eSubdivisionIcon}}};
constexpr std::array<SAction, 1> kSubdividerIcon{{{EOn::eShow, eSubdividerIcon}}};

// The sewing control's memory events as the only action of a click or a
// show.
constexpr std::array<SAction, 1> onClick(std::int32_t event) { return {{{EOn::eClick, memoryEvent(event)}}}; }
constexpr std::array<SAction, 1> onShow(std::int32_t event) { return {{{EOn::eShow, memoryEvent(event)}}}; }
constexpr auto kBeginSave = onShow(1);
constexpr auto kSave = onClick(2);
constexpr auto kRemovePattern = onClick(3);
constexpr auto kSaveEscape = onClick(4);
constexpr auto kBeginDelete = onShow(5);
constexpr auto kDeleteEscape = onClick(6);
// The control of a stored entry: its escape on a click, and one kit tick
// after it shows a click of its own.
constexpr std::array<SAction, 3> kStored{{{EOn::eClick, memoryEvent(4)},
                                          {EOn::eShow, eClickATickLater, true},
                                          {EOn::eHide, eStopClickLater, true}}};

SWidget picture(const SRect& r, ELook which, std::int32_t model = builder::kOwn) {
  return {.kind = EWidget::ePanel, .x = r.x, .y = r.y, .width = r.w, .height = r.h, .look = look(which),
          .model = model};
}

// A list page: the list on its catalog with its rows (each touched row
// selects its entry; the rows of the save pages only while the selection
// type allows; a row of a delete list holds the delete picture), its
// scroll controls and the close control, which runs its action and shows
// the main sewing page.
struct SListPage {
  SRect list;
  std::int32_t catalog;
  std::int32_t key;
  std::span<const SRect> rows;
  ELook rowLook;
  // The rows' actions before their selection; whether they return to the
  // main sewing page after it, and whether the selection type enables
  // them.
  std::span<const SAction> rowActions;
  bool rowsReturn;
  bool rowsByType;
  // The delete picture in each row (none: not there).
  SRect rowPicture;
  // The list without the container bit (its constructor's cleared).
  bool listCleared;
  SRect earlier;
  SRect later;
  SRect close;
  std::span<const SAction> closeActions;
};

void appendListPage(const CRows& page, const SListPage& p) {
  const CRows list = page.at(p.list, {.kind = EWidget::eList, .look = look(ELook::PLAIN), .model = p.catalog,
                                      .options = p.listCleared ? kHolderCleared : kHolder,
                                      .scrollStep = static_cast<std::int32_t>(p.rows.size()), .key = p.key});
  for (const SRect& r : p.rows) {
    const CRows row = list.at(r, {.kind = EWidget::eButton, .look = look(p.rowLook),
                                  .options = p.rowPicture.there() ? kHolder : std::uint16_t{builder::eNoOption},
                                  .enable = p.rowsByType ? ePatternSelectionType : builder::kOwn,
                                  .actions = p.rowActions, .shows = p.rowsReturn ? kToMainPage : SShows{}});
    row.at(p.rowPicture, picture(p.rowPicture, ELook::DELETE));
  }
  page.at(p.earlier, {.kind = EWidget::eButton, .look = look(ELook::SCROLLUP), .help = "w0326",
                      .options = kRepeating, .scrolls = SScrolls{p.key, false}});
  page.at(p.later, {.kind = EWidget::eButton, .look = look(ELook::SCROLLDOWN), .help = "w0219",
                    .options = kRepeating, .scrolls = SScrolls{p.key, true}});
  page.at(p.close, {.kind = EWidget::eButton, .look = look(ELook::BUTTON_CANCEL), .actions = p.closeActions,
                    .shows = kToMainPage});
}

// Five rows of a stored combination, 52 pixels apart.
constexpr std::array<SRect, 5> kCombinationRows{
    {{0, 1, 414, 45}, {0, 53, 414, 45}, {0, 105, 414, 45}, {0, 157, 414, 45}, {0, 209, 414, 45}}};
// Four under the save page's status strip, 51 apart.
constexpr std::array<SRect, 4> kCombinationSaveRows{
    {{0, 8, 414, 45}, {0, 59, 414, 45}, {0, 110, 414, 45}, {0, 161, 414, 45}}};
// The personal patterns' grid: four cells a line, three lines; the save
// page leaves the first cell to its status cell.
constexpr std::array<SRect, 12> kPatternCells{{{0, 0, 80, 68},
                                               {86, 0, 80, 68},
                                               {172, 0, 80, 68},
                                               {258, 0, 80, 68},
                                               {0, 74, 80, 68},
                                               {86, 74, 80, 68},
                                               {172, 74, 80, 68},
                                               {258, 74, 80, 68},
                                               {0, 148, 80, 68},
                                               {86, 148, 80, 68},
                                               {172, 148, 80, 68},
                                               {258, 148, 80, 68}}};

// The combination edit page: delete all, the return panel, the mirror, the
// repeat with its remainder, the knob picture, the overall length and
// width, and the preview strip in its window, scrolled by both knobs while
// it shows.
void appendEditPage(const CRows& page) {
  page.add({.kind = EWidget::eButton, .x = 254, .y = 114, .width = 50, .height = 50,
            .look = look(ELook::BUTTON_DELETE), .help = "w4652", .options = kRepeating,
            .enable = ePatternSelectionType, .actions = kRemoveAll, .shows = kToMainPage});
  appendReturnPanel(page.rows(), page.depth(), {.width = 89, .height = 72, .icon = ELook::BACK_SEWCOMBIALL});
  page.add({.kind = EWidget::eValueButton, .x = 322, .y = 80, .width = 50, .height = 50,
            .look = look(ELook::BUTTON_MIRRORLEFT_RIGHT_2), .model = parameter(PARI::SEW_COMBINATION_MIRROR_HORIZONTAL),
            .help = "w4888", .enable = ePatternSelectionType});
  page.add({.kind = EWidget::eValueButton, .x = 322, .y = 144, .width = 50, .height = 50,
            .look = look(ELook::BUTTON_PATTERNEND_X_UNDO), .model = parameter(PARI::SEW_COMBINATION_REPEAT_COUNT),
            .help = "w0200", .options = static_cast<std::uint16_t>(builder::eContainer | builder::eLongPress),
            .enable = ePatternSelectionType})
      .add(picture({19, 14, 20, 21}, ELook::SLASH_VALUE, parameter(PARI::SEW_COMBINATION_REPEAT_REMAINDER)));
  page.add(picture({19, 209, 56, 57}, ELook::SW_KNOB_HEIGHT));
  page.add({.kind = EWidget::ePanel, .x = 11, .y = 51, .width = 67, .height = 79,
            .look = look(ELook::BUTTONSL2_VALUE_WHITE), .model = eCombinationLengthText, .help = "w4724"});
  page.add({.kind = EWidget::ePanel, .x = 64, .y = 0, .width = 84, .height = 47, .look = look(ELook::BUTTONSW2_VALUE),
            .model = eCombinationWidthText, .help = "w4724"});
  page.add({.kind = EWidget::ePanel, .x = 89, .y = 43, .width = 34, .height = 229, .look = look(ELook::PLAIN),
            .options = kHolder})
      .add({.kind = EWidget::ePanel, .width = 34, .height = 10000, .look = look(ELook::FILL_BLUE_A135),
            .model = eCombinationPreview, .value = kNoOffset, .kitStyle = kEditStripStyle, .actions = kStripKnobs});
}

// The combination utility page: the left panel, the three utility pattern
// buttons (each registers the icons the previews draw its type with), the
// return panel.
void appendUtilityPage(const CRows& page) {
  appendLeftPanel(page.rows(), page.depth());
  struct SUtility {
    std::int16_t y;
    const char* help;
    ELook which;
    std::int32_t type;
    std::span<const SAction> icons;
  };
  // The securing button registers the other two types as well, after its
  // own.
  for (const SUtility& u : {SUtility{169, "w0229", ELook::BUTTON_SECURING_FIXED, kSecuringPattern, kPatternTypeIcons},
                            SUtility{110, "w0233", ELook::BUTTON_SUBDIVISION, kSubdivisionPattern, kSubdivisionIcon},
                            SUtility{51, "w0453", ELook::BUTTON_SUBDIVIDER, kSubdividerPattern, kSubdividerIcon}}) {
    page.add({.kind = EWidget::eButton, .x = 274, .y = u.y, .width = 50, .height = 50, .look = look(u.which),
              .help = u.help, .action = selectUtility(u.type), .enable = ePatternSelectionType, .actions = u.icons});
  }
  appendReturnPanel(page.rows(), page.depth(), {.width = 90, .icon = ELook::BACK_SEWCOMBIADD});
}

// A save page's status strip on the save state: the save control (with the
// picture of what is stored and the store picture), the hourglass, and the
// control that clicks itself back to the main page.
struct SStatusStrip {
  SRect at;
  ELook saveLook;
  SRect whatIsStored;
  std::int32_t whatModel;
  std::uint32_t whatStyle;
  SRect store;
};

void appendStatusStrip(const CRows& page, const SStatusStrip& s) {
  const CRows strip = page.at(s.at, {.kind = EWidget::eCardDeck, .look = look(ELook::PLAIN), .model = eSaveState,
                                     .options = kHolderCleared, .cards = builder::kCountCards});
  const CRows ready = strip.add({.kind = EWidget::ePanel, .width = s.at.w, .height = s.at.h, .look = look(ELook::PLAIN),
                                 .options = kHolderCleared});
  const CRows save = ready.add({.kind = EWidget::eButton, .width = s.at.w, .height = s.at.h, .look = look(s.saveLook),
                                .options = kHolder, .enable = ePatternSelectionType, .actions = kSave});
  save.at(s.whatIsStored, {.kind = EWidget::ePanel, .look = look(ELook::PLAIN), .model = s.whatModel,
                           .value = kNoOffset, .kitStyle = s.whatStyle});
  save.at(s.store, picture(s.store, ELook::STORE));
  strip.add({.kind = EWidget::ePanel, .width = s.at.w, .height = s.at.h, .look = look(ELook::HOURGLASS_SMALL)});
  strip.add({.kind = EWidget::ePanel, .width = s.at.w, .height = s.at.h, .look = look(ELook::PLAIN),
             .options = kHolderCleared})
      .add({.kind = EWidget::eButton, .width = 50, .height = 50, .look = look(ELook::OK_SELECTED),
            .actions = kStored, .shows = kToMainPage});
}

void appendCombinationSavePage(const CRows& page) {
  appendListPage(page, {.list = {6, 58, 418, 210}, .catalog = eCombinationCatalog, .key = eCombinationSaveList,
                        .rows = kCombinationSaveRows, .rowLook = ELook::BUTTONLISTCOMBISAVE, .rowActions = {},
                        .rowsReturn = false, .rowsByType = true, .rowPicture = {}, .listCleared = true,
                        .earlier = {426, 87, 50, 50}, .later = {426, 143, 50, 50}, .close = {426, 216, 50, 50},
                        .closeActions = kSaveEscape});
  appendStatusStrip(page, {.at = {6, 9, 420, 51}, .saveLook = ELook::BUTTONLISTCOMBISAVESHADOW,
                           .whatIsStored = {48, 11, 358, 24}, .whatModel = eCombinationPreview,
                           .whatStyle = kCombinationPictureStyle, .store = {5, 3, 40, 40}});
}

void appendPatternSavePage(const CRows& page) {
  appendListPage(page, {.list = {64, 28, 348, 230}, .catalog = ePersonalCatalog, .key = ePatternSaveList,
                        .rows = std::span(kPatternCells).subspan(1), .rowLook = ELook::BUTTONLISTSINGLESAVE,
                        .rowActions = {}, .rowsReturn = false, .rowsByType = true, .rowPicture = {},
                        .listCleared = false, .earlier = {426, 74, 50, 50}, .later = {426, 146, 50, 50},
                        .close = {426, 216, 50, 50}, .closeActions = kSaveEscape});
  appendStatusStrip(page, {.at = {64, 28, 86, 74}, .saveLook = ELook::BUTTONLISTSINGLESAVESHADOW,
                           .whatIsStored = {2, 3, 47, 62}, .whatModel = eSelectedPattern,
                           .whatStyle = kPatternPictureStyle, .store = {39, 18, 35, 38}});
}

void appendPatternDeletePage(const CRows& page) {
  appendListPage(page, {.list = {54, 28, 349, 224}, .catalog = ePersonalCatalog, .key = ePatternDeleteList,
                        .rows = kPatternCells, .rowLook = ELook::BUTTONLISTSINGLE_2, .rowActions = {},
                        .rowsReturn = false, .rowsByType = false, .rowPicture = {47, 29, 31, 36},
                        .listCleared = false, .earlier = {426, 71, 50, 50}, .later = {426, 146, 50, 50},
                        .close = {426, 216, 50, 50}, .closeActions = kDeleteEscape});
  // The delete control while the delete state is 1.
  const CRows state = page.add({.kind = EWidget::eCardDeck, .x = 426, .y = 106, .width = 50, .height = 50,
                                .look = look(ELook::PLAIN), .model = eDeleteState, .options = kHolderCleared,
                                .cards = builder::kCountCards});
  state.add(picture({0, 0, 50, 50}, ELook::PLAIN));
  state.add({.kind = EWidget::ePanel, .width = 50, .height = 50, .look = look(ELook::PLAIN), .options = kHolderCleared})
      .add({.kind = EWidget::eButton, .width = 50, .height = 50, .look = look(ELook::BUTTON_DELETE),
            .actions = kRemovePattern});
}

}  // namespace
}  // namespace memorypages

bool appendMemoryPage(std::vector<builder::SWidget>& rows, std::int32_t card, std::uint8_t depth) {
  using namespace memorypages;
  const CRows page(rows, depth);
  // The page panel itself, the row before the page's own.
  builder::SWidget& panel = rows.back();
  switch (card) {
    case kCombinationEditPage:
      appendEditPage(page);
      return true;
    case kCombinationLoadPage:
      panel.actions = kLoadModeOnShow;
      appendListPage(page, {.list = {6, 8, 418, 260}, .catalog = eCombinationCatalog, .key = eCombinationLoadList,
                            .rows = kCombinationRows, .rowLook = ELook::BUTTONLISTCOMBI, .rowActions = {},
                            .rowsReturn = true, .rowsByType = true, .rowPicture = {}, .listCleared = false,
                            .earlier = {424, 80, 55, 50}, .later = {424, 140, 55, 50}, .close = {426, 216, 50, 50},
                            .closeActions = kEscape});
      return true;
    case kCombinationDeletePage:
      panel.actions = kBeginDelete;
      appendListPage(page, {.list = {6, 8, 418, 260}, .catalog = eCombinationCatalog, .key = eCombinationDeleteList,
                            .rows = kCombinationRows, .rowLook = ELook::BUTTONLISTCOMBI, .rowActions = kRemovePattern,
                            .rowsReturn = false, .rowsByType = true, .rowPicture = {374, 3, 40, 40},
                            .listCleared = false, .earlier = {424, 80, 55, 50}, .later = {424, 140, 55, 50},
                            .close = {427, 216, 50, 50}, .closeActions = kDeleteEscape});
      return true;
    case kCombinationUtilityPage:
      appendUtilityPage(page);
      return true;
    case kCombinationSavePage:
      panel.actions = kBeginSave;
      appendCombinationSavePage(page);
      return true;
    case kPatternSavePage:
      panel.actions = kBeginSave;
      appendPatternSavePage(page);
      return true;
    case kPatternDeletePage:
      panel.actions = kBeginDelete;
      appendPatternDeletePage(page);
      return true;
    default:
      return false;
  }
}

}  // namespace UICMirel1::sewing
