// Condition checking as other packages reach it through channel messages:
// the requests to check, watch and stop watching a condition set, the
// answers, a violated condition item, the user's confirmation and cancel of
// an item, and the named limits. The item states themselves travel as
// `CMsgCCVConditionItemStateChanged` (msg_ccv_condition_item_state_changed.h).
//
// Item messages carry the item's number and travel as "ConditionItemName"
// (written from the number, read back into it; 0 for a name not in the
// table, which matches no sensor and no server). A violated message for
// item 0 is dropped with an error line.
//
// Watchers. A check-and-assert or ignore request notes the working thread
// that sends it: condition checking keeps one asserter per thread.
//
// Limits. A limit is a named upper (Max) or lower bound that several
// sources hold at once; the effective upper bound is the smallest of them,
// the lower the largest. `CMsgCCVLimit` sets (Set) or withdraws one source's
// bound; it never reaches the channel's receivers: the limit manager applies
// it on the sending thread, under the channel's lock, and hands it on, with
// the new effective bound as its Value, to the receivers registered for its
// name, only when that bound changed. A source is the object the sender
// speaks for (`MSGI::IMsgSender::getIdentity`).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/msgi/msg_class.h"

namespace oxf {
class OMThread;
}

namespace CCVI {

// What the item messages share: the item and its name on the wire.
template <class T, MMU::CPoolName Name>
class TConditionItemMessage : public MSGI::TMessage<T, Name> {
 public:
  TConditionItemMessage() = default;
  explicit TConditionItemMessage(std::int32_t conditionItem) : conditionItem_(conditionItem) {}

  // "ConditionItemName".
  void describe(SERI::ISerContext& context) override;
  SERI::IInputStreamer& read(SERI::IInputStreamer& streamer) override;
  SERI::IOutputStreamer& write(SERI::IOutputStreamer& streamer) override;

  std::int32_t getConditionItem() const noexcept { return conditionItem_; }

 private:
  std::int32_t conditionItem_ = 0;

 public:
  std::string ConditionItemName;
};

// The user cancelled the item (a manual action he will not do).
class CMsgCCVConditionItemUserCancelled final
    : public TConditionItemMessage<CMsgCCVConditionItemUserCancelled, "CMsgCCVConditionItemUserCancelled"> {
 public:
  using TConditionItemMessage::TConditionItemMessage;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgCCVConditionItemUserCancelledSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionItemUserCancelledSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t conditionItem) {
      return IMsgSender::send(new CMsgCCVConditionItemUserCancelled(conditionItem));
    }
    using IMsgSender::send;
  };

  class CMsgCCVConditionItemUserCancelledReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVConditionItemUserCancelledReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVConditionItemUserCancelled(CMsgCCVConditionItemUserCancelled& message) = 0;
  };
};

// The user confirmed the item (he did the manual action).
class CMsgCCVConditionItemUserConfirmed final
    : public TConditionItemMessage<CMsgCCVConditionItemUserConfirmed, "CMsgCCVConditionItemUserConfirmed"> {
 public:
  using TConditionItemMessage::TConditionItemMessage;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgCCVConditionItemUserConfirmedSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionItemUserConfirmedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t conditionItem) {
      return IMsgSender::send(new CMsgCCVConditionItemUserConfirmed(conditionItem));
    }
    using IMsgSender::send;
  };

  class CMsgCCVConditionItemUserConfirmedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVConditionItemUserConfirmedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVConditionItemUserConfirmed(CMsgCCVConditionItemUserConfirmed& message) = 0;
  };
};

// An item of a checked or watched condition set is not fulfilled.
class CMsgCCVConditionItemViolated final
    : public TConditionItemMessage<CMsgCCVConditionItemViolated, "CMsgCCVConditionItemViolated"> {
 public:
  using TConditionItemMessage::TConditionItemMessage;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Drops a message for item 0 (error line); delivers every other.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  class CMsgCCVConditionItemViolatedSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionItemViolatedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t conditionItem) {
      return IMsgSender::send(new CMsgCCVConditionItemViolated(conditionItem));
    }
    using IMsgSender::send;
  };

  class CMsgCCVConditionItemViolatedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVConditionItemViolatedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVConditionItemViolated(CMsgCCVConditionItemViolated& message) = 0;
  };
};

// What the set requests share: "ConditionName" and the working thread that
// sent the request (noted when it is sent; not streamed).
template <class T, MMU::CPoolName Name>
class TConditionSetRequest : public MSGI::TMessage<T, Name> {
 public:
  TConditionSetRequest() = default;
  explicit TConditionSetRequest(const std::string& conditionName) : ConditionName(conditionName) {}

