// Views over other models that store no value of their own: each answer is
// computed from the sources when it is asked. A view holds and observes its
// sources and tells its own observers whenever a source changes. Views are
// read-only unless stated: their value setters are the base's and do
// nothing. An absent optional source answers the neutral values given below.
#pragma once

#include "ui/framework/uif/value_model.h"

namespace UIF {

// What the multiplied and the incremented views share: two optional value
// sources, the first one's bitmap, and states joined from both. Pressed,
// enabled and selected when either source is (an absent one counts false);
// visible when the first is (or is absent) or the second is.
class CUIFCombinedValueModel : public CUIFValueModel, public CUIFModelCB {
 public:
  IUIFBitmapProvider* getBitmapProvider() override;
  bool isPressed() override;
  bool isEnabled() override;
  bool isSelected() override;
  bool isVisible() override;

  void onModelChanged() override { notifyChanged(); }

 protected:
  CUIFCombinedValueModel(CUIFValueModel* first, CUIFValueModel* second);

  CUIFObservedSource<CUIFValueModel> first_;
  CUIFObservedSource<CUIFValueModel> second_;
};

// The first source's numbers times the factor, times the second source's.
// A negative factor swaps the limits, so the maximum stays the larger. The
// default is not scaled (0).
class CUIFMultipliedValueModel : public CUIFCombinedValueModel {
 public:
  CUIFMultipliedValueModel(CUIFValueModel* source, float factor);
  // The product of two sources (factor 1).
  CUIFMultipliedValueModel(CUIFValueModel* first, CUIFValueModel* second);

  float getValue() override;
  float getMax() override;
  float getMin() override;

 private:
  float factor_;
};

// The offset plus the sources' numbers; without the first source the limits
// are 0. The default is 0.
class CUIFIncrementedValueModel : public CUIFCombinedValueModel {
 public:
  CUIFIncrementedValueModel(CUIFValueModel* source, float offset);
  // The sum of two sources (offset 0).
  CUIFIncrementedValueModel(CUIFValueModel* first, CUIFValueModel* second);

  float getValue() override;
  float getMax() override;
  float getMin() override;

 private:
  float offset_;
};

// The source's maximum plus the offset as the value; the source's limits,
// bitmap, enabled and visible states; never pressed or selected.
class CUIFMaxValueModel : public CUIFValueModel, public CUIFModelCB {
 public:
  CUIFMaxValueModel(CUIFValueModel* source, float offset);

  float getValue() override;
  float getMax() override;
  float getMin() override;
  IUIFBitmapProvider* getBitmapProvider() override;
  bool isPressed() override { return false; }
  bool isEnabled() override;
  bool isSelected() override { return false; }
  bool isVisible() override;

  void onModelChanged() override { notifyChanged(); }

 private:
  float offset_;
  CUIFObservedSource<CUIFValueModel> source_;
};

// A state of a presentation model as a value between 0 and 1: 1 while the
// source is pressed (pressed flag set) or selected (flag clear). A deck
// shown through it shows its second card while the source is so.
class CUIFSelectedValueModel : public CUIFValueModel, public CUIFModelCB {
 public:
  CUIFSelectedValueModel(CUIFPresentationModel* source, bool pressed);

  float getValue() override;
  float getMax() override { return 1.0f; }
  float getMin() override { return 0.0f; }
  IUIFBitmapProvider* getBitmapProvider() override;
  IUIFTextProvider* getTextProvider() override;
  bool isPressed() override { return false; }
  bool isEnabled() override;
  bool isSelected() override;
  bool isVisible() override;

  void onModelChanged() override { notifyChanged(); }

 private:
  bool pressed_;
  CUIFObservedSource<CUIFPresentationModel> source_;
};

// The numbers, entries, texts, bitmap, help page and enabled state of a
// value model with the pressed, selected and visible states of another
// model. The value is passed on to the value source; default and limits
// cannot be set.
class CUIFValueStateModel : public CUIFValueModel, public CUIFModelCB {
 public:
  // Both sources are required (assertion failures, the value source first).
  CUIFValueStateModel(CUIFValueModel* valueSource, CUIFPresentationModel* stateSource);

  float getDefault() override { return valueSource_->getDefault(); }
  float getMax() override { return valueSource_->getMax(); }
  float getMin() override { return valueSource_->getMin(); }
  CUIFPresentationModel* getModelForValue(float value) override {
    return valueSource_->getModelForValue(value);
  }
  float getDisplayValue() override { return valueSource_->getDisplayValue(); }
  CUIFPresentationModel* getSelectedModel() override { return valueSource_->getSelectedModel(); }
  float getValue() override { return valueSource_->getValue(); }
  void setValue(float value) override { valueSource_->setValue(value); }
  IUIFBitmapProvider* getBitmapProvider() override { return valueSource_->getBitmapProvider(); }
  IUIFTextProvider* getTextProvider() override { return valueSource_->getTextProvider(); }
  const char* getHelpPage() override { return valueSource_->getHelpPage(); }
  bool isEnabled() override { return valueSource_->isEnabled(); }
  bool isPressed() override { return stateSource_->isPressed(); }
  bool isSelected() override { return stateSource_->isSelected(); }
  bool isVisible() override { return stateSource_->isVisible(); }

  void onModelChanged() override { notifyChanged(); }

 private:
  CUIFObservedSource<CUIFValueModel> valueSource_;
  CUIFObservedSource<CUIFPresentationModel> stateSource_;
};

}  // namespace UIF
