// The embroidery control as the windows see it: the model of the embroidery
// window's main deck (its value is the page the control's state shows), the
// stitch-out's counters and times, the skip and recalculation models, the
// design number typed on the design-by-number page and the hoop model, all
// on the window thread.
//
// Threads. The control runs on its own thread; this object listens to it
// (`CUICEbyControl::addStatusListener`) and takes each status it tells as
// an event of the window thread, where it replaces the last one and the
// models notify. Until the first status comes the page is -1 (no page).
//
// The page. Minimum 0 and maximum 2 (constants; the setters of the limits
// do nothing). The control sets the page on entering each state; the
// window's buttons set the pages 30 and 31 themselves (`setValue` stores
// any page and notifies), until the control enters its next state.
//
// The design number. The text model (`getModelText`) asks the designs'
// catalog, at every change of the typed text quietly and when the input is
// finished with the entry handed on, for the entry whose node index
// (property 195) is the number: the catalog shows its folder and selects
// it. A finished number that no entry has turns the text into "???", a
// finished hit clears it.
//
// Ownership. Counted: the sub-application holds one reference from its
// create to its end, widgets hold theirs; the nested models hold their
// owner by a plain pointer and are kept by it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "core/mmu/rc_ptr.h"
#include "platform/oxf/om_reactive.h"
#include "ui/embroidery/uiceby/eby_combined_design.h"
#include "ui/embroidery/uiceby/eby_control_status.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/value_model.h"
#include "ui/util/uicutil/model_text.h"
#include "ui/util/uicutil/storage_device_catalog.h"

namespace UICEby {

class CUICEbyControlModel;

// The hoop model: 0..5 (the setters of the limits do nothing); the value is
// the chosen hoop (3 and 4 the two large hoops; -1 none). A hoop that is
// attached is chosen; setting a value chooses that hoop. Selected while a
// hoop is attached and it is the chosen one; pressed while none is
// attached; no model per value. There is one for the process
// (`getInstance`): the embroidery control's window side feeds it, and the
// service and setup pages show the same one. Its presentation models tell
// whether each sensor of the hoop is in order and whether the free arm is
// attached.
class CUICEbyModelHoop final : public UIF::CUIFValueModel {
 public:
  // Selected while its fact of the hoop status holds.
  class CModelHoopFact final : public UIF::CUIFPresentationModel {
   public:
    CModelHoopFact(CUICEbyModelHoop& hoop, bool CUICEbyModelHoop::*fact) : hoop_(hoop), fact_(fact) {}
    bool isSelected() override { return hoop_.*fact_; }

   private:
    CUICEbyModelHoop& hoop_;
    bool CUICEbyModelHoop::*fact_;
  };

  // The process's hoop model, made on the first request and kept until the
  // process ends; no hoop chosen or attached until a status tells one.
  static CUICEbyModelHoop* getInstance();

  CUICEbyModelHoop();
  ~CUICEbyModelHoop() override;
  // Back to no hoop chosen or attached, no sensor in order and no free arm,
  // as a new control knows it; notifies when that changes anything.
  void reset();
  float getMin() override { return 0.0F; }
  float getMax() override { return 5.0F; }
  void setMin(float /*value*/) override {}
  void setMax(float /*value*/) override {}
  float getValue() override { return static_cast<float>(chosen_); }
  void setValue(float value) override;
  bool isSelected() override { return attached_ != kNoHoop && attached_ == chosen_; }
  bool isPressed() override { return attached_ == kNoHoop; }
  CModelHoopFact* getModelXSensorDetected() { return xSensor_.get(); }
  CModelHoopFact* getModelYSensorDetected() { return ySensor_.get(); }
  CModelHoopFact* getModelFreeArmAttached() { return freeArm_.get(); }

  // The control's status: the hoop attached, the free arm and the sensors.
  void takeStatus(const SEbyControlStatus& status);
  std::int32_t getAttached() const noexcept { return attached_; }
  // The module's hoop type of the attached hoop, 0 while none is attached.
  std::int32_t getAttachedType() const noexcept { return attachedType_; }

 private:
  std::int32_t chosen_ = kNoHoop;
  std::int32_t attached_ = kNoHoop;
  std::int32_t attachedType_ = 0;
  bool xSensorOk_ = false;
  bool ySensorOk_ = false;
  bool freeArmAttached_ = false;
  MMU::CRcPtr<CModelHoopFact> xSensor_;
  MMU::CRcPtr<CModelHoopFact> ySensor_;
  MMU::CRcPtr<CModelHoopFact> freeArm_;
};

class CUICEbyControlModel final : public oxf::OMReactive, public UIF::CUIFValueModel, public UICI::IUIBehavior {
 public:
  // A model that notifies with its owner.
  class CModelBase : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
   public:
    explicit CModelBase(CUICEbyControlModel& owner);
    ~CModelBase() override;
    void onModelChanged() override { notifyChanged(); }

