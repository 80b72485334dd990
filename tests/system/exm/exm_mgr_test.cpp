// The exception manager on virtual time: logging by severity, propagation to
// handlers in registration order and onto the bus, paced trace drains, the
// memory, pool and serial-overflow reports, the hooks it gives the OS
// services, the heap-usage observable, and fatal exceptions and aborts
// sending the whole system into its fatal-error state, from which
// termination still completes.
#include "system/exm/exm_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/msb/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "platform/oxf/event_flag.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_thread.h"
#include "core/msgi/channel_fixture.h"
#include "io/iopi/exception_handler_registry.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/oxf.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/buffer_writers.h"
#include "support/assertion_catcher.h"
#include "support/probe_exception.h"
#include "support/recording_os_services.h"
#include "support/system_runtime.h"
#include "system/exm/exm_statics.h"
#include "system/exm/exm_trace.h"
#include "system/exm/fatal_error_report.h"
#include "system/exmi/exception_handler.h"
#include "system/sym/manager_slot.h"
#include "system/sym/recording_manager.h"
#include "support/string_log.h"
#include "support/entry_run.h"

namespace exm_mgr_test {
namespace {

using oxf::VirtualClock;

using CLog = vyxtest::CStringLog;

// Drives a real exception manager by raising exceptions, sending events and calling its static
// hooks, then reads the outcome from captured trace lines and string logs. The fixtures grow in
// scope: a bare manager, a manager with its server and a message bus, and a whole booted system
// for the fatal cases. Work crosses threads, so a test drains the virtual clock after a stimulus
// before it reads what other threads wrote, and pauses pass when a test advances that clock. The
// manager slots, the trace level and the fatal-error report outlast a single object, so the
// fixtures and tests undo what they set there.
class CQuietCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override { ++fatal; }
  int fatal = 0;
};

// Writes its name and the exception's text for everything it receives.
class CNamedExceptionHandler final : public EXMI::CExceptionHandler {
 public:
  // The log is kept by reference and has to outlive the handler; the thread goes to the base
  // class.
  CNamedExceptionHandler(std::string name, CLog& log, oxf::OMThread* thread)
      : CExceptionHandler(thread), name_(std::move(name)), log_(log) {}
  void handleException(EXMI::IException& exception) override {
    log_.add(name_ + ":" + exception.getText());
  }

 private:
  std::string name_;
  CLog& log_;
};

// A handler without a thread of its own: the manager calls it on its
// thread, inside the propagation. It writes its name and the exception's
// text, then runs what the test gives it.
class CPlainHandler final : public EXMI::IExceptionHandler {
 public:
  CPlainHandler(std::string name, CLog& log) : name_(std::move(name)), log_(log) {}
  // The entry is written before onHandle runs, so a handler that unregisters itself in the
  // callback still shows the exception it was called with. An empty onHandle is skipped, since
  // calling an empty std::function throws.
  void handle(EXMI::IException& exception) override {
    log_.add(name_ + ":" + exception.getText());
    if (onHandle) onHandle();
  }

  std::function<void()> onHandle;

 private:
  std::string name_;
  CLog& log_;
};

// Writes the exceptions announced on the bus.
class CBusListener final : public MSBI::CMsgHandler {
 public:
  // Switches on exception messages; subscribing is a separate step, which the fixture takes once
  // the bus is up.
  explicit CBusListener(CLog& log) : log_(log) { enableMsgType(MSBI::eMsgException, true); }
  // Double dispatch: the message calls back the method for its own type, here onMsgException.
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CBusListener"; }
  void onMsgException(MSBI::CMsgException& msg) override {
    // The entry holds severity and type id but not the text, so an error of type 2 reads "bus:1/2"
    // whatever its message says.
    log_.add("bus:" + std::to_string(msg.getSeverity()) + "/" +
             std::to_string(msg.getExceptionTypeId()));
  }

