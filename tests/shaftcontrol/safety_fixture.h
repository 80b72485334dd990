// Test support for the safety circuit: its five points, a safety circuit on
// a "USS" thread with a watchdog the test can make miss, and the states it
// publishes, all on virtual time.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "platform/oxf/virtual_clock.h"
#include "shaftcontrol/ussi/uss_msgs.h"
#include "shaftcontrol/ussom2/upper_shaft_security.h"
#include "support/exm_mgr_double.h"
#include "support/system_runtime.h"
#include "support/test_io_points.h"
#include "system/exmi/exception.h"
#include "system/sym/manager_slot.h"
#include "system/twd/thread_watchdog.h"

namespace vyxtest {

// A digital input the test sets while the poller reads it on its thread.
class CSafetyInput final : public TTestNumericPoint<IOPI::IDigitalInput> {
 public:
  // The read succeeds whatever the level; a test changes the value, not the result.
  bool getValue(std::int32_t& v) override {
    v = level.load();
    return true;
  }
  // Refusing the callback means no interrupt will ever report a change, so a new level is noticed
  // only when the point is read again.
  bool setInterruptCB(IOPI::IInterruptCB*) override { return false; }
  bool removeInterruptCB(IOPI::IInterruptCB*) override { return true; }
  std::atomic<std::int32_t> level{0};
};

// A clock output that keeps every write with its virtual time.
class CClockOutput final : public TTestNumericPoint<IOPI::IDigitalOutput> {
 public:
  // Called on the circuit's thread while the test may be reading. Time and value are stored as one
  // entry under the lock, so the list keeps the order of the writes.
  bool setValue(std::uint32_t v) override {
    std::lock_guard lk(m_);
    writes_.emplace_back(oxf::VirtualClock::nowMs(), v);
    return true;
  }
  // The two refusals let a test make initialisation or activation of this output fail.
  bool initialize() override { return !refuseInitialize; }
  bool activate() override { return !refuseActivate; }
  std::vector<std::pair<std::uint64_t, std::uint32_t>> writes() {
    // Hands out a copy, so the caller can walk through it without holding the lock.
    std::lock_guard lk(m_);
    return writes_;
  }
  // The times of the complete pulses (ten writes of 1, then one of 0);
  // any other sequence after the first low write makes `wellFormed` false.
  std::vector<std::uint64_t> pulses(bool* wellFormed = nullptr) {
    const auto all = writes();
    std::vector<std::uint64_t> times;
    // Entry 0 must be the initial low write, so pulses are counted from index 1. No writes at all
    // counts as not well formed.
    bool good = !all.empty() && all.front().second == 0;
    std::size_t i = 1;
    while (good && i < all.size()) {
      // The bounds test stands before the access and `good` before both, so a pulse cut off at the
      // end makes the result false without reading past the list.
      for (std::size_t k = 0; k < 10; ++k) good = good && i + k < all.size() && all[i + k].second == 1;
      // The closing 0 must carry the same virtual millisecond as the first 1; a pulse spread over
      // time is not accepted.
      good = good && i + 10 < all.size() && all[i + 10].second == 0 &&
             all[i].first == all[i + 10].first;
      if (good) times.push_back(all[i].first);
      // Eleven writes make a pulse: with the low write at 0, the first pulse takes entries 1 to 11
      // and the next one starts at 12. Pulses found before a broken one stay in the result.
      i += 11;
    }
    if (wellFormed != nullptr) *wellFormed = good;
    return times;
  }
  void reset() {
    std::lock_guard lk(m_);
    writes_.clear();
    refuseInitialize = false;
    refuseActivate = false;
  }
  // Plain flags, unlike the atomic input level: set them before startCircuit() hands work to the
  // USS thread.
  bool refuseInitialize = false;
  bool refuseActivate = false;

