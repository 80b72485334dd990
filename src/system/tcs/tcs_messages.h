// The channel messages of the trace control: write a named text log to a
// file, and switch the named text logs on or off. Either may come from a
// script or from the host.
#pragma once

#include <string>

#include "core/msgi/msg_class.h"

namespace TCS {

// Writes the kept lines of log FileName (all logs when it is empty) into the
// folder FilePrefix.
class CMsgTCSWriteLogToFile final
    : public MSGI::TMessage<CMsgTCSWriteLogToFile, "CMsgTCSWriteLogToFile"> {
 public:
  CMsgTCSWriteLogToFile() = default;
  CMsgTCSWriteLogToFile(const std::string& prefix, const std::string& name)
      : FilePrefix(prefix), FileName(name) {}

  // "FilePrefix", then "FileName", both mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgTCSWriteLogToFileSender : public MSGI::IMsgSender {
   public:
    CMsgTCSWriteLogToFileSender() : IMsgSender(&channel()) {}
    std::uint32_t send(const std::string& prefix, const std::string& name) {
      return IMsgSender::send(new CMsgTCSWriteLogToFile(prefix, name));
    }
    using IMsgSender::send;
  };

  class CMsgTCSWriteLogToFileReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgTCSWriteLogToFileReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgTCSWriteLogToFile& message) = 0;
  };

  std::string FilePrefix;
  std::string FileName;
};

// Sets the enable flag of the named text logs.
class CMsgTCSEnableLogToFile final
    : public MSGI::TMessage<CMsgTCSEnableLogToFile, "CMsgTCSEnableLogToFile"> {
 public:
  CMsgTCSEnableLogToFile() = default;
  explicit CMsgTCSEnableLogToFile(bool enable) : Enable(enable) {}

  // "Enable", mandatory.
  void describe(SERI::ISerContext& context) override;
  void dispatchTo(MSGI::IMsgReceiver& receiver) override;

  class CMsgTCSEnableLogToFileSender : public MSGI::IMsgSender {
   public:
    CMsgTCSEnableLogToFileSender() : IMsgSender(&channel()) {}
    std::uint32_t send(bool enable) { return IMsgSender::send(new CMsgTCSEnableLogToFile(enable)); }
    using IMsgSender::send;
  };

  class CMsgTCSEnableLogToFileReceiver : public MSGI::IMsgReceiver {
   public:
    CMsgTCSEnableLogToFileReceiver() : IMsgReceiver(&channel()) {}
    virtual void onMessage(CMsgTCSEnableLogToFile& message) = 0;
  };

  bool Enable = false;
};

}  // namespace TCS
