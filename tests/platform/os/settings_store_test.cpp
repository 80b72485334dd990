/*
 * Exercises a settings store that keeps typed values under backslash-separated keys in one text
 * file. Most tests write through one store, then build a second one over the same file, so that
 * what they read back must have come from disk and not from memory. Reported faults are collected
 * as lines, which lets a test tell quiet success from a fault that was survived. Damaged files,
 * failed writes, concurrent writers and closed keys are covered too, and the last test checks how
 * the default file path is chosen.
 */
#include "platform/os/settings_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/os/fifo.h"
#include "platform/os/temp_dir.h"
#include "support/environment_kept.h"

namespace settings_store_test {
namespace {

using namespace std::string_view_literals;
using osl_test::readText;
using osl_test::writeText;

// The letter case matters: tests open this key in other spellings and expect path() to return
// exactly this text.
constexpr std::string_view kKey = "Software\\Orvanel\\Vyx\\PFGWin32";

class SettingsStoreTest : public ::testing::Test {
 protected:
  // The store reads file_ when it is made, so a test that changes the path must do so first. The
  // reporter captures the fixture, so a store must not outlive it. Lines from all stores of a test
  // gather in the same reports_, which is why tests that loop clear it.
  std::unique_ptr<osl::CSettingsStore> makeStore() {
    auto store = std::make_unique<osl::CSettingsStore>(file_);
    store->setReporter([this](const std::string& line) { reports_.push_back(line); });
    return store;
  }

  // Opening creates a key that does not exist yet, which is itself a write to the file. Tests that
  // expect a refusal call the store directly, because this helper records a failure and then
  // throws.
  osl::CSettingsKey openKey(osl::CSettingsStore& store, std::string_view path = kKey) {
    auto key = store.openKey(path);
    EXPECT_TRUE(key.has_value()) << path;
    return std::move(key.value());  // a missing key throws and fails the test
  }

  // Sorted because directory iteration has no defined order. It always lists cfg, even when a test
  // has pointed file_ elsewhere.
  std::vector<std::string> folderEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "cfg")) {
      names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Must stay above file_, whose initializer uses it; members are initialized in declaration
  // order.
  osl_test::CTempDir dir_;
  std::string file_ = dir_ / "cfg/settings.reg";
  std::vector<std::string> reports_;
};

TEST_F(SettingsStoreTest, TypedValuesKeepTypeAndExactBytesThroughTheFile) {
  struct Case {
    std::uint32_t type;
    std::string_view name;
    std::string_view bytes;
  };
  // The sv suffix keeps the bytes after an embedded zero, which a conversion from a plain char
  // pointer would drop. The rows show that a type does not fix a length (dwords of 0, 1 and 6
  // bytes), that names may be empty or hold characters the file format itself uses, and that
  // unnamed type numbers up to 0xffffffff survive.
  constexpr std::array<Case, 10> cases{{
      {osl::eSettingDword, "DisplayItems", "\x01\x00\x00\x00"sv},
      {osl::eSettingDword, "Visible", "\x01"sv},
      {osl::eSettingDword, "Nothing", ""sv},
      {osl::eSettingDword, "Six", "\x01\x02\x03\x04\x05\x06"sv},
      {osl::eSettingString, "Caption", "Hello\0"sv},
      {osl::eSettingString, "Odd \"name\" = [x]\\\n", "q\"\\\n\t\x7f\xc3\xa9\0end"sv},
      {osl::eSettingBinary, "Value", "\x00\x00\x00\x00\x00\x00\xf0\x3f"sv},
      {osl::eSettingBinary, "", ""sv},
      {7, "Names", "a\0b\0\0"sv},
      {0xffffffffu, "Big", "\xff"sv},
  }};
  {
    // The block ends the first store before the second one loads the file.
    auto store = makeStore();
    auto key = openKey(*store);
    for (const auto& c : cases) {
      ASSERT_EQ(key.setValue(c.name, c.type, c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size())),
                osl::eSettingOk)
          << c.name;
    }
  }
  auto reread = makeStore();
  auto key = openKey(*reread);
  for (const auto& c : cases) {
    std::uint32_t type = 0;
    std::array<char, 64> buffer{};
    // Goes in as the room in the buffer and comes back as the length of the value, so it is set
    // afresh for each case.
    std::uint32_t size = buffer.size();
    ASSERT_EQ(key.queryValue(c.name, type, buffer.data(), size), osl::eSettingOk) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
    EXPECT_EQ(std::string_view(buffer.data(), size), c.bytes) << c.name;
  }
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SettingsStoreTest, DwordWrittenWithOneByteReadsBackAsOneByte) {
  {
    auto store = makeStore();
    const unsigned char visible = 1;
    ASSERT_EQ(openKey(*store).setValue("Visible", osl::eSettingDword, &visible, 1), osl::eSettingOk);
  }
  auto store = makeStore();
  auto key = openKey(*store);
  std::uint32_t type = 0;
  // The filler shows how far the query writes: byte 0 becomes 1 while byte 1 keeps 0xaa.
  unsigned char buffer[4] = {0xaa, 0xaa, 0xaa, 0xaa};
  std::uint32_t size = sizeof(buffer);
  ASSERT_EQ(key.queryValue("Visible", type, buffer, size), osl::eSettingOk);
  EXPECT_EQ(type, osl::eSettingDword);
  EXPECT_EQ(size, 1u);
  EXPECT_EQ(buffer[0], 1);
  EXPECT_EQ(buffer[1], 0xaa);
  // The typed read widens the single stored byte to a full number.
  std::uint32_t value = 0;
  EXPECT_EQ(key.readDword("Visible", value), osl::eSettingOk);
  EXPECT_EQ(value, 1u);
}

