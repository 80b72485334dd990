// The actions through which a touch changes one or two machine parameters:
// set to the widget's value or to a fixed value, move by a step from the
// last published value, or edit in the parameter editor.
//
// None of them changes a value here: each sends change requests, the owner
// of the parameter applies them within its limits and publishes the value
// now in effect, which is how the screen learns of it. A value read back
// right after `execute` may still be the old one.
//
// Threads: the screen window thread (widget input).
#pragma once

#include <cstdint>

#include "parameters/pari/param_messages.h"
#include "ui/framework/uici/ui_action.h"
#include "ui/framework/uici/ui_thing.h"

namespace UICUtil {

// The base of the actions that change one parameter by a touch: inactive
// from `create` until `initialize` and again after `deinitialize`, so that a
// click on a window that is not up is ignored. `create` takes a reference to
// the action, `terminate` drops it.
class CUIActionAlterParameter : public UICI::IUIAction, public UICI::IUIThing {
 public:
  // The value comes from the execute argument.
  explicit CUIActionAlterParameter(std::int32_t parameterId);
  // The value is fixed.
  CUIActionAlterParameter(std::int32_t parameterId, float value);

  // A change request for the action's parameter: the value converted to the
  // catalogue type (bool: above 0; long: truncated toward zero; float) as
  // its DEFAULT, no limits. Any other type is an assertion failure.
  PARI::TParameterPtr createParameter(float value) const;

  bool create() override;
  void initialize(UICI::CUIConfirmationTokenPtr token) override;
  void deinitialize(UICI::CUIConfirmationTokenPtr token) override;
  bool resolveRelations() override { return true; }
  void terminate() override;

  using UICI::IUIAction::execute;

  bool isActive() const noexcept { return active_; }
  std::int32_t getParameterId() const noexcept { return parameterId_; }

 protected:
  // The argument or the fixed value.
  float valueFor(float argument) const noexcept { return useArgument_ ? argument : value_; }

 private:
  bool active_ = true;
  std::int32_t parameterId_;
  float value_ = 0.0f;
  bool useArgument_;
};

// Sets its parameter to the widget's value or to its fixed value.
class CUIActionChangeParameter : public CUIActionAlterParameter,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  using CUIActionAlterParameter::CUIActionAlterParameter;
  using CUIActionAlterParameter::execute;
  void execute(float value) override;
};

// Moves its parameter by the widget's value or by its fixed step from the
// last published value; nothing is sent while no numeric value was
// published.
class CUIActionIncrementParameter : public CUIActionAlterParameter,
                                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  using CUIActionAlterParameter::CUIActionAlterParameter;
  using CUIActionAlterParameter::execute;
  void execute(float value) override;
};

// Opens the parameter editor on the last published value of its parameter
// (an empty parameter of the id when none was published) and requests the
// edited value when the user confirms. Id -1 does nothing.
class CUIActionEditParameter : public UICI::IUIAction,
                               public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
 public:
  explicit CUIActionEditParameter(std::int32_t parameterId) : parameterId_(parameterId) {}
  using UICI::IUIAction::execute;
  void execute(float value) override;
  std::int32_t getParameterId() const noexcept { return parameterId_; }

 private:
  const std::int32_t parameterId_;
};

// Makes the plain parameter actions of the generated windows; as a thing it
// is deleted by `terminate`.
class CUIActionAlterParameterFactory : public UICI::IUIThing {
 public:
  // Sets its parameter to the fixed value in the parameter's type; an id the
  // catalogue does not hold gets a float request.
  class CActionChangeParameter : public UICI::IUIAction,
                                 public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
   public:
    CActionChangeParameter(std::int32_t parameterId, float value) : parameterId_(parameterId), value_(value) {}
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    const std::int32_t parameterId_;
    const float value_;
  };

  // Moves one or two parameters by fixed steps, the first pair first; a pair
  // whose id is -1 is skipped.
  class CActionIncrementParameter : public UICI::IUIAction,
                                    public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender {
   public:
    CActionIncrementParameter(std::int32_t firstId, float firstStep, std::int32_t secondId, float secondStep)
        : firstId_(firstId), secondId_(secondId), firstStep_(firstStep), secondStep_(secondStep) {}
    using UICI::IUIAction::execute;
    void execute(float value) override;

   private:
    void step(std::int32_t id, float amount);

    const std::int32_t firstId_;
    const std::int32_t secondId_;
    const float firstStep_;
    const float secondStep_;
  };

  // New actions, count 0.
  CActionChangeParameter* createActionChangeParameter(std::int32_t parameterId, float value) {
    return new CActionChangeParameter(parameterId, value);
  }
  CActionIncrementParameter* createActionIncrementParameter(std::int32_t firstId, float firstStep,
                                                            std::int32_t secondId, float secondStep) {
    return new CActionIncrementParameter(firstId, firstStep, secondId, secondStep);
  }

  bool resolveRelations() override { return true; }
  void terminate() override;
};

}  // namespace UICUtil
