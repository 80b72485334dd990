// The foot's byte protocol, command by command: each class's request, its
// accepted answer and report, a 0x15 answer and silence as one table over
// all twenty classes; then the decoding that the table cannot show: the
// identification strings, the resolutions' equal readings, the sensor
// counts, the LED's state, the page load and its read-back, and the mode
// query's time-outs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "klv_fixture.h"
#include "platform/oxf/virtual_clock.h"
#include "regulator/asl/klv_commands.h"
#include "regulator/asl/page.h"
#include "serialization/seri/buffer_readers.h"
#include "serialization/seri/text_file.h"

namespace klv_commands_test {
namespace {

using oxf::VirtualClock;
using Texts = std::vector<std::string>;

// The helpers are public because the command table's lambdas reach them through a KlvCommands
// reference, which protected access from the derived test class would not allow.
class KlvCommands : public vyxtest::asl::KlvLink {
 public:
  template <class T>
  T& make() {
    // The fixture owns the command until the end of the test, so the reference stays valid over
    // several runs.
    T& made = keep(std::make_unique<T>(reader.get(), writer.get()));
    // Only the commands that use the version record have setVersions; for the others the call must
    // be discarded at compile time or the template would not build.
    if constexpr (std::is_base_of_v<ASL::CKlvVersionsUser, T>) made.setVersions(versions.get());
    return made;
  }
  // Runs the command with every write answered by `answer` ("" is silence,
  // waited out); answers the reports.
  Texts run(ASL::CKlvCommand& command, const std::string& answer, std::uint32_t timeoutMs) {
    uart.respondWith([answer](const std::string&) { return answer; });
    // Returns when the thread is at rest, so an answered command has finished here, repetitions
    // after a wrong answer included, without any time passing.
    queue(command);
    if (answer.empty()) {
      // One step for each of the three attempts, 10 ms past the time-out: a command with 100 ms
      // gets three steps of 110 ms.
      for (int i = 0; i < 3; ++i) VirtualClock::advance(timeoutMs + 10);
    }
    return foot.log.take();
  }
  // A page of the records at the word address.
  std::unique_ptr<ASL::CPage> page(const std::string& hexRecordsAfterColon) {
    auto made = std::make_unique<ASL::CPage>();
    // The page size is a setting of the class, not of one page, so it is set before the records
    // are read.
    ASL::CPage::setPageSize(128);
    // The first record comes without its colon, the following ones with theirs. The reader is
    // given a pointer into the caller's string, which lasts until this function returns.
    SERI::CTextFileInput input(
        SERI::CTextFileInput::TReaderPtr(new SERI::CStringBufferReader(
            hexRecordsAfterColon.data(), static_cast<std::int32_t>(hexRecordsAfterColon.size()))),
        1);
    (void)made->read(input);
    return made;
  }
};

// Builds the string byte by byte because answers contain zeros; a plain literal turned into a
// string would end at the first of them.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

struct SCommandCase {
  const char* name;
  std::function<ASL::CKlvCommand&(KlvCommands&)> make;
  std::string request;
  std::string answer;
  Texts report;
  // Time-out of a single attempt, not of the whole command.
  std::uint32_t timeoutMs;
  // Writes until a wrong answer is reported as failed: 1 for the page load and the read-back,
  // which give up at once, 3 for the others.
  std::size_t attemptsOnWrongAnswer;
};

// Runs one command object three times per row: with the accepted answer, with 0x15 and with
// silence. The reports and writes are taken after each run, so the next starts with empty logs.
TEST_F(KlvCommands, EveryClassSendsItsRequestAndReportsItsAnswerA0x15AndSilence) {
  // Owned outside the lambdas because the commands keep using the page after `make` has returned.
  // A later row replaces it when the earlier command has had its last run.
  auto fill = std::make_unique<ASL::CPage>();
  const std::vector<SCommandCase> table = {
      {"CStartMeasurement", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CStartMeasurement>(); },
       "1", "s\x01\x02", {"done"}, 400, 3},
      {"CSetAddress",
       [](KlvCommands& t) -> ASL::CKlvCommand& {
         // The address belongs to the class and goes out high byte first: 0x0123 becomes 01 23.
         ASL::CSetAddress::setAddress(0x0123);
         return t.make<ASL::CSetAddress>();
       },
       bytes({'@', 0x01, 0x23}), "\x06", {"done"}, 100, 3},
      {"CGetVersion",
       [](KlvCommands& t) -> ASL::CKlvCommand& {
         ASL::CGetVersion::setVersionType('H');
         return t.make<ASL::CGetVersion>();
       },
       "H", "H0030", {"done"}, 100, 3},
      {"CGetChassisNumber", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetChassisNumber>(); },
       "C", "C06333355", {"done"}, 100, 3},
      {"CGetProductionDate", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetProductionDate>(); },
       "D", "D06122006", {"done"}, 100, 3},
      {"CGetMode", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetMode>(); }, "J", "p",
       {"mode p"}, 100, 3},
      {"CGetResolutionX",
       [](KlvCommands& t) -> ASL::CKlvCommand& {
         auto& c = t.make<ASL::CGetResolutionX>();
         // One equal reading is enough, so two identical answers are accepted. The four bytes
         // after the letter are a float, high byte first: 0x40200000 is 2.5.
         c.setRequiredEqualReadings(1);
         return c;
       },
       "K", bytes({'K', 0x40, 0x20, 0, 0}), {"resolution 2.5"}, 5000, 3},
      {"CGetLed", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetLed>(); }, "L",
       bytes({'L', 1}), {"led on"}, 100, 3},
      {"CFillBuffer",
       [&fill](KlvCommands& t) -> ASL::CKlvCommand& {
         // One record with the bytes 0A 0B at the byte address 0x0100, which is the word address
         // 0x0080. The request counts words, here 1, and the answer holds that count, the first
         // word address and the one after the last, 0x0081.
         fill = t.page("020100000A0BE8\r\n:00000001FF\r\n");
         auto& c = t.make<ASL::CFillBuffer>();
         c.setPage(fill.get());
         return c;
       },
       bytes({'M', 1, 0x0A, 0x0B}), bytes({1, 0x00, 0x80, 0x00, 0x81}), {"done"}, 2000, 1},
      {"CGetSerialNumber", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetSerialNumber>(); },
       "N", "N3333335566", {"done"}, 2000, 3},
      {"CStartBootloaderMode",
       [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CStartBootloaderMode>(); }, "P", "\x06",
       {"done"}, 100, 3},
      {"CGetSurfaceQuality",
       [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetSurfaceQuality>(); }, "Q", "Q0", {}, 100,
       3},
      {"CReadProgrammMemory",
       [&fill](KlvCommands& t) -> ASL::CKlvCommand& {
         fill = t.page("020100000A0BE8\r\n:00000001FF\r\n");
         auto& c = t.make<ASL::CReadProgrammMemory>();
         c.setPage(fill.get());
         // The word 0A 0B of the page is expected back high byte first, as 0B 0A.
         c.setIndex(0);
         return c;
       },
       "R", bytes({0x0B, 0x0A}), {"done"}, 100, 1},
      {"CGetPageSize", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetPageSize>(); }, "S",
       bytes({'S', 0x20}), {"page size 32"}, 100, 3},
      {"CGetResolutionY",
       [](KlvCommands& t) -> ASL::CKlvCommand& {
         auto& c = t.make<ASL::CGetResolutionY>();
         c.setRequiredEqualReadings(1);
         return c;
       },
       "Y", bytes({'Y', 0x3F, 0x80, 0, 0}), {"resolution 1"}, 5000, 3},
      {"CStartApplication", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CStartApplication>(); },
       "Z", "\x06", {"done"}, 500, 3},
      {"CGetXYData", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CGetXYData>(); }, "Z",
       bytes({'Z', 0, 1, 0, 2}), {"xy 0 0"}, 100, 3},
      {"CSetLed",
       [](KlvCommands& t) -> ASL::CKlvCommand& {
         ASL::CSetLed::setLed(true);
         return t.make<ASL::CSetLed>();
       },
       bytes({'l', 1}), "\x06", {"done"}, 100, 3},
      {"CPageWrite", [](KlvCommands& t) -> ASL::CKlvCommand& { return t.make<ASL::CPageWrite>(); }, "m", "\x06",
       {"done"}, 600, 3},
      {"CCommand",
       [](KlvCommands& t) -> ASL::CKlvCommand& {
         ASL::CCommand::setCommand('e');
         return t.make<ASL::CCommand>();
       },
       "e", "\x06", {"done"}, 500, 3},
  };
  ASSERT_EQ(table.size(), 20U);
  for (const SCommandCase& c : table) {
    SCOPED_TRACE(c.name);
    ASL::CKlvCommand& command = c.make(*this);
    // A resolution needs a second reading to compare with the first, so it writes twice even when
    // all goes well.
    const std::size_t acceptedWrites = c.answer.size() == 5 && (c.request == "K" || c.request == "Y") ? 2 : 1;
    EXPECT_EQ(run(command, c.answer, c.timeoutMs), c.report);
    EXPECT_EQ(uart.takeWrites(), Texts(acceptedWrites, c.request));
    // The foot's "unknown request", as long as the answer the command waits for.
    std::string unknown(c.answer.size(), '\0');
    // The full length lets the command judge the content; a shorter answer would leave it waiting
    // for the rest.
    unknown[0] = '\x15';
    EXPECT_EQ(run(command, unknown, c.timeoutMs), Texts{"failed"});
    EXPECT_EQ(uart.takeWrites().size(), c.attemptsOnWrongAnswer);
    EXPECT_EQ(run(command, "", c.timeoutMs), Texts{"timeout"});
    // Silence is repeated by every class, also by the two that give up at once on a wrong answer.
    EXPECT_EQ(uart.takeWrites(), Texts(3, c.request));
    EXPECT_TRUE(runner->isIdle());
  }
}