 private:
  CLog& log_;
};

// Keeps every list of fatal-error lines it is shown; the first time it is
// shown one it reports an abort itself, as a fault inside the report would.
class CRecordingReporter final : public EXMI::IFatalErrorReporter {
 public:
  // The list is stored before the nested abort is reported, so a nested report that got through
  // would show as one more entry. The size test limits the nesting to the first call; without it
  // each report could set off another.
  void reportFatalError(const std::vector<std::string>& lines) override {
    reports.push_back(lines);
    if (reports.size() == 1) EXM::CExmMGR::onAbort(1, "inside the report");
  }
  std::vector<std::vector<std::string>> reports;
};

// The manager with its server and a bus, without a running system manager
// (so no fatal exception here: those are the whole system's test below).
class ExceptionManager : public vyxtest::ChannelRuntime {
 protected:
  // The capture exists before the managers, so lines from their start-up are caught too. The bus
  // is in its slot and initialised before the exception manager resolves its relations, and the
  // listener subscribes last, on a system that has come to rest.
  void SetUp() override {
    ChannelRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    for (oxf::OMThread* t : {&exmThread_, &handlerThread_}) t->start();
    bus_ = std::make_unique<MSB::CMsgBusMGR>();
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(bus_.get(), "test");
    bus_->registerWithThreadManager();
    // The bus creates its subsystem in a job on its own thread, not on the test's.
    vyxtest::CRunner busRunner(bus_->getThread());
    busRunner.run([this] { bus_->doCreateSubSystem(); });
    bus_->doInitialize(token());
    exm_ = std::make_unique<EXM::CExmMGR>();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(exm_.get(), "test");
    // The manager gets the fixture's thread directly, where the bus registers with the thread
    // manager. Tests that block or post to exmThread_ count on this being the thread its server
    // works on.
    exm_->setThread(&exmThread_);
    exm_->doCreateSubSystem();
    ASSERT_TRUE(exm_->doResolveRelations());
    exm_->doInitialize(token());
    VirtualClock::drain();
    listener_ = std::make_unique<CBusListener>(busLog);
    listener_->subscribe(1);
  }
  // Takes down in reverse: the listener goes while the bus still lives, both managers terminate
  // and the queues drain before either is deleted, and the threads end after that. The trace level
  // belongs to the shared trace source, so a level set by one test would otherwise reach the next.
  void TearDown() override {
    listener_.reset();
    exm_->doTerminate();
    bus_->doTerminate();
    VirtualClock::drain();
    exm_.reset();
    bus_.reset();
    for (oxf::OMThread* t : {&exmThread_, &handlerThread_}) t->end();
    EXM::traceSource().resetLevel();
    capture_.reset();
    ChannelRuntime::TearDown();
  }
  // A fresh token for each call, all on the same cb_, which ignores confirmations; the fixture
  // relies on draining the clock instead.
  SYMI::TConfirmationTokenPtr token() {
    return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_));
  }
  // Comes back started and registered, owned by the caller. Call setRegistered(false) before it is
  // deleted: otherwise its destructor unregisters it and writes a warning into the trace.
  std::unique_ptr<CNamedExceptionHandler> handler(const std::string& name) {
    auto h = std::make_unique<CNamedExceptionHandler>(name, log, &handlerThread_);
    EXPECT_TRUE(h->start());
    h->setRegistered(true);
    return h;
  }
  // Gives the exception away, so the caller must not use it afterwards. The drain lets the other
  // threads finish, so both logs can be read as soon as this returns.
  void raise(EXMI::IException* exception) {
    EXMI::raise(exception);
    VirtualClock::drain();
  }

  // The handlers' thread and the bus's thread run side by side: each writes
  // a log of its own.
  CLog log;
  CLog busLog;
  CQuietCB cb_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  oxf::OMThread exmThread_{"EXM"};
  oxf::OMThread handlerThread_{"H"};
  std::unique_ptr<MSB::CMsgBusMGR> bus_;
  std::unique_ptr<EXM::CExmMGR> exm_;
  std::unique_ptr<CBusListener> listener_;
};

TEST_F(ExceptionManager, ErrorIsLoggedHandedToHandlersInOrderAndPutOnTheBus) {
  auto first = handler("first");
  auto second = handler("second");
  // Both handlers share one thread and one log, so the order of the entries is the order in which
  // the manager passed the exception on.
  raise(new EXMI::CVYX_HwError("x", 1));
  EXPECT_TRUE(capture_->has("EXM/Error/Default> Exception: VYX_HwError Info: x"));
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"first:x", "second:x"}));
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:1/2"});
  first->setRegistered(false);
  second->setRegistered(false);
}

TEST_F(ExceptionManager, SeverityChoosesTheTraceLevel) {
  struct CCase {
    std::int32_t severity;
    std::int32_t sourceLevel;
    bool traced;
  };
  // Two cases per severity, one on each side of its threshold. Severity 1 is hidden at
  // eTraceFatalError and appears at eTraceError; in the same way 0 needs the warning level and 5
  // the info level.
  constexpr std::array<CCase, 6> kCases{{
      {0, TCSI::eTraceError, false},
      {0, TCSI::eTraceWarning, true},
      {1, TCSI::eTraceFatalError, false},
      {1, TCSI::eTraceError, true},
      {5, TCSI::eTraceWarning, false},
      {5, TCSI::eTraceInfo, true},
  }};
  int n = 0;
  for (const CCase& c : kCases) {
    EXM::traceSource().setLevel(c.sourceLevel);
    // The capture keeps the lines of earlier cases, so each case needs a text of its own: "case0",
    // "case1" and so on.
    const std::string text = "case" + std::to_string(n++);
    raise(new EXMI::CVYX_DataError(text, c.severity));
    VirtualClock::advance(600);  // past the drain pause
    EXPECT_EQ(capture_->has("Exception: VYX_DataError Info: " + text), c.traced) << text;
  }
}

TEST_F(ExceptionManager, ThreadBreakIsNotLoggedNorDrainedButHandled) {
  auto h = handler("h");
  raise(new EXMI::CVYX_ThreadBreak("broken"));
  EXPECT_FALSE(capture_->has("Exception: VYX_ThreadBreak Info: broken"));
  // No trace line was written for this exception, and no drain is counted for it, while the
  // handler and the bus still receive it.
  EXPECT_EQ(exm_->getRegistrationServer()->getDrainCount(), 0);
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:broken"});
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:1/19"});
  h->setRegistered(false);
}

