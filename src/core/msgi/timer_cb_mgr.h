// Message timers: receivers armed for a number of milliseconds, one-shot or
// cyclic, whose time-outs run on their owner's thread like messages.
//
// How it works. One program-wide table of 60 entries counts the armed timers
// down on the framework's tick (the program's tick-timer factory runs
// `CTimerCBMgr::tick` after every framework tick, on the tick thread). When
// an entry runs out, the one shared timer message is posted to the timer's
// receiver thread and the entry reloads. Nothing counts before message
// delivery has started: timers armed during start-up begin counting when
// the system is initialised.
//
// Rules:
// - A timer has at most one expiry on its way: a tick that finds the last
//   expiry unprocessed is lost, never queued twice.
// - A one-shot timer is idle again when `onTimeout` runs, so it may be
//   armed again there. An expiry that is processed after `stop` calls
//   nothing.
// - Arming an armed timer, a 61st timer or one longer than 65535 ticks is an
//   assertion failure.
// - Threads: the table's lock is held by start, stop and while expiries are
//   posted; timers may be started and stopped from any thread, and one timer
//   may be stopped from several threads at once. Nothing is allocated per
//   expiry.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "core/mmu/pooled.h"
#include "core/msgi/msg_channel.h"
#include "platform/oxf/os_mutex.h"
#include "platform/oxf/tick_timer.h"

namespace MSGI {

class CMsgTimerReceiver;

// The timer message: no payload, never streamed, never sent on a channel.
class CMsgTimer final : public IMessage, public MMU::CPooled<CMsgTimer, "CMsgTimer"> {
 public:
  using MMU::CPooled<CMsgTimer, "CMsgTimer">::operator new;
  using MMU::CPooled<CMsgTimer, "CMsgTimer">::operator delete;

  const char* getClassName() const override { return "CMsgTimer"; }
  // Assertion failures: a timer message is never streamed or sent.
  void describe(SERI::ISerContext& context) override;
  IMsgChannel& getChannel() override;
  // Calls the receiver's `onTimeout`.
  void dispatchTo(IMsgReceiver& receiver) override;
  void deleteThis() override { delete this; }
};

class CMsgTimerReceiver : public IMsgReceiver {
 public:
  CMsgTimerReceiver();
  // Stops the timer first.
  ~CMsgTimerReceiver() override;

  void startOnce(std::uint32_t milliseconds);
  void startCyclic(std::uint32_t milliseconds);
  // Nothing when not armed.
  void stop();
  bool isArmed() const noexcept { return slot_.load() != -1; }
  // Microseconds since the last expiry was posted.
  std::int32_t getExpiryLatency() const;

  virtual void onTimeout(CMsgTimer& message) = 0;

  // Runs on the receiver's thread for every expiry.
  void onTimer(IMessage& message);
  void process(IMessage& message) override { onTimer(message); }

 private:
  friend class CTimerCBMgr;
  // On the tick thread, under the table's lock.
  void expire(CMsgTimer& message);
  void start(std::uint32_t milliseconds, bool oneShot);

  // The receiver's thread part (a virtual base), found when the timer is
  // armed: the tick posts its expiries there without reading the object's
  // class, which its destructor may be changing while the expiry waits for
  // nothing (the destructor's stop waits for the table the tick holds).
  IMsgReceiverThread* postTo_ = nullptr;
  std::atomic<bool> oneShot_{false};
  std::atomic<bool> pending_{false};
  std::atomic<std::int16_t> slot_{-1};
  std::atomic<OSSI::TTimeStamp> lastExpiry_{0};
};

class CTimerCBMgr {
 public:
  static constexpr std::uint8_t kEntryCount = 60;
  static constexpr std::uint8_t kEndOfList = 0xFF;

  // The table, built on first use (with the timer message's pool before it,
  // as it holds a timer message until the end).
  static CTimerCBMgr& instance();

  // Links the free entries 0 -> 1 -> ... -> 59 once; later calls change
  // nothing.
  static void initFreeList();
  static std::uint8_t getFreeCount();
  // The index after `entry` in the free list (kEndOfList after the last).
  static std::uint8_t getNextFree(std::uint8_t entry);
  static std::uint8_t getFreeListHead();

  // Arms an entry for the receiver; answers its index.
  std::uint8_t start(std::uint32_t milliseconds, CMsgTimerReceiver* receiver);
  void stop(std::uint8_t index);
  // A framework tick begins: timers armed from now until its `tick` are
  // counted from the next tick on (they were armed in answer to this one).
  void beginTick();
  // One framework tick.
  void tick();
  void setTickPeriod(std::uint16_t ms) noexcept { tickPeriodMs_.store(ms); }
  std::uint16_t getTickPeriod() const noexcept { return tickPeriodMs_.load(); }
  std::uint8_t getActiveCount();

 private:
  struct CEntry {
    CMsgTimerReceiver* receiver = nullptr;
    std::uint16_t reload = 0;
    std::uint16_t countdown = 0;
    std::uint8_t nextFree = kEndOfList;
    // Armed while a tick was under way: that tick does not count it.
    bool armedInTick = false;
  };

  CTimerCBMgr();
  ~CTimerCBMgr();
  void linkFreeList();

  std::atomic<std::uint16_t> tickPeriodMs_{10};
  oxf::OMOSMutex lock_;
  std::array<CEntry, kEntryCount> entries_{};
  bool freeListLinked_ = false;
  std::uint8_t freeHead_ = kEndOfList;
  std::uint8_t freeCount_ = kEntryCount;
  std::array<CEntry*, kEntryCount> active_{};
  std::uint8_t activeCount_ = 0;
  bool tickUnderWay_ = false;
  CMsgTimer* timerMessage_ = nullptr;
};

// The program's tick-timer factory: the framework's tick, followed on every
// tick by the message timers' tick. Its one instance registers itself with
// the framework when it is built (before `main`).
class CMyTimerFactory final : public oxf::IOxfTickTimerFactory {
 public:
  static CMyTimerFactory& getInstance() noexcept;

  oxf::OMOSTickTimer* createRealTimeTimer(std::uint32_t tickMs, oxf::OMTickCallback callback,
                                          void* arg) override;
  // Not used by this program: an assertion failure.
  oxf::OMOSTickTimer* createSimulatedTimeTimer(oxf::OMTickCallback callback, void* arg) override;

  CMyTimerFactory();
  ~CMyTimerFactory() override;

 private:
  static void onTick(void* self);

  oxf::OMTickCallback callback_ = nullptr;
  void* arg_ = nullptr;
};

}  // namespace MSGI
