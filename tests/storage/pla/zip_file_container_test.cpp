// ZIP archives: those of the zip tool and those written here with zlib, read
// whole, in slices and at positions; member names, patterns, the import of
// bare archive names; archives and members that are refused.
#include "storage/pla/zip_file_container.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "serialization/seri/utilities.h"
#include "storage/fsai/file_access.h"
#include "support/data_root.h"
#include "support/trace_capture.h"
#include "support/zip_archive.h"

namespace zip_file_container_test {
namespace {

using vyxtest::CZipMember;

// What the archives of the zip tool hold (see tests/storage/data/zip/README).
std::string startXml() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    const std::string n = std::to_string(i);
    text += "<OBJECT><Line" + n + ">value " + std::to_string(i % 7) + "</Line" + n +
            "></OBJECT>\r\n";
  }
  return text;
}

std::string tableBin() {
  std::string bytes;
  // Adding i / 256 makes each block of 256 bytes differ from the one before: byte 0 is 0, byte 256
  // is 1. A read that starts a block too early or too late therefore shows.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 7 + i / 256) % 256);
  return bytes;
}

std::string readmeTxt() {
  std::string text;
  for (int i = 0; i < 20; ++i) text += "A small archive made by the zip tool.\n";
  return text;
}

std::string toolArchive(const std::string& name) {
  // Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
  // string, and the test then fails when the container refuses it.
  std::ifstream in(std::string(VYX_STORAGE_TEST_DATA) + "/zip/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads until a slice comes back short. When the size is a multiple of the slice, one more read
// that returns 0 ends the loop. The slice must be above 0, or the loop would not end.
std::string readAll(FSAI::IReader& reader, std::int32_t slice = 4096) {
  std::string out;
  std::string buffer(static_cast<std::size_t>(slice), '\0');
  for (;;) {
    const std::int32_t n = reader.read(buffer.data(), slice);
    out.append(buffer.data(), static_cast<std::size_t>(n));
    if (n < slice) break;
  }
  return out;
}

std::vector<std::string> namesOf(SERI::IFileContainer& container, const std::string& pattern) {
  std::vector<std::string> names;
  const auto members = container.getEnumerator(pattern);
  // No enumerator counts as no names, so callers of this helper cannot tell a null enumerator from
  // an empty one.
  if (members.isNull()) return names;
  while (members->hasNext()) names.push_back(members->getNext().fileName);
  return names;
}

// What a shell command prints on its standard output; a failure when it
// cannot be run or ends with a status above `highestStatus`.
std::string commandOutput(const std::string& command, int highestStatus = 0) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  // Appends by count and not as a C string, because the members printed by unzip may hold zero
  // bytes, as table.bin does.
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // Only after the output is read to its end: closing earlier could cut the command off while it
  // still writes. The call also waits for the command and gives its status.
  const int status = ::pclose(pipe);
  // A command ended by a signal has no exit status and counts as failed too. The failure does not
  // stop the test; the output read so far is still returned.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > highestStatus) ADD_FAILURE() << command << " failed (scripts/setup.sh installs zip and unzip)";
  return out;
}

// The line feeds are dropped, a last line without one still counts, and empty text gives no lines.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ZipContainer : public ::testing::Test {
 protected:
  // Returns the name and not the full path, since the container looks archives up by their name in
  // the data root. That lets a call stand directly as the container's argument.
  std::string place(const std::string& name, const std::string& bytes) {
    root_.write(name, bytes);
    return name;
  }

  // Each test gets a fixture object of its own and with it its own root, so archive names may
  // repeat between tests.
  vyxtest::CDataRoot root_;
};

