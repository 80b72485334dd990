// Test support for the pool tests: records the low and empty reports of the
// fixed pools while it lives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/mmu/bad_alloc.h"

namespace vyxtest {

// The name is copied into a string, so a report stays valid after the pool it came from is gone.
struct CPoolReport {
  std::string pool;
  std::int32_t freeCount;
  friend bool operator==(const CPoolReport&, const CPoolReport&) = default;
};

class CPoolReportRecorder {
 public:
  // The setters return the callbacks they replace; these are kept so that the destructor can put
  // them back.
  CPoolReportRecorder()
      : previousLow_(MMU::CBadAlloc::setMemoryPoolLowCallback(&onLow)),
        previousEmpty_(MMU::CBadAlloc::setMemoryPoolEmptyCallback(&onEmpty)) {
    current() = this;
  }
  ~CPoolReportRecorder() {
    MMU::CBadAlloc::setMemoryPoolLowCallback(previousLow_);
    MMU::CBadAlloc::setMemoryPoolEmptyCallback(previousEmpty_);
    current() = nullptr;
  }
  // A copy would restore the previous callbacks a second time and leave current() wrong for the
  // recorder still alive.
  CPoolReportRecorder(const CPoolReportRecorder&) = delete;
  CPoolReportRecorder& operator=(const CPoolReportRecorder&) = delete;

  std::vector<CPoolReport> low;
  std::vector<CPoolReport> empty;

 private:
  // The callbacks are plain functions without a context argument, so they find the recorder
  // through this one static pointer. Hence just one recorder may live at a time.
  static CPoolReportRecorder*& current() {
    static CPoolReportRecorder* recorder = nullptr;
    return recorder;
  }
  static void onLow(const char* pool, std::int32_t freeCount) {
    current()->low.push_back({pool, freeCount});
  }
  static void onEmpty(const char* pool, std::int32_t second) {
    current()->empty.push_back({pool, second});
  }

  MMU::CBadAlloc::TMemoryPoolLowCallback previousLow_;
  MMU::CBadAlloc::TMemoryPoolEmptyCallback previousEmpty_;
};

}  // namespace vyxtest
