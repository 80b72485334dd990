// Test support for the simulation's models: the channel runtime with message
// delivery, the process's message bus, the screen thread "WinThread" and a
// fake emulator that announces and reports items and notes, in one log with
// the bus's panel messages, every change and save request it is sent.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "emulator/pfei/item_messages.h"
#include "machine/kici/msg_kic_activate_led.h"
#include "platform/oxf/virtual_clock.h"
#include "support/msg_bus_runtime.h"
#include "ui/framework/uif/model.h"

namespace uicsimtest {

// One log for both sides, in the order things happened; any thread notes.
class CLog {
 public:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

inline std::string number(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The emulator as the models see it. Its change receiver is synchronous, so
// a request is noted as it is sent.
class CFakeEmulator final : public PFEI::CMsgPFEChangeItemValue::CMsgPFEChangeItemValueReceiver,
                            public PFEI::CMsgPFESaveItemValues::CMsgPFESaveItemValuesReceiver,
                            public PFEI::CMsgPFEItemInitialized::CMsgPFEItemInitializedSender,
                            public PFEI::CMsgPFEItemValueChanged::CMsgPFEItemValueChangedSender,
                            public KICI::CMsgKICActivateLED::CMsgKICActivateLEDSender {
 public:
  CFakeEmulator(CLog& log, const std::vector<std::string>& inputs) : log_(log), inputs_(inputs) {
    CMsgPFEChangeItemValueReceiver::setSynchronous(true);
    CMsgPFESaveItemValuesReceiver::setSynchronous(true);
    for (const auto& id : inputs_) CMsgPFEChangeItemValueReceiver::setItemIdFilter(id, true);
  }
  ~CFakeEmulator() override {
    for (const auto& id : inputs_) CMsgPFEChangeItemValueReceiver::setItemIdFilter(id, false);
  }
  void onChangeItemValue(std::string itemId, double value) override {
    log_.note("change " + itemId + " " + number(value));
    for (const auto& id : echoes) {
      if (id == itemId) (void)CMsgPFEItemValueChangedSender::send(itemId, value);
    }
  }
  void onMessage(PFEI::CMsgPFESaveItemValues&) override { log_.note("save"); }

  void announce(const std::string& id, double value, double factor, double min, double max) {
    (void)CMsgPFEItemInitializedSender::send(id, PFEI::eItemFloating, true, "test item", value,
                                             factor, min, max, "");
  }
  // The report's sequence number; 0 when nobody is entered under the id.
  std::uint32_t report(const std::string& id, double value) {
    return CMsgPFEItemValueChangedSender::send(id, value);
  }
  void led(std::int32_t id, bool on) { (void)CMsgKICActivateLEDSender::send(id, on); }

  // The items whose requested values the emulator reports back at once.
  std::vector<std::string> echoes;

 private:
  CLog& log_;
  std::vector<std::string> inputs_;
};

// Notes the bus's panel messages into the log.
class CPanelListener final : public MSBI::CMsgHandler {
 public:
  explicit CPanelListener(CLog& log) : log_(log) {
    enableMsgType(MSBI::eMsgSimKeyPressed, true);
    enableMsgType(MSBI::eMsgSimKeyReleased, true);
    enableMsgType(MSBI::eMsgSimEncoderValueChanged, true);
  }
  ~CPanelListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "panel"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSimKeyPressed(MSBI::CMsgSimKeyPressed& msg) override {
    log_.note("pressed " + std::to_string(msg.getKeyCode()));
  }
  void onMsgSimKeyReleased(MSBI::CMsgSimKeyReleased& msg) override {
    log_.note("released " + std::to_string(msg.getKeyCode()));
  }
  void onMsgSimEncoderValueChanged(MSBI::CMsgSimEncoderValueChanged& msg) override {
    log_.note("turned " + std::to_string(msg.getEncoderCode()) + " " + std::to_string(msg.getChange()));
  }

 private:
  CLog& log_;
};

// Counts a model's notifications.
class CCounter final : public UIF::CUIFModelCB {
 public:
  void onModelChanged() override { ++count; }
  int count = 0;
};

class SimRuntime : public vyxtest::ChannelRuntime {
 protected:
  // The items the fake emulator takes requests for.
  virtual std::vector<std::string> emulatorInputs() const { return {}; }

  void SetUp() override {
    ChannelRuntime::SetUp();
    PFEI::detail::forgetLastAnnouncements();
    KICI::detail::forgetLastLEDStates();
    MSGI::startMessageDelivery();
    bus_.start();
    panel_ = std::make_unique<CPanelListener>(log_);
    panel_->subscribe(0);
    ui_ = &thread("WinThread", 10);
    emulator_ = makeOn<CFakeEmulator>(*ui_, std::ref(log_), emulatorInputs());
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    ui_->run([&] { emulator_.reset(); });
    panel_.reset();
    bus_.stop();
    PFEI::detail::forgetLastAnnouncements();
    KICI::detail::forgetLastLEDStates();
    ChannelRuntime::TearDown();
  }
  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  static void advance(std::uint32_t ms) { oxf::VirtualClock::advance(ms); }

  CLog log_;
  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<CPanelListener> panel_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<CFakeEmulator> emulator_;
};

}  // namespace uicsimtest
