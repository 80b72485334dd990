// The script commands that exchange raw bytes with the module: send the
// bytes and expect a given answer, or send them and expect the acknowledge
// byte. The first reply decides; the receiver is attached only while the
// command waits. Service and test scripts use them to talk to the module
// directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "embroidery/ebyi/eby_messages.h"
#include "embroidery/emmcmd/module_move_cmds.h"

namespace EMMCmd {

class CModuleDataCmd : public CModuleScriptCmd, public EBYI::CMsgEBYSendData::CMsgEBYSendDataSender {
 public:
  CModuleDataCmd();
  ~CModuleDataCmd() override;
  void doExecute() override;
  void onAbort() override;
  void onTimeout() override;

  std::string DataToSend;
  // 1 when the script names none.
  std::int32_t TimeoutMs = 1;

 protected:
  void onInitialize() override;
  // How many reply bytes to ask the link for.
  virtual std::int32_t replySize() const = 0;
  virtual bool isExpected(const std::string& reply) const = 0;

 private:
  void onReply(const std::string& reply);

  std::unique_ptr<CModuleReplyReceiver> receiver_;
};

// Succeeds when the reply equals `Response` byte for byte.
class CCmdEMMSendDataWaitResponse final : public CModuleDataCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMSendDataWaitResponse"; }
  // "DataToSend", "Response", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;

  std::string Response;

 protected:
  std::int32_t replySize() const override { return static_cast<std::int32_t>(Response.size()); }
  bool isExpected(const std::string& reply) const override { return reply == Response; }
};

// Succeeds when the reply begins with the acknowledge byte.
class CCmdEMMSendDataWaitAcknowledge final : public CModuleDataCmd {
 public:
  const char* getClassName() const override { return "CCmdEMMSendDataWaitAcknowledge"; }
  // "DataToSend", "TimeoutMs".
  void describe(SERI::ISerContext& context) override;

 protected:
  std::int32_t replySize() const override { return 1; }
  bool isExpected(const std::string& reply) const override;
};

}  // namespace EMMCmd