TEST_F(SettingsStoreTest, ValueLongerThanTheBufferFailsWithMoreDataAndCanBeOverwritten) {
  auto store = makeStore();
  auto key = openKey(*store);
  // A dword value may be stored with six bytes; the length is only questioned when someone reads
  // it into less room.
  constexpr std::string_view longValue = "\x01\x02\x03\x04\x05\x06"sv;
  ASSERT_EQ(key.setValue("DisplayItems", osl::eSettingDword, longValue.data(), 6), osl::eSettingOk);

  std::uint32_t type = 0;
  unsigned char buffer[4] = {};
  std::uint32_t size = sizeof(buffer);
  EXPECT_EQ(key.queryValue("DisplayItems", type, buffer, size), osl::eSettingMoreData);
  // The failed query still tells the caller how much room is needed.
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(buffer[0], 0) << "a failed read leaves the buffer alone";
  // A null buffer asks for the length alone and succeeds, even with a size of zero.
  std::uint32_t lengthOnly = 0;
  EXPECT_EQ(key.queryValue("DisplayItems", type, nullptr, lengthOnly), osl::eSettingOk);
  EXPECT_EQ(lengthOnly, 6u);
  // Six bytes do not fit a 32-bit number, so the typed read fails too and leaves the caller's 7 in
  // place. Callers can therefore preset a default.
  std::uint32_t value = 7;
  EXPECT_EQ(key.readDword("DisplayItems", value), osl::eSettingMoreData);
  EXPECT_EQ(value, 7u);

  ASSERT_EQ(key.writeDword("DisplayItems", 0), osl::eSettingOk);
  // Must be reset: it still holds 6 from the failed query and would promise more room than the
  // four-byte buffer has.
  size = sizeof(buffer);
  EXPECT_EQ(key.queryValue("DisplayItems", type, buffer, size), osl::eSettingOk);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(key.readDword("DisplayItems", value), osl::eSettingOk);
  EXPECT_EQ(value, 0u);
}

