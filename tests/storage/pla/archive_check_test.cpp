// The check of an archive copy from outside: a copy is read as the start
// would read it, each object of a class the catalog keeps there through its
// entry's stored form, and nothing of the copy or beside it is changed.
#include "storage/pla/archive_check.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <cstdint>
#include <string>

#include "core/osswin32/global_allocation.h"
#include "storage/pla/class_class.h"
#include "storage/pla/flash_file_archive.h"
#include "support/data_root.h"

namespace archive_check_test {
namespace {

using PLA::CClassClass;
using PLA::CFlashFileArchive;

constexpr const char* kArchive = "UserSettings.oba";
constexpr const char* kCopy = "PC_CARD/Backup/UserSettings.oba";

class ArchiveCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(root_.file("PC_CARD/Backup"));
    compressed_.setArchive(&machine_);
    plain_.setArchive(&machine_);
    plain_.setStoreCompressed(false);
    // Objects of both classes as the machine stores them, in its own file.
    for (const std::uint16_t id : {1, 2}) {
      ASSERT_TRUE(machine_.writeObject(1606, id, stored(compressed_, "tension " + std::to_string(id))));
      ASSERT_TRUE(machine_.writeObject(1703, id, stored(plain_, "foot " + std::to_string(id))));
    }
    sound_ = root_.read(kArchive);
  }
  // The object's bytes as the entry keeps them: a compressed stream, or the
  // plain bytes.
  static std::string stored(const CClassClass& entry, const std::string& text) {
    if (!entry.isStoreCompressed()) return text;
    std::string out(compressBound(static_cast<uLong>(text.size())), '\0');
    uLongf size = static_cast<uLongf>(out.size());
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                       static_cast<uLong>(text.size())),
              Z_OK);
    out.resize(size);
    return out;
  }
  bool check(std::string& why) const { return PLA::checkArchiveFile(kCopy, kArchive, catalog_, why); }

  vyxtest::CDataRoot root_;
  CFlashFileArchive machine_{kArchive};
  CClassClass compressed_{nullptr, 1606, "TTA", kArchive, "TTA\\TTA", ".xml"};
  CClassClass plain_{nullptr, 1703, "SRC_CALIBRATION_SSU", kArchive, "MSS\\SRC_CALIBRATION_SSU", ".xml"};
  PLA::IClassClass::TCatalog catalog_{&compressed_, &plain_};
  std::string sound_;
};

TEST_F(ArchiveCheck, AWholeCopyPassesAndSoDoesAnEmptyOrMissingOne) {
  for (const char* bytes : {"whole", "empty", "missing"}) {
    SCOPED_TRACE(bytes);
    const std::string what(bytes);
    std::filesystem::remove(root_.file(kCopy));
    if (what == "whole") root_.write(kCopy, sound_);
    if (what == "empty") root_.write(kCopy, "");
    std::string why = "before";
    EXPECT_TRUE(check(why));
    EXPECT_EQ(why, "");
  }
}

struct SDamage {
  const char* what;
  std::size_t at;  // the byte changed (past the end: none)
  char flip;       // the bits changed in it
  int cut;         // 5: the last 5 bytes cut off; 3: 3 bytes of a header added
  const char* reason;
};

TEST_F(ArchiveCheck, ADamagedCopyFailsWithTheFirstFaultFound) {
  // The first record is class 1606, object 1: a compressed stream; its
  // payload starts at byte 8.
  const std::array<SDamage, 5> cases{{
      {"a compressed object's stream changed", 9, '\x7f', 0, "the object 1 of the class TTA does not inflate"},
      {"a compressed object's checksum changed", 8 + 10, '\x55', 0, "the object 1 of the class TTA does not inflate"},
      {"a header's length beyond the file", 6, '\x40', 0, "the record header at offset 0 opens no whole record"},
      {"the file cut inside its last record", std::string::npos, 0, 5, "is cut short by the end of the file"},
      {"the file cut inside a header", std::string::npos, 0, 3, "the file ends inside a record header"},
  }};
  for (const SDamage& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = sound_;
    if (c.at < damaged.size()) damaged[c.at] = static_cast<char>(damaged[c.at] ^ c.flip);
    if (c.cut == 5) damaged.resize(damaged.size() - 5);
    if (c.cut == 3) damaged += std::string("\x4e\x06\x01", 3);
    root_.write(kCopy, damaged);
    std::string why;
    EXPECT_FALSE(check(why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(root_.read(kCopy), damaged) << "the copy stays as it was";
  }
}

// The machine's memory watch: it calls back once the bytes in use pass its
// warning mark, which the machine takes for memory running out.
std::atomic<std::uint32_t> gMemoryWarnings{0};
void countMemoryWarning(std::uint32_t, std::uint32_t) { ++gMemoryWarnings; }

// However large the copy, the check reads it in pieces: a copy of random
// bytes larger than the memory the machine may use is refused as damaged
// without the memory watch ever being called.
TEST_F(ArchiveCheck, ACopyLargerThanTheMachinesMemoryIsRefusedWithoutTakingItIn) {
  constexpr std::size_t kSize = 56u * 1024 * 1024;
  {
    // Written a piece at a time: the test itself holds no more either.
    std::ofstream out(root_.file(kCopy), std::ios::binary | std::ios::trunc);
    std::string piece(1024 * 1024, '\0');
    std::uint32_t state = 19;
    for (std::size_t written = 0; written < kSize; written += piece.size()) {
      for (char& byte : piece) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
      }
      out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    }
    ASSERT_TRUE(out.good());
  }
  gMemoryWarnings = 0;
  OSSWin32::setMemoryUsageCallback(&countMemoryWarning);
  std::string why;
  const bool passed = check(why);
  OSSWin32::setMemoryUsageCallback(nullptr);
  EXPECT_FALSE(passed);
  EXPECT_NE(why.find("the record header at offset 0 opens no whole record"), std::string::npos) << why;
  EXPECT_EQ(gMemoryWarnings.load(), 0u);
  EXPECT_EQ(std::filesystem::file_size(root_.file(kCopy)), kSize) << "the copy stays as it was";
}

TEST_F(ArchiveCheck, APlainObjectAndAnObjectOfAClassKeptElsewhereAreReadAsRecordsOnly) {
  // The plain class's bytes are its own; a class of another archive is
  // never loaded from this one.
  CFlashFileArchive copy(kCopy);
  ASSERT_TRUE(copy.writeObject(1703, 3, "anything at all"));
  ASSERT_TRUE(copy.writeObject(2301, 1, "not a stream"));
  std::string why;
  EXPECT_TRUE(check(why)) << why;
}

TEST_F(ArchiveCheck, TheCheckLeavesWhatACompactionLeftBesideTheCopyAlone) {
  // A load of the machine's own archive would delete a leftover beside a
  // complete archive; the check of a copy touches nothing.
  root_.write(kCopy, sound_);
  root_.write("PC_CARD/Backup/xxUserSettings.oba", "left over");
  root_.write("PC_CARD/Backup/yyUserSettings.oba", sound_);
  std::string why;
  EXPECT_TRUE(check(why)) << why;
  EXPECT_EQ(root_.read("PC_CARD/Backup/xxUserSettings.oba"), "left over");
  EXPECT_EQ(root_.read("PC_CARD/Backup/yyUserSettings.oba"), sound_);
}

}  // namespace
}  // namespace archive_check_test
