// Turns a received request into its command object, by the request's name
// (compared exactly). A name that names no command, and a request whose
// lengths run past the message, give no command.
#pragma once

#include <cstdint>

#include "hostlink/adx/cmd_base.h"
#include "serialization/bti/typed_reader.h"

namespace ADX {

class CADXMsgBusClient;

class CCommandFactory {
 public:
  explicit CCommandFactory(CADXMsgBusClient* busClient) : busClient_(busClient) {}

  // Reads the name and the tag block's length, then the command's fields;
  // `size` is the payload length L of the request.
  TCommandPtr createCommand(BTI::ITypedReader& reader, std::uint32_t size);

 private:
  CADXMsgBusClient* busClient_;
};

}  // namespace ADX
