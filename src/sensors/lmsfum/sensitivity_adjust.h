// The output driver of the length measurement's sensor: the sensitivities of
// its two channels ("aoLmsChannelA", "aoLmsChannelB", one common maximum)
// and its filter circuit ("doLmsFilter").
//
// All three outputs are required: a missing one fails the initialisation
// (fatal error), and a sensitivity set on a missing one answers false.
// Threads: used on the "LMS" thread only.
#pragma once

#include <cstdint>
#include <string>

#include "io/iopi/io_point_kinds.h"
#include "system/symi/sub_system_mgr.h"

namespace LMSFum {

class CLMSFumConfiguration;

class CSensitivityAdjust {
 public:
  static constexpr const char* kChannelA = "aoLmsChannelA";
  static constexpr const char* kChannelB = "aoLmsChannelB";
  static constexpr const char* kFilter = "doLmsFilter";

  CSensitivityAdjust() = default;
  virtual ~CSensitivityAdjust() = default;
  CSensitivityAdjust(const CSensitivityAdjust&) = delete;
  CSensitivityAdjust& operator=(const CSensitivityAdjust&) = delete;

  // Finds the three outputs; false only without an I/O point manager.
  virtual bool resolveRelations();
  // The calibrated sensitivities become the outputs' first values.
  void readConfiguration(const CLMSFumConfiguration& configuration);
  // Prepares the outputs, sets the first values, takes the common maximum
  // (two different maxima are an assertion failure) and turns the filter
  // off; a missing output or a failed preparation or setting confirms a
  // fatal error.
  void initialize(const SYMI::TConfirmationTokenPtr& token);

  std::int32_t getMaxSensitivity() const noexcept { return maxSensitivity_; }
  bool setSensitivityA(std::int32_t value);
  bool setSensitivityB(std::int32_t value);
  bool filterOn();
  bool filterOff();

 private:
  bool setChannel(IOPI::IAnalogOutput* output, const std::string& what, std::int32_t value);

  std::int32_t maxSensitivity_ = 0;
  std::int32_t defaultSensitivityA_ = 0;
  std::int32_t defaultSensitivityB_ = 0;
  IOPI::IDigitalOutput* filter_ = nullptr;
  IOPI::IAnalogOutput* channelA_ = nullptr;
  IOPI::IAnalogOutput* channelB_ = nullptr;
};

}  // namespace LMSFum