// Every member of archives made by the system's zip tool, at every level of
// compression and written to a file or a pipe, reads in any slice as the
// system's unzip gives it. Small members end with the deflate stream's last
// code still waiting for room in the caller's buffer after all packed bytes
// are taken in.
TEST_F(ZipContainer, ReadsEveryMemberOfArchivesOfTheSystemsZipToolInAnySliceAsUnzipDoes) {
  const std::string folder = root_.file("members");
  std::filesystem::create_directories(folder + "/Sub");
  root_.write("members/beta.xml", "<OBJECT>beta</OBJECT>\r\n");
  root_.write("members/one", "x");
  root_.write("members/empty", "");
  root_.write("members/Sub/Start.XML", startXml());
  root_.write("members/Sub/table.bin", tableBin());
  root_.write("members/readme.txt", readmeTxt());
  std::string varied;
  // The index runs over the ten characters of the literal: i = 0, 1, 2, 3 give a, b, e, a. The
  // largest square, 19999 * 19999, still fits in 32 bits, and the arithmetic is unsigned.
  for (std::uint32_t i = 0; i < 20000; ++i) varied += "abcdefgh\r\n"[(i * i + i / 3) % 10];
  root_.write("members/varied.txt", varied);
  const std::string files = "beta.xml one empty Sub/Start.XML Sub/table.bin readme.txt varied.txt";
  struct SArchive {
    const char* name;
    std::string command;
  };
  // The commands run inside the members folder, so "../" puts the archives into the data root.
  // Writing to a pipe keeps zip from going back to fill in sizes in the local headers, so
  // piped.zip has data descriptors.
  const std::vector<SArchive> made = {
      {"default.zip", "zip -q -X ../default.zip " + files},
      {"fastest.zip", "zip -q -1 ../fastest.zip " + files},
      {"best.zip", "zip -q -9 ../best.zip " + files},
      {"piped.zip", "zip -q - " + files + " | cat > ../piped.zip"},
  };
  std::vector<std::string> archives = {"tool_mixed.zip", "tool_streamed.zip", "tool_with_stub.zip",
                                       "tool_plain.zip"};
  for (const std::string& archive : archives) place(archive, toolArchive(archive));
  for (const SArchive& archive : made) {
    commandOutput("cd '" + folder + "' && " + archive.command);
    archives.push_back(archive.name);
  }
  // Counts the reads, because the inner loop would pass without checking anything if unzip listed
  // no names.
  std::size_t checked = 0;
  for (const std::string& archive : archives) {
    const std::string path = root_.file(archive);
    PLA::CZIPFileContainer container(archive);
    ASSERT_TRUE(container.open()) << archive;
    // unzip warns (status 1) about the stub in front of an archive.
    for (const std::string& member : linesOf(commandOutput("unzip -Z1 '" + path + "' 2>/dev/null", 1))) {
      // unzip's output is the reference, so the expected bytes do not come from the code under
      // test. Status 1 is let through for the same warning as above.
      const std::string expected =
          commandOutput("unzip -p '" + path + "' '" + member + "' 2>/dev/null", 1);
      EXPECT_EQ(container.getFileSize(member), static_cast<std::int32_t>(expected.size()))
          << archive << " " << member;
      // Slices of 1 to 7 bytes make the decoder stop and go on at many places within its codes;
      // 4096 takes a small member in a single read.
      for (const std::int32_t slice : {1, 2, 3, 7, 4096}) {
        vyxtest::CTraceCapture trace;
        auto reader = container.openFile(member);
        ASSERT_FALSE(reader.isNull()) << archive << " " << member;
        EXPECT_EQ(readAll(*reader, slice), expected) << archive << " " << member << " by " << slice;
        EXPECT_EQ(reader->tell(), static_cast<std::int32_t>(expected.size()))
            << archive << " " << member << " by " << slice;
        // A correct member must read without a single message from the reader, the CRC check at
        // its end included.
        EXPECT_EQ(trace.count("CZIPFileReader"), 0u) << archive << " " << member << " by " << slice;
        ++checked;
      }
    }
  }
  // Five slices for each member: 6 + 3 + 6 + 2 in the four stored archives and 7 in each of the
  // four made here, 45 members and 225 reads in all.
  EXPECT_EQ(checked, 5u * (6 + 3 + 6 + 2 + 4 * 7)) << "every member of every archive";
}

TEST_F(ZipContainer, FindsMembersWhateverTheCaseAndListsThemInLowerCaseByName) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  for (const char* name : {"Scripts/Start.XML", "scripts/start.xml", "SCRIPTS/START.xml"}) {
    EXPECT_EQ(container.getFileSize(name), static_cast<std::int32_t>(startXml().size())) << name;
  }
  // The names are sorted as text, after they are put in lower case. The folder entry "scripts/" is
  // a member like the others and is listed too.
  EXPECT_EQ(namesOf(container, "*"),
            (std::vector<std::string>{"data/table.bin", "readme.txt", "scripts/",
                                      "scripts/start.xml", "start", "start.xml.bak"}));
  // A pattern without a star is a whole name and finds that one member.
  const auto members = container.getEnumerator("readme.txt");
  ASSERT_FALSE(members.isNull());
  const FSAI::CFileEnumEntry entry = members->getNext();
  EXPECT_EQ(entry.attributes, FSAI::CFileEnumEntry::eReadOnly);
  EXPECT_EQ(entry.fileSize, static_cast<std::int32_t>(readmeTxt().size()));
}