// Both exceptions have severity 0, so severity alone does not decide what is announced: the
// hardware warning stays off the bus and low memory, type 31, goes on it.
TEST_F(ExceptionManager, LowMemoryGoesOnTheBusButAWarningDoesNot) {
  raise(new EXMI::CVYX_HwError("quiet", 0));
  raise(new EXMI::CVYX_LowMemory);
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:0/31"});
}

TEST_F(ExceptionManager, DrainsTheTraceAtMostOncePerPause) {
  EXM::CRegistrationServer& server = *exm_->getRegistrationServer();
  // The first error drains at once and starts the pause. The server's own count and the count seen
  // by the capture are checked side by side, so a drain that is counted but never carried out
  // would fail.
  raise(new EXMI::CVYX_HwError("a", 1));
  EXPECT_TRUE(server.isDraining());
  EXPECT_EQ(capture_->drainCount(), 1);
  VirtualClock::advance(400);
  raise(new EXMI::CVYX_HwError("b", 1));
  EXPECT_EQ(server.getDrainCount(), 1);
  EXPECT_EQ(capture_->drainCount(), 1);
  // 400 and 100 make 500 since "a". The pause is over although "b" came in between, so an
  // exception within the pause does not start it anew; "c" then gives drain number two.
  VirtualClock::advance(100);
  EXPECT_FALSE(server.isDraining());
  raise(new EXMI::CVYX_HwError("c", 1));
  EXPECT_EQ(server.getDrainCount(), 2);
  EXPECT_EQ(capture_->drainCount(), 2);
}

// Holds a framework thread in a job until it goes, even when a failed check
// unwinds the test.
class CHeldThread {
 public:
  // The job blocks on gate_, and the drain lets the thread take it up before the constructor
  // returns. Whatever is queued for that thread afterwards has to wait behind it.
  explicit CHeldThread(vyxtest::CRunner& runner) {
    runner.post([this] { gate_.wait(); });
    VirtualClock::drain();
  }
  // Opens the gate; as this is the destructor, a test that leaves early does not keep the thread
  // blocked.
  ~CHeldThread() { gate_.signal(); }
  // The posted job holds a pointer to this object and waits on its gate, so the object must not be
  // copied or replaced.
  CHeldThread(const CHeldThread&) = delete;
  CHeldThread& operator=(const CHeldThread&) = delete;

 private:
  oxf::OMOSEventFlag gate_;
};

// A burst while the server's thread is held up (in a drain, say): every
// exception is logged and reaches the handler, in order, and nothing fails
// for want of room in a queue.
TEST_F(ExceptionManager, ABurstOfExceptionsWhileTheServerIsHeldUpIsHandledWhole) {
  struct CSeverityCase {
    std::int32_t severity;
    const char* head;
  };
  constexpr std::array<CSeverityCase, 3> kCases{{
      {0, "EXM/Warning/Default> "},
      {1, "EXM/Error/Default> "},
      {5, "EXM/Info/Default> "},
  }};
  constexpr int kBurst = 1000;
  // At the info level the severity 5 case is traced as well; at the warning level its lines would
  // be missing and the count below would be 0.
  EXM::traceSource().setLevel(TCSI::eTraceInfo);
  auto h = handler("h");
  vyxtest::CRunner onExmThread(&exmThread_);
  vyxtest::CAssertionCatcher catcher;  // a failed check fails the test, the process goes on
  for (const CSeverityCase& c : kCases) {
    // The logs are not cleared between cases. The prefixes "s0#", "s1#" and "s5#" let the filters
    // below pick out the 1000 entries of one case.
    const std::string name = "s" + std::to_string(c.severity) + "#";
    {
      // This block sets how long the thread is held: the whole burst is raised while it is
      // blocked, and the end of the block releases it before the drain.
      CHeldThread held(onExmThread);
      for (int i = 0; i < kBurst; ++i) {
        EXMI::raise(new EXMI::CVYX_DataError(name + std::to_string(i), c.severity));
      }
    }
    VirtualClock::drain();
    std::vector<std::string> expected;
    for (int i = 0; i < kBurst; ++i) expected.push_back("h:" + name + std::to_string(i));
    // Comparing the whole list checks order as well as completeness; the trace lines below are
    // only counted.
    EXPECT_EQ(log.with("h:" + name), expected) << c.severity;
    const std::vector<std::string> lines = capture_->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [&](const std::string& l) {
                              // rfind with position 0 matches only at the start of the line, so
                              // this is a test for the prefix, including the level the severity
                              // has to be traced at.
                              return l.rfind(std::string(c.head) + "Exception: VYX_DataError Info: " + name, 0) == 0;
                            }),
              kBurst)
        << c.severity;
    // Errors (and fatal ones) are also announced on the bus, every one.
    EXPECT_EQ(busLog.with("bus:" + std::to_string(c.severity) + "/").size(),
              c.severity == EXMI::eSeverityError ? std::size_t{kBurst} : 0u)
        << c.severity;
  }
  h->setRegistered(false);
}