// `letter` selects the command to run and is also the request expected on the line.
struct SIdentity {
  const char* name;
  char letter;
  std::string answer;
  std::string stored;
};

// The leading letter is not stored. A string with an unaccepted character is stored as "Invalid",
// yet the command reports done after a single write, so callers can't tell from the report.
TEST_F(KlvCommands, IdentificationStringsAreStoredAsTheyCameOrAsInvalid) {
  auto& chassis = make<ASL::CGetChassisNumber>();
  auto& date = make<ASL::CGetProductionDate>();
  auto& serial = make<ASL::CGetSerialNumber>();
  auto& version = make<ASL::CGetVersion>();
  const std::vector<SIdentity> table = {
      {"chassis", 'C', "C06333355", "06333355"},
      {"chassis with a hyphen", 'C', "C0633-355", "Invalid"},
      {"date", 'D', "D06122006", "06122006"},
      {"serial", 'N', "N3333335566", "3333335566"},
      {"serial with a blank", 'N', "N33333 5566", "Invalid"},
      {"application asked, bootloader answered", 'E', "B0027", "0027"},
      {"hardware", 'H', "H0030", "0030"},
  };
  for (const SIdentity& c : table) {
    SCOPED_TRACE(c.name);
    ASL::CKlvCommand* command = &serial;
    if (c.letter == 'C') command = &chassis;
    if (c.letter == 'D') command = &date;
    if (c.letter == 'E' || c.letter == 'H') {
      ASL::CGetVersion::setVersionType(c.letter);
      command = &version;
    }
    EXPECT_EQ(run(*command, c.answer, 100), Texts{"done"});
    EXPECT_EQ(uart.takeWrites(), Texts{std::string(1, c.letter)});
  }
  // The record is read after all rows, so the last row for a value counts: the chassis number with
  // the hyphen has replaced 06333355.
  EXPECT_EQ(versions->getChassisNumber(), "Invalid");
  EXPECT_EQ(versions->getProductionDate(), "06122006");
  EXPECT_EQ(versions->getSerialNumber(), "Invalid");
  // The letter of the answer decides where a version goes: B0027 in reply to E lands in the
  // bootloader version and leaves the application version empty.
  EXPECT_EQ(versions->getBootloaderVersion(), "0027");
  EXPECT_EQ(versions->getApplicationVersion(), "");
  EXPECT_EQ(versions->getHardwareRevision(), "0030");
}