  // Notes the sending thread unless the sender did.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  const std::string& getConditionName() const noexcept { return ConditionName; }
  // The working thread the request came from; null when unknown.
  oxf::OMThread* getSendingThread() const noexcept { return sendingThread_; }
  void setSendingThread(oxf::OMThread* thread) noexcept { sendingThread_ = thread; }

  std::string ConditionName;

 private:
  oxf::OMThread* sendingThread_ = nullptr;
};

// Check the named set now and keep watching it for the sending thread until
// it ignores the set; the answer, and every later change, comes as
// `CMsgCCVConditionSetResult`.
class CMsgCCVCheckAndAssertConditionSet final
    : public TConditionSetRequest<CMsgCCVCheckAndAssertConditionSet, "CMsgCCVCheckAndAssertConditionSet"> {
 public:
  CMsgCCVCheckAndAssertConditionSet() = default;
  CMsgCCVCheckAndAssertConditionSet(const std::string& conditionName, bool query)
      : TConditionSetRequest(conditionName), Query(query) {}

  // "ConditionName"; "Query" optional (false when missing).
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  bool isQuery() const noexcept { return Query; }

  class CMsgCCVCheckAndAssertConditionSetSender : public MSGI::IMsgSender {
   public:
    CMsgCCVCheckAndAssertConditionSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName, bool query);
    using IMsgSender::send;
  };

  class CMsgCCVCheckAndAssertConditionSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVCheckAndAssertConditionSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVCheckAndAssertConditionSet(CMsgCCVCheckAndAssertConditionSet& message) = 0;
  };

  bool Query = false;
};

// Check the named set once; the answer comes as `CMsgCCVConditionSetResult`
// with the same name.
class CMsgCCVCheckConditionSet final
    : public TConditionSetRequest<CMsgCCVCheckConditionSet, "CMsgCCVCheckConditionSet"> {
 public:
  CMsgCCVCheckConditionSet() = default;
  CMsgCCVCheckConditionSet(const std::string& conditionName, bool query)
      : TConditionSetRequest(conditionName), Query(query) {}

  // "ConditionName"; "Query" optional (false when missing).
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  bool isQuery() const noexcept { return Query; }

  class CMsgCCVCheckConditionSetSender : public MSGI::IMsgSender {
   public:
    CMsgCCVCheckConditionSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName, bool query);
    using IMsgSender::send;
  };

  class CMsgCCVCheckConditionSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVCheckConditionSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVCheckConditionSet(CMsgCCVCheckConditionSet& message) = 0;
  };

  bool Query = false;
};

// Stop watching the named set for the sending thread.
class CMsgCCVIgnoreConditionSet final
    : public TConditionSetRequest<CMsgCCVIgnoreConditionSet, "CMsgCCVIgnoreConditionSet"> {
 public:
  CMsgCCVIgnoreConditionSet() = default;
  explicit CMsgCCVIgnoreConditionSet(const std::string& conditionName) : TConditionSetRequest(conditionName) {}

  // "ConditionName".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgCCVIgnoreConditionSetSender : public MSGI::IMsgSender {
   public:
    CMsgCCVIgnoreConditionSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName);
    using IMsgSender::send;
  };

  class CMsgCCVIgnoreConditionSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVIgnoreConditionSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVIgnoreConditionSet(CMsgCCVIgnoreConditionSet& message) = 0;
  };
};

// The answer for a set: Ok when every item of it is fulfilled.
class CMsgCCVConditionSetResult final
    : public MSGI::TMessage<CMsgCCVConditionSetResult, "CMsgCCVConditionSetResult"> {
 public:
  CMsgCCVConditionSetResult() = default;
  CMsgCCVConditionSetResult(const std::string& conditionName, bool ok) : ConditionName(conditionName), Ok(ok) {}

  // "ConditionName", "Ok".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getConditionName() const noexcept { return ConditionName; }
  bool isOk() const noexcept { return Ok; }

  class CMsgCCVConditionSetResultSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionSetResultSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName, bool ok) {
      return IMsgSender::send(new CMsgCCVConditionSetResult(conditionName, ok));
    }
    using IMsgSender::send;
  };

  class CMsgCCVConditionSetResultReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVConditionSetResultReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVConditionSetResult(CMsgCCVConditionSetResult& message) = 0;
  };

  std::string ConditionName;
  bool Ok = false;
};

