// The maintenance reminder's widget tree: the lubrication page (a picture,
// a blinking exclamation mark, confirm and cancel) and the service page (a
// picture, a blinking service symbol, the dealer's name and numbers, and
// cancel), chosen by the reminder's value. Its base shows it modally over
// the whole screen while a reminder is due.
//
// Threads: the screen window thread only.
#pragma once

#include <cstdint>

#include "ui/util/uicutil/win_model_windows.h"

namespace UICMirel1 {

class CUIWinMaintenance final : public UICUtil::IUIWinMaintenance {
 public:
  // The pages, by the reminder's value that shows each.
  static constexpr std::int32_t kLubricationPage = 1;
  static constexpr std::int32_t kServicePage = 2;
  // Timer ticks between the two cards of each blinker.
  static constexpr std::int32_t kExclamationTicks = 20;
  static constexpr std::int32_t kServiceTicks = 18;

  // A null model is an assertion failure.
  explicit CUIWinMaintenance(UICUtil::CUIModelMaintenance* model) : IUIWinMaintenance(model) {}

  UIF::CUIFWidget* createWidgets() override;
};

}  // namespace UICMirel1
