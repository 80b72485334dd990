// The simulated stitch-regulator sensor: its answers in both modes as byte
// tables, connected or not, the LED, the motion reports and their
// increments on the clock, and the firmware download into its bootloader.
#include "emulator/pfe/klv_point.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "uart_fixture.h"

namespace klv_point_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders and byte helpers
using oxf::VirtualClock;
using PFE::CKlvOutputPoint;

// One step of a dialogue: the bytes sent and the exact bytes expected back. An empty answer means
// that the sensor must stay silent.
struct SExchange {
  const char* name;
  Bytes command;
  Bytes answer;
};

constexpr std::uint8_t kAck = 0x06;
// Seen only from the application, for a command it does not know. The bootloader acknowledges an
// unknown command with kAck and merely traces it.
constexpr std::uint8_t kNak = 0x15;

class Klv : public UartRuntime {
 protected:
  void SetUp() override {
    UartRuntime::SetUp();
    // Mode and flash are read through static functions and so belong to the class, not to one
    // point. Without the reset a test would start in the mode its predecessor left.
    CKlvOutputPoint::resetShared();
    build(network(entry("Connected", testInput()) + entry("X", testInput()) + entry("Y", testInput()) +
                  entry("ResX", testInput()) + entry("ResY", testInput()) +
                  entry("Klv", node("KlvOutputPoint", pointAttributes("uartKlv"),
                                    entry("Connected", reference("Connected")) + entry("PositionX", reference("X")) +
                                        entry("PositionY", reference("Y")) + entry("ResolutionX", reference("ResX")) +
                                        entry("ResolutionY", reference("ResY")) +
                                        entry("Behavior", constant("0"))))));
    // The sensor must be connected to answer at all, and a resolution of 0 would turn any motion
    // into 0 counts. Tests that need other resolutions set them afterwards.
    input("Connected").set(1);
    input("ResX").set(1);
    input("ResY").set(1);
  }
  void TearDown() override {
    // The runtime goes first, and the shared state is put back once it is down, so nothing is left
    // for the next test.
    UartRuntime::TearDown();
    CKlvOutputPoint::resetShared();
  }
  PFE::CUartOutputPoint& klv() { return uart("uartKlv"); }
  // Steps run in order against the same sensor, so each one meets the mode, LED, address and
  // buffer left by those before it. A wrong answer is reported under the step's name and the table
  // goes on.
  void expectTable(const std::vector<SExchange>& table) {
    for (const SExchange& step : table) {
      SCOPED_TRACE(step.name);
      EXPECT_EQ(exchange(klv(), step.command), step.answer);
    }
  }
  // Z has two meanings: in the bootloader it starts the application and is acknowledged, in the
  // application it reads the motion. Calling this twice would therefore fail.
  void startApplication() { ASSERT_EQ(exchange(klv(), bytes("Z")), Bytes{kAck}); }
};

TEST_F(Klv, TheBootloaderAnswersItsCommands) {
  expectTable({
      {"J", bytes("J"), bytes("p")},
      {"H", bytes("H"), bytes("H0030")},
      {"E", bytes("E"), bytes("E0033")},
      {"B", bytes("B"), bytes("B0027")},
      {"S", bytes("S"), {'S', 0x20}},
      {"e", bytes("e"), {kAck}},
      {"an application command", bytes("K"), {kAck}},
  });
  EXPECT_TRUE(lines_.has("KLV_FOOT: getHwVersion"));
  EXPECT_TRUE(lines_.has("KLV-Foot im Bootloadermodus, unbekanntes Kommando, Firmware-Download is not yet emulated."));
  // None of the commands in the table leaves the bootloader, not even the unknown one; it takes
  // the Z below.
  EXPECT_FALSE(CKlvOutputPoint::isApplicationMode());
  startApplication();
  EXPECT_TRUE(CKlvOutputPoint::isApplicationMode());
}

