// Test support for the users of the host link's ports: a subsystem manager
// on its own working thread, taken through its phases with the host played
// by the host double, on virtual time, with message delivery started and
// the trace lines of the process kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "serialization/seri/buffer_readers.h"
#include "support/host_double.h"
#include "support/string_log.h"
#include "system/symi/sub_system_mgr.h"

namespace vyxtest {

// Notes how the phase tokens were answered.
class CTokenAnswers final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { log.add("done"); }
  void confirmFatalError() override { log.add("fatal"); }
  CStringLog log;
};

template <class TManager>
class HostUserRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    host_ = std::make_unique<CHostDouble>();
    manager_ = std::make_unique<TManager>();
    manager_->registerWithThreadManager();
    runner_ = std::make_unique<CRunner>(manager_->getThread());
    MSGI::startMessageDelivery();
  }
  void TearDown() override {
    terminate();
    runner_.reset();
    manager_.reset();
    host_.reset();
    lines_.reset();
    ChannelRuntime::TearDown();
  }

  // Create, read configuration and resolve relations; answers the last.
  bool resolve() {
    bool resolved = false;
    runner_->run([&] {
      manager_->doCreateSubSystem();
      resolved = manager_->doReadConfiguration() && manager_->doResolveRelations();
    });
    return resolved;
  }
  // Resolves, then initializes; the token's answers are in `answers_`.
  void start() {
    ASSERT_TRUE(resolve());
    runner_->run([&] { manager_->doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&answers_))); });
  }
  void terminate() {
    if (terminated_ || !runner_) return;
    terminated_ = true;
    runner_->run([&] { manager_->doTerminate(); });
  }

  // The host sends one message on the port; the process comes to rest.
  void hostSends(std::uint8_t port, const std::string& bytes) {
    host_->port(port)->receive(bytes);
    oxf::VirtualClock::drain();
  }
  // The strings of every message the machine sent on the port (one string
  // per message; a message that holds none whole shows as "<no string>"),
  // forgotten afterwards.
  std::vector<std::string> takeStrings(std::uint8_t port) {
    std::vector<std::string> texts;
    for (const std::string& message : host_->port(port)->sent()) {
      SERI::CBinaryBufferReader reader(message.data(), static_cast<std::int32_t>(message.size()));
      std::string text;
      reader.readString(text);
      texts.push_back(reader.isGood() && reader.getRemaining() == 0 ? text : "<no string>");
    }
    host_->port(port)->clearSent();
    return texts;
  }

  std::unique_ptr<CLineCapture> lines_;
  std::unique_ptr<CHostDouble> host_;
  std::unique_ptr<TManager> manager_;
  std::unique_ptr<CRunner> runner_;
  CTokenAnswers answers_;
  bool terminated_ = false;
};

// One string as a port message carries it: 16-bit length, then the bytes.
inline std::string portString(const std::string& text) {
  return message([&](SERI::CBinaryBufferWriter& w) { w.writeString(text); });
}

}  // namespace vyxtest
