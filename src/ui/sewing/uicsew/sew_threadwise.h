// The sewing advice: the sewer picks a fabric, then one of its sewing
// techniques, and sees the technique's recommended pattern, needle, thread,
// presser foot and pressure; applying the technique selects its pattern and
// sends its settings.
//
// The object is the list of fabrics (a value model whose value is the
// selected fabric), each fabric the list of its techniques (its value is the
// one technique index of the whole advice, whichever fabric asks). The data
// comes from the persistence store when it holds the object, else from the
// file "SewThreadwise1.xml" in the data root, read on the first use of the
// fabric list; a failed read is tried again at the next use.
//
// Applying runs on the technique's timer: in combination mode it leaves
// combination mode at once, selects the pattern 600 ms later and resets the
// stitch settings and sends the parameters 600 ms after that; in single
// mode it selects the pattern at once and resets and sends 600 ms later.
// Between the reset and the parameters the timer waits 20 ms more, so the
// reset is through before the settings arrive. The pattern number (43) only
// selects the pattern; it is never sent as a change.
//
// Lifetime: reference counted. `create` takes a reference to itself and
// `terminate` gives it back; fabrics, techniques and parameter models are
// held with one reference each and go with the advice.
//
// Threads: the UI window thread; the technique timers are bound to the
// thread that opens the advice window (`resetPrepared` before each opening).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "core/msgi/timer_cb_mgr.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter_set.h"
#include "serialization/seri/complex_type.h"
#include "serialization/seri/global_factory.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"
#include "ui/framework/uif/presentation_models.h"
#include "ui/framework/uif/value_model.h"

namespace UIF {
class IUIFBitmapProvider;
class IUIFTextProvider;
}  // namespace UIF
namespace UICI {
class CUIParamAdapter;
}

namespace UICSew {

class CUICSewControl;

class CUICSewThreadwise : public SERI::IComplexType,
                          public SERI::IComplexTypeFactory,
                          public UIF::CUIFValueModel,
                          public UICI::IUIThing,
                          public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  static constexpr const char* kAssertSource = "uicsew/defaultconfig/cuicsewthreadwise";
  static constexpr const char* kFileName = "SewThreadwise1.xml";
  static constexpr const char* kFolder = "V:";
  static constexpr std::uint16_t kObjectId = 1;

  // The parameters the advice window shows.
  static constexpr std::int32_t kParamCombinationNumber = 43;
  static constexpr std::int32_t kParamFeedDogIsUp = 55;
  static constexpr std::int32_t kParamReinforcementYarn = 528;
  static constexpr std::int32_t kParamFleece = 529;
  static constexpr std::int32_t kParamThread = 530;
  static constexpr std::int32_t kParamRecommendedPresserFoot = 531;
  static constexpr std::int32_t kParamRecommendedNeedle = 538;
  static constexpr std::int32_t kParamRecommendedNeedleHelp = 539;
  static constexpr std::int32_t kParamThreadHelp = 540;
  static constexpr std::int32_t kParamRecommendedPresserFootHelp = 541;
  static constexpr std::int32_t kParamPresserFootPressure = 542;
  static constexpr std::int32_t kParamPresserFootPressureHelp = 543;
  static constexpr std::int32_t kParamReinforcementYarnHelp = 544;
  static constexpr std::int32_t kParamFleeceHelp = 545;
  // Combination mode, left before a technique is applied.
  static constexpr std::int32_t kParamModeIsCombination = 81;

  // The steps of an apply sequence, one timer tick apart.
  static constexpr std::uint32_t kApplyStepMs = 600;
  // The wait between the stitch-settings reset and the parameters.
  static constexpr std::uint32_t kResetPauseMs = 20;

  class CFabric;

  // Forwards the value model operations to its target (the selected
  // fabric); without one the range is -1 .. 0, the value 0 and setting
  // does nothing. A change of the target is passed on to its observers.
  class CProxyValueModel : public UIF::CUIFValueModel, public UIF::CUIFModelCB {
   public:
    CProxyValueModel() = default;
    ~CProxyValueModel() override;

    // Nothing for the same target; else leaves the old one and observes
    // (and holds) the new one, which may be none.
    void setTarget(UIF::CUIFValueModel* target);
    UIF::CUIFValueModel* getTarget() const noexcept { return target_.get(); }

