// The exception manager on virtual time: logging by severity, propagation to
// handlers in registration order and onto the bus, paced trace drains, the
// memory and pool reports, and a fatal exception sending the whole system
// into its fatal-error state, from which termination still completes.
#include "system/exm/exm_mgr.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/msb/msg_bus_mgr.h"
#include "core/msbi/msg_types.h"
#include "platform/oxf/om_os_thread.h"
#include "platform/oxf/om_thread.h"
#include "core/msgi/channel_fixture.h"
#include "support/system_runtime.h"
#include "system/exm/exm_trace.h"
#include "system/exmi/exception_handler.h"
#include "system/sym/manager_slot.h"
#include "system/sym/recording_manager.h"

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

class CQuietCB final : public SYMI::IManagerCB {
 public:
  void confirmDone() override {}
  void confirmFatalError() override { ++fatal; }
  int fatal = 0;
};

// Writes its name and the exception's text for everything it receives.
class CNamedExceptionHandler final : public EXMI::CExceptionHandler {
 public:
  CNamedExceptionHandler(std::string name, CLog& log, oxf::OMThread* thread)
      : CExceptionHandler(thread), name_(std::move(name)), log_(log) {}
  void handleException(EXMI::IException& exception) override {
    log_.add(name_ + ":" + exception.getText());
  }

 private:
  std::string name_;
  CLog& log_;
};

// Writes the exceptions announced on the bus.
class CBusListener final : public MSBI::CMsgHandler {
 public:
  explicit CBusListener(CLog& log) : log_(log) { enableMsgType(MSBI::eMsgException, true); }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }
  const char* getHandlerName() const override { return "CBusListener"; }
  void onMsgException(MSBI::CMsgException& msg) override {
    log_.add("bus:" + std::to_string(msg.getSeverity()) + "/" +
             std::to_string(msg.getExceptionTypeId()));
  }

 private:
  CLog& log_;
};

// The manager with its server and a bus, without a running system manager
// (so no fatal exception here: those are the whole system's test below).
class ExceptionManager : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    capture_ = std::make_unique<vyxtest::CLineCapture>();
    for (oxf::OMThread* t : {&exmThread_, &handlerThread_}) t->start();
    bus_ = std::make_unique<MSB::CMsgBusMGR>();
    SYM::TManagerSlot<MSBI::IMsgBusMGR>::keep(bus_.get(), "test");
    bus_->registerWithThreadManager();
    vyxtest::CRunner busRunner(bus_->getThread());
    busRunner.run([this] { bus_->doCreateSubSystem(); });
    bus_->doInitialize(token());
    exm_ = std::make_unique<EXM::CExmMGR>();
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(exm_.get(), "test");
    exm_->setThread(&exmThread_);
    exm_->doCreateSubSystem();
    ASSERT_TRUE(exm_->doResolveRelations());
    exm_->doInitialize(token());
    VirtualClock::drain();
    listener_ = std::make_unique<CBusListener>(busLog);
    listener_->subscribe(1);
  }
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
  SYMI::TConfirmationTokenPtr token() {
    return SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&cb_));
  }
  std::unique_ptr<CNamedExceptionHandler> handler(const std::string& name) {
    auto h = std::make_unique<CNamedExceptionHandler>(name, log, &handlerThread_);
    EXPECT_TRUE(h->start());
    h->setRegistered(true);
    return h;
  }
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
  EXPECT_EQ(exm_->getRegistrationServer()->getDrainCount(), 0);
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:broken"});
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:1/19"});
  h->setRegistered(false);
}

TEST_F(ExceptionManager, LowMemoryGoesOnTheBusButAWarningDoesNot) {
  raise(new EXMI::CVYX_HwError("quiet", 0));
  raise(new EXMI::CVYX_LowMemory);
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:0/31"});
}

TEST_F(ExceptionManager, DrainsAtMostOncePerPause) {
  EXM::CRegistrationServer& server = *exm_->getRegistrationServer();
  raise(new EXMI::CVYX_HwError("a", 1));
  EXPECT_TRUE(server.isDraining());
  VirtualClock::advance(400);
  raise(new EXMI::CVYX_HwError("b", 1));
  EXPECT_EQ(server.getDrainCount(), 1);
  VirtualClock::advance(100);
  EXPECT_FALSE(server.isDraining());
  raise(new EXMI::CVYX_HwError("c", 1));
  EXPECT_EQ(server.getDrainCount(), 2);
}

