// The presser-foot pressure stepper axis's messages: a move to a step
// position or to a position in mm, a ramp strategy by name, a calibration
// (at once or not), the control unit on or off, and the axis's published
// state with its current and next position and its travel range.
//
// They are the contract for a handler of the axis; no subsystem of this
// program receives the requests or publishes the state. Scripts send them
// (the axis's commands, or any message by its class name), and the
// commands' own receivers hear the state.
//
// Kept at delivery, under the channel's lock, and read from any thread (see
// axes/feed/work_feed_messages.h): the last state and the last control-unit
// switch. All attributes are mandatory except "Immediate".
#pragma once

#include <cstdint>
#include <optional>

#include "axes/feed/work_feed_messages.h"
#include "serialization/seri/simple_attribute.h"

namespace PFPI {

// "PositionSteps" (null while the axis moves), "NextPositionSteps" (the
// target of a move), "MinSteps", "MaxSteps".
class CMsgPFPStepperStateChanged final
    : public AXES::TKeptOnDelivery<CMsgPFPStepperStateChanged, "CMsgPFPStepperStateChanged"> {
 public:
  class CMsgPFPStepperStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgPFPStepperStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::optional<std::int32_t> positionSteps, std::optional<std::int32_t> nextPositionSteps,
                       std::int32_t minSteps, std::int32_t maxSteps) {
      auto* message = new CMsgPFPStepperStateChanged();
      message->PositionSteps = positionSteps;
      message->NextPositionSteps = nextPositionSteps;
      message->MinSteps = minSteps;
      message->MaxSteps = maxSteps;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  using CMsgPFPStepperStateChangedReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeNullable(context, "PositionSteps", PositionSteps);
    AXES::describeNullable(context, "NextPositionSteps", NextPositionSteps);
    AXES::describeSimple(context, "MinSteps", MinSteps);
    AXES::describeSimple(context, "MaxSteps", MaxSteps);
  }

  std::optional<std::int32_t> getPositionSteps() const { return PositionSteps; }
  std::optional<std::int32_t> getNextPositionSteps() const { return NextPositionSteps; }
  std::int32_t getMinSteps() const noexcept { return MinSteps; }
  std::int32_t getMaxSteps() const noexcept { return MaxSteps; }

  std::optional<std::int32_t> PositionSteps;
  std::optional<std::int32_t> NextPositionSteps;
  std::int32_t MinSteps = 0;
  std::int32_t MaxSteps = 0;
};

// "PositionSteps": the target in steps.
class CMsgPFPStepperMoveToPosition final
    : public AXES::TLongRequest<CMsgPFPStepperMoveToPosition, "CMsgPFPStepperMoveToPosition", "PositionSteps"> {
 public:
  using CMsgPFPStepperMoveToPositionSender = Sender;
  using CMsgPFPStepperMoveToPositionReceiver = Receiver;
  std::int32_t getPositionSteps() const noexcept { return Value; }
};

// "PositionMm": the target in mm.
class CMsgPFPStepperMoveToPositionMm final
    : public AXES::TAxisMessage<CMsgPFPStepperMoveToPositionMm, "CMsgPFPStepperMoveToPositionMm"> {
 public:
  class CMsgPFPStepperMoveToPositionMmSender : public MSGI::IMsgSender {
   public:
    CMsgPFPStepperMoveToPositionMmSender() : IMsgSender(&channel()) {}
    std::uint32_t send(double positionMm) {
      auto* message = new CMsgPFPStepperMoveToPositionMm();
      message->PositionMm = positionMm;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  using CMsgPFPStepperMoveToPositionMmReceiver = Receiver;

  void describe(SERI::ISerContext& context) override { AXES::describeSimple(context, "PositionMm", PositionMm); }
  double getPositionMm() const noexcept { return PositionMm; }

  double PositionMm = 0.0;
};

class CMsgPFPStepperStrategy final : public AXES::TStrategy<CMsgPFPStepperStrategy, "CMsgPFPStepperStrategy"> {
 public:
  using CMsgPFPStepperStrategySender = Sender;
  using CMsgPFPStepperStrategyReceiver = Receiver;
};

// "Immediate" (optional, false unless set).
class CMsgPFPStepperCalibrate final : public AXES::TAxisMessage<CMsgPFPStepperCalibrate, "CMsgPFPStepperCalibrate"> {
 public:
  class CMsgPFPStepperCalibrateSender : public MSGI::IMsgSender {
   public:
    CMsgPFPStepperCalibrateSender() : IMsgSender(&channel()) {}
    // A calibration that is not immediate.
    std::uint32_t send() { return IMsgSender::send(new CMsgPFPStepperCalibrate()); }
    using IMsgSender::send;
  };
  using CMsgPFPStepperCalibrateReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    SERI::CSimpleOptionalAttribute<bool> immediate("Immediate", &Immediate, false);
    context.addSimple(immediate);
  }
  bool getImmediate() const noexcept { return Immediate; }

  bool Immediate = false;
};

// "Active": the control unit on or off; the last one delivered is kept.
class CMsgPFPControlUnit final : public AXES::TAxisMessage<CMsgPFPControlUnit, "CMsgPFPControlUnit"> {
 public:
  class CMsgPFPControlUnitSender : public MSGI::IMsgSender {
   public:
    CMsgPFPControlUnitSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool active) {
      auto* message = new CMsgPFPControlUnit();
      message->Active = active;
      return IMsgSender::send(message);
    }
    using IMsgSender::send;
  };
  using CMsgPFPControlUnitReceiver = Receiver;

  void describe(SERI::ISerContext& context) override { AXES::describeSimple(context, "Active", Active); }
  bool getActive() const noexcept { return Active; }

  void keepOnDelivery() { lastActive() = Active; }
  // Of the last message delivered; false before any.
  static bool getLastActive();
  // Back to none delivered (for tests, which run many start-ups in one
  // process).
  static void forgetLast();

  bool Active = false;

 private:
  static bool& lastActive();
};

}  // namespace PFPI
