/*
 * Supplies the lazily made number provider and the model that stands for the selected entry. The
 * latter stores no answers: each query looks up the entry for the current value and passes the
 * question on, so a changed selection shows at the next query without any update step.
 */
#include "ui/framework/uif/value_model.h"

#include "system/tcsi/assertion.h"

namespace UIF {

namespace {

// Lets the assertion run inside a constructor's initializer list, before the member is built from
// the pointer.
CUIFValueModel* required(CUIFValueModel* model, const char* source) {
  TCSI::assertThat(model != nullptr, source);
  return model;
}

}  // namespace

CUIFValueModel::CUIFNumericValueProvider::CUIFNumericValueProvider(CUIFValueModel* model)
    : model_(required(model, "uif/cuifnumericvalueprovider")) {}

CUIFValueModel::CUIFSelectedModel::CUIFSelectedModel(CUIFValueModel* valueModel)
    : valueModel_(required(valueModel, "uif/cuifselectedmodel"), this) {}

IUIFBitmapProvider* CUIFValueModel::CUIFSelectedModel::getBitmapProvider() {
  return askEntry(&CUIFModel::getBitmapProvider, static_cast<IUIFBitmapProvider*>(nullptr));
}

IUIFNumericValueProvider* CUIFValueModel::CUIFSelectedModel::getNumericValueProvider() {
  return askEntry(&CUIFModel::getNumericValueProvider, static_cast<IUIFNumericValueProvider*>(nullptr));
}

IUIFTextProvider* CUIFValueModel::CUIFSelectedModel::getTextProvider() {
  return askEntry(&CUIFModel::getTextProvider, static_cast<IUIFTextProvider*>(nullptr));
}

const char* CUIFValueModel::CUIFSelectedModel::getHelpPage() {
  return askEntry(&CUIFPresentationModel::getHelpPage, static_cast<const char*>(nullptr));
}

bool CUIFValueModel::CUIFSelectedModel::isPressed() {
  return askEntry(&CUIFPresentationModel::isPressed, true);
}

bool CUIFValueModel::CUIFSelectedModel::isVisible() {
  return askEntry(&CUIFPresentationModel::isVisible, false);
}

CUIFValueModel::CUIFValueModel() = default;

CUIFValueModel::~CUIFValueModel() = default;

IUIFNumericValueProvider* CUIFValueModel::getNumericValueProvider() {
  // The provider gets a plain pointer back to this model; a counted one would close a reference
  // cycle and neither object would be freed.
  if (numericValueProvider_.isNull()) numericValueProvider_ = new CUIFNumericValueProvider(this);
  return numericValueProvider_.get();
}

}  // namespace UIF
