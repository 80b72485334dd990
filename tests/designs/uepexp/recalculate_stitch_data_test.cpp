// A design's recalculation client: request ids, what it sends for a walk of
// a design's stitches, its handling of progress and results of its own
// request only, stops, the combined design's pending batch request, and its
// release.
#include "designs/uepexp/recalculate_stitch_data.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msgi/channel_fixture.h"
#include "designs/esp/recalculation_bus.h"
#include "designs/uepexp/design_builder.h"
#include "core/msb/msb_trace.h"
#include "designs/uepexp/stitch_iterator.h"

namespace recalculate_stitch_data_test {
namespace {

using Lines = std::vector<std::string>;
using UEPExp::CUepRecalculateStitchData;
using vyxtest::SStitchRecord;

// What the caller hears; on success it takes the result and notes its size.
class CProgressLog final : public UEPI::IUepProgressCB {
 public:
  explicit CProgressLog(CUepRecalculateStitchData** client = nullptr) : client_(client) {}
  void onProgress(std::int32_t percent) override { note("progress " + std::to_string(percent)); }
  void onFinished(bool success) override {
    if (!success) {
      if (onStopped) onStopped();
      note("finished false");
      return;
    }
    const MSBI::TEbyStitchDataPtr result = client_ != nullptr ? (*client_)->takeResult() : MSBI::TEbyStitchDataPtr();
    note("finished true " + (result.isNull() ? std::string("none") : std::to_string(result->getCount())));
  }
  Lines take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }
  // Called first in `onFinished`(false).
  std::function<void()> onStopped;

 private:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  CUepRecalculateStitchData** client_;
  std::mutex mutex_;
  Lines lines_;
};

class RecalculationClient : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    bus_.start();
    listener_.subscribe(0);
    designThread_ = &thread("UI", 16);
    UEPExp::detail::resetRequestIds();
    layer_ = vyxtest::makeLayer({{0, 0}, {10, 5}, {-20, 5, 1}});
    client_ = new CUepRecalculateStitchData(designThread_->getReactiveThread());
  }
  void TearDown() override {
    if (client_ != nullptr) client_->release();
    oxf::VirtualClock::drain();
    CUepRecalculateStitchData::setPendingBatchRequest(nullptr);
    listener_.unsubscribe();
    bus_.stop();
    ChannelRuntime::TearDown();
  }

  // Starts a request for the test layer's three entries.
  UEPI::IUepStopWorkCB* recalculate(CUepRecalculateStitchData& client, UEPI::IUepProgressCB* progress,
                                    UEPI::CRecalculationParameters parameters = {}, float scaleX = 2.0f,
                                    float scaleY = 3.0f) {
    UEPExp::CStitchIterator steps(layer_.get());
    UEPI::IUepStopWorkCB* const stop = client.recalculate(steps, scaleX, scaleY, parameters, progress);
    oxf::VirtualClock::drain();
    return stop;
  }
  void publish(MSBI::IMsg* msg) {
    ESP::sendOnBus(msg);
    oxf::VirtualClock::drain();
  }

  vyxtest::CMsgBusRuntime bus_;
  vyxtest::CRecalculationListener listener_;
  vyxtest::CRunner* designThread_ = nullptr;
  std::unique_ptr<UEPExp::CStopLayer> layer_;
  CUepRecalculateStitchData* client_ = nullptr;
  // The callers' callbacks outlive the client's release in TearDown.
  CProgressLog progress{&client_};
  CProgressLog second{&client_};
};

// --- requests

TEST_F(RecalculationClient, RequestIdsStartAtOneAndCountOverAllClients) {
  auto* other = new CUepRecalculateStitchData(designThread_->getReactiveThread());
  EXPECT_EQ(recalculate(*client_, &progress), client_);
  EXPECT_EQ(client_->getRequestId(), 1);
  recalculate(*other, &progress);
  EXPECT_EQ(other->getRequestId(), 2);
  recalculate(*client_, &progress);
  EXPECT_EQ(client_->getRequestId(), 3);
  EXPECT_EQ(listener_.take(), (Lines{"request 1", "request 2", "abort 1", "request 3"}));
  other->release();
}

TEST_F(RecalculationClient, ThreeEntriesGiveThreeRecordsAndTheScaleAndLengthPairs) {
  UEPI::CRecalculationParameters parameters;
  parameters.maximumLength = 6.5f;
  parameters.maximumLengthEnabled = 1;
  parameters.lengthDivisor = 2.0f;
  recalculate(*client_, &progress, parameters, 2.0f, 3.0f);
  std::vector<MSBI::CRecalculationItem> requests = listener_.takeRequests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(vyxtest::recordsOf(requests[0].stitchData),
            (std::vector<SStitchRecord>{{10, 5, 0}, {-30, 0, 1}, {0, 0, 3}}));
  EXPECT_EQ(requests[0].first[0], 6.5f);
  EXPECT_EQ(requests[0].first[1], 2.0f);
  EXPECT_EQ(requests[0].second[0], 2.0f);
  EXPECT_EQ(requests[0].second[1], 3.0f);

  parameters.maximumLengthEnabled = 0;
  recalculate(*client_, &progress, parameters);
  requests = listener_.takeRequests();
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].first[0], 0.0f) << "a maximum length not enabled is sent as 0";
  EXPECT_EQ(requests[0].first[1], 2.0f);
}

