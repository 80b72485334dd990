// Condition checking as other packages reach it through channel messages:
// checking a condition set and its answer, a violated condition item and
// the user's cancellation of one, and the limits (maximum or minimum values, such
// as the highest shaft speed) that the current conditions impose.
//
// Limits. The last delivered `CMsgCCVLimit` of each name and kind is the
// limit in force (none once one arrives with Set false). A limit message
// reaches only the receivers subscribed to its name and kind, not every
// receiver of the channel. The limits and the subscriptions are guarded by
// the limit channel's lock; anybody reads a limit with `getLimitValue`.
#pragma once

#include <cstdint>
#include <string>

#include "core/msgi/msg_class.h"

namespace CCVI {

// The user acknowledged a violated condition item.
class CMsgCCVConditionItemUserCancelled final
    : public MSGI::TMessage<CMsgCCVConditionItemUserCancelled, "CMsgCCVConditionItemUserCancelled"> {
 public:
  CMsgCCVConditionItemUserCancelled() = default;
  explicit CMsgCCVConditionItemUserCancelled(std::int32_t conditionItem) : conditionItem_(conditionItem) {}

  // "ConditionItemName" (the item's number is not streamed).
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  std::int32_t getConditionItem() const noexcept { return conditionItem_; }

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

 private:
  std::int32_t conditionItem_ = 0;

 public:
  std::string ConditionItemName;
};

// A condition item of a checked or watched condition set is not fulfilled.
class CMsgCCVConditionItemViolated final
    : public MSGI::TMessage<CMsgCCVConditionItemViolated, "CMsgCCVConditionItemViolated"> {
 public:
  CMsgCCVConditionItemViolated() = default;
  explicit CMsgCCVConditionItemViolated(std::int32_t conditionItem) : conditionItem_(conditionItem) {}

  // "ConditionItemName" (the item's number is not streamed).
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  std::int32_t getConditionItem() const noexcept { return conditionItem_; }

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

 private:
  std::int32_t conditionItem_ = 0;

 public:
  std::string ConditionItemName;
};

// Check the named set now and keep asserting it until it is ignored; the
// answer, and every later violation, comes as `CMsgCCVConditionSetResult`.
class CMsgCCVCheckAndAssertConditionSet final
    : public MSGI::TMessage<CMsgCCVCheckAndAssertConditionSet, "CMsgCCVCheckAndAssertConditionSet"> {
 public:
  CMsgCCVCheckAndAssertConditionSet() = default;
  CMsgCCVCheckAndAssertConditionSet(const std::string& conditionName, bool query)
      : ConditionName(conditionName), Query(query) {}

  // "ConditionName", "Query".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getConditionName() const noexcept { return ConditionName; }
  bool isQuery() const noexcept { return Query; }

  class CMsgCCVCheckAndAssertConditionSetSender : public MSGI::IMsgSender {
   public:
    CMsgCCVCheckAndAssertConditionSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName, bool query) {
      return IMsgSender::send(new CMsgCCVCheckAndAssertConditionSet(conditionName, query));
    }
    using IMsgSender::send;
  };

  class CMsgCCVCheckAndAssertConditionSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVCheckAndAssertConditionSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVCheckAndAssertConditionSet(CMsgCCVCheckAndAssertConditionSet& message) = 0;
  };

  std::string ConditionName;
  bool Query = false;
};

// Check the named set once; the answer comes as `CMsgCCVConditionSetResult`
// with the same name.
class CMsgCCVCheckConditionSet final
    : public MSGI::TMessage<CMsgCCVCheckConditionSet, "CMsgCCVCheckConditionSet"> {
 public:
  CMsgCCVCheckConditionSet() = default;
  CMsgCCVCheckConditionSet(const std::string& conditionName, bool query)
      : ConditionName(conditionName), Query(query) {}

  // "ConditionName", "Query".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getConditionName() const noexcept { return ConditionName; }
  bool isQuery() const noexcept { return Query; }

  class CMsgCCVCheckConditionSetSender : public MSGI::IMsgSender {
   public:
    CMsgCCVCheckConditionSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName, bool query) {
      return IMsgSender::send(new CMsgCCVCheckConditionSet(conditionName, query));
    }
    using IMsgSender::send;
  };

  class CMsgCCVCheckConditionSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVCheckConditionSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVCheckConditionSet(CMsgCCVCheckConditionSet& message) = 0;
  };

  std::string ConditionName;
  bool Query = false;
};

// Stop asserting the named set.
class CMsgCCVIgnoreConditionSet final
    : public MSGI::TMessage<CMsgCCVIgnoreConditionSet, "CMsgCCVIgnoreConditionSet"> {
 public:
  CMsgCCVIgnoreConditionSet() = default;
  explicit CMsgCCVIgnoreConditionSet(const std::string& conditionName) : ConditionName(conditionName) {}

  // "ConditionName".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  const std::string& getConditionName() const noexcept { return ConditionName; }

  class CMsgCCVIgnoreConditionSetSender : public MSGI::IMsgSender {
   public:
    CMsgCCVIgnoreConditionSetSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& conditionName) {
      return IMsgSender::send(new CMsgCCVIgnoreConditionSet(conditionName));
    }
    using IMsgSender::send;
  };

  class CMsgCCVIgnoreConditionSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgCCVIgnoreConditionSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgCCVIgnoreConditionSet(CMsgCCVIgnoreConditionSet& message) = 0;
  };

  std::string ConditionName;
};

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

class CMsgCCVLimit final : public MSGI::TMessage<CMsgCCVLimit, "CMsgCCVLimit"> {
 public:
  static constexpr std::int32_t kNoMaximum = 2147483647;
  static constexpr std::int32_t kNoMinimum = -2147483647 - 1;

  CMsgCCVLimit() = default;
  CMsgCCVLimit(const std::string& name, double value, bool set, bool max)
      : Name(name), Value(value), Set(set), Max(max) {}

  // "Name", "Value", "Set", "Max".
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Keeps the limit, then hands the message to the limit's subscribers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;

  const std::string& getName() const noexcept { return Name; }
  double getValue() const noexcept { return Value; }
  bool isSet() const noexcept { return Set; }
  bool isMax() const noexcept { return Max; }
  // Value rounded to the nearest integer (half up), held within 32 bits.
  std::int32_t getRoundedValue() const noexcept { return roundLimit(Value); }

  static std::int32_t roundLimit(double value) noexcept;
  // The limit in force, rounded; without one the widest value of its kind.
  static std::int32_t getLimitValue(const std::string& name, bool max);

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
    CMsgCCVLimitReceiver() : IMsgReceiver(&channel()) {}
    // Leaves every limit.
    ~CMsgCCVLimitReceiver() override;
    // The receiver gets the messages of the named limit of this kind.
    static void subscribe(CMsgCCVLimitReceiver* receiver, const std::string& name, bool max);
    virtual void onCMsgCCVLimit(CMsgCCVLimit& message) = 0;
  };

  std::string Name;
  double Value = 0.0;
  bool Set = false;
  bool Max = false;
};

namespace detail {
// No limit and no subscription (for tests, which run many programs' worth
// of tests in one process).
void forgetLimits();
}  // namespace detail

}  // namespace CCVI
