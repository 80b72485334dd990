// A design's client of the stitch-data recalculation service: it turns the
// design's stitches into stitch data, sends the request on the message bus
// (alone, or appended to the combined design's pending batch request),
// passes the progress of its request on to the caller, hands the result
// over when it arrives, and stops a request that is running.
//
// The caller hears, through its progress callback, `onProgress` for each
// progress message of its request and then exactly one `onFinished`: true
// when the result arrived (`takeResult` gives it during that call, and only
// then), false when the request was stopped. A new `recalculate` stops the
// request still running first. Request ids come from one process-wide
// counter, from 1 on; messages of other ids are not taken, and those
// queued before a stop are ignored.
//
// Threads: `recalculate`, `stopWork` and `release` are called on the
// caller's thread; accepted bus messages are handled, with every progress
// callback, on the client's own thread (the design's recalculation thread).
// The request id, the callback and the result are used under one
// re-entrant lock, so a handler never calls a callback that a stop has just
// dropped, and a callback may call the client back.
//
// Life: a design makes its client on first use and gives it up with
// `release`. A client never started is deleted at once; a started one
// leaves the bus and is deleted on its own thread once the events queued
// before the release are handled.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/msbi/eby_stitch_data.h"
#include "core/msbi/msg_bus_client.h"
#include "core/msbi/msg_types.h"
#include "designs/uepi/design.h"

namespace UEPExp {

class CUepRecalculateStitchData final : public MSBI::CMsgBusClient, public UEPI::IUepStopWorkCB {
 public:
  static constexpr std::int32_t kBusPriority = 1;

  // Bound to the design's recalculation thread; not subscribed, not started.
  explicit CUepRecalculateStitchData(oxf::OMThread* thread);
  ~CUepRecalculateStitchData() override;

  const char* getHandlerName() const override { return "CUepRecalculateStitchData"; }

  // Starts a request for the stitches the iterator walks (a request still
  // running is stopped first); answers the client as the request's stop.
  UEPI::IUepStopWorkCB* recalculate(UEPI::IStitchIterator& steps, float scaleX, float scaleY,
                                    const UEPI::CRecalculationParameters& parameters,
                                    UEPI::IUepProgressCB* progress);
  // Ends the running request, if any: abort on the bus, `onFinished`(false).
  void stopWork() override;
  // The result of the finished request, leaving none.
  MSBI::TEbyStitchDataPtr takeResult();
  // The design gives the client up (see the header comment).
  void release();

  // Only progress and results of the running request.
  bool acceptMsg(const MSBI::IMsg& msg) const override;
  // On the client's thread: the caller hears the progress of its request.
  void onRecalculateStitchDataProgress(MSBI::CMsgEbyRecalculateStitchDataProgress& msg);
  // On the client's thread: the result of the running request ends it with
  // `onFinished`(true); results of other ids are ignored.
  void onRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg);

  void onMsgEbyRecalculateStitchDataProgress(MSBI::CMsgEbyRecalculateStitchDataProgress& msg) override {
    onRecalculateStitchDataProgress(msg);
  }
  void onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg) override {
    onRecalculateStitchDataResult(msg);
  }

  bool isStarted() const noexcept { return started_.load(); }
  // The running request's id, or 0.
  std::int32_t getRequestId() const noexcept { return requestId_.load(); }

  // The request message that a combined design holds open while it starts
  // the recalculation of all its designs; requests go into it instead of
  // onto the bus. Not owned; none to close it.
  static void setPendingBatchRequest(MSBI::CMsgEbyRecalculateStitchData* request) noexcept;
  static MSBI::CMsgEbyRecalculateStitchData* getPendingBatchRequest() noexcept;

 private:
  using TLeafState = SYM::TLeaf<CUepRecalculateStitchData>;

  oxf::TakeEventStatus inListening(oxf::OMEvent& ev);
  void start();
  // Under the lock: forgets the request, the callback and the result.
  void endRequest();

  mutable std::recursive_mutex lock_;
  std::atomic<bool> started_{false};
  MSBI::TEbyStitchDataPtr result_;
  std::atomic<std::int32_t> requestId_{0};
  UEPI::IUepProgressCB* progress_ = nullptr;

  oxf::OMComponentState rootState_{*this, "CUepRecalculateStitchData"};
  TLeafState listening_{*this, "Listening", rootState_, &CUepRecalculateStitchData::inListening};
};

namespace detail {
// Starts the process-wide request ids at 1 again (tests).
void resetRequestIds() noexcept;
}  // namespace detail

}  // namespace UEPExp
