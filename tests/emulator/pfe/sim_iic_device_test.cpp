// The simulated IIC EEPROM: the file "EEPROM" byte for byte, transfers that
// always end with their callback; an image that is no regular file fails the
// transfer at once, named, instead of waiting on it.
#include "emulator/pfe/sim_iic_device.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "support/eeprom_image.h"
#include "support/streamer_callbacks.h"
#include "support/trace_capture.h"

namespace sim_iic_device_test {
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

// Something other than a regular file where the image belongs.
struct SNotAFile {
  const char* what;
  std::function<void(const std::string&)> make;
  const char* named;
};

const SNotAFile kNotAFile[] = {
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "is not a regular file (a FIFO, device or socket)"},
    {"a folder", [](const std::string& path) { std::filesystem::create_directory(path); },
     "is not a regular file (a folder)"},
};

TEST_F(SimIIcDevice, AnImageThatIsNoRegularFileFailsEveryTransferAtOnceAndIsNamed) {
  for (const SNotAFile& c : kNotAFile) {
    SCOPED_TRACE(c.what);
    const std::string path = root_.file("EEPROM");
    c.make(path);
    vyxtest::CTraceCapture trace;
    CCallbacks callbacks;
    std::string buffer(7, 'x');
    auto read = std::async(std::launch::async, [&] {
      device_.read(0, reinterpret_cast<std::uint8_t*>(buffer.data()), 7, &callbacks);
      device_.write(0, reinterpret_cast<const std::uint8_t*>("ORVANEL"), 7, &callbacks);
    });
    if (read.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
      // Hang guard: a writer releases a reader that waits on the FIFO.
      const int fd = ::open(path.c_str(), O_WRONLY);
      if (fd >= 0) ::close(fd);
      read.wait();
      FAIL() << "the transfer waited on the image";
    }
    EXPECT_EQ(callbacks.errors, 2);
    EXPECT_EQ(callbacks.reads + callbacks.writes, 0);
    EXPECT_EQ(buffer, std::string(7, 'x'));
    EXPECT_EQ(trace.count(path + " " + c.named), 1u) << "named once, however often it is tried";
    std::filesystem::remove_all(path);
  }
}

}  // namespace
}  // namespace sim_iic_device_test
