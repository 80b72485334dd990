/*
 * Two message classes share one helper that pairs a last value with its trace observable.
 * deliverTo stores the value through it before the base class hands the message on, and the
 * getters and the detail functions read it back under that message's channel lock. Each message
 * class has a record of its own.
 */
#include "shaftcontrol/ussi/uss_msgs.h"

#include <memory>

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace USSI {
namespace {

// The last delivered value of one message class with its observable; guarded
// by the class's channel lock.
class CLastBool {
 public:
  // Keeps the pointer, not a copy, so the name must outlive the object; both users pass literals.
  explicit CLastBool(const char* observableName) : observableName_(observableName) {}

  void deliver(bool value) {
    value_ = value;
    if (observable_ == nullptr) {
      observable_ = std::make_unique<TCSI::CObservableBool>(observableName_, getTraceSource(), value);
    } else {
      observable_->value = value;
    }
  }
  bool value() const noexcept { return value_; }
  const TCSI::CObservableBool* observable() const noexcept { return observable_.get(); }
  void reset() {
    value_ = false;
    observable_.reset();
  }

 private:
  const char* const observableName_;
  bool value_ = false;
  std::unique_ptr<TCSI::CObservableBool> observable_;
};

CLastBool& lastSet() {
  static CLastBool last("USS Set");
  return last;
}

CLastBool& lastState() {
  static CLastBool last("USS State");
  return last;
}

// The template argument picks the lock and the parameter picks the record, so the two must belong
// to the same message class.
template <class Msg>
bool readLast(CLastBool& last) {
  BTI::CMutexGuard guard(Msg::channel().getLock());
  return last.value();
}

void describeBool(SERI::ISerContext& context, const char* name, bool& member) {
  SERI::CSimpleAttribute<bool> attribute(name, &member);
  context.addSimple(attribute);
}

}  // namespace

TCSI::CTraceSource& getTraceSource() {
  static TCSI::CTraceSource source("USSI", TCSI::eTraceWarning);
  return source;
}

// --- CMsgUSSSet ---

void CMsgUSSSet::describe(SERI::ISerContext& context) { describeBool(context, "Activate", Activate); }

void CMsgUSSSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUSSSetReceiver&>(receiver).onCMsgUSSSet(*this);
}

bool CMsgUSSSet::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  lastSet().deliver(Activate);
  return IMessage::deliverTo(receivers, receiver);
}

bool CMsgUSSSet::getLastActivate() { return readLast<CMsgUSSSet>(lastSet()); }

std::uint32_t CMsgUSSSet::CMsgUSSSetSender::send(bool activate) {
  // Compares with the last value delivered, not the last one sent. At the start that is false, so
  // send(false) answers 0 and send(true) goes out; a second send(true) made before the first is
  // delivered goes out as well.
  if (activate == getLastActivate()) return 0;
  return IMsgSender::send(new CMsgUSSSet(activate));
}

CMsgUSSSet::CMsgUSSSetReceiver::CMsgUSSSetReceiver(bool attached) : IMsgReceiver(&channel()) {
  if (!attached) detachFromChannel();
}

// --- CMsgUSSState ---

void CMsgUSSState::describe(SERI::ISerContext& context) { describeBool(context, "Active", Active); }

void CMsgUSSState::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUSSStateReceiver&>(receiver).onCMsgUSSState(*this);
}

bool CMsgUSSState::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  lastState().deliver(Active);
  return IMessage::deliverTo(receivers, receiver);
}

bool CMsgUSSState::getLastActive() { return readLast<CMsgUSSState>(lastState()); }

CMsgUSSState::CMsgUSSStateReceiver::CMsgUSSStateReceiver(bool attached) : IMsgReceiver(&channel()) {
  if (!attached) detachFromChannel();
}

namespace detail {

const TCSI::CObservableBool* getSetObservable() {
  // The lock covers fetching the pointer only; resetLastValues destroys the object it points to.
  BTI::CMutexGuard guard(CMsgUSSSet::channel().getLock());
  return lastSet().observable();
}

const TCSI::CObservableBool* getStateObservable() {
  BTI::CMutexGuard guard(CMsgUSSState::channel().getLock());
  return lastState().observable();
}

// The inner block releases the first lock before the second is taken, so the two are not held
// together.
void resetLastValues() {
  {
    BTI::CMutexGuard guard(CMsgUSSSet::channel().getLock());
    lastSet().reset();
  }
  BTI::CMutexGuard guard(CMsgUSSState::channel().getLock());
  lastState().reset();
}

}  // namespace detail

}  // namespace USSI