TEST_F(ZipContainer, ListsMembersByPattern) {
  const std::vector<CZipMember> members = {
      {"Start.XML", "1"}, {"start", "2"}, {"start.xml.bak", "3"}, {"a.xml.xml", "4"},
      {"doc/start.xml", "5"}};
  PLA::CZIPFileContainer container(place("p.zip", vyxtest::makeZip(members)));
  struct SCase {
    const char* pattern;
    std::vector<std::string> names;
  };
  // The star also runs across "/", so "*.xml" finds "doc/start.xml". "a.xml.xml" makes the match
  // go on past the first ".xml", and "start.xml.bak" must not match because the pattern has to
  // reach the end of the name.
  const std::vector<SCase> cases = {
      {"*.xml", {"a.xml.xml", "doc/start.xml", "start.xml"}},
      {"*.XML", {"a.xml.xml", "doc/start.xml", "start.xml"}},
      {"start*", {"start", "start.xml", "start.xml.bak"}},
      {"start", {"start"}},
      {"doc/*", {"doc/start.xml"}},
      {"*", {"a.xml.xml", "doc/start.xml", "start", "start.xml", "start.xml.bak"}},
      {"nothing*", {}},
  };
  for (const SCase& c : cases) EXPECT_EQ(namesOf(container, c.pattern), c.names) << c.pattern;
}

TEST_F(ZipContainer, AStoredMemberReadInSlicesEndsWithAShortSliceAndThenNothing) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  auto reader = container.openFile("data/table.bin");
  ASSERT_FALSE(reader.isNull());
  std::string buffer(3000, '\0');
  std::vector<std::int32_t> slices;
  std::vector<bool> ok;
  for (int i = 0; i < 5; ++i) {
    slices.push_back(reader->read(buffer.data(), 3000));
    ok.push_back(reader->isOk());
  }
  // 10000 bytes in slices of 3000 leave 1000 for the fourth read and nothing for the fifth. The
  // reader stops being ok at the first read that gives less than was asked, not only at the empty
  // one.
  EXPECT_EQ(slices, (std::vector<std::int32_t>{3000, 3000, 3000, 1000, 0}));
  EXPECT_EQ(ok, (std::vector<bool>{true, true, true, false, false}));
  // The short read fills just the front of the buffer, with the bytes from position 9000 on; what
  // lies behind them is left over from the slice before.
  EXPECT_EQ(buffer.substr(0, 1000), tableBin().substr(9000));
}

// Reaching the end is not a failure; only asking for more than is left is. One stored and one
// deflated member must agree on this.
TEST_F(ZipContainer, ReadingExactlyToTheEndKeepsTheReaderOk) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  for (const char* name : {"data/table.bin", "scripts/start.xml"}) {
    auto reader = container.openFile(name);
    const std::int32_t size = container.getFileSize(name);
    std::string all(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(reader->read(all.data(), size), size) << name;
    EXPECT_TRUE(reader->isOk()) << name;
    EXPECT_EQ(reader->tell(), size) << name;
  }
}

// Callers ask for a size by moving to the end and back. As long as nothing is read in between,
// that must not make the reader decode the whole member ahead, which the last check asks the
// reader itself.
TEST_F(ZipContainer, TheSizeAskedFromTheEndLeavesADeflatedMemberStreaming) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  auto reader = container.openFile("scripts/start.xml");
  EXPECT_TRUE(reader->seek(0, FSAI::eSeekEnd));
  EXPECT_EQ(reader->tell(), static_cast<std::int32_t>(startXml().size()));
  EXPECT_TRUE(reader->seek(0, FSAI::eSeekStart));
  EXPECT_EQ(readAll(*reader, 100), startXml());
  EXPECT_FALSE(dynamic_cast<PLA::CZIPFileReader&>(*reader).isRandomAccess());
}

