// Test support: a bus transfer's callback that counts what it is told.
#pragma once

#include <cstdint>

#include "io/iopi/io_point_kinds.h"

namespace vyxtest {

class CCountingStreamerCB final : public IOPI::IStreamerClientCB {
 public:
  void onError(std::int32_t) override { ++errors; }
  void onReadDone() override { ++reads; }
  void onWriteDone() override { ++writes; }
  int errors = 0;
  int reads = 0;
  int writes = 0;
};

}  // namespace vyxtest
