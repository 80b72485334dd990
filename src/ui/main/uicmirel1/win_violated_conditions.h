// The screen that tells the user which machine condition stands in the way
// and takes the answer: the oldest listed condition as a picture, a small
// two-picture animation or a text, a blinking exclamation mark, the hoop to
// fit for the hoop conditions, and Cancel, or OK and Cancel while a listed
// condition needs the user's confirmation.
//
// The window base opens it (a new tree each time) while the model lists
// conditions; what the tree shows follows the model from then on: both
// lists show one row at the model's first position, the oldest item, and
// the decks in those rows show the card whose value is the item's id.
//
// Threads: the screen window thread.
#pragma once

#include <array>
#include <cstdint>

#include "ui/util/uicutil/win_model_windows.h"

namespace UICMirel1 {

class CUIWinViolatedConditions final : public UICUtil::IUIWinViolatedConditions {
 public:
  // The condition items that have a card, in the order of the deck.
  static constexpr std::array<std::int32_t, 36> kCardItems = {
      23, 22, 18, 19, 20, 15, 5, 7, 14, 17, 3, 1, 33, 35, 16, 37, 29, 39,
      34, 48, 49, 50, 51, 26, 25, 24, 2, 9, 57, 6, 10, 58, 61, 59, 65, 56};
  // The items of the hoop deck.
  static constexpr std::array<std::int32_t, 4> kHoopItems = {16, 49, 50, 51};
  static constexpr const char* kMainShaftText =
      "Upper Mainshaft Position is not synchronized! Normal Operation is not possible anymore! Please contact "
      "your Dealer for further Information.";
  // The help page of the crystal fill level and the knob turn that scrolls
  // it over its whole length.
  static constexpr const char* kCrystalPage = "m22.htm";
  static constexpr float kCrystalPageAngle = 720.0f;
  // Periods in timer ticks.
  static constexpr std::int32_t kBlinkTicks = 18;
  static constexpr std::int32_t kPresserFootTicks = 16;
  static constexpr std::int32_t kFeedDogTicks = 20;
  static constexpr std::int32_t kThreadTicks = 20;

  // A null model is an assertion failure of the base.
  explicit CUIWinViolatedConditions(UICUtil::CUIModelViolatedConditions* model);

  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
