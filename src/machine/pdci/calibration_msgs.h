// The touch screen's calibration messages: a calibration point to show
// ("PositionX", "PositionY"), the end of a calibration (no attribute), and
// its result ("MsgId", "Result": true when it succeeded). Nothing in this
// system sends or receives them yet; the touch calibration goes through
// `ITouchControl` and `ITouchCalibrationCB` (pointing_device_control_mgr.h).
//
// Every class is one of a family (core/msgi/msg_family.h): a nested sender
// `<class>Sender`, a nested receiver `<class>Receiver` with the handler
// `onMessage`, a pool of 12 and a channel named by the class, and a creator
// for the message factory. Every attribute is mandatory.
//
// Last values: the point and the result keep what the last one delivered
// carried (0, 0 and 0, false before any), written on delivery under the
// channel's lock and read under it from any thread.
#pragma once

#include <cstdint>

#include "core/msgi/msg_family.h"

namespace PDCI {

class CMsgPDCSetCalibrationPoint final
    : public MSGI::TFamilyMessage<CMsgPDCSetCalibrationPoint, "CMsgPDCSetCalibrationPoint"> {
 public:
  CMsgPDCSetCalibrationPoint() = default;
  CMsgPDCSetCalibrationPoint(std::int32_t positionX, std::int32_t positionY)
      : PositionX(positionX), PositionY(positionY) {}

  void describe(SERI::ISerContext& context) override;
  void keepOnDelivery();

  std::int32_t getPositionX() const noexcept { return PositionX; }
  std::int32_t getPositionY() const noexcept { return PositionY; }
  static std::int32_t getLastPositionX();
  static std::int32_t getLastPositionY();

  using CMsgPDCSetCalibrationPointSender = MSGI::TSenderOf<CMsgPDCSetCalibrationPoint, std::int32_t, std::int32_t>;
  using CMsgPDCSetCalibrationPointReceiver = Receiver;

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
};

class CMsgPDCCalibrationDone final : public MSGI::TFamilyMessage<CMsgPDCCalibrationDone, "CMsgPDCCalibrationDone"> {
 public:
  void describe(SERI::ISerContext& /*context*/) override {}

  using CMsgPDCCalibrationDoneSender = MSGI::TSenderOf<CMsgPDCCalibrationDone>;
  using CMsgPDCCalibrationDoneReceiver = Receiver;
};

class CMsgPDCCalibrationResult final
    : public MSGI::TFamilyMessage<CMsgPDCCalibrationResult, "CMsgPDCCalibrationResult"> {
 public:
  CMsgPDCCalibrationResult() = default;
  CMsgPDCCalibrationResult(std::int32_t msgId, bool result) : MsgId(msgId), Result(result) {}

  void describe(SERI::ISerContext& context) override;
  void keepOnDelivery();

  std::int32_t getMsgId() const noexcept { return MsgId; }
  bool getResult() const noexcept { return Result; }
  static std::int32_t getLastMsgId();
  static bool getLastResult();

  using CMsgPDCCalibrationResultSender = MSGI::TSenderOf<CMsgPDCCalibrationResult, std::int32_t, bool>;
  using CMsgPDCCalibrationResultReceiver = Receiver;

  std::int32_t MsgId = 0;
  bool Result = false;
};

using CCalibrationMessages =
    MSGI::TMessageClasses<CMsgPDCSetCalibrationPoint, CMsgPDCCalibrationDone, CMsgPDCCalibrationResult>;

// Builds the table of the last calibration point and result.
void buildCalibrationTable();

namespace detail {
// Starts the last point and result afresh (for tests).
void forgetLastCalibration();
}  // namespace detail

}  // namespace PDCI
