// The queue of foot commands: up to 16 commands wait in the order they were
// queued and run one at a time; the next is taken once the running one has
// said it is finished. A runner does not own its commands.
//
// Threads: every request is posted to the runner and handled on the
// regulator's thread, in the order of the queue the runner shares with the
// link; so queuing is always asynchronous.
//
// Cancelling (`deleteLastCommands`) empties the list and frees the runner at
// once. The command that was running is not told; whatever it still reports
// to the runner (a repetition, its end) is dropped: the runner takes such
// reports only from its current command.
#pragma once

#include <array>
#include <cstdint>

#include "platform/oxf/om_event.h"
#include "platform/oxf/om_reactive.h"
#include "regulator/asl/asl_events.h"
#include "regulator/asl/klv_callbacks.h"
#include "system/sym/state_table.h"
#include "system/symi/sub_system_mgr.h"

namespace ASL {

class CCommandRunner final : public oxf::OMReactive, public IKlvCommandExecutor {
 public:
  static constexpr std::uint16_t kListSize = 16;

  // On the regulator's thread (the framework's main thread is an assertion
  // failure).
  explicit CCommandRunner(oxf::OMThread* thread);
  CCommandRunner(const CCommandRunner&) = delete;
  CCommandRunner& operator=(const CCommandRunner&) = delete;

  // Starts the behaviour; a refusal is a fatal error on the token.
  void start(SYMI::TConfirmationTokenPtr token);
  // From now on every request and report is ignored; the token is answered
  // once the request has been taken.
  void prepareTerminate(SYMI::TConfirmationTokenPtr token);
  // Queues the command, to report to the owner.
  void addToCmdList(CKlvCommand* command, IKLVFootCB* footCB);
  // Drops the running command and everything queued behind it.
  void deleteLastCommands();

  void onCommandExecuted(CKlvCommand* command) override;
  void onCommandFailed(CKlvCommand* command, IKLVFootCB* footCB) override;
  void onCommandTimeout(CKlvCommand* command, IKLVFootCB* footCB) override;

  // The list itself, on the runner's thread: a 17th waiting command is an
  // assertion failure.
  void insertCommand(CKlvCommand* command, IKLVFootCB* footCB);
  void executeNext();
  void clearList();

  CKlvCommand* getCurrentCommand() const noexcept { return current_; }
  bool isIdle() const noexcept { return idle_.isActive(); }
  bool isExecuting() const noexcept { return executing_.isActive(); }
  bool isTerminationPrepared() const noexcept { return terminationPrepared_.isActive(); }

 private:
  using TLeaf = SYM::TChartLeaf<CCommandRunner>;
  using TComposite = SYM::TChartComposite<CCommandRunner>;

  oxf::TakeEventStatus onWorking(oxf::OMEvent& ev);
  oxf::TakeEventStatus onIdle(oxf::OMEvent& ev);
  oxf::TakeEventStatus onExecuting(oxf::OMEvent& ev);
  oxf::OMState& enterWorking();
  void leaveExecuting() noexcept { current_ = nullptr; }
  // Runs the command named in a repetition request, when it is the current one.
  oxf::TakeEventStatus repeat(oxf::OMEvent& ev);
  void post(oxf::OMEvent* event);

  std::array<CKlvCommand*, kListSize> commands_{};
  std::array<IKLVFootCB*, kListSize> footCBs_{};
  std::uint16_t writePosition_ = 0;
  std::uint16_t readPosition_ = 0;
  bool executionPosted_ = false;
  CKlvCommand* current_ = nullptr;

  oxf::OMComponentState root_{*this, "CCommandRunner"};
  TComposite working_{*this, "working", root_, &CCommandRunner::onWorking, nullptr, nullptr,
                      &CCommandRunner::enterWorking};
  TLeaf idle_{*this, "idle", working_, &CCommandRunner::onIdle, &CCommandRunner::executeNext};
  TLeaf executing_{*this, "executing", working_, &CCommandRunner::onExecuting, nullptr,
                   &CCommandRunner::leaveExecuting};
  TLeaf terminationPrepared_{*this, "terminationPrepared", root_, nullptr};
};

}  // namespace ASL
