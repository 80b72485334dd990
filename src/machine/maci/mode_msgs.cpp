/*
 * Gives the controller's messages their stream layout, their hand-over to receivers and, for those
 * that name a mode, their send trace. A sent message is traced through traceSent and reaches each
 * handler through dispatchTo, which turns the general receiver back into the message's own
 * receiver class and passes the message by reference. The describe methods bind the message's
 * public fields by name, while confirmation tokens stay out of them. The two functions at the end
 * cover these messages and the mode notice together.
 */
#include "machine/maci/mode_msgs.h"

#include <string>

#include "machine/maci/msg_mac_system_mode_changed.h"
#include "serialization/seri/ser_context.h"
#include "serialization/seri/simple_attribute.h"
#include "system/symi/run_modes.h"
#include "system/tcsi/trace_source.h"

namespace MACI {

namespace detail {
void traceModeSent(MSGI::IMessage& message, TCSI::CTraceSource& source, std::int32_t runMode,
                   std::int32_t subMode) {
  // A message may have no sender; the name is then left empty, so number 12 gives "12 >>> : "
  // followed by the mode text.
  const MSGI::IMsgSender* sender = message.getSender();
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeLong(static_cast<std::int32_t>(message.getSequenceNumber()))
      .writeCString(" >>> ")
      .writeString(sender != nullptr ? sender->getName() : std::string())
      .writeCString(": ")
      .writeString(SYMI::getRunModeName(runMode, subMode));
}
}  // namespace detail

namespace {
// Shared by the request, the refusal and the prepare message, so a change of name or order here
// alters the stream form of all three. The attributes take the fields' addresses, which lets a
// reading context fill the message in place.
void describeModes(SERI::ISerContext& context, std::int32_t& runMode, std::int32_t& subMode) {
  SERI::CSimpleAttribute<std::int32_t> run("RunMode", &runMode);
  context.addSimple(run);
  SERI::CSimpleAttribute<std::int32_t> sub("SubMode", &subMode);
  context.addSimple(sub);
}
}  // namespace

void CMsgMACChangeSystemMode::describe(SERI::ISerContext& context) { describeModes(context, RunMode, SubMode); }
void CMsgMACChangeSystemMode::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // The cast is unchecked: it relies on the receiver having joined this message's channel through
  // the nested receiver class, whose constructor passes that channel. A receiver of another class
  // here would be undefined behaviour.
  static_cast<CMsgMACChangeSystemModeReceiver&>(receiver).onCMsgMACChangeSystemMode(*this);
}
void CMsgMACChangeSystemMode::traceSent(TCSI::CTraceSource& source) {
  detail::traceModeSent(*this, source, RunMode, SubMode);
}

// There is nothing to stream: the message's class alone is the request.
void CMsgMACChangeToPreviousSystemMode::describe(SERI::ISerContext&) {}
void CMsgMACChangeToPreviousSystemMode::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACChangeToPreviousSystemModeReceiver&>(receiver).onCMsgMACChangeToPreviousSystemMode(*this);
}

void CMsgMACLockSystemMode::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> lock("Lock", &Lock);
  context.addSimple(lock);
}
void CMsgMACLockSystemMode::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACLockSystemModeReceiver&>(receiver).onCMsgMACLockSystemMode(*this);
}

void CMsgMACUnlockAndChangeToPreviousSystemMode::describe(SERI::ISerContext&) {}
void CMsgMACUnlockAndChangeToPreviousSystemMode::dispatchTo(MSGI::IMsgReceiver& receiver) {
  // A class may derive from several receiver classes, each with its own IMsgReceiver base; the
  // cast finds the right object from the base belonging to this channel.
  static_cast<CMsgMACUnlockAndChangeToPreviousSystemModeReceiver&>(receiver)
      .onCMsgMACUnlockAndChangeToPreviousSystemMode(*this);
}

void CMsgMACRequestedSystemModeNotSet::describe(SERI::ISerContext& context) {
  describeModes(context, RunMode, SubMode);
}
void CMsgMACRequestedSystemModeNotSet::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACRequestedSystemModeNotSetReceiver&>(receiver).onCMsgMACRequestedSystemModeNotSet(*this);
}
void CMsgMACRequestedSystemModeNotSet::traceSent(TCSI::CTraceSource& source) {
  // For a refused return the pair traced is 8 and 161, not a mode that was asked for.
  detail::traceModeSent(*this, source, RunMode, SubMode);
}

void CMsgMACPrepareModeChange::describe(SERI::ISerContext& context) { describeModes(context, RunMode, SubMode); }
void CMsgMACPrepareModeChange::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACPrepareModeChangeReceiver&>(receiver).onCMsgMACPrepareModeChange(*this);
}
void CMsgMACPrepareModeChange::traceSent(TCSI::CTraceSource& source) {
  detail::traceModeSent(*this, source, RunMode, SubMode);
}

void CMsgMACSystemDoCalibrate::describe(SERI::ISerContext& context) {
  SERI::CSimpleAttribute<bool> postCalibrate("PostCalibrate", &PostCalibrate);
  context.addSimple(postCalibrate);
}
void CMsgMACSystemDoCalibrate::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgMACSystemDoCalibrateReceiver&>(receiver).onCMsgMACSystemDoCalibrate(*this);
}

void buildStatics() {
  CMsgMACChangeSystemMode::buildPoolAndChannel();
  CMsgMACChangeToPreviousSystemMode::buildPoolAndChannel();
  CMsgMACLockSystemMode::buildPoolAndChannel();
  CMsgMACUnlockAndChangeToPreviousSystemMode::buildPoolAndChannel();
  // The mode notice has its own header but is set up here, which makes the count eight.
  CMsgMACSystemModeChanged::buildPoolAndChannel();
  CMsgMACRequestedSystemModeNotSet::buildPoolAndChannel();
  CMsgMACPrepareModeChange::buildPoolAndChannel();
  CMsgMACSystemDoCalibrate::buildPoolAndChannel();
}

// Names the same eight classes as buildStatics; a new message class has to be entered in both.
void registerMessages() {
  CMsgMACChangeSystemMode::registerCreator();
  CMsgMACChangeToPreviousSystemMode::registerCreator();
  CMsgMACLockSystemMode::registerCreator();
  CMsgMACUnlockAndChangeToPreviousSystemMode::registerCreator();
  CMsgMACSystemModeChanged::registerCreator();
  CMsgMACRequestedSystemModeNotSet::registerCreator();
  CMsgMACPrepareModeChange::registerCreator();
  CMsgMACSystemDoCalibrate::registerCreator();
}

}  // namespace MACI
