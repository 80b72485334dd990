// Test support of the update controller: the controller on an "AUC" thread
// over the process's message bus, a test EEPROM in a temporary data root,
// the real persistence manager with the record's class, a bus handler that
// notes the responses and boxes and answers boxes, a recording restart hook
// and save and restore runs that report what the test says.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "core/msgi/channel_fixture.h"
#include "core/msgi/msg_channel.h"
#include "platform/oxf/virtual_clock.h"
#include "support/eeprom_image.h"
#include "support/msg_bus_runtime.h"
#include "support/real_persistence.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "update/auc/auc_restart.h"
#include "update/auc/auc_statics.h"
#include "update/auc/auc_trace.h"
#include "update/auc/automatic_update_controller.h"

namespace auctest {

using TLines = std::vector<std::string>;
using AUC::CAutomaticUpdateController;

// Notes what the controller sends on the bus: "response <code>" and
// "box <kind> <name>" or "box <kind> text <text>"; keeps the last kept box
// id it saw.
class CBusListener final : public MSBI::CMsgHandler {
 public:
  CBusListener() {
    enableMsgType(MSBI::eMsgSrcResponse, true);
    enableMsgType(MSBI::eMsgUIMessageBox, true);
  }
  ~CBusListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "test listener"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  void onMsgSrcResponse(MSBI::CMsgSrcResponse& msg) override {
    note("response " + std::to_string(msg.getResponse()));
  }
  void onMsgUIMessageBox(MSBI::CMsgUIMessageBox& msg) override {
    std::lock_guard lock(mutex_);
    lastBoxId_ = msg.getMessageBoxId();
    lines_.push_back("box " + std::to_string(msg.getKind()) + " " +
                     (msg.getTextId().empty() ? "text " + msg.getText() : msg.getTextId()));
  }
  TLines take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }
  std::int32_t lastBoxId() {
    std::lock_guard lock(mutex_);
    return lastBoxId_;
  }

 private:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::mutex mutex_;
  TLines lines_;
  std::int32_t lastBoxId_ = 0;
};

// What the save and restore runs of the double saw: "save" and "restore"
// for each start, "stop waiting" when the controller asked the run to wait
// no more, and the result the last start was given.
struct SRuns {
  vyxtest::CStringLog starts;
  std::atomic<AUCI::IAUCTaskResult*> result{nullptr};
};

// Save and restore runs that only note their start; the test reports their
// outcome through the result they were given.
class CChartsDouble final : public AUC::IAUCUserDataCharts {
 public:
  explicit CChartsDouble(std::shared_ptr<SRuns> runs) : runs_(std::move(runs)) {}
  void startSave(AUCI::IAUCTaskResult* result) override { start("save", result); }
  void startRestore(AUCI::IAUCTaskResult* result) override { start("restore", result); }
  void stopWaiting() override { runs_->starts.add("stop waiting"); }

 private:
  void start(const char* what, AUCI::IAUCTaskResult* result) {
    runs_->starts.add(what);
    runs_->result = result;
  }
  std::shared_ptr<SRuns> runs_;
};

// Every call of the restart hook, counted.
inline std::atomic<int> gRestarts{0};
inline void recordRestart() { ++gRestarts; }

class CRecordingManagerCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  std::atomic<int> done{0};
  std::atomic<int> fatal{0};
};

// A run's outcome for `report`: success; any other value is a failure reason.
inline constexpr std::int32_t kSucceeded = -1;

class ControllerRuntime : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    // The bus hands every response to the service-test channel as well;
    // delivered (to nobody), they do not pile up in its pool.
    MSGI::startMessageDelivery();
    AUC::buildStatics();
    eeprom_ = std::make_unique<vyxtest::CEepromImage>();
    persistence_ = std::make_unique<vyxtest::CRealPersistence>();
    persistence_->writeCatalog(2301, CAutomaticUpdateController::kClassName, "UserSettings.oba",
                               "AUC\\AutomaticUpdateController");
    persistence_->start();
    bus_.start();
    listener_.subscribe(0);
    runner_ = &thread("AUC", 20);
    gRestarts = 0;
    AUC::setRestartHook(&recordRestart);
  }
  void TearDown() override {
    dropController();
    oxf::VirtualClock::drain();
    AUC::setRestartHook(nullptr);
    listener_.unsubscribe();
    bus_.stop();
    persistence_.reset();
    eeprom_.reset();
    ChannelRuntime::TearDown();
  }

  // A new controller with the given runs (the double by default), started
  // as the manager starts it.
  // Made and deleted on its thread, as the manager does: the charts' version
  // record belongs to the thread that made it. With `realCharts` the save
  // and restore charts run.
  CAutomaticUpdateController& makeController(bool realCharts = false) {
    dropController();
    runner_->run([this, realCharts] {
      oxf::OMThread* const thread = runner_->getReactiveThread();
      controller_ = std::make_unique<CAutomaticUpdateController>(
          thread, realCharts ? AUC::makeUserDataCharts(thread) : std::make_unique<CChartsDouble>(runs_));
    });
    EXPECT_TRUE(controller_->readConfiguration());
    controller_->initialize(token());
    oxf::VirtualClock::drain();
    return *controller_;
  }
  void dropController() {
    if (controller_ != nullptr) runner_->run([this] { controller_.reset(); });
  }
  SYMI::TConfirmationTokenPtr token() { return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phases_)); }
  // Enters the mode and starts it, as the system manager does.
  void enterMode(std::int32_t subMode, SYMI::ERunModes runMode = SYMI::eSetup) {
    controller_->enterRunMode(runMode, subMode, token());
    oxf::VirtualClock::drain();
    controller_->start();
    oxf::VirtualClock::drain();
  }
  void leaveMode() {
    controller_->prepareModeChange(token());
    oxf::VirtualClock::drain();
  }
  void send(MSBI::IMsg* msg) {
    MSBI::sendOnBus(msg, AUC::getTraceSource());
    oxf::VirtualClock::drain();
  }
  void startCommand() { send(new MSBI::CMsgSrcCommand(MSBI::CMsgSrcCommand::eStart)); }
  // Answers the last kept box.
  void answer(std::int32_t result) { send(new MSBI::CMsgUIMessageBoxResult(listener_.lastBoxId(), result)); }
  // The run's outcome: success for kSucceeded, else the failure reason.
  void report(std::int32_t outcome) {
    AUCI::IAUCTaskResult* const result = runs_->result.load();
    ASSERT_NE(result, nullptr);
    if (outcome == kSucceeded) {
      result->taskSucceeded();
    } else {
      result->taskFailed(outcome);
    }
    oxf::VirtualClock::drain();
  }
  static std::int32_t updateWord() {
    std::int32_t value = 0;
    FSAI::IEepromDevice::CAcquire lock;
    EXPECT_TRUE(FSAI::IEepromDevice::getInstance()->readHeaderWord(1, value));
    return value;
  }
  static void setUpdateWord(std::int32_t value) {
    FSAI::IEepromDevice::CAcquire lock;
    EXPECT_TRUE(FSAI::IEepromDevice::getInstance()->writeHeaderWord(1, value));
  }

  std::unique_ptr<vyxtest::CEepromImage> eeprom_;
  std::unique_ptr<vyxtest::CRealPersistence> persistence_;
  vyxtest::CMsgBusRuntime bus_;
  CBusListener listener_;
  vyxtest::CRunner* runner_ = nullptr;
  CRecordingManagerCB phases_;
  std::shared_ptr<SRuns> runs_ = std::make_shared<SRuns>();
  std::unique_ptr<CAutomaticUpdateController> controller_;
};

}  // namespace auctest