 private:
  std::mutex m_;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> writes_;
};

// The system's watchdog, except that the test decides what a check answers.
class CSeamWatchDog final : public TWD::CThreadWatchDog {
 public:
  CSeamWatchDog(oxf::OMThread* thread, std::atomic<bool>& alive, std::atomic<int>& checks)
      : CThreadWatchDog(thread), alive_(alive), checks_(checks) {}
  bool checkNextDeadline() override {
    // Counts the check and answers from the test's flag without asking the base class, so real
    // deadlines play no part.
    ++checks_;
    return alive_.load();
  }

 private:
  // Refers to the fixture's atomics, which must outlive the watchdog; a test can then change the
  // answer while the circuit is running.
  std::atomic<bool>& alive_;
  std::atomic<int>& checks_;
};

class CTestSecurity final : public USSOM2::CUpperShaftSecurity {
 public:
  // OMReactive is a virtual base, so this most derived class has to construct it itself; the
  // thread passed there is the one that counts.
  CTestSecurity(oxf::OMThread* thread, std::atomic<bool>& alive, std::atomic<int>& checks)
      : OMReactive(thread), CUpperShaftSecurity(thread), alive_(alive), checks_(checks) {}

 protected:
  // Replaces the watchdog through the base class's factory method, so the rest of the circuit is
  // the real code.
  std::unique_ptr<TWD::CThreadWatchDog> createWatchDog(oxf::OMThread* thread) override {
    return std::make_unique<CSeamWatchDog>(thread, alive_, checks_);
  }

 private:
  std::atomic<bool>& alive_;
  std::atomic<int>& checks_;
};

// Every published state with its virtual time: "<ms>:1" or "<ms>:0".
class CStateLog final : public USSI::CMsgUSSState::CMsgUSSStateReceiver {
 public:
  void onCMsgUSSState(USSI::CMsgUSSState& message) override {
    // Messages arrive on the tester's thread while the test takes the list from its own.
    std::lock_guard lk(m_);
    states_.push_back(std::to_string(oxf::VirtualClock::nowMs()) + ":" + (message.isActive() ? "1" : "0"));
  }
  std::vector<std::string> take() {
    std::lock_guard lk(m_);
    // Returns the states gathered so far and leaves the list empty, so each call shows only what
    // came since the previous one.
    return std::exchange(states_, {});
  }

