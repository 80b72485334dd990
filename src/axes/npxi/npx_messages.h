// The needle position X axis's messages: the motor current, a move to a step
// position or to a position in mm, a calibration, the range of the coming
// stitches, and the axis's published state with the mapping between steps
// and mm (see axes/feed/work_feed_messages.h for the shared forms).
//
// The state is kept as the last one delivered (`getLastMessage`, any
// thread); the conversions between mm and steps work on it. Its position is
// null while the axis does not know where it stands.
#pragma once

#include <cstdint>
#include <optional>

#include "axes/feed/work_feed_messages.h"

namespace NPXI {

class CMsgNPXSetCurrent final : public AXES::TSetCurrent<CMsgNPXSetCurrent, "CMsgNPXSetCurrent"> {
 public:
  using CMsgNPXSetCurrentSender = Sender;
  using CMsgNPXSetCurrentReceiver = Receiver;
};

class CMsgNPXMoveToPositionSteps final
    : public AXES::TMoveToPositionSteps<CMsgNPXMoveToPositionSteps, "CMsgNPXMoveToPositionSteps"> {
 public:
  using CMsgNPXMoveToPositionStepsSender = Sender;
  using CMsgNPXMoveToPositionStepsReceiver = Receiver;
};

// "Mm", "Behavior".
class CMsgNPXMoveToPositionMm final : public AXES::TAxisMessage<CMsgNPXMoveToPositionMm, "CMsgNPXMoveToPositionMm"> {
 public:
  CMsgNPXMoveToPositionMm() = default;
  CMsgNPXMoveToPositionMm(float mm, std::int32_t behavior) : Mm(mm), Behavior(behavior) {}

  class CMsgNPXMoveToPositionMmSender : public MSGI::IMsgSender {
   public:
    CMsgNPXMoveToPositionMmSender() : IMsgSender(&channel()) {}
    std::uint32_t send(float mm, std::int32_t behavior) {
      return IMsgSender::send(new CMsgNPXMoveToPositionMm(mm, behavior));
    }
    using IMsgSender::send;
  };
  using CMsgNPXMoveToPositionMmReceiver = Receiver;

  void describe(SERI::ISerContext& context) override {
    AXES::describeSimple(context, "Mm", Mm);
    AXES::describeSimple(context, "Behavior", Behavior);
  }
  float getMm() const noexcept { return Mm; }
  std::int32_t getBehavior() const noexcept { return Behavior; }

  float Mm = 0.0F;
  std::int32_t Behavior = 0;
};

class CMsgNPXCalibrate final : public AXES::TCalibrate<CMsgNPXCalibrate, "CMsgNPXCalibrate"> {
 public:
  using CMsgNPXCalibrateSender = Sender;
  using CMsgNPXCalibrateReceiver = Receiver;
};

class CMsgNPXSetMaxTraversingRangeMm final
    : public AXES::TSetMaxTraversingRangeMm<CMsgNPXSetMaxTraversingRangeMm, "CMsgNPXSetMaxTraversingRangeMm"> {
 public:
  using CMsgNPXSetMaxTraversingRangeMmSender = Sender;
  using CMsgNPXSetMaxTraversingRangeMmReceiver = Receiver;
};

// "PositionSteps" (nullable), "MinSteps", "MaxSteps", "MinMm", "MaxMm",
// "MappingStepOrg", "MappingMmOrg" (MappingStepOrg steps are MappingMmOrg mm).
class CMsgNPXStateChanged final : public AXES::TKeptOnDelivery<CMsgNPXStateChanged, "CMsgNPXStateChanged"> {
 public:
  class CMsgNPXStateChangedSender : public MSGI::IMsgSender {
   public:
    CMsgNPXStateChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::optional<std::int32_t> positionSteps, std::int32_t minSteps, std::int32_t maxSteps,
                       float minMm, float maxMm, std::int32_t mappingStepOrg, float mappingMmOrg);
    using IMsgSender::send;
  };
  using CMsgNPXStateChangedReceiver = Receiver;

  void describe(SERI::ISerContext& context) override;

  // The mm in steps over the last state's mapping (rounded half away from
  // zero); null without a state or with an empty mm range.
  static std::optional<std::int32_t> convertMmToSteps(float mm);
  // The steps in mm over the last state's mapping; null without a state or
  // with an empty step range.
  static std::optional<float> convertStepsToMm(std::int32_t steps);

  std::optional<std::int32_t> getLastPositionSteps() const { return PositionSteps; }
  std::int32_t getMinSteps() const noexcept { return MinSteps; }
  std::int32_t getMaxSteps() const noexcept { return MaxSteps; }
  float getMinMm() const noexcept { return MinMm; }
  float getMaxMm() const noexcept { return MaxMm; }
  std::int32_t getMappingStepOrg() const noexcept { return MappingStepOrg; }
  float getMappingMmOrg() const noexcept { return MappingMmOrg; }

  std::optional<std::int32_t> PositionSteps;
  std::int32_t MinSteps = 0;
  std::int32_t MaxSteps = 0;
  float MinMm = 0.0F;
  float MaxMm = 0.0F;
  std::int32_t MappingStepOrg = 0;
  float MappingMmOrg = 0.0F;
};

}  // namespace NPXI
