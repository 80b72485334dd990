#include "platform/os/host_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/fifo.h"
#include "platform/os/temp_dir.h"
#include "support/full_volume.h"

namespace host_files_test {
namespace {

using osl_test::readText;
using osl_test::writeText;

class HostFilesTest : public ::testing::Test {
 protected:
  osl_test::CTempDir dir_;
};

// Both ways of renaming must keep their promise; the link-based one is what
// file systems without an atomic no-replace rename get.
struct CRenameWay {
  const char* name;
  std::error_code (*rename)(const std::string&, const std::string&);
};
constexpr std::array<CRenameWay, 2> kRenameWays{{
    {"renameNoReplace", &osl::renameNoReplace},
    {"renameNoReplaceByLink", &osl::renameNoReplaceByLink},
}};

TEST_F(HostFilesTest, RenameNeverOverwritesAnExistingTarget) {
  for (const auto& way : kRenameWays) {
    SCOPED_TRACE(way.name);
    const std::string from = dir_ / (std::string(way.name) + ".from");
    const std::string to = dir_ / (std::string(way.name) + ".to");
    writeText(from, "new");
    writeText(to, "old");
    EXPECT_EQ(way.rename(from, to), std::errc::file_exists);
    EXPECT_EQ(readText(from), "new");
    EXPECT_EQ(readText(to), "old");
  }
}

TEST_F(HostFilesTest, RenameMovesFilesAndFoldersToFreeNames) {
  for (const auto& way : kRenameWays) {
    SCOPED_TRACE(way.name);
    const std::string file = dir_ / (std::string(way.name) + ".file");
    const std::string folder = dir_ / (std::string(way.name) + ".folder");
    writeText(file, "content");
    ASSERT_FALSE(osl::createDirectories(folder + "/inner"));
    EXPECT_FALSE(way.rename(file, file + ".moved"));
    EXPECT_EQ(readText(file + ".moved"), "content");
    EXPECT_FALSE(osl::pathExists(file));
    EXPECT_FALSE(way.rename(folder, folder + ".moved"));
    EXPECT_TRUE(osl::isDirectory(folder + ".moved/inner"));
    EXPECT_FALSE(osl::pathExists(folder));
    EXPECT_EQ(way.rename(folder + ".moved", file + ".moved"), std::errc::file_exists);
    EXPECT_EQ(way.rename(dir_ / "absent", dir_ / "free"), std::errc::no_such_file_or_directory);
  }
}

TEST_F(HostFilesTest, RenameReplacingPutsAFileInTheTargetsPlaceOrLeavesBothAsTheyWere) {
  writeText(dir_ / "new", "new");
  writeText(dir_ / "target", "old");
  EXPECT_FALSE(osl::renameReplacing(dir_ / "new", dir_ / "target"));
  EXPECT_EQ(readText(dir_ / "target"), "new");
  EXPECT_FALSE(osl::pathExists(dir_ / "new"));
  EXPECT_FALSE(osl::renameReplacing(dir_ / "target", dir_ / "free")) << "a free name is taken too";
  EXPECT_EQ(readText(dir_ / "free"), "new");
  ASSERT_FALSE(osl::createDirectories(dir_ / "folder"));
  EXPECT_EQ(osl::renameReplacing(dir_ / "free", dir_ / "folder"), std::errc::is_a_directory);
  EXPECT_EQ(osl::renameReplacing(dir_ / "folder", dir_ / "free"), std::errc::invalid_argument);
  EXPECT_EQ(readText(dir_ / "free"), "new");
  EXPECT_TRUE(osl::isDirectory(dir_ / "folder"));
  EXPECT_EQ(osl::renameReplacing(dir_ / "absent", dir_ / "free"), std::errc::no_such_file_or_directory);
}

TEST_F(HostFilesTest, ExchangeSwapsTwoFoldersOrLeavesBothAsTheyWere) {
  ASSERT_FALSE(osl::createDirectories(dir_ / "old"));
  ASSERT_FALSE(osl::createDirectories(dir_ / "new"));
  writeText(dir_ / "old/a", "old");
  writeText(dir_ / "new/a", "new");
  writeText(dir_ / "new/b", "new too");
  EXPECT_FALSE(osl::exchangePaths(dir_ / "new", dir_ / "old"));
  EXPECT_EQ(readText(dir_ / "old/a"), "new");
  EXPECT_EQ(readText(dir_ / "old/b"), "new too");
  EXPECT_EQ(readText(dir_ / "new/a"), "old");
  EXPECT_FALSE(osl::pathExists(dir_ / "new/b"));
  EXPECT_EQ(osl::exchangePaths(dir_ / "new", dir_ / "absent"), std::errc::no_such_file_or_directory);
  EXPECT_EQ(readText(dir_ / "new/a"), "old");
}

TEST_F(HostFilesTest, DirectoriesAreCreatedAlongThePath) {
  EXPECT_FALSE(osl::createDirectories(dir_ / "a/b/c"));
  EXPECT_TRUE(osl::isDirectory(dir_ / "a/b/c"));
  EXPECT_FALSE(osl::createDirectories(dir_ / "a/b/c/")) << "an existing folder is fine";
  writeText(dir_ / "file", "x");
  EXPECT_TRUE(osl::createDirectories(dir_ / "file/sub"));
  EXPECT_EQ(osl::createDirectories(dir_ / "file"), std::errc::not_a_directory);
}

TEST_F(HostFilesTest, SizeAndExistenceTellFilesFromFolders) {
  writeText(dir_ / "five", "12345");
  writeText(dir_ / "empty", "");
  EXPECT_EQ(osl::fileSize(dir_ / "five"), 5u);
  EXPECT_EQ(osl::fileSize(dir_ / "empty"), 0u);
  EXPECT_EQ(osl::fileSize(dir_.path()), std::nullopt);
  EXPECT_EQ(osl::fileSize(dir_ / "absent"), std::nullopt);
  EXPECT_TRUE(osl::pathExists(dir_ / "five"));
  EXPECT_FALSE(osl::pathExists(dir_ / "absent"));
  EXPECT_FALSE(osl::isDirectory(dir_ / "five"));
}

TEST_F(HostFilesTest, ListingIsSortedAndMarksFolders) {
  writeText(dir_ / "b.txt", "");
  writeText(dir_ / "B.txt", "");
  writeText(dir_ / "sub/inner", "");
  std::error_code error;
  const auto entries = osl::listDirectory(dir_.path(), error);
  ASSERT_FALSE(error);
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "B.txt");
  EXPECT_EQ(entries[1].name, "b.txt");
  EXPECT_EQ(entries[2].name, "sub");
  EXPECT_FALSE(entries[0].isDirectory);
  EXPECT_TRUE(entries[2].isDirectory);
  EXPECT_TRUE(osl::listDirectory(dir_ / "absent", error).empty());
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST_F(HostFilesTest, TheFirstMatchingEntryIsTheOneTheSortedListingShowsFirst) {
  for (const char* name : {"b.txt", "B.TXT", "B.txt", "c", "sub/inner"}) writeText(dir_ / name, "");
  const auto sameLetters = [](std::string_view wanted) {
    return [wanted](std::string_view entry) {
      if (entry.size() != wanted.size()) return false;
      for (std::size_t i = 0; i < entry.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(entry[i])) !=
            std::tolower(static_cast<unsigned char>(wanted[i]))) {
          return false;
        }
      }
      return true;
    };
  };
  struct Case {
    std::string_view wanted;
    std::string_view found;  // empty: nothing
  };
  constexpr std::array<Case, 5> cases{{
      {"b.txt", "B.TXT"},  // the least of three in byte order
      {"C", "c"},
      {"SUB", "sub"},  // folders are entries too
      {"d", ""},
      {".", ""},  // the folder itself is never offered
  }};
  for (const auto& c : cases) {
    const auto found = osl::firstEntryMatching(dir_.path(), sameLetters(c.wanted));
    if (c.found.empty()) {
      EXPECT_FALSE(found.has_value()) << c.wanted << " found " << found.value_or("");
    } else {
      EXPECT_EQ(found.value_or("(nothing)"), c.found) << c.wanted;
    }
  }
  std::vector<std::string> offered;
  (void)osl::firstEntryMatching(dir_.path(), [&](std::string_view entry) {
    offered.emplace_back(entry);
    return false;
  });
  std::sort(offered.begin(), offered.end());
  EXPECT_EQ(offered, (std::vector<std::string>{"B.TXT", "B.txt", "b.txt", "c", "sub"}));
  EXPECT_FALSE(osl::firstEntryMatching(dir_ / "absent", [](std::string_view) { return true; }));
}

