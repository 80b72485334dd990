// The way the service window's builder appends its rows: the builder's row
// writer with the window's words for them (`CRows`), the looks of the
// window's look tables by their enumerators, the dressers by name, and the
// controls that show a menu card or ask for Idle on showing. The frame
// (svc_frame.cpp) and the page builders of the groups use them alike.
//
// Threads: none; the rows are made on the screen window thread.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ui/windows/builder/row_writer.h"
#include "ui/windows/builder/window_builder.h"
#include "ui/windows/service/svc_adjust_looks.h"
#include "ui/windows/service/svc_frame.h"
#include "ui/windows/service/svc_frame_looks.h"
#include "ui/windows/service/svc_info_looks.h"
#include "ui/windows/service/svc_menu_looks.h"
#include "ui/windows/service/svc_parts.h"
#include "ui/windows/service/svc_readout_looks.h"
#include "ui/windows/service/svc_script_looks.h"

namespace UICMirel1::service {

inline const builder::SLook* look(EFrameLook which) { return &frameLook(which); }
inline const builder::SLook* look(EMenuLook which) { return &menuLook(which); }
inline const builder::SLook* look(EInfoLook which) { return &infoLook(which); }
inline const builder::SLook* look(EScriptLook which) { return &scriptLook(which); }
inline const builder::SLook* look(EAdjustLook which) { return &adjustLook(which); }
inline const builder::SLook* look(EReadoutLook which) { return &readoutLook(which); }

// A dresser of the test pages by its name; a name the table lacks is an
// assertion failure.
const builder::SLook* dresser(std::string_view name);

// A control that shows a card of the menu deck.
constexpr builder::SShows menuCard(std::int32_t card) { return {eMenuDeck, card}; }
// A card that asks the machine for Idle each time it shows.
inline constexpr std::array<builder::SAction, 1> kShowsIdle{{{builder::EOn::eShow, eToIdle}}};
// The answers of a test page: OK confirms (and saves the changes), ESC
// cancels (and drops them).
inline constexpr std::array<builder::SAction, 1> kConfirms{{{builder::EOn::eClick, eConfirmOk}}};
inline constexpr std::array<builder::SAction, 2> kConfirmsAndSaves{
    {{builder::EOn::eClick, eConfirmOk}, {builder::EOn::eClick, eApplyAndSave}}};
inline constexpr std::array<builder::SAction, 1> kCancels{{{builder::EOn::eClick, eConfirmCancel}}};
inline constexpr std::array<builder::SAction, 2> kCancelsAndDrops{
    {{builder::EOn::eClick, eConfirmCancel}, {builder::EOn::eClick, eDiscardChanges}}};

// The window's row writer, with its words for a panel, a full card, a deck
// on its card index and the buttons every page has.
class CRows : public builder::CRowWriter<CRows> {
 public:
  using CRowWriter::CRowWriter;

  CRows panel(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, const builder::SLook* which,
              std::span<const builder::SAction> actions = {}) const {
    return add({.kind = builder::EWidget::ePanel, .x = x, .y = y, .width = w, .height = h, .look = which,
                .options = builder::eContainer, .actions = actions});
  }
  // A full card of the screen.
  CRows card(const builder::SLook* which = look(EFrameLook::PLAIN),
             std::span<const builder::SAction> actions = {}) const {
    return panel(0, 0, 480, 272, which, actions);
  }
  // A deck on its own card index, its cards counted from its rows.
  CRows deck(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, std::int32_t key,
             const builder::SLook* which = look(EFrameLook::PLAIN)) const {
    return add({.kind = builder::EWidget::eCardDeck, .x = x, .y = y, .width = w, .height = h, .look = which,
                .options = builder::eContainer, .cards = builder::kCountCards, .key = key});
  }
  void button(std::int16_t x, std::int16_t y, std::uint16_t w, std::uint16_t h, const builder::SLook* which,
              builder::SShows shows = {}, std::int32_t action = builder::kOwn) const {
    (void)add({.kind = builder::EWidget::eButton, .x = x, .y = y, .width = w, .height = h, .look = which,
               .action = action, .shows = shows});
  }
  // An escape button of the standard size and place.
  void escape(builder::SShows back, EFrameLook which = EFrameLook::ESCAPE, std::int16_t y = 228) const {
    button(410, y, 60, 41, look(which), back);
  }
  // The page buttons of a deck, repeating while held.
  void pageButtons(std::int16_t previousX, std::int16_t y, std::int32_t previousKey, std::int32_t nextKey) const {
    (void)add({.kind = builder::EWidget::eButton, .x = previousX, .y = y, .width = 60, .height = 41,
               .look = look(EFrameLook::PREVIOUS_PAGE), .options = builder::eRepeat, .key = previousKey});
    (void)add({.kind = builder::EWidget::eButton, .x = 252, .y = y, .width = 60, .height = 41,
               .look = look(EFrameLook::NEXT_PAGE), .options = builder::eRepeat, .key = nextKey});
  }
};

}  // namespace UICMirel1::service
