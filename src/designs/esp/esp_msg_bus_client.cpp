/*
 * Serves recalculation requests in arrival order. A request message fills pending_, and startFront
 * hands the front entry to startRequest, which makes and starts a processor. The result or abort
 * message comes back through finishRequest, which ends the processor, removes the entry and calls
 * startFront again. A non-null current_ is what holds back the next start.
 */
#include "designs/esp/esp_msg_bus_client.h"

#include <string>
#include <utility>

#include "designs/esp/esp_statics.h"
#include "platform/oxf/clock.h"

namespace ESP {
namespace {

// A wait this long is worth a line.
constexpr std::uint32_t kLongWaitMs = 1000;

}  // namespace

CESPMsgBusClient::CESPMsgBusClient(oxf::OMThread* thread) : CMsgBusClient(thread) {}

CESPMsgBusClient::~CESPMsgBusClient() {
  if (isSubscribed()) unsubscribe();
  endCurrentProcessor();
}

void CESPMsgBusClient::initialize(SYMI::TConfirmationTokenPtr token) {
  subscribe(kBusPriority);
  if (!startBehavior()) {
    token->confirmFatalError();
    return;
  }
  enableMsgType(MSBI::eMsgEbyRecalculateStitchData, true);
  enableMsgType(MSBI::eMsgEbyRecalculateStitchDataAbort, true);
  enableMsgType(MSBI::eMsgEbyRecalculateStitchDataResult, true);
}

void CESPMsgBusClient::onRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& msg) {
  for (const MSBI::CRecalculationItem& item : msg.getItems()) pending_.push_back(item);
  startFront();
}

void CESPMsgBusClient::onRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& msg) {
  finishRequest(msg.getRequestId());
}

void CESPMsgBusClient::onRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg) {
  finishRequest(msg.getRequestId());
}

void CESPMsgBusClient::finishRequest(std::int32_t requestId) {
  if (!current_.isNull() && current_->getRequestId() == requestId) endCurrentProcessor();
  // Removes one entry only: if an id was queued twice, the second stays and is served later.
  for (auto it = pending_.begin(); it != pending_.end(); ++it) {
    if (it->requestId == requestId) {
      pending_.erase(it);
      break;
    }
  }
  startFront();
}

void CESPMsgBusClient::startRequest(const MSBI::CRecalculationItem& request) {
  // The served request is still at the front of the queue, so without this check each new message
  // would start it again.
  if (!current_.isNull()) return;
  // The factor is the reciprocal: 2 gives 0.5, and 0 gives 1 instead of a division by zero.
  const float divisor = request.first[1];
  const float lengthFactor = divisor == 0.0f ? 1.0f : 1.0f / divisor;
  current_ = new CEmbroideryStitchProcessor(request.requestId, request.stitchData, request.second[0],
                                            request.second[1], lengthFactor, request.first[0]);
  current_->start();
}

void CESPMsgBusClient::startFront() {
  if (!pending_.empty()) startRequest(pending_.front());
}

void CESPMsgBusClient::endCurrentProcessor() {
  if (current_.isNull()) return;
  current_->requestStop();
  std::uint32_t waitedMs = 0;
  while (current_->getState() != CEmbroideryStitchProcessor::eFinished) {
    oxf::clock::sleepMs(kStopPollMs);
    waitedMs += kStopPollMs;
    // The equality holds once, after 100 steps of 10 ms. It needs a poll step that divides 1000;
    // steps of 30 would go from 990 to 1020 and never trace.
    if (waitedMs == kLongWaitMs) {
      traceLine(TCSI::eTraceWarning, "Waiting for the stitch processor of request " +
                                         std::to_string(current_->getRequestId()) +
                                         " to stop for 1000 ms");
    }
  }
  current_ = TEmbroideryStitchProcessorPtr();
}

}  // namespace ESP
