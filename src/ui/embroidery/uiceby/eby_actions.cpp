/*
 * Carries out the embroidery screens' actions, mostly by handing a new event to the control
 * through its static `post`, whose result is dropped, so a caller gets no word of the outcome. Two
 * actions share the skip event: one reduces its float to a whole count with `skipAmountOf`, the
 * other takes the difference between a typed stitch number and the current one. Calibration
 * bypasses the control and sends a message of its own.
 */
#include "ui/embroidery/uiceby/eby_actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "embroidery/ebyi/eby_messages.h"
#include "machine/maci/mode_msgs.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/variant.h"
#include "ui/embroidery/uiceby/eby_control.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICEby {

template <class TEvent>
void TUIActionEbyPost<TEvent>::execute(float /*value*/) {
  (void)CUICEbyControl::post(new TEvent());
}

// The template's body is defined in this file alone, so an event whose action is used elsewhere
// needs its instantiation here, or the program does not link.
template class TUIActionEbyPost<evUICEbyStitchOut>;
template class TUIActionEbyPost<evUICEbyOK>;
template class TUIActionEbyPost<evUICEbyEscape>;
template class TUIActionEbyPost<evUICEbyEditDesign>;
template class TUIActionEbyPost<evUICEbyNewDesign>;
template class TUIActionEbyPost<evUICEbySaveDesign>;
template class TUIActionEbyPost<evUICEbyDeleteDesign>;
template class TUIActionEbyPost<evUICEbyAddDesign>;
template class TUIActionEbyPost<evUICEbySelectDesignByNumber>;
template class TUIActionEbyPost<evUICEbyAdjustThreadTension>;
template class TUIActionEbyPost<evUICEbyChangeStitchSettings>;
template class TUIActionEbyPost<evUICEbyChangeThreadBrand>;
template class TUIActionEbyPost<evUICEbyCheckDesignOutline>;
template class TUIActionEbyPost<evUICEbyCheckDesignTopLeft>;
template class TUIActionEbyPost<evUICEbyCheckDesignTopRight>;
template class TUIActionEbyPost<evUICEbyCheckDesignBottomLeft>;
template class TUIActionEbyPost<evUICEbyCheckDesignBottomRight>;
template class TUIActionEbyPost<evUICEbyCheckDesignCenter>;
template class TUIActionEbyPost<evUICEbyEndlessEbyFillHoop>;
template class TUIActionEbyPost<evUICEbyMoveHoopToThreadingPosition>;
template class TUIActionEbyPost<evUICEbyUndoSkipStitches>;

std::int32_t skipAmountOf(float amount) noexcept {
  // Without this the clamp below would turn infinity, and NaN too because `fmin` ignores it, into
  // a skip of two thousand million.
  if (!std::isfinite(amount)) return 0;
  if (amount > 0.0F && amount <= 10.0F) return 1;
  if (amount < 0.0F && amount >= -10.0F) return -1;
  // Lies within the 32-bit range, so the cast stays defined. 10.5 gets this far and gives 10,
  // while 10.0 has already given 1.
  constexpr float kLimit = 2.0e9F;
  return static_cast<std::int32_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, amount))));
}

void CUIActionEbySkipStitches::execute(float value) {
  // A skip of none asks for the skip-stitches page.
  (void)CUICEbyControl::post(new evUICEbySkipStitches(skipAmountOf(value)));
}

void CUIActionEbyGoToUserStitch::execute(float /*value*/) {
  const auto preset = static_cast<std::int32_t>(control_.getStatus().stitchIndex + 1);
  const PARI::TParameterPtr number(new PARI::CParameter(PARI::VYX_FEATURE_LONG_VALUE));
  number->setTempLong(preset);
  // Held while the box is open; the unlock comes before the first return, so an escaped box
  // releases it too.
  MACI::CMsgMACLockSystemMode::CMsgMACLockSystemModeSender lock;
  (void)lock.send(true);
  const std::int32_t answer = UICUtil::IUIWinMsgBox::create(kNumberPadBox, kTitle, number, nullptr);
  (void)lock.send(false);
  if (answer != UICUtil::IUIWinMsgBox::kConfirmed) return;
  const PARI::CVariant* const entered = number->getValue(PARI::TEMP, false);
  if (entered == nullptr || !entered->isNumeric()) return;
  // The control holds the skip within the stitch-out; so is the amount
  // within its type.
  const std::int64_t amount = static_cast<std::int64_t>(entered->getLong()) - preset;
  // A posted 0 would ask for the skip-stitches page. With `stitchIndex` 119 the preset is 120:
  // entering 150 skips 30, entering 100 skips -20.
  if (amount == 0) return;
  const auto held = static_cast<std::int32_t>(std::clamp<std::int64_t>(
      amount, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
  (void)CUICEbyControl::post(new evUICEbySkipStitches(held));
}

void CUIActionEbyCalibrate::execute(float /*value*/) {
  EBYI::CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleSender sender;
  (void)sender.send();
}

}  // namespace UICEby