TEST_F(RecalculationClient, WithAPendingBatchRequestTheClientSendsNothingItself) {
  auto* other = new CUepRecalculateStitchData(designThread_->getReactiveThread());
  auto* batch = new MSBI::CMsgEbyRecalculateStitchData();
  CUepRecalculateStitchData::setPendingBatchRequest(batch);
  recalculate(*client_, &progress);
  recalculate(*other, &progress);
  CUepRecalculateStitchData::setPendingBatchRequest(nullptr);
  EXPECT_TRUE(listener_.take().empty());
  ASSERT_EQ(batch->getItems().size(), 2U);
  EXPECT_EQ(batch->getItems()[1].stitchData->getCount(), 3U);
  publish(batch);
  EXPECT_EQ(listener_.take(), Lines{"request 1 2"});
  other->release();
}

// --- progress and results

TEST_F(RecalculationClient, ProgressAndTheResultOfItsRequestReachTheCaller) {
  recalculate(*client_, &progress);
  publish(new MSBI::CMsgEbyRecalculateStitchDataProgress(1, 40));
  publish(new MSBI::CMsgEbyRecalculateStitchDataProgress(7, 50));
  MSBI::TEbyStitchDataPtr result(new MSBI::CEbyStitchData(5));
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(7, result));
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(1, result));
  EXPECT_EQ(progress.take(), (Lines{"progress 40", "finished true 5"}));
  EXPECT_EQ(client_->getRequestId(), 0);
  EXPECT_TRUE(client_->takeResult().isNull()) << "the result is given only during onFinished";
  publish(new MSBI::CMsgEbyRecalculateStitchDataProgress(1, 60));
  EXPECT_TRUE(progress.take().empty()) << "the request is over";
}

TEST_F(RecalculationClient, AResultWithoutStitchDataIsHandedOnLikeAnyOther) {
  recalculate(*client_, &progress);
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(1, {}));
  EXPECT_EQ(progress.take(), Lines{"finished true none"});
}

TEST_F(RecalculationClient, ASecondRecalculateAbortsTheFirstAndItsLateResultIsIgnored) {
  CProgressLog& first = progress;
  vyxtest::CLineCapture capture;
  MSB::traceSource().setLevel(TCSI::eTraceInfo);
  bool abortSentFirst = false;
  first.onStopped = [&] { abortSentFirst = capture.has(">>> sending: MsgEbyRecalculateStitchDataAbort  "); };
  recalculate(*client_, &first);
  recalculate(*client_, &second);
  MSB::traceSource().resetLevel();
  EXPECT_TRUE(abortSentFirst) << "the abort is sent before the caller hears of the stop";
  EXPECT_EQ(listener_.take(), (Lines{"request 1", "abort 1", "request 2"}));
  EXPECT_EQ(first.take(), Lines{"finished false"});
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(1, MSBI::TEbyStitchDataPtr(new MSBI::CEbyStitchData(4))));
  EXPECT_TRUE(first.take().empty());
  EXPECT_TRUE(second.take().empty());
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(2, MSBI::TEbyStitchDataPtr(new MSBI::CEbyStitchData(6))));
  EXPECT_EQ(second.take(), Lines{"finished true 6"});
}

// --- stop and release

TEST_F(RecalculationClient, ASecondStopDoesNothing) {
  UEPI::IUepStopWorkCB* const stop = recalculate(*client_, &progress);
  stop->stopWork();
  stop->stopWork();
  oxf::VirtualClock::drain();
  EXPECT_EQ(listener_.take(), (Lines{"request 1", "abort 1"}));
  EXPECT_EQ(progress.take(), Lines{"finished false"});
  EXPECT_EQ(client_->getRequestId(), 0);
}

TEST_F(RecalculationClient, AClientNeverStartedIsDeletedAtOnce) {
  client_->release();
  client_ = nullptr;
  oxf::VirtualClock::drain();
  EXPECT_TRUE(listener_.take().empty());
}

TEST_F(RecalculationClient, AStartedClientIsReleasedWithItsRequestStoppedAndLeavesTheBus) {
  recalculate(*client_, &progress);
  EXPECT_TRUE(client_->isSubscribed());
  client_->release();
  // From here on the client may be gone: its thread deletes it (the leak
  // check after the test sees that it went). Its request was stopped: the
  // late result below does not reach the caller.
  client_ = nullptr;
  publish(new MSBI::CMsgEbyRecalculateStitchDataResult(1, {}));
  EXPECT_EQ(listener_.take(), (Lines{"request 1", "abort 1", "result 1 none"}));
  EXPECT_EQ(progress.take(), Lines{"finished false"});
}

}  // namespace
}  // namespace recalculate_stitch_data_test
