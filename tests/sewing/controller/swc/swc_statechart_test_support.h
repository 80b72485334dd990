// Test support for the sewing controller's statecharts over mocks of the
// central controller and the sewing processor: the "SWC" thread is never
// started, the test's own thread takes its place and hands its queued
// events over one by one, so a test sees what is still queued and what a
// call did within itself.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "parameters/pari/param_messages.h"
#include "parameters/pari/parameter.h"
#include "platform/oxf/om_thread.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "support/sewing_controller_mock.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace swctest {

// A parameter of the id with a long value, or without value.
inline PARI::TParameterPtr longParameter(std::int32_t id, std::int32_t value) {
  return PARI::TParameterPtr(new PARI::CParameter(id, new PARI::CVariant(value)));
}
inline PARI::TParameterPtr emptyParameter(std::int32_t id) {
  return PARI::TParameterPtr(new PARI::CParameter(id));
}

// What a published parameter carried: its id and its TEMP value as read
// with inheritance (`hasValue` false: none).
struct SPublished {
  std::int32_t id = 0;
  bool hasValue = false;
  bool value = false;
};

class SwcStatechart : public vyxtest::SystemRuntime {
 protected:
  void SetUp() override {
    SystemRuntime::SetUp();
    PARI::detail::forgetLastParameterValues();
    SWC::setUniversalSewingProcessor(&processor);
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    ON_CALL(controller, getItsIUniversalSewingProcessor()).WillByDefault(::testing::Return(&processor));
    ON_CALL(controller, publishParameter(::testing::_))
        .WillByDefault([this](const PARI::TParameterConstPtr& parameter) {
          SPublished published{parameter->getId(), SWC::hasValue(parameter), false};
          if (published.hasValue) published.value = parameter->getValue(PARI::TEMP, true)->getBool();
          this->published.push_back(published);
        });
  }
  void TearDown() override {
    SWC::traceSource().resetLevel();
    SWC::setUniversalSewingProcessor(nullptr);
    PARI::detail::forgetLastParameterValues();
    SystemRuntime::TearDown();
  }

  // Hands the next queued event to its statechart; false when none is queued.
  bool runOne() {
    oxf::OMEvent* ev = swcThread.takeEvent();
    if (ev == nullptr) return false;
    swcThread.dispatchEvent(ev);
    return true;
  }
  // Hands over every queued event, also those queued meanwhile; answers how
  // many.
  int runQueued() {
    int count = 0;
    while (runOne()) ++count;
    return count;
  }
  // The processor stands at the element.
  void standAt(std::int32_t pattern, std::int32_t segment, std::int32_t action) {
    ON_CALL(processor, getCurrentPosition(::testing::_, ::testing::_, ::testing::_))
        .WillByDefault(::testing::DoAll(::testing::SetArgReferee<0>(pattern),
                                        ::testing::SetArgReferee<1>(segment),
                                        ::testing::SetArgReferee<2>(action), ::testing::Return(1)));
  }
  // The combination has that many patterns.
  void havePatterns(std::int32_t count) {
    ON_CALL(processor, getCurrentChildCounts(::testing::_, ::testing::_, ::testing::_))
        .WillByDefault(::testing::DoAll(::testing::SetArgReferee<0>(count), ::testing::Return(true)));
  }

  vyxtest::CLineCapture lines;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;
  ::testing::NiceMock<vyxtest::CSewingControllerMock> controller;
  std::vector<SPublished> published;
  oxf::OMThread swcThread{"SWC"};
};

}  // namespace swctest