TEST_F(HostFilesTest, AtomicWriteReplacesContentKeepsModeAndLeavesNoTemporaryFile) {
  const std::string file = dir_ / "data.bin";
  ASSERT_FALSE(osl::writeFileAtomically(file, std::string_view("first\0", 6)));
  struct stat st{};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
  ASSERT_FALSE(osl::writeFileAtomically(file, "second"));
  EXPECT_EQ(readText(file), "second");
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::error_code error;
  const auto entries = osl::listDirectory(dir_.path(), error);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "data.bin");
  EXPECT_TRUE(osl::writeFileAtomically(dir_ / "absent/data.bin", "x"));
}

TEST_F(HostFilesTest, ReplacementTakesTheTargetsPlaceOnlyAtCommit) {
  const std::string file = dir_ / "data.bin";
  writeText(file, "old");
  std::error_code error;
  {
    osl::CReplacementFile replacement;
    ASSERT_FALSE(replacement.open(file));
    ASSERT_FALSE(replacement.write("new content"));
    EXPECT_EQ(replacement.tell(), 11);
    ASSERT_TRUE(replacement.seek(0, SEEK_SET));
    ASSERT_FALSE(replacement.write("NEW"));
    EXPECT_EQ(readText(file), "old");
    EXPECT_EQ(osl::listDirectory(dir_.path(), error).size(), 2u);
    ASSERT_FALSE(replacement.commit());
  }
  EXPECT_EQ(readText(file), "NEW content");
  EXPECT_EQ(osl::listDirectory(dir_.path(), error).size(), 1u);
}