TEST_F(KlvCommands, AResolutionIsAcceptedAfterNEqualReadingsAndFailsAfterThreeRoundsOfDifferentOnes) {
  auto& x = make<ASL::CGetResolutionX>();
  x.setRequiredEqualReadings(3);
  const std::string a = bytes({'K', 0x40, 0x20, 0, 0});
  // Four answers for three equal readings, since the first has nothing before it to equal.
  for (int i = 0; i < 4; ++i) uart.answer(a);
  x.clearReadings();
  queue(x);
  EXPECT_EQ(foot.log.take(), Texts{"resolution 2.5"});
  EXPECT_EQ(uart.takeWrites().size(), 4U);
  EXPECT_EQ(versions->getSensorResolutionX(), 2.5F);
  EXPECT_EQ(countLines("4 KLV-ResolutionX =2.5"), 1U);

  // Every reading differs from the one before: four make a wrong answer,
  // three rounds a failure.
  x.clearReadings();
  int n = 1;
  // The second data byte counts up with every reply, so no two neighbouring readings are equal.
  // Four readings in each of three rounds give the 12 writes below.
  uart.respondWith([&n](const std::string&) { return bytes({'K', 0x41, n++, 0, 0}); });
  queue(x);
  EXPECT_EQ(foot.log.take(), Texts{"failed"});
  EXPECT_EQ(uart.takeWrites().size(), 12U);
  // Three rounds leave two lines at this level; the last round, which ends the command, adds none
  // here.
  EXPECT_EQ(countLines("4 KLV-Command execution command CGetResolutionX failed. First character:K"), 2U);
}

