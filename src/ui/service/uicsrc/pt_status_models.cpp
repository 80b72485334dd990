#include "ui/service/uicsrc/pt_status_models.h"

#include "ui/service/uicsrc/uicsrc_life.h"

namespace UICSrc {

using CModel = CUICSrcModelPTStatusFactory::CUICSrcModelPTStatus;

CModel::CUICSrcModelPTStatus(std::int32_t test, bool enabled, std::int32_t status)
    : enabled_(enabled), status_(status), test_(test) {}

void CModel::update(bool enabled, std::int32_t status) {
  if (enabled == enabled_ && status == status_) return;
  enabled_ = enabled;
  status_ = status;
  notifyChanged();
}

CUICSrcModelPTStatusFactory::CUICSrcModelPTStatusFactory()
    : UICI::IUIReactiveAndMsgHandler("CUICSrcModelPTStatusFactory") {}

CUICSrcModelPTStatusFactory::~CUICSrcModelPTStatusFactory() { dropModels(); }

CModel* CUICSrcModelPTStatusFactory::enter(std::int32_t test, bool enabled, std::int32_t status) {
  auto* model = new CModel(test, enabled, status);
  model->addRef();
  models_.emplace(test, model);
  return model;
}

void CUICSrcModelPTStatusFactory::dropModels() {
  for (auto& [test, model] : models_) model->release();
  models_.clear();
}

CModel* CUICSrcModelPTStatusFactory::getModel(std::int32_t test) {
  const auto found = models_.find(test);
  if (found != models_.end()) return found->second;
  return enter(test, false, CModel::kNotYetDone);
}

void CUICSrcModelPTStatusFactory::onMsgPTStatus(MSBI::CMsgPTStatus& msg) {
  const auto found = models_.find(msg.getTest());
  if (found != models_.end()) {
    found->second->update(msg.isEnabled(), msg.getStatus());
  } else {
    (void)enter(msg.getTest(), msg.isEnabled(), msg.getStatus());
  }
}

void CUICSrcModelPTStatusFactory::activate(UICI::CUIConfirmationTokenPtr token) {
  enableMsgType(MSBI::eMsgPTStatus, true);
  token = {};
}

void CUICSrcModelPTStatusFactory::deactivate(UICI::CUIConfirmationTokenPtr token) {
  dropModels();
  token = {};
}

void CUICSrcModelPTStatusFactory::terminate() { terminateAndDelete(*this); }

}  // namespace UICSrc
