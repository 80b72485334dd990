/*
 * Places a cyclic tick on each watched working thread and examines the resulting parasites from
 * the watchdog's side. The parasites are created first, then checked in turn through `next_`, and
 * finally sent a stop event that each handles on its own thread. The list owns the parasites, and
 * each must have reached its stopped state before it is deleted.
 */
#include "system/twd/thread_watchdog.h"

#include "system/thm/thread_mgr.h"
#include "system/twd/twd_trace.h"
#include "system/tcsi/assertion.h"

namespace TWD {

namespace {

constexpr const char* kSource = "twd/defaultconfig/cthreadwatchdog";
constexpr const char* kParasiteSource = "twd/defaultconfig/cthreadparasite";

class evTWDStop final : public oxf::OMEvent {
 public:
  explicit evTWDStop(const TStopToken& token) : OMEvent(evTWDStop_id), token_(token) {}

 private:
  TStopToken token_;
};

void traceMissed(const THMI::IWorkingThread& thread, const char* tail) {
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceFatalError)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceFatalError, TCSI::eKindDefault)
        ->writeCString("The thread '")
        .writeString(thread.getName())
        .writeCString(tail);
  }
}

}  // namespace

// ---------------------------------------------------------------- parasite

CThreadParasite::CThreadParasite(THMI::IWorkingThread* workingThread, std::uint32_t deadlineMs)
    : deadlineMs_(deadlineMs), workingThread_(workingThread) {
  // The thread is set for both the statechart and the timer before either starts, so events and
  // ticks arrive on the watched thread. A deadline of 1000 ms gives a tick every 500 ms.
  TCSI::assertThat(workingThread != nullptr, kParasiteSource);
  setReactiveThread(workingThread->getThread());
  IMsgReceiverThread::setThread(workingThread->getThread());
  startCyclic(deadlineMs / 2);
  stampLastTick();
  TCSI::assertThat(startBehavior(), kParasiteSource);
}

CThreadParasite::~CThreadParasite() {
  // Deleting does not stop the statechart itself: the stop event must have been handled before.
  stop();
  TCSI::assertThat(stopped_.isActive(), kParasiteSource);
}

void CThreadParasite::stampLastTick() noexcept {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  lastTick_ = now;
}

void CThreadParasite::onTimeout(MSGI::CMsgTimer&) {
  stampLastTick();
  // A wait equal to the deadline is still in time. A later punctual tick does not set the flag
  // again; only `setInTime` does.
  const std::int32_t waitedMs = getExpiryLatency() / 1000;
  if (waitedMs > static_cast<std::int32_t>(deadlineMs_)) inTime_ = false;
}

oxf::TakeEventStatus CThreadParasite::onWorking(oxf::OMEvent& ev) {
  if (ev.getId() != evTWDStop_id) return oxf::eEventNotConsumed;
  // The timer is stopped within the transition, thus on the watched thread, where the ticks run
  // too.
  return transition(stopped_, [this] { stop(); });
}

// ---------------------------------------------------------------- watchdog

CThreadWatchDog::CThreadWatchDog(oxf::OMThread* thread) : thread_(thread), next_(parasites_.end()) {
  TCSI::assertThat(thread != nullptr, kSource);
}

CThreadWatchDog::~CThreadWatchDog() {
  for (CThreadParasite* parasite : parasites_) delete parasite;
}

void CThreadWatchDog::createParasites(std::uint32_t deadlineMs, std::uint32_t priorityLimit,
                                      SYMI::TConfirmationTokenPtr) {
  for (THMI::IWorkingThread* thread : THM::CThreadMgr::instance().getWorkingThreads(priorityLimit)) {
    parasites_.push_back(new CThreadParasite(thread, deadlineMs));
  }
  next_ = parasites_.begin();
}

bool CThreadWatchDog::checkNextDeadline() {
  // With no parasites, or after `startParasites`, there is nothing to examine and the answer is
  // true.
  if (next_ == parasites_.end()) return true;
  if (!(*next_)->isAlive()) {
    traceMissed(*(*next_)->getWorkingThread(), "' has missed his deadline");
    return false;
  }
  // Wraps round: three parasites are examined as 1, 2, 3, 1.
  if (++next_ == parasites_.end()) next_ = parasites_.begin();
  return true;
}

bool CThreadWatchDog::checkAllDeadlines() {
  bool allAlive = true;
  for (CThreadParasite* parasite : parasites_) {
    if (parasite->isAlive()) continue;
    traceMissed(*parasite->getWorkingThread(), "' has missed its deadline");
    allAlive = false;
  }
  return allAlive;
}

void CThreadWatchDog::stopParasites() {
  for (CThreadParasite* parasite : parasites_) parasite->setInTime();
}

void CThreadWatchDog::startParasites(const TStopToken& token) {
  for (CThreadParasite* parasite : parasites_) {
    auto* ev = new evTWDStop(token);
    // A refused event still belongs to the sender, so it is deleted here, which also releases its
    // copy of the token.
    if (!parasite->send(ev)) {
      delete ev;
      TCSI::assertionFailed(kSource, __LINE__);
    }
  }
  next_ = parasites_.end();
}

void CThreadWatchDog::onWorkingThreadCreated(THMI::IWorkingThread* workingThread) {
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
        ->writeCString("New WorkingThread: ")
        .writeString(workingThread->getName());
  }
}

void CThreadWatchDog::onWorkingThreadRemoved(THMI::IWorkingThread* workingThread) {
  for (auto it = parasites_.begin(); it != parasites_.end(); ++it) {
    if ((*it)->getWorkingThread() != workingThread) continue;
    // A removed parasite that was next hands its turn to the one after it.
    const bool wasNext = it == next_;
    delete *it;
    it = parasites_.erase(it);
    if (wasNext) next_ = it == parasites_.end() ? parasites_.begin() : it;
    return;
  }
}

}  // namespace TWD
