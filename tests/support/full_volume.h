// Test support: the data root's volume fills up after a given number of
// bytes more (the file layer's write limit); the limit goes with the guard.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/os/host_files.h"

namespace vyxtest {

class CFullVolume {
 public:
  explicit CFullVolume(std::uint64_t bytesLeft = 0) { osl::setWriteLimit(bytesLeft); }
  ~CFullVolume() { osl::setWriteLimit(std::nullopt); }
  CFullVolume(const CFullVolume&) = delete;
  CFullVolume& operator=(const CFullVolume&) = delete;
};

}  // namespace vyxtest
