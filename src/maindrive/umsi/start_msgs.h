// The two ways other parts of the system hold back a start of the main
// shaft: the before-start vote and the counted start inhibit.
//
// The vote. Right before each start the position controller sends
// `CMsgUMSImmediatelyBeforeStart`. Every subscribed voter gets it on its own
// thread, does what it must do before the shaft moves and then confirms or
// refuses. When no voter is pending any more `CMsgUMSImmediatelyBeforeStartOk`
// goes out; one refusal sends `CMsgUMSImmediatelyBeforeStartFailed` and ends
// the vote for all. The vote manager keeps one record per voter; it has no
// vote number and no time-out: a voter that unsubscribes during a vote is
// dropped without completing it (a start that waits is safe, one without a
// voter's consent is not), and a confirmation outside a vote still sends Ok.
// Records and pending flags change only under the before-start channel's
// lock; Ok and Failed are sent while it is held (so that lock comes before
// theirs).
//
// The inhibit. `CMsgUMSDisableStart` with Set true disables starts for its
// requester (the sending `CMsgUMSDisableStartSender`; messages made without a
// sender, read from a stream or a script, count as one requester), Set false
// releases that requester's hold. A release reaches the receivers only when
// it empties the holder list; every delivered Set true is answered by the
// position controller with `CMsgUMSDisableStartResult`. The holder list and
// the last delivered Set change only inside the delivery, under the
// channel's lock.
#pragma once

#include <cstdint>
#include <vector>

#include "core/msgi/msg_class.h"

namespace UMSI {

class CMsgUMSImmediatelyBeforeStartOk final
    : public MSGI::TMessage<CMsgUMSImmediatelyBeforeStartOk, "CMsgUMSImmediatelyBeforeStartOk"> {
 public:
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgUMSImmediatelyBeforeStartOkSender : public MSGI::IMsgSender {
   public:
    CMsgUMSImmediatelyBeforeStartOkSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgUMSImmediatelyBeforeStartOk()); }
    using IMsgSender::send;
  };

  class CMsgUMSImmediatelyBeforeStartOkReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSImmediatelyBeforeStartOkReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSImmediatelyBeforeStartOk(CMsgUMSImmediatelyBeforeStartOk& message) = 0;
  };
};

class CMsgUMSImmediatelyBeforeStartFailed final
    : public MSGI::TMessage<CMsgUMSImmediatelyBeforeStartFailed, "CMsgUMSImmediatelyBeforeStartFailed"> {
 public:
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgUMSImmediatelyBeforeStartFailedSender : public MSGI::IMsgSender {
   public:
    CMsgUMSImmediatelyBeforeStartFailedSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgUMSImmediatelyBeforeStartFailed()); }
    using IMsgSender::send;
  };

  class CMsgUMSImmediatelyBeforeStartFailedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSImmediatelyBeforeStartFailedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSImmediatelyBeforeStartFailed(CMsgUMSImmediatelyBeforeStartFailed& message) = 0;
  };
};

class CMsgUMSImmediatelyBeforeStart final
    : public MSGI::TMessage<CMsgUMSImmediatelyBeforeStart, "CMsgUMSImmediatelyBeforeStart"> {
 public:
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Opens the vote, then hands the message to the subscribed voters.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  class CMsgUMSImmediatelyBeforeStartSender : public MSGI::IMsgSender {
   public:
    CMsgUMSImmediatelyBeforeStartSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgUMSImmediatelyBeforeStart()); }
    using IMsgSender::send;
  };

  // A voter: neither attached to the channel nor counted in votes until it
  // subscribes. Its handler must lead, now or later, to exactly one
  // `confirmStart` or `denyStart`. Every operation may be called on any
  // working thread.
  class CMsgUMSImmediatelyBeforeStartReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSImmediatelyBeforeStartReceiver();
    // Unsubscribes.
    ~CMsgUMSImmediatelyBeforeStartReceiver() override;

    void subscribe();
    void unsubscribe();
    void confirmStart();
    void denyStart();

    virtual void onCMsgUMSImmediatelyBeforeStart(CMsgUMSImmediatelyBeforeStart& message) = 0;
  };
};

