// A connection-oriented byte link to a host as an I/O point: it opens,
// connects, receives and sends, and reports through its callback. The rules
// of io/iopi/io_point.h apply: `activate` opens the channel, `deactivate`
// closes it.
#pragma once

#include <cstdint>

#include "io/iopi/io_point.h"

namespace IOPI {

// What a channel reports, on the channel's thread.
class ICommunicationChannelCB {
 public:
  virtual ~ICommunicationChannelCB() = default;
  virtual void onConnected() = 0;
  virtual void onDisconnected() = 0;
  virtual void onReceived(std::int32_t length) = 0;
  virtual void onSent(std::int32_t length) = 0;
  virtual void onTransmissionError() = 0;
};

class ICommunicationChannel : public virtual IIOPoint {
 public:
  virtual bool receive(char* buffer, std::int32_t length) = 0;
  // The callback must exist.
  virtual bool setCallback(ICommunicationChannelCB* cb) = 0;
  virtual bool send(const char* buffer, std::int32_t length) = 0;
  virtual bool configure(std::int32_t first, std::int32_t second) = 0;
  // The callback must exist.
  virtual bool removeCallback(ICommunicationChannelCB* cb) = 0;
};

}  // namespace IOPI
