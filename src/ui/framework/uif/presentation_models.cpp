/*
 * Keeps or combines the states that widgets read from a presentation model, and passes changes on
 * to observers through notifyChanged. The joined model stores no states: it asks its two sources
 * again at each call.
 */
#include "ui/framework/uif/presentation_models.h"

namespace UIF {

void CUIFDefaultPresentationModel::store(bool& field, bool value) {
  // Setting a state again to its present value causes no notification, so observers are not
  // updated for nothing.
  if (field == value) return;
  field = value;
  notifyChanged();
}

CUIFSimpleTextPresentationModel::CUIFSimpleTextPresentationModel(const char* text, bool copy)
    : textProvider_(new CUIFSimpleTextProvider(text, copy)) {}

CUIFSimpleTextPresentationModel::~CUIFSimpleTextPresentationModel() = default;

CUIFMultipleSelectedPresentationModel::CUIFMultipleSelectedPresentationModel(CUIFPresentationModel* first,
                                                                             CUIFPresentationModel* second)
    : first_(first, this), second_(second, this) {}

bool CUIFMultipleSelectedPresentationModel::isEnabled() {
  return eitherAnswers(first_, second_, &CUIFPresentationModel::isEnabled);
}

bool CUIFMultipleSelectedPresentationModel::isSelected() {
  return eitherAnswers(first_, second_, &CUIFPresentationModel::isSelected);
}

bool CUIFMultipleSelectedPresentationModel::isVisible() {
  return eitherAnswers(first_, second_, &CUIFPresentationModel::isVisible);
}

}  // namespace UIF
