// Where embroidery resumes: the stitch index, or -1 at the end of the
// design, in EEPROM header word 14 (bytes 64 to 67) when stitching stops and
// at a power failure, and the machine observer registered with the
// power-down observer only while embroidery may run.
#include "embroidery/eby/eby_machine_observer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "embroidery/eby/eby_fixture.h"
#include "support/eeprom_image.h"
#include "support/power_down_double.h"

namespace eby_machine_observer_test {
namespace {

// Bytes 64 to 67 of the image, as hex pairs.
std::string word14(const std::string& image) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::size_t i = 64; i < 68 && i < image.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(image[i]);
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

class ResumeIndex : public vyxtest::eby::EbyRuntime {
 protected:
  void SetUp() override {
    EbyRuntime::SetUp();
    EBYI::IEbyDesign::setInstance(&feed);
    runner->run([&] {
      writer = std::make_unique<EBY::CEbyWriteToEeprom>();
      observer = std::make_unique<EBY::CEbyMachineObserver>(*writer);
    });
    // The layout is written at the first write; a known index before it.
    runner->run([&] { writer->writeStitchIndex(7); });
  }
  void tearDownEby() override {
    observer.reset();
    writer.reset();
    EBYI::IEbyDesign::setInstance(nullptr);
  }
  std::string stored() { return word14(eeprom.image()); }

  vyxtest::CEepromImage eeprom;
  vyxtest::eby::CFeedDouble feed;
  std::unique_ptr<EBY::CEbyWriteToEeprom> writer;
  std::unique_ptr<EBY::CEbyMachineObserver> observer;
};

TEST_F(ResumeIndex, AStopStoresTheIndexOrNothingToResumeAtTheEnd) {
  struct SCase {
    std::int32_t reason;
    const char* bytes;
  };
  const SCase cases[] = {{1, "FF FF FF FF"}, {3, "2A 01 00 00"}, {0, "2A 01 00 00"}};
  feed.count = 500;
  feed.index = 298;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.reason);
    runner->run([&] { writer->writeStitchIndex(7); });
    stitchingStopped(c.reason);
    EXPECT_EQ(stored(), c.bytes);
  }
}

TEST_F(ResumeIndex, WithoutAFeedAStopStoresNothing) {
  EBYI::IEbyDesign::setInstance(nullptr);
  stitchingStopped(3);
  EXPECT_EQ(stored(), "07 00 00 00");
}

TEST_F(ResumeIndex, APowerFailureStoresWhatTheLastStopLeft) {
  struct SCase {
    const char* name;
    std::uint32_t count;
    std::int32_t lastReason;  // -1: no stop since the start
    const char* bytes;
  };
  const SCase cases[] = {
      {"no design loaded", 0, 3, "07 00 00 00"},
      {"after the end of the design", 500, 1, "FF FF FF FF"},
      {"after another stop", 500, 3, "2A 01 00 00"},
      {"before any stop", 500, -1, "2A 01 00 00"},
  };
  feed.index = 298;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    EBYI::detail::forgetKeptMessages();
    feed.count = c.count;
    if (c.lastReason >= 0) stitchingStopped(c.lastReason);
    runner->run([&] { writer->writeStitchIndex(7); });
    runner->run([&] { observer->onPowerDown(); });
    EXPECT_EQ(stored(), c.bytes);
  }
}

TEST_F(ResumeIndex, WithoutAnEepromNothingIsWrittenAndNothingFails) {
  FSAI::IEepromDevice::deleteInstance();
  feed.count = 500;
  runner->run([&] { writer->writeStitchIndex(5); });
  stitchingStopped(3);
  runner->run([&] { observer->onPowerDown(); });
  EXPECT_FALSE(FSAI::IEepromDevice::isInstalled());
  eeprom.restartDevice();
}

TEST_F(ResumeIndex, TheObserverIsRegisteredOnlyWhileRunningIsAllowed) {
  vyxtest::CPowerDownDouble powerDown;
  SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::keep(&powerDown, "test");
  using Callbacks = std::vector<PDOI::IPowerDownCB*>;
  // Not allowed without an earlier allowed: the request goes out all the same.
  powerDown.callbacks = {observer.get()};
  runningAllowed(false);
  EXPECT_EQ(powerDown.callbacks, Callbacks{});
  runningAllowed(true);
  EXPECT_EQ(powerDown.callbacks, Callbacks{observer.get()});
  EXPECT_EQ(observer->getPriority(), 5U);
  runningAllowed(false);
  EXPECT_EQ(powerDown.callbacks, Callbacks{});
  SYM::TManagerSlot<PDOI::IPowerDownObserverMGR>::clear(&powerDown);
  // Without the observer's manager nothing is asked.
  runningAllowed(true);
  EXPECT_EQ(powerDown.callbacks, Callbacks{});
}

}  // namespace
}  // namespace eby_machine_observer_test