TEST_F(SettingsStoreTest, TypedDwordReadRefusesOtherTypesAndMissingValues) {
  auto store = makeStore();
  auto key = openKey(*store);
  ASSERT_EQ(key.setValue("Name", osl::eSettingString, "ab", 2), osl::eSettingOk);
  // Both refusals leave this 9 untouched, and their different codes let a caller tell a value of
  // another type from an absent one.
  std::uint32_t value = 9;
  EXPECT_EQ(key.readDword("Name", value), osl::eSettingWrongType);
  EXPECT_EQ(key.readDword("Missing", value), osl::eSettingNotFound);
  EXPECT_EQ(value, 9u);
}

TEST_F(SettingsStoreTest, KeysAndValueNamesMatchWithoutRegardToCase) {
  {
    auto store = makeStore();
    ASSERT_EQ(openKey(*store).writeDword("DisplayItems", 1), osl::eSettingOk);
    // Reaches the key made just above, so the write of 2 replaces the 1 instead of adding a second
    // value.
    auto other = openKey(*store, "SOFTWARE\\orvanel\\VYX\\pfgwin32");
    EXPECT_EQ(other.path(), kKey) << "a key keeps the case it was created with";
    ASSERT_EQ(other.writeDword("DISPLAYITEMS", 2), osl::eSettingOk);
  }
  auto store = makeStore();
  auto key = openKey(*store, "software\\orvanel\\vyx\\PFGWIN32");
  std::uint32_t value = 0;
  EXPECT_EQ(key.readDword("displayitems", value), osl::eSettingOk);
  EXPECT_EQ(value, 2u);
  // The value name also keeps its first spelling in the file, and the other spelling must not
  // appear beside it.
  const std::string text = readText(file_);
  EXPECT_NE(text.find("\"DisplayItems\"=dword(4):00000002"), std::string::npos) << text;
  EXPECT_EQ(text.find("DISPLAYITEMS"), std::string::npos) << text;
}

TEST_F(SettingsStoreTest, FileIsReadableTextWithOneSectionPerKey) {
  {
    // The keys are opened in a different order from the one expected in the file.
    auto store = makeStore();
    auto key = openKey(*store);
    ASSERT_EQ(key.writeDword("DisplayItems", 0x1234abcd), osl::eSettingOk);
    const unsigned char visible = 1;
    ASSERT_EQ(key.setValue("Visible", osl::eSettingDword, &visible, 1), osl::eSettingOk);
    auto item = openKey(*store, "Software\\Orvanel\\Vyx\\PFE\\Expressions\\M.Input");
    ASSERT_EQ(item.setValue("Value", osl::eSettingBinary, "\x00\x00\x00\x00\x00\x00\xf0\x3f", 8),
              osl::eSettingOk);
    ASSERT_EQ(item.setValue("Caption", osl::eSettingString, "Say \"hi\"\0", 9), osl::eSettingOk);
    auto odd = openKey(*store, "Software\\50%\x01");
    ASSERT_EQ(odd.setValue("Names", 7, "a\0", 2), osl::eSettingOk);
  }
  // Sections come sorted by key path, while values keep the order they were set in: Value stands
  // before Caption. In a header, % becomes %25 and the byte 1 becomes %01. A dword is written as a
  // number, highest digit first, so 0x1234abcd reads 1234abcd, whereas binary data lists its bytes
  // in memory order. The count of 9 for Caption covers eight visible characters and the final
  // zero. Any change of format must change this text as well.
  const std::string expected =
      "; Settings of the vyx emulator, kept by the program.\n"
      "; One [key] section per key, one \"name\"=type(byte count):data line per value.\n"
      "\n"
      "[Software\\50%25%01]\n"
      "\"Names\"=type7(2):61 00\n"
      "\n"
      "[Software\\Orvanel\\Vyx\\PFE\\Expressions\\M.Input]\n"
      "\"Value\"=binary(8):00 00 00 00 00 00 f0 3f\n"
      "\"Caption\"=sz(9):\"Say \\\"hi\\\"\\x00\"\n"
      "\n"
      "[Software\\Orvanel\\Vyx\\PFGWin32]\n"
      "\"DisplayItems\"=dword(4):1234abcd\n"
      "\"Visible\"=dword(1):01\n";
  EXPECT_EQ(readText(file_), expected);

  auto reread = makeStore();
  std::uint32_t type = 0;
  // Exactly as long as the value, so this also shows that a full buffer is not taken for one that
  // is too short.
  char buffer[2] = {};
  std::uint32_t size = sizeof(buffer);
  EXPECT_EQ(openKey(*reread, "software\\50%\x01").queryValue("names", type, buffer, size),
            osl::eSettingOk);
  EXPECT_EQ(std::string_view(buffer, size), "a\0"sv);
}

