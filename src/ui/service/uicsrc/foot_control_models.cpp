#include "ui/service/uicsrc/foot_control_models.h"

#include <utility>

#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"

namespace UICSrc {

CUICSrcFootControlBinding::CUICSrcFootControlBinding(UICI::CUIParameters* parameters, const char* source)
    : parameters_(parameters) {
  TCSI::assertThat(parameters != nullptr, source);
}

CUICSrcFootControlBinding::~CUICSrcFootControlBinding() { unbind(); }

void CUICSrcFootControlBinding::initialize(UICI::CUIConfirmationTokenPtr token) {
  if (adapter_ == nullptr) {
    adapter_ = parameters_->getParam(kPositionId);
    if (adapter_ != nullptr) {
      adapter_->addRef();
      adapter_->addCallback(this);
    }
  }
  IUIThing::initialize(std::move(token));
}

void CUICSrcFootControlBinding::deinitialize(UICI::CUIConfirmationTokenPtr token) {
  unbind();
  IUIThing::deinitialize(std::move(token));
}

void CUICSrcFootControlBinding::unbind() {
  if (adapter_ == nullptr) return;
  adapter_->removeCallback(this);
  std::exchange(adapter_, nullptr)->release();
}

CUICSrcModelFootControlPosition::CUICSrcModelFootControlPosition(UICI::CUIParameters* parameters)
    : CUICSrcFootControlBinding(parameters, "uicsrc/cuicsrcmodelfootcontrolposition") {}

bool CUICSrcModelFootControlPosition::create() {
  UIF::CUIFValueModel::addRef();
  return true;
}

void CUICSrcModelFootControlPosition::terminate() {
  unbind();
  UIF::CUIFValueModel::release();
}

float CUICSrcModelFootControlPosition::getValue() {
  const float value = adapter() != nullptr ? adapter()->getValue() : 0.0f;
  return value >= 0.0f ? value : 0.0f;
}

float CUICSrcModelFootControlPosition::getMax() { return adapter() != nullptr ? adapter()->getMax() : 0.0f; }

UIF::IUIFTextProvider* CUICSrcModelFootControlPosition::getTextProvider() {
  return adapter() != nullptr && adapter()->getValue() >= 0.0f ? adapter()->getTextProvider() : nullptr;
}

CUICSrcModelFootControlKickBack::CUICSrcModelFootControlKickBack(UICI::CUIParameters* parameters)
    : CUICSrcFootControlBinding(parameters, "uicsrc/cuicsrcmodelfootcontrolkickback") {}

bool CUICSrcModelFootControlKickBack::create() {
  UIF::CUIFPresentationModel::addRef();
  return true;
}

void CUICSrcModelFootControlKickBack::terminate() {
  unbind();
  UIF::CUIFPresentationModel::release();
}

bool CUICSrcModelFootControlKickBack::isSelected() { return adapter() != nullptr && adapter()->getValue() < 0.0f; }

}  // namespace UICSrc