TEST_F(HostFilesTest, AbandonedReplacementLeavesTheTargetAndNoTemporaryFile) {
  const std::string file = dir_ / "data.bin";
  writeText(file, "old");
  {
    osl::CReplacementFile abandoned;
    ASSERT_FALSE(abandoned.open(file));
    ASSERT_FALSE(abandoned.write("half"));
    abandoned.abandon();
    EXPECT_TRUE(abandoned.write("more"));
  }
  {
    osl::CReplacementFile forgotten;  // neither committed nor abandoned
    ASSERT_FALSE(forgotten.open(file));
    ASSERT_FALSE(forgotten.write("half"));
  }
  EXPECT_EQ(readText(file), "old");
  std::error_code error;
  EXPECT_EQ(osl::listDirectory(dir_.path(), error).size(), 1u);
  osl::CReplacementFile nowhere;
  EXPECT_TRUE(nowhere.open(dir_ / "absent/data.bin"));
  EXPECT_TRUE(nowhere.commit());
}

TEST_F(HostFilesTest, AFullVolumeFailsAReplacementAndLeavesTheTargetWhole) {
  const std::string file = dir_ / "data.bin";
  writeText(file, "the old content");
  {
    vyxtest::CFullVolume full(4);
    EXPECT_EQ(osl::writeFileAtomically(file, "the new content"), std::errc::no_space_on_device);
  }
  EXPECT_EQ(readText(file), "the old content");
  std::error_code error;
  EXPECT_EQ(osl::listDirectory(dir_.path(), error).size(), 1u) << "no temporary file is left";
  EXPECT_FALSE(osl::writeFileAtomically(file, "the new content")) << "the limit went with the guard";
  EXPECT_EQ(readText(file), "the new content");
}

TEST_F(HostFilesTest, AnUpdateFileChangesBytesInPlaceAndPutsWhatFitsOnAFullVolume) {
  const std::string file = dir_ / "log.bin";
  writeText(file, "0123456789");
  osl::CUpdateFile update;
  ASSERT_FALSE(update.open(file));
  ASSERT_TRUE(update.seek(2, SEEK_SET));
  ASSERT_FALSE(update.write("ab"));
  ASSERT_TRUE(update.seek(0, SEEK_END));
  {
    vyxtest::CFullVolume full(3);
    EXPECT_EQ(update.write("xyzw"), std::errc::no_space_on_device);
    EXPECT_EQ(update.write("v"), std::errc::no_space_on_device);
  }
  EXPECT_EQ(update.tell(), 13);
  update.close();
  EXPECT_EQ(readText(file), "01ab456789xyz");
  osl::CUpdateFile created;
  ASSERT_FALSE(created.open(dir_ / "new.bin"));
  EXPECT_EQ(osl::fileSize(dir_ / "new.bin"), 0u);
  EXPECT_EQ(created.open(dir_.path()), std::errc::is_a_directory);
}

