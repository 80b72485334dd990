/*
 * Runs a script command that compares the last delivered clutch state with the wanted one and
 * otherwise waits for a matching message or the time-out. Whichever comes first takes the receiver
 * out of the channel before the result is notified.
 */
#include "axes/nbci/nbc_cmds.h"

#include "scripts/cmdi/cmd_factory.h"

namespace NBCI {

class CCmdNBCState::CStateReceiver final : public CMsgNBCStateChanged::CMsgNBCStateChangedReceiver {
 public:
  explicit CStateReceiver(CCmdNBCState& command) : command_(command) {}
  void onMessage(CMsgNBCStateChanged& message) override { command_.onMessage(message); }

 private:
  CCmdNBCState& command_;
};

CCmdNBCState::CCmdNBCState() = default;
CCmdNBCState::~CCmdNBCState() = default;

void CCmdNBCState::stopWaiting() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
}

void CCmdNBCState::describe(SERI::ISerContext& context) {
  describeValue(context, "Clutched", Clutched);
  describeValue(context, "TimeoutMs", TimeoutMs);
}

void CCmdNBCState::doExecute() {
  const MSGI::TMessageRef<CMsgNBCStateChanged> last = CMsgNBCStateChanged::getLastMessage();
  // With no state delivered yet, Clutched true succeeds here, while Clutched false goes on to fail
  // or wait.
  const bool current = last.isNull() || last->isClutched();
  if (Clutched == current) {
    notifySuccessful();
    return;
  }
  if (TimeoutMs == 0) {
    notifyFailed();
    return;
  }
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
  // stopWaiting only detaches the receiver, so a later wait of the same command attaches the
  // existing one again.
  if (receiver_ == nullptr) {
    receiver_ = std::make_unique<CStateReceiver>(*this);
  } else {
    receiver_->attachToChannel();
  }
}

void CCmdNBCState::onMessage(const CMsgNBCStateChanged& message) {
  if (!isExecuting() || message.isClutched() != Clutched) return;
  stopWaiting();
  notifySuccessful();
}

void CCmdNBCState::onTimeout() {
  if (!isExecuting()) return;
  stopWaiting();
  notifyFailed();
}

void registerCommands() {
  CMDI::getCmdFactory().registerCreator("CCmdNBCState", []() -> CMDI::ICmd* { return new CCmdNBCState(); });
}

}  // namespace NBCI
