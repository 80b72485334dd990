// Test support: a file writer that keeps what is written in a string, for
// the pictures a combined design exports.
#pragma once

#include <cstdint>
#include <string>

#include "storage/fsai/file_access.h"

namespace vyxtest {

class CStringWriter final : public FSAI::IWriter {
 public:
  std::int32_t tell() override { return static_cast<std::int32_t>(text.size()); }
  bool isOk() const override { return ok; }
  bool seek(std::int32_t, std::int32_t) override { return false; }
  std::int32_t write(const void* data, std::int32_t count) override {
    text.append(static_cast<const char*>(data), static_cast<std::size_t>(count));
    return count;
  }

  std::string text;
  bool ok = true;
};

}  // namespace vyxtest
