// The port bridge: every message that comes in on one port of the host link
// goes out again as a `CMsgSPDReceive` channel message tagged with the port
// number, for components that would rather read a channel than a port.
//
// A port message holds one text in the XMLENV form: an element of any name
// around one element "Message", the value (a `CVariant` as its streamer
// writes it):
//
//   <OBJECT><Message v="VARIANT"><VARIANT_TYPE>2</VARIANT_TYPE>
//     <VARIANT_VALUE>7</VARIANT_VALUE></Message></OBJECT>
//
// A text without that element, or one that does not read, sends nothing.
//
// Threads: the port's callbacks come on the host link's thread, where the
// bridge reads and sends. Nothing in the machine makes a bridge yet.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/spdi/port_use.h"
#include "hostlink/spdi/spd_messages.h"

namespace SPDS {

class CCommunicationMessageBroker {
 public:
  class CCommunicationMessage;
};

class CCommunicationMessageBroker::CCommunicationMessage final
    : public SPDI::IProtokollCB,
      public SPDI::CMsgSPDReceive::CMsgSPDReceiveSender {
 public:
  // Opens the port with the bridge as its user when the host link is there.
  CCommunicationMessage(std::uint8_t port, std::int32_t second);
  // Closes the port when it was opened.
  ~CCommunicationMessage() override;

  void onConnectionFailed() override {}
  void onReceived() override;
  void onSent() override {}
  void onPortClosed() override { port_.forget(); }

  // The value of one text, or none.
  static PARI::TVariantPtr readValue(const std::string& text);

  std::uint8_t getPortNumber() const noexcept { return portNumber_; }
  std::int32_t getSecond() const noexcept { return second_; }
  bool isOpen() { return port_.isOpen(); }

 private:
  const std::uint8_t portNumber_;
  const std::int32_t second_;
  SPDI::CPortUse port_;
};

}  // namespace SPDS
