// The upper shaft control's announcement that the shaft started or stopped
// (`CMsgUSCState`). Nothing in the system receives it: readers take the
// values of the last one delivered, which the class keeps under its channel's
// lock (both false before any) and which may be read from any thread.
#pragma once

#include "core/msgi/msg_class.h"

namespace USCI {

class CMsgUSCState final : public MSGI::TMessage<CMsgUSCState, "CMsgUSCState"> {
 public:
  CMsgUSCState() = default;
  CMsgUSCState(bool started, bool softStop) : Started(started), SoftStop(softStop) {}

  // "Started", then "SoftStop", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;
  // Keeps both values as the last ones, then delivers.
  bool deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) override;
  bool isStarted() const noexcept { return Started; }
  bool isSoftStop() const noexcept { return SoftStop; }

  // Of the last message delivered; false before any.
  static bool getLastStarted();
  static bool getLastSoftStop();

  class CMsgUSCStateSender : public MSGI::IMsgSender {
   public:
    CMsgUSCStateSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool started, bool softStop) {
      return IMsgSender::send(new CMsgUSCState(started, softStop));
    }
    using IMsgSender::send;
  };

  class CMsgUSCStateReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgUSCStateReceiver() : IMsgReceiver(&channel()) {}
    virtual void onCMsgUSCState(CMsgUSCState& message) = 0;
  };

  bool Started = false;
  bool SoftStop = false;
};

namespace detail {
// Back to no message delivered (for tests, which run many programs' worth of
// tests in one process).
void resetLastState();
}  // namespace detail

}  // namespace USCI