TEST_F(SettingsStoreTest, HandEditedSpacingIsAccepted) {
  // Mixes CRLF and LF line ends, indentation, tabs and double blanks between bytes. Software\A
  // appears twice, in different case and with another section between.
  writeText(file_,
            "  ; a note\r\n"
            "[Software\\A]  \r\n"
            "\t\"Value\"=binary(3):01  02\t03 \r\n"
            "[Software\\B]\n"
            "[software\\a]\n"
            "\"Other\"=dword(2):0102\n");
  auto store = makeStore();
  auto key = openKey(*store, "Software\\A");
  std::uint32_t type = 0;
  char buffer[3] = {};
  std::uint32_t size = sizeof(buffer);
  EXPECT_EQ(key.queryValue("Value", type, buffer, size), osl::eSettingOk);
  EXPECT_EQ(std::string_view(buffer, size), "\x01\x02\x03"sv);
  std::uint32_t value = 0;
  EXPECT_EQ(key.readDword("Other", value), osl::eSettingOk) << "sections of one key join";
  // The digits of a two-byte dword are also read highest first, giving 0x0102 and not 0x0201.
  EXPECT_EQ(value, 0x0102u);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SettingsStoreTest, UnreadableFileIsReportedAndMovedAside) {
  // A folder standing at the file's path makes reading fail, whatever rights the test runs with.
  std::filesystem::create_directories(file_ + "/in-the-way");
  auto store = makeStore();
  auto key = openKey(*store);
  // The first line comes from the failed load, the second from the move that the new key's write
  // brings about.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[0].find("\"" + file_ + "\" cannot be read"), std::string::npos) << reports_[0];
  EXPECT_NE(reports_[1].find("moved to \"" + file_ + ".bad\""), std::string::npos) << reports_[1];
  // The folder was moved with its content, and the path is free for a regular file again.
  EXPECT_TRUE(std::filesystem::is_directory(file_ + ".bad/in-the-way"));
  EXPECT_EQ(key.writeDword("DisplayItems", 1), osl::eSettingOk);
  EXPECT_TRUE(std::filesystem::is_regular_file(file_));
}