TEST_F(Klv, TheApplicationAnswersItsCommands) {
  // Makes the two resolutions differ, so that K and Y cannot be mixed up unnoticed. They are sent
  // as single-precision floats, high byte first: 2.5 is 40 20 00 00, and the 1 from SetUp is 3F 80
  // 00 00.
  input("ResX").set(2.5);
  startApplication();
  expectTable({
      {"J", bytes("J"), bytes("a")},
      {"H", bytes("H"), bytes("H0030")},
      {"K", bytes("K"), {'K', 0x40, 0x20, 0x00, 0x00}},
      {"Y", bytes("Y"), {'Y', 0x3F, 0x80, 0x00, 0x00}},
      {"Q", bytes("Q"), bytes("Q0")},
      {"N", bytes("N"), bytes("N3333335566")},
      {"C", bytes("C"), bytes("C06333355")},
      {"D", bytes("D"), bytes("D06122006")},
      {"L while off", bytes("L"), {'L', 0}},
      {"l on", {'l', 1}, {kAck}},
      {"L while on", bytes("L"), {'L', 1}},
      {"l of another value", {'l', 2}, {kAck}},
      {"L still on", bytes("L"), {'L', 1}},
      {"l off", {'l', 0}, {kAck}},
      {"an unknown command", bytes("X"), {kNak}},
      {"a known letter with more bytes", bytes("HX"), {kNak}},
      {"P", bytes("P"), {kAck}},
  });
  // The l with value 2 is acknowledged, yet only traced: the LED stays on, as the L after it
  // shows.
  EXPECT_TRUE(lines_.has("KLV_FOOT: setLEDOn wrong command"));
  EXPECT_TRUE(lines_.has("KLV-Foot im Applikationsmodus, unbekanntes Kommando: X"));
  // P, the last step, led back to the bootloader. A step placed after it would be answered by the
  // other command set.
  EXPECT_FALSE(CKlvOutputPoint::isApplicationMode());
}

TEST_F(Klv, TheLedStateIsTheValueOfThePoint) {
  startApplication();
  EXPECT_EQ(klv().getCachedValue(), 0.0);
  (void)exchange(klv(), {'l', 1});
  EXPECT_EQ(klv().getCachedValue(), 1.0);
  // Besides answering with the letter of its mode, J switches the LED off.
  EXPECT_EQ(exchange(klv(), bytes("J")), bytes("a"));
  EXPECT_EQ(klv().getCachedValue(), 0.0);
}

TEST_F(Klv, AMeasurementReportsTheMotionEveryTenMillisecondsUntilStopped) {
  startApplication();
  // The resolution is 1/64, which a float holds exactly, so the counts below come out without
  // rounding: 1.953125 * 64 = 125 and -1 * 64 = -64.
  input("ResX").set(0.015625);
  input("ResY").set(0.015625);
  // The start is not acknowledged; the first bytes are the frame after 10 ms. The LED is on for as
  // long as the measurement runs.
  EXPECT_EQ(exchange(klv(), bytes("1")), Bytes{});
  EXPECT_EQ(klv().getCachedValue(), 1.0);
  input("X").set(1.953125);
  input("Y").set(-1.0);
  VirtualClock::advance(10);
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x7D, 0xC0}));  // 125 and -64
  VirtualClock::advance(10);
  // Each frame counts from what was already reported, so a sensor at rest sends zeros and does not
  // repeat the 125 and -64.
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x00, 0x00}));
  EXPECT_EQ(exchange(klv(), bytes("0")), Bytes{kAck});
  EXPECT_EQ(klv().getCachedValue(), 0.0);
  VirtualClock::advance(50);
  EXPECT_EQ(received(klv()), Bytes{});
}

