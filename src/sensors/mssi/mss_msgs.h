// The channel messages between the foot control's speed sensor and the upper
// shaft control: the start/stop request (`CMsgMSSSet`), the wish to toggle
// the needle stop position (`CMsgMSSToggleStopPosition`) and the control's
// answer (`CMsgMSSResult`).
//
// Request States: -1 abort, 0 stop, 1 start (first start speed), 2 start
// (second start speed), 3 speed change, 6 kickback (Value 1 start, 0 end),
// 8 stop without moving to the zero position. Result States: 0 stopped,
// 1 started, 8 stopped without the zero position, -1 aborted, 4 enabled
// without the start-key function, 5 disabled, 7 enabled with it; the Id is
// the sequence number of the request answered.
//
// The request class keeps the State and Value of the last request delivered
// on its channel (0 before any), written while the channel delivers, under
// its lock, and read under the same lock from any thread.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace MSSI {

enum EMSSSetState : std::int32_t {
  eMSSAbort = -1,
  eMSSStop = 0,
  eMSSStart = 1,
  eMSSStartByButton = 2,
  eMSSChange = 3,
  eMSSKickback = 6,
  eMSSStopNoZero = 8,
};

enum EMSSResultState : std::int32_t {
  eMSSResultAborted = -1,
  eMSSResultStopped = 0,
  eMSSResultStarted = 1,
  eMSSResultStartedByButton = 2,
  eMSSResultEnabled = 4,
  eMSSResultDisabled = 5,
  eMSSResultEnabledWithStartKey = 7,
  eMSSResultStoppedNoZero = 8,
};

class CMsgMSSSet final : public MSGI::TMessage<CMsgMSSSet, "CMsgMSSSet"> {
 public:
  CMsgMSSSet() = default;
  CMsgMSSSet(std::int32_t state, std::uint32_t value) : State(state), Value(value) {}

  // "State", then "Value", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Keeps State and Value as the last request, then delivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  std::int32_t getState() const noexcept { return State; }
  std::uint32_t getValue() const noexcept { return Value; }

  // Of the last request delivered; 0 before any.
  static std::int32_t getLastState();
  static std::uint32_t getLastValue();

  class CMsgMSSSetSender : public MSGI::IMsgSender {
   public:
    CMsgMSSSetSender() : IMsgSender(&channel()) {}
    // Answers the request's sequence number.
    std::uint32_t send(std::int32_t state, std::uint32_t value) {
      return IMsgSender::send(new CMsgMSSSet(state, value));
    }
    using IMsgSender::send;
  };

  class CMsgMSSSetReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMSSSetReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMSSSet(CMsgMSSSet& message) = 0;
  };

  std::int32_t State = 0;
  std::uint32_t Value = 0;
};

class CMsgMSSToggleStopPosition final
    : public MSGI::TMessage<CMsgMSSToggleStopPosition, "CMsgMSSToggleStopPosition"> {
 public:
  CMsgMSSToggleStopPosition() = default;

  // No attributes.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgMSSToggleStopPositionSender : public MSGI::IMsgSender {
   public:
    CMsgMSSToggleStopPositionSender() : IMsgSender(&channel()) {}
    std::uint32_t send() { return IMsgSender::send(new CMsgMSSToggleStopPosition()); }
    using IMsgSender::send;
  };

  class CMsgMSSToggleStopPositionReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMSSToggleStopPositionReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMSSToggleStopPosition(CMsgMSSToggleStopPosition& message) = 0;
  };
};

class CMsgMSSResult final : public MSGI::TMessage<CMsgMSSResult, "CMsgMSSResult"> {
 public:
  CMsgMSSResult() = default;
  CMsgMSSResult(std::int32_t id, std::int32_t state) : Id(id), State(state) {}

  // "Id", then "State", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getId() const noexcept { return Id; }
  std::int32_t getState() const noexcept { return State; }

  class CMsgMSSResultSender : public MSGI::IMsgSender {
   public:
    CMsgMSSResultSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t id, std::int32_t state) {
      return IMsgSender::send(new CMsgMSSResult(id, state));
    }
    using IMsgSender::send;
  };

  class CMsgMSSResultReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMSSResultReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMSSResult(CMsgMSSResult& message) = 0;
  };

  std::int32_t Id = 0;
  std::int32_t State = 0;
};

namespace detail {
// Back to no request delivered (for tests, which run many programs' worth
// of tests in one process).
void resetLastRequest();
}  // namespace detail

}  // namespace MSSI
