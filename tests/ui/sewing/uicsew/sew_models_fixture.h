// Test support for the sewing screen's small models: the channel runtime on
// virtual time with a screen thread "WinThread" that holds the
// sub-application's parameter registry, and an owner thread that publishes
// parameters (a value in effect, a factory value and limits, each optional)
// and sends the safety circuit's and the machine's mode messages. Every
// publication is delivered before the call returns.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "core/msgi/channel_fixture.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "ui/framework/uici/ui_parameters.h"
#include "ui/framework/uif/model.h"

namespace sewtest {

// Counts the notifications of the models it observes.
class CChanges final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

// What a publication carries; each part may be missing.
template <class T>
struct SValue {
  std::optional<T> current;
  std::optional<T> factory;
  std::optional<T> min;
  std::optional<T> max;
};

class SewModels : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    PARI::detail::forgetLastParameterValues();
    USSI::detail::resetLastValues();
    MACI::detail::resetLastSystemMode();
    ChannelRuntime::SetUp();
    MSGI::startMessageDelivery();
    ui_ = &thread("WinThread", 10);
    owner_ = &thread("Params", 12);
    owner_->run([&] { senders_ = std::make_unique<CSenders>(); });
    ui_->run([&] { registry_ = std::make_unique<UICI::CUIParameters>(); });
  }
  void TearDown() override {
    ui_->run([&] { registry_.reset(); });
    owner_->run([&] { senders_.reset(); });
    ChannelRuntime::TearDown();
    PARI::detail::forgetLastParameterValues();
    USSI::detail::resetLastValues();
    MACI::detail::resetLastSystemMode();
  }

  // What the tests do, also through helpers of their own.
 public:
  template <class F>
  void onScreen(F&& f) {
    ui_->run(std::forward<F>(f));
  }

  // A model of the sub-application, made and created on the screen thread
  // with the registry; `terminate` ends it.
  template <class M>
  M* makeThing() {
    M* made = nullptr;
    onScreen([&] {
      made = new M(registry_.get());
      (void)made->create();
    });
    return made;
  }
  template <class M>
  void terminate(M* thing) {
    onScreen([&] { thing->terminate(); });
  }

  // The value as the factory value, in effect through inheritance.
  template <class T>
  void publish(std::int32_t id, T value) {
    publish(id, SValue<T>{{}, value, {}, {}});
  }
  // A value in effect that may differ from the factory value.
  template <class T>
  void publish(std::int32_t id, T current, T factory) {
    publish(id, SValue<T>{current, factory, {}, {}});
  }
  template <class T>
  void publish(std::int32_t id, const SValue<T>& value) {
    owner_->run([&] {
      auto* parameter = new PARI::CParameter(id, variant(value.factory), variant(value.min), variant(value.max));
      if (value.current) parameter->setTemp(new PARI::CVariant(*value.current));
      (void)senders_->parameters.send(PARI::TParameterConstPtr(parameter));
    });
  }
  // A publication without any value.
  void publishEmpty(std::int32_t id) {
    owner_->run([&] { (void)senders_->parameters.send(PARI::TParameterConstPtr(new PARI::CParameter(id))); });
  }
  void sendSafetyCircuit(bool active) {
    owner_->run([&] { (void)senders_->safety.send(active); });
  }
  void sendSystemMode(std::int32_t runMode, std::int32_t subMode) {
    owner_->run([&] { (void)senders_->modes.send(runMode, subMode); });
  }
  // Some subsystem takes change requests for the id from now on.
  void ownParameter(std::int32_t id) {
    owner_->run([&] { senders_->changes.setParamFilter(id, true); });
  }

 protected:
  vyxtest::CRunner* ui_ = nullptr;
  vyxtest::CRunner* owner_ = nullptr;
  std::unique_ptr<UICI::CUIParameters> registry_;

 private:
  template <class T>
  static PARI::CVariant* variant(const std::optional<T>& value) {
    return value ? new PARI::CVariant(*value) : nullptr;
  }

  struct CSenders {
    struct CChangeOwner final : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
      void onMessage(PARI::CMsgPARChangeParameter& /*message*/) override {}
    };
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender parameters;
    USSI::CMsgUSSSet::CMsgUSSSetSender safety;
    MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender modes;
    CChangeOwner changes;
  };
  std::unique_ptr<CSenders> senders_;
};

}  // namespace sewtest
