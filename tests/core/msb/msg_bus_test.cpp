// The message bus on virtual time: dispatch order by priority, single
// subscriptions, messages released after dispatch, messages dropped before
// initialisation, re-entrant subscription, bus clients on their own threads,
// and the manager's announcement of run-mode entries.
#include "core/msb/msg_bus.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msb/msg_bus_mgr.h"
#include "core/msbi/msg_bus_client.h"
#include "core/msbi/msg_types.h"
#include "platform/oxf/om_thread.h"
#include "platform/os/os_thread.h"
#include "support/system_runtime.h"
#include "system/sym/manager_slot.h"

namespace {

using oxf::VirtualClock;

class CLog {
 public:
  void add(std::string s) {
    std::lock_guard lk(m_);
    entries_.push_back(std::move(s));
  }
  std::vector<std::string> entries() {
    std::lock_guard lk(m_);
    return entries_;
  }

 private:
  std::mutex m_;
  std::vector<std::string> entries_;
};

// Counts its deletions, so a test sees when the last reference went.
class CProbeMsg final : public MSBI::CMsg {
 public:
  explicit CProbeMsg(int& deleted) : deleted_(deleted) {}
  ~CProbeMsg() override { ++deleted_; }
  const char* getName() const override { return "ProbeMsg"; }
  std::int32_t getTypeId() const override { return MSBI::eMsgSrcCommand; }
  void dispatchTo(MSBI::IMsgHandler&) override {}

 private:
  int& deleted_;
};

// A plain handler that writes its name for every message it is handed.
class CNamedHandler : public MSBI::CMsgHandler {
 public:
  CNamedHandler(std::string name, CLog& log) : name_(std::move(name)), log_(log) {
    enableMsgType(MSBI::eMsgAnyType, true);
  }
  void handleMsg(MSBI::IMsg&) override {
    log_.add(name_);
    if (onHandle) onHandle();
  }
  const char* getHandlerName() const override { return name_.c_str(); }
  void onSubscribed(bool ok) override { log_.add(name_ + (ok ? ":subscribed" : ":already")); }
  void onUnsubscribed(bool ok) override { log_.add(name_ + (ok ? ":removed" : ":unknown")); }

  std::function<void()> onHandle;

 private:
  std::string name_;
  CLog& log_;
};

class NoManagerCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  int done = 0;
  int fatal = 0;
};

// A bus on its own thread, taken as far as the test needs.
class MessageBus : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    thread_ = std::make_unique<oxf::OMThread>("MSB");
    thread_->start();
    bus_ = new MSB::CMsgBus(thread_.get());
    ASSERT_TRUE(bus_->startBehavior());
  }
  void TearDown() override {
    VirtualClock::drain();
    handlers_.clear();
    delete bus_;
    thread_->end();
    SystemRuntime::TearDown();
  }
  void initialize() {
    bus_->OMReactive::send(new MSB::evInitializeMSB);
    VirtualClock::drain();
  }
  CNamedHandler& handler(const std::string& name) {
    handlers_.push_back(std::make_unique<CNamedHandler>(name, log));
    return *handlers_.back();
  }

  CLog log;
  std::unique_ptr<oxf::OMThread> thread_;
  MSB::CMsgBus* bus_ = nullptr;
  std::vector<std::unique_ptr<CNamedHandler>> handlers_;
};

TEST_F(MessageBus, HigherPriorityHandlerSeesMessageFirst) {
  initialize();
  bus_->subscribeMsgHandler(&handler("one"), 1);
  bus_->subscribeMsgHandler(&handler("firstFive"), 5);
  bus_->subscribeMsgHandler(&handler("secondFive"), 5);
  bus_->send(new MSBI::CMsgSrcCommand(0));
  VirtualClock::drain();
  const std::vector<std::string> expected = {"one:subscribed", "firstFive:subscribed",
                                             "secondFive:subscribed", "secondFive", "firstFive",
                                             "one"};
  EXPECT_EQ(log.entries(), expected);
}

TEST_F(MessageBus, SecondSubscriptionKeepsTheFirstPriorityAndIsRefused) {
  initialize();
  CNamedHandler& a = handler("a");
  bus_->subscribeMsgHandler(&a, 1);
  bus_->subscribeMsgHandler(&a, 9);
  bus_->subscribeMsgHandler(&handler("b"), 5);
  bus_->send(new MSBI::CMsgSrcCommand(0));
  VirtualClock::drain();
  bus_->unsubscribeMsgHandler(&a);
  bus_->unsubscribeMsgHandler(&a);
  const std::vector<std::string> expected = {"a:subscribed", "a:already", "b:subscribed", "b", "a",
                                             "a:removed", "a:unknown"};
  EXPECT_EQ(log.entries(), expected);
}

TEST_F(MessageBus, MessageIsDeletedAfterTheDispatchWhenNobodyKeepsIt) {
  initialize();
  CNamedHandler& deaf = handler("deaf");
  deaf.enableMsgType(MSBI::eMsgAnyType, false);
  bus_->subscribeMsgHandler(&deaf, 1);
  int deleted = 0;
  bus_->send(new CProbeMsg(deleted));
  VirtualClock::drain();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(log.entries(), std::vector<std::string>{"deaf:subscribed"});
}

TEST_F(MessageBus, MessagesBeforeInitializationAreDropped) {
  bus_->subscribeMsgHandler(&handler("h"), 1);
  int deleted = 0;
  bus_->send(new CProbeMsg(deleted));
  VirtualClock::drain();
  EXPECT_EQ(deleted, 1);
  initialize();
  bus_->send(new CProbeMsg(deleted));
  VirtualClock::drain();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"h:subscribed", "h"}));
}

