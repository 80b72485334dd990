// The message bus on virtual time: dispatch order by priority, single
// subscriptions, messages released after dispatch, messages dropped before
// initialisation, subscriptions changed during a dispatch, bus clients on
// their own threads, and the manager's announcement of run-mode entries.
#include "core/msb/msg_bus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/msb/bus2channel.h"
#include "core/msb/msb_trace.h"
#include "core/msb/msg_bus_mgr.h"
#include "core/msbi/msbi_trace.h"
#include "core/msbi/msg_bus_client.h"
#include "core/msbi/msg_types.h"
#include "scripts/srci/service_test_msgs.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_thread.h"
#include "platform/os/os_thread.h"
#include "core/msgi/channel_fixture.h"
#include "support/exm_mgr_double.h"
#include "support/system_runtime.h"
#include "support/trace_capture.h"
#include "system/exmi/exm_mgr.h"
#include "system/sym/manager_slot.h"
#include "support/string_log.h"

namespace msg_bus_test {
namespace {

using oxf::VirtualClock;

using CLog = vyxtest::CStringLog;

// Counts its deletions, so a test sees when the last reference went.
class CProbeMsg final : public MSBI::CMsg {
 public:
  // The counter belongs to the test and is held by reference, so it must outlive the message. The
  // destructor may run on a bus or client thread, which is why tests read the count only after
  // VirtualClock::drain().
  explicit CProbeMsg(int& deleted) : deleted_(deleted) {}
  ~CProbeMsg() override { ++deleted_; }
  const char* getName() const override { return "ProbeMsg"; }
  // Shares the type of a source command, so any handler that enables eMsgSrcCommand is offered the
  // probe as well, although it is not a CMsgSrcCommand.
  std::int32_t getTypeId() const override { return MSBI::eMsgSrcCommand; }
  // Deliberately empty: a client that processes the probe calls no operation and writes nothing,
  // so the probe shows only in its deletion count.
  void dispatchTo(MSBI::IMsgHandler&) override {}

 private:
  int& deleted_;
};

// A plain handler that writes its name for every message it is handed.
class CNamedHandler : public MSBI::CMsgHandler {
 public:
  // Starts out accepting every type; a test that wants a narrower handler has to switch
  // eMsgAnyType off again.
  CNamedHandler(std::string name, CLog& log) : name_(std::move(name)), log_(log) {
    enableMsgType(MSBI::eMsgAnyType, true);
  }
  // The name is logged before the callback runs, so the entry stands even when onHandle
  // unsubscribes this very handler.
  void handleMsg(MSBI::IMsg&) override {
    log_.add(name_);
    if (onHandle) onHandle();
  }
  const char* getHandlerName() const override { return name_.c_str(); }
  // A refused second subscription arrives here with ok false and is logged as ":already". The
  // colon in these notices matters: servedIn() uses it to tell them from messages served.
  void onSubscribed(bool ok) override { log_.add(name_ + (ok ? ":subscribed" : ":already")); }
  void onUnsubscribed(bool ok) override { log_.add(name_ + (ok ? ":removed" : ":unknown")); }

  // Optional hook, empty by default. It runs inside the bus's dispatch, which lets a test change
  // the subscriptions in the middle of one.
  std::function<void()> onHandle;

 private:
  std::string name_;
  CLog& log_;
};

// Counts the outcomes reported through confirmation tokens; one object can serve several tokens,
// so the counts add up over all of them.
class NoManagerCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  int done = 0;
  int fatal = 0;
};

// A bus on its own thread, taken as far as the test needs.
class MessageBus : public vyxtest::ChannelRuntime {
 protected:
  // Leaves the bus started but not initialised, so a test can look at the state before
  // initialisation. Tests that need messages dispatched must call initialize() first.
  void SetUp() override {
    ChannelRuntime::SetUp();
    busRunner_ = &thread("MSB", 12);
    // The bus is constructed on the thread it will react on, and TearDown() deletes it on that
    // same thread.
    busRunner_->run([this] { bus_ = new MSB::CMsgBus(busRunner_->getReactiveThread()); });
    ASSERT_TRUE(bus_->startBehavior());
  }
  // The order matters: the drain lets pending dispatches finish while the handlers still exist,
  // since the bus knows them only by pointer. Then the handlers go, then the bus on its own
  // thread, and last the base fixture with the runner that thread belongs to.
  void TearDown() override {
    VirtualClock::drain();
    handlers_.clear();
    busRunner_->run([this] { delete bus_; });
    ChannelRuntime::TearDown();
  }
  void initialize() {
    // The qualified name selects the sending of an event to the state machine; a plain
    // bus_->send() takes a message for the handlers.
    bus_->OMReactive::send(new MSB::evInitializeMSB);
    VirtualClock::drain();
  }
  // Each handler is allocated on its own, so the reference returned and the pointer given to the
  // bus stay valid when the vector grows. The handlers live until TearDown().
  CNamedHandler& handler(const std::string& name) {
    handlers_.push_back(std::make_unique<CNamedHandler>(name, log));
    return *handlers_.back();
  }

