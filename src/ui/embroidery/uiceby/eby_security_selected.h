// Whether the needle and stitch plate in use suit embroidery: the status of
// the needle and stitch-plate page, selected (its warning) when they do not.
//
// It follows the published values of the stitch plate's name
// (`VYX_STITCH_PLATE_NAME`), the needle's name (`VYX_NEEDLE_NAME`) and the
// cutting tool (`EBY_USE_CUTTING_TOOL`). Embroidery takes the cut plates
// "CUT" and "STEP_CUT" with the cutting tool, and besides them the plate
// named in the embroidery screens' factory data without it. Selected when a
// plate name is published and it is none of those the tool allows; else
// selected while the needle's name differs from its default.
//
// Threads: made and read on the UI window thread, where the publications
// reach it; each one notifies its observers.
#pragma once

#include <string>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uif/presentation_models.h"

namespace UICEby {

class CUICEbyModelSecuritySelected final : public UIF::CUIFPresentationModel,
                                           public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedReceiver {
 public:
  static constexpr const char* kCutPlate = "CUT";
  static constexpr const char* kStepCutPlate = "STEP_CUT";

  // The plate embroidery takes without the cutting tool besides the cut
  // plates (empty: none).
  explicit CUICEbyModelSecuritySelected(std::string thirdPlate);

  bool isSelected() override;
  void onMessage(PARI::CMsgPARParameterChanged& /*message*/) override { notifyChanged(); }

 private:
  const std::string thirdPlate_;
};

}  // namespace UICEby
