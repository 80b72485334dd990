// The embroidery channel messages: what the embroidery side, its module link,
// its user interface and the scripts tell each other.
//
// Every class is one of a family (core/msgi/msg_family.h): a nested sender
// `<class>Sender` whose send takes the attributes in the order listed here,
// a nested receiver `<class>Receiver` with the handler `onMessage`, a pool
// and channel named by the class, and a creator for the message factory, so
// that a script or the host can send any of them by class name. Every
// attribute is mandatory.
//
// Kept messages: `CMsgEBYRunningIsAllowed`, `CMsgEBYModuleSensorsActiveState`,
// `CMsgEBYErrorCode`, `CMsgEBYStitchingStatus`, `CMsgEBYStitchingStopped` and
// `CMsgEBYHoopStatus` keep the last message delivered on their channel, read
// with `getLastMessage` from any thread (empty before the first delivery);
// the hoop status also keeps its position as two plain numbers.
//
// `CMsgEBYStitchData` carries a counted stitch list in memory only: one made
// by the factory (a script, the host) carries none and so clears the design.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/msgi/msg_family.h"

namespace EBYI {

class CEbyStitches;

// A message without attributes: a request or a notice by its name alone.
template <class T, MMU::CPoolName Name>
class TEbySignal : public MSGI::TFamilyMessage<T, Name> {
 public:
  void describe(SERI::ISerContext& /*context*/) override {}
};

// Two longs, "PositionX" and "PositionY".
template <class T, MMU::CPoolName Name>
class TEbyPosition : public MSGI::TFamilyMessage<T, Name> {
 public:
  TEbyPosition() = default;
  TEbyPosition(std::int32_t x, std::int32_t y) : PositionX(x), PositionY(y) {}
  void describe(SERI::ISerContext& context) override {
    MSGI::describeSimple(context, "PositionX", PositionX);
    MSGI::describeSimple(context, "PositionY", PositionY);
  }
  std::int32_t getPositionX() const noexcept { return PositionX; }
  std::int32_t getPositionY() const noexcept { return PositionY; }

  std::int32_t PositionX = 0;
  std::int32_t PositionY = 0;
};

// One long, named by `Attribute`, kept or not by `TBase`.
template <class T, MMU::CPoolName Name, MMU::CPoolName Attribute, template <class, MMU::CPoolName> class TBase>
class TEbyLong : public TBase<T, Name> {
 public:
  TEbyLong() = default;
  explicit TEbyLong(std::int32_t value) : Value(value) {}
  void describe(SERI::ISerContext& context) override { MSGI::describeSimple(context, Attribute.chars, Value); }

  std::int32_t Value = 0;
};

// ---------------------------------------------------------------- requests and notices

// A hoop position, in the coordinates of the hoop status.
class CMsgEBYHoopPosition final : public TEbyPosition<CMsgEBYHoopPosition, "CMsgEBYHoopPosition"> {
 public:
  using TEbyPosition::TEbyPosition;
  using CMsgEBYHoopPositionSender = MSGI::TSenderOf<CMsgEBYHoopPosition, std::int32_t, std::int32_t>;
  using CMsgEBYHoopPositionReceiver = Receiver;
};

// Move the hoop to an absolute position, in hoop-status coordinates.
class CMsgEBYMoveHoopToPosition final : public TEbyPosition<CMsgEBYMoveHoopToPosition, "CMsgEBYMoveHoopToPosition"> {
 public:
  using TEbyPosition::TEbyPosition;
  using CMsgEBYMoveHoopToPositionSender = MSGI::TSenderOf<CMsgEBYMoveHoopToPosition, std::int32_t, std::int32_t>;
  using CMsgEBYMoveHoopToPositionReceiver = Receiver;
};

// The stitches of the design to sew, or none to clear the design. The list
// is held (one reference) while the message lives; it is not streamed.
class CMsgEBYStitchData final : public TEbySignal<CMsgEBYStitchData, "CMsgEBYStitchData"> {
 public:
  CMsgEBYStitchData() = default;
  explicit CMsgEBYStitchData(CEbyStitches* stitches);
  ~CMsgEBYStitchData() override;

  CEbyStitches* getStitches() const noexcept { return stitches_; }

  using CMsgEBYStitchDataSender = MSGI::TSenderOf<CMsgEBYStitchData, CEbyStitches*>;
  using CMsgEBYStitchDataReceiver = Receiver;