TEST_F(KlvCommands, AWrongLetterStoresNoResolution) {
  auto& y = make<ASL::CGetResolutionY>();
  y.setRequiredEqualReadings(1);
  // A value other than 0 is put in first, so the 0 after the failure shows that the old resolution
  // was replaced.
  onAsl([&] { versions->setSensorResolutionY(3.0F); });
  EXPECT_EQ(run(y, bytes({0x15, 0, 0, 0, 0}), 5000), Texts{"failed"});
  EXPECT_EQ(versions->getSensorResolutionY(), 0.0F);
}

TEST_F(KlvCommands, TheSensorCountsAreZeroForTheFirstAnswerAfterARestartAndSignedAfterwards) {
  auto& xy = make<ASL::CGetXYData>();
  const std::string counts = bytes({'Z', 0xFF, 0xFE, 0x01, 0x00});
  // The first answer is reported as 0 0 whatever it holds. The second is decoded as two signed
  // 16-bit numbers, high byte first: 0xFFFE is -2 and 0x0100 is 256.
  EXPECT_EQ(run(xy, counts, 100), Texts{"xy 0 0"});
  EXPECT_EQ(run(xy, counts, 100), Texts{"xy -2 256"});
  xy.restart();
  EXPECT_EQ(run(xy, counts, 100), Texts{"xy 0 0"});
  // The limits of the signed range. This is the second answer after the restart, so it is reported
  // as it came.
  EXPECT_EQ(run(xy, bytes({'Z', 0x80, 0x00, 0x7F, 0xFF}), 100), Texts{"xy -32768 32767"});
}

TEST_F(KlvCommands, TheLedStateMustBe0Or1) {
  auto& led = make<ASL::CGetLed>();
  EXPECT_EQ(run(led, bytes({'L', 0}), 100), Texts{"led off"});
  EXPECT_EQ(run(led, bytes({'L', 2}), 100), Texts{"failed"});
  // The character traced is the state byte, not the letter L. Although the query is repeated, the
  // line appears once at this level.
  EXPECT_EQ(countLines(std::string("2 KLV-Command execution command CGetLed wrong data:  failed. First character:") +
                       '\x02'),
            1U);
}

TEST_F(KlvCommands, AnInvalidModeIsAWrongAnswerAndItsTimeOutsOnlyFreeTheWriter) {
  auto& mode = make<ASL::CGetMode>();
  EXPECT_EQ(run(mode, "a", 100), Texts{"mode a"});
  EXPECT_EQ(countLines("4 CR:Mode*a****************"), 1U);
  // The answered query deactivates the device once, for the reset before its request.
  EXPECT_EQ(uart.deactivations(), 1);
  EXPECT_EQ(run(mode, "x", 100), Texts{"failed"});
  clearLines();
  (void)uart.takeWrites();
  // The runs above have deactivated the device too, so only the difference belongs to the silent
  // run: two for each of three attempts.
  const int before = uart.deactivations();
  EXPECT_EQ(run(mode, "", 100), Texts{"timeout"});
  EXPECT_EQ(uart.takeWrites().size(), 3U);
  // Each attempt: its own reset before the request and the reader's after
  // the time-out; the mode query adds none and traces no time-out.
  EXPECT_EQ(uart.deactivations() - before, 6);
  EXPECT_EQ(countLines("4 KLV-Command execution:  Uart Timeout"), 0U);
  EXPECT_EQ(countLines("2 KLV-Command execution:  Uart Timeout"), 0U);
}