TEST_F(ZipContainer, ReadsADeflatedMemberFromAnyPosition) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  const std::string text = startXml();
  struct SCase {
    const char* name;
    std::int32_t readFirst;  // bytes streamed before the moves
    std::int32_t offset;
    std::int32_t origin;
    std::int32_t expected;  // position afterwards
  };
  const std::vector<SCase> cases = {
      {"from the start", 0, 100, FSAI::eSeekStart, 100},
      {"forward from the current place", 50, 25, FSAI::eSeekCurrent, 75},
      {"back from the current place", 500, -400, FSAI::eSeekCurrent, 100},
      {"back from the end", 0, -10, FSAI::eSeekEnd, static_cast<std::int32_t>(text.size()) - 10},
      // Moving to the end and back to 0 after reading must not read on from
      // where the stream stands.
      {"to the end and back to 0", 50, 0, FSAI::eSeekStart, 0},
  };
  for (const SCase& c : cases) {
    auto reader = container.openFile("scripts/start.xml");
    std::string first(static_cast<std::size_t>(c.readFirst), '\0');
    if (c.readFirst > 0) {
      ASSERT_EQ(reader->read(first.data(), c.readFirst), c.readFirst);
    }
    // Each case first goes to the end, so the final move starts from a place the stream has not
    // reached by reading.
    ASSERT_TRUE(reader->seek(0, FSAI::eSeekEnd)) << c.name;
    // A move relative to the current place needs that place restored first: 50 + 25 gives 75, and
    // 500 - 400 gives 100.
    if (c.origin == FSAI::eSeekCurrent) {
      ASSERT_TRUE(reader->seek(c.readFirst, FSAI::eSeekStart));
    }
    ASSERT_TRUE(reader->seek(c.offset, c.origin)) << c.name;
    EXPECT_EQ(reader->tell(), c.expected) << c.name;
    char bytes[8] = {};
    // Asks for no more than is left behind the position. Ten bytes from the end of 2560 leaves 10,
    // so this list reads the full 8 in each case.
    const auto want = static_cast<std::int32_t>(std::min<std::size_t>(8, text.size() - c.expected));
    EXPECT_EQ(reader->read(bytes, want), want) << c.name;
    EXPECT_EQ(std::string(bytes, static_cast<std::size_t>(want)),
              text.substr(static_cast<std::size_t>(c.expected), static_cast<std::size_t>(want)))
        << c.name;
  }
}

TEST_F(ZipContainer, RefusesMovesOutsideTheMember) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  auto reader = container.openFile("readme.txt");
  ASSERT_TRUE(reader->seek(10, FSAI::eSeekStart));
  // From position 10 a step of -11 would land at -1. The next two try one byte past the end and an
  // origin that is none of the three known ones.
  EXPECT_FALSE(reader->seek(-11, FSAI::eSeekCurrent));
  EXPECT_FALSE(reader->seek(1, FSAI::eSeekEnd));
  EXPECT_FALSE(reader->seek(0, 7));
  // A refused move leaves the position where it was.
  EXPECT_EQ(reader->tell(), 10);
}

TEST_F(ZipContainer, TakesTheDataOffsetFromTheLocalHeader) {
  const std::string data(300, 'd');
  // The two strings are the extra fields of the local and of the central header, with different
  // lengths. Taking the central length would start longer.bin 36 bytes too early, inside its run
  // of "L", and shorter.bin 36 bytes too late; same.bin would not show the difference.
  const std::vector<CZipMember> members = {
      {"longer.bin", data, 0, std::string(40, 'L'), std::string(4, 'c')},
      {"shorter.bin", data, 8, "", std::string(36, 'c')},
      {"same.bin", data, 8, std::string(12, 'x'), std::string(12, 'x')}};
  PLA::CZIPFileContainer container(place("extra.zip", vyxtest::makeZip(members)));
  for (const CZipMember& m : members) {
    auto reader = container.openFile(m.name);
    ASSERT_FALSE(reader.isNull()) << m.name;
    EXPECT_EQ(readAll(*reader), data) << m.name;
  }
}

TEST_F(ZipContainer, ReadsMembersWithDataDescriptorsAndArchivesBehindAStub) {
  // The last field asks for a data descriptor behind the data. For the stored b.txt nothing in the
  // data marks its end, so its length has to come from the central directory.
  const std::vector<CZipMember> members = {{"a.txt", std::string(5000, 'a'), 8, "", "", true},
                                           {"b.txt", "bee", 0, "", "", true}};
  PLA::CZIPFileContainer container(
      place("stub.zip", vyxtest::makeZip(members, std::string(1000, '#'), "a comment")));
  EXPECT_EQ(readAll(*container.openFile("a.txt")), std::string(5000, 'a'));
  EXPECT_EQ(readAll(*container.openFile("b.txt")), "bee");
}