 private:
  CEbyStitches* stitches_ = nullptr;
};

// Embroidery times per design layer and per draft layer.
class CMsgEBYEmbroideryTimes final : public MSGI::TFamilyMessage<CMsgEBYEmbroideryTimes, "CMsgEBYEmbroideryTimes"> {
 public:
  CMsgEBYEmbroideryTimes() = default;
  CMsgEBYEmbroideryTimes(const std::vector<double>& design, const std::vector<double>& draft)
      : DesignLayerTimes(design), DraftLayerTimes(draft) {}
  // "DesignLayerTimes", "DraftLayerTimes": counted lists.
  void describe(SERI::ISerContext& context) override;
  const std::vector<double>& getDesignLayerTimes() const noexcept { return DesignLayerTimes; }
  const std::vector<double>& getDraftLayerTimes() const noexcept { return DraftLayerTimes; }

  using CMsgEBYEmbroideryTimesSender =
      MSGI::TSenderOf<CMsgEBYEmbroideryTimes, const std::vector<double>&, const std::vector<double>&>;
  using CMsgEBYEmbroideryTimesReceiver = Receiver;

  std::vector<double> DesignLayerTimes;
  std::vector<double> DraftLayerTimes;
};

// Raw bytes received from the embroidery module. Its send line is a hex dump.
class CMsgEBYReceiveData final : public MSGI::TFamilyMessage<CMsgEBYReceiveData, "CMsgEBYReceiveData"> {
 public:
  CMsgEBYReceiveData() = default;
  explicit CMsgEBYReceiveData(const std::string& data) : DataReceived(data) {}
  // "DataReceived": any bytes, zero included.
  void describe(SERI::ISerContext& context) override { MSGI::describeSimple(context, "DataReceived", DataReceived); }
  void traceSent(TCSI::CTraceSource& source) override;
  const std::string& getDataReceived() const noexcept { return DataReceived; }

  using CMsgEBYReceiveDataSender = MSGI::TSenderOf<CMsgEBYReceiveData, const std::string&>;
  using CMsgEBYReceiveDataReceiver = Receiver;

  std::string DataReceived;
};

// Whether embroidery may run now; the last one is kept.
class CMsgEBYRunningIsAllowed final : public MSGI::TKeptOnDelivery<CMsgEBYRunningIsAllowed, "CMsgEBYRunningIsAllowed"> {
 public:
  CMsgEBYRunningIsAllowed() = default;
  explicit CMsgEBYRunningIsAllowed(bool isAllowed) : IsAllowed(isAllowed) {}
  void describe(SERI::ISerContext& context) override { MSGI::describeSimple(context, "IsAllowed", IsAllowed); }
  bool getIsAllowed() const noexcept { return IsAllowed; }

  using CMsgEBYRunningIsAllowedSender = MSGI::TSenderOf<CMsgEBYRunningIsAllowed, bool>;
  using CMsgEBYRunningIsAllowedReceiver = Receiver;

  bool IsAllowed = false;
};

// Raw bytes for the embroidery module and the number of reply bytes to wait
// for (no bytes: only wait). Its send line is a hex dump.
class CMsgEBYSendData final : public MSGI::TFamilyMessage<CMsgEBYSendData, "CMsgEBYSendData"> {
 public:
  CMsgEBYSendData() = default;
  CMsgEBYSendData(const std::string& data, std::int32_t responseSize) : DataToSend(data), ResponseSize(responseSize) {}
  // "DataToSend" (any bytes, zero included), "ResponseSize".
  void describe(SERI::ISerContext& context) override;
  void traceSent(TCSI::CTraceSource& source) override;
  const std::string& getDataToSend() const noexcept { return DataToSend; }
  std::int32_t getResponseSize() const noexcept { return ResponseSize; }

  using CMsgEBYSendDataSender = MSGI::TSenderOf<CMsgEBYSendData, const std::string&, std::int32_t>;
  using CMsgEBYSendDataReceiver = Receiver;