TEST_F(ExceptionManager, RegisteringTwiceKeepsOneEntryAndUnregisteringIsImmediate) {
  auto h = handler("h");
  h->setRegistered(true);
  raise(new EXMI::CVYX_HwError("once", 0));
  h->setRegistered(false);
  h->setRegistered(false);
  raise(new EXMI::CVYX_HwError("never", 0));
  EXPECT_EQ(log.entries(), std::vector<std::string>{"h:once"});
}

TEST_F(ExceptionManager, RegistrationEventsTakeEffectWhenTheServerHandlesThem) {
  CNamedExceptionHandler h("h", log, &handlerThread_);
  ASSERT_TRUE(h.start());
  EXM::CRegistrationServer& server = *exm_->getRegistrationServer();
  const std::int32_t inUse = EXM::evEXMRegister::getUsedCount();
  auto* registration = new EXM::evEXMRegister(&h);
  EXPECT_EQ(EXM::evEXMRegister::getUsedCount(), inUse + 1);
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
  handler("gone").reset();
  raise(new EXMI::CVYX_HwError("later", 0));
  EXPECT_TRUE(log.entries().empty());
  EXPECT_TRUE(capture_->has(
      "EXMI::CExceptionHandler deleted while still registered - handler will be unregistered!"));
}

TEST_F(ExceptionManager, MemoryUsageWarningIsReportedOnce) {
  EXPECT_FALSE(exm_->isMemoryLow());
  EXM::CExmMGR::onMemoryUsage(46000000, 44500000);
  EXM::CExmMGR::onMemoryUsage(46000000, 45000000);
  VirtualClock::drain();
  EXPECT_TRUE(exm_->isMemoryLow());
  EXPECT_EQ(busLog.entries(), std::vector<std::string>{"bus:0/31"});
}

TEST_F(ExceptionManager, LowPoolIsReportedAsAWarningException) {
  EXM::CExmMGR::onMemoryPoolLow("listNodePool", 3);
  VirtualClock::drain();
  EXPECT_TRUE(capture_->has("EXM/Warning/Default> MemoryPoolLow: listNodePool"));
  EXPECT_TRUE(capture_->has("Exception: VYX_MemoryPoolLow Info: Memory Pool low"));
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
  void TearDown() override {
    if (entry_) entry_->join();
    SystemRuntime::TearDown();
    capture_.reset();
  }

  symtest::CLog log;
  std::unique_ptr<vyxtest::CLineCapture> capture_;
  std::unique_ptr<oxf::OMOSThread> entry_;
  std::atomic<bool> ended_{false};
};

TEST_F(FatalException, PoolEmptyPutsTheSystemIntoItsFatalErrorStateAndTerminationCompletes) {
  symtest::CModeMaster master(log);
  auto* exm = new EXM::CExmMGR();
  auto* user = new symtest::CRecordingMGR("USER", log);
  user->modeMaster = &master;
  user->onCalibrate = [] { EXM::CExmMGR::onMemoryPoolEmpty("listNodePool", 0); };
  exm->registerWithThreadManager();
  user->registerWithThreadManager();
  EXMI::IExmMGR::setInstance(exm);
  SYM::CSystemMGR::instance().registerSubSystem(user);
  oxf::OXF::start();
  entry_ = std::make_unique<oxf::OMOSThread>(
      [this] {
        SYM::CSystemMGR::runUntilTerminated();
        ended_ = true;
      },
      "entry");
  entry_->start();
  VirtualClock::drain();
  EXPECT_TRUE(capture_->has("EXM/Error/Default> MemoryPoolEmpty: listNodePool"));
  EXPECT_TRUE(capture_->has("EXM/FatalError/Default> Exception: VYX_MemoryPoolEmpty Info: Memory Pool empty: listNodePool"));
  EXPECT_TRUE(capture_->has("******* Fatal Error ******** in Sewing"));
  EXPECT_EQ(log.ending(":fatalError").size(), 1u);
  EXPECT_TRUE(log.with("master:set").empty());
  SYM::CSystemMGR::instance().terminate();
  for (int i = 0; i < 10 && !ended_; ++i) VirtualClock::advance(1000);
  EXPECT_TRUE(ended_);
  EXPECT_EQ(log.ending(":terminate").size(), 1u);
}

}  // namespace
