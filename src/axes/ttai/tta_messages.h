// The thread tension axis's messages: a tension state (−1 follow the
// requested tension, 0 no tension, 10 the highest tension), the no-tension
// mode on and off, a move to a step position, to the regulator position or
// to a tension, a calibration, and the axis's published state.
//
// The state is kept as the last one delivered (`getLastMessage`, any
// thread). Its position is null in the first state after the handler read
// its configuration; "MinSteps" and "MaxSteps" are the range in use,
// "TensionState" the last tension state asked for. All attributes are
// mandatory.
#pragma once

#include <cstdint>
#include <optional>

#include "axes/feed/work_feed_messages.h"

namespace TTAI {

// A message without attributes.
template <class T, MMU::CPoolName Name>
class TNoAttributes : public AXES::TAxisMessage<T, Name> {
 public:
  class Sender : public MSGI::IMsgSender {
   public:
    Sender() : IMsgSender(&T::channel()) {}
    std::uint32_t send() { return IMsgSender::send(new T()); }
    using IMsgSender::send;
  };
  void describe(SERI::ISerContext& /*context*/) override {}
};

// "ThreadTension": −1, 0 or 10.
class CMsgTTASetTension final : public AXES::TLongRequest<CMsgTTASetTension, "CMsgTTASetTension", "ThreadTension"> {
 public:
  using CMsgTTASetTensionSender = Sender;
  using CMsgTTASetTensionReceiver = Receiver;
  std::int32_t getThreadTension() const noexcept { return Value; }
};

class CMsgTTAResetNoTension final : public TNoAttributes<CMsgTTAResetNoTension, "CMsgTTAResetNoTension"> {
 public:
  using CMsgTTAResetNoTensionSender = Sender;
  using CMsgTTAResetNoTensionReceiver = Receiver;
};

class CMsgTTASetNoTension final : public TNoAttributes<CMsgTTASetNoTension, "CMsgTTASetNoTension"> {
 public:
  using CMsgTTASetNoTensionSender = Sender;
  using CMsgTTASetNoTensionReceiver = Receiver;
};

// "PositionSteps": the target in steps.
class CMsgTTAStepperMoveToPosition final
    : public AXES::TLongRequest<CMsgTTAStepperMoveToPosition, "CMsgTTAStepperMoveToPosition", "PositionSteps"> {
 public:
  using CMsgTTAStepperMoveToPositionSender = Sender;
  using CMsgTTAStepperMoveToPositionReceiver = Receiver;
  std::int32_t getPositionSteps() const noexcept { return Value; }
};

class CMsgTTAStepperCalibrate final : public TNoAttributes<CMsgTTAStepperCalibrate, "CMsgTTAStepperCalibrate"> {
 public:
  using CMsgTTAStepperCalibrateSender = Sender;
  using CMsgTTAStepperCalibrateReceiver = Receiver;
};

class CMsgTTAStepperMoveToRegulatorPosition final
    : public TNoAttributes<CMsgTTAStepperMoveToRegulatorPosition, "CMsgTTAStepperMoveToRegulatorPosition"> {
 public:
  using CMsgTTAStepperMoveToRegulatorPositionSender = Sender;
  using CMsgTTAStepperMoveToRegulatorPositionReceiver = Receiver;
};

// "ThreadTension": a tension value (0.0 … 1.0).
class CMsgTTAStepperMoveToTension final
    : public AXES::TAxisMessage<CMsgTTAStepperMoveToTension, "CMsgTTAStepperMoveToTension"> {
 public:
  class CMsgTTAStepperMoveToTensionSender : public MSGI::IMsgSender {
   public:
    CMsgTTAStepperMoveToTensionSender() : IMsgSender(&channel()) {}
    std::uint32_t send(double threadTension) {
      auto* message = new CMsgTTAStepperMoveToTension();
      message->ThreadTension = threadTension;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  using CMsgTTAStepperMoveToTensionReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeSimple(context, "ThreadTension", ThreadTension);
  }
  double getThreadTension() const noexcept { return ThreadTension; }

  double ThreadTension = 0.0;
};

// "PositionSteps" (nullable), "MinSteps", "MaxSteps", "TensionState".
class CMsgTTAStepperStateChanged final
    : public AXES::TKeptOnDelivery<CMsgTTAStepperStateChanged, "CMsgTTAStepperStateChanged"> {
 public:
  class CMsgTTAStepperStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgTTAStepperStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::optional<std::int32_t> positionSteps, std::int32_t minSteps, std::int32_t maxSteps,
                       std::int32_t tensionState) {
      auto* message = new CMsgTTAStepperStateChanged();
      message->PositionSteps = positionSteps;
      message->MinSteps = minSteps;
      message->MaxSteps = maxSteps;
      message->TensionState = tensionState;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  using CMsgTTAStepperStateChangedReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeNullable(context, "PositionSteps", PositionSteps);
    AXES::describeSimple(context, "MinSteps", MinSteps);
    AXES::describeSimple(context, "MaxSteps", MaxSteps);
    AXES::describeSimple(context, "TensionState", TensionState);
  }

  // The position of a state message (null while unknown).
  static std::optional<std::int32_t> getPositionSteps(const CMsgTTAStepperStateChanged& message) {
    return message.PositionSteps;
  }
  std::int32_t getMinSteps() const noexcept { return MinSteps; }
  std::int32_t getMaxSteps() const noexcept { return MaxSteps; }
  std::int32_t getTensionState() const noexcept { return TensionState; }

  std::optional<std::int32_t> PositionSteps;
  std::int32_t MinSteps = 0;
  std::int32_t MaxSteps = 0;
  std::int32_t TensionState = 0;
};

}  // namespace TTAI
