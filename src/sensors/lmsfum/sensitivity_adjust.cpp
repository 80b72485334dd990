/*
 * Drives two analog outputs and one digital output through pointers that stay null when a point is
 * not registered. resolveRelations fills the pointers and readConfiguration the first values; both
 * have to run before initialize, which writes those values out. Later settings go straight to the
 * outputs and report failure by their result, whereas initialize reports it through the token.
 */
#include "sensors/lmsfum/sensitivity_adjust.h"

#include <string>

#include "io/iopi/io_point_casts.h"
#include "io/iopi/io_point_mgr.h"
#include "sensors/lmsfum/lms_fum_configuration.h"
#include "sensors/lmsfum/lmsfum_trace.h"
#include "system/tcsi/assertion.h"

namespace LMSFum {
namespace {

constexpr const char* kSource = "lmsfum/defaultconfig/csensitivityadjust";

// Asks for the registration first, so an unknown name gives null and getIOPoint is called for
// registered names only.
IOPI::IIOPoint* findPoint(IOPI::IIOPointMGR& points, const char* name) {
  return points.isRegistered(name) ? points.getIOPoint(name) : nullptr;
}

// Prepares the point; false when it is missing or refuses.
bool prepare(IOPI::IIOPoint* point, const char* name) {
  if (point == nullptr) {
    traceLine(TCSI::eTraceError, std::string("the output ") + name + " is missing");
    return false;
  }
  // Activation is tried even when the initialisation fails; the point counts as prepared only if
  // both succeed.
  const bool initialized = point->initialize();
  const bool started = point->activate();
  return initialized && started;
}

}  // namespace

bool CSensitivityAdjust::resolveRelations() {
  IOPI::IIOPointMGR* const points = IOPI::getIOPointMGR();
  if (points == nullptr) return false;
  channelA_ = IOPI::castToAnalogOutput(findPoint(*points, kChannelA));
  channelB_ = IOPI::castToAnalogOutput(findPoint(*points, kChannelB));
  filter_ = IOPI::castToDigitalOutput(findPoint(*points, kFilter));
  return true;
}

void CSensitivityAdjust::readConfiguration(const CLMSFumConfiguration& configuration) {
  defaultSensitivityA_ = configuration.getCalibratedSensitivityA();
  defaultSensitivityB_ = configuration.getCalibratedSensitivityB();
}

void CSensitivityAdjust::initialize(const SYMI::TConfirmationTokenPtr& token) {
  bool ok = true;
  std::int32_t maxA = 0;
  std::int32_t maxB = 0;
  // A failure only clears ok and the remaining outputs are still prepared, so one fatal error at
  // the end covers them all.
  if (prepare(channelA_, kChannelA)) {
    ok = channelA_->setValue(static_cast<std::uint32_t>(defaultSensitivityA_)) && ok;
    maxA = channelA_->getRangeMax();
  } else {
    ok = false;
  }
  if (prepare(channelB_, kChannelB)) {
    ok = channelB_->setValue(static_cast<std::uint32_t>(defaultSensitivityB_)) && ok;
    maxB = channelB_->getRangeMax();
  } else {
    ok = false;
  }
  // Compared only when both outputs were found, since a missing one leaves its maximum at 0.
  if (channelA_ != nullptr && channelB_ != nullptr) TCSI::assertThat(maxA == maxB, kSource);
  maxSensitivity_ = channelA_ != nullptr ? maxA : maxB;
  if (prepare(filter_, kFilter)) {
    (void)filterOff();
  } else {
    ok = false;
  }
  if (!ok) token->confirmFatalError();
}

// The caller passes the opening of the trace text, so setting A to 120 traces "setSensitivityA(
// 120);", even when the output is missing.
bool CSensitivityAdjust::setChannel(IOPI::IAnalogOutput* output, const std::string& what, std::int32_t value) {
  traceLine(TCSI::eTraceInfo, what + std::to_string(value) + ");");
  return output != nullptr && output->setValue(static_cast<std::uint32_t>(value));
}

bool CSensitivityAdjust::setSensitivityA(std::int32_t value) { return setChannel(channelA_, "setSensitivityA( ", value); }

bool CSensitivityAdjust::setSensitivityB(std::int32_t value) { return setChannel(channelB_, "setSensitivityB( ", value); }

bool CSensitivityAdjust::filterOn() { return filter_ != nullptr && filter_->setValue(1); }

bool CSensitivityAdjust::filterOff() { return filter_ != nullptr && filter_->setValue(0); }

}  // namespace LMSFum
