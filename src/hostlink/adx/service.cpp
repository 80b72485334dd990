#include "hostlink/adx/service.h"

#include <utility>

#include "hostlink/adx/adx_events.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/cmd_base.h"
#include "system/tcsi/assertion.h"

namespace ADX {
namespace {
constexpr const char* kServiceSource = "adx/defaultconfig/cservice";
}  // namespace

CService::CService(CADXMsgBusClient* busClient, oxf::OMThread* thread)
    : OMReactive(thread),
      busClient_(busClient),
      pending_(std::make_unique<PARI::CRwParamSet>()),
      relay_(std::make_shared<CDoneRelay>(this)) {
  (void)startBehavior();
  if (busClient_ != nullptr) {
    busClient_->setParamObserver(this);
    busClient_->setService(this);
  }
  proxy_ = std::make_unique<CCommandProxy>(this, busClient_);
}

CService::~CService() {
  relay_->detach();
  // A command that outlives the service reads nothing more of its stream.
  if (current_) current_->closeRequest();
  if (busClient_ != nullptr) {
    busClient_->setParamObserver(nullptr);
    busClient_->setService(nullptr);
  }
  // Closes port 4 first: nothing announces data to a service that goes.
  proxy_.reset();
}

void CService::post(oxf::OMEvent* ev) {
  if (!send(ev)) {
    delete ev;
    TCSI::assertionFailed(kServiceSource, __LINE__);
  }
}

std::string CService::currentName() const { return current_ ? current_->getName() : std::string(); }

void CService::start(SYMI::TConfirmationTokenPtr settled) {
  if (started_) return;
  started_ = true;
  startToken_ = std::move(settled);
  post(new evADXStart);
}

void CService::setRunMode(std::int32_t runMode, std::int32_t subMode) {
  runMode_.store(runMode);
  subMode_.store(subMode);
}

std::int32_t CService::getRunMode() {
  if (manager_ != nullptr) runMode_.store(static_cast<std::int32_t>(manager_->getRunMode()));
  return runMode_.load();
}

std::int32_t CService::getSubMode() {
  if (manager_ != nullptr) subMode_.store(static_cast<std::int32_t>(manager_->getSubMode()));
  return subMode_.load();
}

void CService::dataReceived() { post(new evADXDataReceived); }

void CService::commandDone(bool success) { post(new evADXCommandDone(success)); }

void CService::notifyMachineState(std::int32_t state) {
  {
    std::lock_guard lk(notificationLock_);
    queue_.push_back(std::make_unique<CMachineState>(state));
  }
  post(new evADXCommandReceived);
}

void CService::notifyEbyRunningAllowed(bool allowed) {
  ebyRunningAllowed_.store(allowed);
  {
    std::lock_guard lk(notificationLock_);
    queue_.push_back(std::make_unique<CMachineMode>(runMode_.load(), subMode_.load(), allowed, true));
  }
  post(new evADXCommandReceived);
}

void CService::onParameterChanged(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  {
    const PARI::TParameterPtr copy(PARI::CParameter::clone(parameter.get()));
    std::lock_guard lk(notificationLock_);
    pending_->removeParameter(copy->getId());
    pending_->add(copy);
  }
  post(new evADXCommandReceived);
}

void CService::onParameterChangeApplied(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  {
    std::lock_guard lk(notificationLock_);
    (void)pending_->applyParameter(parameter);
  }
  post(new evADXCommandReceived);
}

std::size_t CService::getPendingCount() {
  std::lock_guard lk(notificationLock_);
  return queue_.size() + static_cast<std::size_t>(pending_->size());
}

bool CService::hasPendingNotification() {
  std::lock_guard lk(notificationLock_);
  return !queue_.empty() || pending_->size() > 0;
}

oxf::TakeEventStatus CService::forgetData() {
  // Dropped, as the state has no use for it; the message stays in the port
  // for the next arming.
  proxy_->getStream().dropAnnouncement();
  return oxf::eEventConsumed;
}

// --- states ---

void CService::constructedEntry() { traceInfo("Enter state <Constructed>"); }

oxf::TakeEventStatus CService::constructedHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXStartId)) return transition(running_);
  if (ev.isTypeOf(evADXDataReceivedId)) return forgetData();
  return oxf::eEventNotConsumed;
}

void CService::runningEntry() { traceInfo("Enter state <Running>"); }

oxf::OMState& CService::runningDefault() {
  traceInfo("Default Transition to <Online>");
  return online_;
}

