#include "core/msgi/timer_cb_mgr.h"

#include "platform/oxf/oxf.h"
#include "system/tcsi/assertion.h"

namespace MSGI {
namespace {

constexpr const char* kTimerSource = "msgi/defaultconfig/cmsgtimer";
constexpr const char* kReceiverSource = "msgi/defaultconfig/cmsgtimerreceiver";
constexpr const char* kTableSource = "msgi/defaultconfig/ctimercbmgr";
constexpr const char* kFactorySource = "msgi/defaultconfig/cmytimerfactory";

CMyTimerFactory gFactory;

}  // namespace

// ---- timer message ----

void CMsgTimer::describe(SERI::ISerContext&) { TCSI::assertionFailed(kTimerSource, __LINE__); }

IMsgChannel& CMsgTimer::getChannel() { TCSI::assertionFailed(kTimerSource, __LINE__); }

void CMsgTimer::dispatchTo(IMsgReceiver& receiver) {
  static_cast<CMsgTimerReceiver&>(receiver).onTimeout(*this);
}

// ---- timer receiver ----

CMsgTimerReceiver::CMsgTimerReceiver() : IMsgReceiver(nullptr) {}

CMsgTimerReceiver::~CMsgTimerReceiver() { stop(); }

void CMsgTimerReceiver::startOnce(std::uint32_t milliseconds) { start(milliseconds, true); }

void CMsgTimerReceiver::startCyclic(std::uint32_t milliseconds) { start(milliseconds, false); }

void CMsgTimerReceiver::start(std::uint32_t milliseconds, bool oneShot) {
  TCSI::assertThat(slot_.load() == -1, kReceiverSource);
  // Before the table knows the timer: the tick reads it under the table's
  // lock, which the start takes after this.
  postTo_ = this;
  oneShot_.store(oneShot);
  slot_.store(static_cast<std::int16_t>(CTimerCBMgr::instance().start(milliseconds, this)));
}

void CMsgTimerReceiver::stop() {
  // The flag goes first: cleared after the slot it could clear the flag of a
  // timer armed again in between.
  oneShot_.store(false);
  // The slot is read and cleared in one step, so of two stops only one gives
  // the entry back; the other cannot give back the same entry once a new
  // timer has taken it.
  const std::int16_t slot = slot_.exchange(-1);
  if (slot == -1) return;
  CTimerCBMgr::instance().stop(static_cast<std::uint8_t>(slot));
}

std::int32_t CMsgTimerReceiver::getExpiryLatency() const {
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  return OSSI::ossGetTimeStampDiff(lastExpiry_.load(), now);
}

void CMsgTimerReceiver::expire(CMsgTimer& message) {
  if (pending_.load()) return;
  pending_.store(true);
  OSSI::TTimeStamp now = 0;
  OSSI::ossGetTimeStamp(now);
  lastExpiry_.store(now);
  postTo_->post(message, *this);
}

void CMsgTimerReceiver::onTimer(IMessage& message) {
  if (slot_.load() != -1) {
    if (oneShot_.load()) stop();
    message.dispatchTo(*this);
  }
  pending_.store(false);
}

// ---- timer table ----

CTimerCBMgr& CTimerCBMgr::instance() {
  static CTimerCBMgr table;
  return table;
}

CTimerCBMgr::CTimerCBMgr() {
  CMsgTimer::getPool();
  linkFreeList();
}

CTimerCBMgr::~CTimerCBMgr() {
  if (timerMessage_ != nullptr) timerMessage_->release();
}

void CTimerCBMgr::linkFreeList() {
  oxf::OMOSMutexGuard guard(lock_);
  if (freeListLinked_) return;
  for (std::uint8_t i = 0; i < kEntryCount; ++i) {
    entries_[i].nextFree = i + 1 < kEntryCount ? static_cast<std::uint8_t>(i + 1) : kEndOfList;
  }
  freeHead_ = 0;
  freeCount_ = kEntryCount;
  freeListLinked_ = true;
}

void CTimerCBMgr::initFreeList() { instance().linkFreeList(); }

std::uint8_t CTimerCBMgr::getFreeCount() {
  CTimerCBMgr& t = instance();
  oxf::OMOSMutexGuard guard(t.lock_);
  return t.freeCount_;
}

std::uint8_t CTimerCBMgr::getNextFree(std::uint8_t entry) {
  CTimerCBMgr& t = instance();
  oxf::OMOSMutexGuard guard(t.lock_);
  return entry < kEntryCount ? t.entries_[entry].nextFree : kEndOfList;
}

std::uint8_t CTimerCBMgr::getFreeListHead() {
  CTimerCBMgr& t = instance();
  oxf::OMOSMutexGuard guard(t.lock_);
  return t.freeHead_;
}

std::uint8_t CTimerCBMgr::getActiveCount() {
  oxf::OMOSMutexGuard guard(lock_);
  return activeCount_;
}

std::uint8_t CTimerCBMgr::start(std::uint32_t milliseconds, CMsgTimerReceiver* receiver) {
  TCSI::assertThat(receiver != nullptr, kTableSource);
  std::uint32_t ticks = milliseconds / tickPeriodMs_.load();
  TCSI::assertThat(ticks < 65536u, kTableSource);
  if (ticks == 0) ticks = 1;
  oxf::OMOSMutexGuard guard(lock_);
  if (timerMessage_ == nullptr) {
    timerMessage_ = new CMsgTimer();
    timerMessage_->addRef();
  }
  TCSI::assertThat(freeHead_ != kEndOfList, kTableSource);
  const std::uint8_t index = freeHead_;
  CEntry& entry = entries_[index];
  freeHead_ = entry.nextFree;
  --freeCount_;
  entry.receiver = receiver;
  entry.reload = static_cast<std::uint16_t>(ticks);
  entry.countdown = static_cast<std::uint16_t>(ticks);
  entry.nextFree = kEndOfList;
  entry.armedInTick = tickUnderWay_;
  active_[activeCount_++] = &entry;
  return index;
}

void CTimerCBMgr::stop(std::uint8_t index) {
  TCSI::assertThat(index < kEntryCount, kTableSource);
  oxf::OMOSMutexGuard guard(lock_);
  CEntry* entry = &entries_[index];
  for (std::uint8_t i = 0; i < activeCount_; ++i) {
    if (active_[i] != entry) continue;
    active_[i] = active_[--activeCount_];
    active_[activeCount_] = nullptr;
    entry->receiver = nullptr;
    entry->nextFree = freeHead_;
    freeHead_ = index;
    ++freeCount_;
    return;
  }
}

void CTimerCBMgr::beginTick() {
  oxf::OMOSMutexGuard guard(lock_);
  tickUnderWay_ = true;
}

void CTimerCBMgr::tick() {
  oxf::OMOSMutexGuard guard(lock_);
  // The framework's part of the tick has posted its time-outs, and their
  // threads may already arm timers while this part waits for the lock: on
  // the machine the tick's counting ran before any of them, so such a timer
  // starts counting with the next tick.
  const bool underWay = tickUnderWay_;
  tickUnderWay_ = false;
  if (!isMessageDeliveryStarted()) {
    for (std::uint8_t i = 0; i < activeCount_; ++i) active_[i]->armedInTick = false;
    return;
  }
  for (std::uint8_t i = 0; i < activeCount_; ++i) {
    CEntry& entry = *active_[i];
    if (underWay && entry.armedInTick) {
      entry.armedInTick = false;
      continue;
    }
    entry.armedInTick = false;
    if (--entry.countdown == 0) {
      entry.receiver->expire(*timerMessage_);
      entry.countdown = entry.reload;
    }
  }
}

// ---- tick-timer factory ----

CMyTimerFactory& CMyTimerFactory::getInstance() noexcept { return gFactory; }

CMyTimerFactory::CMyTimerFactory() { oxf::OXF::setTickTimerFactory(this); }

CMyTimerFactory::~CMyTimerFactory() {
  if (oxf::OXF::getTickTimerFactory() == this) oxf::OXF::setTickTimerFactory(nullptr);
}

oxf::OMOSTickTimer* CMyTimerFactory::createRealTimeTimer(std::uint32_t tickMs,
                                                         oxf::OMTickCallback callback, void* arg) {
  CTimerCBMgr::instance().setTickPeriod(static_cast<std::uint16_t>(tickMs));
  callback_ = callback;
  arg_ = arg;
  // The tick thread already runs at level 2, the top of the normal range.
  return new oxf::OMOSTickTimer(tickMs, &CMyTimerFactory::onTick, this);
}

oxf::OMOSTickTimer* CMyTimerFactory::createSimulatedTimeTimer(oxf::OMTickCallback, void*) {
  TCSI::assertionFailed(kFactorySource, __LINE__);
}

void CMyTimerFactory::onTick(void* self) {
  auto* factory = static_cast<CMyTimerFactory*>(self);
  CTimerCBMgr::instance().beginTick();
  if (factory->callback_ != nullptr) factory->callback_(factory->arg_);
  CTimerCBMgr::instance().tick();
}

}  // namespace MSGI