TEST_F(ZipContainer, FindsTheEndRecordBehindTheLongestComment) {
  // 65535 is the most that the 16-bit comment length can state. The end record then begins 22 +
  // 65535 = 65557 bytes before the end of the file, the farthest a search from the back has to go.
  const std::string comment(65535, 'c');
  PLA::CZIPFileContainer container(place("comment.zip", vyxtest::makeZip({{"a", "alpha"}}, "", comment)));
  EXPECT_EQ(readAll(*container.openFile("a")), "alpha");
  // A comment that holds what looks like an end record does not hide the real one.
  PLA::CZIPFileContainer decoy(place("decoy.zip", vyxtest::makeZip({{"b", "beta"}}, "",
                                                                   std::string("PK\x05\x06", 4) +
                                                                       std::string(100, '\0'))));
  // A search from the back meets the imitation first. Read as a record, it states a comment of 0
  // bytes although 82 bytes still follow it, so it does not end where the file ends.
  EXPECT_EQ(readAll(*decoy.openFile("b")), "beta");
}

// An empty archive differs from a refused one only in open(), which is true here. The other calls
// answer just as they do for an archive that is not there.
TEST_F(ZipContainer, AnArchiveOfOnlyAnEndRecordOpensWithoutMembers) {
  PLA::CZIPFileContainer container(place("empty.zip", vyxtest::makeZip({})));
  EXPECT_TRUE(container.open());
  EXPECT_EQ(container.getMemberCount(), 0);
  EXPECT_TRUE(container.getEnumerator("*").isNull());
  EXPECT_EQ(container.getFileSize("x"), 0);
  EXPECT_TRUE(container.openFile("x").isNull());
}

TEST_F(ZipContainer, AMissingArchiveOrMemberGivesNothing) {
  PLA::CZIPFileContainer missing("absent.zip");
  // The calls below open the archive on their own when needed and turn a failure into 0 or null,
  // so callers need not check open() first.
  EXPECT_FALSE(missing.open());
  EXPECT_EQ(missing.getFileSize("a"), 0);
  EXPECT_TRUE(missing.openFile("a").isNull());
  EXPECT_TRUE(missing.getEnumerator("*").isNull());

  PLA::CZIPFileContainer container(place("one.zip", vyxtest::makeZip({{"a", "1"}})));
  EXPECT_TRUE(container.openFile("b").isNull());
  // The size 0 also stands for a name that is not found; it cannot tell such a name from an empty
  // member.
  EXPECT_EQ(container.getFileSize(std::string(64, 'a')), 0);
}

// The archive with one of its bytes changed; `at` counts from the end when
// negative.
std::string patched(std::string bytes, std::int64_t at, std::initializer_list<std::uint8_t> with) {
  // With -1 the change begins at the last byte. Bytes are overwritten and none are added, so the
  // place and the values together must lie within the archive.
  std::size_t i = at < 0 ? bytes.size() - static_cast<std::size_t>(-at) : static_cast<std::size_t>(at);
  for (const std::uint8_t b : with) bytes[i++] = static_cast<char>(b);
  return bytes;
}

