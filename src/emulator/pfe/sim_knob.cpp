#include "emulator/pfe/sim_knob.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/msbi/msg_types.h"
#include "emulator/pfe/sim_panel.h"

namespace PFE {

void CSimKnob::resolve() {
  encoderCode_ = readPanelCode(*this, "EncoderCode", "encoder code");
  input_ = &takeInput("Input");
}

double CSimKnob::evaluate() { return input_->getValue(); }

void CSimKnob::onFirstValue(double value) { position_ = value; }

void CSimKnob::onValueChanged(double value) {
  constexpr double kLowest = std::numeric_limits<std::int32_t>::min();
  constexpr double kHighest = std::numeric_limits<std::int32_t>::max();
  // Not a position: taken as one, every later change would be no number
  // either, and the knob would never turn again.
  if (std::isnan(value)) return;
  const double ticks = std::round(value - position_);
  position_ = value;
  if (ticks == 0.0 || std::isnan(ticks)) return;
  const auto change = static_cast<std::int32_t>(std::clamp(ticks, kLowest, kHighest));
  sendOnBus(new MSBI::CMsgSimEncoderValueChanged(encoderCode_, change));
}

}  // namespace PFE
