#include "embroidery/emmcmd/module_data_cmds.h"

#include "embroidery/emm/module_wire.h"
#include "serialization/seri/simple_attribute.h"

namespace EMMCmd {
namespace {

void describeTimeout(SERI::ISerContext& context, std::int32_t& timeoutMs) {
  SERI::CSimpleOptionalAttribute<std::int32_t> attribute("TimeoutMs", &timeoutMs, 1);
  context.addSimple(attribute);
}

}  // namespace

CModuleDataCmd::CModuleDataCmd() = default;
CModuleDataCmd::~CModuleDataCmd() = default;

void CModuleDataCmd::onInitialize() { CModuleReplyReceiver::detach(receiver_); }

void CModuleDataCmd::onAbort() { CModuleReplyReceiver::detach(receiver_); }

void CModuleDataCmd::doExecute() {
  CModuleReplyReceiver::attach(receiver_, [this](const std::string& reply) { onReply(reply); });
  // An empty expected answer asks for no bytes, which the link refuses: the
  // time-out ends the command.
  (void)send(DataToSend, replySize());
  startScriptTimeout(TimeoutMs);
}

void CModuleDataCmd::onReply(const std::string& reply) {
  if (!isExecuting()) return;
  CModuleReplyReceiver::detach(receiver_);
  if (isExpected(reply)) {
    notifySuccessful();
  } else {
    notifyFailed();
  }
}

void CModuleDataCmd::onTimeout() {
  CModuleReplyReceiver::detach(receiver_);
  notifyFailed();
}

void CCmdEMMSendDataWaitResponse::describe(SERI::ISerContext& context) {
  describeValue(context, "DataToSend", DataToSend);
  describeValue(context, "Response", Response);
  describeTimeout(context, TimeoutMs);
}

void CCmdEMMSendDataWaitAcknowledge::describe(SERI::ISerContext& context) {
  describeValue(context, "DataToSend", DataToSend);
  describeTimeout(context, TimeoutMs);
}

bool CCmdEMMSendDataWaitAcknowledge::isExpected(const std::string& reply) const {
  return !reply.empty() && static_cast<std::uint8_t>(reply.front()) == EMM::kAck;
}

}  // namespace EMMCmd
