// What the script commands of the stepper axis families share, written once:
// the per-session list of remembered positions behind push and pop, the
// reading of a number or a session variable, the command that sends a move
// and waits until the axis reports its target, and the pop command that runs
// that move as its child.
//
// Remembered positions are first in, first out: push appends, pop takes the
// oldest. A session holds one list per axis (its own context class).
//
// Threads: commands, their state receivers and children run on the session's
// thread; the state receiver is made there and posts there.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "core/mmu/pooled.h"
#include "core/msgi/last_message.h"
#include "scripts/cmdi/cmd.h"
#include "scripts/cmdi/cmd_control.h"
#include "scripts/cmdi/cmd_session.h"
#include "system/tcsi/assertion.h"

namespace AXES {

// The session's remembered positions of one axis; `Derived` is the axis's
// final context class.
template <class Derived, class V>
class TPositionContext : public CMDI::ICmdContext {
 public:
  using TValue = V;

  void push(V value) { positions_.push_back(value); }
  // The oldest; false when there is none.
  bool pop(V& value) {
    if (positions_.empty()) return false;
    value = positions_.front();
    positions_.pop_front();
    return true;
  }
  std::size_t size() const noexcept { return positions_.size(); }

  // The session's context, or none.
  static Derived* find(CMDI::CCmdSession& session) { return session.findContext<Derived>(); }
  // The session's context, made and added when missing.
  static Derived& findOrAdd(CMDI::CCmdSession& session) {
    if (Derived* found = find(session)) return *found;
    auto* made = new Derived();
    session.addContext(made);
    return *made;
  }

 private:
  std::deque<V> positions_;
};

// Forwards each state message of the axis to its command (asserted given,
// `Source` names the assertion's place).
template <class TState, class TCommand, MMU::CPoolName Source>
class TStateForwarder final : public TState::Receiver {
 public:
  explicit TStateForwarder(TCommand* command) : command_(command) {
    TCSI::assertThat(command_ != nullptr, Source.chars);
  }
  void onMessage(TState& message) override { command_->onState(message); }

 private:
  TCommand* command_;
};

// The value of the session variable of that name, else the leading decimal
// number of the text (whatever follows it is ignored); none when neither.
// No variable context is made.
std::optional<double> variableOrNumber(const CMDI::ICmd& command, const std::string& text);
// The session variable of that name; none without one (no variable context
// is made).
std::optional<double> sessionVariable(const CMDI::ICmd& command, const std::string& name);

// A command that asks the axis for a step position and ends successfully
// when the axis reports it (no time-out of its own). `TState` is the axis's
// state message; `reported` reads its position (null never matches).
template <class TState>
class TCmdWaitForTarget : public CMDI::ICmd {
 public:
  // Forwards the reported positions to its command.
  class CStateReceiver final : public TState::Receiver {
   public:
    explicit CStateReceiver(TCmdWaitForTarget& command) : command_(command) {}
    void onMessage(TState& message) override { command_.onState(message); }

   private:
    TCmdWaitForTarget& command_;
  };

  void onAbort() override { stopWaiting(); }
  std::int32_t getTarget() const noexcept { return target_; }

 protected:
  virtual std::optional<std::int32_t> reported(const TState& state) const = 0;
  // Sends the move (the receiver is already waiting).
  virtual void sendMove() = 0;

  // Succeeds at once when the last state stands at the target; else waits
  // for the report of the target and sends the move.
  void moveTo(std::int32_t target) {
    target_ = target;
    const MSGI::TMessageRef<TState> last = TState::getLastMessage();
    if (!last.isNull() && reported(*last) == target_) {
      notifySuccessful();
      return;
    }
    if (receiver_ == nullptr) {
      receiver_ = std::make_unique<CStateReceiver>(*this);
    } else {
      receiver_->attachToChannel();
    }
    sendMove();
  }

 private:
  void onState(const TState& state) {
    if (!isExecuting() || reported(state) != target_) return;
    stopWaiting();
    notifySuccessful();
  }
  void stopWaiting() {
    if (receiver_ != nullptr) receiver_->detachFromChannel();
  }

  std::int32_t target_ = 0;
  std::unique_ptr<CStateReceiver> receiver_;
};

// Pops the oldest remembered position and runs a move to it as its child;
// ends successfully when the child has ended, however it ended.
template <class TContext, class TChild>
class TCmdPopToChild : public CMDI::ACmdParent {
 public:
  ~TCmdPopToChild() override = default;
  void doExecute() override {
    TContext* context = getSession() == nullptr ? nullptr : TContext::find(*getSession());
    typename TContext::TValue position{};
    if (context == nullptr) {
      fail(noContextText());
      return;
    }
    if (!context->pop(position)) {
      fail(emptyText());
      return;
    }
    child_.reset(makeChild(position));
    child_->prepare(getSession());
    child_->initialize();
    runChild(*child_);
  }

 protected:
  virtual TChild* makeChild(typename TContext::TValue position) = 0;
  virtual const char* noContextText() const = 0;
  virtual const char* emptyText() const = 0;

  std::size_t getChildCount() const override { return 1; }
  CMDI::ICmd* getChild(std::size_t /*index*/) const override { return child_.get(); }
  void onChildSuccessful() override { endChild(); }
  void onChildFailed() override { endChild(); }

 private:
  void fail(const char* text) {
    traceMessage(text, 2);
    notifyFailed();
  }
  void endChild() {
    if (child_ != nullptr) child_->abort();
    child_.reset();
    notifySuccessful();
  }

  std::unique_ptr<TChild> child_;
};

}  // namespace AXES
