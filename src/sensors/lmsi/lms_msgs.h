// The channel messages between the length measurement and the sewing
// controller's sensor callback: the callback switches the measurement's use
// on and off (`CMsgLMSActivate`), the measurement reports the counts since
// its previous report (`CMsgLMSValueChanged`, signed, at most half the
// counter's range in size). Neither class keeps its last message.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace LMSI {

class CMsgLMSActivate final : public MSGI::TMessage<CMsgLMSActivate, "CMsgLMSActivate"> {
 public:
  CMsgLMSActivate() = default;
  explicit CMsgLMSActivate(bool active) : LenghtMeasurementSystemIsActive(active) {}

  // "LenghtMeasurementSystemIsActive", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  bool getLenghtMeasurementSystemIsActive() const noexcept { return LenghtMeasurementSystemIsActive; }

  class CMsgLMSActivateSender : public MSGI::IMsgSender {
   public:
    CMsgLMSActivateSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool active) { return IMsgSender::send(new CMsgLMSActivate(active)); }
    using IMsgSender::send;
  };

  class CMsgLMSActivateReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgLMSActivateReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgLMSActivate& message) = 0;
  };

  bool LenghtMeasurementSystemIsActive = false;
};

class CMsgLMSValueChanged final : public MSGI::TMessage<CMsgLMSValueChanged, "CMsgLMSValueChanged"> {
 public:
  CMsgLMSValueChanged() = default;
  explicit CMsgLMSValueChanged(std::int32_t delta) : Delta(delta) {}

  // "Delta", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getDelta() const noexcept { return Delta; }

  class CMsgLMSValueChangedSender : public MSGI::IMsgSender {
   public:
    CMsgLMSValueChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t delta) { return IMsgSender::send(new CMsgLMSValueChanged(delta)); }
    using IMsgSender::send;
  };

  class CMsgLMSValueChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgLMSValueChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgLMSValueChanged& message) = 0;
  };

  std::int32_t Delta = 0;
};

}  // namespace LMSI