  std::string DataToSend;
  std::int32_t ResponseSize = 0;
};

// Calibrate the embroidery module.
class CMsgEBYCalibrateModule final : public TEbySignal<CMsgEBYCalibrateModule, "CMsgEBYCalibrateModule"> {
 public:
  using CMsgEBYCalibrateModuleSender = MSGI::TSenderOf<CMsgEBYCalibrateModule>;
  using CMsgEBYCalibrateModuleReceiver = Receiver;
};

// Set the baud rate of the named UART.
class CMsgEBYSetUartDeviceBaudrate final
    : public MSGI::TFamilyMessage<CMsgEBYSetUartDeviceBaudrate, "CMsgEBYSetUartDeviceBaudrate"> {
 public:
  CMsgEBYSetUartDeviceBaudrate() = default;
  CMsgEBYSetUartDeviceBaudrate(const std::string& name, std::int32_t baudrate)
      : UartDeviceName(name), Baudrate(baudrate) {}
  // "UartDeviceName", "Baudrate".
  void describe(SERI::ISerContext& context) override;
  const std::string& getUartDeviceName() const noexcept { return UartDeviceName; }
  std::int32_t getBaudrate() const noexcept { return Baudrate; }

  using CMsgEBYSetUartDeviceBaudrateSender =
      MSGI::TSenderOf<CMsgEBYSetUartDeviceBaudrate, const std::string&, std::int32_t>;
  using CMsgEBYSetUartDeviceBaudrateReceiver = Receiver;

  std::string UartDeviceName;
  std::int32_t Baudrate = 0;
};

// Ask the design feed for one trace line of its drive-speed values.
class CMsgEBYTraceBufferElement final : public TEbySignal<CMsgEBYTraceBufferElement, "CMsgEBYTraceBufferElement"> {
 public:
  using CMsgEBYTraceBufferElementSender = MSGI::TSenderOf<CMsgEBYTraceBufferElement>;
  using CMsgEBYTraceBufferElementReceiver = Receiver;
};

// Embroidery has started: raise the thread tension for the first stitches.
class CMsgEBYIncreaseThreadTensionOnEbyStart final
    : public TEbySignal<CMsgEBYIncreaseThreadTensionOnEbyStart, "CMsgEBYIncreaseThreadTensionOnEbyStart"> {
 public:
  using CMsgEBYIncreaseThreadTensionOnEbyStartSender = MSGI::TSenderOf<CMsgEBYIncreaseThreadTensionOnEbyStart>;
  using CMsgEBYIncreaseThreadTensionOnEbyStartReceiver = Receiver;
};

// Trigger of the thread-tension strategy.
class CMsgEBYTriggerThreadTensionStrategy final
    : public TEbySignal<CMsgEBYTriggerThreadTensionStrategy, "CMsgEBYTriggerThreadTensionStrategy"> {
 public:
  using CMsgEBYTriggerThreadTensionStrategySender = MSGI::TSenderOf<CMsgEBYTriggerThreadTensionStrategy>;
  using CMsgEBYTriggerThreadTensionStrategyReceiver = Receiver;
};

// The state of the module's x and y axis sensors; the last one is kept.
class CMsgEBYModuleSensorsActiveState final
    : public MSGI::TKeptOnDelivery<CMsgEBYModuleSensorsActiveState, "CMsgEBYModuleSensorsActiveState"> {
 public:
  CMsgEBYModuleSensorsActiveState() = default;
  CMsgEBYModuleSensorsActiveState(bool x, bool y) : XAxisSensorIsActive(x), YAxisSensorIsActive(y) {}
  // "XAxisSensorIsActive", "YAxisSensorIsActive".
  void describe(SERI::ISerContext& context) override;
  bool getXAxisSensorIsActive() const noexcept { return XAxisSensorIsActive; }
  bool getYAxisSensorIsActive() const noexcept { return YAxisSensorIsActive; }

  using CMsgEBYModuleSensorsActiveStateSender = MSGI::TSenderOf<CMsgEBYModuleSensorsActiveState, bool, bool>;
  using CMsgEBYModuleSensorsActiveStateReceiver = Receiver;

  bool XAxisSensorIsActive = false;
  bool YAxisSensorIsActive = false;
};

// An error of the module link; the last one is kept.
class CMsgEBYErrorCode final
    : public TEbyLong<CMsgEBYErrorCode, "CMsgEBYErrorCode", "ErrorCode", MSGI::TKeptOnDelivery> {
 public:
  using TEbyLong::TEbyLong;
  std::int32_t getErrorCode() const noexcept { return Value; }
  using CMsgEBYErrorCodeSender = MSGI::TSenderOf<CMsgEBYErrorCode, std::int32_t>;
  using CMsgEBYErrorCodeReceiver = Receiver;
};

// Store the current stitch index in the EEPROM.
class CMsgEBYWriteStitchIndexToEeprom final
    : public TEbySignal<CMsgEBYWriteStitchIndexToEeprom, "CMsgEBYWriteStitchIndexToEeprom"> {
 public:
  using CMsgEBYWriteStitchIndexToEepromSender = MSGI::TSenderOf<CMsgEBYWriteStitchIndexToEeprom>;
  using CMsgEBYWriteStitchIndexToEepromReceiver = Receiver;
};

// The current stitch and layer, and the remaining minutes of the layer and
// of the design; the last one is kept.
class CMsgEBYStitchingStatus final : public MSGI::TKeptOnDelivery<CMsgEBYStitchingStatus, "CMsgEBYStitchingStatus"> {
 public:
  CMsgEBYStitchingStatus() = default;
  CMsgEBYStitchingStatus(std::uint32_t stitchIndex, std::uint32_t layerIndex, std::int32_t layerTime,
                         std::int32_t totalTime)
      : StitchIndex(stitchIndex), LayerIndex(layerIndex), LayerTime(layerTime), TotalTime(totalTime) {}
  // "StitchIndex", "LayerIndex", "LayerTime", "TotalTime".
  void describe(SERI::ISerContext& context) override;
  std::uint32_t getStitchIndex() const noexcept { return StitchIndex; }
  std::uint32_t getLayerIndex() const noexcept { return LayerIndex; }
  std::int32_t getLayerTime() const noexcept { return LayerTime; }
  std::int32_t getTotalTime() const noexcept { return TotalTime; }

