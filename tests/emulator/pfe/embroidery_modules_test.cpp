// The simulated embroidery modules: the answers of the NG and the ANS module
// as byte tables, connected or not, the NG module's delayed and held move
// answers on the clock, and the commands no module answers.
#include "emulator/pfe/embroidery_modules.h"

#include <gtest/gtest.h>

#include <string>

#include "maindrive/umsi/position_window_msgs.h"
#include "uart_fixture.h"

namespace embroidery_modules_test {
namespace {

using namespace vyxtest::pfe;  // NOLINT: the network builders and byte helpers
using oxf::VirtualClock;

// One row of a command table: the bytes sent and the exact bytes expected back. An empty answer
// means that the module must stay silent.
struct SExchange {
  const char* name;
  Bytes command;
  Bytes answer;
};

class Modules : public UartRuntime {
 protected:
  void SetUp() override {
    UartRuntime::SetUp();
    // Gives the inputs that both nodes refer to, so a write to Connected, Hoop or Control reaches
    // both modules. The argument adds what one module has beyond them.
    const auto inputs = [](const std::string& more) {
      return entry("Connected", reference("Connected")) + more + entry("HoopType", reference("Hoop")) +
             entry("EFControl", reference("Control"));
    };
    build(network(entry("Connected", testInput()) + entry("Freearm", testInput()) + entry("Hoop", testInput()) +
                  entry("Control", testInput()) +
                  entry("NG", node("EmbroideryModuleNGOutputPoint", pointAttributes("uartEmbroidery"), inputs(""))) +
                  entry("ANS", node("EmbroideryModuleANSOutputPoint", pointAttributes("uartEmbroideryANS"),
                                    inputs(entry("FreearmAttached", reference("Freearm")))))));
    // A fresh test input reads 0 and an unconnected module does not answer, so without this write
    // the tables would meet silence.
    input("Connected").set(1);
  }
  PFE::CUartOutputPoint& ng() { return uart("uartEmbroidery"); }
  PFE::CUartOutputPoint& ans() { return uart("uartEmbroideryANS"); }
  // Runs the rows in order on one device, so a row may build on the state an earlier one left, as
  // the second V does on C. After a mismatch the later rows still run.
  void expectTable(PFE::CUartOutputPoint& device, const std::vector<SExchange>& table) {
    for (const SExchange& step : table) {
      SCOPED_TRACE(step.name);
      EXPECT_EQ(exchange(device, step.command), step.answer);
    }
  }
};

TEST_F(Modules, TheNgModuleAnswersItsCommands) {
  input("Hoop").set(15);
  // C takes the position from 0 to 0x0687 and 0x07D0, which V and W then report. The last byte of
  // those two is the letter xor the high byte: 0x76 ^ 0x06 = 0x70.
  expectTable(ng(), {
      {"V before a reference run", bytes("V"), {'v', 0x00, 0x00, 'v'}},
      {"C", bytes("C"), {0x06, 'c', 0x00, 0x00}},
      {"V after it", bytes("V"), {'v', 0x06, 0x87, 0x70}},
      {"W after it", bytes("W"), {'w', 0x07, 0xD0, 0x70}},
      {"H", bytes("H"), {0x06, 'h', 0x00, 0x00}},
      {"P", bytes("P"), {0x06, 'p', 0x00, 0x00}},
      {"F", bytes("F"), {'f', 15}},
      {"G", bytes("G"), {'g', 0, 0, 0, 0, 0}},
      {"I", bytes("I"), {'i', '0', '1', '0', '0', '1', '1', 0x68}},
      {"S", bytes("S"), {'s', 0x06, 'G'}},
      {"U1X", bytes("U1X"), {0x06, 'u', 0x00, 0x00, 'v', 0x06, 0x87, 0x70}},
      {"U5s", bytes("U5s"), {0x06, 'v', 0x06, 0x87, 0x70}},
      {"X", bytes("X"), {0x06}},
      {"Z", bytes("Z"), {0x06}},
      {"an unknown letter", bytes("Q"), {}},
  });
  // This module reports hoop 15 as 15 but hoop 11 as 0, while the ANS module answers 11 as 0x0B.
  input("Hoop").set(11);
  // The parentheses around the byte list keep its comma from splitting the macro's arguments.
  EXPECT_EQ(exchange(ng(), bytes("F")), (Bytes{'f', 0}));
}

TEST_F(Modules, TheNgModuleAnswersItsInfoBlocks) {
  // The closing byte is the xor of the bytes from the fourth on: in block 1 the digits '0' to '9'
  // give 0x01. Block 5 has a '.' where the others have the selector, so its 5 is counted in and
  // the result is 0x05.
  const std::vector<SExchange> table = {
      {"1", {'L', 1}, {0x06, 'l', 1, '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0x01}},
      {"2", {'L', 2}, {0x06, 'l', 2, '0', '1', '2', '3', '4', '5', '6', '7', 0x00}},
      {"3", {'L', 3}, {0x06, 'l', 3, '1', '9', '6', '6', '.', '0', '3', '.', '0', '8', 0x03}},
      {"5", {'L', 5}, {0x06, 'l', '.', 5, '0', '1', '2', '3', 0x05}},
      {"6", {'L', 6}, {0x06, 'l', 6, 0x00, 0x00, 0x00}},
      {"10", {'L', 10}, {0x06, 'l', 10, 0x00, 0x00, 0x00}},
  };
  expectTable(ng(), table);
}

TEST_F(Modules, TheAnsModuleAnswersItsCommands) {
  input("Hoop").set(11);
  input("Freearm").set(1);
  // The order matters: A is silent until 4 has made the connection, and its first answer still
  // lacks hoop 11. Bit 0x80 is the free arm, so C answers 0x80 | 0x0B = 0x8B. The offsets command
  // closes with the xor of its bytes, 0x28 ^ 0x54 ^ 0x2A ^ 0x03 ^ 0xFE = 0xAB, and EA and EC give
  // the two offsets back.
  expectTable(ans(), {
      {"A before 4", bytes("A"), {}},
      {"4", bytes("4"), {0x06}},
      {"A: no hoop yet, the free arm, not moving", bytes("A"), {0x80}},
      {"C", bytes("C"), {0x8B}},
      {"E1", bytes("E1"), bytes("0123498765O")},
      {"E3", bytes("E3"), bytes("08.03.1966O")},
      {"E7", bytes("E7"), bytes("01.00O")},
      {"E9", bytes("E9"), {0, 0, 0, 0, 'O'}},
      {"EA: no offset stored yet", bytes("EA"), {0, 'O'}},
      {"EC", bytes("EC"), {0, 'O'}},
      {"( stores the offsets", {0x28, 0x54, 0x2A, 0x03, 0xFE, 0xAB}, {0x2A, 0x03, 0xFE, 0xD7}},
      {"EA: offset X", bytes("EA"), {0x03, 'O'}},
      {"EC: offset Y", bytes("EC"), {0xFE, 'O'}},
      {"EB", bytes("EB"), bytes("O")},
      {"E alone", bytes("E"), {}},
      {"H", bytes("H"), bytes("O")},
      {"P", bytes("P"), {0x06}},
      {"PB20", bytes("PB20"), bytes("PB20OE")},
      {"S", bytes("S"), bytes("SBOS")},
      {"V", bytes("V"), bytes("V15")},
      {"q", bytes("q"), {0x06}},
      {"y", bytes("y"), {0x06}},
  });
  input("Hoop").set(10);
  input("Freearm").set(0);
  EXPECT_EQ(exchange(ans(), bytes("F")), Bytes{0x00});
}

TEST_F(Modules, OnlyAWellFormedOffsetsCommandIsStored) {
  // The first row stores 0 0, so an offset taken from a refused row would show as 0x05 in the last
  // one. The checksum that fits 05 06 is 0x55. No 4 is sent: unlike A, these commands answer
  // without it.
  const std::vector<SExchange> table = {
      {"( 0 0", {0x28, 0x54, 0x2A, 0x00, 0x00, 0x56}, {0x2A, 0x00, 0x00, 0x2A}},
      {"a wrong checksum", {0x28, 0x54, 0x2A, 0x05, 0x06, 0x00}, {}},
      {"five bytes", {0x28, 0x54, 0x2A, 0x05, 0x06}, {}},
      {"( alone", bytes("("), {}},
      {"the offsets stay", bytes("EA"), {0x00, 'O'}},
  };
  expectTable(ans(), table);
  EXPECT_TRUE(lines_.has("EmbroideryModuleANSOutputPoint ignores the command 28 54 2A 05 06 00: the offsets command's checksum is wrong"));
  EXPECT_TRUE(lines_.has("EmbroideryModuleANSOutputPoint ignores the command 28 54 2A 05 06: the offsets command has 6 bytes"));
  EXPECT_TRUE(lines_.has("EmbroideryModuleANSOutputPoint ignores the command 28: the offsets command has 6 bytes"));
}

TEST_F(Modules, TheAnsModuleIsMovingFromAnUnfinishedDriveCommandUntilTheDriveStands) {
  UMSI::CMsgUMSDriveState::CMsgUMSDriveStateSender drive;
  const auto driveState = [&](std::int32_t state) { link_->run([&] { (void)drive.send(state); }); };
  input("Hoop").set(9);
  (void)exchange(ans(), bytes("4"));
  (void)exchange(ans(), bytes("F"));
  // The 9 is the hoop that the F before it has read. The moving bit is 0x40, so the same hoop
  // reads 0x49 below while the drive runs.
  EXPECT_EQ(exchange(ans(), bytes("A")), Bytes{0x09});
  // The drive must be moving before D goes out, so that the second ACK is held back and the
  // command counts as unfinished.
  driveState(1);
  post(ans(), {'D', 'z', '+', 0, 1, '+', 0, 1, 0x3F});
  VirtualClock::drain();
  EXPECT_EQ(received(ans()), Bytes{0x06}) << "the second ACK is withheld";
  EXPECT_EQ(exchange(ans(), bytes("A")), Bytes{0x49});
  EXPECT_EQ(exchange(ans(), bytes("A")), Bytes{0x49}) << "still moving";
  driveState(0);
  // Drive state 0 clears the moving bit, and no late second ACK comes ahead of the answer.
  EXPECT_EQ(exchange(ans(), bytes("A")), Bytes{0x09});
  post(ans(), bytes("D"));
  VirtualClock::advance(100);
  EXPECT_EQ(received(ans()), (Bytes{0x06, 0x06}));
  EXPECT_EQ(exchange(ans(), bytes("A")), Bytes{0x09}) << "a finished move sets no bit";
}

TEST_F(Modules, CommandsNoModuleKnowsAreTracedAndNotAnswered) {
  const std::vector<SExchange> ngTable = {
      {"L 0", {'L', 0}, {}},     {"L 11", {'L', 11}, {}},           {"L alone", bytes("L"), {}},
      {"U1Z", bytes("U1Z"), {}}, {"U1XX", bytes("U1XX"), {}},       {"short D", {'D', 1, 2, 3}, {}},
      {"short M", bytes("M"), {}},
  };
  expectTable(ng(), ngTable);
  EXPECT_TRUE(lines_.has("EmbroideryModuleNGOutputPoint ignores the command 4C 0B: the info selector lies outside 1 to 10"));
  EXPECT_TRUE(lines_.has("EmbroideryModuleNGOutputPoint ignores the command 55 31 5A: no such update command"));
  const std::vector<SExchange> ansTable = {
      {"PB21", bytes("PB21"), {}}, {"EZ", bytes("EZ"), {}}, {"K", bytes("K"), {}}};
  expectTable(ans(), ansTable);
  EXPECT_TRUE(lines_.has("EmbroideryModuleANSOutputPoint ignores the command 50 42 32 31: the only long P command is PB20"));
  EXPECT_TRUE(lines_.has("EmbroideryModuleANSOutputPoint ignores the command 45 5A: no such EEPROM value"));
  EXPECT_TRUE(lines_.has("EmbroideryModuleANSOutputPoint ignores the command 4B: no such command"));
}

TEST_F(Modules, AModuleThatIsNotConnectedTakesCommandsWithoutAnswer) {
  (void)exchange(ans(), bytes("4"));
  input("Connected").set(0);
  // The 4 comes last, so A's silence at the end also shows that a 4 taken while unconnected does
  // not make the connection.
  for (const char* command : {"C", "V", "I", "4"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(exchange(ng(), bytes(command)), Bytes{});
    EXPECT_EQ(exchange(ans(), bytes(command)), Bytes{});
  }
  input("Connected").set(1);
  // The command while unconnected cleared the ANS module's connection.
  EXPECT_EQ(exchange(ans(), bytes("A")), Bytes{});
}

TEST_F(Modules, AnNgMoveAnswersAfterItsDelaysWhenNotHeld) {
  post(ng(), {'D', 0x01, 0x02, 0x03, 0x04});
  // The clock stops shortly before and at each delay: nothing by 40, the ACK by 50, nothing more
  // by 140, the move answer by 150. A call of received takes the bytes out, so the ACK does not
  // show again.
  VirtualClock::advance(40);
  EXPECT_EQ(received(ng()), Bytes{});
  VirtualClock::advance(10);
  EXPECT_EQ(received(ng()), Bytes{0x06});
  VirtualClock::advance(90);
  EXPECT_EQ(received(ng()), Bytes{});
  VirtualClock::advance(10);
  // The target comes back with two zero bytes and the xor of it all: 0x64 ^ 0x01 ^ 0x02 ^ 0x03 ^
  // 0x04 = 0x60.
  EXPECT_EQ(received(ng()), (Bytes{'d', 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x60}));
  EXPECT_EQ(exchange(ng(), bytes("V")), (Bytes{'v', 0x01, 0x02, 0x77}));
  EXPECT_EQ(exchange(ng(), bytes("W")), (Bytes{'w', 0x03, 0x04, 0x74}));
}

TEST_F(Modules, AHeldNgMoveAnswerIsFedWheneverEfControlIsZeroAgain) {
  // EFControl has to be 1 before the move is posted. The ACK still comes, but the move answer is
  // kept back even after 500.
  input("Control").set(1);
  post(ng(), {'M', 0x00, 0x10, 0x00, 0x20});
  VirtualClock::advance(500);
  EXPECT_EQ(received(ng()), Bytes{0x06});
  const Bytes moved{'m', 0x00, 0x10, 0x00, 0x20, 0x00, 0x00, 0x00, 0x5D};
  input("Control").set(0);
  VirtualClock::advance(40);
  EXPECT_EQ(received(ng()), Bytes{});
  VirtualClock::advance(10);
  EXPECT_EQ(received(ng()), moved);
  // Any recomputation of the point with EFControl 0 feeds the kept answer.
  input("Hoop").set(4);
  VirtualClock::advance(50);
  EXPECT_EQ(received(ng()), moved);
  input("Control").set(1);
  // The value must differ from 4: writing the same value again starts no recomputation, and the
  // silence would then prove nothing.
  input("Hoop").set(5);
  VirtualClock::advance(100);
  EXPECT_EQ(received(ng()), Bytes{});
}

TEST_F(Modules, TheAnsDriveCommandAcknowledgesAgainWhenTheMainDriveStands) {
  // No drive state is sent in this test, which counts as standing. The first ACK needs no step of
  // the clock, the second comes within the next 100.
  post(ans(), bytes("D"));
  VirtualClock::drain();
  EXPECT_EQ(received(ans()), Bytes{0x06});
  VirtualClock::advance(100);
  EXPECT_EQ(received(ans()), Bytes{0x06});
}

}  // namespace
}  // namespace embroidery_modules_test