TEST_F(ExceptionManager, SerialOverflowReportedThroughTheIOLayerIsAnError) {
  EXM::buildStatics();  // as the start-up series does before main
  auto h = handler("h");
  // The overflow enters through the IO layer's registry and not through EXMI::raise, so this
  // covers the connection between the two, with the statics built beforehand.
  IOPI::CExceptionHandlerRegistry::instance().trigger(1);
  VirtualClock::drain();
  // Two lines are expected: a plain one naming the overflow, and the usual one for the exception
  // that carries the same text to the handler and, as type 29, to the bus.
  EXPECT_TRUE(capture_->has("EXM/Error/Default> RS232 BufferOverflow"));
  EXPECT_TRUE(capture_->has("EXM/Error/Default> Exception: VYX_SerialBufferOverflow Info: RS232 BufferOverflow"));
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:RS232 BufferOverflow"});
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:1/29"});
  h->setRegistered(false);
}

TEST_F(ExceptionManager, RegisteringTwiceKeepsOneEntryAndUnregisteringIsImmediate) {
  auto h = handler("h");
  // handler() has already registered it once. If this made a second entry, "once" would be logged
  // twice.
  h->setRegistered(true);
  raise(new EXMI::CVYX_HwError("once", 0));
  // Nothing is drained between this and the next raise, so the removal has to work within the
  // call. The repeated call must do no harm.
  h->setRegistered(false);
  h->setRegistered(false);
  raise(new EXMI::CVYX_HwError("never", 0));
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:once"});
}

TEST_F(ExceptionManager, RegistrationEventsTakeEffectWhenTheServerHandlesThem) {
  // Built directly, because handler() would register it by call and the event below would then
  // prove nothing.
  CNamedExceptionHandler h("h", log, &handlerThread_);
  ASSERT_TRUE(h.start());
  EXM::CRegistrationServer& server = *exm_->getRegistrationServer();
  // Taken as a starting value: the checks compare differences, so events that others may still
  // hold do not matter.
  const std::int32_t inUse = EXM::evEXMRegister::getUsedCount();
  auto* registration = new EXM::evEXMRegister(&h);
  EXPECT_EQ(EXM::evEXMRegister::getUsedCount(), inUse + 1);
  // Sending gives the event to the server, which returns it to its pool after dispatch; the
  // pointer is not to be used after this.
  ASSERT_TRUE(server.send(registration));
  VirtualClock::drain();
  EXPECT_EQ(EXM::evEXMRegister::getUsedCount(), inUse) << "dispatched and given back";
  raise(new EXMI::CVYX_HwError("registered", 0));
  ASSERT_TRUE(server.send(new EXM::evEXMUnregister(&h)));
  VirtualClock::drain();
  raise(new EXMI::CVYX_HwError("unregistered", 0));
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:registered"});
}

TEST_F(ExceptionManager, HandlerDeletedWhileRegisteredIsUnregisteredWithAWarning) {
  // The temporary owner deletes the handler while it is still registered, which is the case under
  // test. The next exception must not be passed to the dead object.
  handler("gone").reset();
  raise(new EXMI::CVYX_HwError("later", 0));
  EXPECT_TRUE(log.entries().empty());
  const std::vector<std::string> lines = capture_->lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "EXMI/Warning/Default> EXMI::CExceptionHandler deleted while still "
                       "registered - handler will be unregistered!"),
            1);
}

TEST_F(ExceptionManager, PlainHandlerMayUnregisterItselfAndOthersFromItsHandle) {
  CPlainHandler first("first", log);
  CPlainHandler second("second", log);
  CPlainHandler third("third", log);
  // Run inside the propagation of "one", while the manager is still going through its handlers.
  first.onHandle = [&] {
    exm_->unregisterHandler(&first);
    exm_->unregisterHandler(&second);
  };
  for (CPlainHandler* h : {&first, &second, &third}) exm_->registerHandler(h);
  raise(new EXMI::CVYX_HwError("one", 0));
  raise(new EXMI::CVYX_HwError("two", 0));
  // "second" is missing even for "one": it was removed before its turn came. "third" gets both, so
  // removing entries ahead of it neither skips nor repeats it.
  EXPECT_EQ(log.entries(), (std::vector<std::string>{"first:one", "third:one", "third:two"}));
  exm_->unregisterHandler(&third);
}

TEST_F(ExceptionManager, UnregisteringAfterTerminationStopsPropagationsQueuedBeforeIt) {
  // Registered by plain pointer and living on the test's stack: once unregisterHandler has
  // returned, the owner is free to delete the handler, so a propagation still in the queue must
  // not call it.
  CPlainHandler h("h", log);
  exm_->registerHandler(&h);
  // On the manager's thread the server cannot take the propagation before
  // the job has ended: it is queued ahead of the end, the unregistration
  // comes after it.
  vyxtest::CRunner onExmThread(&exmThread_);
  onExmThread.run([&] {
    EXMI::raise(new EXMI::CVYX_HwError("queued", 1));
    exm_->doTerminate();
    exm_->unregisterHandler(&h);
  });
  EXPECT_TRUE(log.entries().empty());
}

