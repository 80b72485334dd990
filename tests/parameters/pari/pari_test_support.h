// Test support of the parameter tests: parameters made in one line, and the
// channel runtime with the cache of last published values emptied before and
// after each test.
#pragma once

#include <cstdint>

#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"

namespace paritest {

// A parameter of the id whose `DEFAULT` holds the long value.
inline PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}

class ParameterChannels : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
  }
  void TearDown() override {
    PARI::detail::forgetLastParameterValues();
    ChannelRuntime::TearDown();
  }
};

}  // namespace paritest