    float getMax() override;
    float getMin() override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    float getValue() override;
    void setValue(float value) override;
    void onModelChanged() override { notifyChanged(); }

   private:
    MMU::CRcPtr<UIF::CUIFValueModel> target_;
  };

  // Applies the advice's selected technique; the value is ignored.
  class CActionApplySettings : public UICI::IUIAction {
   public:
    // A null advice asserts.
    explicit CActionApplySettings(CUICSewThreadwise* owner);
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    CUICSewThreadwise* const owner_;
  };

  // A fabric: its name, picture and help page, and the list of its
  // techniques (a value model whose value is the advice's technique index).
  class CFabric : public SERI::IComplexType, public SERI::IComplexTypeFactory, public UIF::CUIFDefaultValueModel {
   public:
    // A technique of the fabric: its name, picture and help page and its
    // parameters, and the apply sequence that selects its pattern and sends
    // them.
    class CTechnic : public SERI::IComplexType,
                     public UIF::CUIFDefaultPresentationModel,
                     public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender,
                     public MSGI::CMsgTimerReceiver {
     public:
      enum EStep : std::int32_t { eIdle = 0, eLeavingCombination = 1, eApplying = 2, eSendingParameters = 3 };

      // A null owner asserts.
      explicit CTechnic(CUICSewThreadwise* owner);
      ~CTechnic() override;

      // A picture only when the image is named and the bitmap stream
      // factory has it (asked again until it has).
      UIF::IUIFBitmapProvider* getBitmapProvider() override;
      // None when the technique has a picture, else its label.
      UIF::IUIFTextProvider* getTextProvider() override;
      const char* getHelpPage() override;

      const char* getClassName() const override { return "CTechnic"; }
      void describe(SERI::ISerContext& context) override;
      std::uint16_t getObjectId() const override { return objectId_; }
      void setObjectId(std::uint16_t id) override { objectId_ = id; }

      // Starts the apply sequence (see the file comment).
      void apply();
      void onTimeout(MSGI::CMsgTimer& message) override;
      // The technique's parameter of that id, or none.
      PARI::TParameterConstPtr getParameter(std::int32_t id) const;
      // The timer runs on the framework thread of the calling thread.
      void bindToCurrentThread();

      EStep getStep() const noexcept { return step_; }
      const std::string& getLabel() const noexcept { return label_; }
      const std::string& getImage() const noexcept { return image_; }
      const std::string& getHelp() const noexcept { return help_; }
      const PARI::CReadParamSet& getParameters() const noexcept { return parameters_; }

     private:
      void selectPattern();
      void sendParameters();

      std::string help_;
      std::string image_;
      std::string label_;
      std::uint16_t objectId_ = 0;
      PARI::CReadParamSet parameters_;
      EStep step_ = eIdle;
      CUICSewThreadwise* const owner_;
      UIF::IUIFTextProvider* textProvider_ = nullptr;
      UIF::IUIFBitmapProvider* bitmapProvider_ = nullptr;
    };

    // A null owner asserts.
    explicit CFabric(CUICSewThreadwise* owner);
    ~CFabric() override;

    // A picture whenever the image is named.
    UIF::IUIFBitmapProvider* getBitmapProvider() override;
    // The label, or an empty text when the fabric has a picture.
    UIF::IUIFTextProvider* getTextProvider() override;
    const char* getHelpPage() override;
    // Whether the fabric list reports this fabric as selected.
    bool isSelected() override;
    float getMax() override;
    float getMin() override;
    UIF::CUIFPresentationModel* getModelForValue(float value) override;
    // The advice's technique index, the same for every fabric.
    float getValue() override;
    // Selects the technique in the advice, then notifies.
    void setValue(float value) override;

    const char* getClassName() const override { return "Fabric"; }
    void describe(SERI::ISerContext& context) override;
    std::uint16_t getObjectId() const override { return objectId_; }
    void setObjectId(std::uint16_t id) override { objectId_ = id; }
    // A new technique of the advice for "CTechnic", held with one reference.
    SERI::IComplexType* create(const std::string& className) override;