TEST_F(SettingsStoreTest, MalformedFileIsReportedTreatedAsEmptyAndMovedAsideAtTheNextWrite) {
  struct Case {
    std::string_view badLines;  // follow two good lines
    int badLine;
    std::string_view reason;
  };
  constexpr std::array<Case, 18> cases{{
      {"[Software\\B]\n\"x\"=dword(4):0000000\n", 4, "expected 4 bytes as hex digit pairs"},
      // Byte counts are the file's word only: a count larger than the line
      // can hold is a fault found before anything is allocated for it, and a
      // value shorter than its count is never padded.
      {"[Software\\B]\n\"x\"=dword(1000000000):01\n", 4,
       "expected 1000000000 bytes as hex digit pairs but the line holds at most 1"},
      {"[Software\\B]\n\"x\"=binary(50000000):01\n", 4,
       "expected 50000000 bytes as hex digit pairs but the line holds at most 1"},
      {"[Software\\B]\n\"x\"=type7(4294967295):\n", 4, "but the line holds at most 0"},
      {"[Software\\B]\n\"x\"=binary(3):01    02\n", 4,
       "expected 3 bytes as hex digit pairs but found 2"},
      {"[Software\\B]\n\"x\"=binary(2):0102\n", 4, "with blanks between them"},
      {"[Software\\B]\n\"x\"=dword(4)00000000\n", 4, "expected \":\" after the byte count"},
      {"[Software\\B]\n\"x=dword(4):00000000\n", 4, "the quoted value name is not closed"},
      {"[Software\\B]\n\"x\"dword(4):00000000\n", 4, "expected \"=\" after the value name"},
      {"[Software\\B]\n\"x\"=qword(8):00\n", 4, "unknown value type \"qword\""},
      {"[Software\\B]\n\"x\"=dword(-1):00\n", 4, "expected the byte count"},
      {"[Software\\B]\n\"x\"=sz(3):\"ab\"\n", 4, "the string holds 2 bytes but its byte count says 3"},
      {"[Software\\B]\n\"x\"=binary(2):01 02 03\n", 4, "more data than the byte count 2 says"},
      {"[Software\\B]\n\"x\"=sz(1):\"\\q\"\n", 4, "unknown escape \"\\q\""},
      {"[Software\\B\n", 3, "a key header must end with \"]\""},
      {"[Software\\\\B]\n", 3, "an empty component"},
      {"[Software\\B]\n\"x\"=dword(1):01\n\"X\"=dword(1):02\n", 5, "the value \"X\" appears twice"},
      {"DisplayItems=1\n", 3, "expected a [key] header"},
  }};
  constexpr std::string_view goodLines = "[Software\\Keep]\n\"Kept\"=dword(4):00000001\n";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.badLines);
    // A folder for each case keeps the name .bad free; in a shared folder the second case would
    // find it taken.
    file_ = dir_ / ("case" + std::to_string(i) + "/settings.reg");
    const std::string original = std::string(goodLines) + std::string(c.badLines);
    writeText(file_, original);
    reports_.clear();

    auto store = makeStore();
    auto key = openKey(*store, "Software\\Keep");
    std::uint32_t value = 0;
    // The good lines are dropped as well: one fault anywhere discards the whole file instead of
    // loading a part of it.
    EXPECT_EQ(key.readDword("Kept", value), osl::eSettingNotFound) << "the store starts empty";
    ASSERT_EQ(reports_.size(), 2u) << "the fault, then where the file went";
    EXPECT_NE(reports_[0].find("\"" + file_ + "\" line " + std::to_string(c.badLine) + ": "),
              std::string::npos)
        << reports_[0];
    EXPECT_NE(reports_[0].find(c.reason), std::string::npos) << reports_[0];

    // Opening the new key was the first write: the bad file went aside whole.
    EXPECT_EQ(readText(file_ + ".bad"), original);
    EXPECT_NE(reports_[1].find("moved to \"" + file_ + ".bad\""), std::string::npos) << reports_[1];
    ASSERT_EQ(key.writeDword("Kept", 5), osl::eSettingOk);
    // The bound leaves room for the two comment lines, one header and one value, but not for a
    // value padded to a count such as 50000000.
    EXPECT_LT(std::filesystem::file_size(file_), 256u) << "nothing of the bad file is written back";
    auto reread = makeStore();
    EXPECT_EQ(openKey(*reread, "Software\\Keep").readDword("Kept", value), osl::eSettingOk);
    EXPECT_EQ(value, 5u);
    // Still the two lines from before, since the second store adds its reports to the same list.
    EXPECT_EQ(reports_.size(), 2u) << "the rewritten file is well-formed";
  }
}

