/*
 * Both commands run the same wait in their base class: compare the last delivered value, then
 * listen for one message and leave the rest to the time-out. The derived classes supply the value
 * to read, the value awaited and a small receiver that forwards the message's flag to onValue.
 * That receiver is attached just for the wait, so messages outside it do not reach the command.
 */
#include "shaftcontrol/ussi/cmd_uss_check.h"

#include "scripts/cmdi/cmd_factory.h"
#include "shaftcontrol/ussi/uss_msgs.h"

namespace USSI {

// --- the shared wait ---

void ACmdUSSCheck::doExecute() {
  if (readLast() == awaited()) {
    notifySuccessful();
    return;
  }
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  listen();
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

void ACmdUSSCheck::onValue(bool value) {
  stopListening();
  // Both tests must hold: a value that comes in after the command has ended reports nothing.
  if (isExecuting() && value == awaited()) notifySuccessful();
}

void ACmdUSSCheck::onTimeout() {
  stopListening();
  notifyFailed();
}

void ACmdUSSCheck::onAbort() { stopListening(); }

// --- CCmdUSSCheckSet ---

class CCmdUSSCheckSet::CReceiver final : public CMsgUSSSet::CMsgUSSSetReceiver {
 public:
  // With false the receiver is built detached, so making it does not start the listening yet.
  explicit CReceiver(CCmdUSSCheckSet& command) : CMsgUSSSetReceiver(false), command_(command) {}
  void onCMsgUSSSet(CMsgUSSSet& message) override { command_.onValue(message.getActivate()); }

 private:
  CCmdUSSCheckSet& command_;
};

// Defined here because the unique_ptr member needs the complete CReceiver, which the header only
// declares.
CCmdUSSCheckSet::CCmdUSSCheckSet() = default;
CCmdUSSCheckSet::~CCmdUSSCheckSet() = default;

void CCmdUSSCheckSet::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "Activate", Activate);
}

bool CCmdUSSCheckSet::readLast() const { return CMsgUSSSet::getLastActivate(); }

void CCmdUSSCheckSet::listen() {
  // Built once and kept, so a repeated wait attaches the same receiver again.
  if (receiver_ == nullptr) receiver_ = std::make_unique<CReceiver>(*this);
  receiver_->attachToChannel();
}

void CCmdUSSCheckSet::stopListening() {
  // No receiver exists before the first listen, so an abort may come without one.
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

// --- CCmdUSSCheckState ---

class CCmdUSSCheckState::CReceiver final : public CMsgUSSState::CMsgUSSStateReceiver {
 public:
  explicit CReceiver(CCmdUSSCheckState& command) : CMsgUSSStateReceiver(false), command_(command) {}
  void onCMsgUSSState(CMsgUSSState& message) override { command_.onValue(message.isActive()); }

 private:
  CCmdUSSCheckState& command_;
};

CCmdUSSCheckState::CCmdUSSCheckState() = default;
CCmdUSSCheckState::~CCmdUSSCheckState() = default;

void CCmdUSSCheckState::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "Active", Active);
}

bool CCmdUSSCheckState::readLast() const { return CMsgUSSState::getLastActive(); }

void CCmdUSSCheckState::listen() {
  if (receiver_ == nullptr) receiver_ = std::make_unique<CReceiver>(*this);
  receiver_->attachToChannel();
}

void CCmdUSSCheckState::stopListening() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

void registerCommands() {
  CMDI::getCmdFactory().registerCreator("CCmdUSSCheckSet", []() -> CMDI::ICmd* { return new CCmdUSSCheckSet(); });
  CMDI::getCmdFactory().registerCreator("CCmdUSSCheckState",
                                        []() -> CMDI::ICmd* { return new CCmdUSSCheckState(); });
}

}  // namespace USSI
