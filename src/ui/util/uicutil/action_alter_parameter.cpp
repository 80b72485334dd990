#include "ui/util/uicutil/action_alter_parameter.h"

#include <cmath>

#include "parameters/pari/param_info.h"
#include "parameters/pari/variant.h"
#include "system/tcsi/assertion.h"
#include "ui/util/uicutil/win_msg_box.h"

namespace UICUtil {

namespace {
constexpr const char* kSource = "uicutil/defaultconfig/cuiactionalterparameter";

std::int32_t truncated(float value) noexcept { return static_cast<std::int32_t>(std::trunc(value)); }
}  // namespace

CUIActionAlterParameter::CUIActionAlterParameter(std::int32_t parameterId)
    : parameterId_(parameterId), useArgument_(true) {}

CUIActionAlterParameter::CUIActionAlterParameter(std::int32_t parameterId, float value)
    : parameterId_(parameterId), value_(value), useArgument_(false) {}

PARI::TParameterPtr CUIActionAlterParameter::createParameter(float value) const {
  PARI::CVariant* variant = nullptr;
  switch (PARI::CParamInfo::getType(parameterId_)) {
    case PARI::eVariantBool:
      variant = new PARI::CVariant(value > 0.0f);
      break;
    case PARI::eVariantLong:
      variant = new PARI::CVariant(truncated(value));
      break;
    case PARI::eVariantFloat:
      variant = new PARI::CVariant(value);
      break;
    default:
      TCSI::assertThat(false, kSource);
  }
  return PARI::TParameterPtr(new PARI::CParameter(parameterId_, variant));
}

bool CUIActionAlterParameter::create() {
  active_ = false;
  addRef();
  return true;
}

void CUIActionAlterParameter::initialize(UICI::CUIConfirmationTokenPtr /*token*/) { active_ = true; }

void CUIActionAlterParameter::deinitialize(UICI::CUIConfirmationTokenPtr /*token*/) { active_ = false; }

void CUIActionAlterParameter::terminate() { release(); }

void CUIActionChangeParameter::execute(float value) {
  if (!isActive()) return;
  (void)send(PARI::TParameterConstPtr(createParameter(valueFor(value))));
}

void CUIActionIncrementParameter::execute(float value) {
  if (!isActive()) return;
  sendIncrementFloat(getParameterId(), valueFor(value));
}

void CUIActionEditParameter::execute(float /*value*/) {
  if (parameterId_ == -1) return;
  IUIWinMsgBox::editAndRequest(parameterId_, *this);
}

void CUIActionAlterParameterFactory::CActionChangeParameter::execute(float /*value*/) {
  switch (PARI::CParamInfo::getType(parameterId_)) {
    case PARI::eVariantBool:
      (void)sendBool(parameterId_, value_ > 0.0f);
      break;
    case PARI::eVariantLong:
      (void)sendLong(parameterId_, truncated(value_));
      break;
    default:
      (void)sendFloat(parameterId_, value_);
  }
}

void CUIActionAlterParameterFactory::CActionIncrementParameter::execute(float /*value*/) {
  step(firstId_, firstStep_);
  step(secondId_, secondStep_);
}

void CUIActionAlterParameterFactory::CActionIncrementParameter::step(std::int32_t id, float amount) {
  if (id == -1) return;
  if (PARI::CParamInfo::getType(id) == PARI::eVariantLong) {
    sendIncrementLong(id, truncated(amount));
  } else {
    sendIncrementFloat(id, amount);
  }
}

void CUIActionAlterParameterFactory::terminate() { delete this; }

}  // namespace UICUtil