TEST_F(SettingsStoreTest, EveryUnusableFileIsKeptUnderANameOfItsOwn) {
  // The first name has no number and the next one starts at 2.
  constexpr std::array<std::string_view, 3> kAside{".bad", ".bad.2", ".bad.3"};
  for (std::size_t i = 0; i < kAside.size(); ++i) {
    const std::string original = "broken " + std::to_string(i) + "\n";
    // Replaces the good file the previous round left, so every round begins with a bad file at the
    // same path.
    writeText(file_, original);
    reports_.clear();
    auto store = makeStore();
    ASSERT_EQ(openKey(*store).writeDword("DisplayItems", 0), osl::eSettingOk);
    const std::string aside = file_ + std::string(kAside[i]);
    ASSERT_EQ(reports_.size(), 2u);
    EXPECT_NE(reports_[1].find("moved to \"" + aside + "\""), std::string::npos) << reports_[1];
    EXPECT_EQ(readText(aside), original);
  }
  // Checked again after all rounds, to show that no later move overwrote an earlier file.
  for (std::size_t i = 0; i < kAside.size(); ++i) {
    EXPECT_EQ(readText(file_ + std::string(kAside[i])), "broken " + std::to_string(i) + "\n");
  }
}

TEST_F(SettingsStoreTest, FifoAsTheSettingsFileIsNeitherReadNorReplaced) {
  // The FIFO is created before any store exists, so its folder has to be made here.
  std::filesystem::create_directories(dir_ / "cfg");
  const osl_test::CFifo fifo(file_, osl_test::CFifo::eWaitingWriter);
  auto store = makeStore();
  // Calls the store directly because this open has to fail.
  EXPECT_FALSE(store->openKey(kKey).has_value()) << "a new key cannot be stored";
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[0].find("\"" + file_ + "\" is not a regular file"), std::string::npos)
      << reports_[0];
  EXPECT_NE(reports_[1].find("cannot be written"), std::string::npos) << reports_[1];
  EXPECT_TRUE(fifo.isStillAFifo());
  // Neither a .bad file nor a half-made replacement may appear beside the FIFO.
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.reg"});
}

TEST_F(SettingsStoreTest, WritesLeaveNoTemporaryFileBehind) {
  auto store = makeStore();
  auto key = openKey(*store);
  // Each write and the delete below change the file, so a leftover from any of them would show in
  // the listing.
  for (std::uint32_t i = 0; i < 5; ++i) ASSERT_EQ(key.writeDword("Counter", i), osl::eSettingOk);
  ASSERT_EQ(key.deleteValue("Counter"), osl::eSettingOk);
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.reg"});
}

// Forces the next write to fail half-way by limiting the size of files the
// process may write (a read-only folder stops nobody when the tests run as
// root).
class CFileSizeLimit {
 public:
  // SIGXFSZ would end the process by default; when it is ignored, the oversized write fails with
  // an error the store can handle. Only the soft limit is lowered, so the destructor may raise it
  // again without special rights. The limit holds for the whole process, so keep the object's
  // scope short.
  explicit CFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~CFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  // A copy would restore the limit and the handler a second time, perhaps while another limit is
  // in force.
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  sighandler_t oldHandler_;
};

TEST_F(SettingsStoreTest, FailedWriteKeepsTheOldFileAndTheOldValues) {
  auto store = makeStore();
  auto key = openKey(*store);
  ASSERT_EQ(key.writeDword("DisplayItems", 1), osl::eSettingOk);
  const std::string before = readText(file_);

  // As hex pairs with blanks this takes about three characters a byte, some 12000 in all, far
  // beyond the 64 spare bytes allowed below.
  const std::string big(4096, 'x');
  {
    CFileSizeLimit limit(before.size() + 64);
    EXPECT_EQ(key.setValue("Big", osl::eSettingBinary, big.data(), 4096), osl::eSettingWriteFailed);
    // This also proves the rollback in memory: if the store still held Big, writing the file again
    // would exceed the limit here too.
    EXPECT_EQ(key.writeDword("DisplayItems", 2), osl::eSettingOk) << "small writes still fit";
    EXPECT_EQ(key.setValue("Big", osl::eSettingBinary, big.data(), 4096), osl::eSettingWriteFailed);
  }
  // One line for each of the two failed writes, and none for the one that succeeded between them.
  ASSERT_EQ(reports_.size(), 2u);
  EXPECT_NE(reports_[0].find("cannot be written"), std::string::npos) << reports_[0];
  // A failed write also removes whatever it had begun.
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.reg"});

  std::uint32_t type = 0;
  std::uint32_t size = 0;
  // Asks the store that failed; the reread below asks the file.
  EXPECT_EQ(key.queryValue("Big", type, nullptr, size), osl::eSettingNotFound);
  auto reread = makeStore();
  std::uint32_t value = 0;
  EXPECT_EQ(openKey(*reread).readDword("DisplayItems", value), osl::eSettingOk);
  EXPECT_EQ(value, 2u);
  EXPECT_EQ(openKey(*reread).queryValue("Big", type, nullptr, size), osl::eSettingNotFound);
}

