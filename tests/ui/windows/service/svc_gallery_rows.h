// The service window's main menu as rows of the window builder, placed
// where the window's page puts them: for the look gallery's test and the
// looks' benchmark.
#pragma once

#include <array>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "ui/windows/builder/window_builder.h"
#include "ui/windows/service/svc_adjust_looks.h"
#include "ui/windows/service/svc_display_looks.h"
#include "ui/windows/service/svc_frame_looks.h"
#include "ui/windows/service/svc_info_looks.h"
#include "ui/windows/service/svc_menu_looks.h"
#include "ui/windows/service/svc_motor_looks.h"
#include "ui/windows/service/svc_readout_looks.h"
#include "ui/windows/service/svc_script_looks.h"
#include "ui/windows/service/svc_sensor_looks.h"
#include "ui/windows/service/svc_signal_looks.h"

namespace svcgallery {

using UICMirel1::builder::EWidget;
using UICMirel1::builder::SLook;
using UICMirel1::builder::SWidget;
using UICMirel1::service::EFrameLook;
using UICMirel1::service::frameLook;

// A look of any of the window's tables by its name.
inline const SLook& svcLook(UICMirel1::service::EFrameLook look) { return frameLook(look); }
// The enum's type picks the table, so equal numbers in two enums never clash. Each overload hands
// on the table's own reference, whose address a row then keeps.
inline const SLook& svcLook(UICMirel1::service::EMenuLook look) { return UICMirel1::service::menuLook(look); }
inline const SLook& svcLook(UICMirel1::service::EInfoLook look) { return UICMirel1::service::infoLook(look); }
inline const SLook& svcLook(UICMirel1::service::EReadoutLook look) { return UICMirel1::service::readoutLook(look); }
inline const SLook& svcLook(UICMirel1::service::EScriptLook look) { return UICMirel1::service::scriptLook(look); }
inline const SLook& svcLook(UICMirel1::service::EMotorLook look) { return UICMirel1::service::motorLook(look); }
inline const SLook& svcLook(UICMirel1::service::EDisplayLook look) { return UICMirel1::service::displayLook(look); }
inline const SLook& svcLook(UICMirel1::service::ESignalLook look) { return UICMirel1::service::signalLook(look); }
inline const SLook& svcLook(UICMirel1::service::ESensorLook look) { return UICMirel1::service::sensorLook(look); }
inline const SLook& svcLook(UICMirel1::service::EAdjustLook look) { return UICMirel1::service::adjustLook(look); }

// The row stores the look's address, not a copy, so the look must outlive every row made from it.
// Coordinates and sizes are narrowed by plain casts with no range check: x and y must fit 16 bits
// signed, w and h 16 bits unsigned.
inline SWidget svcRow(std::uint8_t depth, EWidget kind, int x, int y, int w, int h, const SLook& look) {
  // Panels and card decks are marked as containers, since rows of greater depth follow them as
  // their content; a button gets no option.
  const bool holds = kind == EWidget::ePanel || kind == EWidget::eCardDeck;
  return {.depth = depth,
          .kind = kind,
          .x = static_cast<std::int16_t>(x),
          .y = static_cast<std::int16_t>(y),
          .width = static_cast<std::uint16_t>(w),
          .height = static_cast<std::uint16_t>(h),
          .look = &look,
          .options = holds ? UICMirel1::builder::eContainer : UICMirel1::builder::eNoOption,
          .cards = kind == EWidget::eCardDeck ? UICMirel1::builder::kCountCards : 0};
}
// Takes an enumerator of any table that has an svcLook overload; another enum type fails to
// compile. The constraint leaves calls with a ready SLook to the overload above.
template <class ELook>
  requires std::is_enum_v<ELook>
SWidget svcRow(std::uint8_t depth, EWidget kind, int x, int y, int w, int h, ELook look) {
  // No recursion: svcLook returns an SLook, which is no enum, so this call resolves to the plain
  // overload.
  return svcRow(depth, kind, x, y, w, h, svcLook(look));
}

// The top panel, the outer deck and the main deck (the chapter's card on it
// follows).
inline std::vector<SWidget> svcFrameRows() {
  // Depths 0, 1 and 2 nest the three at full screen size, so a page meant for the main deck has to
  // follow at depth 3.
  return {svcRow(0, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::TOP_PANEL),
          svcRow(1, EWidget::eCardDeck, 0, 0, 480, 272, EFrameLook::PLAIN),
          svcRow(2, EWidget::eCardDeck, 0, 0, 480, 272, EFrameLook::PLAIN)};
}

// The main menu page on its card.
inline std::vector<SWidget> mainMenuRows() {
  std::vector<SWidget> rows = svcFrameRows();
  rows.push_back(svcRow(3, EWidget::ePanel, 0, 0, 480, 272, EFrameLook::PLAIN));
  rows.push_back(svcRow(4, EWidget::ePanel, 15, 3, 450, 28, EFrameLook::MENU_TITLE));
  // Only the first pair names its type; the list's element type is deduced from it, as bare braces
  // give none.
  for (const auto& [x, y] : {std::pair{18, 154}, {318, 209}, {318, 154}, {18, 209}, {168, 209}, {168, 154}}) {
    rows.push_back(svcRow(4, EWidget::eButton, x, y, 144, 53, EFrameLook::EMPTY_TILE));
  }
  // The seventh cell, (18, 154), is also the first empty tile's place, so that spot gets two
  // buttons, the chapter's row coming later.
  constexpr std::array<std::pair<int, int>, 7> kCells{{{18, 42}, {168, 42}, {318, 42}, {18, 97}, {168, 97}, {318, 97}, {18, 154}}};
  for (std::size_t i = 0; i < kCells.size(); ++i) {
    // Counts on the chapter looks being consecutive in EFrameLook: i = 3 gives CHAPTER_1 + 3 at
    // (18, 97).
    const auto look = static_cast<EFrameLook>(static_cast<int>(EFrameLook::CHAPTER_1) + static_cast<int>(i));
    rows.push_back(svcRow(4, EWidget::eButton, kCells[i].first, kCells[i].second, 144, 53, look));
  }
  return rows;
}

}  // namespace svcgallery