TEST_F(ExceptionManager, AfterTerminationExceptionsAreLoggedButNeitherDrainedNorPropagated) {
  CPlainHandler h("h", log);
  exm_->registerHandler(&h);
  // TearDown calls doTerminate again, so it has to bear a second call.
  exm_->doTerminate();
  VirtualClock::drain();
  // Start-up and termination may have drained already, so the check below is against this count
  // and not against zero.
  const int drains = capture_->drainCount();
  for (const char* text : {"late1", "late2", "late3"}) raise(new EXMI::CVYX_HwError(text, 1));
  EXPECT_EQ(capture_->drainCount(), drains);
  EXPECT_TRUE(capture_->has("EXM/Error/Default> Exception: VYX_HwError Info: late3"));
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(busLog.entries().empty());
  exm_->unregisterHandler(&h);
}

// Before its server exists the manager logs and drains at once; nobody
// else sees the exception, and it is gone when the call returns.
class EarlyExceptionManager : public vyxtest::SystemRuntime {
 protected:
  // Neither a thread nor doCreateSubSystem is given to the manager, which is why it has no server
  // here. The slot is needed all the same, for EXMI::raise to find the manager.
  void SetUp() override {
    SystemRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    exm_ = std::make_unique<EXM::CExmMGR>();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(exm_.get(), "test");
  }
  void TearDown() override {
    exm_.reset();
    capture_.reset();
    SystemRuntime::TearDown();
  }
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  std::unique_ptr<EXM::CExmMGR> exm_;
};

TEST_F(EarlyExceptionManager, LoggedNonFatalExceptionDrainsTheTraceAtOnceAndIsDeleted) {
  bool deleted = false;
  // The manager takes ownership, and the flag is set when the probe is deleted. No clock is
  // drained before the check: everything has to happen within the call.
  exm_->handleException(new vyxtest::CProbeException(deleted));
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(capture_->has("EXM/Error/Default> Exception: VYX_HwError Info: probe"));
  EXPECT_EQ(capture_->drainCount(), 1);
  EXMI::raise(new EXMI::CVYX_DataError("warning", 0));
  // The second drain follows with no time passed in between, so the pause kept by the server does
  // not apply here.
  EXPECT_EQ(capture_->drainCount(), 2);
}

TEST_F(EarlyExceptionManager, UnloggedExceptionDoesNotDrain) {
  EXMI::raise(new EXMI::CVYX_ThreadRunOut("not logged"));
  EXPECT_EQ(capture_->drainCount(), 0);
}

TEST_F(ExceptionManager, MemoryUsageWarningIsReportedOnce) {
  EXPECT_FALSE(exm_->isMemoryLow());
  // Both usages are low but not critical for this limit: critical starts above 45,900,000. The
  // second call is higher and still gives no new report, because the manager remembers that memory
  // is low.
  EXM::CExmMGR::onMemoryUsage(46000000, 44500000);
  EXM::CExmMGR::onMemoryUsage(46000000, 45000000);
  VirtualClock::drain();
  EXPECT_TRUE(exm_->isMemoryLow());
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:0/31"});
}

// The callback runs on whichever thread allocates: many threads crossing
// the mark at once still give one report.
TEST_F(ExceptionManager, MemoryUsageWarningFromManyThreadsAtOnceIsReportedOnce) {
  std::vector<std::thread> allocators;
  for (int t = 0; t < 4; ++t) {
    // Plain std::threads, since the callback may not assume a framework thread. Four times 50
    // calls make 200 chances for a second report.
    allocators.emplace_back([] {
      for (int i = 0; i < 50; ++i) EXM::CExmMGR::onMemoryUsage(46000000, 44500000);
    });
  }
  // All callers are joined before the drain, so a surplus report would already be queued and would
  // reach the bus log.
  for (std::thread& a : allocators) a.join();
  VirtualClock::drain();
  EXPECT_TRUE(exm_->isMemoryLow());
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:0/31"});
}

TEST_F(ExceptionManager, LowPoolIsReportedAsAWarningException) {
  EXM::CExmMGR::onMemoryPoolLow("listNodePool", 3);
  VirtualClock::drain();
  // Only the manager's own line names the pool; the exception's text is the same for every low
  // pool.
  EXPECT_TRUE(capture_->has("EXM/Warning/Default> MemoryPoolLow: listNodePool"));
  EXPECT_TRUE(capture_->has("Exception: VYX_MemoryPoolLow Info: Memory Pool low"));
}

