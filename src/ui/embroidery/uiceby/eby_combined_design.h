// The embroidery screens' view of the designs in the hoop: the models and
// actions through which the windows show, select, transform and delete
// the designs, over the design manager's combined design.
//
// Threads. The object and its models live on the window thread and never
// touch the combined design: every change is posted to the embroidery
// control's thread (`CUICEbyControl::post`), where the design side
// (design_side.h) does it and publishes a snapshot of the designs back to
// this object's thread. There the snapshot replaces the last one and the
// models notify. Until the answer comes, the models show the last snapshot.
//
// Transformation models. A model of a kind is immediate or deferred.
// Immediate models read the selected design's value and set it at once.
// Deferred models of one kind share one pending value, taken from the
// design when a model of the kind is made and whenever the design's value
// of the kind changes, except while an apply runs: from the apply until the
// control has answered its last request, a snapshot leaves the pending
// values as they are, so the user's values are not overwritten by a change
// of the design reported meanwhile. The apply's answer then takes them all
// from the design again.
//
// Ownership. The sub-application owns the object and keeps it until the
// windows that use its models are gone; the models (reference counted, in
// widgets' hands) hold it by a plain pointer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "platform/oxf/om_reactive.h"
#include "ui/embroidery/uiceby/design_side.h"
#include "ui/embroidery/uiceby/design_snapshot.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uif/bitmap_provider.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICEby {

class CUICEbyControl;

class CUICEbyCombinedDesign : public oxf::OMReactive, public UICI::IUIBehavior {
 public:
  using TDesignJob = std::function<void(CUICEbyDesignSide&, CUICEbyControl&)>;

  // A value text that its owner rewrites.
  class CText final : public UIF::IUIFTextProvider {
   public:
    const char* getText() override { return text_.c_str(); }
    void set(std::string text) { text_ = std::move(text); }

   private:
    std::string text_;
  };

  // The base of the models: each follows the snapshot.
  class CModelBase : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
   public:
    explicit CModelBase(CUICEbyCombinedDesign& owner);
    ~CModelBase() override;
    void onModelChanged() override { notifyChanged(); }