  using CMsgEBYStitchingStatusSender =
      MSGI::TSenderOf<CMsgEBYStitchingStatus, std::uint32_t, std::uint32_t, std::int32_t, std::int32_t>;
  using CMsgEBYStitchingStatusReceiver = Receiver;

  std::uint32_t StitchIndex = 0;
  std::uint32_t LayerIndex = 0;
  std::int32_t LayerTime = 0;
  std::int32_t TotalTime = 0;
};

// Stitching has stopped, with the stop reason of the item it stopped at;
// the last one is kept.
class CMsgEBYStitchingStopped final
    : public TEbyLong<CMsgEBYStitchingStopped, "CMsgEBYStitchingStopped", "StopReason", MSGI::TKeptOnDelivery> {
 public:
  using TEbyLong::TEbyLong;
  std::int32_t getStopReason() const noexcept { return Value; }
  using CMsgEBYStitchingStoppedSender = MSGI::TSenderOf<CMsgEBYStitchingStopped, std::int32_t>;
  using CMsgEBYStitchingStoppedReceiver = Receiver;
};

// Move the hoop to one of its defined positions.
class CMsgEBYMoveToDefinedPosition final
    : public TEbyLong<CMsgEBYMoveToDefinedPosition, "CMsgEBYMoveToDefinedPosition", "PositionId",
                      MSGI::TFamilyMessage> {
 public:
  using TEbyLong::TEbyLong;
  std::int32_t getPositionId() const noexcept { return Value; }
  using CMsgEBYMoveToDefinedPositionSender = MSGI::TSenderOf<CMsgEBYMoveToDefinedPosition, std::int32_t>;
  using CMsgEBYMoveToDefinedPositionReceiver = Receiver;
};

// Where in the hoop stitching starts, and the stitch to start with.
class CMsgEBYMoveHoopToPositionAndSetStitchIndex final
    : public TEbyPosition<CMsgEBYMoveHoopToPositionAndSetStitchIndex, "CMsgEBYMoveHoopToPositionAndSetStitchIndex"> {
 public:
  CMsgEBYMoveHoopToPositionAndSetStitchIndex() = default;
  CMsgEBYMoveHoopToPositionAndSetStitchIndex(std::int32_t x, std::int32_t y, std::uint32_t stitchIndex)
      : TEbyPosition(x, y), StitchIndex(stitchIndex) {}
  // "PositionX", "PositionY", "StitchIndex".
  void describe(SERI::ISerContext& context) override;
  std::uint32_t getStitchIndex() const noexcept { return StitchIndex; }

  using CMsgEBYMoveHoopToPositionAndSetStitchIndexSender =
      MSGI::TSenderOf<CMsgEBYMoveHoopToPositionAndSetStitchIndex, std::int32_t, std::int32_t, std::uint32_t>;
  using CMsgEBYMoveHoopToPositionAndSetStitchIndexReceiver = Receiver;

  std::uint32_t StitchIndex = 0;
};

// Detect the hoop on the module.
class CMsgEBYDetectHoop final : public TEbySignal<CMsgEBYDetectHoop, "CMsgEBYDetectHoop"> {
 public:
  using CMsgEBYDetectHoopSender = MSGI::TSenderOf<CMsgEBYDetectHoop>;
  using CMsgEBYDetectHoopReceiver = Receiver;
};

// Stitching has started.
class CMsgEBYStitchingStarted final : public TEbySignal<CMsgEBYStitchingStarted, "CMsgEBYStitchingStarted"> {
 public:
  using CMsgEBYStitchingStartedSender = MSGI::TSenderOf<CMsgEBYStitchingStarted>;
  using CMsgEBYStitchingStartedReceiver = Receiver;
};

// The hoop's status: its type code, whether it moves (1 it stands at a known
// position, 2 a move was cancelled by the user), where the module stands in
// the hoop (tenths of a millimetre) and whether the x and y sensors are in
// order. The last one is kept, and its position apart.
class CMsgEBYHoopStatus final : public MSGI::TKeptOnDelivery<CMsgEBYHoopStatus, "CMsgEBYHoopStatus"> {
 public:
  CMsgEBYHoopStatus() = default;
  CMsgEBYHoopStatus(std::int32_t hoopType, std::int32_t movingStatus, std::int32_t x, std::int32_t y, bool xSensorIsOk,
                    bool ySensorIsOk)
      : HoopType(hoopType),
        MovingStatus(movingStatus),
        PosInHoopX(x),
        PosInHoopY(y),
        XSensorIsOk(xSensorIsOk),
        YSensorIsOk(ySensorIsOk) {}

