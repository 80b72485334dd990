/*
 * Runs the vote before a start and the start inhibit from inside message delivery. A before-start
 * message marks the voters' records as pending before it is handed out; the voters' answers come
 * back through the manager singleton, which scans the records and sends the outcome. The inhibit
 * keeps its holders in a static that `deliverTo` edits and `getLastSet` reads. The two states have
 * separate locks, those of their message channels; functions called from a delivery rely on the
 * lock that the delivery already holds.
 */
#include "maindrive/umsi/start_msgs.h"

#include <algorithm>

#include "maindrive/umsi/umsi_attributes.h"
#include "system/tcsi/trace_source.h"
#include "system/tcsi/trace_writers.h"

namespace UMSI {
namespace {


// Guarded by the disable channel's lock.
struct SDisableState {
  // A requester stands here at most once, so setting twice still needs just one release. Null is a
  // valid entry: it stands for the messages made without a sender.
  std::vector<const void*> holders;
  bool lastSet = false;
};

// Built on first use. The caller must hold the disable channel's lock for as long as it uses the
// reference.
SDisableState& disableState() {
  static SDisableState state;
  return state;
}

}  // namespace

// --- vote outcome ---

void CMsgUMSImmediatelyBeforeStartOk::describe(SERI::ISerContext&) {}

// The cast is unchecked; it relies on this channel's receivers being of the message's own receiver
// class.
void CMsgUMSImmediatelyBeforeStartOk::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSImmediatelyBeforeStartOkReceiver&>(receiver).onCMsgUMSImmediatelyBeforeStartOk(*this);
}

void CMsgUMSImmediatelyBeforeStartFailed::describe(SERI::ISerContext&) {}

void CMsgUMSImmediatelyBeforeStartFailed::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSImmediatelyBeforeStartFailedReceiver&>(receiver).onCMsgUMSImmediatelyBeforeStartFailed(
      *this);
}

// --- the vote ---

void CMsgUMSImmediatelyBeforeStart::describe(SERI::ISerContext&) {}

void CMsgUMSImmediatelyBeforeStart::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSImmediatelyBeforeStartReceiver&>(receiver).onCMsgUMSImmediatelyBeforeStart(*this);
}

bool CMsgUMSImmediatelyBeforeStart::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  // Marks first, hands out second, so that a voter's answer meets a record that is already
  // pending.
  CImmediatelyBeforeStartManager::instance().startVote();
  return IMessage::deliverTo(receivers, receiver);
}

CImmediatelyBeforeStartVoter::CMsgUMSImmediatelyBeforeStartReceiver() : IMsgReceiver(&channel()) {
  detachFromChannel();
}

// The manager keeps a raw pointer to the voter, so the record must go before the object does.
CImmediatelyBeforeStartVoter::~CMsgUMSImmediatelyBeforeStartReceiver() { unsubscribe(); }

void CImmediatelyBeforeStartVoter::subscribe() {
  // Attached before it is recorded: the other way round, a vote in between would wait for a voter
  // that did not get the message.
  attachToChannel();
  CImmediatelyBeforeStartManager::instance().addVoter(this);
}

void CImmediatelyBeforeStartVoter::unsubscribe() {
  detachFromChannel();
  CImmediatelyBeforeStartManager::instance().removeVoter(this);
}

void CImmediatelyBeforeStartVoter::confirmStart() { CImmediatelyBeforeStartManager::instance().confirm(this); }

void CImmediatelyBeforeStartVoter::denyStart() { CImmediatelyBeforeStartManager::instance().deny(this); }

CImmediatelyBeforeStartManager& CImmediatelyBeforeStartManager::instance() {
  static CImmediatelyBeforeStartManager manager;
  return manager;
}

void CImmediatelyBeforeStartManager::addVoter(CImmediatelyBeforeStartVoter* voter) {
  BTI::CMutexGuard guard(CMsgUMSImmediatelyBeforeStart::channel().getLock());
  const bool known = std::any_of(records_.begin(), records_.end(),
                                 [voter](const CImmediatelyBeforeStartReceiver& r) { return r.voter == voter; });
  // A new record is not pending, so a voter that joins during a vote does not hold up that vote.
  if (!known) records_.push_back({false, voter});
}