TEST_F(MessageBus, HandlerMaySubscribeAnotherFromInsideTheDispatch) {
  initialize();
  CNamedHandler& first = handler("first");
  CNamedHandler& late = handler("late");
  first.onHandle = [&] { bus_->subscribeMsgHandler(&late, 0); };
  bus_->subscribeMsgHandler(&first, 1);
  bus_->send(new MSBI::CMsgSrcCommand(1));
  VirtualClock::drain();
  EXPECT_EQ(log.entries(),
            (std::vector<std::string>{"first:subscribed", "first", "late:subscribed", "late"}));
}

TEST(MessageHandler, EnabledTypesDecideAcceptance) {
  struct CCase {
    std::int32_t enable;
    std::int32_t disable;
    std::int32_t asked;
    bool accepted;
  };
  constexpr std::array<CCase, 5> kCases{{
      {MSBI::eMsgAnyType, -1, MSBI::eMsgSrcCommand, true},
      {MSBI::eMsgAnyType, -1, MSBI::eMsgUIMessageBoxResult, true},
      {-1, -1, MSBI::eMsgSrcCommand, false},
      {MSBI::eMsgSrcCommand, MSBI::eMsgSrcCommand, MSBI::eMsgSrcCommand, false},
      {MSBI::eMsgSrcResponse, -1, MSBI::eMsgSrcCommand, false},
  }};
  CLog log;
  for (const CCase& c : kCases) {
    CNamedHandler h("h", log);
    h.enableMsgType(MSBI::eMsgAnyType, false);
    if (c.enable >= 0) h.enableMsgType(c.enable, true);
    if (c.disable >= 0) h.enableMsgType(c.disable, false);
    EXPECT_EQ(h.isMsgTypeEnabled(c.asked), c.accepted) << c.enable << " " << c.asked;
  }
}

// A bus client that writes the OS thread on which its operation ran.
class CThreadClient final : public MSBI::CMsgBusClient {
 public:
  CThreadClient(oxf::OMThread* thread, CLog& log) : CMsgBusClient(thread), log_(log) {
    enableMsgType(MSBI::eMsgSrcCommand, true);
    enableMsgType(MSBI::eMsgSrcResponse, true);
  }
  const char* getHandlerName() const override { return "CThreadClient"; }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override {
    log_.add("command " + std::to_string(msg.getCommand()) + " on " +
             std::to_string(osl::currentOsThreadId()));
  }

 private:
  CLog& log_;
};

TEST_F(MessageBus, BusClientRunsItsOperationOnItsOwnThread) {
  initialize();
  oxf::OMThread clientThread("CLI");
  clientThread.start();
  {
    CThreadClient client(&clientThread, log);
    ASSERT_TRUE(client.startBehavior());
    bus_->subscribeMsgHandler(&client, 3);
    bus_->send(new MSBI::CMsgSrcCommand(2));
    // No operation of its own for responses: posted and ignored.
    bus_->send(new MSBI::CMsgSrcResponse(1));
    VirtualClock::drain();
    bus_->unsubscribeMsgHandler(&client);
    VirtualClock::drain();
  }
  clientThread.end();
  const std::string expected = "command 2 on " + std::to_string(clientThread.getOsThreadId());
  EXPECT_EQ(log.entries(), std::vector<std::string>{expected});
}

// The manager with its bus, reached as every package reaches it.
class MessageBusManager : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    thread_ = std::make_unique<oxf::OMThread>("MSB");
    thread_->start();
    manager_ = std::make_unique<MSB::CMsgBusMGR>();
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(manager_.get(), "test");
    manager_->setThread(thread_.get());
    manager_->doCreateSubSystem();
    manager_->doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
    VirtualClock::drain();
  }
  void TearDown() override {
    manager_->doTerminate();
    VirtualClock::drain();
    manager_.reset();
    thread_->end();
    SystemRuntime::TearDown();
  }

  NoManagerCB cb_;
  std::unique_ptr<oxf::OMThread> thread_;
  std::unique_ptr<MSB::CMsgBusMGR> manager_;
};

// Writes every run-mode announcement it sees.
class CModeListener final : public MSBI::CMsgHandler {
 public:
  explicit CModeListener(CLog& log) : log_(log) { enableMsgType(MSBI::eMsgAppModeStarted, true); }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CModeListener"; }
  void onMsgAppModeStarted(MSBI::CMsgAppModeStarted& msg) override {
    log_.add(std::to_string(msg.getRunMode()) + "/" + std::to_string(msg.getSubMode()));
  }

 private:
  CLog& log_;
};

TEST_F(MessageBusManager, EveryRunModeEntryIsAnnouncedOnTheBus) {
  EXPECT_EQ(cb_.done, 1);
  CLog log;
  CModeListener listener(log);
  listener.subscribe(2);
  manager_->doEnterRunMode(SYMI::eService, 14, SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
  manager_->doStart();
  manager_->doEnterRunMode(SYMI::eSewing, 0, SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
  manager_->doStart();
  VirtualClock::drain();
  listener.unsubscribe();
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"2/14", "0/0"}));
}

TEST_F(MessageBusManager, HandlerDeletedWhileSubscribedIsUnsubscribedWithAWarning) {
  vyxtest::CLineCapture capture;
  CLog log;
  {
    CNamedHandler h("h", log);
    h.subscribe(1);
  }
  manager_->getBus()->send(new MSBI::CMsgSrcCommand(0));
  VirtualClock::drain();
  // The derived part is gone by then: only the subscription is seen.
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:subscribed"});
  EXPECT_TRUE(capture.has("MSBI::CMsgHandler deleted while still subscribed - handler will be unsubscribed!"));
}

}  // namespace