TEST_F(Klv, AReadOfTheMotionAnswersBothIncrementsHighByteFirst) {
  startApplication();
  input("ResX").set(0.125);
  input("ResY").set(0.0009765625);
  input("X").set(125.0);
  input("Y").set(-0.25);
  // 125 / 0.125 = 1000 is 03 E8, and -0.25 * 1024 = -256 is FF 00 in two's complement. The read
  // uses the motion up, so the second one answers zeros.
  EXPECT_EQ(exchange(klv(), bytes("Z")), (Bytes{'Z', 0x03, 0xE8, 0xFF, 0x00}));
  EXPECT_TRUE(lines_.has("KLV_FOOT: dxIncrements=1000 dyIncrements=-256"));
  EXPECT_EQ(exchange(klv(), bytes("Z")), (Bytes{'Z', 0, 0, 0, 0}));
}

// The expected counts are (position - last) / resolution as a whole number.
struct SIncrement {
  float position;
  float last;
  float resolution;
  std::int32_t counts;
};

TEST(KlvIncrements, AreTruncatedCountsOrZeroOrSaturated) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  // -0.0015 / 0.001 = -1.5 becomes -1, so the fraction is cut towards zero. A resolution of 0
  // gives 0 rather than an infinite count, and 1e12 counts stop at the limits of 32 bits. NaN
  // gives 0, also when it arises from infinity over infinity. C++ leaves the conversion of such
  // floats to an integer undefined, so they need handling before it.
  const auto cases = std::to_array<SIncrement>({
      {0.5F, 0.0F, 0.125F, 4},
      {0.0F, 0.0015F, 0.001F, -1},
      {1.0F, 0.0F, 0.0F, 0},
      {1.0e9F, 0.0F, 1.0e-3F, kMax},
      {-1.0e9F, 0.0F, 1.0e-3F, kMin},
      {std::nanf(""), 0.0F, 1.0F, 0},
      {INFINITY, 0.0F, INFINITY, 0},
  });
  for (const SIncrement& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(CKlvOutputPoint::increments(c.position, c.last, c.resolution), c.counts);
  }
}

// A frame holds signed bytes: faster fabric is counted in the next frames,
// and the fraction of a count is never lost.
TEST_F(Klv, WhatAFrameCannotHoldOrDoesNotCountStaysForTheNextFrames) {
  startApplication();
  input("ResX").set(0.25);
  input("ResY").set(0.0078125);
  EXPECT_EQ(exchange(klv(), bytes("1")), Bytes{});
  input("X").set(0.375);  // 1.5 counts
  input("Y").set(-2.5);   // -320 counts
  VirtualClock::advance(10);
  // X sends 1 of its 1.5 counts and keeps 0.5. Y is cut to -127, not -128, and still owes -193.
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x01, 0x81}));  // 1 and -127
  input("X").set(0.625);  // 2.5 counts in all
  VirtualClock::advance(10);
  // X now stands at 2.5 counts with 1 sent, so another 1 goes out and 0.5 remains. Y sends a
  // further -127, which leaves -66 for the next frame.
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x01, 0x81}));
  VirtualClock::advance(10);
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x00, 0xBE}));  // the last -66
  VirtualClock::advance(10);
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x00, 0x00}));
}

TEST_F(Klv, AnUnconnectedSensorTracesWhatItWasAskedAndAnswersNothing) {
  startApplication();
  // Disconnected only now, because the sensor has to answer the Z that starts the application.
  input("Connected").set(0);
  for (const Bytes& command : {bytes("H"), Bytes{'l', 1}, bytes("J"), bytes("X"), bytes("Z")}) {
    EXPECT_EQ(exchange(klv(), command), Bytes{});
  }
  EXPECT_TRUE(lines_.has("KLV_FOOT: getHwVersion - KLVFoot not adjusted"));
  EXPECT_TRUE(lines_.has("KLV_FOOT: setLED - KLVFoot not adjusted"));
  EXPECT_TRUE(lines_.has("KLV_FOOT: getXYData - KLVFoot not adjusted"));
  // X is unknown to the application, yet leaves no such trace: the connection is tested before the
  // command is judged.
  EXPECT_FALSE(lines_.has("unbekanntes Kommando"));
}

