#include "scripts/srci/cmd_src_check_test_response.h"

#include "scripts/cmdi/cmd_factory.h"
#include "scripts/srci/service_test_msgs.h"

namespace SRCI {

class CCmdSRCCheckTestResponse::CReceiver final
    : public CMsgSRCTestResponse::CMsgSRCTestResponseReceiver {
 public:
  explicit CReceiver(CCmdSRCCheckTestResponse& command) : command_(command) {}
  void onMessage(CMsgSRCTestResponse& message) override { command_.onMessage(message); }

 private:
  CCmdSRCCheckTestResponse& command_;
};

CCmdSRCCheckTestResponse::CCmdSRCCheckTestResponse() = default;

CCmdSRCCheckTestResponse::~CCmdSRCCheckTestResponse() = default;

void CCmdSRCCheckTestResponse::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", timeoutMs);
  describeValue(context, "Response", response);
}

void CCmdSRCCheckTestResponse::doExecute() {
  // Listening starts before the last response is read, so that a response
  // delivered in between is not missed.
  if (timeoutMs != 0) {
    if (receiver_ == nullptr) {
      receiver_ = std::make_unique<CReceiver>(*this);
    } else {
      receiver_->attachToChannel();
    }
  }
  if (getLastTestResponse() == response) {
    stopListening();
    notifySuccessful();
    return;
  }
  if (timeoutMs == 0) {
    notifyFailed();
    return;
  }
  if (timeoutMs > 0) startTimeout(timeoutMs);
}

void CCmdSRCCheckTestResponse::onMessage(CMsgSRCTestResponse& message) {
  if (!isExecuting() || message.getResponse() != response) return;
  stopListening();
  notifySuccessful();
}

void CCmdSRCCheckTestResponse::onTimeout() {
  stopListening();
  notifyFailed();
}

void CCmdSRCCheckTestResponse::onAbort() { stopListening(); }

void CCmdSRCCheckTestResponse::stopListening() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

void registerCCmdSRCCheckTestResponse() {
  CMDI::getCmdFactory().registerCreator("CCmdSRCCheckTestResponse",
                                        []() -> CMDI::ICmd* { return new CCmdSRCCheckTestResponse(); });
}

}  // namespace SRCI