  // Declared before handlers_, whose elements keep a reference to it.
  CLog log;
  vyxtest::CRunner* busRunner_ = nullptr;
  MSB::CMsgBus* bus_ = nullptr;
  std::vector<std::unique_ptr<CNamedHandler>> handlers_;
};

// Among equal priorities the later subscription is served first: with 1, 5 and 5 the order is
// secondFive, firstFive, one, the reverse of the order in which they subscribed.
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

// If the refused call had moved a from 1 to 9, a would be served before b at 5; the expected "b",
// "a" shows that the first priority stands.
TEST_F(MessageBus, SecondSubscriptionKeepsTheFirstPriorityAndIsRefused) {
  initialize();
  CNamedHandler& a = handler("a");
  bus_->subscribeMsgHandler(&a, 1);
  bus_->subscribeMsgHandler(&a, 9);
  bus_->subscribeMsgHandler(&handler("b"), 5);
  bus_->send(new MSBI::CMsgSrcCommand(0));
  VirtualClock::drain();
  // No drain follows the two removals, so the check also relies on onUnsubscribed having been
  // called by the time unsubscribeMsgHandler returns.
  bus_->unsubscribeMsgHandler(&a);
  bus_->unsubscribeMsgHandler(&a);
  const std::vector<std::string> expected = {"a:subscribed", "a:already", "b:subscribed", "b", "a",
                                             "a:removed", "a:unknown"};
  EXPECT_EQ(log.entries(), expected);
}

// The handler is subscribed but accepts no type, so the message is offered to nobody who wants it
// and must still be released exactly once.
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

// Only messages depend on initialisation. The subscription made before it is confirmed at once and
// is still in force afterwards, so the second probe reaches h while the first is deleted without
// being handled.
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

// Carries its place in a burst.
class CSeqMsg final : public MSBI::CMsg {
 public:
  explicit CSeqMsg(int seq) : seq(seq) {}
  const char* getName() const override { return "SeqMsg"; }
  // A type other than the source command, so these messages stay apart from those the service-test
  // bridge carries.
  std::int32_t getTypeId() const override { return MSBI::eMsgSimKeyPressed; }
  void dispatchTo(MSBI::IMsgHandler&) override {}
  const int seq;
};

// Keeps the places of the messages it is handed; the first one holds the
// bus's thread until the test lets it go.
class CHoldingHandler final : public MSBI::CMsgHandler {
 public:
  CHoldingHandler() { enableMsgType(MSBI::eMsgAnyType, true); }
  // The cast is unchecked and the handler accepts every type, so nothing but CSeqMsg may be sent
  // while it is subscribed.
  void handleMsg(MSBI::IMsg& msg) override {
    seen.push_back(static_cast<CSeqMsg&>(msg).seq);
    // The flag is raised before the wait, so a test that sees holding set knows the bus thread is
    // inside this call and will dispatch nothing more until release is signalled.
    if (seen.size() == 1) {
      holding.store(true);
      release.wait();
    }
  }
  const char* getHandlerName() const override { return "holding"; }

