// The system-mode window's widget tree: a full-screen overlay with one card
// per short sub mode that has a picture of its own (the thread-cutting
// animations, the locked machine with its blinking "eco", the regulator
// foot's firmware update with its moving dot) and the machine-state pages
// (observables, all parameters, the trace tracks), each page with buttons
// back to sewing and to service. Which card shows, and when the window
// opens and closes, is its base's.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/util/uicutil/win_system_mode.h"

namespace UICMirel1 {

class CUIWinSystemMode final : public UICUtil::IUIWinSystemMode {
 public:
  // The cards of the main deck, by the sub mode that selects each, in the
  // order they are added.
  static constexpr std::int32_t kCards[] = {144, 149, 150, 156, 161, 104};
  // The machine-state pages, by position in their deck.
  enum EPage : std::int32_t { ePageObservables = 0, ePageParameters = 1, ePageTracks = 2 };
  // How many entries each page's scroll buttons move.
  static constexpr std::int32_t kObservablesStep = 6;
  static constexpr std::int32_t kParametersStep = 12;
  static constexpr std::int32_t kTracksStep = 9;
  // Timer ticks between two cards of the blinking "eco" and the moving dot.
  static constexpr std::int32_t kEcoBlinkTicks = 22;
  static constexpr std::int32_t kDotTicks = 16;

  // A new tree at every call; its caller owns it.
  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
