// The value model through which a widget shows and changes one machine
// parameter. It reads its value, default and limits from the parameter's
// last publication; setting its value asks the parameter's owner for the
// change, and the model changes only when the owner publishes the new
// value. Its presentation states and its text follow per-parameter rules,
// one table of the parameters that depart from the common ones (read by id):
// selected marks a setting that differs from its default, and the text shows
// the value in the unit the machine shows.
//
// Terms: the value is the TEMP layer with inheritance (TEMP, else USER,
// else DEFAULT); numeric means a long, float or bool read as a float; two
// numbers are nearly equal when trunc(|a - b| x 10000) is 0.
//
// Threads: the screen window thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "parameters/pari/parameter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/text_provider.h"
#include "ui/framework/uif/value_model.h"

namespace UICI {

class CUIParamAdapter : public CUIParameterCB, public UIF::CUIFValueModel {
 public:
  // The text of the model's current value, formatted again after every new
  // value.
  class CValueTextProvider final : public UIF::IUIFTextProvider {
   public:
    // The model is not held (it holds the provider) and never null.
    explicit CValueTextProvider(CUIParamAdapter* model);
    ~CValueTextProvider() override;

    const char* getText() override;
    void markStale() noexcept { stale_ = true; }

   private:
    // Formats into the buffer; answers the length the whole text needs.
    std::size_t format(char* buffer, std::size_t size);

    CUIParamAdapter* const model_;
    char* buffer_;
    std::size_t size_;
    bool stale_ = true;
  };

  // A model without value and without owner.
  explicit CUIParamAdapter(std::int32_t id);
  // Lets the text provider go and leaves the owner.
  ~CUIParamAdapter() override;

  std::int32_t getParamId() override { return id_; }
  void setParameter(const PARI::TParameterConstPtr& parameter) override;
  PARI::TParameterConstPtr getParamValue() const { return parameter_; }

  float getValue() override;
  float getDefault() override;
  float getMax() override;
  float getMin() override;
  // Asks the owner for the value, after the parameter's own rounding and
  // the model's limits; a model without owner does nothing.
  void setValue(float value) override;
  // The same as a step from `from`, the value the caller worked the new one
  // out from: an owner that holds another value by then (the pattern it
  // belongs to changed meanwhile) applies the step to its own. A bool, and
  // an angle that wraps round, go as the plain value.
  void stepValue(float from, float value);

  bool isPressed() override;
  bool isEnabled() override;
  bool isSelected() override;
  bool isVisible() override;
  UIF::IUIFTextProvider* getTextProvider() override;

 private:
  // The request of `setValue` and `stepValue` (a step when `from` is given).
  void request(float value, const float* from);
  const PARI::CVariant* value() const;
  bool hasValue() const { return value() != nullptr; }
  bool hasMax() const { return !parameter_.isNull() && !parameter_->isMaxNull(); }
  bool hasMin() const { return !parameter_.isNull() && !parameter_->isMinNull(); }
  // Another parameter's value in effect, through the owner; none without
  // an owner or a value.
  const PARI::CVariant* otherValue(std::int32_t id, PARI::TParameterConstPtr& held) const;

  const std::int32_t id_;
  PARI::TParameterConstPtr parameter_;
  CValueTextProvider* textProvider_ = nullptr;
};

}  // namespace UICI
