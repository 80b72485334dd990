#include "hostlink/pac/parameter_controller.h"

#include "core/helpers/number_text.h"
#include "hostlink/pac/pac_events.h"
#include "hostlink/pac/pac_trace.h"
#include "parameters/pari/param_change_check.h"
#include "parameters/pari/param_info.h"
#include "system/tcsi/assertion.h"

namespace PAC {
namespace {

bool isListenable(std::int32_t id) {
  return id >= CParameterController::kLowestId && id <= CParameterController::kHighestId;
}

}  // namespace

CParameterController::CParameterController(oxf::OMThread* thread) : OMReactive(thread) {
  TCSI::assertThat(thread != nullptr, "pac/defaultconfig/cparametercontroller");
}

CParameterController::~CParameterController() {
  port_.close();
  setAllParamFilters(false);
}

bool CParameterController::confirmOne() noexcept {
  // Never below none: a count given up on (see the time-out) is not owed.
  std::int32_t unsent = unsent_.load();
  while (unsent > 0 && !unsent_.compare_exchange_weak(unsent, unsent - 1)) {
  }
  return unsent >= kMaxUnsent;
}

void CParameterController::onConnectionFailed() {
  confirmOne();
  failed_.post<evPACSerialProtokollConnectionFailed>(*this);
}
void CParameterController::onReceived() {
  received_.post<evPACSerialProtokollReceived>(*this);
}
void CParameterController::onSent() {
  // Only a confirmation that makes room for requests has anything to do on
  // the controller's thread. The others wake nobody: the host link confirms
  // an answer before it writes it to the socket, so a wake-up here would
  // stand between every answer and the host.
  if (confirmOne()) sent_.post<evPACSerialProtokollSent>(*this);
}

template <class F>
void CParameterController::sendToHost(F&& fill) {
  unsent_.fetch_add(1);
  if (!port_.send(std::forward<F>(fill))) unsent_.fetch_sub(1);
}

oxf::TakeEventStatus CParameterController::onInitialized(oxf::OMEvent& ev) {
  switch (ev.getId()) {
    case evPACSerialProtokollReceived_id:
      received_.taken();
      processPendingRequests();
      return oxf::eEventConsumed;
    case evPACSerialProtokollSent_id:
      sent_.taken();
      processPendingRequests();
      return oxf::eEventConsumed;
    case evPACSerialProtokollConnectionFailed_id:
      failed_.taken();
      stopListeningAll();
      processPendingRequests();
      return oxf::eEventConsumed;
    case evPACAnswerLook_id:
      look_.taken();
      lookAtAnswer();
      return oxf::eEventConsumed;
    default:
      if (isTimeout(ev, nextLook_)) {
        nextLook_.reset();
        tickPassed_ = true;
        lookAtAnswer();
        return oxf::eEventConsumed;
      }
      if (!isTimeout(ev, answerWait_)) return oxf::eEventNotConsumed;
      answerWait_.reset();
      if (awaitedId_ < 0) {
        // No confirmation came for that long: a message the link lost
        // without telling is not waited for.
        if (unsent_.load() >= kMaxUnsent) unsent_.store(0);
        processPendingRequests();
        return oxf::eEventConsumed;
      }
      endAwaiting();
      return oxf::eEventConsumed;
  }
}

void CParameterController::processPendingRequests() {
  // The look for lost confirmations is over once they came.
  if (awaitedId_ < 0 && answerWait_) cancelTimeout(answerWait_);
  while (!isBusy()) {
    const SPDI::TReaderPtr request = port_.take();
    if (request.isNull()) return;
    processRequest(*request);
  }
  if (awaitedId_ < 0 && !answerWait_) answerWait_ = scheduleTimeout(kAnswerWaitMs);
}

void CParameterController::endAwaiting() {
  if (awaitedId_ < 0) return;
  const std::int32_t id = awaitedId_;
  awaitedId_ = -1;
  answer_ = {};
  cancelTimeout(answerWait_);
  cancelTimeout(nextLook_);
  updateFilter(id);
  processPendingRequests();
}

void CParameterController::lookAtAnswer() {
  if (answer_.isNull()) return;
  // The controller's own hold is the last one.
  if (tickPassed_ && answer_->getRefCount() <= 1) {
    endAwaiting();
    return;
  }
  if (!nextLook_) nextLook_ = scheduleTimeout(0);
}

void CParameterController::onMessage(PARI::CMsgPARParameterChanged& message) {
  const PARI::TParameterConstPtr parameter = message.getParameter();
  onParameterChanged(parameter);
  if (parameter.isNull() || parameter->getId() != awaitedId_ || !answer_.isNull()) return;
  answer_ = MSGI::TMessageRef<PARI::CMsgPARParameterChanged>(&message);
  // Its delivery to the controller holds it until this returns: the first
  // look comes after that.
  look_.post<evPACAnswerLook>(*this);
}

void CParameterController::updateFilter(std::int32_t id) {
  setParamFilter(id, listened_.test(static_cast<std::size_t>(id)) || id == awaitedId_);
}

void CParameterController::onParameterChanged(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  const std::int32_t id = parameter->getId();
  if (isListenable(id) && listened_.test(static_cast<std::size_t>(id))) sendParameter(parameter);
}

void CParameterController::processRequest(BTI::ITypedReader& request) {
  // A payload shorter than its fields leaves the reader not good; the
  // reader has reported it.
  std::int32_t command = 0;
  request.readLong(command);
  if (!request.isGood()) return;
  if (command != eStartListening && command != eStopListening && command != eChange &&
      command != eSave) {
    traceLine(TCSI::eTraceError, "unknown command " + std::to_string(command));
    return;
  }
  std::int32_t id = 0;
  request.readLong(id);
  if (!request.isGood()) return;
  if (command != eSave && !isListenable(id)) {
    traceLine(TCSI::eTraceError, "Parameter id " + std::to_string(id) + " is outside " +
                                     std::to_string(kLowestId) + " to " + std::to_string(kHighestId));
    return;
  }
  switch (command) {
    case eStartListening:
      startListening(id);
      return;
    case eStopListening:
      stopListening(id);
      return;
    case eChange: {
      std::int32_t value = 0;
      request.readLong(value);
      if (request.isGood()) changeParameter(id, value);
      return;
    }
    default:
      traceLine(TCSI::eTraceInfo, "Save Parameter " + std::to_string(id));
      (void)CMsgPARSaveParameterSettingsSender::send();
      return;
  }
}

void CParameterController::startListening(std::int32_t id) {
  traceLine(TCSI::eTraceInfo, "Start listen Parameter " + std::to_string(id));
  listened_.set(static_cast<std::size_t>(id));
  updateFilter(id);
  sendParameter(PARI::getLastParameterChanged(id));
}

void CParameterController::stopListening(std::int32_t id) {
  traceLine(TCSI::eTraceInfo, "Stop listen Parameter " + std::to_string(id));
  listened_.reset(static_cast<std::size_t>(id));
  updateFilter(id);
}

void CParameterController::stopListeningAll() {
  listened_.reset();
  setAllParamFilters(false);
  if (awaitedId_ >= 0) updateFilter(awaitedId_);
}

void CParameterController::changeParameter(std::int32_t id, std::int32_t value) {
  traceLine(TCSI::eTraceInfo,
            "Change Parameter " + std::to_string(id) + " to Value " + std::to_string(value));
  // The number as the parameter's type (a float's from the whole number),
  // checked by the parameter system before its owner is asked.
  const std::int32_t type = PARI::CParamInfo::getType(id);
  const PARI::CVariant requested =
      type == PARI::eVariantFloat ? PARI::CVariant(static_cast<float>(value)) : PARI::CVariant(value);
  const PARI::SChangeCheck check = PARI::checkChangeValue(id, requested);
  if (!check.isTaken()) {
    traceLine(TCSI::eTraceError, check.text);
    sendRefusal(id, check.text);
    return;
  }
  // The owner's answer is heard before the request can be taken.
  awaitedId_ = id;
  updateFilter(id);
  bool taken = false;
  switch (type) {
    case PARI::eVariantLong:
      taken = sendLong(id, value);
      break;
    case PARI::eVariantBool:
      taken = sendBool(id, value == 1);
      break;
    default:
      taken = sendFloat(id, static_cast<float>(value));
      break;
  }
  if (!taken) {
    // Nobody owns the id: no answer comes.
    awaitedId_ = -1;
    updateFilter(id);
    return;
  }
  cancelTimeout(answerWait_);
  answerWait_ = scheduleTimeout(kAnswerWaitMs);
  tickPassed_ = false;
  cancelTimeout(nextLook_);
  nextLook_ = scheduleTimeout(0);
}

void CParameterController::sendRefusal(std::int32_t id, const std::string& why) {
  std::string text = std::to_string(eRefusalMessage) + " " + std::to_string(id) + " " + why;
  if (text.size() > SPDI::kMaxPortString) text.resize(SPDI::kMaxPortString);
  sendToHost([&text](BTI::ITypedWriter& writer) { writer.writeString(text); });
}

std::string CParameterController::formatParameter(std::int32_t id, const PARI::CVariant* value) {
  const std::string head = "4 " + std::to_string(id) + " ";
  if (value == nullptr || value->isNull()) {
    traceLine(TCSI::eTraceWarning, "Parameter " + std::to_string(id) + " is Null -> not sent!");
    return {};
  }
  if (value->isLong()) return head + std::to_string(value->getLong());
  if (value->isBool()) return head + (value->getBool() ? "1" : "0");
  if (value->isFloat()) return head + helpers::formatFixed(static_cast<double>(value->getFloat()), 6);
  if (value->isString()) return head + value->getString();
  traceLine(TCSI::eTraceError, "Parameter Type is not supported!");
  return {};
}

void CParameterController::sendParameter(const PARI::TParameterConstPtr& parameter) {
  if (parameter.isNull()) return;
  const std::int32_t id = parameter->getId();
  const std::string text = formatParameter(id, parameter->getValue(PARI::TEMP, true));
  if (text.empty()) return;
  if (text.size() > SPDI::kMaxPortString) {
    traceLine(TCSI::eTraceError, "Parameter " + std::to_string(id) + " not sent: its text of " +
                                     std::to_string(text.size()) + " bytes is longer than " +
                                     std::to_string(SPDI::kMaxPortString));
    return;
  }
  sendToHost([&text](BTI::ITypedWriter& writer) { writer.writeString(text); });
  traceLine(TCSI::eTraceInfo, "Send " + text);
}

}  // namespace PAC
