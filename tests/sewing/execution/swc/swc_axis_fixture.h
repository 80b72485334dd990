// Test support for the logical axes: the sewing controller's thread ("SWC")
// on which the axes are made and driven, an actuator thread on which
// recorders take what the axes send, the processor as a mock, the "SWC"
// trace at Info, and every class-wide value of the axes, every last state
// message and every last published parameter forgotten before and after
// each test.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "axes/ffxi/ffx_messages.h"
#include "axes/ffyi/ffy_messages.h"
#include "axes/nbci/nbc_messages.h"
#include "axes/npxi/npx_messages.h"
#include "axes/ufyi/ufy_messages.h"
#include "core/msgi/channel_fixture.h"
#include "parameters/pari/param_messages.h"
#include "regulator/asli/asl_messages.h"
#include "sewing/controller/swc/swc_helper.h"
#include "sewing/controller/swc/swc_trace.h"
#include "sewing/execution/swc/swc_axis_presser_foot_pressure.h"
#include "sewing/execution/swc/swc_logical_axis.h"
#include "support/string_log.h"
#include "support/system_runtime.h"
#include "support/universal_sewing_processor_mock.h"

namespace swcaxistest {

inline std::string num(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The needle-position actuator's state: 100 steps on each side of 0 over
// the given range in mm, at the position (steps) when given.
inline NPXI::CMsgNPXStateChanged* npxState(std::optional<std::int32_t> position, float minMm, float maxMm) {
  auto* state = new NPXI::CMsgNPXStateChanged();
  state->PositionSteps = position;
  state->MinSteps = -100;
  state->MaxSteps = 100;
  state->MinMm = minMm;
  state->MaxMm = maxMm;
  state->MappingStepOrg = 0;
  state->MappingMmOrg = 0.0F;
  return state;
}

// Notes every message of one class that reaches it in the log, as the text
// that `Describe` makes of it.
template <class TMsg, class TReceiver, std::string (*Describe)(TMsg&)>
class TRecorder final : public TReceiver {
 public:
  explicit TRecorder(vyxtest::CStringLog* log) : log_(log) {}
  void onMessage(TMsg& message) override { log_->add(Describe(message)); }

 private:
  vyxtest::CStringLog* log_;
};

template <class TMsg>
std::string describeFeed(TMsg& m) {
  return std::string(TMsg::kClassName) + " " + num(m.getFeedMm());
}
template <class TMsg>
std::string describeRange(TMsg& m) {
  return std::string(TMsg::kClassName) + " " + num(m.MaxTraversingRangeMmLowerBound) + " " +
         num(m.MaxTraversingRangeMmUpperBound) + " " + num(m.MaxStroke);
}
inline std::string describeNpxMove(NPXI::CMsgNPXMoveToPositionMm& m) {
  return "CMsgNPXMoveToPositionMm " + num(m.Mm) + " " + std::to_string(m.Behavior);
}
inline std::string describeClutch(NBCI::CMsgNBCSetNeedleBarClutch& m) {
  return "CMsgNBCSetNeedleBarClutch " + std::to_string(m.Command);
}
inline std::string describeDeclutch(NBCI::CMsgNBCEnableDeclutch& m) {
  return std::string("CMsgNBCEnableDeclutch ") + (m.NBCDeclutchIsEnabled ? "true" : "false");
}
inline std::string describeLength(ASLI::CMsgASLSetStitchLength& m) {
  return "CMsgASLSetStitchLength " + std::to_string(m.StitchLength);
}
inline std::string describeChange(PARI::CMsgPARChangeParameter& m) {
  const PARI::TParameterConstPtr p = m.getParameter();
  const PARI::CVariant* v = p->getValue(PARI::TEMP, true);
  return std::to_string(p->getId()) + "=" + (v->isLong() ? std::to_string(v->getLong()) : num(v->getFloat()));
}

template <class TMsg>
using TFeedRecorder = TRecorder<TMsg, typename TMsg::Receiver, &describeFeed<TMsg>>;
template <class TMsg>
using TRangeRecorder = TRecorder<TMsg, typename TMsg::Receiver, &describeRange<TMsg>>;
using CNpxMoveRecorder = TRecorder<NPXI::CMsgNPXMoveToPositionMm,
                                   NPXI::CMsgNPXMoveToPositionMm::CMsgNPXMoveToPositionMmReceiver, &describeNpxMove>;
using CClutchRecorder = TRecorder<NBCI::CMsgNBCSetNeedleBarClutch,
                                  NBCI::CMsgNBCSetNeedleBarClutch::CMsgNBCSetNeedleBarClutchReceiver, &describeClutch>;
using CDeclutchRecorder = TRecorder<NBCI::CMsgNBCEnableDeclutch,
                                    NBCI::CMsgNBCEnableDeclutch::CMsgNBCEnableDeclutchReceiver, &describeDeclutch>;
using CLengthRecorder = TRecorder<ASLI::CMsgASLSetStitchLength,
                                  ASLI::CMsgASLSetStitchLength::CMsgASLSetStitchLengthReceiver, &describeLength>;

// Takes the change requests of one parameter id: the id's owner.
class CParameterOwner final : public PARI::CMsgPARChangeParameter::CMsgPARChangeParameterReceiver {
 public:
  CParameterOwner(vyxtest::CStringLog* log, std::int32_t id) : log_(log) { setParamFilter(id, true); }
  void onMessage(PARI::CMsgPARChangeParameter& message) override { log_->add(describeChange(message)); }

 private:
  vyxtest::CStringLog* log_;
};

class SwcAxes : public vyxtest::ChannelRuntime {
 protected:
  void SetUp() override {
    ChannelRuntime::SetUp();
    forgetEverything();
    swc_ = &thread("SWC", 13);
    actuators_ = &thread("AXES", 12);
    MSGI::startMessageDelivery();
    SWC::traceSource().setLevel(TCSI::eTraceInfo);
    SWC::setUniversalSewingProcessor(&processor);
  }
  void TearDown() override {
    detachAll();
    SWC::setUniversalSewingProcessor(nullptr);
    SWC::traceSource().resetLevel();
    forgetEverything();
    ChannelRuntime::TearDown();
  }

  static void forgetEverything() {
    SWC::CSwcLogicalAxis::resetClassState();
    SWC::CSwcAxisPresserFootPressure::resetClassState();
    MSGI::TLastMessage<FFXI::CMsgFFXWorkFeedStateChanged>::forget();
    MSGI::TLastMessage<FFYI::CMsgFFYWorkFeedStateChanged>::forget();
    MSGI::TLastMessage<UFYI::CMsgUFYWorkFeedStateChanged>::forget();
    MSGI::TLastMessage<NPXI::CMsgNPXStateChanged>::forget();
    MSGI::TLastMessage<NBCI::CMsgNBCStateChanged>::forget();
    MSGI::TLastMessage<ASLI::CMsgASLRange>::forget();
    PARI::detail::forgetLastParameterValues();
  }

  // Runs the job on the sewing controller's thread and waits until every
  // message it sent has arrived.
  void onSwc(const std::function<void()>& job) { swc_->run(job); }
  template <class T, class... Args>
  std::unique_ptr<T> makeAxis(Args... args) {
    return makeOn<T>(*swc_, args...);
  }
  // A recorder of messages (or a parameter owner) on the actuator thread,
  // kept until the test ends; the axes find their actuator through it.
  template <class TRecorderClass, class... Args>
  void attach(Args... args) {
    recorders_.push_back(makeOn<TRecorderClass>(*actuators_, &sent, args...));
  }
  // Every recorder and owner goes: no actuator is reachable any more.
  void detachAll() {
    oxf::VirtualClock::drain();
    recorders_.clear();
  }
  // Publishes the message on the actuator thread (it becomes the last one).
  template <class TMsg>
  void publish(TMsg* message) {
    actuators_->run([message] {
      MSGI::IMsgSender sender(&TMsg::channel());
      sender.send(message);
    });
  }
  // The lines written since the last call, the "SWC/Level/Kind> " heads
  // kept.
  std::vector<std::string> takeLines() {
    std::vector<std::string> taken = lines.lines();
    lines.clear();
    return taken;
  }

  vyxtest::CRunner* swc_ = nullptr;
  vyxtest::CRunner* actuators_ = nullptr;
  vyxtest::CStringLog sent;
  vyxtest::CLineCapture lines;
  ::testing::NiceMock<vyxtest::CUniversalSewingProcessorMock> processor;

 private:
  std::vector<std::unique_ptr<MSGI::IMsgReceiver>> recorders_;
};

}  // namespace swcaxistest