TEST_F(KlvCommands, APageLoadSendsThePageAndAcceptsOnlyItsCountAndAddresses) {
  // 64 bytes at the byte address 0x0200, the word address 0x0100.
  std::string records;
  // Four records of 16 bytes from 0x0200 to 0x0230, holding the values 0 to 63 in order.
  for (int r = 0; r < 4; ++r) {
    char head[16];
    std::snprintf(head, sizeof head, "10%04X00", 0x0200 + 16 * r);
    // The checksum covers the byte count, both address bytes, the type (0, so not added) and the
    // data.
    int sum = 0x10 + ((0x0200 + 16 * r) >> 8) + ((0x0200 + 16 * r) & 0xFF);
    std::string line = (r == 0 ? "" : ":") + std::string(head);
    for (int b = 0; b < 16; ++b) {
      char pair[3];
      std::snprintf(pair, sizeof pair, "%02X", r * 16 + b);
      line += pair;
      sum += r * 16 + b;
    }
    char check[3];
    // The outer remainder turns 256 into 0 when the sum is a multiple of 256, so the field keeps
    // two digits. The first record sums to 138, which gives 118 or 76 in hex.
    std::snprintf(check, sizeof check, "%02X", (256 - sum % 256) % 256);
    records += line + check + "\r\n";
  }
  auto page = this->page(records + ":00000001FF\r\n");
  ASSERT_EQ(page->getLength(), 64);
  ASSERT_EQ(page->getAddress(), 0x0100);
  auto& fill = make<ASL::CFillBuffer>();
  fill.setPage(page.get());
  // 64 bytes are 32 words, and the count goes out in words; the data follow in page order.
  std::string expected = bytes({'M', 32});
  for (int b = 0; b < 64; ++b) expected += static_cast<char>(b);
  EXPECT_EQ(run(fill, bytes({32, 0x01, 0x00, 0x01, 0x20}), 2000), Texts{"done"});
  EXPECT_EQ(uart.takeWrites(), Texts{expected});
  // Each answer is wrong in one place: the count, the first address, then the end address, which
  // must be 0x0100 + 32 = 0x0120.
  for (const std::string& wrong : {bytes({31, 0x01, 0x00, 0x01, 0x20}), bytes({32, 0x01, 0x01, 0x01, 0x20}),
                                   bytes({32, 0x01, 0x00, 0x01, 0x21})}) {
    EXPECT_EQ(run(fill, wrong, 2000), Texts{"failed"});
    EXPECT_EQ(uart.takeWrites().size(), 1U);
  }
  // A UART error fails it at once too.
  uart.respondWith([](const std::string&) { return std::string(); });
  // With a silent UART the command is still waiting for its answer when the error arrives.
  queue(fill);
  uart.raiseError(IOPI::IUartDeviceCB::eError_Overrun);
  VirtualClock::drain();
  EXPECT_EQ(foot.log.take(), Texts{"failed"});
  EXPECT_EQ(uart.takeWrites().size(), 1U);
}

// The page has read no records. The command must report the failure itself, since no write means
// no answer or time-out to end it, and must leave the runner free.
TEST_F(KlvCommands, AnEmptyPageIsNotSent) {
  auto empty = std::make_unique<ASL::CPage>();
  auto& fill = make<ASL::CFillBuffer>();
  fill.setPage(empty.get());
  queue(fill);
  EXPECT_EQ(foot.log.take(), Texts{"failed"});
  EXPECT_TRUE(uart.writes().empty());
  EXPECT_TRUE(runner->isIdle());
}

TEST_F(KlvCommands, AReadBackMatchesOnlyTheWordHighByteFirstAndFailsAtOnce) {
  auto page = this->page("0400000012345678E8\r\n:00000001FF\r\n");
  ASSERT_EQ(page->getLength(), 4);
  auto& check = make<ASL::CReadProgrammMemory>();
  check.setPage(page.get());
  // The index counts bytes in the page: 2 selects the second word, stored as 56 78 and expected as
  // 78 56.
  check.setIndex(2);
  EXPECT_EQ(run(check, bytes({0x78, 0x56}), 100), Texts{"done"});
  check.setIndex(0);
  EXPECT_EQ(run(check, bytes({0x34, 0x12}), 100), Texts{"done"});
  (void)uart.takeWrites();
  // The same bytes in page order are refused, and the single write shows that the read-back is not
  // repeated.
  EXPECT_EQ(run(check, bytes({0x12, 0x34}), 100), Texts{"failed"});
  EXPECT_EQ(uart.takeWrites().size(), 1U);
  EXPECT_EQ(countLines("2 KLV-Command execution command CReadProgrammMemory failed. First character:\x12"), 1U);
}

}  // namespace
}  // namespace klv_commands_test
