#include "ui/service/uicsrc/klv_direction_model.h"

#include <cmath>
#include <utility>

#include "system/tcsi/assertion.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/util/uicutil/needle.h"

namespace UICSrc {

CUICSrcModelKLVDirection::CAngleDrawer::CAngleDrawer(CUICSrcModelKLVDirection* model) : model_(model) {
  TCSI::assertThat(model != nullptr, kAssertSource);
}

void CUICSrcModelKLVDirection::CAngleDrawer::drawMissing(peg::PegThing* caller) {
  if (caller == nullptr) return;
  const int degrees = degreesOf(model_->getValue());
  UICUtil::drawNeedle(*caller, UICUtil::needleFor(caller->client(), degrees));
}

std::int16_t CUICSrcModelKLVDirection::degreesOf(float value) noexcept {
  if (!std::isfinite(value)) return 0;
  // Whole degrees toward zero, kept to the 32 bits they are counted in,
  // then their low 16 bits.
  const double whole = std::trunc(static_cast<double>(value));
  const double limited = std::fmax(-2147483648.0, std::fmin(2147483647.0, whole));
  return static_cast<std::int16_t>(static_cast<std::int32_t>(limited));
}

CUICSrcModelKLVDirection::CUICSrcModelKLVDirection(UICI::CUIParameters* parameters) : parameters_(parameters) {
  TCSI::assertThat(parameters != nullptr, kAssertSource);
}

CUICSrcModelKLVDirection::~CUICSrcModelKLVDirection() { letGo(); }

bool CUICSrcModelKLVDirection::create() {
  UIF::CUIFValueModel::addRef();
  if (adapter_ == nullptr) {
    adapter_ = parameters_->getParam(kDirectionId);
    adapter_->addRef();
    adapter_->addCallback(this);
  }
  if (drawer_.isNull()) drawer_ = new CAngleDrawer(this);
  return true;
}

void CUICSrcModelKLVDirection::terminate() {
  letGo();
  UIF::CUIFValueModel::release();
}

void CUICSrcModelKLVDirection::letGo() {
  if (adapter_ != nullptr) {
    adapter_->removeCallback(this);
    std::exchange(adapter_, nullptr)->release();
  }
  drawer_ = nullptr;
}

float CUICSrcModelKLVDirection::getMax() { return adapter_ != nullptr ? adapter_->getMax() : 0.0f; }
float CUICSrcModelKLVDirection::getMin() { return adapter_ != nullptr ? adapter_->getMin() : 0.0f; }
float CUICSrcModelKLVDirection::getValue() { return adapter_ != nullptr ? adapter_->getValue() : 0.0f; }

}  // namespace UICSrc
