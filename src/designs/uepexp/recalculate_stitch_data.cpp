/*
 * Sends the steps of a design over the message bus for recalculation and reports the outcome
 * through a progress callback. A client has one request running at a time, known by a non-zero id:
 * starting another aborts the old one, and answers with a different id are dropped. The lock
 * guards the callback and the result, while the id is atomic because acceptMsg reads it without
 * the lock. A client that was started is deleted by handling its own release event.
 */
#include "designs/uepexp/recalculate_stitch_data.h"

#include "core/msbi/msg_bus_mgr.h"
#include "designs/uepexp/uepexp_trace.h"
#include "system/tcsi/assertion.h"

namespace UEPExp {
namespace {

constexpr const char* kSource = "uepexp/defaultconfig/cueprecalculatestitchdata";

// The release of a started client, handled after what was queued before.
constexpr oxf::OMEventId evUepReleased_id = 0x5E01;
class evUepReleased final : public oxf::OMEvent {
 public:
  evUepReleased() : OMEvent(evUepReleased_id) {}
};

// Starts at 1, as an id of 0 means that no request is running.
std::atomic<std::int32_t> gNextRequestId{1};
// While set, the requests of all clients are appended here instead of being sent; nothing in these
// methods sends or deletes the batch.
std::atomic<MSBI::CMsgEbyRecalculateStitchData*> gPendingBatch{nullptr};

void sendOnBus(MSBI::IMsg* msg) { MSBI::sendOnBus(msg, traceSource()); }

}  // namespace

namespace detail {
void resetRequestIds() noexcept { gNextRequestId.store(1); }
}  // namespace detail

void CUepRecalculateStitchData::setPendingBatchRequest(MSBI::CMsgEbyRecalculateStitchData* request) noexcept {
  gPendingBatch.store(request);
}

MSBI::CMsgEbyRecalculateStitchData* CUepRecalculateStitchData::getPendingBatchRequest() noexcept {
  return gPendingBatch.load();
}

CUepRecalculateStitchData::CUepRecalculateStitchData(oxf::OMThread* thread) : CMsgBusClient(thread) {}

CUepRecalculateStitchData::~CUepRecalculateStitchData() {
  if (isSubscribed()) unsubscribe();
}

void CUepRecalculateStitchData::start() {
  enableMsgType(MSBI::eMsgEbyRecalculateStitchDataResult, true);
  enableMsgType(MSBI::eMsgEbyRecalculateStitchDataProgress, true);
  TCSI::assertThat(startBehavior(), kSource);
  started_.store(true);
  // Comes last, when the message types are enabled and the behaviour runs, so that no message
  // arrives before it can be handled.
  subscribe(kBusPriority);
}

UEPI::IUepStopWorkCB* CUepRecalculateStitchData::recalculate(UEPI::IStitchIterator& steps, float scaleX,
                                                             float scaleY,
                                                             const UEPI::CRecalculationParameters& parameters,
                                                             UEPI::IUepProgressCB* progress) {
  std::lock_guard guard(lock_);
  result_ = MSBI::TEbyStitchDataPtr();
  if (!isBehaviorStarted()) start();
  // Takes lock_ again on the same thread, so the lock has to allow that. It runs before the new
  // callback and id are stored; otherwise the new callback would be told that its work was
  // stopped.
  stopWork();
  const std::int32_t requestId = gNextRequestId.fetch_add(1);
  progress_ = progress;
  requestId_.store(requestId);

  const std::int32_t count = steps.getCount();
  MSBI::TEbyStitchDataPtr data(new MSBI::CEbyStitchData(count > 0 ? static_cast<std::size_t>(count) : 0));
  steps.reset();
  std::int8_t dx = 0;
  std::int8_t dy = 0;
  std::int32_t code = 0;
  for (std::size_t i = 0; steps.nextStep(dx, dy, code); ++i) {
    data->setRecord(i, dx, dy, static_cast<std::uint8_t>(code));
  }
  // A length of 0 in the request stands for a limit that is switched off.
  const float maximumLength = parameters.maximumLengthEnabled != 0 ? parameters.maximumLength : 0.0f;

  if (MSBI::CMsgEbyRecalculateStitchData* batch = gPendingBatch.load()) {
    batch->append(requestId, data, scaleX, scaleY, maximumLength, parameters.lengthDivisor);
  } else {
    sendOnBus(new MSBI::CMsgEbyRecalculateStitchData(requestId, data, scaleX, scaleY, maximumLength,
                                                parameters.lengthDivisor));
  }
  return this;
}

void CUepRecalculateStitchData::stopWork() {
  std::lock_guard guard(lock_);
  const std::int32_t requestId = requestId_.load();
  if (requestId == 0) return;
  sendOnBus(new MSBI::CMsgEbyRecalculateStitchDataAbort(requestId));
  // The callback is saved and the request ended before the call, so a callback that starts a new
  // recalculation finds nothing to abort, and its request is not wiped afterwards.
  UEPI::IUepProgressCB* const progress = progress_;
  endRequest();
  if (progress != nullptr) progress->onFinished(false);
}

void CUepRecalculateStitchData::endRequest() {
  progress_ = nullptr;
  result_ = MSBI::TEbyStitchDataPtr();
  requestId_.store(0);
}

MSBI::TEbyStitchDataPtr CUepRecalculateStitchData::takeResult() {
  std::lock_guard guard(lock_);
  MSBI::TEbyStitchDataPtr result = result_;
  result_ = MSBI::TEbyStitchDataPtr();
  return result;
}

void CUepRecalculateStitchData::release() {
  if (!started_.load()) {
    delete this;
    return;
  }
  stopWork();
  started_.store(false);
  unsubscribe();
  auto* released = new evUepReleased();
  // After a successful send the object may already be deleted, so nothing may touch it from here
  // on.
  if (send(released)) return;
  delete released;
  TCSI::assertionFailed(kSource, __LINE__);
}

// Filters without the lock. The request can still end before the message is handled, which is why
// the handlers compare the id again.
bool CUepRecalculateStitchData::acceptMsg(const MSBI::IMsg& msg) const {
  const std::int32_t running = requestId_.load();
  if (running == 0) return false;
  switch (msg.getTypeId()) {
    case MSBI::eMsgEbyRecalculateStitchDataResult:
      return static_cast<const MSBI::CMsgEbyRecalculateStitchDataResult&>(msg).getRequestId() == running;
    case MSBI::eMsgEbyRecalculateStitchDataProgress:
      return static_cast<const MSBI::CMsgEbyRecalculateStitchDataProgress&>(msg).getRequestId() == running;
    default:
      return false;
  }
}

void CUepRecalculateStitchData::onRecalculateStitchDataProgress(
    MSBI::CMsgEbyRecalculateStitchDataProgress& msg) {
  std::lock_guard guard(lock_);
  if (msg.getRequestId() != requestId_.load() || progress_ == nullptr) return;
  progress_->onProgress(msg.getProgress());
}

void CUepRecalculateStitchData::onRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg) {
  std::lock_guard guard(lock_);
  if (msg.getRequestId() != requestId_.load()) return;
  result_ = msg.getStitchData();
  UEPI::IUepProgressCB* const progress = progress_;
  progress_ = nullptr;
  requestId_.store(0);
  // takeResult has to be called from within this callback, as the result is dropped right after
  // it. The id is already 0, so a new request started here aborts nothing.
  if (progress != nullptr) progress->onFinished(true);
  result_ = MSBI::TEbyStitchDataPtr();
}

oxf::TakeEventStatus CUepRecalculateStitchData::inListening(oxf::OMEvent& ev) {
  if (ev.getId() == evUepReleased_id) {
    setDeleteAfterEnd(true);
    endBehavior();
    return oxf::eEventConsumed;
  }
  return onListening(ev);
}

}  // namespace UEPExp
