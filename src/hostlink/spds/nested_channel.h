// The nested channel of the Monitor context: a communication channel whose
// byte stream is the messages of the carrier port (89) of the Main context.
// Every frame the Monitor context sends leaves as one carrier message, and
// every carrier message from the host must hold exactly one whole Monitor
// frame; one that does not (too short, or a length that does not match) is
// dropped together with the Monitor link, which opens again at once.
//
// The channel is connected as soon as it is opened, whether a host is there
// or not: without a host the carrier's messages fail and the Monitor
// sender's frame time-out ends the link (and opens it again).
//
// Threads: everything runs on the serial protocol's thread, under the
// channel's (re-entrant) lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "hostlink/spdi/protokoll_port.h"
#include "io/iopi/communication_channel_abstract.h"

namespace SPDS {

class CCommunicationChannelProtokollPort final : public IOPI::CCommunicationChannelAbstract,
                                                 public SPDI::IProtokollCB {
 public:
  // Once, before the channel is opened; a null port is an assertion failure.
  void setCarrierPort(SPDI::IProtokollPort* port);

  // The carrier port's news.
  void onConnectionFailed() override;
  void onReceived() override;
  void onSent() override;

 protected:
  void doOpen() override;
  void doClose() override;
  void doReceive(char* buffer, std::int32_t length) override;
  void doSend(const char* buffer, std::int32_t length) override;

 private:
  // Hands the pending receive the next bytes of the carrier's messages.
  void serve();
  // Whether the message holds exactly one Monitor frame.
  static bool isOneFrame(BTI::ITypedReader& message);
  // One outcome of a carrier message came: false when it belongs to a
  // message sent before the link was last dropped.
  bool takeOutcome(std::int32_t& count);

  SPDI::IProtokollPort* carrier_ = nullptr;
  SPDI::TReaderPtr reading_;
  char* buffer_ = nullptr;
  std::int32_t wanted_ = 0;
  // The sizes of the frames handed to the carrier whose outcome is still to
  // come, oldest first; and how many outcomes of frames of an earlier link
  // are still to come before them.
  std::deque<std::int32_t> sentCounts_;
  std::size_t staleOutcomes_ = 0;
};

}  // namespace SPDS
