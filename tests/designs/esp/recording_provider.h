// Test support: a stitch-record provider for the path calculation module
// that feeds given records the way the embroidery stitch processor does and
// records every record the module writes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "designs/esp/esp_data_provider.h"

namespace vyxtest {

// An input record as stitch data holds it: move in 0.1 mm and record type
// (0 stitch, 1 jump, 2 colour change, 3 end, 4 stop, 5 to 8 other kinds).
struct SStitchRecord {
  int dx = 0;
  int dy = 0;
  int type = 0;
  friend bool operator==(const SStitchRecord&, const SStitchRecord&) = default;
};

// An output record as the module wrote it (the move before any cut to a byte).
struct SWrittenRecord {
  int dx = 0;
  int dy = 0;
  int code = 0;
  friend bool operator==(const SWrittenRecord&, const SWrittenRecord&) = default;
};

class CRecordingProvider final : public ESP::IEspDataProvider {
 public:
  CRecordingProvider() = default;
  explicit CRecordingProvider(std::vector<SStitchRecord> input) : input_(std::move(input)) {}

  // Types map to codes as the processor maps them.
  bool getNextStitch(int& dx, int& dy, int codes[5]) override {
    if (next_ >= input_.size()) {
      codes[0] = 3;
      return false;
    }
    const SStitchRecord& r = input_[next_++];
    dx = static_cast<std::int8_t>(r.dx);
    dy = static_cast<std::int8_t>(r.dy);
    ESP::recordCodes(r.type, jumpAfterStop_, codes);
    return true;
  }

  void addStitch(const int& dx, const int& dy, const int& code) override { output.push_back({dx, dy, code}); }

  std::vector<SWrittenRecord> output;

 private:
  std::vector<SStitchRecord> input_;
  std::size_t next_ = 0;
  bool jumpAfterStop_ = false;
};

}  // namespace vyxtest
