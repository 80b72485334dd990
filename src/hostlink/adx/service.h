// The data-exchange service: the statechart that runs the host protocol on
// port 4, one exchange at a time.
//
// Requests: the host sends a request; the service builds its command, runs
// it (at most 10000 ms) and sends its one reply. Notifications: the machine
// state at start, a change of the machine mode and changed parameters wait
// in a queue (parameters in a set, one copy per id) and go out from
// AcceptCommand, queued records first; the host acknowledges each with a
// "Status" within 1000 ms. A missing acknowledge takes the service
// offline for 2000 ms; a notification is never sent twice. A notification
// that the link could not send (no host connected: the link fails it at
// once) waits for no acknowledge, and the service serves again at once, so
// that a host that connects later finds no exchange of the past in its way.
//
// States: Constructed, Running { Online { AcceptCommand, FetchCommand,
// ProcessCommand, SendReply, CreateNotificationCommand, SendNotification,
// CheckResponse, TimeOutError, ResponseTimeout }, Offline, InvalidCommand,
// EarlyCommand, CommandTimeout, CommandExecutionError }.
//
// A request that yields no command (it cannot be read, names no command, or
// was larger than the link takes) is answered "Status" "false" with code 5
// or 6 from InvalidCommand; an acknowledge that comes as a request is not
// answered.
//
// Host data is announced once per arming (see adx_input_stream.h): the
// service arms in AcceptCommand when it has nothing to send, and before each
// notification it sends, so that an acknowledge (or a request in its place)
// is always announced.
//
// A request that is in the machine before a notification goes out (it came
// while the service ran a command, say) is served first, and the
// notification follows its reply. A request that reaches the machine after
// the notification left, where its acknowledge was awaited, crossed it on
// its way: it is served then, and the acknowledge that the host sends once
// it has the notification is taken when it comes, without a word; nothing
// of the host's is dropped.
//
// Threads: the statechart, its entry actions and the commands' `execute`
// run on the data exchange's thread. The notification producers and the
// done and data callbacks may run on any thread; they only change the queue
// or the set under the notification lock, then post. A command that ends
// after the service is gone finds the done relay detached.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "hostlink/adx/adx_msg_bus_client.h"
#include "hostlink/adx/cmd_base.h"
#include "hostlink/adx/command_proxy.h"
#include "hostlink/adx/proxy_command.h"
#include "parameters/pari/parameter_set.h"
#include "platform/oxf/om_reactive.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace ADX {

inline constexpr std::uint32_t kCommandTimeoutMs = 10000;
inline constexpr std::uint32_t kAcknowledgeTimeoutMs = 1000;
inline constexpr std::uint32_t kOfflineMs = 2000;
// The run mode the service reports before the manager stored one.
inline constexpr std::int32_t kInitialRunMode = 4;

