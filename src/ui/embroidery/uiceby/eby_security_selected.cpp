/*
 * Decides from published parameter values whether the needle and stitch-plate page shows its
 * warning. The constructor sets the filter for the three parameters, and a message only notifies
 * the observers; isSelected() reads the current values again each time and keeps no result. The
 * plate is judged first, and the needle counts only when the plate is allowed or has no published
 * name.
 */
#include "ui/embroidery/uiceby/eby_security_selected.h"

#include <utility>

#include "parameters/pari/param_ids.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace UICEby {
namespace {

// The published value of the id in the layer (with inheritance for TEMP),
// or none.
const PARI::CVariant* publishedValue(const PARI::TParameterConstPtr& held, std::int32_t layer) {
  if (!PARI::hasParameterValue(held, layer, layer == PARI::TEMP)) return nullptr;
  return held->getValue(layer, layer == PARI::TEMP);
}

}  // namespace

CUICEbyModelSecuritySelected::CUICEbyModelSecuritySelected(std::string thirdPlate) : thirdPlate_(std::move(thirdPlate)) {
  for (const std::int32_t id : {PARI::VYX_STITCH_PLATE_NAME, PARI::VYX_NEEDLE_NAME, PARI::EBY_USE_CUTTING_TOOL}) {
    setParamFilter(id, true);
  }
}

bool CUICEbyModelSecuritySelected::isSelected() {
  // The variant pointer comes from the held parameter, so plate has to stay in scope while name is
  // used.
  const PARI::TParameterConstPtr plate = PARI::getLastParameterChanged(PARI::VYX_STITCH_PLATE_NAME);
  const PARI::CVariant* const plateName = publishedValue(plate, PARI::TEMP);
  if (plateName != nullptr && plateName->isString() && !plateName->getString().empty()) {
    const std::string& name = plateName->getString();
    const PARI::TParameterConstPtr tool = PARI::getLastParameterChanged(PARI::EBY_USE_CUTTING_TOOL);
    // A tool value that is absent or not numeric counts as no cutting tool.
    const PARI::CVariant* const toolValue = publishedValue(tool, PARI::TEMP);
    const bool cutting = toolValue != nullptr && toolValue->isNumeric() && toolValue->getLong() != 0;
    const bool allowed =
        name == kCutPlate || name == kStepCutPlate || (!cutting && !thirdPlate_.empty() && name == thirdPlate_);
    if (!allowed) return true;
  }
  const PARI::TParameterConstPtr needle = PARI::getLastParameterChanged(PARI::VYX_NEEDLE_NAME);
  const PARI::CVariant* const current = publishedValue(needle, PARI::TEMP);
  const PARI::CVariant* const factory = publishedValue(needle, PARI::DEFAULT);
  // Without a needle name there is no warning; a name without a default to compare with does warn.
  if (current == nullptr || !current->isString()) return false;
  return factory == nullptr || !factory->isString() || current->getString() != factory->getString();
}

}  // namespace UICEby
