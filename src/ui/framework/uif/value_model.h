// Models that hold a number: a value with a default, a maximum and a minimum,
// and optionally a presentation model for each value (the entries of a list,
// the cards of a deck). Lists, decks, value buttons, bar graphs and faders
// show and change them.
//
// All numbers are 32-bit floats. `CUIFValueModel` is the base that answers 0
// for everything and ignores the setters; `CUIFDefaultValueModel` stores its
// numbers. A value model hands widgets its number through one numeric value
// provider, made on the first request and kept as long as the model lives.
#pragma once

#include "core/mmu/rc_ptr.h"
#include "ui/framework/uif/model.h"

namespace UIF {

// The number a widget prints when its model has no value text.
class IUIFNumericValueProvider : public IUIFReferenceCounted {
 public:
  virtual float getValue() = 0;
};

class CUIFValueModel : public CUIFPresentationModel {
 public:
  // Prints the display value of the model that made it. It holds no
  // reference on the model: the model holds the provider.
  class CUIFNumericValueProvider : public IUIFNumericValueProvider {
   public:
    // A missing model is an assertion failure.
    explicit CUIFNumericValueProvider(CUIFValueModel* model);
    float getValue() override { return model_->getDisplayValue(); }

   private:
    CUIFValueModel* model_;
  };

  // Presents whichever entry the value model selects at the moment it is
  // asked; without one it is pressed and not visible.
  class CUIFSelectedModel : public CUIFPresentationModel, public CUIFModelCB {
   public:
    // A missing value model is an assertion failure.
    explicit CUIFSelectedModel(CUIFValueModel* valueModel);

    IUIFBitmapProvider* getBitmapProvider() override;
    IUIFNumericValueProvider* getNumericValueProvider() override;
    IUIFTextProvider* getTextProvider() override;
    const char* getHelpPage() override;
    bool isPressed() override;
    bool isVisible() override;

    void onModelChanged() override { notifyChanged(); }

   private:
    // The answer of the entry selected now, or the fallback without one.
    template <class R, class C>
    R askEntry(R (C::*query)(), R fallback) {
      CUIFPresentationModel* const entry = valueModel_->getSelectedModel();
      return entry != nullptr ? (entry->*query)() : fallback;
    }

    CUIFObservedSource<CUIFValueModel> valueModel_;
  };

  CUIFValueModel();
  ~CUIFValueModel() override;

  // The same provider on every call.
  IUIFNumericValueProvider* getNumericValueProvider() override;

  virtual float getDefault() { return 0.0f; }
  virtual float getMax() { return 0.0f; }
  virtual float getMin() { return 0.0f; }
  // The presentation model of a value (an entry), or none.
  virtual CUIFPresentationModel* getModelForValue(float /*value*/) { return nullptr; }
  virtual float getDisplayValue() { return getValue(); }
  virtual CUIFPresentationModel* getSelectedModel() { return getModelForValue(getValue()); }
  virtual float getValue() { return 0.0f; }
  virtual void setValue(float /*value*/) {}
  virtual void setDefault(float /*value*/) {}
  virtual void setMax(float /*value*/) {}
  virtual void setMin(float /*value*/) {}

 private:
  MMU::CRcPtr<CUIFNumericValueProvider> numericValueProvider_;
};

// A value model that stores its numbers and its enabled and visible states.
// It is selected while its value differs from its default. Setters given the
// stored value do nothing, else they store it and notify; the value is not
// held within the limits.
class CUIFDefaultValueModel : public CUIFValueModel {
 public:
  float getValue() override { return value_; }
  float getDefault() override { return default_; }
  float getMax() override { return max_; }
  float getMin() override { return min_; }
  bool isEnabled() override { return enabled_; }
  bool isVisible() override { return visible_; }
  bool isSelected() override { return getDefault() != getValue(); }

  void setValue(float value) override { store(value_, value); }
  void setDefault(float value) override { store(default_, value); }
  void setMax(float value) override { store(max_, value); }
  void setMin(float value) override { store(min_, value); }
  void setEnabled(bool enabled) override { store(enabled_, enabled); }
  void setVisible(bool visible) override { store(visible_, visible); }

 private:
  template <class T>
  void store(T& field, T value) {
    if (field == value) return;
    field = value;
    notifyChanged();
  }

  float default_ = 0.0f;
  bool enabled_ = true;
  bool visible_ = true;
  float max_ = 1.0f;
  float min_ = 0.0f;
  float value_ = 0.0f;
};

}  // namespace UIF
