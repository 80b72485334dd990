// The screen window thread ("WinThread"): one framework thread on which every
// UI statechart runs and which at the same time runs the screen window and
// the kit's message loop.
//
// Two loops share the thread. The framework's event loop (`execute`) runs as
// long as the thread lives. Once a window loop (the adapter) was handed over,
// the event loop calls the adapter's `run` whenever its queue is empty; `run`
// opens the window and enters the kit's loop, whose `pop` calls `execute`
// again, with the place for the next kit message. That inner call dispatches
// framework events and waits in the adapter for input until a kit message
// comes out of the queue. Kit messages therefore go through the thread's own
// event queue (`evUUIPegMessage`), in one order with all other events.
//
// Rules:
// - `execute` is re-entrant; only the inner call has `out`. The end of the
//   thread is counted per call: the first end-of-thread event a call sees is
//   queued again behind what is queued, the second ends that call (and is
//   queued once more for the call outside it).
// - A kit message pushed while no window loop exists is not queued; one whose
//   event comes out while no kit loop waits, or that was purged, is dropped.
// - A modal run enters the kit's loop from inside the dispatch of an event,
//   and with it `execute`. An event for a reactive that is still inside the
//   dispatch of an earlier event is not dispatched inside it: it waits, in
//   its order, until that dispatch has returned.
// - `push`, `fold`, `purge` and the window thread's statechart run on this
//   thread only; `startWinLoop`, `prepareTerminateWinLoop`,
//   `terminateWinLoop` and `terminateThread` may be called on any thread.
//   Every queued event wakes the adapter's wait, from whichever thread it is
//   posted: the thread never polls.
#pragma once

#include <cstddef>
#include <deque>
#include <mutex>

#include "platform/oxf/om_reactive.h"
#include "platform/oxf/om_thread.h"
#include "platform/peg/peg_message.h"
#include "system/symi/sub_system_mgr.h"
#include "ui/framework/uuii/uui_events.h"
#include "ui/framework/uuii/uui_win_msg_adapter.h"

namespace UUII {

class CUUIWinThread final : public oxf::OMThread, public oxf::OMReactive {
 public:
  static constexpr std::size_t kStackSize = 256 * 1024;
  static constexpr std::size_t kQueueSize = 500;

  // The thread, made and started on first use.
  static CUUIWinThread& getInstance();
  // The thread or null, without making it.
  static CUUIWinThread* peekInstance() noexcept;
  // Ends and joins the thread and deletes it (the program's teardown; tests
  // run many start-ups in one process).
  static void destroyInstance();

  // Posts the adapter (owned from then on) and the start-up token.
  void startWinLoop(IUUIWinMsgAdapter* adapter, SYMI::TConfirmationTokenPtr token);
  // Without a window loop the token answers a fatal error; else the adapter
  // answers it.
  void prepareTerminateWinLoop(SYMI::TConfirmationTokenPtr token);
  // Ends the kit's loop through its exit message; nothing without a loop.
  void terminateWinLoop();
  void terminateThread();
  // The adapter's screen copy; nothing without a window loop (window thread).
  void copyScreenToClipboard();
  // The adapter keeps the last screen shown; nothing without a window loop
  // (window thread).
  void keepLastScreen();

  // The waiting list (window thread only).
  void postPegMessage(const peg::PegMessage* m);
  void foldPegMessage(const peg::PegMessage* m);
  void purgePegMessages(const peg::PegThing* thing);

  // The event loop; answers true when a kit message was put into `out`.
  bool execute(peg::PegMessage* out);

  bool queueEvent(oxf::OMEvent* ev) noexcept override;

  bool hasAdapter() const noexcept;
  // The messages in the waiting list (window thread, or a thread at rest).
  std::size_t getWaitingCount() const noexcept { return waiting_; }

 protected:
  // Registers the thread as "WinThread" and runs `execute` without `out`.
  void run() override;
  // Wakes the adapter's wait for the end of the thread too.
  void controlEventQueued() noexcept override;

 private:
  class CRoot;
  class CRunning;

  CUUIWinThread();
  ~CUUIWinThread() override;

  // Posts to this thread's statechart; a refused post is an assertion
  // failure.
  void post(oxf::OMEvent* ev);
  void append(CPegMessage* node) noexcept;
  // The next event to dispatch: a waiting one whose reactive is free again,
  // else the queue's next, set aside while its reactive is dispatching.
  oxf::OMEvent* nextEvent();
  void unlink(CPegMessage* node) noexcept;
  // The exit message for the kit's loop.
  static peg::PegMessage exitMessage() noexcept;

  // Reactions of the running state.
  void onStartWinLoop(evUUIStartWinLoop& ev);
  void onPrepareTerminateWinLoop(evUUIPrepareTerminateWinLoop& ev);
  void onTerminateWinLoop();

  SYMI::TConfirmationTokenPtr startupToken_;
  std::deque<oxf::OMEvent*> deferred_;
  CPegMessage* first_ = nullptr;
  CPegMessage* last_ = nullptr;
  std::size_t waiting_ = 0;
  // Set and cleared on this thread; read by `queueEvent` on any thread.
  mutable std::mutex adapterLock_;
  IUUIWinMsgAdapter* adapter_ = nullptr;
  CRoot* root_;
  CRunning* running_;
};

}  // namespace UUII
