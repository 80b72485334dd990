// The stitch regulator's configuration: stitch-length limits, retry limits
// and message-box texts. It holds the values that the regulator has before
// its stored configuration is loaded.
#pragma once

#include <cstdint>
#include <string>

namespace ASL {

class CAslConfigurations {
 public:
  // In micrometres.
  std::uint32_t getStitchLengthMax() const noexcept { return KLV_Stitch_Length_Max; }
  std::uint32_t getStitchLengthMin() const noexcept { return KLV_Stitch_Length_Min; }
  // How many UART errors in a row the reader lets a command repeat.
  std::uint16_t getStreamErrorRetryCounterMax() const noexcept { return ON_STREAM_ERROR_RETRY_COUNTER_MAX; }
  std::string getMsgCheckKlvFoot() const { return MsgCheckKlvFoot; }
  std::string getMsgKlvFootUpdateFailed() const { return MsgKlvFootUpdateFailed; }
  std::string getMsgRemoveFoot() const { return MsgRemoveFoot; }
  float getFootStitchWidth() const noexcept { return KLV_FOOT_STITCH_WITH; }

 private:
  std::uint16_t ON_STREAM_ERROR_RETRY_COUNTER_MAX = 2;
  std::uint32_t KLV_Stitch_Length_Min = 0;
  std::uint32_t KLV_Stitch_Length_Max = 0;
  float KLV_FOOT_STITCH_WITH = 0.0F;
  std::string MsgCheckKlvFoot;
  std::string MsgKlvFootUpdateFailed;
  std::string MsgRemoveFoot;
};

}  // namespace ASL
