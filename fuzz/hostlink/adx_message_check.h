// What the data exchange's fuzz targets ask of every message the machine
// builds: a name and a tag block of whole tags (key and value), every
// length inside the message; otherwise the target aborts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hostlink/adx/adx_message.h"

namespace vyxfuzz {

inline void checkTags(std::string_view block) {
  while (!block.empty()) {
    if (block.size() < 4) std::abort();
    const std::uint32_t k = ADX::decodeUInt32(block.data());
    if (block.size() < 8 + static_cast<std::size_t>(k)) std::abort();
    const std::uint32_t v = ADX::decodeUInt32(block.data() + 4 + k);
    if (block.size() < 8 + static_cast<std::size_t>(k) + v) std::abort();
    block.remove_prefix(8 + k + v);
  }
}

inline void checkMessage(std::string_view message) {
  if (message.size() < 8) std::abort();
  const std::uint32_t n = ADX::decodeUInt32(message.data());
  if (message.size() < 8 + static_cast<std::size_t>(n)) std::abort();
  const std::uint32_t m = ADX::decodeUInt32(message.data() + 4 + n);
  if (message.size() != 8 + static_cast<std::size_t>(n) + m) std::abort();
  checkTags(message.substr(8 + n));
}

}  // namespace vyxfuzz
