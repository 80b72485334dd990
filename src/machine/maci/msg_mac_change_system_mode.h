// The request to the machine controller to switch to a run mode and sub
// mode; the outcome comes back as a system-mode change or a refusal.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace MACI {

class CMsgMACChangeSystemMode final
    : public MSGI::TMessage<CMsgMACChangeSystemMode, "CMsgMACChangeSystemMode"> {
 public:
  // The sub modes that the sewing controller's function chains ask for.
  static constexpr std::int32_t kSubModeCutThread = 149;
  static constexpr std::int32_t kSubModeCutThreadAndRaisePresserFoot = 150;
  static constexpr std::int32_t kSubModeRaisePresserFoot = 152;

  CMsgMACChangeSystemMode() = default;
  CMsgMACChangeSystemMode(std::int32_t runMode, std::int32_t subMode) : RunMode(runMode), SubMode(subMode) {}

  // "RunMode", then "SubMode", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  std::int32_t getRunMode() const noexcept { return RunMode; }
  std::int32_t getSubMode() const noexcept { return SubMode; }

  class CMsgMACChangeSystemModeSender : public MSGI::IMsgSender {
   public:
    CMsgMACChangeSystemModeSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t runMode, std::int32_t subMode) {
      return IMsgSender::send(new CMsgMACChangeSystemMode(runMode, subMode));
    }
    using IMsgSender::send;
  };

  class CMsgMACChangeSystemModeReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACChangeSystemModeReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACChangeSystemMode(CMsgMACChangeSystemMode& message) = 0;
  };

  std::int32_t RunMode = 0;
  std::int32_t SubMode = 0;
};

}  // namespace MACI
