// Test support for the stitch-data recalculation service: the message bus
// on virtual time with a listener that notes what the service publishes,
// stitch data made from records, and the trace source "ESP" at level 4.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/msbi/eby_stitch_data.h"
#include "core/msbi/msg_types.h"
#include "designs/esp/esp_statics.h"
#include "designs/esp/recording_provider.h"
#include "support/msg_bus_runtime.h"

namespace vyxtest {

// Notes "progress <id> <percent>", "result <id> <records>" or "result <id>
// none", "abort <id>" and "request <id>..." on the bus's thread, and keeps
// the stitch data of the results.
class CRecalculationListener final : public MSBI::CMsgHandler {
 public:
  CRecalculationListener() {
    enableMsgType(MSBI::eMsgEbyRecalculateStitchData, true);
    enableMsgType(MSBI::eMsgEbyRecalculateStitchDataResult, true);
    enableMsgType(MSBI::eMsgEbyRecalculateStitchDataProgress, true);
    enableMsgType(MSBI::eMsgEbyRecalculateStitchDataAbort, true);
  }
  ~CRecalculationListener() override {
    if (isSubscribed()) unsubscribe();
  }
  const char* getHandlerName() const override { return "recalculation listener"; }
  void handleMsg(MSBI::IMsg& msg) override { msg.dispatchTo(*this); }

  void onMsgEbyRecalculateStitchData(MSBI::CMsgEbyRecalculateStitchData& msg) override {
    std::string line = "request";
    for (const MSBI::CRecalculationItem& item : msg.getItems()) {
      line += " " + std::to_string(item.requestId);
    }
    note(line);
    std::lock_guard lock(mutex_);
    for (const MSBI::CRecalculationItem& item : msg.getItems()) requests_.push_back(item);
  }
  void onMsgEbyRecalculateStitchDataProgress(MSBI::CMsgEbyRecalculateStitchDataProgress& msg) override {
    note("progress " + std::to_string(msg.getRequestId()) + " " + std::to_string(msg.getProgress()));
  }
  void onMsgEbyRecalculateStitchDataResult(MSBI::CMsgEbyRecalculateStitchDataResult& msg) override {
    const MSBI::TEbyStitchDataPtr& data = msg.getStitchData();
    note("result " + std::to_string(msg.getRequestId()) + " " +
         (data.isNull() ? std::string("none") : std::to_string(data->getCount())));
    std::lock_guard lock(mutex_);
    results_.push_back(data);
  }
  void onMsgEbyRecalculateStitchDataAbort(MSBI::CMsgEbyRecalculateStitchDataAbort& msg) override {
    note("abort " + std::to_string(msg.getRequestId()));
  }

  std::vector<std::string> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(lines_, {});
  }
  std::vector<MSBI::TEbyStitchDataPtr> takeResults() {
    std::lock_guard lock(mutex_);
    return std::exchange(results_, {});
  }
  std::vector<MSBI::CRecalculationItem> takeRequests() {
    std::lock_guard lock(mutex_);
    return std::exchange(requests_, {});
  }

 private:
  void note(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
  }
  std::mutex mutex_;
  std::vector<std::string> lines_;
  std::vector<MSBI::TEbyStitchDataPtr> results_;
  std::vector<MSBI::CRecalculationItem> requests_;
};

inline MSBI::TEbyStitchDataPtr makeStitchData(const std::vector<SStitchRecord>& records) {
  MSBI::TEbyStitchDataPtr data(new MSBI::CEbyStitchData());
  for (const SStitchRecord& r : records) {
    data->append(static_cast<std::int8_t>(r.dx), static_cast<std::int8_t>(r.dy),
                 static_cast<std::uint8_t>(r.type));
  }
  return data;
}

inline std::vector<SStitchRecord> recordsOf(const MSBI::TEbyStitchDataPtr& data) {
  std::vector<SStitchRecord> records;
  if (data.isNull()) return records;
  for (std::size_t i = 0; i < data->getCount(); ++i) {
    std::int8_t dx = 0;
    std::int8_t dy = 0;
    std::uint8_t type = 0;
    data->getRecord(i, dx, dy, type);
    records.push_back({dx, dy, type});
  }
  return records;
}

// `n` running stitches of 2 mm along X, then the end record.
inline std::vector<SStitchRecord> runningStitches(int n) {
  std::vector<SStitchRecord> records(static_cast<std::size_t>(n), SStitchRecord{20, 0, 0});
  records.push_back({0, 0, 3});
  return records;
}

// The trace source "ESP" at level 4 while it lives.
class CEspInfoTrace {
 public:
  CEspInfoTrace() { ESP::traceSource().setLevel(TCSI::eTraceInfo); }
  ~CEspInfoTrace() { ESP::traceSource().resetLevel(); }
  CEspInfoTrace(const CEspInfoTrace&) = delete;
  CEspInfoTrace& operator=(const CEspInfoTrace&) = delete;
};

}  // namespace vyxtest
