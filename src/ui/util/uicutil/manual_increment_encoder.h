// The UI's side of the machine's two knobs (manual increment encoders, codes
// 1 and 2). Each knob has one encoder object that keeps a stack of bindings:
// only the top binding receives the knob's movement. A binding runs a UI
// action with the scaled movement, changes a parameter, or changes a value
// model; an empty binding makes the knob do nothing.
//
// Windows never reach the encoders: they take small actions from the knob
// action map (`CMIEMapAction`, the framework's `IMIEMapAction`) that push or
// pop a binding on the encoder of a code, and run them as their widgets are
// shown and hidden, so the knobs follow whatever window is on screen.
//
// Movement. Every encoder message becomes one knob event to the encoder's
// own statechart, while fewer than 10 of these events are alive (the others
// are dropped, so a fast knob cannot exhaust their pool). The events of a
// burst are summed and applied once, 50 ms after the last of them:
// sum x value-per-rotation / ticks-per-rotation reaches the top binding.
//
// Value per rotation of the increment bindings: the model's range swept in
// the binding's angle (range x 360 / angle), or with no angle 32 steps per
// rotation (32 without a step); a negative angle or step turns the knob's
// direction round. A parameter binding rounds to its step, carries what the
// rounding left over into the next turn, keeps within the parameter's limits
// (0 to 1 for a parameter without them, -1000 to 1000 for the two orientation
// angles, which the adapter wraps), and takes the value it last requested as
// the base of the next turn until the parameter's owner publishes a change.
// It asks as a step from that base (param_messages.h): a turn that meets a
// change of the pattern on its way changes the new pattern's value by the
// turn, instead of landing the old pattern's value plus the turn on it.
//
// Threads: the encoders, the map, the bindings and the models live on the UI
// window thread; the knob messages arrive there through the encoder's
// receiver. No locks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/mmu/rc_ptr.h"
#include "machine/miei/msg_mie_encoder_value_changed.h"
#include "parameters/pari/nullable_value.h"
#include "platform/oxf/om_timeout.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_reactive.h"
#include "ui/framework/uif/value_model.h"

