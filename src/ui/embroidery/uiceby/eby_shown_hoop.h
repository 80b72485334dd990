// The hoop that the embroidery screens draw and measure the designs in: it
// follows the hoop model, so that the hoop the module reports and the hoop
// the user picks both reach the drawer, the endless preview and the
// positions relative to the hoop's centre.
//
// While the chosen hoop is the attached one the module's own hoop type is
// shown (the positions of a multi-position hoop differ in type, not in the
// screens' hoop); another chosen hoop is shown as the first hoop type the
// screens' hoop-type table gives it; with no hoop chosen the combined
// design keeps its own fallback. Each change of that type is handed to the
// combined design once.
//
// Threads: the window thread, as the hoop model and the combined design.
#pragma once

#include <cstdint>

#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control_model.h"
#include "ui/embroidery/uiceby/eby_hoop_types.h"
#include "ui/framework/uif/model.h"

namespace UICEby {

class CUICEbyShownHoop final : public UIF::CUIFModelCB {
 public:
  // Shows the hoop model's hoop at once; the table and the designs outlive
  // this object.
  CUICEbyShownHoop(CUICEbyModelHoop* hoop, const CUICEbyHoopTypes& types, CUICEbyCombinedDesign& designs);
  CUICEbyShownHoop(const CUICEbyShownHoop&) = delete;
  CUICEbyShownHoop& operator=(const CUICEbyShownHoop&) = delete;
  ~CUICEbyShownHoop() override = default;

  void onModelChanged() override;
  // The hoop type last handed on, 0 for none.
  std::int32_t getShownType() const noexcept { return shown_; }

 private:
  UIF::CUIFObservedSource<CUICEbyModelHoop> hoop_;
  const CUICEbyHoopTypes& types_;
  CUICEbyCombinedDesign& designs_;
  // A new combined design shows its own fallback: nothing to hand on yet.
  std::int32_t shown_ = 0;
};

}  // namespace UICEby