TEST_F(HostFilesTest, AFolderCannotBeOpenedForReplacement) {
  std::filesystem::create_directory(dir_ / "folder");
  for (const std::string& path : {dir_ / "folder", dir_ / "folder/"}) {
    osl::CReplacementFile replacement;
    EXPECT_EQ(replacement.open(path), std::errc::is_a_directory) << path;
    EXPECT_FALSE(replacement.isOpen());
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "folder"));
  std::error_code error;
  EXPECT_EQ(osl::listDirectory(dir_.path(), error).size(), 1u) << "no temporary file left";
}

TEST_F(HostFilesTest, FileKindTellsFilesFoldersAndSpecialFilesApart) {
  writeText(dir_ / "file", "x");
  std::filesystem::create_directory(dir_ / "folder");
  std::filesystem::create_symlink(dir_ / "file", dir_ / "link");
  std::filesystem::create_symlink(dir_ / "absent", dir_ / "dangling");
  const osl_test::CFifo fifo(dir_ / "fifo", osl_test::CFifo::eNoWriter);
  struct Case {
    std::string name;
    osl::EFileKind kind;
  };
  const std::array<Case, 6> cases{{{"file", osl::EFileKind::eRegular},
                                   {"folder", osl::EFileKind::eDirectory},
                                   {"link", osl::EFileKind::eRegular},
                                   {"dangling", osl::EFileKind::eNone},
                                   {"absent", osl::EFileKind::eNone},
                                   {"fifo", osl::EFileKind::eOther}}};
  for (const auto& c : cases) EXPECT_EQ(osl::fileKind(dir_ / c.name), c.kind) << c.name;
}

TEST_F(HostFilesTest, AFifoIsNeitherReadNorReplaced) {
  const osl_test::CFifo readable(dir_ / "read.fifo", osl_test::CFifo::eWaitingWriter);
  std::string read = "before";
  EXPECT_EQ(osl::readWholeFile(readable.path(), read), std::errc::invalid_argument);
  EXPECT_TRUE(read.empty());

  const osl_test::CFifo target(dir_ / "write.fifo", osl_test::CFifo::eNoWriter);
  EXPECT_EQ(osl::writeFileAtomically(target.path(), "data"), std::errc::invalid_argument);
  EXPECT_TRUE(target.isStillAFifo());
  osl::CUpdateFile update;
  EXPECT_EQ(update.open(target.path()), std::errc::invalid_argument);
  std::error_code error;
  EXPECT_EQ(osl::listDirectory(dir_.path(), error).size(), 2u) << "no temporary file left";
}

TEST_F(HostFilesTest, OnlyARegularFileIsOpened) {
  writeText(dir_ / "plain", "abc");
  const osl_test::CFifo fifo(dir_ / "pipe", osl_test::CFifo::eWaitingWriter);
  for (const char* mode : {"rb", "r+b", "w+b"}) {
    SCOPED_TRACE(mode);
    std::error_code error;
    std::FILE* file = osl::openRegularFile(dir_ / "plain", mode, error);
    ASSERT_NE(file, nullptr) << error.message();
    char read[4] = {};
    EXPECT_EQ(std::fread(read, 1, 3, file), std::string_view(mode) == "w+b" ? 0u : 3u);
    std::fclose(file);
    writeText(dir_ / "plain", "abc");

    EXPECT_EQ(osl::openRegularFile(dir_.path(), mode, error), nullptr);
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_EQ(osl::openRegularFile(fifo.path(), mode, error), nullptr);
    EXPECT_EQ(error, std::errc::invalid_argument);
    EXPECT_TRUE(fifo.isStillAFifo());
  }
  std::error_code error;
  EXPECT_EQ(osl::openRegularFile(dir_ / "absent", "rb", error), nullptr);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  std::FILE* made = osl::openRegularFile(dir_ / "absent", "w+b", error);
  ASSERT_NE(made, nullptr) << "created";
  std::fclose(made);
  EXPECT_EQ(osl::openRegularFile(dir_ / "plain", "a", error), nullptr);
  EXPECT_EQ(error, std::errc::invalid_argument) << "a mode it does not know";
}

TEST_F(HostFilesTest, ReadingAFileGivesAllItsBytes) {
  const std::string bytes(100000, '\x5a');
  writeText(dir_ / "big", bytes);
  std::string read;
  EXPECT_FALSE(osl::readWholeFile(dir_ / "big", read));
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(osl::readWholeFile(dir_ / "absent", read), std::errc::no_such_file_or_directory);
  EXPECT_EQ(osl::readWholeFile(dir_.path(), read), std::errc::is_a_directory);
}