   protected:
    CUICEbyControlModel& owner_;
  };

  // The stitches of the design (minimum 0, maximum their count) or of the
  // current layer (maximum its records); the value is the current stitch
  // counted from 1 (in the layer: its place in the layer), the text
  // "%d / %d" of value and maximum. The layer's draws its bar in the
  // layer's thread colour, once that is known (the fill of the widget's
  // selected look, which a bar graph fills its bar with).
  class CModelRemainingStitches final : public CModelBase {
   public:
    // The look of a bar graph's bar.
    static constexpr std::int32_t kBarAspect = 2;

    CModelRemainingStitches(CUICEbyControlModel& owner, bool layer);
    float getMax() override;
    float getValue() override;
    UIF::IUIFTextProvider* getTextProvider() override;
    void onDraw(UIF::CUIFWidget* widget) override;

   private:
    bool layer_;
    MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  };

  // The stitching time left of the design or of the layer: "%d min.",
  // "< 1 min." below a minute, nothing before the module told it.
  class CModelRemainingStitchingTime final : public CModelBase {
   public:
    CModelRemainingStitchingTime(CUICEbyControlModel& owner, bool layer);
    UIF::IUIFTextProvider* getTextProvider() override;

   private:
    bool layer_;
    MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  };

  // The stitches skipped (default 0), selected while not 0, its text "%d";
  // setting a value skips that many (`evUICEbySkipStitches`).
  class CModelSkipStitches final : public CModelBase {
   public:
    explicit CModelSkipStitches(CUICEbyControlModel& owner);
    float getMin() override { return -1.0e9F; }
    float getMax() override { return 1.0e9F; }
    float getValue() override { return static_cast<float>(owner_.getStatus().skipped); }
    void setValue(float value) override;
    bool isSelected() override { return owner_.getStatus().skipped != 0; }
    UIF::IUIFTextProvider* getTextProvider() override;

   private:
    MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  };

  // 0..100, the progress of the recalculation that runs (0 while none).
  class CModelRecalculateStitchesProgress final : public CModelBase {
   public:
    using CModelBase::CModelBase;
    float getMax() override { return 100.0F; }
    float getValue() override;
  };

  // The state and its page as a text, "editDesign (page 6)"; nothing
  // before the control told its first state.
  class CModelStateText final : public CModelBase {
   public:
    explicit CModelStateText(CUICEbyControlModel& owner);
    UIF::IUIFTextProvider* getTextProvider() override;

   private:
    MMU::CRcPtr<CUICEbyCombinedDesign::CText> text_;
  };

  // Shows its page: sets the control's value to its mode number when run.
  class CActionSetMode final : public UICI::IUIAction {
   public:
    CActionSetMode(CUICEbyControlModel& owner, std::int32_t mode) : owner_(owner), mode_(mode) {}
    using UICI::IUIAction::execute;
    void execute(float value) override;
    std::int32_t getMode() const noexcept { return mode_; }

   private:
    CUICEbyControlModel& owner_;
    std::int32_t mode_;
  };

  // The design number's callback: asks the catalog for the entry of the
  // number (see the top of this file).
  class CSelectDesignByNumberCB final : public UICUtil::CUIModelText::ITextCB {
   public:
    explicit CSelectDesignByNumberCB(CUICEbyControlModel& owner) : owner_(owner) {}
    // A number typed: its entry is shown and selected, not handed on.
    void onValueChanged(float value) override;
    // The input finished: the entry of a whole number is handed on and the
    // text cleared; anything else turns the text into "???", which the next
    // key replaces.
    void onTextFinished(const PARI::TParameterConstPtr& value) override;

   private:
    // The entry whose node index is the number, shown and selected (and
    // handed to the catalog's client); false when none has it.
    bool select(std::int32_t number, bool handOn);

    CUICEbyControlModel& owner_;
  };

  static constexpr float kMinimum = 0.0F;
  static constexpr float kMaximum = 2.0F;
  // The text a finished design number that no entry has turns into.
  static constexpr const char* kNoSuchDesign = "???";

  // Bound to the window thread and started; without one it waits for its
  // thing's start. The design number asks the catalog, which it holds (none:
  // every number is a miss).
  explicit CUICEbyControlModel(oxf::OMThread* windowThread = nullptr,
                               UICUtil::CUIStorageDeviceCatalog* catalog = nullptr);
  ~CUICEbyControlModel() override;
  CUICEbyControlModel(const CUICEbyControlModel&) = delete;
  CUICEbyControlModel& operator=(const CUICEbyControlModel&) = delete;

