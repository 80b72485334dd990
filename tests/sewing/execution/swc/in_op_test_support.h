// Test support for the in-operations over mocks of the central controller
// and the sewing processor: the processor's control links and state outputs
// are a table the test fills (a fetch answers the parameter of the id and
// pattern asked, or none), every control-link write and every rewind is
// kept in order, and a real combination starter, whose "SWC" thread never
// runs, rewinds through the processor.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "sewing/controller/swc/swc_combination_starter.h"
#include "sewing/controller/swc/swc_statechart_test_support.h"

namespace swctest {

// One control-link write: the parameter's id and value (as a number; bools
// 1 and 0), the pattern of its scope (-2: no scope) and the flags.
struct SWrite {
  std::int32_t id = 0;
  bool hasValue = false;
  double value = 0.0;
  std::int32_t pattern = -2;
  bool reprocess = false;
  bool propagate = false;
  bool force = false;
  std::int32_t layer = -1;
};

// A parameter of the id with the value, as a change brings it.
inline PARI::TParameterConstPtr valueOf(std::int32_t id, PARI::CVariant* value) {
  return PARI::TParameterConstPtr(new PARI::CParameter(id, value));
}
inline PARI::TParameterConstPtr floatValue(std::int32_t id, float value) {
  return valueOf(id, new PARI::CVariant(value));
}
inline PARI::TParameterConstPtr longValue(std::int32_t id, std::int32_t value) {
  return valueOf(id, new PARI::CVariant(value));
}
inline PARI::TParameterConstPtr boolValue(std::int32_t id, bool value) {
  return valueOf(id, new PARI::CVariant(value));
}

class InOperationBench : public SwcStatechart {
 protected:
  InOperationBench() {
    ON_CALL(controller, getItsCSwcCombinationStarter()).WillByDefault(::testing::Return(&starter));
  }

  void SetUp() override {
    SwcStatechart::SetUp();
    ASSERT_TRUE(starter.startBehavior());
    using ::testing::_;
    ON_CALL(processor, getParameter(_, _, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t pattern, std::int32_t, std::int32_t, bool) {
          const auto found = links.find({id, pattern});
          return found == links.end() ? PARI::TParameterConstPtr() : PARI::TParameterConstPtr(found->second);
        });
    ON_CALL(processor, getStateOutputParameter(_, _, _, _))
        .WillByDefault([this](std::int32_t id, std::int32_t, std::int32_t, std::int32_t) {
          const auto found = outputs.find(id);
          return found == outputs.end() ? PARI::TParameterPtr() : found->second;
        });
    ON_CALL(processor, setControlLinkValue(_, _, _, _, _, _))
        .WillByDefault([this](const PARI::TParameterPtr& parameter, const USPI::CElementScope* scope,
                              bool reprocess, bool propagate, bool force, std::int32_t layer) {
          SWrite write{parameter->getId(), SWC::hasValue(parameter), 0.0, -2, reprocess, propagate, force, layer};
          if (write.hasValue) write.value = parameter->getValue(PARI::TEMP, true)->getFloat();
          if (scope != nullptr) write.pattern = scope->itsPatternIndex;
          writes.push_back(write);
          return accepts;
        });
    ON_CALL(processor, rewind(_, _, _, _))
        .WillByDefault([this](std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag) {
          rewinds.push_back(rewindText(pattern, segment, action, flag));
          return true;
        });
  }

  // The processor's control link of the id (of the pattern, or of the
  // current element for -1), with a value and limits, or without value.
  PARI::TParameterPtr link(std::int32_t id, PARI::CVariant* value, std::int32_t pattern = -1,
                           PARI::CVariant* min = nullptr, PARI::CVariant* max = nullptr) {
    PARI::TParameterPtr parameter(new PARI::CParameter(id, value, min, max));
    links[{id, pattern}] = parameter;
    return parameter;
  }
  PARI::TParameterPtr floatLink(std::int32_t id, float value, std::int32_t pattern = -1) {
    return link(id, new PARI::CVariant(value), pattern);
  }
  PARI::TParameterPtr boolLink(std::int32_t id, bool value) { return link(id, new PARI::CVariant(value)); }
  PARI::TParameterPtr longLink(std::int32_t id, std::int32_t value) {
    return link(id, new PARI::CVariant(value));
  }
  void stateOutput(std::int32_t id, std::int32_t value) {
    outputs[id] = PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
  }
  // The parameter as if published last.
  static void publish(std::int32_t id, PARI::CVariant* value) {
    PARI::detail::rememberLastParameterValue(PARI::TParameterConstPtr(new PARI::CParameter(id, value)));
  }
  // The segment has that many elements of the pattern's that many segments.
  void countElements(std::int32_t patterns, std::int32_t segments, std::int32_t elements) {
    using ::testing::_;
    ON_CALL(processor, getCurrentChildCounts(_, _, _))
        .WillByDefault(::testing::DoAll(::testing::SetArgReferee<0>(patterns), ::testing::SetArgReferee<1>(segments),
                                        ::testing::SetArgReferee<2>(elements), ::testing::Return(true)));
  }
  static std::string rewindText(std::int32_t pattern, std::int32_t segment, std::int32_t action, bool flag) {
    return std::to_string(pattern) + " " + std::to_string(segment) + " " + std::to_string(action) +
           (flag ? " true" : " false");
  }
  // The writes of the id, in order.
  std::vector<SWrite> writesOf(std::int32_t id) const {
    std::vector<SWrite> out;
    for (const SWrite& write : writes) {
      if (write.id == id) out.push_back(write);
    }
    return out;
  }

  std::map<std::pair<std::int32_t, std::int32_t>, PARI::TParameterPtr> links;
  std::map<std::int32_t, PARI::TParameterPtr> outputs;
  std::vector<SWrite> writes;
  std::vector<std::string> rewinds;
  bool accepts = true;
  SWC::CSwcCombinationStarter starter{&controller, &swcThread};
};

}  // namespace swctest
