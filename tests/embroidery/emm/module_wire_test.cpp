// The module link's bytes: the checksum, the coordinate fields and the status
// byte, as tables, with the worked commands of the protocol.
#include "embroidery/emm/module_wire.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace module_wire_test {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Turns each character into an unsigned byte, so that values from 0x80 up compare equal to the
// tables whether or not char is signed.
Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A move as its builder puts it together: letters, X and Y fields, checksum.
std::string move(char ramp, std::int32_t x, std::int32_t y) {
  // The braces make a string of exactly these two characters; everything after them is appended in
  // the order it is sent.
  std::string command{'D', ramp};
  EMM::appendCoordinate(command, x);
  EMM::appendCoordinate(command, y);
  command += static_cast<char>(EMM::calculateChecksum(command));
  return command;
}

TEST(ModuleWire, TheChecksumIsTheExclusiveOrOfThePrecedingBytes) {
  // Worked through for the first move: 44 ^ 7A = 3E, ^ 2B = 15, ^ 00 = 15, ^ 64 = 71, ^ 2D = 5C, ^
  // 01 = 5D, ^ 2C = 71. Strings with zero bytes carry an explicit length, or they would be cut
  // short. The correction sends -2 as the single byte FE, unlike a move, which sends a sign and a
  // magnitude.
  struct SCase {
    const char* name;
    std::string bytes;
    std::uint8_t checksum;
  };
  const SCase cases[] = {
      {"nothing", "", 0x00},
      {"one letter", "A", 0x41},
      {"a byte twice cancels", "AA", 0x00},
      {"zero bytes count as nothing", std::string("D\0\0", 3), 0x44},
      {"move without ramp set", std::string("\x44\x7A\x2B\x00\x64\x2D\x01\x2C", 8), 0x71},
      {"move with ramp set", std::string("\x44\x6C\x2B\x00\x64\x2D\x01\x2C", 8), 0x67},
      {"correction offsets 3, -2", "\x28\x54\x2A\x03\xFE", 0xAB},
      {"move X 0, Y +1", std::string("\x44\x7A\x2B\x00\x00\x2B\x00\x01", 8), 0x3F},
  };
  for (const SCase& c : cases) {
    EXPECT_EQ(EMM::calculateChecksum(c.bytes), c.checksum) << c.name;
  }
  // The checksum must also remain usable in constant expressions. This literal holds no zero byte,
  // so its full length is taken without being stated.
  static_assert(EMM::calculateChecksum("\x28\x54\x2A\x03\xFE") == 0xAB);
}

TEST(ModuleWire, ACoordinateIsASignAndTheLow16BitsOfTheMagnitudeHighByteFirst) {
  // Distances that exceed 16 bits wrap and are not refused: 70000 is 0x11170, of which 11 70 is
  // sent. Zero takes the plus sign. INT32_MIN has a magnitude that does not fit an int32, and its
  // low 16 bits are zero.
  struct SCase {
    std::int32_t distance;
    Bytes field;
  };
  const SCase cases[] = {
      {0, {'+', 0x00, 0x00}},         {1, {'+', 0x00, 0x01}},         {-1, {'-', 0x00, 0x01}},
      {100, {'+', 0x00, 0x64}},       {-300, {'-', 0x01, 0x2C}},      {65535, {'+', 0xFF, 0xFF}},
      {65536, {'+', 0x00, 0x00}},     {70000, {'+', 0x11, 0x70}},     {-70000, {'-', 0x11, 0x70}},
      {INT32_MIN, {'-', 0x00, 0x00}}, {INT32_MAX, {'+', 0xFF, 0xFF}},
  };
  for (const SCase& c : cases) {
    // A new string for each case, because appendCoordinate adds to what is already there.
    std::string field;
    EMM::appendCoordinate(field, c.distance);
    EXPECT_EQ(bytesOf(field), c.field) << c.distance;
  }
}

TEST(ModuleWire, TheWorkedMovesComeOutByteForByte) {
  EXPECT_EQ(bytesOf(move('z', 100, -300)), (Bytes{0x44, 0x7A, 0x2B, 0x00, 0x64, 0x2D, 0x01, 0x2C, 0x71}));
  EXPECT_EQ(bytesOf(move('l', 100, -300)), (Bytes{0x44, 0x6C, 0x2B, 0x00, 0x64, 0x2D, 0x01, 0x2C, 0x67}));
  EXPECT_EQ(bytesOf(move('z', 0, 1)), (Bytes{0x44, 0x7A, 0x2B, 0x00, 0x00, 0x2B, 0x00, 0x01, 0x3F}));
}

TEST(ModuleWire, TheStatusByteReadsBitByBit) {
  // The low four bits are the hoop code, 0x10 and 0x20 belong to the Y and X sensors, 0x40 to
  // moving and 0x80 to the free arm. The sensor bits are inverted, since a set bit means not in
  // order: 0xCB is 80 + 40 + 0B, thus free arm, moving, hoop 11 and both sensors in order.
  struct SCase {
    std::uint8_t status;
    std::uint8_t hoop;
    bool ySensorOk;
    bool xSensorOk;
    bool moving;
    bool freeArm;
  };
  const SCase cases[] = {
      {0x00, 0, true, true, false, false},   {0x0B, 11, true, true, false, false},
      {0x0F, 15, true, true, false, false},  {0x10, 0, false, true, false, false},
      {0x20, 0, true, false, false, false},  {0x40, 0, true, true, true, false},
      {0x80, 0, true, true, false, true},    {0xC0, 0, true, true, true, true},
      {0xCB, 11, true, true, true, true},    {0xFF, 15, false, false, true, true},
  };
  for (const SCase& c : cases) {
    const EMM::CModuleStatus status(c.status);
    // Cast to int so that the trace shows a number; a uint8_t would be printed as a character.
    SCOPED_TRACE(static_cast<int>(c.status));
    EXPECT_EQ(status.getHoopCode(), c.hoop);
    EXPECT_EQ(status.isYSensorOk(), c.ySensorOk);
    EXPECT_EQ(status.isXSensorOk(), c.xSensorOk);
    EXPECT_EQ(status.isMoving(), c.moving);
    EXPECT_EQ(status.isFreeArmAttached(), c.freeArm);
  }
}

TEST(ModuleWire, TheOneByteAnswersAndTheLineRate) {
  EXPECT_EQ(EMM::kAck, 0x06);
  // The two text answers are the letters O and N, and the signs below are the plain characters +
  // and -.
  EXPECT_EQ(EMM::kTextDone, 0x4F);
  EXPECT_EQ(EMM::kTextRefused, 0x4E);
  EXPECT_EQ(EMM::kSignPlus, 0x2B);
  EXPECT_EQ(EMM::kSignMinus, 0x2D);
  EXPECT_EQ(EMM::kModuleBaudrate, 57600U);
  // Compares the characters; a plain equality check would compare the addresses of the two
  // strings.
  EXPECT_STREQ(EMM::kModulePointName, "uartEmbroidery");
}

}  // namespace
}  // namespace module_wire_test