void CImmediatelyBeforeStartManager::removeVoter(CImmediatelyBeforeStartVoter* voter) {
  BTI::CMutexGuard guard(CMsgUMSImmediatelyBeforeStart::channel().getLock());
  std::erase_if(records_, [voter](const CImmediatelyBeforeStartReceiver& r) { return r.voter == voter; });
}

void CImmediatelyBeforeStartManager::startVote() {
  // Without voters nobody would call `confirm`, so the Ok must come from here.
  if (records_.empty()) {
    CMsgUMSImmediatelyBeforeStartOkSender::send();
    return;
  }
  for (CImmediatelyBeforeStartReceiver& record : records_) record.pending = true;
}

void CImmediatelyBeforeStartManager::traceVoter(const char* what, CImmediatelyBeforeStartVoter* voter) {
  TCSI::CTraceSource& source = CMsgUMSImmediatelyBeforeStart::channel().getTraceSource();
  if (!TCSI::isTraceEnabled(source, TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(source, TCSI::eTraceInfo, TCSI::eKindDefault)->writeCString(what).writeString(voter->getName());
}

// Example with A and B pending: A's confirmation leaves B pending and sends nothing, B's then
// sends Ok. The own flag is cleared before it is read into `pending`.
void CImmediatelyBeforeStartManager::confirm(CImmediatelyBeforeStartVoter* voter) {
  BTI::CMutexGuard guard(CMsgUMSImmediatelyBeforeStart::channel().getLock());
  traceVoter("Confirmed by ", voter);
  bool pending = false;
  for (CImmediatelyBeforeStartReceiver& record : records_) {
    if (record.voter == voter) record.pending = false;
    pending = pending || record.pending;
  }
  if (!pending) CMsgUMSImmediatelyBeforeStartOkSender::send();
}

void CImmediatelyBeforeStartManager::deny(CImmediatelyBeforeStartVoter* voter) {
  BTI::CMutexGuard guard(CMsgUMSImmediatelyBeforeStart::channel().getLock());
  traceVoter("Denied by ", voter);
  for (CImmediatelyBeforeStartReceiver& record : records_) record.pending = false;
  CMsgUMSImmediatelyBeforeStartFailedSender::send();
}

std::size_t CImmediatelyBeforeStartManager::getVoterCount() {
  BTI::CMutexGuard guard(CMsgUMSImmediatelyBeforeStart::channel().getLock());
  return records_.size();
}

// --- start inhibit ---

void CMsgUMSDisableStart::describe(SERI::ISerContext& context) { addMandatory(context, "Set", &Set); }

void CMsgUMSDisableStart::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSDisableStartReceiver&>(receiver).onCMsgUMSDisableStart(*this);
}

// Example: A sets, B sets, A releases, B releases. The receivers get true, true, nothing, false. A
// repeated Set true is delivered again, while a release by a requester that holds nothing stops
// here.
bool CMsgUMSDisableStart::deliverTo(MSGI::IMsgReceiverList& receivers, MSGI::IMsgReceiver* receiver) {
  SDisableState& state = disableState();
  const auto holder = std::find(state.holders.begin(), state.holders.end(), requester_);
  if (Set) {
    if (holder == state.holders.end()) state.holders.push_back(requester_);
  } else {
    if (holder == state.holders.end()) return true;
    state.holders.erase(holder);
    if (!state.holders.empty()) return true;
  }
  // Reached by delivered messages only, so `lastSet` stays true while a holder remains.
  state.lastSet = Set;
  return IMessage::deliverTo(receivers, receiver);
}

bool CMsgUMSDisableStart::getLastSet() {
  BTI::CMutexGuard guard(channel().getLock());
  return disableState().lastSet;
}

void CMsgUMSDisableStartResult::describe(SERI::ISerContext& context) {
  addMandatory(context, "State", &State);
  addMandatory(context, "Id", &Id);
}

void CMsgUMSDisableStartResult::dispatchTo(MSGI::IMsgReceiver& receiver) {
  static_cast<CMsgUMSDisableStartResultReceiver&>(receiver).onCMsgUMSDisableStartResult(*this);
}

namespace detail {

void forgetStartDisables() {
  BTI::CMutexGuard guard(CMsgUMSDisableStart::channel().getLock());
  disableState() = SDisableState{};
}

}  // namespace detail

}  // namespace UMSI
