// The four small interfaces between the pieces of the foot link: the writer
// and the reader tell a command how its request went, a command tells its
// runner that it is finished or wants to run again, and it tells its owner
// the outcome and the values it read.
#pragma once

#include <cstdint>

namespace ASL {

class CKlvCommand;

// From the reader to the command whose answer it reads.
class IKLVReaderCB {
 public:
  virtual ~IKLVReaderCB() = default;
  // The requested bytes are in the read buffer.
  virtual void onStreamRead() = 0;
  // No complete answer within the read time-out.
  virtual void onTimeout() = 0;
  // A UART error ended the read: repeat, or the error limit is used up.
  virtual void onStreamError(bool repeat) = 0;
};

// From the writer to the command whose bytes it sent.
class IKLVWriterCB {
 public:
  virtual ~IKLVWriterCB() = default;
  virtual void onStreamSent() = 0;
};

class IKLVFootCB;

// From the running command to its runner.
class IKlvCommandExecutor {
 public:
  virtual ~IKlvCommandExecutor() = default;
  // The running command is finished (the runner means its current one).
  virtual void onCommandExecuted(CKlvCommand* command) = 0;
  // Execute the command again (after a wrong answer or a UART error).
  virtual void onCommandFailed(CKlvCommand* command, IKLVFootCB* footCB) = 0;
  // Execute the command again (after a time-out).
  virtual void onCommandTimeout(CKlvCommand* command, IKLVFootCB* footCB) = 0;
};

// From a command to its owner: the outcome and the values it read. An owner
// overrides what it expects; the rest does nothing.
class IKLVFootCB {
 public:
  virtual ~IKLVFootCB() = default;
  virtual void applicationStarted() {}
  virtual void commandDone() {}
  virtual void commandFailed() {}
  virtual void commandTimeout() {}
  virtual void downloadIsNecessary() {}
  virtual void fabricNotMoved() {}
  virtual void ledIs(bool /*on*/) {}
  virtual void modeIs(std::uint8_t /*mode*/) {}
  virtual void pageSizeIs(std::uint8_t /*pageSize*/) {}
  virtual void resolutionIs(float /*resolution*/) {}
  virtual void xyDataIs(std::int32_t /*x*/, std::int32_t /*y*/) {}
};

}  // namespace ASL
