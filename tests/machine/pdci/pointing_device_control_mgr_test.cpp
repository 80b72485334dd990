// The touch screen's manager: no subsystem of this system is one, so the
// user interface's touch calibration is asked for by nobody and finds none.
#include "machine/pdci/pointing_device_control_mgr.h"

#include <gtest/gtest.h>

namespace pointing_device_control_mgr_test {
namespace {

TEST(PointingDeviceControlMGR, IsNoneWhileNoManagerSetItself) {
  EXPECT_EQ(PDCI::IPointingDeviceControlMGR::getInstance(), nullptr);
}

}  // namespace
}  // namespace pointing_device_control_mgr_test
