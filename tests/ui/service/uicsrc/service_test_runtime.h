// Test support for the service component's tests: the channel runtime with
// message delivery, the process's message bus (with its bridge to the
// service-test channels), a data root with the ZIP handler, the script
// commands registered, the screen thread "WinThread", and a bus listener
// that notes the service-test traffic. Everything runs on virtual time:
// `onUi` runs a job on the screen thread and drains the clock, `advance`
// lets only the given time pass.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_handler.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "machine/maci/msg_mac_system_mode_changed.h"
#include "platform/oxf/virtual_clock.h"
#include "scripts/cmdi/cmdi_registration.h"
#include "scripts/srci/service_test_msgs.h"
#include "storage/pla/zip_file_handler.h"
#include "support/data_root.h"
#include "support/msg_bus_runtime.h"
#include "support/phase_recorder.h"
#include "ui/framework/uici/ui_confirmation_token.h"

namespace uicsrctest {

// Notes "command <n>", "response <n>" and "confirmed <n>" for the bus's
// service-test messages, on the bus's thread; any thread takes them.
class CTestTraffic final : public MSBI::CMsgHandler {
 public:
  CTestTraffic() {
    enableMsgType(MSBI::eMsgSrcCommand, true);
    enableMsgType(MSBI::eMsgSrcResponse, true);
    enableMsgType(MSBI::eMsgPTUserConfirmed, true);
  }
  ~CTestTraffic() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "test traffic"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override { note("command", msg.getCommand()); }
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override { note("response", msg.getResponse()); }
  void onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& msg) override { note("confirmed", msg.getConfirmation()); }
  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }

 private:
  void note(const char* what, std::int32_t code) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::string(what) + " " + std::to_string(code));
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
};

// The channel messages a test sends as "somebody else".
class CTestSenders final : public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseSender,
                           public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender,
                           public MACI::CMsgMACSystemModeChanged::CMsgMACSystemModeChangedSender {};

class ServiceRuntime : public vyxtest::ChannelRuntime {
 protected:
  static void SetUpTestSuite() {
    CMDI::registerCommands();
    SRCI::registerCMsgSRCTestResponse();
  }
  void SetUp() override {
    ChannelRuntime::SetUp();
    SRCI::detail::resetLastTestResponse();
    MACI::detail::resetLastSystemMode();
    MSGI::startMessageDelivery();
    bus_.start();
    traffic_ = std::make_unique<CTestTraffic>();
    traffic_->subscribe(0);
    ui_ = &thread("WinThread", 10);
    root_ = std::make_unique<vyxtest::CDataRoot>();
    zip_ = std::make_unique<PLA::CZIPFileHandler>();
    senders_ = std::make_unique<CTestSenders>();
    oxf::VirtualClock::drain();
  }
  void TearDown() override {
    oxf::VirtualClock::drain();
    senders_.reset();
    zip_.reset();
    root_.reset();
    traffic_.reset();
    oxf::VirtualClock::drain();
    bus_.stop();
    SRCI::detail::resetLastTestResponse();
    MACI::detail::resetLastSystemMode();
    ChannelRuntime::TearDown();
  }

  void onUi(const std::function<void()>& job) {
    ui_->run(job);
    oxf::VirtualClock::drain();
  }
  static void advance(std::uint32_t ms) { oxf::VirtualClock::advance(ms); }
  // The machine reports the run mode (as the machine controller does).
  // The test's senders send on the screen thread, a thread of the runtime.
  void reportRunMode(std::int32_t runMode) {
    onUi([&] { (void)senders_->CMsgMACSystemModeChangedSender::send(runMode, 1); });
  }
  UICI::CUIConfirmationTokenPtr token(vyxtest::CPhaseRecorder& phase) {
    return UICI::CUIConfirmationTokenPtr(new UICI::CUIConfirmationToken(phase.token(), nullptr));
  }
  // Takes the thing through create, start, initialize and start of the run
  // mode on the screen thread; false when a phase failed.
  template <class T>
  bool bringUp(T& thing) {
    bool created = false;
    onUi([&] { created = thing.create() && thing.resolveRelations(); });
    if (!created || !thing.startBehavior(ui_->getReactiveThread())) return false;
    vyxtest::CPhaseRecorder init;
    thing.initialize(token(init));
    oxf::VirtualClock::drain();
    thing.start();
    oxf::VirtualClock::drain();
    return init.done == 1;
  }
  // Deinitializes and terminates it; answers whether the deinitialization
  // was confirmed.
  template <class T>
  bool bringDown(T& thing) {
    vyxtest::CPhaseRecorder down;
    thing.deinitialize(token(down));
    oxf::VirtualClock::drain();
    onUi([&] { thing.terminate(); });
    return down.done == 1;
  }

  vyxtest::CMsgBusRuntime bus_;
  std::unique_ptr<CTestTraffic> traffic_;
  vyxtest::CRunner* ui_ = nullptr;
  std::unique_ptr<vyxtest::CDataRoot> root_;
  std::unique_ptr<PLA::CZIPFileHandler> zip_;
  std::unique_ptr<CTestSenders> senders_;
};

}  // namespace uicsrctest
