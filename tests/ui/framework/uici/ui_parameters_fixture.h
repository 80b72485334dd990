// Test support for the UI's parameter models: a fake parameter owner on its
// own thread and the UI thread with its parameter cache.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "parameters/pari/param_ids.h"
#include "ui/framework/uici/ui_param_adapter.h"
#include "ui/framework/uici/ui_parameters.h"

namespace vyxtest {

using PARI::CParameter;
using PARI::CVariant;
using UICI::CUIParamAdapter;
using UICI::CUIParameters;

// Owns some parameters: applies change requests to TEMP within its limits
// (a step onto the value it holds) and publishes the result; saves and
// clears layers as every owner does.
class CFakeOwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver,
                         public PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender,
                         public PARI::CMsgPARSaveParameterSettings::CMsgPARSaveParameterSettingsReceiver,
                         public PARI::CMsgPARClearParameterLayer::CMsgPARClearParameterLayerReceiver {
 public:
  void own(CParameter* parameter) {
    owned_[parameter->getId()] = parameter;
    setParamFilter(parameter->getId(), true);
  }
  CParameter& get(std::int32_t id) { return *owned_.at(id); }
  void publish(std::int32_t id) { CMsgPARParameterChangedSender::send(PARI::TParameterConstPtr(owned_.at(id))); }

  void onMessage(PARI::CMsgPARChangeParameter& message) override {
    const PARI::TParameterConstPtr request = message.getParameter();
    CParameter& p = get(request->getId());
    requests.push_back(request);
    const PARI::TParameterConstPtr taken = message.resolveFor(PARI::TParameterConstPtr(&p));
    const CVariant* wanted = taken->getValue(PARI::DEFAULT, false);
    if (wanted->isBool()) p.setTempBool(wanted->getBool());
    if (wanted->isLong()) p.setTempLong(wanted->getLong());
    if (wanted->isFloat()) p.setTempFloat(wanted->getFloat());
    publish(p.getId());
  }
  void onMessage(PARI::CMsgPARSaveParameterSettings&) override {
    log.push_back("save");
    for (auto& [id, p] : owned_) {
      if (!p->hasLayerValue(PARI::TEMP)) continue;
      p->setUser(new CVariant(*p->getValue(PARI::TEMP, false)));
      p->clearTemp();
    }
  }
  void onMessage(PARI::CMsgPARClearParameterLayer& message) override {
    log.push_back("clear " + std::to_string(message.getLayer()));
    for (auto& [id, p] : owned_) {
      if (p->clearLayer(message.getLayer())) publish(id);
    }
  }

  std::vector<PARI::TParameterConstPtr> requests;
  std::vector<std::string> log;

 private:
  std::map<std::int32_t, PARI::TParameterPtr> owned_;
};

// Counts the redraws a model asks for.
class CRedraws final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

inline CParameter* floatParameter(std::int32_t id, float value, float min, float max) {
  return new CParameter(id, new CVariant(value), new CVariant(min), new CVariant(max));
}

class UIParameterRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    MSGI::startMessageDelivery();
    ui_ = &thread("WinThread", 10);
    owner_ = &thread("SEW", 12);
    fakeOwner_ = makeOn<CFakeOwner>(*owner_);
    parameters_ = makeOn<CUIParameters>(*ui_);
  }
  void TearDown() override {
    onUI([&] { parameters_.reset(); });
    onOwner([&] { fakeOwner_.reset(); });
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
  void onUI(std::function<void()> job) { ui_->run(std::move(job)); }
  void onOwner(std::function<void()> job) { owner_->run(std::move(job)); }
  // The owner takes the parameter and publishes it.
  void ownAndPublish(CParameter* parameter) {
    onOwner([&] {
      fakeOwner_->own(parameter);
      fakeOwner_->publish(parameter->getId());
    });
  }
  // The model of the id, held with one reference by the test.
  CUIParamAdapter* take(std::int32_t id) {
    CUIParamAdapter* model = nullptr;
    onUI([&] {
      model = parameters_->getParam(id);
      model->addRef();
    });
    return model;
  }
  void letGo(CUIParamAdapter* model) {
    onUI([&] { model->release(); });
  }

  CRunner* ui_ = nullptr;
  CRunner* owner_ = nullptr;
  std::unique_ptr<CFakeOwner> fakeOwner_;
  std::unique_ptr<CUIParameters> parameters_;
};

}  // namespace vyxtest
