// The two small statecharts behind every command: the runner that executes
// a command and watches its time-out on the session's thread, and the
// notifier that carries a command's outcome onto its callback's thread.
//
// Runner:  running --evCMDIWaitForTimeout [executing] / arm--> checkTimeout
//          checkTimeout --evCMDICancelTimeout / stop--> running
//          checkTimeout --expiry--> running, then the command's onTimeout
// The start event is taken in `running`; a time-out request that finds one
// armed is dropped, so at most one time-out is armed. Leaving `checkTimeout`
// always stops the timer.
//
// The runner owns its three events and sends each only when it is not on
// its way already: a start on its way starts whichever execution is in
// progress when it arrives, a cancel on its way stands for a second one, and
// a time-out request on its way for an earlier execution takes the new
// execution's values instead (one for the same execution stays as it is).
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "platform/oxf/om_state.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_reactive.h"
#include "scripts/cmdi/cmdi_events.h"

namespace CMDI {

class ICmd::CAsyncRunner final : public ACmdReactive {
 public:
  // One time-out at a time on the runner's thread; armed in `checkTimeout`.
  class CTimeout {
   public:
    explicit CTimeout(CAsyncRunner& runner) noexcept : runner_(runner) {}
    void startOnce(std::uint32_t milliseconds, std::uint32_t execution);
    void stop();
    // Whether the event is this timer's expiry.
    bool isExpiry(const oxf::OMEvent& ev) const noexcept;
    std::uint32_t getExecution() const noexcept { return execution_; }

   private:
    CAsyncRunner& runner_;
    oxf::OMTimeoutHandle handle_;
    std::uint32_t execution_ = 0;
  };

  CAsyncRunner(ICmd& command, oxf::OMThread* thread);

  // Posts evCMDIDoExecute.
  void postStart();
  // Posts evCMDIWaitForTimeout (on the runner's thread).
  void postTimeoutRequest(std::int32_t milliseconds, std::uint32_t execution);
  // Posts evCMDICancelTimeout when a time-out is armed.
  void cancelTimeout();

  // Marks the runner's own events as arrived, then the states.
  oxf::TakeEventStatus handleEvent(oxf::OMEvent& ev) override;

 private:
  class CRunning final : public oxf::OMLeafState {
   public:
    CRunning(CAsyncRunner& runner, oxf::OMOrState& parent);
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CAsyncRunner& runner_;
  };
  class CCheckTimeout final : public oxf::OMLeafState {
   public:
    CCheckTimeout(CAsyncRunner& runner, oxf::OMOrState& parent);
    void exit() override;
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CAsyncRunner& runner_;
  };

  ICmd& command_;
  std::unique_ptr<CTimeout> timeout_;
  oxf::OMKeptEvent<evCMDIDoExecute> start_;
  oxf::OMKeptEvent<evCMDIWaitForTimeout> timeoutRequest_;
  oxf::OMKeptEvent<evCMDICancelTimeout> cancel_;
  oxf::OMComponentState root_{*this, "CAsyncRunner"};
  CRunning running_{*this, root_};
  CCheckTimeout checkTimeout_{*this, root_};
};

// The notifier's two events are its own and are posted again for every
// notification; one still queued when the notifier goes is handed to the
// runtime, which deletes it when it comes out of the queue.
class ICmdCB::CAsyncNotifier final : public ACmdReactive {
 public:
  explicit CAsyncNotifier(ICmdCB& callback);
  ~CAsyncNotifier() override;

  void notify(bool successful);
  void discardPending() noexcept;

 private:
  // One kind of outcome: its event, whether that event is queued, and how
  // many outcomes it carries.
  struct COutcome {
    explicit COutcome(oxf::OMEvent* e) noexcept : event(e) {}
    oxf::OMEvent* event;
    std::atomic<bool> queued{false};
    std::atomic<std::int32_t> count{0};
  };
  class CRunning final : public oxf::OMLeafState {
   public:
    CRunning(CAsyncNotifier& notifier, oxf::OMOrState& parent);
    oxf::TakeEventStatus handle(oxf::OMEvent& ev) override;

   private:
    CAsyncNotifier& notifier_;
  };

  void deliver(COutcome& outcome, bool successful);

  ICmdCB& callback_;
  COutcome successful_{new evCMDINotifySuccessful()};
  COutcome failed_{new evCMDINotifyFailed()};
  oxf::OMComponentState root_{*this, "CAsyncNotifier"};
  CRunning running_{*this, root_};
};

}  // namespace CMDI
