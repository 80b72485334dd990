// The embroidery stitch processor subsystem's bus client ("ESP"): takes the
// stitch-data recalculation requests from the message bus, queues them and
// serves them one at a time, each with an embroidery stitch processor on its
// task thread.
//
// A request stays queued while it is served; it leaves the queue when its
// result or an abort for its id arrives. The processor's own result message
// therefore ends its request and starts the next one. A result or abort for
// a request that waits in the queue removes it and leaves the one being
// served alone. Progress messages are not enabled here: they go to the
// requester only.
//
// Ending the request being served stops its processor and blocks this
// client's thread, in steps of 10 ms, until the processor has finished (a
// processor just started may not have begun yet: it is waited for too, as
// it must not be ended under its own thread). A wait of a second or more is
// traced once at level 3.
//
// Threads: made on the manager's working thread, where every accepted bus
// message is handled in arrival order. Only one processor exists at a time,
// which the path calculation module needs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>

#include "core/msbi/msg_bus_client.h"
#include "core/msbi/msg_types.h"
#include "designs/esp/embroidery_stitch_processor.h"
#include "system/symi/sub_system_mgr.h"

namespace ESP {

class CESPMsgBusClient final : public MSBI::CMsgBusClient {
 public:
  static constexpr std::int32_t kBusPriority = 1;
  // The step of the wait for a processor to finish.
  static constexpr std::uint32_t kStopPollMs = 10;

  explicit CESPMsgBusClient(oxf::OMThread* thread);
  // Ends the request being served, leaves the bus when still subscribed.
  ~CESPMsgBusClient() override;

  const char* getHandlerName() const override { return "ESP"; }

  // Subscribes with priority 1 and starts the statechart; then enables the
  // types 3, 6 and 4 and releases the token, or, when the start fails,
  // confirms a fatal error on it.
  void initialize(SYMI::TConfirmationTokenPtr token);

  // Queues every request of the message, in order, and serves the front.
  void onRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& msg);
  // Both end the request of the message's id.
  void onRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& msg);
  void onRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg);

  void onMsgEbyRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& msg) override {
    onRecalculateStitchData(msg);
  }
  void onMsgEbyRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& msg) override {
    onRecalculateStitchDataAbort(msg);
  }
  void onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg) override {
    onRecalculateStitchDataResult(msg);
  }

  // Ends the request of that id: stops its processor when it is served,
  // takes it out of the queue and starts the next.
  void finishRequest(std::int32_t requestId);
  // Serves the request unless one is served already.
  void startRequest(const MSBI::CRecalculationItem& request);

  std::size_t getPendingCount() const noexcept { return pending_.size(); }
  // The request id being served, or 0.
  std::int32_t getServedRequestId() const noexcept {
    return current_.isNull() ? 0 : current_->getRequestId();
  }

 private:
  using TLeafState = SYM::TLeaf<CESPMsgBusClient>;

  oxf::TakeEventStatus inListening(oxf::OMEvent& ev) { return onListening(ev); }
  void startFront();
  void endCurrentProcessor();

  TEmbroideryStitchProcessorPtr current_;
  std::list<MSBI::CRecalculationItem> pending_;

  oxf::OMComponentState rootState_{*this, "CESPMsgBusClient"};
  TLeafState listening_{*this, "Listening", rootState_, &CESPMsgBusClient::inListening};
};

}  // namespace ESP
