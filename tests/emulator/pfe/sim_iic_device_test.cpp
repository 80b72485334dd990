// The simulated IIC EEPROM: the file "EEPROM" byte for byte, transfers that
// always end with their callback.
#include "emulator/pfe/sim_iic_device.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/eeprom_image.h"
#include "support/streamer_callbacks.h"

namespace {

using CCallbacks = vyxtest::CCountingStreamerCB;

class SimIIcDevice : public ::testing::Test {
 protected:
  vyxtest::CDataRoot root_;
  PFE::CSimIIcDevice device_;
  CCallbacks callbacks_;
};

TEST_F(SimIIcDevice, ReadsTheFileAtTheAddress) {
  std::string file(4096, '\0');
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<char>(i % 256);
  root_.write("EEPROM", file);
  std::string buffer(16, '\0');
  device_.read(4080, reinterpret_cast<std::uint8_t*>(buffer.data()), 16, &callbacks_);
  EXPECT_EQ(buffer, file.substr(4080, 16));
  EXPECT_EQ(callbacks_.reads, 1);
  EXPECT_EQ(device_.getSize(), 4096);
}

TEST_F(SimIIcDevice, AMissingFileLeavesTheBufferAndStillEndsTheTransfer) {
  std::string buffer = "unchanged";
  device_.read(0, reinterpret_cast<std::uint8_t*>(buffer.data()), 9, &callbacks_);
  EXPECT_EQ(buffer, "unchanged");
  EXPECT_EQ(callbacks_.reads, 1);
  EXPECT_EQ(callbacks_.errors, 0);
}

TEST_F(SimIIcDevice, WritingGrowsTheFileToTheHighestAddressAndNeverShortensIt) {
  device_.write(100, reinterpret_cast<const std::uint8_t*>("8 bytes!"), 8, &callbacks_);
  EXPECT_EQ(root_.read("EEPROM"), std::string(100, '\0') + "8 bytes!");
  device_.write(2, reinterpret_cast<const std::uint8_t*>("ab"), 2, &callbacks_);
  EXPECT_EQ(root_.read("EEPROM"), std::string(2, '\0') + "ab" + std::string(96, '\0') + "8 bytes!");
  EXPECT_EQ(callbacks_.writes, 2);
}

}  // namespace