  // Filled on the bus's thread without a lock; the test reads it only after the drain, when no
  // dispatch is running.
  std::vector<int> seen;
  std::atomic<bool> holding{false};
  oxf::OMOSEventFlag release;
};

// Far more messages than the bus thread's queue has slots, sent while the
// thread is held up: every one is dispatched, in order, and no send fails.
TEST_F(MessageBus, ABurstWhileTheBusIsHeldUpIsDispatchedWholeAndInOrder) {
  initialize();
  CHoldingHandler holder;
  bus_->subscribeMsgHandler(&holder, 1);
  // Sent alone and waited for, so the bus thread is already blocked in handleMsg when the burst
  // begins and cannot empty its queue meanwhile.
  bus_->send(new CSeqMsg(0));
  while (!holder.holding.load()) std::this_thread::yield();
  constexpr int kBurst = 1000;
  for (int i = 1; i <= kBurst; ++i) EXPECT_TRUE(bus_->send(new CSeqMsg(i)));
  holder.release.signal();
  VirtualClock::drain();
  // The handler lives on the test's stack, so it has to leave the bus before the test returns.
  bus_->unsubscribeMsgHandler(&holder);
  // One more than the burst, for message 0 that did the holding: the expected places run from 0 to
  // 1000.
  std::vector<int> expected(kBurst + 1);
  std::iota(expected.begin(), expected.end(), 0);
  EXPECT_EQ(holder.seen, expected);
}

// Carries the number of its send: a message no handler of the bus package
// itself takes.
class CNumberedMsg final : public MSBI::CMsg {
 public:
  const char* getName() const override { return "NumberedMsg"; }
  std::int32_t getTypeId() const override { return MSBI::eMsgSimKeyPressed; }
  void dispatchTo(MSBI::IMsgHandler&) override {}
};

// The handlers that were offered messages, by name, in order; the notices of
// subscription changes left out.
std::string servedIn(const std::vector<std::string>& entries) {
  std::string served;
  for (const std::string& e : entries) {
    // Notices such as "n:subscribed" hold a colon and are passed over, so a handler name must not
    // contain one. For example "x", "n:subscribed", "y" gives "x y".
    if (e.find(':') != std::string::npos) continue;
    served += (served.empty() ? "" : " ") + e;
  }
  return served;
}

// Joining and leaving differ: a handler that joins during a dispatch waits for the next message
// whatever its priority, while one removed before its turn is already skipped for the current
// message, as the row expecting "x y" for both messages shows.
TEST_F(MessageBus, SubscriptionsChangedDuringADispatchTakeEffectFromTheNextMessage) {
  enum class EChange { eUnsubscribe, eSubscribe };
  struct CCase {
    const char* what;
    EChange change;  // made by y while it handles the first message
    // Looked up by name among the handlers made afresh for each case.
    const char* target;
    // Used only when the target subscribes; the removing rows carry 0 as a filler. With 2, equal
    // to y's priority, n goes ahead of y because the later subscription comes first.
    std::int32_t priority;
    const char* first;
    const char* second;
  };
  // x, y and z are subscribed with priorities 3, 2 and 1; n is not.
  constexpr std::array<CCase, 6> kCases{{
      {"handler leaves itself", EChange::eUnsubscribe, "y", 0, "x y z", "x z"},
      {"handler removes one already served", EChange::eUnsubscribe, "x", 0, "x y z", "y z"},
      {"handler removes one not yet served", EChange::eUnsubscribe, "z", 0, "x y", "x y"},
      {"handler of higher priority joins", EChange::eSubscribe, "n", 5, "x y z", "n x y z"},
      {"handler of equal priority joins", EChange::eSubscribe, "n", 2, "x y z", "x n y z"},
      {"handler of lower priority joins", EChange::eSubscribe, "n", 0, "x y z", "x y z n"},
  }};
  initialize();
  for (const CCase& c : kCases) {
    SCOPED_TRACE(c.what);
    // New handlers for each case, so neither a callback nor a subscription carries over from the
    // one before.
    std::map<std::string, std::unique_ptr<CNamedHandler>> handlers;
    for (const char* name : {"x", "y", "z", "n"}) {
      handlers[name] = std::make_unique<CNamedHandler>(name, log);
    }
    bus_->subscribeMsgHandler(handlers["x"].get(), 3);
    bus_->subscribeMsgHandler(handlers["y"].get(), 2);
    bus_->subscribeMsgHandler(handlers["z"].get(), 1);
    MSBI::IMsgHandler* target = handlers[c.target].get();
    bool changed = false;
    // Captures the locals of this iteration by reference; it is called only during the two sends
    // below, while they are still alive.
    handlers["y"]->onHandle = [&] {
      // exchange() returns the old value, so the change is made while y handles the first message
      // and not repeated if y also gets the second.
      if (std::exchange(changed, true)) return;
      if (c.change == EChange::eUnsubscribe) {
        bus_->unsubscribeMsgHandler(target);
      } else {
        bus_->subscribeMsgHandler(target, c.priority);
      }
    };
    // Empties the log of the subscription notices, so what follows belongs to the first message.
    log.take();
    bus_->send(new CNumberedMsg);
    VirtualClock::drain();
    EXPECT_EQ(servedIn(log.take()), c.first);
    bus_->send(new CNumberedMsg);
    VirtualClock::drain();
    EXPECT_EQ(servedIn(log.take()), c.second);
    // Removes all four, whether or not they are still subscribed; an unknown handler only gets an
    // ":unknown" notice, which the take() of the next case clears.
    for (auto& [name, h] : handlers) bus_->unsubscribeMsgHandler(h.get());
  }
}

// In the table -1 means that the step is left out. Enabling eMsgAnyType accepts every type asked
// for, enabling and then disabling one type refuses it, and enabling responses does not let
// commands in.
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
    // Undoes the constructor's acceptance of every type, so each case starts from a handler that
    // accepts nothing.
    h.enableMsgType(MSBI::eMsgAnyType, false);
    if (c.enable >= 0) h.enableMsgType(c.enable, true);
    if (c.disable >= 0) h.enableMsgType(c.disable, false);
    EXPECT_EQ(h.isMsgTypeEnabled(c.asked), c.accepted) << c.enable << " " << c.asked;
  }
}