  // "HoopType", "MovingStatus", "PosInHoopX", "PosInHoopY", "XSensorIsOk",
  // "YSensorIsOk".
  void describe(SERI::ISerContext& context) override;
  // The message, then its position, as the last one.
  void keepOnDelivery();
  // The position of the last status delivered (0, 0 before the first).
  static void getLastPosInHoop(std::int32_t& x, std::int32_t& y);

  std::int32_t getHoopType() const noexcept { return HoopType; }
  std::int32_t getMovingStatus() const noexcept { return MovingStatus; }
  std::int32_t getPosInHoopX() const noexcept { return PosInHoopX; }
  std::int32_t getPosInHoopY() const noexcept { return PosInHoopY; }
  bool getXSensorIsOk() const noexcept { return XSensorIsOk; }
  bool getYSensorIsOk() const noexcept { return YSensorIsOk; }

  using CMsgEBYHoopStatusSender =
      MSGI::TSenderOf<CMsgEBYHoopStatus, std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool, bool>;
  using CMsgEBYHoopStatusReceiver = Receiver;

  std::int32_t HoopType = 0;
  std::int32_t MovingStatus = 0;
  std::int32_t PosInHoopX = 0;
  std::int32_t PosInHoopY = 0;
  bool XSensorIsOk = false;
  bool YSensorIsOk = false;
};

// The package's message classes, in the order of the catalogue.
using TEbyMessageClasses =
    MSGI::TMessageClasses<CMsgEBYHoopPosition, CMsgEBYMoveHoopToPosition, CMsgEBYStitchData, CMsgEBYEmbroideryTimes,
                          CMsgEBYReceiveData, CMsgEBYRunningIsAllowed, CMsgEBYSendData, CMsgEBYCalibrateModule,
                          CMsgEBYSetUartDeviceBaudrate, CMsgEBYTraceBufferElement,
                          CMsgEBYIncreaseThreadTensionOnEbyStart, CMsgEBYTriggerThreadTensionStrategy,
                          CMsgEBYModuleSensorsActiveState, CMsgEBYErrorCode, CMsgEBYWriteStitchIndexToEeprom,
                          CMsgEBYStitchingStatus, CMsgEBYStitchingStopped, CMsgEBYMoveToDefinedPosition,
                          CMsgEBYMoveHoopToPositionAndSetStitchIndex, CMsgEBYDetectHoop, CMsgEBYStitchingStarted,
                          CMsgEBYHoopStatus>;

namespace detail {
// Forgets every kept message and the kept hoop position (for tests, which
// run many start-ups in one process).
void forgetKeptMessages();
}  // namespace detail

}  // namespace EBYI