   protected:
    CUICEbyCombinedDesign& owner_;
  };

  // 0..1, 1 while the hoop-position mode is on; 1 turns the stop-layer
  // mode off.
  class CModelHoopPosMode final : public CModelBase {
   public:
    using CModelBase::CModelBase;
    float getMax() override { return 1.0F; }
    float getValue() override;
    void setValue(float value) override;
  };

  // A text of the selected design (its width, height or stitching time).
  class CModelDesignText final : public CModelBase {
   public:
    enum EWhat { eWidth, eHeight, eStitchingTime };
    CModelDesignText(CUICEbyCombinedDesign& owner, EWhat what);
    UIF::IUIFTextProvider* getTextProvider() override;

   private:
    EWhat what_;
    MMU::CRcPtr<CText> text_;
  };

  // Enabled and visible while the selected design can be deleted.
  class CModelCanDeleteSelectedDesign final : public CModelBase {
   public:
    using CModelBase::CModelBase;
    bool isEnabled() override;
    bool isVisible() override { return isEnabled(); }
  };

  class CActionDeleteSelectedDesign final : public UICI::IUIAction {
   public:
    explicit CActionDeleteSelectedDesign(CUICEbyCombinedDesign& owner) : owner_(owner) {}
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUICEbyCombinedDesign& owner_;
  };

  // Enabled and visible while the designs have more than one stop layer.
  class CModelHasMultipleStopLayers final : public CModelBase {
   public:
    using CModelBase::CModelBase;
    bool isEnabled() override;
    bool isVisible() override { return isEnabled(); }
  };

  // 0..1, 1 in stop-layer mode; its text the number of stop layers.
  class CModelStopLayerMode final : public CModelBase {
   public:
    explicit CModelStopLayerMode(CUICEbyCombinedDesign& owner);
    float getMax() override { return 1.0F; }
    float getValue() override;
    void setValue(float value) override;
    UIF::IUIFTextProvider* getTextProvider() override;

   private:
    MMU::CRcPtr<CText> text_;
  };

  // The selected stop layer, with a colour model per layer.
  class CModelStopLayerSelector final : public CModelBase {
   public:
    // The kind of the selected stop layer (0..100).
    class CModelStopLayerType final : public CModelBase {
     public:
      using CModelBase::CModelBase;
      float getMax() override { return 100.0F; }
      float getValue() override;
    };
    // Paints the widget in the colour of one stop layer; its label is the
    // layer's number counted from 1, its text the layer's thread (number
    // and name; no number 0, and empty when the design names none).
    class CModelLayerColour final : public CModelBase {
     public:
      CModelLayerColour(CUICEbyCombinedDesign& owner, std::int32_t layer);
      ~CModelLayerColour() override;
      UIF::IUIFBitmapProvider* getBitmapProvider() override;
      UIF::IUIFTextProvider* getLabelTextProvider() override;
      UIF::IUIFTextProvider* getTextProvider() override;
      // The layer's colour, black without the layer.
      std::uint32_t getColour();

     private:
      class CPainter;
      std::int32_t layer_;
      UIF::IUIFBitmapProvider* painter_;
      MMU::CRcPtr<CText> number_;
      MMU::CRcPtr<CText> thread_;
    };

    explicit CModelStopLayerSelector(CUICEbyCombinedDesign& owner);
    ~CModelStopLayerSelector() override;
    float getMax() override;
    float getValue() override;
    void setValue(float value) override;
    UIF::IUIFTextProvider* getTextProvider() override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    CModelStopLayerType* getModelStopLayerType();

   private:
    MMU::CRcPtr<CText> text_;
    std::vector<MMU::CRcPtr<CModelLayerColour>> colours_;
    MMU::CRcPtr<CModelStopLayerType> type_;
  };

  // One transformation kind of the selected design; see the header's
  // comment for immediate and deferred models.
  class CModelDesignTransformation final : public CModelBase {
   public:
    // Applies (true) or drops (false) the pending values of all deferred
    // models, then takes them from the design again.
    class CActionApply final : public UICI::IUIAction {
     public:
      CActionApply(CUICEbyCombinedDesign& owner, bool apply) : owner_(owner), apply_(apply) {}
      using UICI::IUIAction::execute;
      void execute(float value) override;

     private:
      CUICEbyCombinedDesign& owner_;
      bool apply_;
    };

    CModelDesignTransformation(CUICEbyCombinedDesign& owner, std::int32_t kind, bool immediate);
    ~CModelDesignTransformation() override;

    float getDefault() override;
    float getMax() override;
    float getMin() override;
    float getValue() override;
    void setValue(float value) override;
    bool isEnabled() override;
    bool isSelected() override;
    UIF::IUIFTextProvider* getTextProvider() override;

    CActionApply* createActionApply(bool apply) { return new CActionApply(owner_, apply); }

    std::int32_t getKind() const noexcept { return kind_; }
    bool isImmediate() const noexcept { return immediate_; }
    bool isChanged() const noexcept { return changed_; }
    void clearChanged() noexcept { changed_ = false; }
    // Prints the value again.
    void refreshText();

   private:
    std::int32_t kind_;
    bool immediate_;
    bool changed_ = false;
    MMU::CRcPtr<CText> text_;
  };

  // Bound to the window thread (the thread its models live on) and
  // started; without one it waits for its thing's start.
  explicit CUICEbyCombinedDesign(oxf::OMThread* windowThread = nullptr);
  ~CUICEbyCombinedDesign() override;
  CUICEbyCombinedDesign(const CUICEbyCombinedDesign&) = delete;
  CUICEbyCombinedDesign& operator=(const CUICEbyCombinedDesign&) = delete;

  // ---- as a thing of the sub-application, which owns it
  using oxf::OMReactive::startBehavior;
  // Binds the object to the thread and starts it (once).
  bool startBehavior(oxf::OMThread* thread) override;
  // Follows what scripts and hosts do to the designs, and asks for the
  // first snapshot.
  void start() override;
  // Nothing: the owner deletes it.
  void terminate() override {}

  // ---- requests, answered by a snapshot
  // Applies the kind with its amounts to the selected design.
  void transform(std::int32_t kind, double amount, double second = 0.0);
  void selectDesign(std::int32_t index);
  void deleteSelectedDesign();
  void setStopLayerMode(bool on);
  void selectStopLayer(std::int32_t index);
  void setHoopPosMode(bool on);
  // The hoop type positions are measured from.
  void setHoopType(std::int32_t type);
  // Asks for a snapshot of the designs as they are.
  void refresh();
  // Any other work of the design side; false (an error line) while no
  // embroidery control runs.
  bool request(TDesignJob job);

  // ---- what the windows read
  const SDesignSnapshot& getSnapshot() const noexcept { return snapshot_; }
  // Whether the control has answered every request made.
  bool isAnswered() const noexcept { return snapshot_.answered >= requests_; }
  // Notifies once for every snapshot taken; the other models observe it.
  UIF::CUIFPresentationModel* getModelChanges() { return changes_.get(); }

  CModelHoopPosMode* getModelHoopPosMode();
  CModelDesignText* getModelDesignWidth();
  CModelDesignText* getModelDesignHeight();
  CModelDesignText* getModelStitchingTime();
  CModelCanDeleteSelectedDesign* getModelCanDeleteSelectedDesign();
  CActionDeleteSelectedDesign* getActionDeleteSelectedDesign();
  CModelHasMultipleStopLayers* getModelHasMultipleStopLayers();
  CModelStopLayerMode* getModelStopLayerMode();
  CModelStopLayerSelector* getModelStopLayerSelector();
  // A new model of the kind, kept in the list of all such models.
  CModelDesignTransformation* createModelTransformation(std::int32_t kind, bool immediate);
  // The action the design lists run when the selected design is touched
  // again: one for all of them, a newer one replacing the older (none at
  // first).
  void setPendingEditAction(UICI::IUIAction* action) { pendingEdit_ = action; }
  UICI::IUIAction* getPendingEditAction() const noexcept { return pendingEdit_.get(); }

  // The selected design's value of the kind (its default without one).
  double designValue(std::int32_t kind) const;
  // The pending value that the deferred models of the kind share.
  double pendingValue(std::int32_t kind) const { return pending_[kindIndex(kind)]; }
  bool isApplying() const noexcept { return applying_; }
  // Whether the combined design lets the kind change the selected design
  // now (not while a recalculation runs).
  bool allowsKind(std::int32_t kind) const;

  // The window thread's side of a published snapshot.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;
  // Takes the snapshot (the window thread).
  void takeSnapshot(SDesignSnapshot snapshot);

 private:
  friend class CModelDesignTransformation;

  static std::size_t kindIndex(std::int32_t kind) noexcept;
  void setPending(std::int32_t kind, double value);
  void apply(bool apply);
  // Takes the pending values of the kinds (all: every kind) from the
  // design and refreshes the texts of their models.
  void takePendingFromDesign(bool all, const SDesignSnapshot* previous);

  std::shared_ptr<CUICEbyDesignSide> side_;
  // Cuts the design side's way back to this object.
  std::function<void()> link_;
  SDesignSnapshot snapshot_;
  std::uint64_t requests_ = 0;
  std::uint64_t applyAnswer_ = 0;
  bool applying_ = false;
  std::array<double, kTransformationKinds> pending_{};
  std::vector<CModelDesignTransformation*> transformations_;
  MMU::CRcPtr<UIF::CUIFPresentationModel> changes_;
  MMU::CRcPtr<CModelHoopPosMode> hoopPosMode_;
  MMU::CRcPtr<CModelDesignText> width_;
  MMU::CRcPtr<CModelDesignText> height_;
  MMU::CRcPtr<CModelDesignText> time_;
  MMU::CRcPtr<CModelCanDeleteSelectedDesign> canDelete_;
  MMU::CRcPtr<CActionDeleteSelectedDesign> delete_;
  MMU::CRcPtr<CModelHasMultipleStopLayers> multipleLayers_;
  MMU::CRcPtr<CModelStopLayerMode> stopLayerMode_;
  MMU::CRcPtr<CModelStopLayerSelector> stopLayerSelector_;
  MMU::CRcPtr<UICI::IUIAction> pendingEdit_;
};

// Applies a transformation kind to the selected design of the combined
// design when run with an amount, then the designs are drawn anew.
class CUIActionEbyTransformDesign final : public UICI::IUIAction {
 public:
  CUIActionEbyTransformDesign(CUICEbyCombinedDesign& designs, std::int32_t kind) : designs_(designs), kind_(kind) {}
  using UICI::IUIAction::execute;
  void execute(float value) override { designs_.transform(kind_, value, 0.0); }

 private:
  CUICEbyCombinedDesign& designs_;
  std::int32_t kind_;
};

}  // namespace UICEby
