/*
 * Mirrors one boolean parameter as a value model and tells its listeners about each accepted
 * message. Both message handlers pass through take, which stores the value and then notifies,
 * provided the model is enabled. The reference taken in create is given back in terminate, and the
 * last release ends the model's reactive side.
 */
#include "ui/util/uicutil/model_bobbin_winder_speed.h"

#include "parameters/pari/param_ids.h"

namespace UICUtil {

CUIModelBobbinWinderSpeed::CUIModelBobbinWinderSpeed()
    : UICI::IUIReactiveAndMsgHandler("CUIModelBobbinWinderSpeed"),
      parameters_(std::make_unique<UICI::CUIParameters>()) {}

CUIModelBobbinWinderSpeed::~CUIModelBobbinWinderSpeed() = default;

bool CUIModelBobbinWinderSpeed::create() {
  UIF::CUIFValueModel::addRef();
  return IUIThing::create();
}

void CUIModelBobbinWinderSpeed::terminate() {
  IUIThing::terminate();
  UIF::CUIFValueModel::release();
}

void CUIModelBobbinWinderSpeed::onLastRelease() {
  // The parameter models go first, so getParameterModels returns null from here on.
  parameters_.reset();
  IUIReactive::terminate();
}

void CUIModelBobbinWinderSpeed::activate(UICI::CUIConfirmationTokenPtr token) {
  CMsgPARParameterChangedReceiver::setParamFilter(PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, true);
  CMsgPARChangeParameterReceiver::setParamFilter(PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED, true);
  IUIThing::initialize(token);
}

void CUIModelBobbinWinderSpeed::deactivate(UICI::CUIConfirmationTokenPtr token) { IUIThing::deinitialize(token); }

void CUIModelBobbinWinderSpeed::take(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  const PARI::CVariant* value = parameter->getValue(PARI::TEMP, true);
  // Without a parameter or a value the last state stays and nobody is notified, as when a request
  // arrives before any publication.
  if (value == nullptr) return;
  // Stored before notifying, because listeners read it back through getValue.
  activated_ = value->getBool();
  UIF::CUIFValueModel::notifyChanged();
}

// A request only says that the value is about to change; what counts is the
// value last published.
void CUIModelBobbinWinderSpeed::onMessage(PARI::CMsgPARChangeParameter& /*message*/) {
  if (!enabled_) return;
  take(PARI::getLastParameterChanged(PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED));
}

void CUIModelBobbinWinderSpeed::onMessage(PARI::CMsgPARParameterChanged& message) {
  if (!enabled_) return;
  const PARI::TParameterConstPtr parameter = message.getParameter();
  if (parameter.isNull() || parameter->getId() != PARI::VYX_BOBBIN_WINDER_IS_ACTIVATED) return;
  take(parameter);
}

}  // namespace UICUtil
