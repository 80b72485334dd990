// The power-down observer: when the input "diPowerDownDetection" changes
// (every change counts, power coming back too) it calls the registered
// callbacks in the order of their priority (lower first, equal ones in the
// order registered), each after its thread has been raised to the
// callback's priority; then it raises its own thread above all of them and
// tells the watchdog, when there is one.
//
// Threads: the statechart (Working, Deinitialized) runs on the manager's
// thread ("PDO"); registrations, removals and the power-down arrive there as
// queued events, so the list is changed and read on that thread only. The
// input's interrupt comes on the thread that changes the input and only
// stamps the time and queues the one kept power-down event (a change while
// it is still on its way is covered by it).
//
// Removal: besides the list, the observer keeps under a lock which
// callbacks are registered now. A removal takes a callback out of it at
// once, and a callback is called only while it is in it, under the same
// lock: once `unregisterPowerDown` returns, the callback is neither called
// nor being called, whatever the queue still holds.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "core/mmu/pooled.h"
#include "core/ossi/os_service_mgr.h"
#include "io/iopi/io_point.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "sensors/pdoi/power_down_observer.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalInput;
}

namespace PDOOM2 {

// "PDOOM2", level 1; built on first use.
TCSI::CTraceSource& getTraceSource();

inline constexpr oxf::OMEventId evPDODeInit_id = 15201;
inline constexpr oxf::OMEventId evPDOPowerDown_id = 15202;
inline constexpr oxf::OMEventId evPDORegister_id = 15203;
inline constexpr oxf::OMEventId evPDOUnregister_id = 15204;

class evPDODeInit final : public oxf::OMEvent, public MMU::CPooled<evPDODeInit, "evPDODeInit"> {
 public:
  explicit evPDODeInit(SYMI::TConfirmationTokenPtr token) : OMEvent(evPDODeInit_id), token(std::move(token)) {}
  SYMI::TConfirmationTokenPtr token;
};

class evPDOPowerDown final : public oxf::OMEvent {
 public:
  evPDOPowerDown() noexcept : OMEvent(evPDOPowerDown_id) {}
};

// The callback with the priority it had when it was registered.
class evPDORegister final : public oxf::OMEvent, public MMU::CPooled<evPDORegister, "evPDORegister"> {
 public:
  evPDORegister(PDOI::IPowerDownCB* callback, std::uint32_t priority)
      : OMEvent(evPDORegister_id), callback(callback), priority(priority) {}
  PDOI::IPowerDownCB* const callback;
  const std::uint32_t priority;
};

class evPDOUnregister final : public oxf::OMEvent, public MMU::CPooled<evPDOUnregister, "evPDOUnregister"> {
 public:
  explicit evPDOUnregister(PDOI::IPowerDownCB* callback) : OMEvent(evPDOUnregister_id), callback(callback) {}
  PDOI::IPowerDownCB* const callback;
};

class CPowerDownObserver final : public oxf::OMReactive, public PDOI::IPowerDownObserver, public IOPI::IInterruptCB {
 public:
  static constexpr const char* kInputName = "diPowerDownDetection";

  struct SEntry {
    PDOI::IPowerDownCB* callback;
    std::uint32_t priority;
  };

  // On the manager's thread (asserts that there is one, and that there are
  // a point manager and the input).
  explicit CPowerDownObserver(oxf::OMThread* thread);
  // Asserts that the observer is deinitialised.
  ~CPowerDownObserver() override;

  // The statechart (unless the manager started it when it made the
  // observer), the input, the interrupt callback, the input's start; a fatal
  // error on the token when one of the first three fails.
  void initialize(const SYMI::TConfirmationTokenPtr& token);

  // Traces "registerPowerDown() with power down priority: " and the
  // priority (level 4).
  bool registerPowerDown(PDOI::IPowerDownCB* callback) override;
  // Traces "unregisterPowerDown()" (level 4).
  bool unregisterPowerDown(PDOI::IPowerDownCB* callback) override;
  // The input changed.
  void onInterrupt() override;

  // The list as it stands (the observer's thread).
  const std::vector<SEntry>& getCallbacks() const noexcept { return callbacks_; }
  OSSI::TTimeStamp getInterruptTime() const noexcept { return interruptTime_.load(); }
  bool isDeinitialized() const noexcept { return deinitialized_.isActive(); }

 private:
  using TLeafState = SYM::TChartLeaf<CPowerDownObserver>;

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  void addCallback(PDOI::IPowerDownCB* callback, std::uint32_t priority);
  void removeCallback(PDOI::IPowerDownCB* callback);
  void powerDown();
  void finish();
  void deinitialize(const SYMI::TConfirmationTokenPtr& token);
  void post(oxf::OMEvent* event);

  IOPI::IDigitalInput* input_ = nullptr;
  std::vector<SEntry> callbacks_;
  oxf::OMKeptEvent<evPDOPowerDown> powerDownEvent_;
  std::atomic<OSSI::TTimeStamp> interruptTime_{0};
  // The callbacks registered now, with their count; guarded by the lock,
  // which is also held while one of them is called.
  std::recursive_mutex liveLock_;
  std::unordered_map<PDOI::IPowerDownCB*, int> live_;

  oxf::OMComponentState root_{*this, "CPowerDownObserver"};
  TLeafState working_{*this, "Working", root_, &CPowerDownObserver::onWorking};
  TLeafState deinitialized_{*this, "Deinitialized", root_, nullptr};
};

// Builds the trace source and the pools of the events.
void buildStatics();

}  // namespace PDOOM2
