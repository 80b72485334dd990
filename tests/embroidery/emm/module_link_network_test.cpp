// The module link against the simulated ANS module on a small network (the
// module's point "uartEmbroidery" and its input points): the module stays
// silent until "4" was sent, then answers its status, its EEPROM and a move
// whose end is collected by a request without bytes.
#include <gtest/gtest.h>

#include <string>

#include "emm_fixture.h"
#include "embroidery/emm/module_wire.h"
#include "emulator/pfe/embroidery_modules.h"
#include "emulator/pfe/uart_fixture.h"
#include "platform/oxf/virtual_clock.h"

namespace module_link_network_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders
using vyxtest::emm::Texts;

// Runs the same link against a simulated module in place of a scripted point. The network is built
// before the executor is created, because initialisation looks the module's point up by name.
class ModuleOnTheNetwork : public vyxtest::emm::TLinkRuntime<UartRuntime> {
 protected:
  void SetUp() override {
    TLinkRuntime::SetUp();
    // The four inputs are entries of their own, and the module's node refers to them by name; a
    // test changes what the module senses by setting an input.
    build(network(entry("Connected", testInput()) + entry("Freearm", testInput()) + entry("Hoop", testInput()) +
                  entry("Control", testInput()) +
                  entry("ANS", node("EmbroideryModuleANSOutputPoint", pointAttributes("uartEmbroidery"),
                                    entry("Connected", reference("Connected")) +
                                        entry("FreearmAttached", reference("Freearm")) +
                                        entry("HoopType", reference("Hoop")) +
                                        entry("EFControl", reference("Control"))))));
    input("Connected").set(1);
    input("Freearm").set(1);
    input("Hoop").set(11);
    create();
    ASSERT_EQ(initialize(), "done");
  }
};

TEST_F(ModuleOnTheNetwork, TheModuleAnswersItsStatusOnlyOnceFourWasSent) {
  // This read stays unanswered. The reset that comes with the next request drops it, so the single
  // reply below belongs to "4" alone.
  request("A", 1);
  EXPECT_EQ(replies(), Texts{}) << "not connected yet";
  request("4", 1);
  EXPECT_EQ(replies(), Texts{"\x06"});
  request("A", 1);
  const Texts status = replies();
  ASSERT_EQ(status.size(), 1U);
  // The free arm is the top bit, 0x80, so the character may be negative; the cast brings it back
  // to a byte from 0 to 255.
  const EMM::CModuleStatus byte(static_cast<std::uint8_t>(status[0][0]));
  EXPECT_TRUE(byte.isFreeArmAttached());
  EXPECT_TRUE(byte.isXSensorOk() && byte.isYSensorOk());
  EXPECT_EQ(byte.getHoopCode(), 0) << "the hoop is read only by a calibration";
}

TEST_F(ModuleOnTheNetwork, ACalibrationPutsTheHoopsCodeIntoTheStatus) {
  // The value on the hoop input and the code expected in the status. The unknown hoop 12 follows
  // hoop 15 on purpose of order: its code 0 shows that a calibration replaces the earlier code and
  // does not keep it.
  struct SCase {
    const char* name;
    double hoop;
    std::uint8_t code;
  };
  constexpr SCase kCases[] = {
      {"hoop 11", 11, 11}, {"hoop 5", 5, 5}, {"hoop 15", 15, 15}, {"hoop 12, unknown", 12, 0}, {"no hoop", 0, 0},
  };
  request("4", 1);
  (void)replies();
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    input("Hoop").set(c.hoop);
    // The calibration answers with a status byte of its own, so the code can be checked there and
    // again in the status asked for afterwards.
    request("C", 1);
    const Texts calibrated = replies();
    ASSERT_EQ(calibrated.size(), 1U);
    EXPECT_EQ(EMM::CModuleStatus(static_cast<std::uint8_t>(calibrated[0][0])).getHoopCode(), c.code);
    request("A", 1);
    const Texts status = replies();
    ASSERT_EQ(status.size(), 1U);
    EXPECT_EQ(EMM::CModuleStatus(static_cast<std::uint8_t>(status[0][0])).getHoopCode(), c.code)
        << "the status keeps the calibrated hoop";
  }
}

TEST_F(ModuleOnTheNetwork, AnEepromReadComesBackWhole) {
  request("4", 1);
  (void)replies();
  request("E1", 11);
  // Ten characters of content and the closing O make up the eleven bytes asked for; the read of
  // five below is four zero bytes and the same O.
  EXPECT_EQ(replies(), Texts{"0123498765O"});
  request("E9", 5);
  EXPECT_EQ(replies(), Texts{std::string("\0\0\0\0O", 5)});
}

TEST_F(ModuleOnTheNetwork, AMoveIsAcceptedAndItsEndCollectedWithoutSendingBytes) {
  request("4", 1);
  (void)replies();
  // The finished command has nine bytes: two letters, "+" 00 64 for 100, "-" 01 2C for -300, and
  // the checksum 71. The checksum is appended last because it covers all the bytes before it.
  std::string move{'D', 'z'};
  EMM::appendCoordinate(move, 100);
  EMM::appendCoordinate(move, -300);
  move += static_cast<char>(EMM::calculateChecksum(move));
  request(move, 1);
  // The clock is moved past the end of the drive before any reply is looked at, yet the first
  // read, one byte long, yields only the acceptance.
  oxf::VirtualClock::advance(PFE::CEmbroideryModuleANSOutputPoint::kDriveDelayMs);
  EXPECT_EQ(replies(), Texts{"\x06"}) << "accepted";
  // A request without bytes does not reset the point, so the byte that reports the end of the move
  // is still there to be read.
  request("", 1);
  EXPECT_EQ(replies(), Texts{"\x06"}) << "ended";
}

}  // namespace
}  // namespace module_link_network_test