namespace UICUtil {

class CUIManualIncrementEncoder : public UICI::IUIReactive,
                                  public MIEI::CMsgMIEEncoderValueChanged::CMsgMIEEncoderValueChangedReceiver {
 public:
  static constexpr const char* kAssertSource = "uicutil/defaultconfig/cuimanualincrementencoder";
  // A burst of knob movement is applied this long after its last message.
  static constexpr std::uint32_t kSettleMs = 50;
  // Steps per rotation of a binding without an angle.
  static constexpr float kStepsPerRotation = 32.0f;

  using TActionPtr = MMU::CRcPtr<UICI::IUIAction>;

  // The plain binding: runs its action (if any) with the scaled movement.
  class CActionItem {
   public:
    CActionItem(UICI::IUIAction* action, float valuePerRotation);
    virtual ~CActionItem();
    CActionItem(const CActionItem&) = delete;
    CActionItem& operator=(const CActionItem&) = delete;

    virtual void apply(float delta);
    // 0: the binding does nothing.
    float getValuePerRotation() const noexcept { return valuePerRotation_; }

   protected:
    float valuePerRotation_;
    const TActionPtr action_;
  };

  // What both increment bindings share: the angle, the direction, the step
  // and the carried remainder.
  class CIncrementItem : public CActionItem, public UIF::CUIFModelCB {
   public:
    float getRemainder() const noexcept { return remainder_; }
    float getStep() const noexcept { return step_; }

   protected:
    CIncrementItem(float rangeAngle, float step);
    // The value per rotation for the model's limits.
    void computeValuePerRotation(float min, float max);
    // `value` rounded to the step (half up, away from zero).
    float roundToStep(float value) const;

    float rangeAngle_;
    std::int32_t direction_ = 1;
    float remainder_ = 0.0f;
    float step_;
  };

  // Changes a parameter through its adapter.
  class CActionIncrementParam final : public CIncrementItem {
   public:
    // A null adapter is an assertion failure.
    CActionIncrementParam(UICI::CUIParamAdapter* adapter, float rangeAngle, float step);
    ~CActionIncrementParam() override;

    void apply(float delta) override;
    // The parameter's owner published: the next turn starts from its value.
    void onModelChanged() override;
    // The value requested last, or the published one (0 without either).
    float getCurrentValue() const;
    // Asks for the value, within the parameter's limits, as a step from
    // `from` (the current value the turn started from).
    void setTargetValue(float from, float value);
    const PARI::CNullableValue<float>& getRequestedValue() const noexcept { return requestedValue_; }

   private:
    PARI::CNullableValue<float> requestedValue_;
    const MMU::CRcPtr<UICI::CUIParamAdapter> adapter_;
  };

  // Changes a value model.
  class CActionIncrementValue final : public CIncrementItem {
   public:
    // A null model is an assertion failure.
    CActionIncrementValue(UIF::CUIFValueModel* model, float rangeAngle, float step);
    ~CActionIncrementValue() override;

    void apply(float delta) override;
    void onModelChanged() override;

   private:
    const MMU::CRcPtr<UIF::CUIFValueModel> model_;
  };

  // The knob action map: makes the actions that push and pop bindings on the
  // registered encoders.
  class CMIEMapAction final : public UICI::IUIThing, public UICI::IMIEMapAction {
   public:
    // The base of its actions: the code (its low 16 bits name the encoder)
    // and the map, looked up at every run; without such an encoder the
    // action does nothing.
    class CAction : public UICI::IUIAction {
     public:
      using UICI::IUIAction::execute;
      void execute(float value) override;

     protected:
      CAction(std::int32_t code, CMIEMapAction* map);
      virtual void executeOn(CUIManualIncrementEncoder& encoder) = 0;

     private:
      const std::int32_t code_;
      CMIEMapAction* const map_;
    };

    class CActionPushAction final : public CAction {
     public:
      CActionPushAction(std::int32_t code, CMIEMapAction* map, UICI::IUIAction* action, float valuePerRotation);

     private:
      void executeOn(CUIManualIncrementEncoder& encoder) override;
      const float valuePerRotation_;
      const TActionPtr action_;
    };

    class CActionPushNULLAction final : public CAction {
     public:
      CActionPushNULLAction(std::int32_t code, CMIEMapAction* map) : CAction(code, map) {}

     private:
      void executeOn(CUIManualIncrementEncoder& encoder) override;
    };

    class CActionPopAction final : public CAction {
     public:
      CActionPopAction(std::int32_t code, CMIEMapAction* map) : CAction(code, map) {}

     private:
      void executeOn(CUIManualIncrementEncoder& encoder) override;
    };

    class CActionPushParamAction final : public CAction {
     public:
      CActionPushParamAction(std::int32_t code, CMIEMapAction* map, UICI::CUIParamAdapter* adapter,
                             float rangeAngle, float step);

     private:
      void executeOn(CUIManualIncrementEncoder& encoder) override;
      const float rangeAngle_;
      const float step_;
      const MMU::CRcPtr<UICI::CUIParamAdapter> adapter_;
    };

    class CActionPushValueAction final : public CAction {
     public:
      CActionPushValueAction(std::int32_t code, CMIEMapAction* map, UIF::CUIFValueModel* model, float rangeAngle,
                             float step);

     private:
      void executeOn(CUIManualIncrementEncoder& encoder) override;
      const float rangeAngle_;
      const float step_;
      const MMU::CRcPtr<UIF::CUIFValueModel> model_;
    };

    // Made with `new`: its terminate deletes it.
    CMIEMapAction() = default;

    UICI::IUIAction* createPopAction(std::int32_t code) override;
    UICI::IUIAction* createPushAction(std::int32_t code, UICI::IUIAction* action, float valuePerRotation) override;
    UICI::IUIAction* createPushNULLAction(std::int32_t code) override;
    UICI::IUIAction* createPushParamAction(std::int32_t code, UICI::CUIParamAdapter* adapter, float rangeAngle,
                                           float step) override;
    UICI::IUIAction* createPushValueAction(std::int32_t code, UIF::CUIFValueModel* model, float rangeAngle,
                                           float step) override;

    // Once each; null ignored.
    void registerEncoder(CUIManualIncrementEncoder* encoder);
    void unregisterEncoder(CUIManualIncrementEncoder* encoder);
    // The first registered encoder of the code, or none.
    CUIManualIncrementEncoder* findEncoder(std::uint16_t code) const;

    // Terminates the children, then deletes the map.
    void terminate() override;

   private:
    std::vector<CUIManualIncrementEncoder*> encoders_;  // not owned
  };

  // Made on the UI window thread, whose receiver takes the knob's messages.
  explicit CUIManualIncrementEncoder(std::uint16_t encoderCode);
  ~CUIManualIncrementEncoder() override;

  std::uint16_t getEncoderCode() const noexcept { return encoderCode_; }

  // ---- the binding stack ----
  void pushAction(UICI::IUIAction* action, float valuePerRotation);
  void pushNullAction();
  // A parameter that is not a bool, long or float cannot be turned: the
  // binding is refused with a trace, and an empty one stands for it so that
  // the window's pop still takes away what it pushed.
  void pushParamAction(UICI::CUIParamAdapter* adapter, float rangeAngle, float step);
  void pushValueAction(UIF::CUIFValueModel* model, float rangeAngle, float step);
  // Deletes the top binding; nothing on an empty stack.
  void popAction();
  CActionItem* getTopAction() const noexcept { return stack_.empty() ? nullptr : stack_.back().get(); }
  std::size_t getStackSize() const noexcept { return stack_.size(); }
  void setEnabled(bool enabled) noexcept { enabled_ = enabled; }
  float getTicksPerRotation() const noexcept { return ticksPerRotation_; }

  // The summed movement reaches the top binding.
  void applyDelta(std::int32_t sum);

  // ---- UI life cycle ----
  // Subscribes to the messages of the encoder's code; unsubscribes.
  void activate(UICI::CUIConfirmationTokenPtr token) override;
  void deactivate(UICI::CUIConfirmationTokenPtr token) override;
  void startRunMode() override {}
  void terminateChildren() override {}

  void onCMsgMIEEncoderValueChanged(MIEI::CMsgMIEEncoderValueChanged& message) override;

 protected:
  oxf::TakeEventStatus handleInReady(oxf::OMEvent& ev) override;
  void enterStarted() override;
  void exitStarted() override;

 private:
  void push(std::unique_ptr<CActionItem> binding);

  std::int32_t deltaSum_ = 0;
  std::vector<std::unique_ptr<CActionItem>> stack_;
  float ticksPerRotation_ = 1.0f;
  bool enabled_ = true;
  const std::uint16_t encoderCode_;
  // Running while the movement settles (state valueChanged); null in idle.
  oxf::OMTimeoutHandle settleTimeout_;
};

}  // namespace UICUtil
