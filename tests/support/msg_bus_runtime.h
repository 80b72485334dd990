// Test support: the process's message bus manager with its bus on its own
// thread, reached as every package reaches it (`IMsgBusMGR::instance`), a
// plain bus handler that keeps the stitch snapshots it is offered, and one
// that notes the panel's key presses and releases and knob turns.
//
// Use inside a `vyxtest::ChannelRuntime` test: `start` in SetUp after the
// runtime, `stop` in TearDown before it. Messages are dispatched on the bus's
// thread: drain the virtual clock before reading what a listener kept.
//
// The runtime's members are compiled once, in msg_bus_runtime.cpp (the
// test-support library vyx_test_runtime).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_bus.h"
#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "core/msbi/sew_msg_types.h"
#include "core/msgi/channel_fixture.h"

namespace MSB {
class CMsgBusMGR;
}

namespace vyxtest {

class CMsgBusRuntime {
 public:
  CMsgBusRuntime();
  ~CMsgBusRuntime();
  CMsgBusRuntime(const CMsgBusRuntime&) = delete;
  CMsgBusRuntime& operator=(const CMsgBusRuntime&) = delete;

  void start();
  void stop();
  MSBI::IMsgBus& bus();

 private:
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

// Notes the panel's messages the bus hands out, "pressed <code>", "released
// <code>" and "turned <code> <delta>", on the bus's thread; any thread takes
// them.
class CSimKeyListener final : public MSBI::CMsgHandler {
 public:
  CSimKeyListener() {
    enableMsgType(MSBI::eMsgSimKeyPressed, true);
    enableMsgType(MSBI::eMsgSimKeyReleased, true);
    enableMsgType(MSBI::eMsgSimEncoderValueChanged, true);
  }
  ~CSimKeyListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "keys"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSimKeyPressed(MSBI::CMsgSimKeyPressed& msg) override { note("pressed", msg.getKeyCode()); }
  void onMsgSimKeyReleased(MSBI::CMsgSimKeyReleased& msg) override { note("released", msg.getKeyCode()); }
  void onMsgSimEncoderValueChanged(MSBI::CMsgSimEncoderValueChanged& msg) override {
    note("turned", msg.getEncoderCode(), " " + std::to_string(msg.getChange()));
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  void note(const char* what, std::uint16_t code, const std::string& more = "") {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(what) + " " + std::to_string(code) + more);
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace vyxtest
