/*
 * Describes and dispatches the mode notice, and keeps the last delivered pair of modes in two
 * variables shared by the whole process. Delivery overwrites the pair before passing the message
 * on, and getLastSystemMode copies both values under one hold of the channel's lock, so a run mode
 * is not paired with the sub mode of another notice.
 */
#include "machine/maci/msg_mac_system_mode_changed.h"

#include "machine/maci/mode_msgs.h"

#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"

namespace MACI {
namespace {
// Guarded by the channel's lock.
std::int32_t gLastRunMode = CMsgMACSystemModeChanged::kNoRunMode;
std::int32_t gLastSubMode = CMsgMACSystemModeChanged::kNoSubMode;
}  // namespace

void CMsgMACSystemModeChanged::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<std::int32_t> runMode("RunMode", &RunMode);
  context.addSimple(runMode);
  SERI::CSimpleAttribute<std::int32_t> subMode("SubMode", &SubMode);
  context.addSimple(subMode);
}

void CMsgMACSystemModeChanged::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACSystemModeChangedReceiver&>(receiver).onCMsgMACSystemModeChanged(*this);
}

void CMsgMACSystemModeChanged::traceSent(TCSI::CTraceSource& source) {
  detail::traceModeSent(*this, source, RunMode, SubMode);
}

// Takes no lock here, because the channel already holds it while delivering. The pair is stored
// whatever the base call then returns, so a notice that reaches no receiver still counts as the
// last one.
bool CMsgMACSystemModeChanged::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  gLastRunMode = RunMode;
  gLastSubMode = SubMode;
  return IMessage::deliverTo(receivers, receiver);
}

void CMsgMACSystemModeChanged::getLastSystemMode(std::int32_t& runMode, std::int32_t& subMode) {
  BTI::CMutexGuard guard(channel().getLock());
  runMode = gLastRunMode;
  subMode = gLastSubMode;
}

namespace detail {
void resetLastSystemMode() {
  BTI::CMutexGuard guard(CMsgMACSystemModeChanged::channel().getLock());
  gLastRunMode = CMsgMACSystemModeChanged::kNoRunMode;
  gLastSubMode = CMsgMACSystemModeChanged::kNoSubMode;
}
}  // namespace detail

}  // namespace MACI
