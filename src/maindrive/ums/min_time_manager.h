// The minimum window time manager: turns the minimum times of the active
// windows into one speed limit for the position controller, stops the shaft
// in windows that would need less than MinSpeed, and makes a start wait
// until the windows the shaft stands in have had their time.
//
// Speed limit. Each active window with a minimum time has a maximum speed
// (the speed at which the shaft takes that time to pass it). The limit is
// the smallest of them, never below MinSpeed, and none (2147483647) without
// such windows. A window whose maximum speed is below MinSpeed gets a
// temporary stop instead: each time the shaft enters it the limit drops to
// 0 (braking) until the window's minimum time has passed.
//
// Start wait. `wantStart` waits for the largest minimum time of the active
// windows the shaft is in (rounded up to ms; at once when none). A new
// minimum time of such a window during the wait lengthens it: the wait then
// ends when either the rest of the old wait or the new time has passed,
// whichever is later, counting from the start of the whole wait. A wait
// that does not end within TimeoutMs refuses the start.
//
// Stored form "UMS_CMinTimeManager": "MinSpeed" (rpm, 70) and "TimeoutMs"
// (5000). Without a stored object the defaults hold.
//
// Threads: the manager, its temporary stops and the windows that call it
// all run on the main-drive thread.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/msgi/timer_cb_mgr.h"
#include "maindrive/ums/stored_configs.h"
#include "maindrive/ums/window_encoder_manager.h"
#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_state.h"
#include "system/sym/state_table.h"
#include "system/tcsi/observables_admin.h"
#include "system/tcsi/trace_source.h"

namespace IOPI {
class IDigitalOutput;
}

namespace UMS {

// What the minimum times tell the one who starts and drives the shaft.
class CMinTimeClient {
 public:
  virtual ~CMinTimeClient() = default;
  // The windows' speed limit: 2147483647 none, 0 stop.
  virtual void setMaxSpeedFromWindows(std::uint32_t rpm, bool useBrake) = 0;
  // The start may go ahead.
  virtual void onMinTimeElapsed() = 0;
  // The minimum times did not pass within TimeoutMs.
  virtual void onMinTimeTimeout() = 0;
};

class CMinTimeManager final : public oxf::OMReactive, public CMinTimeCB, public AStoredObject {
 public:
  class CTempStopControl;

  static constexpr const char* kClassName = "UMS_CMinTimeManager";
  static constexpr const char* kSourceFile = "ums/defaultconfig/cmintimemanager";
  enum : oxf::OMEventId {
    toCancelStart_CMinTimeManager_Event = 31000,
    toNewWindow_CMinTimeManager_Event = 31001,
    toWantStart_CMinTimeManager_Event = 31002,
  };
  static constexpr std::uint32_t kCountMs = 10;

  explicit CMinTimeManager(oxf::OMThread* thread);
  ~CMinTimeManager() override;

  // Who hears the limits and the end of start waits (the position
  // controller).
  void setClient(CMinTimeClient* client) noexcept { client_ = client; }
  CMinTimeClient* getClient() const noexcept { return client_; }
  void setProbeOutput(IOPI::IDigitalOutput* output) noexcept { probe_ = output; }
  CMinTimeCB* getMinTimeCB() noexcept { return this; }
  // Loads "UMS_CMinTimeManager"; true also without a stored object.
  bool readConfiguration();
  // On a working thread only (assertion).
  bool startBehavior() override;

  // ---- the position controller's requests ----
  void wantStart();
  void cancelStart();

  // ---- the windows' reports ----
  void onNewTimeSet(CManager2Encoder& window) override;
  void onWindowActivated(CManager2Encoder& window) override;
  void onWindowDeactivated(CManager2Encoder& window) override;

  // ---- the temporary stops' reports ----
  void onTempStopSet();
  // The windows' limit again, unless a temporary stop is set.
  void resetTempStop();

  // "MinSpeed", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;

  // ---- state, for the tests ----
  std::uint32_t getMinSpeed() const noexcept { return minSpeed_; }
  std::uint32_t getTimeoutMs() const noexcept { return timeoutMs_; }
  std::uint32_t getWaitTimeMs() const noexcept { return waitTimeMs_; }
  std::size_t getTempStopCount() const noexcept { return tempStops_.size(); }
  const std::vector<CManager2Encoder*>& getActiveWindows() const noexcept { return active_; }
  bool isWaiting() const noexcept { return checkTimeOut_.isActive(); }
  TCSI::CTraceSource& getTraceSource() noexcept { return traceSource_; }

