// The thread watchdog: lets the safety circuit ask, one working thread at a
// time, whether the thread manager's working threads still get their turn.
//
// The watchdog places a parasite on each watched working thread: a small
// statechart that lives on that thread and keeps a cyclic tick there (half
// the deadline). A tick that waited in the thread's queue longer than the
// deadline clears the parasite's in-time flag. The alive query answers alive
// whatever the flag says, so no deadline is ever reported missed; the ticks
// and their bookkeeping run all the same.
//
// Threads: the watchdog's operations run on its creator's thread (the
// safety circuit's); each parasite's tick, flag and state run on the watched
// thread. The in-time flags are single bytes, written without a lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>

#include "core/mmu/generic_rc_ptr.h"
#include "core/msgi/timer_cb_mgr.h"
#include "core/ossi/os_service_mgr.h"
#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"
#include "system/thmi/working_thread.h"

namespace TWD {

inline constexpr oxf::OMEventId evTWDStop_id = 3001;

// Whatever the caller of `startParasites` wants released once every parasite
// has stopped: each stop event holds a copy of the pointer.
class CStopNotice {
 public:
  virtual ~CStopNotice() = default;
};
using TStopToken = MMU::CGenericRcPtr<CStopNotice>;

class CThreadParasite final : public oxf::OMReactive, public MSGI::CMsgTimerReceiver {
 public:
  // Built on its creator's (registered) thread; ticks and runs on the
  // working thread's framework thread.
  CThreadParasite(THMI::IWorkingThread* workingThread, std::uint32_t deadlineMs);
  // Asserts that the parasite was stopped.
  ~CThreadParasite() override;

  bool isAlive() const { return true; }
  THMI::IWorkingThread* getWorkingThread() const noexcept { return workingThread_; }
  bool isInTime() const noexcept { return inTime_; }
  void setInTime() noexcept { inTime_ = true; }
  bool isStopped() const noexcept { return stopped_.isActive(); }
  // When the parasite last ran its tick (OS services' time stamp).
  OSSI::TTimeStamp getLastTick() const noexcept { return lastTick_.load(); }

  void onTimeout(MSGI::CMsgTimer& message) override;

 private:
  using TLeafState = SYM::TLeaf<CThreadParasite>;
  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  void stampLastTick() noexcept;

  std::uint32_t deadlineMs_;
  THMI::IWorkingThread* workingThread_;
  std::atomic<bool> inTime_{true};
  std::atomic<OSSI::TTimeStamp> lastTick_{0};

  oxf::OMComponentState root_{*this, "CThreadParasite"};
  TLeafState working_{*this, "Working", root_, &CThreadParasite::onWorking};
  TLeafState stopped_{*this, "Stopped", root_, nullptr};
};

class CThreadWatchDog {
 public:
  // Asserts that the thread is given.
  explicit CThreadWatchDog(oxf::OMThread* thread);
  virtual ~CThreadWatchDog();
  CThreadWatchDog(const CThreadWatchDog&) = delete;
  CThreadWatchDog& operator=(const CThreadWatchDog&) = delete;

  // One parasite on every working thread whose OS priority, taken as an
  // unsigned value, is at most the limit.
  void createParasites(std::uint32_t deadlineMs, std::uint32_t priorityLimit,
                       SYMI::TConfirmationTokenPtr token);
  // Examines the next parasite in turn; false when it missed its deadline.
  // Virtual so that the safety circuit's handling of a miss can be seen
  // without a thread that misses one.
  virtual bool checkNextDeadline();
  bool checkAllDeadlines();
  void stopParasites();
  // Stops every parasite on its own thread; nothing is examined afterwards.
  void startParasites(const TStopToken& token);

  virtual void onWorkingThreadCreated(THMI::IWorkingThread* workingThread);
  virtual void onWorkingThreadRemoved(THMI::IWorkingThread* workingThread);

  // The creator's thread, on which every operation of the watchdog runs.
  oxf::OMThread* getThread() const noexcept { return thread_; }
  std::size_t getParasiteCount() const noexcept { return parasites_.size(); }
  // The parasite that the next check examines (null when none is).
  const CThreadParasite* peekNext() const noexcept {
    return next_ == parasites_.end() ? nullptr : *next_;
  }

 private:
  oxf::OMThread* thread_;
  std::list<CThreadParasite*> parasites_;
  std::list<CThreadParasite*>::iterator next_;
};

}  // namespace TWD
