// Test support: I/O points of the tests' own, one per kind, that answer true
// to the life-cycle operations and keep what they are given (the inputs and
// outputs refuse reads or values when the test says so), so that the
// registry, the casts and the stepper users can be seen at work without the
// platform emulator.
#pragma once

#include <atomic>
#include <cstdint>
#include <set>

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
    if (refuse) return false;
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
  // Reads fail.
  bool refuse = false;
};

class CTestDigitalOutput final : public TTestNumericPoint<IOPI::IDigitalOutput> {
 public:
  bool setValue(std::uint32_t v) override {
    if (refuse) return false;
    value = v;
    return true;
  }
  std::uint32_t value = 0;
  // Values are refused.
  bool refuse = false;
};

class CTestAnalogInput final : public TTestNumericPoint<IOPI::IAnalogInput> {
 public:
  bool getValue(std::uint32_t& v, std::uint16_t filter) override {
    filterCount = filter;
    if (refuse) return false;
    v = value;
    return true;
  }
  std::uint32_t value = 0;
  // The filter count of the last reading.
  std::uint16_t filterCount = 0;
  bool refuse = false;
};

class CTestAnalogOutput final : public TTestNumericPoint<IOPI::IAnalogOutput> {
 public:
  bool setValue(std::uint32_t v) override {
    if (refuse) return false;
    value = v;
    return true;
  }
  std::uint32_t value = 0;
  bool refuse = false;
};

// The upper-shaft position encoder: answers its position, always in sync.
class CTestMachinePosition final : public TTestPoint<IOPI::IMachinePosition> {
 public:
  bool getPosition(std::int32_t& p) override {
    if (refuse) return false;
    p = position;
    return true;
  }
  bool isSynchronized(bool& synchronized) override {
    synchronized = true;
    return true;
  }
  bool enablePositionInterrupt(std::int32_t p) override {
    enabled.insert(p);
    return true;
  }
  bool setInterruptCB(IOPI::IInterruptCB*) override { return true; }
  bool setSyncCB(IOPI::IInterruptCB* cb) override {
    syncCallback = cb;
    return true;
  }
  void setInterruptThread(oxf::OMThread*) override {}
  bool disablePositionInterrupt(std::int32_t p) override {
    enabled.erase(p);
    return true;
  }
  // Set by a test's thread, read by the thread of the point's user.
  std::atomic<std::int32_t> position{0};
  // The positions whose crossings are asked for.
  std::set<std::int32_t> enabled;
  IOPI::IInterruptCB* syncCallback = nullptr;
  bool refuse = false;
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
