// Test support: I/O points of the tests' own, one per kind, that answer true
// to the life-cycle operations and keep what they are given, so that the
// registry, the casts and the stepper users can be seen at work without the
// platform emulator.
#pragma once

#include <cstdint>

#include "io/iopi/io_point_kinds.h"
#include "io/iopi/stepper.h"

namespace vyxtest {

template <class Kind>
class TTestPoint : public Kind {
 public:
  bool deactivate() override { return true; }
  bool activate() override { return true; }
  bool initialize() override { return true; }
};

template <class Kind>
class TTestNumericPoint : public TTestPoint<Kind> {
 public:
  std::int32_t getRangeMax() override { return 1; }
  std::int32_t getRangeMin() override { return 0; }
};

class CTestDigitalInput final : public TTestNumericPoint<IOPI::IDigitalInput> {
 public:
  bool getValue(std::int32_t& v) override {
    v = value;
    return true;
  }
  bool setInterruptCB(IOPI::IInterruptCB* cb) override {
    callback = cb;
    return true;
  }
  bool removeInterruptCB(IOPI::IInterruptCB* cb) override {
    if (callback == cb) callback = nullptr;
    return true;
  }

  std::int32_t value = 0;
  IOPI::IInterruptCB* callback = nullptr;
};

class CTestDigitalOutput final : public TTestNumericPoint<IOPI::IDigitalOutput> {
 public:
  bool setValue(std::uint32_t v) override {
    value = v;
    return true;
  }
  std::uint32_t value = 0;
};

class CTestAnalogInput final : public TTestNumericPoint<IOPI::IAnalogInput> {
 public:
  bool getValue(std::uint32_t& v, std::uint16_t) override {
    v = value;
    return true;
  }
  std::uint32_t value = 0;
};

class CTestAnalogOutput final : public TTestNumericPoint<IOPI::IAnalogOutput> {
 public:
  bool setValue(std::uint32_t v) override {
    value = v;
    return true;
  }
  std::uint32_t value = 0;
};

class CTestWatchDog final : public TTestPoint<IOPI::IWatchDog> {
 public:
  void notifyPowerDown() override { ++powerDowns; }
  int powerDowns = 0;
};

// Answers its delegate, when it is given one.
class CTestSpeedMeasuring final : public TTestPoint<IOPI::ISpeedMeasuring> {
 public:
  bool getSpeed(std::uint32_t& value, bool& flag) override {
    value = 0;
    flag = false;
    return true;
  }
  ISpeedMeasuring* getDelegate() override { return delegate; }
  ISpeedMeasuring* delegate = nullptr;
};

// A stepper with the interface's own behaviour: no motion can be prepared.
class CTestPlainStepper final : public TTestNumericPoint<IOPI::IStepper> {};

}  // namespace vyxtest