// The manager on OS services that keep the handlers they are given and
// answer a chosen memory usage.
class ExceptionManagerHooks : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    // The recorder has to be in place before a test creates a manager, because the manager's
    // constructor installs its hooks at once.
    services_ = &vyxtest::CRecordingOSServices::replaceInstalled();
  }
  // The observables' value reports.
  static std::string values() {
    std::string bytes;
    {
      // The writer's scope ends before the string is returned, so it no longer refers to the
      // string by then.
      SERI::CBinaryBufferWriter w(bytes);
      TCSI::CObservablesAdmin::instance().writeValues(w);
    }
    return bytes;
  }

  vyxtest::CRecordingOSServices* services_ = nullptr;
};

TEST_F(ExceptionManagerHooks, AbortAndNotifyHandlersAreInstalledForTheManagersLifetime) {
  auto exm = std::make_unique<EXM::CExmMGR>();
  EXPECT_EQ(services_->abortHandler, &EXM::CExmMGR::onAbort);
  EXPECT_EQ(services_->notifyHandler, &EXM::CExmMGR::onNotify);
  exm.reset();
  EXPECT_EQ(services_->abortHandler, nullptr);
  EXPECT_EQ(services_->notifyHandler, nullptr);
  // One call installs the handler and one clears it; the pair shows that nothing else touches the
  // hooks in the manager's lifetime.
  EXPECT_EQ(services_->abortHandlerSets, 2);
  EXPECT_EQ(services_->notifyHandlerSets, 2);
}

// Keeps the fatal-error lists it is shown.
class CKeepingReporter final : public EXMI::IFatalErrorReporter {
 public:
  void reportFatalError(const std::vector<std::string>& lines) override { reports.push_back(lines); }
  std::vector<std::vector<std::string>> reports;
};

TEST_F(ExceptionManagerHooks, FatalErrorLinesAndReporterBelongToTheProcessNotToOneManager) {
  CKeepingReporter reporter;
  auto first = std::make_unique<EXM::CExmMGR>();
  // Set through the first manager only, yet the second one's fatal error reaches it too: the
  // reporter is kept for the process.
  first->setFatalErrorReporter(&reporter);
  first->onFatalError();
  first.reset();
  EXM::CExmMGR second;
  second.onFatalError();
  ASSERT_EQ(reporter.reports.size(), 2u);
  // Earlier tests in the same process may have left lines, so the expected list starts from the
  // first report and grows by the one line the second manager adds.
  std::vector<std::string> expected = reporter.reports[0];
  expected.emplace_back("!!! Fatal Error !!!");
  EXPECT_EQ(reporter.reports[1], expected);
  // The reporter is a local object and has to be withdrawn before it goes. The third fatal error
  // then adds no report.
  second.clearFatalErrorReporter();
  second.onFatalError();
  EXPECT_EQ(reporter.reports.size(), 2u);
}

TEST_F(ExceptionManagerHooks, HeapUsageIsPublishedAsTextWhileTheManagerLives) {
  services_->memoryLimit = 46000000;
  services_->memoryUsage = 45000000;
  auto exm = std::make_unique<EXM::CExmMGR>();
  const std::string bytes = values();
  SERI::CBinaryBufferReader r(bytes.data(), static_cast<std::int32_t>(bytes.size()));
  std::uint32_t hash = 0;
  std::string name;
  char tag = 0;
  std::string text;
  // The reads have to follow the order of the record: source hash, name, tag, text. Any other
  // order would take the bytes of one field for another.
  r.readULong(hash).readString(name).readChar(tag).readString(text);
  EXPECT_EQ(hash, EXM::traceSource().getHash());
  EXPECT_EQ(name, "HeapUsageKB");
  EXPECT_EQ(tag, 4);
  // Every figure is cut, not rounded: 45,000,000 / 1024 is 43945.3, 46,000,000 / 1024 is 44921.9,
  // and the share is 97.8 percent.
  EXPECT_EQ(text, "43945 / 44921 (97 %)");
  // Nothing is left over, so the heap usage is the only observable reported here.
  EXPECT_EQ(r.getRemaining(), 0);
  exm.reset();
  EXPECT_EQ(values().find("HeapUsageKB"), std::string::npos);
}

TEST(HeapObserver, UsageTextInKBAndWholePercent) {
  struct CCase {
    std::uint32_t limit;
    std::uint32_t usage;
    const char* text;
  };
  // The last two rows are the edges. A limit of 0 must not divide by zero: the result is that of a
  // limit of 1, 2048 * 100 = 204800. At the largest 32-bit value, usage * 100 no longer fits into
  // 32 bits and the answer still has to be 100.
  constexpr std::array<CCase, 4> kCases{{
      {46000000, 45000000, "43945 / 44921 (97 %)"},
      {46000000, 0, "0 / 44921 (0 %)"},
      {0, 2048, "2 / 0 (204800 %)"},
      {4294967295u, 4294967295u, "4194303 / 4194303 (100 %)"},
  }};
  for (const CCase& c : kCases) {
    EXPECT_EQ(EXM::CHeapObserver::formatUsage(c.limit, c.usage), c.text) << c.limit << "/" << c.usage;
  }
}

