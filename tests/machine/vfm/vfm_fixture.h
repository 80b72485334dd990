// Test support for the key-code handler: the runtime on virtual time, a map
// of the test's own, handlers made on an owner thread, callbacks and state
// observers that note each call by name, a fake key click, and a tester
// thread that sends key states as key input control does.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "machine/kici/msg_kic_key_state_changed.h"
#include "machine/vfm/key_code_handler.h"
#include "support/stored_key_code_map.h"
#include "support/string_log.h"

namespace vyxtest {

// Steps written as short texts are turned into calls on two threads of a virtual-time runtime:
// registering, removing and destroying callbacks runs on the owner thread, key states are sent
// from the tester thread. What the callbacks, observers and the fake click hear goes into one log
// in the order it happens, so a test compares a single list of lines. Handlers are made when a
// step or test first asks for them by number, callbacks and observers when first asked for by
// name, and they live until teardown unless a callback is killed. Handlers get plain pointers to
// callbacks, so the order in which the two are destroyed matters.
class CNamedCallback final : public VFM::IVirtualFunctionCB {
 public:
  CNamedCallback(std::string name, CStringLog& log) : name_(std::move(name)), log_(log) {}
  bool onVirtualFunction() override {
    log_.add(name_);
    return true;
  }
  std::int32_t getHandle() override { return handle_; }
  void setHandle(std::int32_t handle) override { handle_ = handle; }

 private:
  std::string name_;
  CStringLog& log_;
  std::int32_t handle_ = 0;
};

// Notes "<name> in <code>" and "<name> out <code>".
class CNamedObserver final : public VFM::IStateObserver {
 public:
  CNamedObserver(std::string name, CStringLog& log) : name_(std::move(name)), log_(log) {}
  void onStateEntered(std::int32_t code) override { log_.add(name_ + " in " + std::to_string(code)); }
  void onStateExited(std::int32_t code) override { log_.add(name_ + " out " + std::to_string(code)); }

 private:
  std::string name_;
  CStringLog& log_;
};

// Notes "click 1" / "click 0".
class CFakeAudioFeedback final : public VFM::IAudioFeedback {
 public:
  explicit CFakeAudioFeedback(CStringLog& log) : log_(log) {}
  void onKeyFeedback(bool pressed) override { log_.add(std::string("click ") + (pressed ? "1" : "0")); }

 private:
  CStringLog& log_;
};

class KeyCodeHandlerRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // Done here and again in teardown, so that key states remembered by one test do not reach the
    // next.
    KICI::detail::forgetLastKeyStates();
    MSGI::startMessageDelivery();
    VFM::traceSource().setLevel(TCSI::eTraceInfo);
    store_ = std::make_unique<CKeyCodeMapStore>();
    owner_ = &thread("OWNER", 12);
    tester_ = &thread("TESTER", 15);
    // The sender is made, used and destroyed on the tester thread.
    tester_->run([this] { keys_ = std::make_unique<KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender>(); });
  }
  void TearDown() override {
    owner_->run([this] {
      // Handlers go first: they were given raw pointers to the callbacks cleared after them.
      handlers_.clear();
      callbacks_.clear();
      observers_.clear();
    });
    tester_->run([this] { keys_.reset(); });
    // Work still pending runs while the key-code map store exists; the store goes afterwards.
    oxf::VirtualClock::drain();
    store_.reset();
    KICI::detail::forgetLastKeyStates();
    VFM::traceSource().resetLevel();
    ChannelRuntime::TearDown();
  }

  void map(const std::vector<SKeyMapEntry>& entries) { store_->set(entries); }
  // The n-th handler (from 1), made and started on the owner thread.
  VFM::CKeyCodeHandler& handler(std::size_t n = 1) {
    // Asking for handler 3 first makes 1 and 2 as well. The loop needs run() to finish the job
    // before it returns, since it tests the size again. n must be at least 1. References stay good
    // while the vector grows, because it holds pointers.
    while (handlers_.size() < n) {
      owner_->run([this] {
        handlers_.push_back(std::make_unique<VFM::CKeyCodeHandler>(owner_->getReactiveThread()));
        (void)handlers_.back()->startBehavior();
      });
    }
    return *handlers_[n - 1];
  }
  CNamedCallback& callback(const std::string& name) {
    // The lookup itself inserts an empty pointer for a new name, which is then filled; the same
    // name gives the same object until it is killed.
    std::unique_ptr<CNamedCallback>& made = callbacks_[name];
    if (made == nullptr) made = std::make_unique<CNamedCallback>(name, log);
    return *made;
  }
  // Nothing here attaches the observer to a handler; that is left to the caller.
  CNamedObserver& observer(const std::string& name) {
    std::unique_ptr<CNamedObserver>& made = observers_[name];
    if (made == nullptr) made = std::make_unique<CNamedObserver>(name, log);
    return *made;
  }
  void destroyCallback(const std::string& name) {
    // No removal from the handlers comes first, so a callback can be destroyed while still
    // registered. An unknown name does nothing, and a later step with the name makes a new object.
    owner_->run([&] { callbacks_.erase(name); });
  }
  void onOwner(std::function<void()> job) { owner_->run(std::move(job)); }
  void key(std::uint16_t code, bool pressed) {
    tester_->run([&] { (void)keys_->send(code, pressed); });
  }

  // Runs the steps, one word list each: "add <cb> <function> [<handler>]",
  // "del <cb> [<handler>]", "kill <cb>", "+<key>", "-<key>".
  void run(const std::vector<std::string>& steps) {
    for (const std::string& step : steps) {
      std::istringstream words(step);
      std::string op;
      words >> op;
      if (op[0] == '+' || op[0] == '-') {
        // "+65" sends code 65 as pressed, "-65" the same code as released.
        key(static_cast<std::uint16_t>(std::stoi(op.substr(1))), op[0] == '+');
        continue;
      }
      std::string name;
      words >> name;
      if (op == "kill") {
        destroyCallback(name);
        continue;
      }
      std::size_t n = 1;
      std::uint16_t function = 0;
      if (op == "add") {
        words >> function;
      }
      // "add a 7 2" means function 7 on handler 2, "add a 7" means handler 1. A word that is no
      // number would leave 0 in n, which handler() cannot take, hence the reset.
      if (!(words >> n)) n = 1;
      // Looked up before the owner job starts, because handler() runs a job of its own on that
      // thread when the handler is missing.
      VFM::CKeyCodeHandler& h = handler(n);
      CNamedCallback& cb = callback(name);
      if (op == "add") {
        onOwner([&] { h.addVirtualFunctionCB(function, &cb); });
      } else if (op == "del") {
        onOwner([&] { h.removeVirtualFunctionCB(&cb); });
      } else {
        ADD_FAILURE() << "unknown step " << step;
      }
    }
  }

  // Declared ahead of the callback and observer maps, whose objects hold references to it, so it
  // is destroyed after them.
  CStringLog log;
  CRunner* owner_ = nullptr;
  CRunner* tester_ = nullptr;

 private:
  std::unique_ptr<CKeyCodeMapStore> store_;
  std::unique_ptr<KICI::CMsgKICKeyStateChanged::CMsgKICKeyStateChangedSender> keys_;
  std::vector<std::unique_ptr<VFM::CKeyCodeHandler>> handlers_;
  std::map<std::string, std::unique_ptr<CNamedCallback>> callbacks_;
  std::map<std::string, std::unique_ptr<CNamedObserver>> observers_;
};

}  // namespace vyxtest