using CImmediatelyBeforeStartVoter = CMsgUMSImmediatelyBeforeStart::CMsgUMSImmediatelyBeforeStartReceiver;

// The vote's bookkeeping: one per process.
class CImmediatelyBeforeStartManager final
    : public CMsgUMSImmediatelyBeforeStartOk::CMsgUMSImmediatelyBeforeStartOkSender,
      public CMsgUMSImmediatelyBeforeStartFailed::CMsgUMSImmediatelyBeforeStartFailedSender {
 public:
  // One voter's record.
  struct CImmediatelyBeforeStartReceiver {
    bool pending = false;
    CImmediatelyBeforeStartVoter* voter = nullptr;
  };

  static CImmediatelyBeforeStartManager& instance();

  // Each takes the before-start channel's lock.
  void addVoter(CImmediatelyBeforeStartVoter* voter);
  void removeVoter(CImmediatelyBeforeStartVoter* voter);
  void confirm(CImmediatelyBeforeStartVoter* voter);
  void deny(CImmediatelyBeforeStartVoter* voter);
  // Inside the before-start message's delivery, which holds the lock.
  void startVote();

  std::size_t getVoterCount();

 private:
  CImmediatelyBeforeStartManager() = default;
  void traceVoter(const char* what, CImmediatelyBeforeStartVoter* voter);

  std::vector<CImmediatelyBeforeStartReceiver> records_;
};

class CMsgUMSDisableStart final : public MSGI::TMessage<CMsgUMSDisableStart, "CMsgUMSDisableStart"> {
 public:
  CMsgUMSDisableStart() = default;
  CMsgUMSDisableStart(bool set, const void* requester) : Set(set), requester_(requester) {}

  // "Set".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Counts the holders; a release that leaves holders is not delivered (and
  // counts as taken).
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  bool isSet() const noexcept { return Set; }
  const void* getRequester() const noexcept { return requester_; }

  // The last delivered Set (false before any).
  static bool getLastSet();

  class CMsgUMSDisableStartSender : public MSGI::IMsgSender {
   public:
    CMsgUMSDisableStartSender() : IMsgSender(&channel()) {}
    // This sender is the requester.
    std::uint32_t send(bool set) { return IMsgSender::send(new CMsgUMSDisableStart(set, this)); }
    using IMsgSender::send;
  };

  class CMsgUMSDisableStartReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSDisableStartReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSDisableStart(CMsgUMSDisableStart& message) = 0;
  };

  bool Set = false;

 private:
  const void* requester_ = nullptr;
};

class CMsgUMSDisableStartResult final
    : public MSGI::TMessage<CMsgUMSDisableStartResult, "CMsgUMSDisableStartResult"> {
 public:
  CMsgUMSDisableStartResult() = default;
  CMsgUMSDisableStartResult(std::int32_t state, std::int32_t id) : State(state), Id(id) {}

  // "State", then "Id".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  // 1: a start had passed its start gate when the inhibit came.
  std::int32_t getState() const noexcept { return State; }
  // The sequence number of the `CMsgUMSDisableStart` answered.
  std::int32_t getId() const noexcept { return Id; }

  class CMsgUMSDisableStartResultSender : public MSGI::IMsgSender {
   public:
    CMsgUMSDisableStartResultSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t state, std::int32_t id) {
      return IMsgSender::send(new CMsgUMSDisableStartResult(state, id));
    }
    using IMsgSender::send;
  };

  class CMsgUMSDisableStartResultReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUMSDisableStartResultReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUMSDisableStartResult(CMsgUMSDisableStartResult& message) = 0;
  };

  std::int32_t State = 0;
  std::int32_t Id = 0;
};

namespace detail {
// No holder and the last Set false, as at program start (for tests, which
// run many programs' worth of tests in one process).
void forgetStartDisables();
}  // namespace detail

}  // namespace UMSI
