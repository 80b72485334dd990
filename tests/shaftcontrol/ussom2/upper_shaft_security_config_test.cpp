// The safety circuit's stored configuration, through the real persistence
// manager: the factory's object, values the circuit cannot run with, a
// missing object; and the manager's phases around the circuit.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/oxf/virtual_clock.h"
#include "shaftcontrol/safety_fixture.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "shaftcontrol/ussom2/upper_shaft_security_mgr.h"
#include "support/data_root.h"
#include "support/real_persistence.h"
#include "support/factory_dir.h"
#include "system/thm/thread_mgr.h"

namespace upper_shaft_security_config_test {
namespace {

using oxf::VirtualClock;

// Runs the safety circuit against configuration text on disk: the factory's XML is edited in
// memory, stored under the data root and read through the persistence manager into a newly built
// circuit. The fixture's read() does this for one circuit at a time, so the cases differ in the
// text they replace or in whether anything is stored. The last test instead lets a manager build
// the circuit and takes it from creation to termination. Data root and persistence must exist
// before a store or a read, which SetUp provides, and the circuit is made and read on its USS
// thread.
std::string factoryObject() {
  std::ifstream in(vyxtest::factoryDir() + "/USS/USS_CUpperShaftSecurity1.xml", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class SafetyConfiguration : public vyxtest::SafetyCircuitRuntime {
 protected:
  void SetUp() override {
    SafetyCircuitRuntime::SetUp();
    root_.emplace();
    persistence_.emplace();
    persistence_->writeCatalog(1501, "USS_CUpperShaftSecurity", "MachineConfig.oba", "USS_CUpperShaftSecurity");
  }
  void TearDown() override {
    // The reverse of SetUp: the persistence goes before the data root it works on, and both go
    // before the base class ends the runtime.
    persistence_.reset();
    root_.reset();
    SafetyCircuitRuntime::TearDown();
  }
  // Stores the factory's object with the changes, then reads it into a new
  // circuit; answers what the read answered.
  bool read(const std::vector<std::pair<std::string, std::string>>& changes, bool store = true) {
    if (store) {
      std::string text = factoryObject();
      for (const auto& [from, to] : changes) {
        const std::size_t at = text.find(from);
        // A pattern missing from the factory's text fails the test but does not end it. The
        // replacement is then skipped, because replace() at npos would throw. Changes apply in
        // order, each to the first match in the text as already changed.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
      }
      root_->write("USS_CUpperShaftSecurity1.xml", text);
    }
    persistence_->start();
    bool result = false;
    // result is returned right after this call, so read() relies on onUss having finished the
    // lambda by the time it returns.
    onUss([&] {
      security_ = std::make_unique<vyxtest::CTestSecurity>(ussThread(), alive, checks);
      result = security_->readConfiguration();
    });
    return result;
  }

  std::optional<vyxtest::CDataRoot> root_;
  std::optional<vyxtest::CRealPersistence> persistence_;
};

TEST_F(SafetyConfiguration, TheFactoryObjectHoldsTheDefaults) {
  // A failed read leaves defaults in place as well, so without this assertion the comparisons
  // below could pass with nothing read.
  ASSERT_TRUE(read({}));
  EXPECT_EQ(security_->PollingRate, 40u);
  EXPECT_EQ(security_->TimeOutUSS, 2000);
  EXPECT_EQ(security_->TimeWaitCtlMs, 80u);
  EXPECT_EQ(security_->WaitRetriggerMs, 500);
  EXPECT_EQ(security_->TimeOutMonoFlopMs, 20u);
}

TEST_F(SafetyConfiguration, StoredValuesAreTakenAndUnusableOnesRefusedByName) {
  struct SCase {
    const char* from;
    const char* to;
    bool accepted;
    const char* traced;
  };
  for (const SCase& c : {
           // The blank after the number is part of the pattern, so 2000 matches as a whole number
           // and not as the start of a longer one. The last case removes an element altogether,
           // which fails the read, and no particular line is expected for it.
           SCase{"<TimeOutUSS>2000 ", "<TimeOutUSS>1500 ", true, nullptr},
           SCase{"<TimeOutUSS>2000 ", "<TimeOutUSS>-5 ", false,
                 "USS_CUpperShaftSecurity: TimeOutUSS -5 cannot be used, it must be at least 1; the default 2000 "
                 "is kept"},
           SCase{"<WaitRetriggerMs>500 ", "<WaitRetriggerMs>0 ", false, "WaitRetriggerMs 0 cannot be used"},
           SCase{"<TimeWaitCtlMs>80 ", "<TimeWaitCtlMs>0 ", false, "TimeWaitCtlMs 0 cannot be used"},
           SCase{"<TimeOutMonoFlopMs>20 ", "<TimeOutMonoFlopMs>0 ", false, "TimeOutMonoFlopMs 0 cannot be used"},
           SCase{"<PollingRate>40 </PollingRate>", "", false, nullptr},
       }) {
    SCOPED_TRACE(c.to);
    // The framework has already set up the fixture, so each case first tears that down and then
    // starts afresh; the framework tears down the last one.
    TearDown();
    SetUp();
    EXPECT_EQ(read({{c.from, c.to}}), c.accepted);
    if (c.traced != nullptr) {
      EXPECT_TRUE(tracedPart(c.traced));
    }
    if (c.accepted) {
      // Values taken as stored trace no refusal.
      EXPECT_FALSE(tracedPart("cannot be used"));
      EXPECT_FALSE(tracedPart("could not be read"));
    }
    // These hold whether the read succeeded or not: with -5 stored, for example, TimeOutUSS is
    // still the default 2000.
    EXPECT_GE(security_->TimeOutUSS, 1);
    EXPECT_GE(security_->WaitRetriggerMs, 1);
    EXPECT_GE(security_->TimeWaitCtlMs, 1u);
    EXPECT_GE(security_->TimeOutMonoFlopMs, 1u);
  }
}

TEST_F(SafetyConfiguration, WithoutAStoredObjectTheReadFailsAndTheDefaultsStay) {
  EXPECT_FALSE(read({}, false));
  EXPECT_TRUE(tracedPart("USS_CUpperShaftSecurity: the configuration could not be read"));
  EXPECT_EQ(security_->TimeOutUSS, 2000);
}

// The manager with the test's circuit in place of its own.
class CTestManager final : public USSOM2::CUpperShaftSecurityMGR {
 public:
  CTestManager(std::atomic<bool>& alive, std::atomic<int>& checks) : alive_(alive), checks_(checks) {}

 protected:
  std::unique_ptr<USSOM2::CUpperShaftSecurity> makeSecurity() override {
    // The circuit gets the manager's own thread, not the fixture's, so it belongs to the thread on
    // which the phases below are run.
    return std::make_unique<vyxtest::CTestSecurity>(getThread(), alive_, checks_);
  }

 private:
  std::atomic<bool>& alive_;
  std::atomic<int>& checks_;
};

TEST_F(SafetyConfiguration, TheManagerTakesTheCircuitThroughItsPhases) {
  root_->write("USS_CUpperShaftSecurity1.xml", factoryObject());
  persistence_->start();
  motor_.level = 1;
  registerPoints();
  // A working thread of OS priority 0 gets a parasite of the watchdog.
  (void)thread("WATCHED", 22);
  CTestManager manager(alive, checks);
  EXPECT_STREQ(manager.getName(), "USS");
  EXPECT_EQ(manager.getDefaultPriority(), 11u);
  // The registration holds the address of a local object, so it is taken back at the end of the
  // test, before the manager is destroyed.
  THM::CThreadMgr::instance().registerThreadOwner(&manager);
  vyxtest::CRunner runner(manager.getThread());
  bool resolved = false;
  bool read = false;
  runner.run([&] {
    manager.doCreateSubSystem();
    resolved = manager.doResolveRelations();
    read = manager.doReadConfiguration();
    manager.doInitialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)));
  });
  // The initialisation confirms through its token, and draining lets outstanding work finish
  // before the count in phase is looked at.
  VirtualClock::drain();
  EXPECT_TRUE(resolved);
  EXPECT_TRUE(read);
  EXPECT_EQ(phase.done.load(), 1);
  ASSERT_NE(manager.getSecurity(), nullptr);
  key_.level = 1;
  // 120 ms covers the 80 ms of TimeWaitCtlMs and leaves 40 ms for the key to be seen.
  VirtualClock::advance(120);
  EXPECT_STREQ(manager.getSecurity()->getActiveLeafName(), "CUpperShaftSecurity_activate");
  EXPECT_TRUE(USSI::CMsgUSSState::getLastActive());
  runner.run([&] { manager.doStopRunning(); });
  EXPECT_FALSE(USSI::CMsgUSSState::getLastActive());
  runner.run([&] { manager.onFatalError(); });
  EXPECT_STREQ(manager.getSecurity()->getActiveLeafName(), "CUpperShaftSecurity_threadFailed");
  vyxtest::CPhaseLog prepared;
  runner.run([&] { manager.doPrepareTerminate(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&prepared))); });
  VirtualClock::drain();
  EXPECT_EQ(prepared.done.load(), 1) << "every parasite has ended";
  runner.run([&] { manager.doTerminate(); });
  // Terminating gives up the circuit, so a pointer taken from getSecurity() earlier must not be
  // used from here on.
  EXPECT_EQ(manager.getSecurity(), nullptr);
  THM::CThreadMgr::instance().unregisterThreadOwner(&manager);
}

}  // namespace
}  // namespace upper_shaft_security_config_test
