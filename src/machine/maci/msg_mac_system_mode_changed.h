// The notice of a new run mode and sub mode of the machine. The class keeps
// the modes of the last notice delivered (run mode 8 and sub mode 161, no
// mode, before the first), written while the channel delivers, under its
// lock, before any receiver has the message, and read under the same lock
// from any thread.
#pragma once

#include <cstdint>

#include "core/msgi/msg_class.h"

namespace MACI {

class CMsgMACSystemModeChanged final
    : public MSGI::TMessage<CMsgMACSystemModeChanged, "CMsgMACSystemModeChanged"> {
 public:
  // The modes before the first notice.
  static constexpr std::int32_t kNoRunMode = 8;
  static constexpr std::int32_t kNoSubMode = 161;
  static constexpr std::int32_t kEmbroidery = 1;

  CMsgMACSystemModeChanged() = default;
  CMsgMACSystemModeChanged(std::int32_t runMode, std::int32_t subMode) : RunMode(runMode), SubMode(subMode) {}

  // "RunMode", then "SubMode", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  void traceSent(TCSI::CTraceSource& source) override;
  // Keeps both modes as the last ones, then delivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  std::int32_t getRunMode() const noexcept { return RunMode; }
  std::int32_t getSubMode() const noexcept { return SubMode; }

  // The modes of the last notice delivered.
  static void getLastSystemMode(std::int32_t& runMode, std::int32_t& subMode);

  class CMsgMACSystemModeChangedSender : public MSGI::IMsgSender {
   public:
    CMsgMACSystemModeChangedSender() : IMsgSender(&channel()) {}
    std::uint32_t send(std::int32_t runMode, std::int32_t subMode) {
      return IMsgSender::send(new CMsgMACSystemModeChanged(runMode, subMode));
    }
    using IMsgSender::send;
  };

  class CMsgMACSystemModeChangedReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgMACSystemModeChangedReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgMACSystemModeChanged(CMsgMACSystemModeChanged& message) = 0;
  };

  std::int32_t RunMode = kNoRunMode;
  std::int32_t SubMode = kNoSubMode;
};

namespace detail {
// Back to no notice delivered (for tests).
void resetLastSystemMode();
}  // namespace detail

}  // namespace MACI