// A bus client that writes the OS thread on which its operation ran.
class CThreadClient final : public MSBI::CMsgBusClient {
 public:
  // The thread passed to the base is the one on which the client's operations are to run, as
  // opposed to the bus's thread that dispatches to it.
  CThreadClient(oxf::OMThread* thread, CLog& log) : CMsgBusClient(thread), log_(log) {
    enableMsgType(MSBI::eMsgSrcCommand, true);
    enableMsgType(MSBI::eMsgSrcResponse, true);
  }
  const char* getHandlerName() const override { return "CThreadClient"; }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override {
    // The thread id is taken while the operation runs, so the log entry proves where the message
    // was processed and not merely where it was dispatched.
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
    // Unsubscribing stops new messages, and the drain after it lets the client's thread finish
    // before the client is destroyed at the end of the block. The thread itself ends only after
    // that.
    bus_->unsubscribeMsgHandler(&client);
    VirtualClock::drain();
  }
  clientThread.end();
  const std::string expected = "command 2 on " + std::to_string(clientThread.getOsThreadId());
  // Just one entry: the client does not log subscription notices, and the response leaves no
  // trace.
  EXPECT_EQ(log.entries(), std::vector<std::string>{expected});
}

// A bus client that writes the commands it processes.
class CCommandClient final : public MSBI::CMsgBusClient {
 public:
  CCommandClient(oxf::OMThread* thread, std::string name, CLog& log)
      : CMsgBusClient(thread), name_(std::move(name)), log_(log) {
    enableMsgType(MSBI::eMsgSrcCommand, true);
  }
  // The name also identifies the client in the queue-full error and in the location of the abort,
  // which the full-queue test compares.
  const char* getHandlerName() const override { return name_.c_str(); }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override {
    log_.add(name_ + " command " + std::to_string(msg.getCommand()));
  }

 private:
  std::string name_;
  CLog& log_;
};

// Keeps what the exception manager is handed.
struct CRecordingExmMGR {
  std::vector<std::string> exceptions;
  // Called with each exception reported. An abort is flattened to code/location/text/severity, for
  // example "0/full/EventQueue is Full!/2"; anything else is recorded as "not an abort", so it
  // cannot pass for one.
  vyxtest::CExmMGRDouble manager{[this](EXMI::IException& exception) {
    const auto* abort = dynamic_cast<EXMI::CVYX_Abort*>(&exception);
    exceptions.push_back(abort == nullptr ? std::string("not an abort")
                                          : std::to_string(abort->getCode()) + "/" +
                                                abort->getLocation() + "/" + abort->getText() +
                                                "/" + std::to_string(abort->getSeverity()));
  }};
};

