/*
 * Sets the screen contrast from a changed display parameter. The constructor narrows the messages
 * to that one parameter, `onMessage` fetches the two values and the screen, and `percentOf` does
 * the arithmetic.
 */
#include "ui/main/uicmirel1/contrast_watch.h"

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "platform/peg/peg_screen.h"
#include "platform/peg/peg_thing.h"
#include "ui/main/uicmirel1/uicmirel1_trace.h"

namespace UICMirel1 {

CUIContrastWatch::CUIContrastWatch() { setParamFilter(PARI::VYX_DISPLAY_CONTRAST, true); }

bool CUIContrastWatch::percentOf(std::int32_t current, std::int32_t byDefault, int& percent) noexcept {
  if (byDefault == 0) return false;
  // The product is formed in 64 bits because current x 100 can exceed 32 bits. 45 with a default
  // of 60 gives 75, 2 with a default of 3 gives 66, and 90 with a default of 60 gives 150, as
  // nothing limits the result to 100.
  percent = static_cast<int>(static_cast<std::int64_t>(current) * 100 / byDefault);
  return true;
}

void CUIContrastWatch::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::VYX_DISPLAY_CONTRAST) return;
  const PARI::CVariant* current = parameter->getValue(PARI::TEMP, true);
  const PARI::CVariant* byDefault = parameter->getValue(PARI::DEFAULT, false);
  peg::PegScreen* screen = peg::PegThing::screen();
  // Each null test stands before the `isLong` call on the same pointer; the order matters.
  if (current == nullptr || !current->isLong() || byDefault == nullptr || !byDefault->isLong() || screen == nullptr) {
    return;
  }
  int percent = 0;
  if (!percentOf(current->getLong(), byDefault->getLong(), percent)) {
    traceLine(TCSI::eTraceWarning, "VYX_DISPLAY_CONTRAST has the default 0: the contrast stays");
    return;
  }
  screen->setContrast(percent);
}

}  // namespace UICMirel1