TEST_F(ZipContainer, RefusesArchivesItCannotReadWithOneTrace) {
  const std::vector<CZipMember> two = {{"a.txt", "alpha"}, {"b.txt", "beta", 0}};
  const std::string good = vyxtest::makeZip(two);
  // The cases below count their offsets from the end record and from the first central header,
  // which belongs to a.txt. Multi-byte values are little-endian.
  const std::size_t end = vyxtest::endRecordOf(good);
  const std::size_t central = good.find("PK\x01\x02");
  // The 20 bytes of a zip64 locator go directly in front of the end record, which is where a
  // reader looks for one.
  std::string zip64Locator = good.substr(0, end) + std::string("PK\x06\x07", 4) +
                             std::string(16, '\0') + good.substr(end);
  struct SCase {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // In the end record, offset 4 is the disk number, 8 and 10 the two entry counts, 16 the start of
  // the directory. In a central header, 8 is the flags, with bit 0 for encryption, 24 the decoded
  // size, 42 the place of the local header. So {3, 0, 3, 0} claims three entries where two exist,
  // and {0xFF, 0x7F} puts the directory at 32767.
  const std::vector<SCase> cases = {
      {"no end record", std::string(200, 'x'), "no end of central directory record"},
      {"too short for an end record", "PK\x05\x06", "no end of central directory record"},
      {"entry count of zip64", patched(good, static_cast<std::int64_t>(end) + 8, {0xFF, 0xFF, 0xFF, 0xFF}),
       "64-bit extensions"},
      {"zip64 locator", zip64Locator, "64-bit extensions"},
      {"size of zip64", patched(good, static_cast<std::int64_t>(central) + 24, {0xFF, 0xFF, 0xFF, 0xFF}),
       "64-bit extensions"},
      {"encrypted", patched(good, static_cast<std::int64_t>(central) + 8, {0x01, 0x00}), "is encrypted"},
      {"several disks", patched(good, static_cast<std::int64_t>(end) + 4, {0x01}), "several disks"},
      {"directory beyond the end record",
       patched(good, static_cast<std::int64_t>(end) + 16, {0xFF, 0x7F}), "does not fit"},
      {"directory cut short", good.substr(0, central + 10) + good.substr(end), "does not fit"},
      {"entry count beyond the directory", patched(good, static_cast<std::int64_t>(end) + 8, {3, 0, 3, 0}),
       "cut short"},
      {"central header damaged", patched(good, static_cast<std::int64_t>(central), {'X'}), "damaged"},
      {"local header beyond the directory",
       patched(good, static_cast<std::int64_t>(central) + 42, {0xF0, 0xFF}), "outside the archive"},
      {"name of 64 characters", vyxtest::makeZip({{std::string(64, 'n'), "x"}}), "longer than 63"},
      {"NUL in a name", vyxtest::makeZip({{std::string("a\0b", 3), "x"}}), "NUL"},
  };
  for (const SCase& c : cases) {
    vyxtest::CTraceCapture trace;
    PLA::CZIPFileContainer container(place("bad.zip", c.bytes));
    EXPECT_FALSE(container.open()) << c.name;
    EXPECT_EQ(container.getFileSize("a.txt"), 0) << c.name;
    EXPECT_TRUE(container.openFile("a.txt").isNull()) << c.name;
    EXPECT_TRUE(container.getEnumerator("*").isNull()) << c.name;
    // Exactly one message although four calls were made: the container remembers the refusal and
    // does not read the archive again for the later ones.
    EXPECT_EQ(trace.count("CZIPFileContainer: archive bad.zip refused: "), 1u) << c.name;
    EXPECT_EQ(trace.count(c.reason), 1u) << c.name;
  }
}

TEST_F(ZipContainer, AnArchiveCanBeReadAgainAfterItWasClosed) {
  PLA::CZIPFileContainer container(place("later.zip", "not yet an archive"));
  EXPECT_FALSE(container.open());
  place("later.zip", vyxtest::makeZip({{"a", "now"}}));
  // The good archive is already in place, yet the remembered refusal still answers. Only close()
  // makes the container look at the file again.
  EXPECT_FALSE(container.open()) << "refused until closed";
  container.close();
  // No call of open() is needed after close(); asking for a member opens the archive anew.
  EXPECT_EQ(readAll(*container.openFile("a")), "now");
}

TEST_F(ZipContainer, AMemberThatCannotBeReadGivesNoReaderAndLeavesTheOthers) {
  // Method 12 is written into the headers of c.txt. It does not keep the archive from opening and
  // matters only when that member is asked for.
  const std::vector<CZipMember> members = {
      {"a.txt", std::string(1000, 'a')}, {"b.txt", "bravo", 0}, {"c.txt", "charlie", 12}};
  const std::string good = vyxtest::makeZip(members);
  const std::size_t central = good.find("PK\x01\x02");
  struct SCase {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  // Each change touches a.txt alone: the first byte of its local header, its packed size raised to
  // 65535, which runs out of the archive, and its decoded size raised to 2147483647, far more than
  // deflate can get from so few bytes.
  const std::vector<SCase> cases = {
      {"local header damaged", patched(good, 0, {'Q'}), "the local file header is damaged"},
      {"data beyond the directory", patched(good, static_cast<std::int64_t>(central) + 20, {0xFF, 0xFF}),
       "runs past the end"},
      {"decoded size impossible", patched(good, static_cast<std::int64_t>(central) + 24, {0xFF, 0xFF, 0xFF, 0x7F}),
       "sizes are wrong"},
  };
  for (const SCase& c : cases) {
    vyxtest::CTraceCapture trace;
    PLA::CZIPFileContainer container(place("member.zip", c.bytes));
    ASSERT_TRUE(container.open()) << c.name;
    EXPECT_TRUE(container.openFile("a.txt").isNull()) << c.name;
    EXPECT_EQ(trace.count(c.reason), 1u) << c.name;
    // The fault of one member must not spread: its neighbour in the same container still reads
    // whole.
    EXPECT_EQ(readAll(*container.openFile("b.txt")), "bravo") << c.name;
  }
  vyxtest::CTraceCapture trace;
  PLA::CZIPFileContainer container(place("method.zip", good));
  EXPECT_TRUE(container.openFile("c.txt").isNull());
  EXPECT_EQ(trace.count("compression method 12 is not supported"), 1u);
}

TEST_F(ZipContainer, DamagedOrMissingDeflateDataEndsTheReadWithATrace) {
  const std::string text(20000, 'q');
  const std::string good = vyxtest::makeZip({{"q.txt", text + "end"}});
  // The packed data begins behind the 30 fixed bytes of the local header and the 5 of the name
  // "q.txt", as there is no extra field.
  const std::size_t data = 30 + 5;
  std::string damaged = good;
  // The first byte 0xFF sets both bits of the block type, a value that deflate reserves, so
  // decoding fails at the very start.
  for (std::size_t i = data; i < data + 8; ++i) damaged[i] = static_cast<char>(0xFF);
  // The directory claims more decoded bytes than the stream holds.
  const std::string longer =
      patched(good, static_cast<std::int64_t>(good.find("PK\x01\x02")) + 24, {0x30, 0x75});
  // 0x7530 is 30000, while the stream decodes to 20003 bytes. The damaged one fails at its
  // beginning, this one only after its last byte.
  for (const std::string& bytes : {damaged, longer}) {
    vyxtest::CTraceCapture trace;
    PLA::CZIPFileContainer container(place("damaged.zip", bytes));
    auto reader = container.openFile("q.txt");
    ASSERT_FALSE(reader.isNull());
    // Large enough for the bigger of the two sizes the directory states, 20003 and 30000.
    std::string all(30000, '\0');
    // A read that fails hands out nothing, even where 20003 good bytes had been decoded before the
    // end of the stream was found.
    EXPECT_EQ(reader->read(all.data(), container.getFileSize("q.txt")), 0);
    EXPECT_FALSE(reader->isOk());
    EXPECT_EQ(trace.count("CZIPFileReader: the data of member q.txt is damaged or cut short"), 1u);
  }
}

// A member's bytes that decode well but are not those the archive was made
// of (a flipped bit in a stored member, a directory entry patched by hand)
// show only in the CRC-32.
TEST_F(ZipContainer, AMemberReadWholeWhoseBytesDoNotGiveItsCrcIsReportedDamaged) {
  const std::string text = startXml();
  const auto size = static_cast<std::int32_t>(text.size());
  struct SRead {
    const char* name;
    std::uint16_t method;
    std::int32_t seekTo;  // -1: no move
    std::int32_t slice;
    // Bytes that come before the read that would complete the member.
    std::int32_t delivered;
    bool reported;
  };
  // With 2560 bytes, slices of 1000 deliver 2000 before the third read would complete the member,
  // and single bytes deliver 2559. The read that completes the member checks the CRC and gives 0
  // instead of the last bytes. From position 100 the stored member gives its remaining 2460 bytes
  // unchecked.
  const std::vector<SRead> reads = {
      {"stored, streamed", 0, -1, 4096, 0, true},
      {"stored, byte by byte", 0, -1, 1, size - 1, true},
      {"stored, in slices", 0, -1, 1000, size / 1000 * 1000, true},
      // A stored member read from a position is never read whole.
      {"stored, from a position", 0, 100, 777, size - 100, false},
      {"deflated, streamed", 8, -1, 4096, 0, true},
      {"deflated, byte by byte", 8, -1, 1, size - 1, true},
      {"deflated, in slices", 8, -1, 1000, size / 1000 * 1000, true},
      // Decoded whole, and checked, at the first read.
      {"deflated, from a position", 8, 100, 777, 0, true},
  };
  // Keeps the cases in slices of 1000 meaningful: for an exact multiple, size / 1000 * 1000 would
  // be the whole size, yet the last full slice is the one that is held back.
  ASSERT_NE(size % 1000, 0);
  for (const SRead& r : reads) {
    const std::string good = vyxtest::makeZip({{"bad.xml", text, r.method}, {"good.txt", "fine"}});
    // Offset 16 of the central header is the CRC-32. bad.xml is the first member, so the first
    // central header found is its own. The change works as long as the true lowest byte is not
    // 0x5A.
    const std::string bytes =
        patched(good, static_cast<std::int64_t>(good.find("PK\x01\x02")) + 16, {0x5A});
    PLA::CZIPFileContainer container(place("crc.zip", bytes));
    vyxtest::CTraceCapture trace;
    auto reader = container.openFile("bad.xml");
    ASSERT_FALSE(reader.isNull()) << r.name;
    if (r.seekTo >= 0) {
      ASSERT_TRUE(reader->seek(r.seekTo, FSAI::eSeekStart)) << r.name;
    }
    // The -1 that stands for no move becomes position 0.
    const auto from = static_cast<std::size_t>(std::max(r.seekTo, 0));
    EXPECT_EQ(readAll(*reader, r.slice), text.substr(from, static_cast<std::size_t>(r.delivered)))
        << r.name;
    // The refused read does not move the position: the deflated member read from 100 still stands
    // at 100.
    EXPECT_EQ(reader->tell(), static_cast<std::int32_t>(from) + r.delivered) << r.name;
    EXPECT_EQ(trace.count("CZIPFileReader: the data of member bad.xml is damaged: its CRC-32 "
                          "does not match the directory"),
              r.reported ? 1u : 0u)
        << r.name;
    // A part of the member reads as it is; the other member is whole.
    auto part = container.openFile("bad.xml");
    std::string first(50, '\0');
    // 50 of 2560 bytes do not complete the member, so no CRC is compared and the reader stays ok.
    EXPECT_EQ(part->read(first.data(), 50), 50) << r.name;
    EXPECT_TRUE(part->isOk()) << r.name;
    EXPECT_EQ(first, text.substr(0, 50)) << r.name;
    EXPECT_EQ(readAll(*container.openFile("good.txt")), "fine") << r.name;
  }
}

TEST_F(ZipContainer, ABareArchiveNameIsFirstImportedFromTheExternalMedium) {
  vyxtest::CTraceCapture trace;
  place("bare.zip", vyxtest::makeZip({{"a", "old"}}));
  std::filesystem::create_directories(root_.file("PC_CARD/AppData"));
  // The same name in two places with different content, so that the text read tells which of the
  // two was opened.
  place("PC_CARD/AppData/bare.zip", vyxtest::makeZip({{"a", "new"}}));
  PLA::CZIPFileContainer container("bare.zip");
  EXPECT_EQ(readAll(*container.openFile("a")), "new");
  // The import replaces the copy in the data root and happens before the archive is opened;
  // otherwise "old" would have been read above.
  EXPECT_EQ(root_.read("bare.zip"), root_.read("PC_CARD/AppData/bare.zip"));
  EXPECT_EQ(trace.count("File: bare.zip successfully imported from USB-Stick"), 1u);

  // Backslashes work as folder separators here. The trace still covers the first opening, so the
  // count of 1 below means that this one added no import.
  PLA::CZIPFileContainer inFolder("PC_CARD\\AppData\\bare.zip");
  EXPECT_TRUE(inFolder.open());
  EXPECT_EQ(trace.count("successfully imported"), 1u) << "a name with a folder is not imported";
}

TEST_F(ZipContainer, AnArchiveNameOutsideTheDataRootOpensNothing) {
  // One name climbs out of the data root with "..", the other is an absolute path of the host;
  // neither may open.
  PLA::CZIPFileContainer container("..\\..\\etc\\outside.zip");
  EXPECT_FALSE(container.open());
  PLA::CZIPFileContainer host("/etc/passwd.zip");
  EXPECT_FALSE(host.open());
}

// A reader must hold what it needs by itself, because the container gives up its archive here
// while both readers are still in use.
TEST_F(ZipContainer, MemberReadersLiveOnAfterTheirContainerIsClosed) {
  PLA::CZIPFileContainer container(place("tool_mixed.zip", toolArchive("tool_mixed.zip")));
  auto reader = container.openFile("scripts/start.xml");
  auto second = container.openFile("data/table.bin");
  container.close();
  char first[10];
  EXPECT_EQ(reader->read(first, 10), 10);
  // The second reader runs to its end between two reads of the first. The first then goes on at
  // byte 10, so the two do not share a position in the archive.
  EXPECT_EQ(readAll(*second), tableBin());
  EXPECT_EQ(std::string(first, 10) + readAll(*reader), startXml());
}

}  // namespace
}  // namespace zip_file_container_test