 private:
  class evNewWindow;
  using TLeaf = SYM::TLeaf<CMinTimeManager>;
  // Queues one of the requests' events (a full queue drops it).
  void post(oxf::OMEventId id);
  using TComposite = SYM::TComposite<CMinTimeManager>;

  // The smallest window limit, at least MinSpeed; published as
  // "Speed Max minTime(rpm)".
  std::uint32_t computeMaxSpeed(bool& useBrake);
  void computeWaitTime();
  void extendWaitTime(std::uint32_t ms);
  void setMaxSpeedFromWindows(std::uint32_t rpm, bool useBrake);
  void setProbe(bool high);

  oxf::TakeEventStatus onWaitForStart(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckTimeOut(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCheckWait(oxf::OMEvent& ev);
  oxf::TakeEventStatus onCount(oxf::OMEvent& ev);
  void enterCheckTimeOut();
  void enterCheckWait();
  void enterCount();

  TCSI::CTraceSource traceSource_{"UMS_CMinTimeManager", TCSI::eTraceWarning};
  TCSI::CObservableLong maxCalcTime_{"Max Speed calc time (us)", traceSource_, 0};
  TCSI::CObservableLong speedLimit_{"Speed Max minTime(rpm)", traceSource_, 0};
  std::uint32_t minSpeed_ = 70;
  std::uint32_t timeoutMs_ = 5000;
  std::int32_t maxCalcTimeUs_ = 0;
  std::uint32_t elapsedMs_ = 0;
  std::uint32_t waitTimeMs_ = 0;
  std::vector<CManager2Encoder*> active_;
  std::vector<std::unique_ptr<CTempStopControl>> tempStops_;
  CMinTimeClient* client_ = nullptr;
  IOPI::IDigitalOutput* probe_ = nullptr;

  oxf::OMComponentState root_{*this, "CMinTimeManager"};
  TLeaf waitForStart_{*this, "waitForStart", root_, &CMinTimeManager::onWaitForStart};
  TComposite checkTimeOut_{*this, "checkTimeOut", root_, &CMinTimeManager::onCheckTimeOut,
                           &CMinTimeManager::enterCheckTimeOut};
  TComposite checkWait_{*this, "checkWait", checkTimeOut_, &CMinTimeManager::onCheckWait,
                        &CMinTimeManager::enterCheckWait};
  TLeaf count_{*this, "Count", checkWait_, &CMinTimeManager::onCount, &CMinTimeManager::enterCount};
};

// Stops the shaft in a window whose minimum time needs less than MinSpeed:
// set (limit 0) from each entry until the window's minimum time has passed.
class CMinTimeManager::CTempStopControl final : public oxf::OMReactive,
                                                public CWindowCB,
                                                public MSGI::CMsgTimerReceiver {
 public:
  enum : oxf::OMEventId {
    toTimeOut_CTempStopControl_Event = 31000,
    toWindowReached_CTempStopControl_Event = 31001,
  };

  // Follows the window and starts: set at once when the shaft is in it.
  CTempStopControl(CManager2Encoder& window, CMinTimeManager& manager);
  ~CTempStopControl() override;

  bool isTempStop();
  CManager2Encoder& getWindow() const noexcept { return window_; }
  std::uint32_t getWaitTimeMs() const noexcept { return waitTimeMs_; }

  void onWindow(const std::string& windowName, bool inWindow, std::int32_t direction, std::int32_t windowTimeUs,
                UMSI::CWindow2ReceiverList* context) override;
  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  using TLeaf = SYM::TLeaf<CTempStopControl>;
  // Chooses the first state by whether the shaft is in the window.
  class CRoot final : public oxf::OMComponentState {
   public:
    CRoot(CTempStopControl& owner) : OMComponentState(owner, "CTempStopControl"), owner_(owner) {}

   protected:
    oxf::OMState& defaultTransition() override;

   private:
    CTempStopControl& owner_;
  };

  void setTempStop();
  void resetTempStop();
  oxf::TakeEventStatus onWaitMinTime(oxf::OMEvent& ev);
  oxf::TakeEventStatus onWaitForWindow(oxf::OMEvent& ev);

  TCSI::CTraceSource& traceSource_;
  CManager2Encoder& window_;
  CMinTimeManager& manager_;
  std::uint32_t waitTimeMs_;
  bool set_ = false;

  CRoot root_{*this};
  TLeaf waitMinTime_{*this, "waitMinTime", root_, &CTempStopControl::onWaitMinTime};
  TLeaf waitForWindow_{*this, "waitForWindow", root_, &CTempStopControl::onWaitForWindow};
};

}  // namespace UMS