 private:
  std::mutex m_;
  std::vector<std::string> states_;
};

class CSetSender final : public USSI::CMsgUSSSet::CMsgUSSSetSender {};

class CPhaseLog final : public SYMI::IManagerCB {
 public:
  void confirmDone() override { ++done; }
  void confirmFatalError() override { ++fatal; }
  void reset() {
    done = 0;
    fatal = 0;
  }
  // Atomic because the confirmations come from the circuit's thread and the test reads the counts.
  std::atomic<int> done{0};
  std::atomic<int> fatal{0};
};

class SafetyCircuitRuntime : public ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    lines_ = std::make_unique<CLineCapture>();
    // Tests that run several cases start each case afresh.
    monoFlop.reset();
    flipFlop.reset();
    for (CSafetyInput* input : {&key_, &foot_, &motor_}) input->level = 0;
    alive = true;
    checks = 0;
    phase.reset();
    exceptions_.clear();
    // The last published values are kept outside the fixture and would otherwise carry over from
    // the previous test.
    USSI::detail::resetLastValues();
    MSGI::startMessageDelivery();
    // Removes a manager left in place before a new one is installed.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
    // Keeps each raised exception as "type/severity/text", under the lock because it can be raised
    // on another thread.
    exm_ = std::make_unique<CExmMGRDouble>([this](EXMI::IException& e) {
      std::lock_guard lk(m_);
      exceptions_.push_back(std::to_string(e.getTypeId()) + "/" + std::to_string(e.getSeverity()) + "/" +
                            e.getText());
    });
    SYM::TManagerSlot<EXMI::IExmMGR>::keep(exm_.get(), "test");
    uss_ = &thread("USS", 11);
    tester_ = &thread("TESTER", 15);
    // Receiver and sender are made on the tester's thread and are destroyed there again in
    // TearDown().
    tester_->run([this] {
      states_ = std::make_unique<CStateLog>();
      sets_ = std::make_unique<CSetSender>();
    });
  }
  void TearDown() override {
    // The circuit goes first and on its own thread, while the points, the exception manager and
    // the receivers still exist. It is null when a test never called startCircuit().
    if (security_ != nullptr) uss_->run([this] { security_.reset(); });
    tester_->run([this] {
      states_.reset();
      sets_.reset();
    });
    // Lets events still queued finish before the managers they may use are taken away.
    oxf::VirtualClock::drain();
    SYM::TManagerSlot<EXMI::IExmMGR>::clear(exm_.get());
    IOPI::deleteIOPointMGR();
    USSOM2::getTraceSource().resetLevel();
    USSI::detail::resetLastValues();
    ChannelRuntime::TearDown();
    lines_.reset();
  }

  // Registers the clocks and the inputs named (all three by default).
  void registerPoints(bool key = true, bool foot = true, bool motor = true) {
    // The manager gets the addresses of fixture members; TearDown() deletes it while those are
    // still alive. Leaving an input out lets a test start the circuit without that point.
    IOPI::IIOPointMGR& points = *IOPI::getIOPointMGR();
    points.registerIOPoint("doScMonoflopClock", &monoFlop);
    points.registerIOPoint("doScFlipflopClock", &flipFlop);
    if (key) points.registerIOPoint("diScActivationKey", &key_);
    if (foot) points.registerIOPoint("diScActivationFootControl", &foot_);
    if (motor) points.registerIOPoint("diScActivationMainMotor", &motor_);
  }
  // Makes the safety circuit and takes it through relations and
  // initialisation; the pollers have reported once when it returns.
  void startCircuit(std::function<void(USSOM2::CUpperShaftSecurity&)> configure = nullptr) {
    uss_->run([&] {
      security_ = std::make_unique<CTestSecurity>(uss_->getReactiveThread(), alive, checks);
      // Runs before createParts(), the last moment to change settings that the parts take up when
      // they are made.
      if (configure) configure(*security_);
      security_->createParts();
      // The token reports to `phase`, where a test reads whether initialisation ended in done or
      // in a fatal error.
      security_->initialize(SYMI::TConfirmationTokenPtr(new SYMI::CConfirmationToken(&phase)));
    });
    oxf::VirtualClock::drain();
  }
  void onUss(std::function<void()> job) { uss_->run(std::move(job)); }
  void request(bool activate) {
    // Sent from the tester's thread, where the sender was made.
    tester_->run([&] { (void)sets_->send(activate); });
  }
  std::vector<std::string> states() { return states_->take(); }
  std::vector<std::string> exceptions() {
    std::lock_guard lk(m_);
    return exceptions_;
  }
  std::string state() const { return security_->getActiveLeafName(); }
  bool traced(const std::string& text) { return lines_->has(text); }
  // Whether a captured line holds the text anywhere.
  bool tracedPart(const std::string& text) {
    for (const std::string& line : lines_->lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }
  oxf::OMThread* ussThread() { return uss_->getReactiveThread(); }
  // Builds the same text as the state log, so at(40, true) equals the entry "40:1".
  static std::string at(std::uint64_t ms, bool active) {
    return std::to_string(ms) + ":" + (active ? "1" : "0");
  }

  CClockOutput monoFlop;
  CClockOutput flipFlop;
  CSafetyInput key_;
  CSafetyInput foot_;
  CSafetyInput motor_;
  // These stand before security_, so they are destroyed after it; the circuit and its watchdog
  // hold references to them.
  std::atomic<bool> alive{true};
  std::atomic<int> checks{0};
  CPhaseLog phase;
  std::unique_ptr<CTestSecurity> security_;

 private:
  std::unique_ptr<CLineCapture> lines_;
  std::unique_ptr<CExmMGRDouble> exm_;
  CRunner* uss_ = nullptr;
  CRunner* tester_ = nullptr;
  std::unique_ptr<CStateLog> states_;
  std::unique_ptr<CSetSender> sets_;
  std::mutex m_;
  std::vector<std::string> exceptions_;
};

}  // namespace vyxtest