// The whole system: a fatal exception during calibration sends the system
// manager into its fatal-error state, and termination still completes.
class FatalException : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    SYM::CSystemMGR::create();
  }
  // The entry run is joined before anything it uses is taken away. The reporter is a test's local
  // while the report is the process's, so the pointer must not stay behind. The capture goes last
  // and still sees the lines of the shutdown.
  void TearDown() override {
    if (entry_) entry_->join();
    EXM::CFatalErrorReport::instance().setReporter(nullptr);
    SystemRuntime::TearDown();
    capture_.reset();
  }

  // Boots the exception manager and one user whose calibration runs the
  // fault, up to the system manager's reaction to it.
  void boot(std::function<void()> fault, EXMI::IFatalErrorReporter* reporter = nullptr) {
    master_ = std::make_unique<symtest::CModeMaster>(log);
    auto* exm = new EXM::CExmMGR();
    if (reporter != nullptr) exm->setFatalErrorReporter(reporter);
    auto* user = new symtest::CRecordingMGR("USER", log);
    user->modeMaster = master_.get();
    // Stored now and run later, when the system calibrates the user; a test's fault must therefore
    // not count on running inside boot's caller.
    user->onCalibrate = std::move(fault);
    exm->registerWithThreadManager();
    user->registerWithThreadManager();
    EXMI::IExmMGR::setInstance(exm);
    SYM::CSystemMGR::instance().registerSubSystem(user);
    // The slot, the registrations and the fault are all in place before the threads start and the
    // entry run begins, since from then on the system acts by itself.
    oxf::OXF::start();
    entry_ = std::make_unique<vyxtest::CEntryRun>();
  }
  // Ends the run and checks that it ended.
  void terminate() {
    SYM::CSystemMGR::instance().terminate();
    // At most ten steps of 1000, ending as soon as the run has ended: a system that hangs gives a
    // failed check here and not an endless loop.
    for (int i = 0; i < 10 && !entry_->ended(); ++i) VirtualClock::advance(1000);
    EXPECT_TRUE(entry_->ended());
    EXPECT_EQ(log.ending(":terminate").size(), 1u);
  }

  symtest::CLog log;
  std::unique_ptr<symtest::CModeMaster> master_;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  std::unique_ptr<vyxtest::CEntryRun> entry_;
};

TEST_F(FatalException, PoolEmptyPutsTheSystemIntoItsFatalErrorStateAndTerminationCompletes) {
  boot([] { EXM::CExmMGR::onMemoryPoolEmpty("listNodePool", 0); });
  EXPECT_TRUE(capture_->has("EXM/Error/Default> MemoryPoolEmpty: listNodePool"));
  EXPECT_TRUE(capture_->has("EXM/FatalError/Default> Exception: VYX_MemoryPoolEmpty Info: Memory Pool empty: listNodePool"));
  EXPECT_TRUE(capture_->has("******* Fatal Error ******** in Sewing"));
  EXPECT_EQ(log.ending(":fatalError").size(), 1u);
  // The mode master was never set, so the start-up stopped at the fault and did not go on to its
  // later steps.
  EXPECT_TRUE(log.with("master:set").empty());
  terminate();
}

TEST_F(FatalException, ABurstOfFatalExceptionsIsLoggedHandledAndAnnouncedOnce) {
  constexpr int kBurst = 1000;
  CPlainHandler plain("h", log);
  // Declared out here because the fault creates it on another thread and it is needed after the
  // fault has returned.
  std::unique_ptr<vyxtest::CRunner> onExmThread;
  oxf::OMOSEventFlag gate;  // holds the server's thread up during the burst
  boot([&plain, &onExmThread, &gate] {
    EXMI::IExmMGR* exm = EXMI::IExmMGR::instance();
    exm->registerHandler(&plain);
    onExmThread = std::make_unique<vyxtest::CRunner>(exm->getThread());
    // Posted ahead of the burst, so the server's thread blocks and the 1000 exceptions pile up
    // behind this job until the signal.
    onExmThread->post([&gate] { gate.wait(); });
    for (int i = 0; i < kBurst; ++i) {
      EXMI::raise(new EXMI::CVYX_DataError("f#" + std::to_string(i), EXMI::eSeverityFatal));
    }
    gate.signal();
  });
  VirtualClock::drain();
  // The runner belongs to the manager's thread, so it is dropped while the system is still up,
  // before terminate.
  onExmThread.reset();
  std::vector<std::string> expected;
  for (int i = 0; i < kBurst; ++i) expected.push_back("h:f#" + std::to_string(i));
  EXPECT_EQ(log.with("h:f#"), expected);
  const std::vector<std::string> lines = capture_->lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) {
                            return l.rfind("EXM/FatalError/Default> Exception: VYX_DataError Info: f#", 0) == 0;
                          }),
            kBurst);
  // A thousand fatal exceptions, each logged and handled, but the system enters its fatal-error
  // state once.
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "SYM/FatalError/Default> ******* Fatal Error ******** in Sewing"),
            1);
  EXPECT_EQ(log.ending(":fatalError").size(), 1u) << "the manager hears of it once";
  // The handler is on this test's stack, and the manager must not keep a pointer to it.
  EXMI::IExmMGR::instance()->unregisterHandler(&plain);
  terminate();
}

