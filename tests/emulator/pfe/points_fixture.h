// Test support for the simulated points: the network fixture with an I/O
// point manager of its own, builders of point nodes, and the look-up of a
// registered point by name and kind.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "io/iopi/io_point_mgr.h"
#include "io/iopmgr/io_point_mgr.h"
#include "network_fixture.h"

namespace vyxtest::pfe {

inline std::string text(const std::string& name, const std::string& value) {
  return attribute(name, "String", value);
}
inline std::string whole(const std::string& name, const std::string& value) {
  return attribute(name, "UnsignedInteger", value);
}
inline std::string real(const std::string& name, const std::string& value) {
  return attribute(name, "Float", value);
}
// A point's identity and range.
inline std::string pointAttributes(const std::string& pointId, const std::string& rangeMax = "1") {
  return text("PointId", pointId) + text("Description", "a point") + whole("RangeMin", "0") +
         whole("RangeMax", rangeMax);
}
// An output point of the machine ("AnalogOutputPoint", "DigitalOutputPoint").
inline std::string outputPoint(const std::string& kind, const std::string& pointId,
                               const std::string& initial = "0") {
  return node(kind, pointAttributes(pointId) + real("InitialValue", initial));
}
// An input point of the machine whose Value is the node given.
inline std::string inputPoint(const std::string& kind, const std::string& pointId,
                              const std::string& value, const std::string& more = "") {
  return node(kind, pointAttributes(pointId) + more, entry("Value", value));
}

class PointsRuntime : public NetworkRuntime {
 protected:
  void SetUp() override {
    NetworkRuntime::SetUp();
    // A manager of its own, with no name registered by an earlier test.
    if (IOPI::getIOPointMGR() != nullptr) IOPI::deleteIOPointMGR();
    IOPI::setIOPointMGR(new IOPMgr::CIOPointMGR());
  }
  void TearDown() override {
    if (space_) pfe_->run([&] { space_.reset(); });
    IOPI::deleteIOPointMGR();
    NetworkRuntime::TearDown();
  }

  // The point registered under the name, as the kind (null: none or another).
  template <class Kind>
  Kind* point(const std::string& name) {
    return dynamic_cast<Kind*>(IOPI::findRegisteredIOPoint(name));
  }
};

// Records what an interrupt callback is told.
class CRecordingCB : public IOPI::IInterruptCB {
 public:
  void onInterrupt() override { ++interrupts; }
  void onPositionInterrupt(std::uint32_t position, bool forward) override {
    positions.push_back({position, forward});
  }
  struct SReport {
    std::uint32_t position;
    bool forward;
    bool operator==(const SReport&) const = default;
  };
  int interrupts = 0;
  std::vector<SReport> positions;
};

}  // namespace vyxtest::pfe
