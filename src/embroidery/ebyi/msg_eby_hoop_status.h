// The embroidery hoop's status: whether it moves and where it stands in the
// hoop (in tenths of a millimetre). The embroidery side sends it; the
// bobbin's thread-break detection takes the hoop's movement between stitches
// from it.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace EBYI {

class CMsgEBYHoopStatus final : public MSGI::TMessage<CMsgEBYHoopStatus, "CMsgEBYHoopStatus"> {
 public:
  CMsgEBYHoopStatus() = default;
  CMsgEBYHoopStatus(std::int32_t movingStatus, std::int32_t x, std::int32_t y)
      : MovingStatus(movingStatus), PosInHoopX(x), PosInHoopY(y) {}

  // "MovingStatus", "PosInHoopX", "PosInHoopY", all mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // 0 while the hoop is at rest.
  std::int32_t getMovingStatus() const noexcept { return MovingStatus; }
  std::int32_t getPosInHoopX() const noexcept { return PosInHoopX; }
  std::int32_t getPosInHoopY() const noexcept { return PosInHoopY; }

  class CMsgEBYHoopStatusSender : public MSGI::IMsgSender {
   public:
    CMsgEBYHoopStatusSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t movingStatus, std::int32_t x, std::int32_t y) {
      return IMsgSender::send(new CMsgEBYHoopStatus(movingStatus, x, y));
    }
    using IMsgSender::send;
  };

  class CMsgEBYHoopStatusReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgEBYHoopStatusReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgEBYHoopStatus& message) = 0;
  };

  std::int32_t MovingStatus = 0;
  std::int32_t PosInHoopX = 0;
  std::int32_t PosInHoopY = 0;
};

}  // namespace EBYI