  // ---- the page
  float getMin() override { return kMinimum; }
  float getMax() override { return kMaximum; }
  void setMin(float /*value*/) override {}
  void setMax(float /*value*/) override {}
  float getValue() override { return static_cast<float>(page_); }
  void setValue(float value) override;

  // ---- as a thing of the sub-application
  using oxf::OMReactive::startBehavior;
  bool startBehavior(oxf::OMThread* thread) override;
  // Listens to the running control; an error line when none runs.
  void start() override;
  void terminate() override {}

  const SEbyControlStatus& getStatus() const noexcept { return status_; }
  // Notifies once for every status taken; the nested models observe it.
  UIF::CUIFPresentationModel* getModelChanges() { return changes_.get(); }
  CUICEbyModelHoop* getModelHoop() { return hoop_.get(); }
  CModelRemainingStitches* getModelTotalRemainingStitches();
  CModelRemainingStitches* getModelLayerRemainingStitches();
  CModelRemainingStitchingTime* getModelTotalRemainingStitchingTime();
  CModelRemainingStitchingTime* getModelLayerRemainingStitchingTime();
  CModelSkipStitches* getModelSkipStitches();
  CModelRecalculateStitchesProgress* getModelRecalculateStitchesProgress();
  CModelStateText* getModelStateText();
  // The design number, made on first use with its callback.
  UICUtil::CUIModelText* getModelText();
  // A new action that shows the page of the mode.
  CActionSetMode* createActionSetMode(std::int32_t mode) { return new CActionSetMode(*this, mode); }

  // The window thread's side of a status told.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;
  void takeStatus(const SEbyControlStatus& status);

 private:
  struct SLink {
    std::mutex lock;
    CUICEbyControlModel* owner = nullptr;
  };

  std::shared_ptr<SLink> link_;
  SEbyControlStatus status_;
  std::int32_t page_ = -1;
  MMU::CRcPtr<UIF::CUIFPresentationModel> changes_;
  MMU::CRcPtr<CUICEbyModelHoop> hoop_;
  MMU::CRcPtr<CModelRemainingStitches> total_;
  MMU::CRcPtr<CModelRemainingStitches> layer_;
  MMU::CRcPtr<CModelRemainingStitchingTime> totalTime_;
  MMU::CRcPtr<CModelRemainingStitchingTime> layerTime_;
  MMU::CRcPtr<CModelSkipStitches> skip_;
  MMU::CRcPtr<CModelRecalculateStitchesProgress> progress_;
  MMU::CRcPtr<CModelStateText> stateText_;
  MMU::CRcPtr<UICUtil::CUIStorageDeviceCatalog> catalog_;
  MMU::CRcPtr<UICUtil::CUIModelText> numberText_;
  std::unique_ptr<CSelectDesignByNumberCB> numberCB_;
};

// Whether basting stitches are added round the designs
// (`EBY_INSERT_BASTING_STITCHES`): 0..2 (default 0), the parameter's value;
// setting a whole value of the range asks the parameter's owner for it (the
// model follows the owner's publication); selected while not 0.
class CUICEbyModelAddBastingStitches final : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
 public:
  // Observes the parameter's model (none: the value stays 0).
  explicit CUICEbyModelAddBastingStitches(UICI::CUIParamAdapter* parameter) : parameter_(parameter, this) {}
  float getMin() override { return 0.0F; }
  float getMax() override { return 2.0F; }
  float getValue() override;
  void setValue(float value) override;
  bool isSelected() override { return getValue() != 0.0F; }
  void onModelChanged() override { notifyChanged(); }

 private:
  UIF::CUIFObservedSource<UICI::CUIParamAdapter> parameter_;
};

// The knobs' increments of the design edit: 0..4, the value starts at -1.
// Setting the current value again acts: 0 centres the selected design in
// the hoop, 2 turns it to the next multiple of 90 degrees, the others do
// nothing; -4 is -1 when the value is 4, else nothing; any other value is
// stored and notifies.
class CUICEbyModelIncrementKnobActions final : public UIF::CUIFValueModel {
 public:
  explicit CUICEbyModelIncrementKnobActions(CUICEbyCombinedDesign& designs) : designs_(designs) {}
  float getMin() override { return 0.0F; }
  float getMax() override { return 4.0F; }
  float getValue() override { return static_cast<float>(value_); }
  void setValue(float value) override;

 private:
  CUICEbyCombinedDesign& designs_;
  std::int32_t value_ = -1;
};

}  // namespace UICEby
