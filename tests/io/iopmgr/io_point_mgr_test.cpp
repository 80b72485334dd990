// The I/O point manager's registry: points by name, each name once.
#include "io/iopmgr/io_point_mgr.h"

#include <gtest/gtest.h>

#include "io/iopi/iic_device.h"

namespace {

class CPoint final : public IOPI::IIOPoint {
 public:
  bool deactivate() override { return true; }
  bool activate() override { return true; }
  bool initialize() override { return true; }
};

TEST(IOPointRegistry, FindsEachPointByItsNameOnceRegistered) {
  IOPMgr::CIOPointMGR points;
  CPoint first;
  CPoint second;
  EXPECT_EQ(points.getIOPoint("IO_IicDevice"), nullptr);
  EXPECT_TRUE(points.registerIOPoint("IO_IicDevice", &first));
  EXPECT_FALSE(points.registerIOPoint("IO_IicDevice", &second)) << "the name is taken";
  EXPECT_FALSE(points.registerIOPoint("IO_Other", nullptr));
  EXPECT_EQ(points.getIOPoint("IO_IicDevice"), &first);
  EXPECT_EQ(IOPI::castToIicDevice(points.getIOPoint("IO_IicDevice")), nullptr) << "another kind";
  EXPECT_TRUE(points.unregisterIOPoint("IO_IicDevice"));
  EXPECT_FALSE(points.unregisterIOPoint("IO_IicDevice"));
  EXPECT_EQ(points.getIOPoint("IO_IicDevice"), nullptr);
}

}  // namespace
