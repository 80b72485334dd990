// The service's one access point to port 4: it reads the next command,
// sends replies and notifications, each as one frame.
#pragma once

#include <cstdint>
#include <string>

#include "hostlink/adx/adx_input_stream.h"
#include "hostlink/adx/command_factory.h"
#include "hostlink/adx/proxy_command.h"

namespace ADX {

class CCommandProxy {
 public:
  // Opens port 4 through the stream, which announces arriving data to the
  // callback.
  CCommandProxy(IDataReceivedCB* callback, CADXMsgBusClient* busClient);

  // The command of the oldest received message; none when there is no port
  // or the message names no command. Then `getRefusal` tells the code of a
  // request that could not be taken (5: it cannot be read or names no
  // command; 6: it was larger than the link takes), 0 when none was there.
  TCommandPtr readCommand();
  std::uint32_t getRefusal() const noexcept { return refusal_; }
  void enableDataNotification() { stream_->enableDataNotification(); }
  // False when the link said the frame went nowhere (no host connected).
  bool sendReply(const std::string& reply);
  bool sendNotification(const CProxyCommand& record);
  // A frame of `total` payload bytes: the header, then the command's
  // response stream.
  void sendStreamReply(std::uint32_t total, const std::string& header, CCmdBase& command);
  CADXInputStream& getStream() noexcept { return *stream_; }

 private:
  void writeFrameHeader(std::uint32_t size);

  CADXInputStream* stream_;
  // Owns the stream; the reader commands are given.
  SPDI::TReaderPtr reader_;
  CCommandFactory factory_;
  std::uint32_t refusal_ = 0;
};

}  // namespace ADX