oxf::TakeEventStatus CService::runningHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXErrorRecoveredId)) return transition(running_);
  if (ev.isTypeOf(evADXDataReceivedId)) return forgetData();
  return oxf::eEventNotConsumed;
}

oxf::OMState& CService::onlineDefault() {
  traceInfo("Default Transition to <AcceptCommand>");
  return acceptCommand_;
}

oxf::TakeEventStatus CService::onlineHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXCommandDoneId)) return transition(commandExecutionError_);
  if (ev.isTypeOf(evADXTimeoutId)) return transition(commandTimeout_);
  if (ev.isTypeOf(evADXDataReceivedId)) return transition(earlyCommand_);
  if (ev.isTypeOf(evADXInvalidCommandId)) return transition(invalidCommand_);
  if (ev.isTypeOf(evADXCommErrorId)) return transition(offline_);
  return oxf::eEventNotConsumed;
}

void CService::acceptCommandEntry() {
  traceInfo("Enter state <AcceptCommand>");
  if (proxy_->getStream().hasWaitingMessage()) {
    // The host spoke first: its message is announced (now, or by the event
    // already on its way) and served before any notification.
    proxy_->enableDataNotification();
  } else if (hasPendingNotification()) {
    post(new evADXCommandReceived);
  } else {
    proxy_->enableDataNotification();
    settleStart();
  }
}

oxf::TakeEventStatus CService::acceptCommandHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXDataReceivedId)) return transition(fetchCommand_);
  if (ev.isTypeOf(evADXCommandReceivedId)) {
    // A notification sent now would meet the waiting message as its
    // acknowledge; it stays queued, and AcceptCommand announces it again
    // after the reply.
    if (proxy_->getStream().hasWaitingMessage()) {
      proxy_->enableDataNotification();
      return oxf::eEventConsumed;
    }
    return transition(createNotification_);
  }
  return oxf::eEventNotConsumed;
}

void CService::fetchCommandEntry() {
  current_.reset();
  current_ = proxy_->readCommand();
  refusal_ = proxy_->getRefusal();
  if (!current_) {
    post(new evADXInvalidCommand);
  } else if (dynamic_cast<CCmdHostAcknowledge*>(current_.get()) != nullptr) {
    if (lateAcknowledge_) {
      // The acknowledge of the notification that a request crossed.
      lateAcknowledge_ = false;
      traceInfo("ACK received after the request that crossed the notification.");
      post(new evADXErrorRecovered);
      return;
    }
    traceWarning("Unexpected ACK message received.");
    post(new evADXInvalidCommand);
  } else {
    post(new evADXCommandReceived);
  }
}

oxf::TakeEventStatus CService::fetchCommandHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXCommandReceivedId)) return transition(processCommand_);
  return oxf::eEventNotConsumed;
}

void CService::processCommandEntry() {
  traceInfo("Enter state <ProcessCommand>: <" + currentName() + ">");
  current_->setDoneCallback(relay_);
  current_->setService(this);
  const bool success = current_->execute();
  if (!current_->isAsynchronous() || !success) post(new evADXCommandDone(success));
  processCommand_.scheduleTimeout(kCommandTimeoutMs);
}

oxf::TakeEventStatus CService::processCommandHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXCommandDoneId) && static_cast<evADXCommandDone&>(ev).success) {
    return transition(sendReply_);
  }
  if (processCommand_.isTimeout(ev)) return transition(timeOutError_);
  return oxf::eEventNotConsumed;
}

void CService::sendReplyEntry() {
  traceInfo("Enter state <SendReply> " + currentName());
  if (current_->hasResponseStream()) {
    const std::string header = current_->getResponseHeader();
    std::int64_t size = current_->getResponseStreamSize();
    if (size < 0) {
      CADXOutputStreamCounter counter;
      current_->writeResponseStream(counter);
      (void)counter.flush();
      size = counter.getPosition();
    }
    const auto total = static_cast<std::uint32_t>(header.size()) + static_cast<std::uint32_t>(size);
    proxy_->sendStreamReply(total, header, *current_);
  } else {
    proxy_->sendReply(current_->getReply());
  }
}

oxf::TakeEventStatus CService::sendReplyCompletion() { return transition(online_); }

void CService::createNotificationEntry() {
  traceInfo("Enter state <CreateNotificationCommand>");
  notification_.reset();
  std::lock_guard lk(notificationLock_);
  if (!queue_.empty()) {
    notification_ = std::move(queue_.front());
    queue_.pop_front();
  } else if (pending_->size() > 0) {
    notification_ = std::make_unique<CParameterData>(*pending_);
    pending_ = std::make_unique<PARI::CRwParamSet>();
  }
}

