#include "ui/embroidery/uiceby/eby_actions.h"

#include <cmath>

#include "embroidery/ebyi/eby_messages.h"
#include "ui/embroidery/uiceby/eby_control.h"

namespace UICEby {

template <class TEvent>
void TUIActionEbyPost<TEvent>::execute(float /*value*/) {
  (void)CUICEbyControl::post(new TEvent());
}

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
  if (!std::isfinite(amount)) return 0;
  if (amount > 0.0F && amount <= 10.0F) return 1;
  if (amount < 0.0F && amount >= -10.0F) return -1;
  constexpr float kLimit = 2.0e9F;
  return static_cast<std::int32_t>(std::trunc(std::fmax(-kLimit, std::fmin(kLimit, amount))));
}

void CUIActionEbySkipStitches::execute(float value) {
  const std::int32_t amount = skipAmountOf(value);
  if (amount != 0) (void)CUICEbyControl::post(new evUICEbySkipStitches(amount));
}

void CUIActionEbyCalibrate::execute(float /*value*/) {
  EBYI::CMsgEBYCalibrateModule::CMsgEBYCalibrateModuleSender sender;
  (void)sender.send();
}

}  // namespace UICEby