TEST_F(MessageBus, ClientWithAFullQueueIsSkippedWithAnErrorAndAnAbortOthersAreServed) {
  initialize();
  CRecordingExmMGR exm;
  // Puts the double where code looks up the exception manager. It must be cleared again before exm
  // goes out of scope, or the slot would keep a pointer to a destroyed object.
  SYM::TManagerSlot<EXMI::IExmMGR>::keep(&exm.manager, "test");
  vyxtest::CTraceCapture capture;
  // A queue of one on a thread that does not run yet: the first message
  // waits there, the second finds the queue full.
  oxf::OMThread fullThread("FULL", 0, 0, 1);
  oxf::OMThread freeThread("FREE");
  freeThread.start();
  {
    CCommandClient full(&fullThread, "full", log);
    CCommandClient other(&freeThread, "other", log);
    ASSERT_TRUE(full.startBehavior());
    ASSERT_TRUE(other.startBehavior());
    bus_->subscribeMsgHandler(&full, 2);
    bus_->subscribeMsgHandler(&other, 1);
    int deleted = 0;
    // Fills the single place in full's queue and is processed at once by other.
    bus_->send(new MSBI::CMsgSrcCommand(0));
    // Has the command type, so both clients are offered it. For full there is no room left; other
    // processes it without a log entry.
    bus_->send(new CProbeMsg(deleted));
    VirtualClock::drain();
    EXPECT_EQ(deleted, 1) << "the dropped reference is given back";
    // Only now can the waiting command be processed, which puts "full command 0" last in the log.
    fullThread.start();
    VirtualClock::drain();
    bus_->unsubscribeMsgHandler(&full);
    bus_->unsubscribeMsgHandler(&other);
  }
  fullThread.end();
  freeThread.end();
  SYM::TManagerSlot<EXMI::IExmMGR>::clear(&exm.manager);
  EXPECT_EQ(capture.count("MSBI/Error/Default> EventQueue is FULL: CMsgBusClient::dispatchMsg "
                          "ProbeMsg   to full"),
            1u);
  EXPECT_EQ(exm.exceptions, std::vector<std::string>{"0/full/EventQueue is Full!/2"});
  // The full client's thread ran only after the other had been served.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"other command 0", "full command 0"}));
}

// A client on the bus before it is ready holds what reaches it: nothing is
// processed until the hold is taken, then all of it in arrival order; a
// dropped hold gives every reference back unprocessed. Either way the next
// message is processed at once.
TEST_F(MessageBus, AHoldingClientProcessesWhatArrivedWhenItTakesTheHoldOrLetsItGo) {
  initialize();
  vyxtest::CRunner& runner = thread("CLI", 12);
  CCommandClient client(runner.getReactiveThread(), "held", log);
  ASSERT_TRUE(client.startBehavior());
  bus_->subscribeMsgHandler(&client, 1);
  const struct {
    bool take;
    std::vector<std::string> processed;
  } cases[] = {{true, {"held command 1", "held command 2"}}, {false, {}}};
  for (const auto& c : cases) {
    int deleted = 0;
    // Taking, dropping and starting a hold all happen on the client's own thread, the one that
    // also processes its messages, so none of them can overlap with a message being processed.
    runner.run([&] { client.holdMsgs(); });
    bus_->send(new MSBI::CMsgSrcCommand(1));
    // Sent between the two commands to follow a reference through the hold: it logs nothing, but
    // its count stays 0 while held and becomes 1 when the hold is taken or dropped.
    bus_->send(new CProbeMsg(deleted));
    bus_->send(new MSBI::CMsgSrcCommand(2));
    VirtualClock::drain();
    EXPECT_TRUE(log.take().empty()) << "held";
    EXPECT_EQ(deleted, 0) << "the held message keeps its reference";
    runner.run([&] {
      EXPECT_TRUE(client.isHoldingMsgs());
      // The outcome is checked right after this without a drain, so taking the hold must process
      // the messages within the call itself. Taken, the log shows commands 1 and 2; dropped, it
      // stays empty.
      c.take ? client.takeHeldMsgs() : client.dropHeldMsgs();
      EXPECT_FALSE(client.isHoldingMsgs());
    });
    EXPECT_EQ(log.take(), c.processed) << (c.take ? "taken" : "dropped");
    EXPECT_EQ(deleted, 1) << "its reference is given back";
    bus_->send(new MSBI::CMsgSrcCommand(3));
    VirtualClock::drain();
    EXPECT_EQ(log.take(), std::vector<std::string>{"held command 3"});
  }
  bus_->unsubscribeMsgHandler(&client);
  VirtualClock::drain();
}

