// The main application's reaction to the display contrast
// (`VYX_DISPLAY_CONTRAST`): each published value that has a current value
// and a default sets the kit's screen contrast to current x 100 / default
// percent (integers, truncated). A default of 0 changes nothing and says so
// in one trace line; without a screen nothing happens.
//
// Threads: the thread that makes it (the window thread) takes its messages.
#pragma once

#include <cstdint>

#include "parameters/pari/param_messages.h"

namespace UICMirel1 {

class CUIContrastWatch final : public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  CUIContrastWatch();
  void onMessage(PARI::CMsgPARParameterChanged& message) override;
  // The percentage of a current value and a default; none for a default 0.
  static bool percentOf(std::int32_t current, std::int32_t byDefault, int& percent) noexcept;
};

}  // namespace UICMirel1
