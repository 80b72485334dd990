// The stitch regulator's stored configuration ("ASL_CAslConfigurations", id
// 1): stitch-length limits, retry limits, message-box texts, and, embedded
// and read in place, the settings of the stitch-length regulation, of
// regulated sewing and of the sensor self-test. Before it is loaded it holds
// the stream-error limit 2, zeros and empty texts.
//
// The embedded objects and the two resolution commands are not owned; they
// are attached before the configuration is read or written. Every time the
// attributes are described, the required number of equal resolution
// readings is handed on to both resolution commands.
#pragma once

#include <cstdint>
#include <string>

#include "regulator/asl/asl_stored.h"

namespace ASL {

class CGetResolutionX;
class CGetResolutionY;
class CGetSensorDataConfiguration;
class CSewWithKlvConfiguration;
class CTestKlvSensorConfiguration;

class CAslConfigurations final : public CAslStored {
 public:
  static constexpr const char* kClassName = "ASL_CAslConfigurations";

  CAslConfigurations() noexcept : CAslStored(kClassName, 1) {}
  void describe(SERI::ISerContext& context) override;

  // Loads the stored object through the persistence manager and checks
  // that the regulator can work with it; false (traced) when there is no
  // manager, the load fails or a value would break the regulation.
  bool load();
  // Whether the loaded values let the regulator work: filter lengths of 1
  // to 20 samples, at least one equal resolution reading, a frame time
  // factor other than 0, a minimum stitch length not above the maximum.
  // Each refusal writes an error line.
  bool validate() const;

  // In micrometres.
  std::uint32_t getStitchLengthMax() const noexcept { return KLV_Stitch_Length_Max; }
  std::uint32_t getStitchLengthMin() const noexcept { return KLV_Stitch_Length_Min; }
  // How many UART errors in a row the reader lets a command repeat.
  std::uint16_t getStreamErrorRetryCounterMax() const noexcept { return ON_STREAM_ERROR_RETRY_COUNTER_MAX; }
  std::uint16_t getResolutionRetryMax() const noexcept { return KLV_RESOLUTION_RETRY_MAX; }
  std::string getMsgCheckKlvFoot() const { return MsgCheckKlvFoot; }
  std::string getMsgKlvFootUpdateFailed() const { return MsgKlvFootUpdateFailed; }
  std::string getMsgRemoveFoot() const { return MsgRemoveFoot; }
  float getFootStitchWidth() const noexcept { return KLV_FOOT_STITCH_WITH; }

  void setResolutionXCommand(CGetResolutionX* command) noexcept { resolutionX_ = command; }
  void setResolutionYCommand(CGetResolutionY* command) noexcept { resolutionY_ = command; }
  void setSensorData(CGetSensorDataConfiguration* sensorData) noexcept { sensorData_ = sensorData; }
  void setSewWithKlv(CSewWithKlvConfiguration* sewWithKlv) noexcept { sewWithKlv_ = sewWithKlv; }
  void setTestKlvSensor(CTestKlvSensorConfiguration* testKlvSensor) noexcept { testKlvSensor_ = testKlvSensor; }

 private:
  std::uint16_t KLV_RESOLUTION_RETRY_MAX = 0;
  std::uint16_t ON_STREAM_ERROR_RETRY_COUNTER_MAX = 2;
  std::uint32_t KLV_Stitch_Length_Min = 0;
  std::uint32_t KLV_Stitch_Length_Max = 0;
  float KLV_FOOT_STITCH_WITH = 0.0F;
  std::string MsgCheckKlvFoot;
  std::string MsgKlvFootUpdateFailed;
  std::string MsgRemoveFoot;

  CGetResolutionX* resolutionX_ = nullptr;
  CGetResolutionY* resolutionY_ = nullptr;
  CGetSensorDataConfiguration* sensorData_ = nullptr;
  CSewWithKlvConfiguration* sewWithKlv_ = nullptr;
  CTestKlvSensorConfiguration* testKlvSensor_ = nullptr;
};

}  // namespace ASL
