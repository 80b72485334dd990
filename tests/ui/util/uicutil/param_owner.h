// Test support for UI models that follow machine parameters: an owner of
// parameters on a thread of its own that publishes values and change
// requests, and keeps the change requests it receives for chosen ids as
// "id=value" texts in arrival order.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace uicutiltest {

class CParamOwner {
 public:
  // The owner lives on the runner's thread.
  CParamOwner(vyxtest::CRunner& runner, std::initializer_list<std::int32_t> watched) : runner_(runner) {
    runner_.run([&] {
      parts_ = std::make_unique<CParts>();
      for (std::int32_t id : watched) parts_->setParamFilter(id, true);
    });
  }
  ~CParamOwner() {
    runner_.run([&] { parts_.reset(); });
  }

  template <class T>
  void publish(std::int32_t id, T value) {
    runner_.run([&] {
      (void)parts_->changed.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
    oxf::VirtualClock::drain();
  }
  template <class T>
  void request(std::int32_t id, T value) {
    runner_.run([&] {
      (void)parts_->change.send(PARI::TParameterConstPtr(new PARI::CParameter(id, new PARI::CVariant(value))));
    });
    oxf::VirtualClock::drain();
  }
  // The requests received so far, then forgotten.
  std::vector<std::string> takeRequests() {
    oxf::VirtualClock::drain();
    std::vector<std::string> taken;
    runner_.run([&] { taken.swap(parts_->requests); });
    return taken;
  }

 private:
  struct CParts final : PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
    void onMessage(PARI::CMsgPARChangeParameter& message) override {
      const PARI::CVariant* value = message.getParameter()->getValue(PARI::TEMP, true);
      requests.push_back(std::to_string(message.getParameter()->getId()) + "=" +
                         (value == nullptr ? std::string("NULL") : std::to_string(value->getLong())));
    }
    PARI::CMsgPARParameterChanged::CMsgPARParameterChangedSender changed;
    PARI::CMsgPARChangeParameter::CMsgPARChangeParameterSender change;
    std::vector<std::string> requests;
  };

  vyxtest::CRunner& runner_;
  std::unique_ptr<CParts> parts_;
};

}  // namespace uicutiltest
