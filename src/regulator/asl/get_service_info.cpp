/*
 * Runs a state chart that queues one byte command at a time and moves on when its done event
 * arrives. `execute` queues the bootloader query while the chart is still idle; the other queries
 * are queued by the transitions that lead to the states waiting for them. Failures are handled in
 * the composite states and meet in one failed state, whose entry reports to the caller, while
 * success is reported on the way back to idle.
 */
#include "regulator/asl/get_service_info.h"

#include "regulator/asl/asl_events.h"
#include "regulator/asl/asl_trace.h"
#include "regulator/asl/klv_commands.h"

namespace ASL {
namespace {

constexpr const char* kGetServiceInfoSource = "asl/defaultconfig/cgetserviceinfo";

void info(const char* text) { traceLine(TCSI::eTraceInfo, text); }

// A timeout ends the sequence just as a refused command does.
bool isFailure(const oxf::OMEvent& ev) {
  return ev.isTypeOf(evASLCommandFailed::kId) || ev.isTypeOf(evASLCommandTimeout::kId);
}

}  // namespace

CGetServiceInfo::CGetServiceInfo(CKLVReader* reader, CKLVWriter* writer, oxf::OMThread* thread)
    : CKlvActivity(reader, writer, thread, kGetServiceInfoSource) {}

// The timer must not reach this receiver once it is gone.
CGetServiceInfo::~CGetServiceInfo() { CMsgTimerReceiver::stop(); }

void CGetServiceInfo::execute(IKLVFootCB* footCB, IKlvCommandExecutor* executor) {
  // The caller must be known before anything is queued, since `finish` reports to it.
  takeCaller(footCB, executor);
  queryVersion("gettingBootloaderVersion", 'B');
}

void CGetServiceInfo::pageSizeIs(std::uint8_t /*pageSize*/) { refuse(); }

// The expiry is only posted as an event, so the chart handles it in turn with the command events.
void CGetServiceInfo::onTimeout(MSGI::CMsgTimer& /*message*/) { postSelf(new evASLTimeElapsed()); }

void CGetServiceInfo::queryVersion(const char* trace, char type) {
  info(trace);
  // One command object serves all three version queries, so its type must be set before it is
  // queued and may change only after the previous query has ended.
  CGetVersion::setVersionType(type);
  queue(getVersion_);
}

void CGetServiceInfo::query(const char* trace, CKlvCommand* command) {
  info(trace);
  queue(command);
}

// ---------------------------------------------------------------- entries

void CGetServiceInfo::enterVersionsIdle() { info("versionsIdle"); }

// This state lies inside versionsIdle_, so after a failure a new `execute` is handled just as from
// idle.
void CGetServiceInfo::enterSendingCommandFailed() {
  traceLine(TCSI::eTraceError, "KLV-Command execution command CGetServiceInfo failed.");
  finish(&IKLVFootCB::commandFailed);
}

void CGetServiceInfo::enterGettingVersions() { info("gettingVersions"); }

// Entering the composite state sends the query, so the transition from versionsIdle_ needs no
// action of its own.
oxf::OMState& CGetServiceInfo::chooseGettingVersions() {
  queryVersion("gettingApplicationVersion", 'E');
  return gettingApplicationVersion_;
}

void CGetServiceInfo::enterGettingNumbers() { info("gettingNumbers"); }
// Cyclic, stopped on leaving: only the first expiry counts.
void CGetServiceInfo::enterPause() { startCyclic(kPauseMs); }
// Runs however the pause is left, also on termination, so no cyclic expiry follows.
void CGetServiceInfo::exitPause() { CMsgTimerReceiver::stop(); }

// ---------------------------------------------------------------- reactions

oxf::TakeEventStatus CGetServiceInfo::onWorking(oxf::OMEvent& ev) {
  // Handled in the outermost working state, so termination is accepted from every state within it;
  // terminationPrepared_ has no handler that leads out again.
  if (is<evASLDoPrepareTerminate>(ev)) return transition(terminationPrepared_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CGetServiceInfo::onVersionsIdle(oxf::OMEvent& ev) {
  // This is the answer to the bootloader query, which `execute` sent without leaving this state.
  if (is<evASLCommandDone>(ev)) return transition(gettingVersions_);
  if (isFailure(ev)) return transition(sendingCommandFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CGetServiceInfo::onGettingVersions(oxf::OMEvent& ev) {
  // Serves both version states, which handle only success themselves.
  if (isFailure(ev)) return transition(vFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CGetServiceInfo::onGettingApplicationVersion(oxf::OMEvent& ev) {
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  return transition(gettingHardwareVersion_, [this] { queryVersion("gettingHardwareVersion", 'H'); });
}

oxf::TakeEventStatus CGetServiceInfo::onGettingHardwareVersion(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(vDone_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CGetServiceInfo::onGettingNumbers(oxf::OMEvent& ev) {
  if (isFailure(ev)) return transition(nFailed_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CGetServiceInfo::onPause(oxf::OMEvent& ev) {
  if (!is<evASLTimeElapsed>(ev)) return oxf::eEventNotConsumed;
  // State names and queries are crossed here: gettingSerialNumber_ waits for the chassis number,
  // and gettingChassisNumber_ for the serial number. The trace texts name what is really read.
  return transition(gettingSerialNumber_, [this] { query("gettingChassisNumber", chassisNumber_); });
}

oxf::TakeEventStatus CGetServiceInfo::onGettingSerialNumber(oxf::OMEvent& ev) {
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  return transition(gettingChassisNumber_, [this] { query("gettingSerialNumber", serialNumber_); });
}

oxf::TakeEventStatus CGetServiceInfo::onGettingChassisNumber(oxf::OMEvent& ev) {
  if (!is<evASLCommandDone>(ev)) return oxf::eEventNotConsumed;
  return transition(gettingProductionDate_, [this] { query("gettingProductionDate", productionDate_); });
}

oxf::TakeEventStatus CGetServiceInfo::onGettingProductionDate(oxf::OMEvent& ev) {
  if (is<evASLCommandDone>(ev)) return transition(nDone_);
  return oxf::eEventNotConsumed;
}

oxf::TakeEventStatus CGetServiceInfo::toFailed() { return transition(sendingCommandFailed_); }
oxf::TakeEventStatus CGetServiceInfo::toNumbers() { return transition(gettingNumbers_); }

// The report is made in the transition's action, as versionsIdle_ is also entered without a
// finished sequence.
oxf::TakeEventStatus CGetServiceInfo::toDone() {
  return transition(versionsIdle_, [this] {
    info("sendCommandDone");
    finish(&IKLVFootCB::commandDone);
  });
}

}  // namespace ASL