TEST_F(Klv, AMeasurementEndsWhenTheSensorIsDisconnected) {
  startApplication();
  (void)exchange(klv(), bytes("1"));
  input("Connected").set(0);
  // Two report times pass without a connection. Reconnecting does not resume the measurement: the
  // final check finds no bytes from the whole 70 ms.
  VirtualClock::advance(20);
  input("Connected").set(1);
  VirtualClock::advance(50);
  EXPECT_EQ(received(klv()), Bytes{});
}

TEST_F(Klv, DeactivateStopsAMeasurementAndKeepsItsReports) {
  startApplication();
  (void)exchange(klv(), bytes("1"));
  VirtualClock::advance(10);
  // The frame sent after 10 ms is still unread here. It must survive the deactivation, and the 50
  // ms after it must add no second one.
  EXPECT_TRUE(klv().deactivate());
  VirtualClock::advance(50);
  EXPECT_EQ(received(klv()), (Bytes{'s', 0x00, 0x00}));
}

TEST_F(Klv, TheBootloaderWritesThePageBufferAtTheAddressAndReadsWordByWord) {
  // M fills the page buffer and answers the count, the current address and the address behind the
  // words: two words at 0x0100 end at 0x0102. Only m writes to flash, at the address then set, and
  // it leaves that address alone. The malformed commands get no answer and change neither buffer
  // nor address, so the first m still writes the A words at 0x0100. The second writes just the one
  // word loaded last, so 0x0103 stays erased. R answers high byte first and moves on one word.
  expectTable({
      {"page size", bytes("S"), {'S', 0x20}},
      {"erase", bytes("e"), {kAck}},
      {"address", {0x40, 0x01, 0x00}, {kAck}},
      {"two words", {'M', 2, 0xA1, 0xA2, 0xA3, 0xA4}, {2, 0x01, 0x00, 0x01, 0x02}},
      {"count beyond the bytes sent", {'M', 3, 0xC1, 0xC2}, {}},
      {"count of 0x80", {'M', 0x80, 0xC1, 0xC2}, {}},
      {"address without its bytes", {0x40, 0x01}, {}},
      {"page write", bytes("m"), {kAck}},
      {"one word loaded", {'M', 1, 0xB1, 0xB2}, {1, 0x01, 0x00, 0x01, 0x01}},
      {"next address", {0x40, 0x01, 0x02}, {kAck}},
      {"page write of the one word", bytes("m"), {kAck}},
      {"back to the first word", {0x40, 0x01, 0x00}, {kAck}},
      {"first word", bytes("R"), {0xA2, 0xA1}},
      {"second word", bytes("R"), {0xA4, 0xA3}},
      {"third word", bytes("R"), {0xB2, 0xB1}},
      {"erased beyond", bytes("R"), {0xFF, 0xFF}},
      {"a restarted read", {0x40, 0x01, 0x01}, {kAck}},
      {"second word again", bytes("R"), {0xA4, 0xA3}},
  });
  EXPECT_TRUE(lines_.has("KLV_FOOT: fillBuffer count does not match the bytes sent"));
  // The bytes of a word are sent low byte first: A1 A2 is the word 0xA2A1, which R answers as A2
  // A1.
  EXPECT_EQ(CKlvOutputPoint::flashWord(0x0100), 0xA2A1);
  EXPECT_EQ(CKlvOutputPoint::flashWord(0x0102), 0xB2B1);
  expectTable({{"erase", bytes("e"), {kAck}}, {"first word", {0x40, 0x01, 0x00}, {kAck}}, {"read", bytes("R"), {0xFF, 0xFF}}});
  EXPECT_EQ(CKlvOutputPoint::flashWord(0x0100), 0xFFFF) << "the erase clears the flash";
}

}  // namespace
}  // namespace klv_point_test
