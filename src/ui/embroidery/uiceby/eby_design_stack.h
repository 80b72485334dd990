// The design list of the embroidery screens: one row per design in the hoop,
// each with its thumbnail and number, over the combined design's snapshot.
//
// Value and range. The value is the index of the selected design (−1 while
// none is). The list starts at 0 while it holds fewer than two designs; with
// two or more it starts at −1, the row of all designs framed by the hoop
// (which stands for "no single design"). Its maximum is the number of
// designs − 1 (−1 with none); its limit setters do nothing.
//
// Touching a row selects that design; touching the selected design again
// runs the pending edit action: the action the last `CActionEditDesign` run
// registered (the edit page registers the opening of its edit card when it
// is shown). There is one pending edit action for all design lists of the
// combined design, a newer registration replacing the older one.
//
// A row (`CModelDesign`) shows the design as a thumbnail fitted into the
// widget (the row −1: every design in the hoop's outline), the text i + 1
// while the list holds two or more designs, is selected while its design is
// the selected one and pressed while it is selected and carries any
// transformation (moved, turned, scaled, mirrored, or a stitch setting or
// lettering value off its default).
//
// Threads: the window thread only; selection goes to the combined design as
// a request.
#pragma once

#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_drawer.h"
#include "ui/framework/uici/ui_action.h"

namespace UICEby {

class CUICEbyModelDesignStack final : public CUICEbyCombinedDesign::CModelBase {
 public:
  // One row of the list.
  class CModelDesign final : public CUICEbyCombinedDesign::CModelBase {
   public:
    CModelDesign(CUICEbyCombinedDesign& owner, std::int32_t index);
    ~CModelDesign() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return thumbnail_->getBitmapProvider(); }
    UIF::IUIFTextProvider* getTextProvider() override;
    bool isSelected() override;
    bool isPressed() override;
    bool isVisible() override { return true; }
    std::int32_t getIndex() const noexcept { return index_; }
    // The drawer of its thumbnail.
    CUICEbyDrawer* getThumbnail() const noexcept { return thumbnail_.get(); }

   private:
    std::int32_t index_;
    MMU::CRcPtr<CUICEbyDrawer> thumbnail_;
    MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  };

  // Registers its action as the pending edit action of the design lists.
  class CActionEditDesign final : public UICI::IUIAction {
   public:
    CActionEditDesign(CUICEbyCombinedDesign& owner, UICI::IUIAction* edit) : owner_(owner), edit_(edit) {}
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUICEbyCombinedDesign& owner_;
    MMU::CRcPtr<UICI::IUIAction> edit_;
  };

  explicit CUICEbyModelDesignStack(CUICEbyCombinedDesign& owner) : CModelBase(owner) {}
  ~CUICEbyModelDesignStack() override;

  float getMin() override;
  float getMax() override;
  float getValue() override;
  // Another design: selects it; the selected one: runs the pending edit
  // action.
  void setValue(float value) override;
  UIF::CUIFPresentationModel* getModelForValue(float value) override;

  // A new action that registers the edit action (held by it) when run.
  CActionEditDesign* createActionEditDesign(UICI::IUIAction* edit) { return new CActionEditDesign(owner_, edit); }

  // Whether the design carries any transformation.
  static bool isTransformed(const SDesignView& design);

 private:
  // The rows from −1 on, made on first use.
  std::vector<MMU::CRcPtr<CModelDesign>> rows_;
};

}  // namespace UICEby