TEST_F(FatalException, PoolEmptyNamesTheParametersWithManyInstances) {
  // Counts of ids 0-640 above 49 are named by their catalogue keys; id 641 is
  // beyond the report.
  struct CCase {
    std::int32_t id;
    int count;
  };
  // The edges of both rules: 50 is the lowest count named and 49 is not, 640 is the last id looked
  // at and 641 is left out even with 70 instances.
  constexpr std::array<CCase, 4> kCases{{{7, 50}, {8, 49}, {640, 61}, {641, 70}}};
  // Holds the parameters until the test ends, so they all exist when the report counts instances.
  std::vector<std::unique_ptr<PARI::CParameter>> parameters;
  for (const CCase& c : kCases) {
    for (int i = 0; i < c.count; ++i) parameters.push_back(std::make_unique<PARI::CParameter>(c.id));
  }
  boot([] { EXM::CExmMGR::onMemoryPoolEmpty("paramPool", 0); });
  const std::vector<std::string> lines = capture_->lines();
  std::vector<std::string> named;
  for (const std::string& line : lines) {
    // Collects every parameter line, so a name too many fails the comparison as surely as a
    // missing one.
    if (line.find("Param: ") != std::string::npos) named.push_back(line);
  }
  EXPECT_EQ(named, (std::vector<std::string>{
                       "EXM/Warning/Default> Param: SEW_PATTERN_SCALE_Y Instances: 50",
                       "EXM/Warning/Default> Param: VYX_UPPER_THREAD_PRE_OBSERVING_COUNT Instances: 61"}));
  // The exception has to be logged before the list of parameters that explains it.
  EXPECT_LT(capture_->indexOf("Exception: VYX_MemoryPoolEmpty Info: Memory Pool empty: paramPool"),
            capture_->indexOf("Param: SEW_PATTERN_SCALE_Y Instances: 50"));
  terminate();
}

TEST_F(FatalException, CriticalMemoryUsageRaisesOutOfMemoryOnceAndTakesTheFatalPath) {
  // Usage + 100,000 above the limit is critical: 45,900,000 is not yet.
  constexpr std::array<std::uint32_t, 4> kUsages{45900000, 45900001, 45950000, 45900001};
  // The first usage gives 46,000,000 with the margin, which is not above the limit, so it brings
  // only the low-memory warning. 45,900,001 gives 46,000,001 and raises out of memory; the last
  // two usages are critical as well but must add nothing.
  boot([kUsages] {
    for (std::uint32_t usage : kUsages) EXM::CExmMGR::onMemoryUsage(46000000, usage);
  });
  const std::vector<std::string> lines = capture_->lines();
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "EXM/Warning/Default> Exception: VYX_LowMemory Info: Low Memory. Please "
                       "Save your Data and restart Machine"),
            1);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "EXM/FatalError/Default> Exception: VYX_OutOfMemory Info: Out Of Memory!"),
            1);
  EXPECT_TRUE(capture_->has("******* Fatal Error ******** in Sewing"));
  EXPECT_EQ(log.ending(":fatalError").size(), 1u);
  terminate();
}

TEST_F(FatalException, AbortIsReportedAndPutsTheSystemIntoItsFatalErrorState) {
  CRecordingReporter reporter;
  // The lines are the process's: earlier faults stay in front of these.
  const std::vector<std::string> before = EXM::CFatalErrorReport::instance().getLines();
  // Puts the earlier lines in front of the expected ones, so the test passes alone as well as
  // after others that left lines.
  auto withBefore = [&before](std::vector<std::string> lines) {
    lines.insert(lines.begin(), before.begin(), before.end());
    return lines;
  };
  boot([] { EXM::CExmMGR::onAbort(0x1234, "USER"); }, &reporter);
  EXPECT_TRUE(capture_->has("EXM/FatalError/Default> ABORT handler called:"));
  EXPECT_TRUE(capture_->has("EXM/FatalError/Default> current Thread: USER"));
  // The address is traced in decimal: 0x1234 is 4660.
  EXPECT_TRUE(capture_->has("EXM/FatalError/Default> current PC: 4660"));
  EXPECT_TRUE(capture_->has("******* Fatal Error ******** in Sewing"));
  // The abort reported from inside the first report was dropped; the
  // manager's fatal-error announcement adds its line to the same list.
  ASSERT_EQ(reporter.reports.size(), 2u);
  EXPECT_EQ(reporter.reports[0], withBefore({"ABORT handler called! Current Thread:", "USER"}));
  EXPECT_EQ(reporter.reports[1], withBefore({"ABORT handler called! Current Thread:", "USER",
                                             "!!! Fatal Error !!!"}));
  // The nested abort must not reach the trace either; the count of reports alone would not show
  // that.
  EXPECT_FALSE(capture_->has("current Thread: inside the report"));
  terminate();
}

}  // namespace
}  // namespace exm_mgr_test