TEST_F(SettingsStoreTest, ConcurrentWritersFromSeveralThreadsAllLand) {
  constexpr int kThreads = 4;
  constexpr int kValues = 8;
  {
    // Lives in the block so that the threads, which hold it by reference, are joined before it
    // goes.
    auto store = makeStore();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&store, t] {
        // Each thread writes to a key of its own and to one that all share, which covers both
        // separate and contended keys.
        auto own = store->openKey("Software\\Vyx\\Thread" + std::to_string(t));
        auto shared = store->openKey("Software\\Vyx\\Shared");
        // Ends quietly, but the values it did not write fail the checks after the reload.
        if (!own || !shared) return;
        for (int v = 0; v < kValues; ++v) {
          // Unique to thread and step, for example 2 * 100 + 3 = 203, so a value that landed under
          // the wrong name is noticed.
          const auto value = static_cast<std::uint32_t>(t * 100 + v);
          own->writeDword("v" + std::to_string(v), value);
          // The thread number in the name, as in t2v3, keeps writers from replacing each other's
          // values.
          shared->writeDword("t" + std::to_string(t) + "v" + std::to_string(v), value);
        }
      });
    }
    for (auto& thread : threads) thread.join();
  }
  auto reread = makeStore();
  auto shared = openKey(*reread, "Software\\Vyx\\Shared");
  for (int t = 0; t < kThreads; ++t) {
    auto own = openKey(*reread, "Software\\Vyx\\Thread" + std::to_string(t));
    for (int v = 0; v < kValues; ++v) {
      std::uint32_t a = 0;
      std::uint32_t b = 0;
      ASSERT_EQ(own.readDword("v" + std::to_string(v), a), osl::eSettingOk) << t << " " << v;
      ASSERT_EQ(shared.readDword("t" + std::to_string(t) + "v" + std::to_string(v), b),
                osl::eSettingOk);
      EXPECT_EQ(a, static_cast<std::uint32_t>(t * 100 + v));
      EXPECT_EQ(b, a);
    }
  }
  EXPECT_EQ(folderEntries(), std::vector<std::string>{"settings.reg"});
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SettingsStoreTest, DeletedValueIsGoneAfterReload) {
  {
    auto store = makeStore();
    auto key = openKey(*store);
    ASSERT_EQ(key.writeDword("A", 1), osl::eSettingOk);
    ASSERT_EQ(key.writeDword("B", 2), osl::eSettingOk);
    // Deletion ignores case as well, so this removes A and the next call finds nothing.
    EXPECT_EQ(key.deleteValue("a"), osl::eSettingOk);
    EXPECT_EQ(key.deleteValue("A"), osl::eSettingNotFound);
  }
  auto store = makeStore();
  auto key = openKey(*store);
  std::uint32_t value = 0;
  EXPECT_EQ(key.readDword("A", value), osl::eSettingNotFound);
  // The neighbouring value must survive the deletion.
  EXPECT_EQ(key.readDword("B", value), osl::eSettingOk);
}

