// Test support for the design feed's speed planning: parameters published as
// the feed's reader sees them (a value, and limits), and the shaft's window
// data as a table of named windows.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "embroidery/emmcmd/emm_parameter_reader.h"
#include "maindrive/umsi/window_data.h"
#include "parameters/pari/param_ids.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "parameters/pari/variant.h"

namespace vyxtest::emmcmd {

// The id's last publication: the value (none: an empty one) between the
// limits (none: without that limit).
template <class V>
void publish(std::int32_t id, const V* value, const V* minimum = nullptr, const V* maximum = nullptr) {
  const auto variant = [](const V* v) { return v == nullptr ? nullptr : new PARI::CVariant(*v); };
  PARI::detail::rememberLastParameterValue(
      PARI::TParameterConstPtr(new PARI::CParameter(id, variant(value), variant(minimum), variant(maximum))));
}
template <class V>
void publish(std::int32_t id, V value) {
  publish<V>(id, &value);
}

// The speed limit's publication with its limits.
inline void publishSpeedLimits(std::int32_t minimum, std::int32_t maximum) {
  const std::int32_t value = maximum;
  publish<std::int32_t>(PARI::EBY_SPEED_LIMIT, &value, &minimum, &maximum);
}

// Forgets every published value before and after each test, and the
// reader's instance.
class PublishedParameters : public ::testing::Test {
 protected:
  void SetUp() override { PARI::detail::forgetLastParameterValues(); }
  void TearDown() override {
    PARI::detail::forgetLastParameterValues();
    EMMCmd::CEmmParameterReader::deleteInstance();
  }
};

// The registered window data: windows by name, with their bounds and width.
class CWindowTable final : public UMSI::IWindowData {
 public:
  struct SWindow {
    std::uint16_t start;
    std::uint16_t stop;
    std::uint16_t size;
  };
  bool getBounds(const std::string& name, std::uint16_t& start, std::uint16_t& stop) override {
    const auto found = windows.find(name);
    if (found == windows.end()) return false;
    start = found->second.start;
    stop = found->second.stop;
    return true;
  }
  std::uint16_t getSize(const std::string& name) override {
    const auto found = windows.find(name);
    return found == windows.end() ? kUnknownSize : found->second.size;
  }
  std::map<std::string, SWindow> windows;
};

}  // namespace vyxtest::emmcmd