// The manager with its bus, reached as every package reaches it.
class MessageBusManager : public vyxtest::ChannelRuntime {
 protected:
  // The sequence counts: the manager is put in its slot before anything looks it up, its subsystem
  // is created on its own thread, and only then is it initialised. The drain completes the
  // initialisation, whose confirmation arrives in cb_.
  void SetUp() override {
    ChannelRuntime::SetUp();
    manager_ = std::make_unique<MSB::CMsgBusMGR>();
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(manager_.get(), "test");
    manager_->registerWithThreadManager();
    vyxtest::CRunner runner(manager_->getThread());
    runner.run([this] { manager_->doCreateSubSystem(); });
    manager_->doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_)));
    VirtualClock::drain();
  }
  // A test may have terminated the manager already, as the last one does, so doTerminate() has to
  // bear a second call. The drain lets the termination finish before the manager is deleted.
  void TearDown() override {
    manager_->doTerminate();
    VirtualClock::drain();
    manager_.reset();
    ChannelRuntime::TearDown();
  }

  // Declared before manager_ so that it outlives it: the confirmation tokens point to this object.
  NoManagerCB cb_;
  std::unique_ptr<MSB::CMsgBusMGR> manager_;
};

// Writes every run-mode announcement it sees.
class CModeListener final : public MSBI::CMsgHandler {
 public:
  explicit CModeListener(CLog& log) : log_(log) { enableMsgType(MSBI::eMsgAppModeStarted, true); }
  // Hands the message back to itself as a typed call, which ends in onMsgAppModeStarted.
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CModeListener"; }
  void onMsgAppModeStarted(MSBI::CMsgAppModeStarted& msg) override {
    // Written as run mode/sub mode, so entering eService with 14 gives "2/14" and eSewing with 0
    // gives "0/0".
    log_.add(std::to_string(msg.getRunMode()) + "/" + std::to_string(msg.getSubMode()));
  }

 private:
  CLog& log_;
};

TEST_F(MessageBusManager, EveryRunModeEntryIsAnnouncedOnTheBus) {
  // The confirmation of the initialisation in SetUp(); the mode changes below use the same
  // callback, so the count has to be checked before them.
  EXPECT_EQ(cb_.done, 1);
  CLog log;
  CModeListener listener(log);
  // No bus is named here, unlike in the MessageBus tests: the handler finds it through the manager
  // kept in the slot.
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
  // Set up before the handler is destroyed, since the warning is written during the destruction.
  vyxtest::CLineCapture capture;
  CLog log;
  {
    CNamedHandler h("h", log);
    // The block ends without an unsubscribe(), so the base class destructor has to take the
    // handler off the bus. The command sent afterwards would otherwise be dispatched to a
    // destroyed object.
    h.subscribe(1);
  }
  manager_->getBus()->send(new MSBI::CMsgSrcCommand(0));
  VirtualClock::drain();
  // The derived part is gone by then: only the subscription is seen.
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:subscribed"});
  const std::vector<std::string> lines = capture.lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "MSBI/Warning/Default> MSBI::CMsgHandler deleted while still subscribed - "
                       "handler will be unsubscribed!"),
            1);
}

TEST_F(MessageBusManager, SendAfterTerminationIsDroppedAndNeverDelivered) {
  CLog log;
  CNamedHandler h("h", log);
  h.subscribe(1);
  // A sender that fetched the bus just before the end still holds it.
  MSBI::IMsgBus* bus = manager_->getBus();
  ASSERT_NE(bus, nullptr);
  manager_->doTerminate();
  VirtualClock::drain();
  EXPECT_EQ(manager_->getBus(), nullptr);
  int deleted = 0;
  // The send still reports success, and the bus takes over the message and deletes it without
  // offering it to h. The pointer has to stay usable after doTerminate(); the bus goes only with
  // the manager.
  EXPECT_TRUE(bus->send(new CProbeMsg(deleted)));
  VirtualClock::drain();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:subscribed"});
  // With the manager's bus gone the handler leaves without unsubscribing.
}

// The service-test channels as a test program sees them: one receiver that
// writes every command and response it gets, with a sender of its own.
class CServiceTester final : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver,
                             public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandSender,
                             public SRCI::CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
 public:
  // With ownSender the receiver names its own sender part, and the channel then leaves out the
  // commands this object sent itself. Without it the object hears every command. Responses are not
  // affected either way.
  CServiceTester(CLog* log, const char* name, bool ownSender) : log_(*log), name_(name) {
    if (ownSender) {
      CMsgSRCTestCommandReceiver::setOwnSender(static_cast<CMsgSRCTestCommandSender*>(this));
    }
  }
  void onMessage(SRCI::CMsgSRCTestCommand& m) override {
    log_.add(name_ + " command " + std::to_string(m.Command));
  }
  void onMessage(SRCI::CMsgSRCTestResponse& m) override {
    log_.add(name_ + " response " + std::to_string(m.Response));
  }

 private:
  CLog& log_;
  std::string name_;
};

