/*
 * Implements the sensor value message, which leaves its value behind as the last one delivered,
 * and the script command that waits for a wanted thread state. The command first compares that
 * stored value and attaches a receiver to the channel only if it does not match. From then on
 * either a matching message or the time-out ends it, and both detach the receiver.
 */
#include "sensors/utoi/uto_messages.h"

#include "scripts/cmdi/cmd_factory.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace UTOI {
namespace {

// Guarded by the message's channel lock.
std::uint32_t gLastValue = 0;

}  // namespace

void CMsgUTOSensorValueChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::uint32_t> value("NewValue", &NewValue);
  context.addSimple(value);
}

// The cast is unchecked, so only receivers of this message class may be attached to its channel.
void CMsgUTOSensorValueChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUTOSensorValueChangedReceiver&>(receiver).onMessage(*this);
}

// Stores the value without looking at the receivers, so it is kept even if nobody listens.
bool CMsgUTOSensorValueChanged::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  gLastValue = NewValue;
  return IMessage::deliverTo(receivers, receiver);
}

std::uint32_t CMsgUTOSensorValueChanged::getLastValue() {
  BTI::CMutexGuard guard(channel().getLock());
  return gLastValue;
}

namespace detail {
void resetLastValue() {
  BTI::CMutexGuard guard(CMsgUTOSensorValueChanged::channel().getLock());
  gLastValue = 0;
}
}  // namespace detail

// ---------------------------------------------------------------- the command

class CCmdUTOCheckSensorValueChanged::CUTOSensorValueChangedReceiver final
    : public CMsgUTOSensorValueChanged::CMsgUTOSensorValueChangedReceiver {
 public:
  // A plain reference is enough: the command owns its receiver, so the receiver goes when the
  // command does.
  explicit CUTOSensorValueChangedReceiver(CCmdUTOCheckSensorValueChanged& command) : command_(command) {}
  void onMessage(CMsgUTOSensorValueChanged& message) override { command_.onValue(message.getNewValue()); }

 private:
  CCmdUTOCheckSensorValueChanged& command_;
};

CCmdUTOCheckSensorValueChanged::CCmdUTOCheckSensorValueChanged() = default;
// Needs the receiver class complete for the unique_ptr, hence its place below that class.
CCmdUTOCheckSensorValueChanged::~CCmdUTOCheckSensorValueChanged() = default;

void CCmdUTOCheckSensorValueChanged::describe(SERI::ISerContext& context) {
  describeValue(context, "TimeoutMs", TimeoutMs);
  describeValue(context, "UTOSensorValueSet", UTOSensorValueSet);
}

void CCmdUTOCheckSensorValueChanged::doExecute() {
  const bool seen = CMsgUTOSensorValueChanged::getLastValue() != 0;
  if (seen == UTOSensorValueSet) {
    notifySuccessful();
    return;
  }
  // Made on the first wait and kept afterwards; detaching does not destroy it.
  if (receiver_ == nullptr) receiver_ = std::make_unique<CUTOSensorValueChangedReceiver>(*this);
  receiver_->attachToChannel();
  if (TimeoutMs > 0) startTimeout(TimeoutMs);
}

// Any value other than 0 counts as seen. With UTOSensorValueSet true, a 0 is ignored and the
// command goes on waiting, while a 3 ends it successfully. The isExecuting check keeps a command
// that has already ended from reporting a second result.
void CCmdUTOCheckSensorValueChanged::onValue(std::uint32_t value) {
  if (!isExecuting() || (value != 0) != UTOSensorValueSet) return;
  receiver_->detachFromChannel();
  notifySuccessful();
}

void CCmdUTOCheckSensorValueChanged::onTimeout() {
  if (receiver_ != nullptr) receiver_->detachFromChannel();
  notifyFailed();
}

void registerMessages() { CMsgUTOSensorValueChanged::registerCreator(); }

void registerCommands() {
  CMDI::getCmdFactory().registerCreator("CCmdUTOCheckSensorValueChanged",
                                        []() -> CMDI::ICmd* { return new CCmdUTOCheckSensorValueChanged(); });
}

void buildStatics() { CMsgUTOSensorValueChanged::buildPoolAndChannel(); }

}  // namespace UTOI