TEST_F(SettingsStoreTest, FindingAKeyNeverWritesAndFindsOnlyWhatExists) {
  auto store = makeStore();
  // Nothing stored yet: looking up makes neither the key nor the file.
  EXPECT_FALSE(store->findKey(kKey).has_value());
  EXPECT_FALSE(std::filesystem::exists(file_));
  auto made = openKey(*store);
  ASSERT_EQ(made.writeDword("DisplayItems", 7), osl::eSettingOk);
  const std::string before = readText(file_);
  // Other case, same key; another key under it is still missing.
  auto found = store->findKey("software\\ORVANEL\\vyx\\pfgwin32");
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->path(), kKey);
  std::uint32_t value = 0;
  EXPECT_EQ(found->readDword("DisplayItems", value), osl::eSettingOk);
  EXPECT_EQ(value, 7u);
  // A missing subkey of an existing key is not found, and its parent is not returned in its place.
  EXPECT_FALSE(store->findKey(std::string(kKey) + "\\Missing").has_value());
  EXPECT_FALSE(store->findKey(std::string(kKey) + "\\OperatingItems").has_value());
  EXPECT_FALSE(store->findKey("").has_value());
  // The text is compared in full, so even a lookup that succeeds may not alter the file.
  EXPECT_EQ(readText(file_), before);
  EXPECT_TRUE(reports_.empty());
}

TEST_F(SettingsStoreTest, ClosedKeyRefusesEveryAccess) {
  auto store = makeStore();
  auto key = openKey(*store);
  ASSERT_EQ(key.writeDword("A", 1), osl::eSettingOk);
  key.close();
  std::uint32_t value = 0;
  EXPECT_FALSE(key.isOpen());
  EXPECT_EQ(key.readDword("A", value), osl::eSettingKeyClosed);
  EXPECT_EQ(key.writeDword("A", 2), osl::eSettingKeyClosed);
  EXPECT_EQ(key.deleteValue("A"), osl::eSettingKeyClosed);
  // A freshly opened key still reads 1, so closing discarded nothing and the refused write and
  // delete had no effect.
  EXPECT_EQ(openKey(*store).readDword("A", value), osl::eSettingOk);
  EXPECT_EQ(value, 1u);
}

TEST_F(SettingsStoreTest, MalformedKeyPathsAreRefusedWithoutTouchingTheFile) {
  // Each path has an empty component: the whole of it, the first, the last or one in the middle.
  constexpr std::array<std::string_view, 4> paths{"", "\\Software", "Software\\", "Software\\\\Vyx"};
  auto store = makeStore();
  for (const auto path : paths) EXPECT_FALSE(store->openKey(path).has_value()) << path;
  // Opening a valid new key would have created the file.
  EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST(SettingsFile, DefaultPlaceFollowsTheEnvironment) {
  struct Case {
    const char* settingsFile;
    const char* configHome;
    const char* home;
    std::string_view expected;
  };
  // The rows run in order of precedence. VYX_SETTINGS_FILE is taken as the complete path, and an
  // empty one counts as unset. XDG_CONFIG_HOME comes next, but only if it is absolute, so
  // "relative/cfg" falls through to .config under HOME.
  constexpr std::array<Case, 5> cases{{
      {"/x/mine.reg", "/cfg", "/home/u", "/x/mine.reg"},
      {nullptr, "/cfg", "/home/u", "/cfg/vyx/settings.reg"},
      {"", "/cfg", "/home/u", "/cfg/vyx/settings.reg"},
      {nullptr, "relative/cfg", "/home/u", "/home/u/.config/vyx/settings.reg"},
      {nullptr, nullptr, "/home/u", "/home/u/.config/vyx/settings.reg"},
  }};
  for (const auto& c : cases) {
    vyxtest::CEnvironmentKept env;
    // All three variables are set in every round, with nullptr for an absent one, so the result
    // does not depend on the environment the tests were started in.
    env.set("VYX_SETTINGS_FILE", c.settingsFile);
    env.set("XDG_CONFIG_HOME", c.configHome);
    env.set("HOME", c.home);
    EXPECT_EQ(osl::defaultSettingsFile(), c.expected);
  }
}

}  // namespace
}  // namespace settings_store_test
