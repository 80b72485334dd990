/*
 * Keeps one model per parameter id in a map and feeds it with publications. getParam creates and
 * fills a model, while later messages pass through onMessage to onParameterChanged, which drops
 * repeats and ids without a model. The map holds plain pointers without a reference, so a model
 * has to report its own end through removeAdapter.
 */
#include "ui/framework/uici/ui_parameters.h"

#include "parameters/pari/param_info.h"
#include "ui/framework/uici/ui_param_adapter.h"

namespace UICI {

namespace {

// Two values of a parameter compared as its catalogue type; lists and byte
// arrays never compare equal, so every publication of them gets through.
bool sameAs(const PARI::CVariant* a, const PARI::CVariant* b, std::int32_t type) {
  if (type < PARI::eVariantBool || type > PARI::eVariantString) return false;
  return PARI::CVariant::isEqualAs(a, b, static_cast<std::uint16_t>(type));
}

bool repeats(const PARI::CParameter& held, const PARI::CParameter& next) {
  const std::int32_t type = PARI::CParamInfo::getType(next.getId());
  // Limits and default are compared along with the value, because a changed limit alone can alter
  // the model's states and its text.
  return sameAs(next.getValue(PARI::TEMP, true), held.getValue(PARI::TEMP, true), type) &&
         sameAs(next.getValue(PARI::DEFAULT, false), held.getValue(PARI::DEFAULT, false), type) &&
         sameAs(next.getMax(), held.getMax(), type) && sameAs(next.getMin(), held.getMin(), type);
}

}  // namespace

void CUIParameters::CActionSaveSettings::execute(float) { send(); }

void CUIParameters::CActionClearSettings::execute(float) { send(PARI::TEMP); }

CUIParameters::CUIParameters() = default;

CUIParameters::~CUIParameters() {
  // Models still in use elsewhere must not call removeAdapter on this object when they are
  // destroyed later.
  for (auto& [id, model] : adapters_) model->setOwner(nullptr);
  adapters_.clear();
  if (clearSettings_ != nullptr) clearSettings_->release();
  if (saveSettings_ != nullptr) saveSettings_->release();
}

CUIParamAdapter* CUIParameters::getParam(std::int32_t id) {
  if (auto found = adapters_.find(id); found != adapters_.end()) return found->second;
  auto* model = new CUIParamAdapter(id);
  model->setOwner(this);
  // Turned on before the last value is read, so that a change published in between is delivered
  // and not missed.
  setParamFilter(id, true);
  adapters_.emplace(id, model);
  model->setParameter(readParameter(id));
  return model;
}

PARI::TParameterConstPtr CUIParameters::readParameter(std::int32_t id) { return PARI::getLastParameterChanged(id); }

void CUIParameters::onParameterChanged(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  const auto found = adapters_.find(parameter->getId());
  if (found == adapters_.end()) return;
  CUIParamAdapter* const model = found->second;
  const PARI::TParameterConstPtr held = model->getParamValue();
  if (!held.isNull() && repeats(*held, *parameter)) return;
  model->setParameter(parameter);
}

void CUIParameters::onMessage(PARI::CMsgPARParameterChanged& message) { onParameterChanged(message.getParameter()); }

void CUIParameters::removeAdapter(CUIParamAdapter* model) {
  // Runs inside the model's destructor, so just the id is read. Erasing by id makes a later
  // getParam build a fresh model.
  const std::int32_t id = model->getParamId();
  setParamFilter(id, false);
  adapters_.erase(id);
}

UIF::IUIFActionCB* CUIParameters::getClearSettingsAction() {
  if (clearSettings_ == nullptr) {
    clearSettings_ = new CActionClearSettings;
    clearSettings_->addRef();
  }
  return clearSettings_;
}

UIF::IUIFActionCB* CUIParameters::getSaveSettingsAction() {
  if (saveSettings_ == nullptr) {
    saveSettings_ = new CActionSaveSettings;
    saveSettings_->addRef();
  }
  return saveSettings_;
}

}  // namespace UICI