class CService final : public oxf::OMReactive,
                       public IDataReceivedCB,
                       public IAdxDoneCallback,
                       public IParamObserver {
 public:
  // Starts the statechart (Constructed), links itself to the bus client and
  // opens port 4.
  CService(CADXMsgBusClient* busClient, oxf::OMThread* thread);
  ~CService() override;

  void setManager(SYMI::ISubSystemMGR* manager) noexcept { manager_ = manager; }
  // Starts serving (once; a later call changes nothing). The token given is
  // kept until the notifications queued before the start have had their
  // exchange (sent and acknowledged, not sent for want of a host, or gone
  // unacknowledged): from then on a host's request meets no notification
  // of the start on its way.
  void start(SYMI::TConfirmationTokenPtr settled = {});
  void setRunMode(std::int32_t runMode, std::int32_t subMode);
  // Asked of the manager (when there is one) and kept.
  std::int32_t getRunMode();
  std::int32_t getSubMode();
  bool isEbyRunningAllowed() const noexcept { return ebyRunningAllowed_.load(); }

  void dataReceived() override;
  void commandDone(bool success) override;

  // Notification producers (any thread).
  void notifyMachineState(std::int32_t state);
  void notifyEbyRunningAllowed(bool allowed);
  void onParameterChanged(const PARI::TParameterConstPtr& parameter) override;
  void onParameterChangeApplied(const PARI::TParameterConstPtr& parameter) override;

  CCommandProxy& getCommandProxy() noexcept { return *proxy_; }
  // For tests: the number of queued records and pending parameters.
  std::size_t getPendingCount();

 private:
  using TLeaf = SYM::TChartLeaf<CService>;
  using TComposite = SYM::TChartComposite<CService>;

  // Forwards command ends to the service while it lives.
  class CDoneRelay final : public IAdxDoneCallback {
   public:
    explicit CDoneRelay(CService* service) : service_(service) {}
    void commandDone(bool success) override {
      std::lock_guard lk(lock_);
      if (service_ != nullptr) service_->commandDone(success);
    }
    void detach() {
      std::lock_guard lk(lock_);
      service_ = nullptr;
    }

   private:
    std::mutex lock_;
    CService* service_;
  };

  // Posts to itself; a refused event is an impossible state.
  void post(oxf::OMEvent* ev);
  std::string currentName() const;
  bool hasPendingNotification();
  // The exchanges of the start are over: the start's token goes.
  void settleStart() { startToken_ = {}; }
  // The reaction of the states that leave host data unread.
  oxf::TakeEventStatus forgetData();

  // Reactions and actions of the states.
  oxf::TakeEventStatus constructedHandle(oxf::OMEvent& ev);
  void constructedEntry();
  oxf::TakeEventStatus runningHandle(oxf::OMEvent& ev);
  void runningEntry();
  oxf::OMState& runningDefault();
  oxf::TakeEventStatus onlineHandle(oxf::OMEvent& ev);
  oxf::OMState& onlineDefault();
  oxf::TakeEventStatus acceptCommandHandle(oxf::OMEvent& ev);
  void acceptCommandEntry();
  oxf::TakeEventStatus fetchCommandHandle(oxf::OMEvent& ev);
  void fetchCommandEntry();
  oxf::TakeEventStatus processCommandHandle(oxf::OMEvent& ev);
  void processCommandEntry();
  void sendReplyEntry();
  oxf::TakeEventStatus sendReplyCompletion();
  void createNotificationEntry();
  oxf::TakeEventStatus createNotificationCompletion();
  oxf::TakeEventStatus sendNotificationHandle(oxf::OMEvent& ev);
  void sendNotificationEntry();
  oxf::TakeEventStatus checkResponseHandle(oxf::OMEvent& ev);
  void checkResponseEntry();
  void timeOutErrorEntry();
  void responseTimeoutEntry();
  oxf::TakeEventStatus offlineHandle(oxf::OMEvent& ev);
  void offlineEntry();
  void invalidCommandEntry();
  void earlyCommandEntry();
  void commandTimeoutEntry();
  void commandExecutionErrorEntry();

  CADXMsgBusClient* busClient_;
  SYMI::ISubSystemMGR* manager_ = nullptr;
  std::atomic<bool> ebyRunningAllowed_{false};
  std::atomic<std::int32_t> runMode_{kInitialRunMode};
  std::atomic<std::int32_t> subMode_{0};

  std::mutex notificationLock_;
  std::deque<std::unique_ptr<CProxyCommand>> queue_;
  std::unique_ptr<PARI::CRwParamSet> pending_;

  std::shared_ptr<CDoneRelay> relay_;
  std::unique_ptr<CCommandProxy> proxy_;
  TCommandPtr current_;
  // The code of the request FetchCommand could not take (0: none, or an
  // acknowledge that came as a request), answered by InvalidCommand.
  std::uint32_t refusal_ = eResultOk;
  std::unique_ptr<CProxyCommand> notification_;
  // Set by `start` (one thread at a time) before its event is posted; the
  // token is let go on the service's thread after that.
  bool started_ = false;
  SYMI::TConfirmationTokenPtr startToken_;

  oxf::OMComponentState root_{*this, "CService"};
  // A request crossed the last notification: its acknowledge comes behind
  // it, and is taken without a word.
  bool lateAcknowledge_ = false;
  TLeaf constructed_{*this, "Constructed", root_, &CService::constructedHandle, &CService::constructedEntry};
  TComposite running_{*this,          "Running", root_, &CService::runningHandle, &CService::runningEntry,
                      nullptr,        &CService::runningDefault};
  TComposite online_{*this, "Online", running_, &CService::onlineHandle, nullptr, nullptr, &CService::onlineDefault};
  TLeaf acceptCommand_{*this, "AcceptCommand", online_, &CService::acceptCommandHandle,
                       &CService::acceptCommandEntry};
  TLeaf fetchCommand_{*this, "FetchCommand", online_, &CService::fetchCommandHandle, &CService::fetchCommandEntry};
  TLeaf processCommand_{*this, "ProcessCommand", online_, &CService::processCommandHandle,
                        &CService::processCommandEntry};
  TLeaf sendReply_{*this,   "SendReply", online_, nullptr, &CService::sendReplyEntry,
                   nullptr, &CService::sendReplyCompletion};
  TLeaf createNotification_{*this,   "CreateNotificationCommand", online_, nullptr, &CService::createNotificationEntry,
                            nullptr, &CService::createNotificationCompletion};
  TLeaf sendNotification_{*this, "SendNotification", online_, &CService::sendNotificationHandle,
                          &CService::sendNotificationEntry};
  TLeaf checkResponse_{*this, "CheckResponse", online_, &CService::checkResponseHandle,
                       &CService::checkResponseEntry};
  TLeaf timeOutError_{*this, "TimeOutError", online_, nullptr, &CService::timeOutErrorEntry};
  TLeaf responseTimeout_{*this, "ResponseTimeout", online_, nullptr, &CService::responseTimeoutEntry};
  TLeaf offline_{*this, "Offline", running_, &CService::offlineHandle, &CService::offlineEntry};
  TLeaf invalidCommand_{*this, "InvalidCommand", running_, nullptr, &CService::invalidCommandEntry};
  TLeaf earlyCommand_{*this, "EarlyCommand", running_, nullptr, &CService::earlyCommandEntry};
  TLeaf commandTimeout_{*this, "CommandTimeout", running_, nullptr, &CService::commandTimeoutEntry};
  TLeaf commandExecutionError_{*this, "CommandExecutionError", running_, nullptr,
                               &CService::commandExecutionErrorEntry};

 public:
  // For tests: the active leaf's name ("CService_AcceptCommand" ...).
  bool isIn(const oxf::OMState& s) const noexcept { return OMReactive::isIn(s); }
  const oxf::OMState& acceptCommandState() const noexcept { return acceptCommand_; }
  const oxf::OMState& offlineState() const noexcept { return offline_; }
  const oxf::OMState& processCommandState() const noexcept { return processCommand_; }
  const oxf::OMState& sendNotificationState() const noexcept { return sendNotification_; }
  const oxf::OMState& constructedState() const noexcept { return constructed_; }
};

}  // namespace ADX