// Writes the service-test messages seen on the bus and who made them.
class CServiceBusListener final : public MSBI::CMsgHandler {
 public:
  explicit CServiceBusListener(CLog& log) : log_(log) {
    enableMsgType(MSBI::eMsgSrcCommand, true);
    enableMsgType(MSBI::eMsgSrcResponse, true);
  }
  void handleMsg(MSBI::IMsg& msg) override {
    // A message sent directly by a test has no origin and is shown as "none"; one brought over
    // from a channel names the bridge, CBus2Channel.
    std::string origin = msg.getOrigin() != nullptr ? msg.getOrigin()->getHandlerName() : "none";
    log_.add(std::string("bus ") + msg.getName() + " from " + origin);
  }
  const char* getHandlerName() const override { return "CServiceBusListener"; }

 private:
  CLog& log_;
};

// Writes the service-test commands and confirmations it gets from the
// channels, and whether the bridge sent them; it sends confirmations with a
// sender of its own, which the channel does not hand back to it.
class CConfirmingTester final
    : public SRCI::CMsgSRCTestCommand::CMsgSRCTestCommandReceiver,
      public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedReceiver,
      public SRCI::CMsgSRCTestUserConfirmed::CMsgSRCTestUserConfirmedSender {
 public:
  explicit CConfirmingTester(CLog* log) : log_(*log) {
    // Registered for confirmations only, the one kind of message this object sends; commands reach
    // it whoever sent them.
    CMsgSRCTestUserConfirmedReceiver::setOwnSender(
        static_cast<CMsgSRCTestUserConfirmedSender*>(this));
  }
  void onMessage(SRCI::CMsgSRCTestCommand& m) override {
    log_.add("channel command " + std::to_string(m.Command) + senderText(m));
  }
  void onMessage(SRCI::CMsgSRCTestUserConfirmed& m) override {
    log_.add("channel confirmed " + std::to_string(m.Confirmation) + senderText(m));
  }

 private:
  static std::string senderText(const MSGI::IMessage& m) {
    // A null sender also makes the cast yield null, so a message without a sender is written as "
    // by another".
    return dynamic_cast<MSB::CBus2Channel*>(m.getSender()) != nullptr ? " by the bridge"
                                                                       : " by another";
  }
  CLog& log_;
};

// Writes the confirmations and commands seen on the bus and who made them.
class CConfirmationBusListener final : public MSBI::CMsgHandler {
 public:
  explicit CConfirmationBusListener(CLog& log) : log_(log) {
    enableMsgType(MSBI::eMsgSrcCommand, true);
    enableMsgType(MSBI::eMsgPTUserConfirmed, true);
  }
  // Routes each message to its typed operation below, which can read the command or confirmation
  // value that IMsg does not offer here.
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CConfirmationBusListener"; }
  void onMsgSrcCommand(MSBI::CMsgSrcCommand& msg) override {
    log_.add("bus command " + std::to_string(msg.getCommand()) + originText(msg));
  }
  void onMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed& msg) override {
    log_.add("bus confirmed " + std::to_string(msg.getConfirmation()) + originText(msg));
  }

 private:
  static std::string originText(const MSBI::IMsg& msg) {
    return msg.getOrigin() != nullptr ? std::string(" from ") + msg.getOrigin()->getHandlerName()
                                      : " from none";
  }
  CLog& log_;
};

TEST_F(MessageBus, CommandSentOnTheBusReachesTheChannelOnceFromTheBridge) {
  initialize();
  MSGI::startMessageDelivery();
  CConfirmationBusListener listener(log);
  bus_->subscribeMsgHandler(&listener, 5);
  vyxtest::CRunner& testerThread = thread("TST", 20);
  // The tester is created on its own thread and must be destroyed there too, hence the reset
  // inside run() at the end.
  auto tester = makeOn<CConfirmingTester>(testerThread, &log);
  bus_->send(new MSBI::CMsgSrcCommand(2));
  VirtualClock::drain();
  std::vector<std::string> seen = log.entries();
  // The bus's thread and the tester's write to the same log in no fixed order, so the entries are
  // sorted and the test checks which ones came and how often, not their sequence.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"bus command 2 from none",
                                            "channel command 2 by the bridge"}));
  bus_->unsubscribeMsgHandler(&listener);
  testerThread.run([&] { tester.reset(); });
}