    std::int32_t getTechnicCount() const noexcept { return static_cast<std::int32_t>(technics_.size()); }
    // The technique at the index, or none.
    CTechnic* getTechnic(std::int32_t index) const noexcept;
    const std::string& getLabel() const noexcept { return label_; }
    const std::string& getImage() const noexcept { return image_; }
    const std::string& getHelp() const noexcept { return help_; }

   private:
    std::string help_;
    std::string image_;
    std::string label_;
    std::uint16_t objectId_ = 0;
    std::vector<CTechnic*> technics_;
    CUICSewThreadwise* const owner_;
    UIF::IUIFTextProvider* textProvider_ = nullptr;
    UIF::IUIFBitmapProvider* bitmapProvider_ = nullptr;
  };
  using CTechnic = CFabric::CTechnic;

  // Nothing is read yet; a null control asserts.
  explicit CUICSewThreadwise(CUICSewControl* control);
  ~CUICSewThreadwise() override;

  // ---- as a UI thing ----
  // Takes a reference to itself; makes the state model and the techniques
  // proxy.
  bool create() override;
  // Lets the state model, the proxy and the self-reference go.
  void terminate() override;
  bool readConfiguration() override;

  // ---- what the advice window binds ----
  // The fabric list: this object.
  UIF::CUIFValueModel* getFabricsModel() noexcept { return this; }
  // 0 no fabric, 1 a fabric and no technique, 2 a technique selected; none
  // before `create`.
  UIF::CUIFDefaultValueModel* getStateModel() const noexcept { return stateModel_; }
  // The techniques of the selected fabric; none before `create`.
  CProxyValueModel* getTechnicsModel() const noexcept { return technicsProxy_; }
  // The model that shows the selected technique's parameter of that id
  // (nothing without a technique); one model per id for the advice's life.
  UICI::CUIParamAdapter* getParameterModel(std::int32_t id);
  // A new action bound to this advice.
  CActionApplySettings* createApplySettingsAction();
  // The selected technique of the selected fabric applies itself; nothing
  // without one.
  void applySettings();
  std::int32_t getSelectedFabric() const noexcept { return selectedFabric_; }
  std::int32_t getSelectedTechnic() const noexcept { return selectedTechnic_; }
  CUICSewControl* getControl() const noexcept { return control_; }
  // The timers are bound afresh at the next use of the fabric list, and a
  // data file that still cannot be read is reported once more.
  void resetPrepared() noexcept {
    prepared_ = false;
    loadFailureTraced_ = false;
  }

  // ---- the fabric list (each reads the data first) ----
  float getMax() override;
  float getMin() override;
  UIF::CUIFPresentationModel* getModelForValue(float value) override;
  float getValue() override;
  void setValue(float value) override;

  void selectFabric(std::int32_t index);
  void selectTechnic(std::int32_t index);
  // The fabric at the index, or none; reads nothing.
  CFabric* getFabric(std::int32_t index) const noexcept;
  std::int32_t getFabricCount() const noexcept { return static_cast<std::int32_t>(fabrics_.size()); }
  // The technique's parameter of that id in the selected fabric, or none.
  PARI::TParameterConstPtr getTechnicParameter(std::int32_t technic, std::int32_t id) const;
  // Reads the data unless read, and binds the timers unless bound.
  void ensureLoaded();
  bool isLoaded() const noexcept { return loaded_; }
  bool isPrepared() const noexcept { return prepared_; }

  // ---- serialization ----
  const char* getClassName() const override { return "SewThreadwise"; }
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return objectId_; }
  void setObjectId(std::uint16_t id) override { objectId_ = id; }
  // A new fabric for "Fabric", held with one reference.
  SERI::IComplexType* create(const std::string& className) override;

 private:
  bool loadFile();

  bool loaded_ = false;
  bool prepared_ = false;
  bool loadFailureTraced_ = false;
  std::uint16_t objectId_ = kObjectId;
  std::int32_t selectedFabric_ = -1;
  std::int32_t selectedTechnic_ = -1;
  std::vector<CFabric*> fabrics_;
  UIF::CUIFDefaultValueModel* stateModel_ = nullptr;
  CProxyValueModel* technicsProxy_ = nullptr;
  CUICSewControl* const control_;
  std::vector<UICI::CUIParamAdapter*> parameterModels_;
};

}  // namespace UICSew