// The user cancelled an item of the named set.
class CMsgCCVConditionSetUserCancelled final
    : public MSGI::TMessage<CMsgCCVConditionSetUserCancelled, "CMsgCCVConditionSetUserCancelled"> {
 public:
  CMsgCCVConditionSetUserCancelled() = default;
  explicit CMsgCCVConditionSetUserCancelled(const std::string& conditionName) : ConditionName(conditionName) {}

  // "ConditionName".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getConditionName() const noexcept { return ConditionName; }

  class CMsgCCVConditionSetUserCancelledSender : public MSGI::IMsgSender {
   public:
    CMsgCCVConditionSetUserCancelledSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName) {
      return IMsgSender::send(new CMsgCCVConditionSetUserCancelled(conditionName));
    }
    using IMsgSender::send;
  };

  class CMsgCCVConditionSetUserCancelledReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVConditionSetUserCancelledReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVConditionSetUserCancelled(CMsgCCVConditionSetUserCancelled& message) = 0;
  };

  std::string ConditionName;
};

class CMsgCCVLimit final : public MSGI::TMessage<CMsgCCVLimit, "CMsgCCVLimit"> {
 public:
  static constexpr double kLargest = 1.7976931348623157e308;
  static constexpr std::int32_t kNoMaximum = 2147483647;
  static constexpr std::int32_t kNoMinimum = -2147483647 - 1;

  class CMsgCCVLimitReceiver;

  // Every limit of the run: per name the bounds of each source, the
  // effective bounds and the registered receivers. All of it is guarded by
  // the limit channel's lock.
  class CLimitManager {
   public:
    // Sets or withdraws the message's source's bound and hands the message
    // on when an effective bound changed (Value then holds it); true then.
    static bool applyLimit(CMsgCCVLimit& message);
    // The effective upper (max) or lower bound; ±kLargest without one.
    static double getLimit(const std::string& name, bool max);
    // `getLimit` plus 0.5, truncated toward zero, held within 32 bits.
    static std::int32_t getLimitRounded(const std::string& name, bool max);
    // Registers (register true) or deregisters the receiver for the name.
    static void registerLimitReceiver(CMsgCCVLimitReceiver* receiver, const std::string& name, bool doRegister);
    // Takes the receiver out of every entry (it goes).
    static void forgetReceiver(CMsgCCVLimitReceiver* receiver);
    // Whether the name has an entry (a bound or a registered receiver).
    static bool hasEntry(const std::string& name);
  };

  CMsgCCVLimit() = default;
  CMsgCCVLimit(const std::string& name, double value, bool set, bool max)
      : Name(name), Value(value), Set(set), Max(max) {}

  // "Name", "Value", "Set", "Max".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // The limit manager's: never to the channel's receivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  const std::string& getName() const noexcept { return Name; }
  double getValue() const noexcept { return Value; }
  bool isSet() const noexcept { return Set; }
  bool isMax() const noexcept { return Max; }
  // Value rounded as `getLimitRounded` rounds.
  std::int32_t getRoundedValue() const noexcept { return roundLimit(Value); }
  // The object whose bound this is: the sender's identity (null before the
  // message is sent).
  const void* getSource() const noexcept { return source_; }

  // At or beyond the 32-bit limits the limit; else adds 0.5 and truncates
  // toward zero (NaN gives 0).
  static std::int32_t roundLimit(double value) noexcept;

  class CMsgCCVLimitSender : public MSGI::IMsgSender {
   public:
    CMsgCCVLimitSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& name, double value, bool set, bool max) {
      return IMsgSender::send(new CMsgCCVLimit(name, value, set, max));
    }
    using IMsgSender::send;
  };

  class CMsgCCVLimitReceiver : public MSGI::IMsgReceiver {
   public:
    // Off the channel: limit messages come only through the limit manager.
    CMsgCCVLimitReceiver();
    // Ends every registration.
    ~CMsgCCVLimitReceiver() override;
    virtual void onCMsgCCVLimit(CMsgCCVLimit& message) = 0;
  };

  std::string Name;
  double Value = 0.0;
  bool Set = false;
  bool Max = false;

 private:
  const void* source_ = nullptr;
};

// The creators of the ten message classes in the message factory.
void registerMessages();

namespace detail {
// No limit and no registration (for tests, which run many programs' worth
// of tests in one process).
void forgetLimits();
}  // namespace detail

}  // namespace CCVI