oxf::TakeEventStatus CService::createNotificationCompletion() { return transition(sendNotification_); }

void CService::sendNotificationEntry() {
  if (notification_) {
    // The acknowledge must be announced, whatever came before it.
    proxy_->enableDataNotification();
    if (!proxy_->sendNotification(*notification_)) {
      // Nobody to acknowledge it: back to serving, nothing waited for.
      traceInfo("Notification not sent: no host on the link.");
      post(new evADXErrorRecovered);
      return;
    }
  } else {
    post(new evADXCommandDone(false));
  }
  sendNotification_.scheduleTimeout(kAcknowledgeTimeoutMs);
}

oxf::TakeEventStatus CService::sendNotificationHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXDataReceivedId)) return transition(checkResponse_);
  if (sendNotification_.isTimeout(ev)) return transition(responseTimeout_);
  return oxf::eEventNotConsumed;
}

void CService::checkResponseEntry() {
  traceInfo("Enter state <CheckResponse>");
  current_.reset();
  current_ = proxy_->readCommand();
  if (current_) traceInfo("CService::CheckResponsse: <" + currentName() + ">");
  if (!current_) {
    traceError("Error receiving acknowledge.");
    post(new evADXCommError);
    return;
  }
  const auto* ack = dynamic_cast<const CCmdHostAcknowledge*>(current_.get());
  if (ack == nullptr) {
    // A request that crossed the notification on its way: the host sent it
    // before the notification reached it, and acknowledges the notification
    // behind it. It is served now; the acknowledge is taken when it comes.
    traceInfo("CService::CheckResponse: <" + currentName() +
              "> came before the acknowledge; it is served first.");
    lateAcknowledge_ = true;
    post(new evADXCommandReceived);
  } else if (ack->getResult()) {
    traceInfo("ACK received. Notification command succeeded.");
    post(new evADXCommandDone(false));
  } else {
    traceError("NAK received. Notification command failed.");
    post(new evADXCommandDone(false));
  }
}

oxf::TakeEventStatus CService::checkResponseHandle(oxf::OMEvent& ev) {
  if (ev.isTypeOf(evADXCommandDoneId)) return transition(online_);
  if (ev.isTypeOf(evADXCommandReceivedId)) return transition(processCommand_);
  return oxf::eEventNotConsumed;
}

void CService::timeOutErrorEntry() {
  traceError("Command execution time-out: <" + currentName() + ">");
  if (current_) current_->skipToRequestEnd();
  post(new evADXTimeout);
}

void CService::responseTimeoutEntry() {
  traceWarning("Timeout receiving ACK.");
  post(new evADXCommError);
}

void CService::offlineEntry() {
  traceInfo("PC connection went offline. Retry in 2 seconds.");
  // A request that comes now waits for the end of the pause, without a word.
  settleStart();
  offline_.scheduleTimeout(kOfflineMs);
}

oxf::TakeEventStatus CService::offlineHandle(oxf::OMEvent& ev) {
  if (offline_.isTimeout(ev)) return transition(online_);
  return oxf::eEventNotConsumed;
}

void CService::invalidCommandEntry() {
  if (refusal_ == eResultOk) {
    traceWarning("Invalid command received and ignored.");
  } else {
    // A request the service cannot take is answered all the same, so that
    // the host does not wait out its own time-out.
    traceWarning("Invalid command received and refused (code " + std::to_string(refusal_) + ").");
    proxy_->sendReply(CCmdBase::makeStatusReply(false, refusal_));
    refusal_ = eResultOk;
  }
  post(new evADXErrorRecovered);
}

void CService::earlyCommandEntry() {
  traceWarning("Command received while processing. Command is ignored.");
  (void)proxy_->readCommand();
  post(new evADXErrorRecovered);
}

void CService::commandTimeoutEntry() {
  traceWarning("Command time-out - recovering.");
  post(new evADXErrorRecovered);
}

void CService::commandExecutionErrorEntry() {
  traceWarning("Error on command execution.");
  if (current_) {
    // An acknowledge has no reply of its own to send.
    const std::string reply = current_->getReply();
    if (!reply.empty()) proxy_->sendReply(reply);
  }
  post(new evADXErrorRecovered);
}

}  // namespace ADX