// One confirmation starts on each side. The bus listener sees both, value 1 from the test and
// value 0 from the bridge, while the tester receives only 1, because the channel does not hand its
// own 0 back. That makes three entries in all.
TEST_F(MessageBus, UserConfirmationCrossesTheBridgeOnceEachWay) {
  initialize();
  MSGI::startMessageDelivery();
  CConfirmationBusListener listener(log);
  bus_->subscribeMsgHandler(&listener, 5);
  vyxtest::CRunner& testerThread = thread("TST", 20);
  auto tester = makeOn<CConfirmingTester>(testerThread, &log);
  bus_->send(new MSBI::CMsgPTUserConfirmed(MSBI::CMsgPTUserConfirmed::eConfirmedCancelled));
  testerThread.run([&] { tester->send(MSBI::CMsgPTUserConfirmed::eConfirmedOK); });
  VirtualClock::drain();
  // An echo would show a second copy on either side.
  std::vector<std::string> seen = log.entries();
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"bus confirmed 0 from CBus2Channel",
                                            "bus confirmed 1 from none",
                                            "channel confirmed 1 by the bridge"}));
  bus_->unsubscribeMsgHandler(&listener);
  testerThread.run([&] { tester.reset(); });
}

TEST_F(MessageBus, SendDispatchAndSubscriptionAreTracedAtInfo) {
  initialize();
  vyxtest::CTraceCapture capture;
  // Set after the capture begins and after initialisation, so the lines compared start with the
  // subscription.
  MSB::traceSource().setLevel(TCSI::eTraceInfo);
  CNamedHandler& h = handler("h");
  bus_->subscribeMsgHandler(&h, 1);
  bus_->send(new MSBI::CMsgSrcCommand(1));
  VirtualClock::drain();
  // The trace source is shared beyond this test, so its level is put back. The second command then
  // checks that nothing more is traced: the four expected lines all come from the subscription and
  // the first command.
  MSB::traceSource().resetLevel();
  bus_->send(new MSBI::CMsgSrcCommand(2));
  VirtualClock::drain();
  EXPECT_EQ(capture.lines, (std::vector<std::string>{
                               "MSB/Info/Default> >>> CMsgBus::subscribeMsgHandler(h)",
                               "MSB/Info/Default> >>> sending: MsgSrcCommand  eStep",
                               "MSB/Info/Default> >>> CMsgBus::dispatchMsg(MsgSrcCommand) to h",
                               "MSB/Info/Default> >>> CMsgBus::dispatchMsg(MsgSrcCommand) to "
                               "CBus2Channel",
                           }));
}

// The tester's command 1 reaches the watcher and, through the bridge, the bus, but not the tester
// itself. Response 3 starts on the bus and reaches both receivers. Together with the two bus
// entries this gives five.
TEST_F(MessageBus, BridgeCarriesServiceTestMessagesOnceEachWay) {
  initialize();
  MSGI::startMessageDelivery();
  CServiceBusListener listener(log);
  bus_->subscribeMsgHandler(&listener, 5);
  vyxtest::CRunner& testerThread = thread("TST", 20);
  auto tester = makeOn<CServiceTester>(testerThread, &log, "tester", true);
  // Has no sender registered as its own, so it shows that the tester's command did go out on the
  // channel, which the tester's own entries cannot show.
  auto watcher = makeOn<CServiceTester>(testerThread, &log, "watcher", false);
  testerThread.run([&] { tester->CMsgSRCTestCommandSender::send(1); });
  bus_->send(new MSBI::CMsgSrcResponse(3));
  VirtualClock::drain();
  // Each message once on each side: an echo would show a second copy.
  std::vector<std::string> seen = log.entries();
  std::sort(seen.begin(), seen.end());
  const std::vector<std::string> expected = {
      "bus MsgSrcCommand from CBus2Channel", "bus MsgSrcResponse from none", "tester response 3",
      "watcher command 1", "watcher response 3"};
  EXPECT_EQ(seen, expected);
  bus_->unsubscribeMsgHandler(&listener);
  // Both receivers are destroyed on the thread that created them, before the fixture takes that
  // thread down.
  testerThread.run([&] {
    tester.reset();
    watcher.reset();
  });
}

}  // namespace
}  // namespace msg_bus_test
