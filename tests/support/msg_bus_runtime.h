// Test support: the process's message bus manager with its bus on its own
// thread, reached as every package reaches it (`IMsgBusMGR::instance`), and
// a plain bus handler that keeps the stitch snapshots it is offered.
//
// Use inside a `vyxtest::ChannelRuntime` test: `start` in SetUp after the
// runtime, `stop` in TearDown before it. Messages are dispatched on the bus's
// thread: drain the virtual clock before reading what a listener kept.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msb/msg_bus_mgr.h"
#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_handler.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "system/sym/manager_slot.h"
#include "system/symi/sub_system_mgr.h"

namespace vyxtest {

class CMsgBusRuntime {
 public:
  void start() {
    manager_ = std::make_unique<MSB::CMsgBusMGR>();
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(manager_.get(), "test");
    manager_->registerWithThreadManager();
    CRunner runner(manager_->getThread());
    runner.run([this] { manager_->doCreateSubSystem(); });
    manager_->doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
    oxf::VirtualClock::drain();
  }
  void stop() {
    if (!manager_) return;
    oxf::VirtualClock::drain();
    manager_->doTerminate();
    oxf::VirtualClock::drain();
    manager_.reset();
  }
  MSBI::IMsgBus& bus() { return *manager_->getBus(); }

 private:
  class CNoManagerCB final : public SYMI::IManagerCB {
   public:
    void confirmDone() override {}
    void confirmFatalError() override {}
  };
  CNoManagerCB cb_;
  std::unique_ptr<MSB::CMsgBusMGR> manager_;
};

// Keeps every stitch snapshot offered to it, and the names of the other
// messages; any thread reads them.
class CSnapshotListener final : public MSBI::CMsgHandler {
 public:
  struct SSnapshot {
    MSBI::TSewCombinationPtr combination;
    bool complete;
  };

  explicit CSnapshotListener(std::string name = "listener") : name_(std::move(name)) {
    enableMsgType(MSBI::eMsgAnyType, true);
  }
  ~CSnapshotListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return name_.c_str(); }
  void handleMsg(MSBI::IMsg& msg) override {
    {
      std::lock_guard lock(mutex_);
      names_.emplace_back(msg.getName());
    }
    msg.dispatchTo(*this);
  }
  void onMsgSewStitchSnapShot(MSBI::CMsgSewStitchSnapShot& msg) override {
    std::lock_guard lock(mutex_);
    snapshots_.push_back({msg.getCombination(), msg.isComplete()});
  }

  std::vector<SSnapshot> snapshots() {
    std::lock_guard lock(mutex_);
    return snapshots_;
  }
  std::vector<std::string> names() {
    std::lock_guard lock(mutex_);
    return names_;
  }
  void clear() {
    std::lock_guard lock(mutex_);
    snapshots_.clear();
    names_.clear();
  }

 private:
  std::string name_;
  std::mutex mutex_;
  std::vector<SSnapshot> snapshots_;
  std::vector<std::string> names_;
};

}  // namespace vyxtest
