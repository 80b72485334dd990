/*
 * Turns the chosen hoop into a hoop type, at construction and at each change of the hoop model,
 * and hands it to the combined design when it differs from the last one.
 */
#include "ui/embroidery/uiceby/eby_shown_hoop.h"

#include <cmath>

namespace UICEby {

CUICEbyShownHoop::CUICEbyShownHoop(CUICEbyModelHoop* hoop, const CUICEbyHoopTypes& types,
                                   CUICEbyCombinedDesign& designs)
    : hoop_(hoop, this), types_(types), designs_(designs) {
  onModelChanged();
}

void CUICEbyShownHoop::onModelChanged() {
  if (!hoop_) return;
  const auto chosen = static_cast<std::int32_t>(std::lround(hoop_->getValue()));
  std::int32_t type = 0;
  if (chosen != kNoHoop) {
    type = chosen == hoop_->getAttached() && hoop_->getAttachedType() > 0 ? hoop_->getAttachedType()
                                                                         : types_.typeOf(chosen);
  }
  if (type == shown_) return;
  // Stored first, so a notification arriving during setHoopType() finds the type unchanged and
  // returns.
  shown_ = type;
  designs_.setHoopType(type);
}

}  // namespace UICEby
