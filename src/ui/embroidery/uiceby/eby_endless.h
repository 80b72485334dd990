// Endless embroidery: copies of the selected design in a column down the
// hoop, with their count, the gap between them, the fit to the hoop, the
// markers of the design outline and the reference link point by which the
// next part is joined.
//
// The link points are the nine points of the design's outline box: 0 the
// automatic choice, 1 top left, 2 top centre, 3 top right, 4 right centre,
// 5 bottom right, 6 bottom centre, 7 bottom left, 8 left centre. The usable
// hoop is the size of the combined design's hoop.
//
// Threads: the window thread; the designs change through the combined
// design's requests.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/model.h"
#include "ui/framework/uif/value_model.h"

namespace UICEby {

class CUICEbyEndlessEby {
 public:
  static constexpr std::int32_t kLinkPoints = 9;

  // A number with limits and a default, selected while it differs from the
  // default; a value is kept within the limits.
  class CValue final : public UIF::CUIFValueModel {
   public:
    CValue(float minimum, float maximum, float byDefault);
    float getMin() override { return minimum_; }
    float getMax() override { return maximum_; }
    float getDefault() override { return default_; }
    float getValue() override { return value_; }
    bool isSelected() override { return value_ != default_; }
    void setValue(float value) override;
    void setDefault(float value) override;

   private:
    float minimum_;
    float maximum_;
    float default_;
    float value_;
  };

  // 1 only for the chosen reference link point.
  class CModelReferenceLinkPoint final : public UIF::CUIFValueModel {
   public:
    CModelReferenceLinkPoint(CUICEbyEndlessEby& owner, std::int32_t point) : owner_(owner), point_(point) {}
    float getMax() override { return 1.0F; }
    float getValue() override { return owner_.getReferenceLinkPoint() == point_ ? 1.0F : 0.0F; }

   private:
    CUICEbyEndlessEby& owner_;
    std::int32_t point_;
  };

  // The picture of the hoop with the copies, the gap and the markers: the
  // hoop's outline in grey, each copy's box in blue, each marker set a red
  // cross at its link point of every copy.
  class CModelFillHoop final : public UIF::CUIFPresentationModel, public UIF::CUIFModelCB {
   public:
    explicit CModelFillHoop(CUICEbyEndlessEby& owner);
    ~CModelFillHoop() override;
    UIF::IUIFBitmapProvider* getBitmapProvider() override { return painter_.get(); }
    void onModelChanged() override { notifyChanged(); }
    void draw(peg::PegThing* widget);

   private:
    // The models whose change changes the picture.
    std::vector<UIF::CUIFModel*> sources();

    CUICEbyEndlessEby& owner_;
    MMU::CRcPtr<UIF::IUIFBitmapProvider> painter_;
  };

  class CActionInitFillHoop final : public UICI::IUIAction {
   public:
    explicit CActionInitFillHoop(CUICEbyEndlessEby& owner) : owner_(owner) {}
    using UICI::IUIAction::execute;
    void execute(float /*value*/) override { owner_.initFillHoop(); }

   private:
    CUICEbyEndlessEby& owner_;
  };

  class CActionApplyFillHoop final : public UICI::IUIAction {
   public:
    explicit CActionApplyFillHoop(CUICEbyEndlessEby& owner) : owner_(owner) {}
    using UICI::IUIAction::execute;
    void execute(float /*value*/) override { owner_.applyFillHoop(); }

   private:
    CUICEbyEndlessEby& owner_;
  };

  class CActionSelectReferenceLinkPoint final : public UICI::IUIAction {
   public:
    CActionSelectReferenceLinkPoint(CUICEbyEndlessEby& owner, std::int32_t point) : owner_(owner), point_(point) {}
    using UICI::IUIAction::execute;
    void execute(float /*value*/) override { owner_.selectReferenceLinkPoint(point_); }

   private:
    CUICEbyEndlessEby& owner_;
    std::int32_t point_;
  };

  explicit CUICEbyEndlessEby(CUICEbyCombinedDesign& designs);
  ~CUICEbyEndlessEby();
  CUICEbyEndlessEby(const CUICEbyEndlessEby&) = delete;
  CUICEbyEndlessEby& operator=(const CUICEbyEndlessEby&) = delete;

  CValue* getModelRepeatCount() { return count_.get(); }
  CValue* getModelGap() { return gap_.get(); }
  CValue* getModelFitHoop() { return fit_.get(); }
  // A link point of 9 or more is an assertion failure (and stands for 8).
  CValue* getModelMarker(std::int32_t point);
  CModelReferenceLinkPoint* getModelReferenceLinkPoint(std::int32_t point);
  CModelFillHoop* getModelFillHoop();
  CActionInitFillHoop* createActionInitFillHoop() { return new CActionInitFillHoop(*this); }
  CActionApplyFillHoop* createActionApplyFillHoop() { return new CActionApplyFillHoop(*this); }
  CActionSelectReferenceLinkPoint* createActionSelectReferenceLinkPoint(std::int32_t point);

  // Markers back to their start, gap and fit 0, the count the hoop holds.
  // Until the user changes the count or the fill is applied, the count
  // follows the designs: a hoop or a design that reaches the snapshot after
  // the page opened counts anew.
  void initFillHoop();
  // Fits the design when asked, centres the column and adds the copies.
  void applyFillHoop();
  void selectReferenceLinkPoint(std::int32_t point);
  std::int32_t getReferenceLinkPoint() const noexcept { return reference_; }
  // The usable hoop's width and height; false without a hoop.
  bool usableHoop(std::int32_t& width, std::int32_t& height) const;
  // The link point of the rectangle (0 counts as 6).
  static void linkPointOf(const UEPI::CDesignRect& extent, std::int32_t point, std::int32_t& x, std::int32_t& y);

  CUICEbyCombinedDesign& getDesigns() noexcept { return designs_; }

 private:
  // Passes the designs' changes to followDesigns.
  class CDesignsWatch final : public UIF::CUIFModelCB {
   public:
    explicit CDesignsWatch(CUICEbyEndlessEby& owner) : owner_(owner) {}
    void onModelChanged() override { owner_.followDesigns(); }

   private:
    CUICEbyEndlessEby& owner_;
  };

  static std::int32_t checkedPoint(std::int32_t point);
  // The copies of the selected design the usable hoop holds (at least 1).
  std::int32_t countTheHoopHolds() const;
  void followDesigns();

  CUICEbyCombinedDesign& designs_;
  CDesignsWatch watch_{*this};
  // Set by the init, cleared by the apply: the count still follows.
  bool following_ = false;
  MMU::CRcPtr<CValue> count_;
  MMU::CRcPtr<CValue> gap_;
  MMU::CRcPtr<CValue> fit_;
  std::array<MMU::CRcPtr<CValue>, kLinkPoints> markers_;
  std::array<MMU::CRcPtr<CModelReferenceLinkPoint>, kLinkPoints> references_;
  MMU::CRcPtr<CModelFillHoop> fillHoop_;
  std::int32_t reference_ = 0;
};

}  // namespace UICEby
