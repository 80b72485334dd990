// The bobbin's rotation counter ("LowerThreadBobbin"): reads the counting
// input "diLtoAbCounter" and answers how far the bobbin turned since the
// last reading.
//
// The counter wraps from its range maximum to 0; a difference is taken the
// short way round (within [-range/2, range/2)). The first count after a
// change of direction is dropped: the sensor's two tracks report one step
// too many when the bobbin turns back. A stored "Inversed" turns the sign.
//
// Threads: the lower thread observer's; the bobbin is part of its detection.
#pragma once

#include <cstdint>

#include "serialization/seri/complex_type.h"
#include "system/symi/sub_system_mgr.h"

namespace IOPI {
class IDigitalInput;
}

namespace LTOOM3 {

class CBobbin final : public SERI::IComplexType {
 public:
  static constexpr const char* kClassName = "LowerThreadBobbin";
  static constexpr const char* kCounterName = "diLtoAbCounter";

  CBobbin() = default;
  // Takes the counter out of service, when it has one.
  ~CBobbin() override;
  CBobbin(const CBobbin&) = delete;
  CBobbin& operator=(const CBobbin&) = delete;

  // Finds, initialises and starts the counter, takes its range and reads
  // its count. A counter missing, of another kind or refusing to be
  // prepared is a fatal error on the token; no I/O point manager asserts.
  void initialize(const SYMI::TConfirmationTokenPtr& token);
  // The count read now becomes the last count (asserts when the read fails).
  void synchronize();
  // The rotation since the last reading (asserts when the read fails).
  std::int32_t getIncrements();

  const char* getClassName() const override { return kClassName; }
  // "Inversed", mandatory.
  void describe(SERI::ISerContext& context) override;
  std::uint16_t getObjectId() const override { return 0; }
  void setObjectId(std::uint16_t /*id*/) override {}

  bool Inversed = false;

  // What a test needs to set up a counter of its own.
  void setCounter(IOPI::IDigitalInput* counter, std::int32_t rangeMax);
  std::int32_t getRange() const noexcept { return range_; }
  bool getLastDirection() const noexcept { return lastDirection_; }
  std::int32_t getLastCount() const noexcept { return lastCount_; }

 private:
  std::int32_t readCounter();

  std::int32_t range_ = 0;
  std::int32_t halfRange_ = 0;
  bool lastDirection_ = true;
  std::int32_t lastCount_ = 0;
  IOPI::IDigitalInput* counter_ = nullptr;
};

}  // namespace LTOOM3
