// What the pattern control and the sewing actions use of the combination
// preview: the position of the selected pattern (its value, -1 for none, and
// its maximum, the number of patterns minus 1), the all-patterns-selected
// model, removing a pattern, and the combination's image as a thumbnail.
//
// The preview implements it; the control reaches it through
// `CUICSewControl::getCombinationPreview`.
//
// Threads: the UI window thread.
#pragma once

#include <cstdint>

#include "parameters/pari/parameter.h"
#include "ui/framework/uif/value_model.h"

namespace UICSew {

class ICombinationPreview {
 public:
  virtual ~ICombinationPreview() = default;
  // The index of the selected pattern, -1 for none.
  virtual float getValue() = 0;
  // The number of patterns minus 1.
  virtual float getMax() = 0;
  // The model whose value is greater than 0 while all patterns are
  // selected; null until the preview has made it.
  virtual UIF::CUIFValueModel* getModelAllPatternsSelected() = 0;
  // Asks the sewing controller to remove the pattern at the index (-1 all).
  virtual void removePattern(std::int32_t index) = 0;
  // The combination's image as a thumbnail parameter (44) of the size,
  // turned or not, with its proportions kept or not.
  virtual PARI::TParameterPtr createCombinationViewImage(std::int32_t width, std::int32_t height, bool turned,
                                                         bool keepProportions) = 0;
};

}  // namespace UICSew
