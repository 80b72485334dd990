/*
 * Answers every question about a derived model by asking its sources at the time of the call, so
 * no result is cached here and none can go stale. Each constructor hands its sources to
 * observed-source members together with this object, and a change reported by a source comes back
 * through onModelChanged and goes on to the view's own observers. The combined base joins the
 * states of two sources, while its multiplied and incremented children add the arithmetic. Sources
 * may be null except in the value-state view, so the other methods test a source before using it.
 */
#include "ui/framework/uif/derived_value_models.h"

#include "system/tcsi/assertion.h"

namespace UIF {

namespace {

constexpr const char* kValueStateSource = "uif/cuifvaluestatemodel";

// Checks both sources before either is taken: the value source first.
CUIFValueModel* checkedSources(CUIFValueModel* valueSource, CUIFPresentationModel* stateSource) {
  TCSI::assertThat(valueSource != nullptr, kValueStateSource);
  TCSI::assertThat(stateSource != nullptr, kValueStateSource);
  return valueSource;
}

}  // namespace

CUIFCombinedValueModel::CUIFCombinedValueModel(CUIFValueModel* first, CUIFValueModel* second)
    : first_(first, this), second_(second, this) {}

// The second source's bitmap is not consulted, even when the first source answers null.
IUIFBitmapProvider* CUIFCombinedValueModel::getBitmapProvider() {
  return first_ ? first_->getBitmapProvider() : nullptr;
}

bool CUIFCombinedValueModel::isPressed() {
  return eitherAnswers(first_, second_, &CUIFPresentationModel::isPressed);
}

bool CUIFCombinedValueModel::isEnabled() {
  return eitherAnswers(first_, second_, &CUIFPresentationModel::isEnabled);
}

bool CUIFCombinedValueModel::isSelected() {
  return eitherAnswers(first_, second_, &CUIFPresentationModel::isSelected);
}

// Unlike the other states, an absent first source counts as true here, so a view with no sources
// at all is visible. A hidden first source with no second one makes the view hidden.
bool CUIFCombinedValueModel::isVisible() {
  return (first_ ? first_->isVisible() : true) || (second_ && second_->isVisible());
}

CUIFMultipliedValueModel::CUIFMultipliedValueModel(CUIFValueModel* source, float factor)
    : CUIFCombinedValueModel(source, nullptr), factor_(factor) {}

CUIFMultipliedValueModel::CUIFMultipliedValueModel(CUIFValueModel* first, CUIFValueModel* second)
    : CUIFCombinedValueModel(first, second), factor_(1.0f) {}

// With a first value of 4, a factor of 2.5 and a second value of 3 the result is 10, then 30.
// Without a first source the product starts from 0.
float CUIFMultipliedValueModel::getValue() {
  float result = first_ ? first_->getValue() * factor_ : 0.0f;
  if (second_) result = second_->getValue() * result;
  return result;
}

// A factor of -2 over a source ranging from 1 to 5 takes the source's minimum, giving -2, while
// getMin takes the maximum and gives -10. A factor of 0 also lands in the swapped branch, where
// either limit gives 0.
float CUIFMultipliedValueModel::getMax() {
  float result = first_ ? (factor_ > 0.0f ? first_->getMax() : first_->getMin()) * factor_ : 0.0f;
  if (second_) result = second_->getMax() * result;
  return result;
}

float CUIFMultipliedValueModel::getMin() {
  float result = first_ ? (factor_ > 0.0f ? first_->getMin() : first_->getMax()) * factor_ : 0.0f;
  if (second_) result = second_->getMin() * result;
  return result;
}

CUIFIncrementedValueModel::CUIFIncrementedValueModel(CUIFValueModel* source, float offset)
    : CUIFCombinedValueModel(source, nullptr), offset_(offset) {}

CUIFIncrementedValueModel::CUIFIncrementedValueModel(CUIFValueModel* first, CUIFValueModel* second)
    : CUIFCombinedValueModel(first, second), offset_(0.0f) {}

// The offset counts even without a first source, unlike in the limits: with offset 3 and only a
// second source at 4 the value is 7, while getMax and getMin answer 0.
float CUIFIncrementedValueModel::getValue() {
  float result = offset_;
  if (first_) result += first_->getValue();
  if (second_) result += second_->getValue();
  return result;
}

float CUIFIncrementedValueModel::getMax() {
  if (!first_) return 0.0f;
  float result = first_->getMax() + offset_;
  if (second_) result += second_->getMax();
  return result;
}

float CUIFIncrementedValueModel::getMin() {
  if (!first_) return 0.0f;
  float result = first_->getMin() + offset_;
  if (second_) result += second_->getMin();
  return result;
}

CUIFMaxValueModel::CUIFMaxValueModel(CUIFValueModel* source, float offset)
    : offset_(offset), source_(source, this) {}

// The sum is formed in double and rounded to float once. The offset does not move the limits, so a
// source maximum of 10 with offset -1 gives the value 9 and a maximum of 10.
float CUIFMaxValueModel::getValue() {
  if (!source_) return 0.0f;
  return static_cast<float>(static_cast<double>(source_->getMax()) + static_cast<double>(offset_));
}

float CUIFMaxValueModel::getMax() { return source_ ? source_->getMax() : 0.0f; }

float CUIFMaxValueModel::getMin() { return source_ ? source_->getMin() : 0.0f; }

IUIFBitmapProvider* CUIFMaxValueModel::getBitmapProvider() {
  return source_ ? source_->getBitmapProvider() : nullptr;
}

bool CUIFMaxValueModel::isEnabled() { return source_ && source_->isEnabled(); }

bool CUIFMaxValueModel::isVisible() { return source_ && source_->isVisible(); }

CUIFSelectedValueModel::CUIFSelectedValueModel(CUIFPresentationModel* source, bool pressed)
    : pressed_(pressed), source_(source, this) {}

// The flag given at construction picks which state is read; a missing source reads as 0, the same
// as a state that is off.
float CUIFSelectedValueModel::getValue() {
  if (!source_) return 0.0f;
  return (pressed_ ? source_->isPressed() : source_->isSelected()) ? 1.0f : 0.0f;
}

IUIFBitmapProvider* CUIFSelectedValueModel::getBitmapProvider() {
  return source_ ? source_->getBitmapProvider() : nullptr;
}

IUIFTextProvider* CUIFSelectedValueModel::getTextProvider() {
  return source_ ? source_->getTextProvider() : nullptr;
}

bool CUIFSelectedValueModel::isEnabled() { return source_ && source_->isEnabled(); }

bool CUIFSelectedValueModel::isSelected() { return source_ && source_->isSelected(); }

bool CUIFSelectedValueModel::isVisible() { return source_ && source_->isVisible(); }

// The check of both pointers sits in the first initializer because valueSource_ is declared before
// stateSource_ and so is built first. The getters in the class use both sources without a null
// test and rely on it.
CUIFValueStateModel::CUIFValueStateModel(CUIFValueModel* valueSource, CUIFPresentationModel* stateSource)
    : valueSource_(checkedSources(valueSource, stateSource), this), stateSource_(stateSource, this) {}

}  // namespace UIF