TEST_F(HostFilesTest, APrivateFolderIsThisUsersAloneOrRefused) {
  const std::string made = dir_ / "made";
  ASSERT_FALSE(osl::createPrivateDirectory(made));
  struct stat st{};
  ASSERT_EQ(::stat(made.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u);
  EXPECT_FALSE(osl::createPrivateDirectory(made)) << "taken again";

  const std::string loose = dir_ / "loose";
  ASSERT_EQ(::mkdir(loose.c_str(), 0755), 0);
  EXPECT_FALSE(osl::createPrivateDirectory(loose)) << "nobody else could write into it";
  ASSERT_EQ(::stat(loose.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0700u) << "narrowed";

  const std::string shared = dir_ / "shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0700), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  EXPECT_EQ(osl::createPrivateDirectory(shared), std::errc::permission_denied);
  ASSERT_EQ(::stat(shared.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 01777u) << "left as it was";

  const std::string link = dir_ / "link";
  ASSERT_EQ(::symlink(made.c_str(), link.c_str()), 0);
  EXPECT_EQ(osl::createPrivateDirectory(link), std::errc::permission_denied);
  writeText(dir_ / "file", "x");
  EXPECT_EQ(osl::createPrivateDirectory(dir_ / "file"), std::errc::permission_denied);
}

// A writer killed before its commit leaves its temporary file behind; the
// sweep takes exactly those, in sub-folders too, and never reaches through a
// link into another folder.
TEST_F(HostFilesTest, TheSweepRemovesLeftTemporaryFilesAndNothingElse) {
  const auto leftover = [&](const std::string& folder, std::string_view target) {
    std::string path = folder + "/" + osl::temporaryNamePatternFor(target);
    const int fd = ::mkstemp(path.data());
    EXPECT_GE(fd, 0);
    ::close(fd);
    return path;
  };
  ASSERT_FALSE(osl::createDirectories(dir_ / "PC_CARD/Backup"));
  const std::vector<std::string> left{leftover(dir_.path(), "ParamEEPromBackup.bin"),
                                      leftover(dir_.path(), "Emulator.oba"),
                                      leftover(dir_ / "PC_CARD/Backup", "user.xml"),
                                      leftover(dir_.path(), "")};
  const std::vector<std::string> kept{"Emulator.oba", ".settings.reg", "a.xml.tmp-abc123",
                                      ".a.xml.tmp-abc12", ".a.xml.tmp-abc12!", ".a.xmltmp-abc123",
                                      "PC_CARD/Backup/.user.xml.tmp-1"};
  for (const std::string& name : kept) writeText(dir_ / name, name);
  osl_test::CTempDir outside;
  const std::string elsewhere = leftover(outside.path(), "foreign.xml");
  ASSERT_EQ(::symlink(outside.path().c_str(), (dir_ / "linked").c_str()), 0);
  ASSERT_FALSE(osl::createDirectory(dir_ / ".folder.tmp-abc123"));

  EXPECT_EQ(osl::removeTemporaryLeftovers(dir_.path()), left.size());
  for (const std::string& path : left) EXPECT_FALSE(osl::pathExists(path)) << path;
  for (const std::string& name : kept) EXPECT_EQ(readText(dir_ / name), name) << name;
  EXPECT_TRUE(osl::pathExists(elsewhere)) << "links are not followed";
  EXPECT_TRUE(osl::isDirectory(dir_ / ".folder.tmp-abc123")) << "only files are removed";
}

TEST(HostFiles, TemporaryNamesStayInTheTargetsFolder) {
  struct Case {
    std::string_view target;
    std::string_view pattern;
  };
  constexpr std::array<Case, 4> cases{{
      {"settings.reg", ".settings.reg.tmp-XXXXXX"},
      {"/a/b/EEPROM", ".EEPROM.tmp-XXXXXX"},
      {"PC_CARD\\AppData\\autorun.xml", ".autorun.xml.tmp-XXXXXX"},
      {"", ".tmp-XXXXXX"},
  }};
  for (const auto& c : cases) {
    const auto name = osl::temporaryNamePatternFor(c.target);
    EXPECT_EQ(name, c.pattern) << c.target;
    EXPECT_EQ(name.find_first_of("/\\"), std::string::npos) << c.target;
  }
}

}  // namespace
}  // namespace host_files_test
