// The flash file archive: the record layout, stores, deletions, the
// compaction and its thresholds, enumeration, renumbering, and archives
// found after a store or a compaction was cut short by a killed process.
#include "storage/pla/flash_file_archive.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"
#include "support/data_root.h"
#include "support/full_volume.h"
#include "support/trace_capture.h"

namespace flash_file_archive_test {
namespace {

using PLA::CFlashFileArchive;

constexpr const char* kName = "Objects.oba";

// A record header is 8 bytes with the low byte first: class id, object id, then the length of the
// whole record including the header. For example, header(5, 2, 32) gives 05 00 02 00 20 00 00 00.
std::string header(std::uint16_t classId, std::uint16_t objectId, std::uint32_t length) {
  std::string bytes(8, '\0');
  bytes[0] = static_cast<char>(classId & 0xFF);
  bytes[1] = static_cast<char>(classId >> 8);
  bytes[2] = static_cast<char>(objectId & 0xFF);
  bytes[3] = static_cast<char>(objectId >> 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  return bytes;
}

std::string record(std::uint16_t classId, std::uint16_t objectId, const std::string& payload) {
  const std::uint32_t length = CFlashFileArchive::recordLength(static_cast<std::uint32_t>(payload.size()));
  // Zeros fill the record up to its rounded length. A payload of 20 bytes needs 28 with the
  // header, gets a record of 32 and ends in 4 zeros.
  return header(classId, objectId, length) + payload + std::string(length - 8 - payload.size(), '\0');
}

// The ids the archive enumerates, as (object id, class id).
std::vector<std::pair<int, int>> enumerated(CFlashFileArchive& archive) {
  // The pairs have the object id first, the reverse of the argument order in writeObject and
  // readObject, because this is the order the archive sorts by.
  std::vector<std::pair<int, int>> ids;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  // The two variables are both result and position: getNextObject continues from the ids it finds
  // in them.
  for (bool more = archive.getFirstObject(objectId, classId); more;
       more = archive.getNextObject(objectId, classId)) {
    ids.emplace_back(objectId, classId);
  }
  return ids;
}

std::string readBack(CFlashFileArchive& archive, std::uint16_t classId, std::uint16_t objectId) {
  std::string data;
  return archive.readObject(classId, objectId, data) ? data : "<none>";
}

class FlashFileArchive : public ::testing::Test {
 protected:
  // Reads the bytes from the volume and not through the archive, so that checks do not depend on
  // what an archive object holds in memory.
  std::string file() const { return root_.read(kName); }

  vyxtest::CDataRoot root_;
};

TEST_F(FlashFileArchive, AppendsRecordsOfTheSizePlusEightRoundedUpToSixteen) {
  struct SCase {
    std::uint32_t size;
    std::uint32_t length;
  };
  // The sizes lie on both sides of the steps: 8 + 8 is exactly 16, while 9 + 8 = 17 goes up to 32.
  // 1000 + 8 = 1008 is a multiple of 16 and gets no padding.
  constexpr SCase kCases[] = {{0, 16}, {8, 16}, {9, 32}, {10, 32}, {24, 32}, {25, 48}, {1000, 1008}};
  std::string expected;
  CFlashFileArchive archive(kName);
  std::uint16_t id = 1;
  for (const SCase& c : kCases) {
    const std::string payload(c.size, 'p');
    ASSERT_TRUE(archive.writeObject(7, id, payload)) << c.size;
    // The length comes from the table and not from recordLength, so a mistake in the archive's own
    // rounding would not cancel out.
    expected += header(7, id, c.length) + payload + std::string(c.length - 8 - c.size, '\0');
    ++id;
  }
  EXPECT_EQ(file(), expected);
  EXPECT_EQ(archive.getUsedBytes(), static_cast<std::uint32_t>(expected.size()));
  EXPECT_EQ(archive.getGarbageBytes(), 0u);
}

TEST_F(FlashFileArchive, ReadsThePayloadAreaOfARecord) {
  CFlashFileArchive archive(kName);
  ASSERT_TRUE(archive.writeObject(3, 4, "ten bytes!"));
  // 10 + 8 bytes round up to 32, which leaves a payload area of 24: the text and 14 zeros.
  EXPECT_EQ(readBack(archive, 3, 4), "ten bytes!" + std::string(14, '\0'));
  // The same numbers with class and object exchanged must not find the record.
  EXPECT_EQ(readBack(archive, 4, 3), "<none>");
  CFlashFileArchive again(kName);
  EXPECT_EQ(readBack(again, 3, 4), "ten bytes!" + std::string(14, '\0')) << "from the file";
}

TEST_F(FlashFileArchive, AMissingArchiveIsEmptyUntilTheFirstStore) {
  CFlashFileArchive archive(kName);
  EXPECT_EQ(readBack(archive, 1, 1), "<none>");
  EXPECT_FALSE(archive.deleteObject(1, 1));
  EXPECT_TRUE(enumerated(archive).empty());
  // The argument names a class whose objects are dropped along with the garbage. With no file
  // there is nothing to do, which counts as success and must not create one.
  EXPECT_TRUE(archive.collectGarbage(0));
  EXPECT_TRUE(archive.collectGarbage(5)) << "nothing to drop";
  EXPECT_FALSE(root_.exists(kName));
  ASSERT_TRUE(archive.writeObject(1, 1, "x"));
  EXPECT_TRUE(root_.exists(kName));
}

TEST_F(FlashFileArchive, StoringAgainAppendsTheNewRecordAndThenMarksTheOldOneDeleted) {
  CFlashFileArchive archive(kName);
  ASSERT_TRUE(archive.writeObject(2, 9, std::string(20, 'a')));
  // The first new payload needs 32 bytes like the old one and would fit in its place, yet it is
  // appended too. The old record has to stay whole until the new one is complete.
  for (const std::string& again : {std::string(18, 'b'), std::string(40, 'c')}) {
    const std::string before = file();
    ASSERT_TRUE(archive.writeObject(2, 9, again));
    const std::string after = file();
    ASSERT_EQ(after.size(), before.size() + CFlashFileArchive::recordLength(
                                                static_cast<std::uint32_t>(again.size())));
    EXPECT_EQ(after.substr(before.size()), record(2, 9, again));
    EXPECT_EQ(readBack(archive, 2, 9).substr(0, again.size()), again);
  }
  // Both earlier records are garbage now: ids 0, lengths kept.
  EXPECT_EQ(file().substr(0, 8), header(0, 0, 32));
  EXPECT_EQ(file().substr(32, 8), header(0, 0, 32));
  // The records for 20 and 18 bytes take 32 each and are garbage, 64 in all. The one for 40 bytes
  // takes 48 and is live.
  EXPECT_EQ(archive.getGarbageBytes(), 64u);
  EXPECT_EQ(archive.getUsedBytes(), 48u);
  // A new archive object must arrive at the same sums from the file alone, since deleted records
  // are recognised by their zero ids.
  CFlashFileArchive reloaded(kName);
  EXPECT_EQ(reloaded.getGarbageBytes(), 64u);
  EXPECT_EQ(reloaded.getUsedBytes(), 48u);
}

TEST_F(FlashFileArchive, DeletingMarksTheRecordAndForgetsTheObject) {
  CFlashFileArchive archive(kName);
  ASSERT_TRUE(archive.writeObject(1, 1, "one"));
  ASSERT_TRUE(archive.writeObject(1, 2, "two"));
  EXPECT_TRUE(archive.deleteObject(1, 1));
  EXPECT_FALSE(archive.deleteObject(1, 1));
  EXPECT_EQ(readBack(archive, 1, 1), "<none>");
  // Only the ids in the header are cleared. The length stays, because the walk over the file needs
  // it to reach the next record, and the payload is left where it is.
  EXPECT_EQ(file(), header(0, 0, 16) + "one" + std::string(5, '\0') + record(1, 2, "two"));
  EXPECT_EQ(archive.getGarbageBytes(), 16u);
  EXPECT_EQ(enumerated(archive), (std::vector<std::pair<int, int>>{{2, 1}}));
}

TEST_F(FlashFileArchive, RefusesAnObjectTooLargeForARecord) {
  vyxtest::CTraceCapture trace;
  CFlashFileArchive archive(kName);
  // 1048552 + 8 = 1048560 is a multiple of 16 and just below 1 MiB. One byte more rounds up to
  // 1048576, and a record of that length is refused.
  EXPECT_TRUE(archive.writeObject(1, 1, std::string(1024 * 1024 - 24, 'x')));
  EXPECT_FALSE(archive.writeObject(1, 2, std::string(1024 * 1024 - 23, 'x')));
  EXPECT_EQ(trace.count("too large for Objects.oba"), 1u);
  EXPECT_EQ(enumerated(archive).size(), 1u);
}

TEST(FlashFileArchiveCompaction, CompactsOnceTheGarbageReachesItsThresholds) {
  struct SCase {
    const char* name;
    int live;     // records of 1008 bytes that stay
    int deleted;  // records of 1008 bytes deleted one after the other
    bool compacted;
  };
  // Both conditions must hold: at least 5000 bytes of garbage, and at least a quarter of the live
  // bytes. 20 live records have 20160 bytes, a quarter of which is exactly the 5040 of garbage. 21
  // have 21168, and a quarter of that is 5292.
  constexpr SCase kCases[] = {
      {"4 deleted: 4032 garbage bytes, below 5000", 0, 4, false},
      {"5 deleted: 5040 garbage bytes and nothing live", 0, 5, true},
      {"5 deleted beside 20 live: garbage a quarter of the live bytes", 20, 5, true},
      {"5 deleted beside 21 live: garbage less than a quarter", 21, 5, false},
  };
  for (const SCase& c : kCases) {
    vyxtest::CDataRoot root;
    CFlashFileArchive archive(kName);
    const std::string payload(1000, 'z');
    for (int i = 1; i <= c.live + c.deleted; ++i) {
      ASSERT_TRUE(archive.writeObject(1, static_cast<std::uint16_t>(i), payload));
    }
    // The deletions run one by one and the compaction starts from within deleteObject. In the
    // cases that compact, only the fifth deletion reaches 5000 bytes.
    for (int i = c.live + 1; i <= c.live + c.deleted; ++i) {
      ASSERT_TRUE(archive.deleteObject(1, static_cast<std::uint16_t>(i))) << c.name;
    }
    const std::uint32_t live = 1008u * static_cast<std::uint32_t>(c.live);
    EXPECT_EQ(archive.getGarbageBytes(), c.compacted ? 0u : 1008u * c.deleted) << c.name;
    // With no live record left the file is not empty but holds a single header of 8 bytes, hence
    // the lower bound.
    EXPECT_EQ(root.read(kName).size(),
              c.compacted ? std::max<std::size_t>(live, 8) : live + 1008u * c.deleted)
        << c.name;
    // The compaction writes its copy under the "xx" name and moves the archive to the "yy" name.
    // Neither may remain once it is done.
    EXPECT_FALSE(root.exists(std::string("xx") + kName)) << c.name;
    EXPECT_FALSE(root.exists(std::string("yy") + kName)) << c.name;
    CFlashFileArchive reloaded(kName);
    EXPECT_EQ(reloaded.getObjectCount(), static_cast<std::size_t>(c.live)) << c.name;
  }
}

TEST_F(FlashFileArchive, CompactingAClassAwayKeepsTheOthersAndLeavesOneEmptyHeaderWhenNoneIsLeft) {
  CFlashFileArchive archive(kName);
  ASSERT_TRUE(archive.writeObject(1, 1, "a"));
  ASSERT_TRUE(archive.writeObject(2, 1, "b"));
  ASSERT_TRUE(archive.writeObject(1, 2, "c"));
  ASSERT_TRUE(archive.deleteObject(2, 1));
  // Class 1 is dropped on request and the record of class 2 was already deleted, so nothing is
  // left to copy and only the empty header is written.
  EXPECT_TRUE(archive.collectGarbage(1));
  EXPECT_EQ(file(), header(0, 0, 8));
  CFlashFileArchive other("Other.oba");
  ASSERT_TRUE(other.writeObject(1, 1, "a"));
  ASSERT_TRUE(other.writeObject(2, 1, "b"));
  ASSERT_TRUE(other.writeObject(1, 2, "c"));
  EXPECT_TRUE(other.collectGarbage(1));
  EXPECT_EQ(root_.read("Other.oba"), record(2, 1, "b"));
  EXPECT_EQ(readBack(other, 2, 1).substr(0, 1), "b");
  EXPECT_TRUE(other.collectGarbage(2));
  EXPECT_EQ(root_.read("Other.oba"), header(0, 0, 8));
  CFlashFileArchive reloaded("Other.oba");
  EXPECT_EQ(reloaded.getObjectCount(), 0u);
  // That placeholder has zero ids, so on loading it counts as 8 bytes of garbage and not as an
  // object.
  EXPECT_EQ(reloaded.getGarbageBytes(), 8u);
}

TEST_F(FlashFileArchive, StepsOverAHeaderOfLengthZeroAndCompactsWithoutHanging) {
  // A walk that advances by the stored length would stay on this header for ever. It has to step
  // over the 8 bytes of the header instead.
  root_.write(kName, record(1, 1, "live") + header(0, 0, 0));
  CFlashFileArchive archive(kName);
  EXPECT_EQ(readBack(archive, 1, 1).substr(0, 4), "live");
  EXPECT_EQ(archive.getUsedBytes(), 16u);
  // No object has class 9, so this is a plain compaction: it drops the garbage, here the empty
  // header, and keeps every object.
  EXPECT_TRUE(archive.collectGarbage(9));
  EXPECT_EQ(file(), record(1, 1, "live"));
}

TEST_F(FlashFileArchive, EnumeratesByObjectIdThenClassId) {
  CFlashFileArchive archive(kName);
  ASSERT_TRUE(archive.writeObject(2, 1, "x"));
  ASSERT_TRUE(archive.writeObject(1, 2, "x"));
  ASSERT_TRUE(archive.writeObject(1, 1, "x"));
  // The pairs are (object id, class id), so both objects with id 1 come before id 2, whatever
  // order they were stored in.
  EXPECT_EQ(enumerated(archive), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}, {2, 1}}));
}

TEST_F(FlashFileArchive, AnEnumerationGoesOnAfterACompactionInItsMiddle) {
  CFlashFileArchive archive(kName);
  const std::string payload(1000, 'e');
  for (std::uint16_t id = 1; id <= 12; ++id) ASSERT_TRUE(archive.writeObject(1, id, payload));
  std::vector<int> visited;
  std::uint16_t objectId = 0;
  std::uint16_t classId = 0;
  // The position is only the pair of ids, not a place in the file or in a list. That is why the
  // loop can go on after records have moved.
  for (bool more = archive.getFirstObject(objectId, classId); more;
       more = archive.getNextObject(objectId, classId)) {
    visited.push_back(objectId);
    // Each visit stores its object again, as an update of every object does;
    // the garbage soon reaches the thresholds.
    ASSERT_TRUE(archive.writeObject(classId, objectId, std::string(1000, 'f')));
    if (objectId == 6) {
      // Objects that were not yet visited disappear during the loop. The enumeration must go on
      // from 6 to the next existing object, 10.
      for (std::uint16_t id = 7; id <= 9; ++id) ASSERT_TRUE(archive.deleteObject(1, id));
    }
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 6, 10, 11, 12}));
  // Nine objects are stored again and three are deleted, which makes 12 dead records of 1008
  // bytes. Without a compaction 12096 bytes of garbage would be left.
  EXPECT_LT(archive.getGarbageBytes(), 5000u) << "compacted on the way";
  EXPECT_EQ(readBack(archive, 1, 12).substr(0, 1000), std::string(1000, 'f'));
}

TEST_F(FlashFileArchive, RenumbersObjectsInPlace) {
  vyxtest::CTraceCapture trace;
  CFlashFileArchive archive(kName);
  ASSERT_TRUE(archive.writeObject(5, 1, "first"));
  ASSERT_TRUE(archive.writeObject(5, 2, "second"));
  ASSERT_TRUE(archive.writeObject(6, 1, "other class"));
  // An empty list of changes is answered with false, although nothing went wrong in the file.
  EXPECT_FALSE(archive.patchObjectIds(5, {}));
  // An exchange: every record is looked up before any is changed.
  EXPECT_TRUE(archive.patchObjectIds(5, {{1, 2}, {2, 1}, {3, 4}}));
  // Object 3 does not exist. That costs one trace line, but the other changes are made and the
  // call still succeeds.
  EXPECT_EQ(trace.count("CFlashFileArchive::patchObjectIds object id not found"), 1u);
  EXPECT_EQ(readBack(archive, 5, 1).substr(0, 6), "second");
  EXPECT_EQ(readBack(archive, 5, 2).substr(0, 5), "first");
  EXPECT_EQ(readBack(archive, 6, 1).substr(0, 11), "other class");
  const std::size_t size = file().size();
  // "second" has id 1 since the exchange and lies behind "first" in the file. Giving it the id 2
  // as well makes two records with the same ids, and only headers change, so the file keeps its
  // size.
  EXPECT_TRUE(archive.patchObjectIds(5, {{1, 2}}));
  EXPECT_EQ(file().size(), size) << "in place";
  // Two records with ids 5/2 now; the later one in the file counts.
  EXPECT_EQ(readBack(archive, 5, 2).substr(0, 6), "second");
  // The two records with ids 5/2 count as one object. The other is 6/1.
  EXPECT_EQ(archive.getObjectCount(), 2u);
}

// Free space of the data root's volume as the test says, files as they are.
class CTightFactory final : public FSAI::IAbstractFactory {
 public:
  explicit CTightFactory(std::uint64_t free) : free_(free) {}
  bool createDirectory(const std::string& p) override { return files_.createDirectory(p); }
  bool removeDirectory(const std::string& p) override { return files_.removeDirectory(p); }
  bool deleteFile(const std::string& p) override { return files_.deleteFile(p); }
  bool renameFile(const std::string& a, const std::string& b) override {
    return files_.renameFile(a, b);
  }
  // The only answer that is made up. Everything else goes to the real file access, so records are
  // truly written while the volume appears almost full.
  std::uint64_t getFreeSpace(const std::string&) override { return free_; }
  std::uint64_t getTotalSpace(const std::string& p) override { return files_.getTotalSpace(p); }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string& p) override {
    return files_.createEnumerator(p);
  }
  FSAI::IReader* createReader(bool e, const std::string& p) override {
    return files_.createReader(e, p);
  }
  FSAI::IWriter* createWriter(bool e, const std::string& p, bool t) override {
    return files_.createWriter(e, p, t);
  }

 private:
  FSAWin32::CFileAccessFactory files_;
  std::uint64_t free_;
};

TEST_F(FlashFileArchive, WithoutRoomForTheCopyTheCompactionIsSkippedWithAWarning) {
  vyxtest::CTraceCapture trace;
  FSAI::deleteFileAccessFactory();
  // One byte less than 1000000 plus the five live records of 1008 bytes, which makes 1005039. The
  // fixture's data root is already set up at this point, and the archive is created only after the
  // exchange.
  FSAI::setFileAccessFactory(new CTightFactory(1000000 + 1008 * 5 - 1));
  CFlashFileArchive archive(kName);
  for (std::uint16_t id = 1; id <= 10; ++id) ASSERT_TRUE(archive.writeObject(1, id, std::string(1000, 'z')));
  // After the fifth deletion there are 5040 bytes of garbage beside 5040 live ones, enough for a
  // compaction. The deletions still succeed, although the compaction is left out.
  for (std::uint16_t id = 1; id <= 5; ++id) ASSERT_TRUE(archive.deleteObject(1, id));
  EXPECT_EQ(archive.getGarbageBytes(), 5040u);
  EXPECT_GE(trace.count("not enough space on flash to make garbage file!"), 1u);
  EXPECT_TRUE(archive.collectGarbage(1)) << "skipped counts as done";
  // The class to drop was 1, yet all five objects are still there: a skipped compaction does not
  // remove the class either, even though the call returned true.
  EXPECT_EQ(archive.getObjectCount(), 5u);
}

TEST(FlashFileArchiveCompaction, PutsBackAnArchiveACompactionLeftAsideAndRemovesLeftovers) {
  struct SCase {
    const char* name;
    bool archive;
    bool aside;
    bool copy;
    std::string expected;
  };
  const std::string current = record(1, 1, "current");
  // The header at the end announces 16 bytes but has only its own 8. The file is expected back
  // byte for byte, this tail included.
  const std::string old = record(1, 1, "old") + header(0, 0, 16);
  // An existing archive wins over both leftovers. Without one the aside file comes back, even when
  // a copy lies beside it, because nothing proves that the copy is complete. The leftover files
  // are removed in each case.
  const std::vector<SCase> cases = {
      {"only the aside file", false, true, false, old},
      {"aside and copy, no archive", false, true, true, old},
      {"archive and a stale aside file", true, true, false, current},
      {"archive and a stale copy", true, false, true, current},
  };
  for (const SCase& c : cases) {
    vyxtest::CDataRoot root;
    if (c.archive) root.write(kName, current);
    if (c.aside) root.write(std::string("yy") + kName, old);
    if (c.copy) root.write(std::string("xx") + kName, record(1, 1, "copy"));
    CFlashFileArchive archive(kName);
    EXPECT_EQ(archive.getObjectCount(), 1u) << c.name;
    EXPECT_EQ(root.read(kName), c.expected) << c.name;
    EXPECT_FALSE(root.exists(std::string("yy") + kName)) << c.name;
    EXPECT_FALSE(root.exists(std::string("xx") + kName)) << c.name;
  }
}

// --- damaged records ---

std::string payloadOf(std::uint16_t objectId) {
  // The payloads differ in text and in size, 9 to 48 bytes, which gives records of 32, 48 or 64
  // bytes. A walk that resumes at a wrong place cannot get through by a fixed step.
  return "object " + std::to_string(objectId) + std::string(objectId % 40, static_cast<char>('a' + objectId % 26));
}

// An archive of 100 objects of class 3 whose 50th record's header is
// replaced; answers where that record lies.
std::size_t writeDamagedArchive(const vyxtest::CDataRoot& root, const std::string& damagedHeader) {
  std::string bytes;
  std::size_t damagedAt = 0;
  for (std::uint16_t id = 1; id <= 100; ++id) {
    if (id == 50) damagedAt = bytes.size();
    bytes += record(3, id, payloadOf(id));
  }
  // Only the 8 bytes of the header are exchanged. The payload of object 50 and the positions of
  // all later records stay as they were, so the walk has to find record 51 by itself.
  bytes.replace(damagedAt, 8, damagedHeader);
  root.write(kName, bytes);
  return damagedAt;
}

// Every object but the damaged one, each with its own payload.
void expectAllButTheDamagedObject(CFlashFileArchive& archive, const std::string& when,
                                  std::size_t others = 0) {
  // The damaged object is lost for good, hence 99. The parameter others adds what the test has
  // stored since.
  EXPECT_EQ(archive.getObjectCount(), 99u + others) << when;
  for (std::uint16_t id = 1; id <= 100; ++id) {
    const std::string expected = id == 50 ? "<none>" : payloadOf(id);
    EXPECT_EQ(readBack(archive, 3, id).substr(0, expected.size()), expected) << when << ", object " << id;
  }
}

TEST(FlashFileArchiveDamage, ADamagedHeaderHidesNoOtherRecordBeforeOrAfterTheNextStore) {
  struct SCase {
    const char* name;
    std::string header;
    // Where the walk finds no record, from the damaged header on.
    std::size_t seenAfter;
  };
  // No header here gives a usable step to the next record: the lengths are below 8, or far beyond
  // a file of at most 6400 bytes. In the last case the walk goes 8 bytes on, takes "object 5" for
  // a header and reports the damage there, at the offset plus 8.
  const std::vector<SCase> cases = {
      {"every bit set", std::string(8, '\xFF'), 0},
      {"a length below a header's", header(3, 50, 3), 0},
      {"a length beyond the file", header(3, 50, 0xF0000), 0},
      // Stepped over like any header of length 0; the payload is no header.
      {"one id cleared and no length", header(0, 50, 0), 8},
  };
  for (const SCase& c : cases) {
    vyxtest::CDataRoot root;
    vyxtest::CTraceCapture trace;
    const std::size_t damagedAt = writeDamagedArchive(root, c.header);
    // The bytes are taken before an archive sees the file, to compare them later with the copy
    // kept aside.
    const std::string damaged = root.read(kName);
    {
      CFlashFileArchive archive(kName);
      expectAllButTheDamagedObject(archive, std::string(c.name) + ", loaded");
      EXPECT_EQ(trace.count("CFlashFileArchive: damaged record in Objects.oba at offset " +
                            std::to_string(damagedAt + c.seenAfter)),
                1u)
          << c.name;
      // The store does not append to the damaged file. The archive first keeps a copy as ".bad"
      // and then writes the readable records anew, which is why the reloaded archive has no
      // garbage.
      ASSERT_TRUE(archive.writeObject(3, 101, "stored after")) << c.name;
      expectAllButTheDamagedObject(archive, std::string(c.name) + ", stored", 1);
    }
    EXPECT_EQ(root.read(std::string(kName) + ".bad"), damaged) << c.name;
    EXPECT_EQ(trace.count("the damaged file is kept as " + root.file(std::string(kName) + ".bad")), 1u)
        << c.name;
    CFlashFileArchive reloaded(kName);
    expectAllButTheDamagedObject(reloaded, std::string(c.name) + ", reloaded", 1);
    EXPECT_EQ(readBack(reloaded, 3, 101).substr(0, 12), "stored after") << c.name;
    EXPECT_EQ(reloaded.getGarbageBytes(), 0u) << c.name << ": the rewrite dropped the damage";
  }
}

TEST_F(FlashFileArchive, ADamagedLastRecordIsKeptAsideButAStoreCutShortIsNot) {
  vyxtest::CTraceCapture trace;
  // The length is larger than any record can have, so this is damage and not an unfinished store.
  // The 8 bytes of the header and the 40 behind it make the 48 that cannot be read.
  root_.write(kName, record(1, 1, "before") + header(1, 2, 0x7FFFFFF0) + std::string(40, 'j'));
  {
    CFlashFileArchive archive(kName);
    EXPECT_EQ(readBack(archive, 1, 1).substr(0, 6), "before");
    EXPECT_EQ(trace.count("48 bytes cannot be read; no record follows"), 1u);
    ASSERT_TRUE(archive.writeObject(1, 3, "after"));
  }
  EXPECT_EQ(file(), record(1, 1, "before") + record(1, 3, "after"));
  EXPECT_TRUE(root_.exists(std::string(kName) + ".bad"));

  // A record whose bytes did not all reach the file before the process
  // ended held nothing stored yet.
  root_.write(kName, record(1, 1, "before") + header(1, 2, 64) + "cut");
  {
    // Here the header is plausible, 64 bytes, but only 3 bytes of payload follow before the file
    // ends. Such a tail is dropped without a copy and without a report.
    CFlashFileArchive archive(kName);
    ASSERT_TRUE(archive.writeObject(1, 3, "after"));
  }
  EXPECT_EQ(file(), record(1, 1, "before") + record(1, 3, "after"));
  // The first part has already made ".bad", so a second copy would have been called ".bad.2". The
  // single trace line about a damaged record also comes from the first part.
  EXPECT_FALSE(root_.exists(std::string(kName) + ".bad.2"));
  EXPECT_EQ(trace.count("damaged record"), 1u);
}

TEST_F(FlashFileArchive, AKeptCopyIsNeverOverwritten) {
  root_.write(std::string(kName) + ".bad", "an earlier copy");
  const std::string damaged = record(1, 1, "kept") + std::string(8, '\xFF') + record(1, 2, "after it");
  root_.write(kName, damaged);
  {
    CFlashFileArchive archive(kName);
    // Class 9 has no objects, so this only writes the archive anew. A compaction keeps a damaged
    // file aside just as a store does.
    EXPECT_TRUE(archive.collectGarbage(9));
  }
  EXPECT_EQ(root_.read(std::string(kName) + ".bad"), "an earlier copy");
  // The name ".bad" is taken, so the number 2 comes next and the earlier copy keeps its content.
  EXPECT_EQ(root_.read(std::string(kName) + ".bad.2"), damaged);
  EXPECT_EQ(file(), record(1, 1, "kept") + record(1, 2, "after it"));
}

// --- a full volume ---

TEST_F(FlashFileArchive, OnAFullVolumeAStoreFailsWithItsReasonAndLeavesNoFileBehind) {
  vyxtest::CTraceCapture trace;
  {
    // The volume is full only within this scope. The archive created after it finds room again and
    // starts with no file left over.
    vyxtest::CFullVolume full;
    CFlashFileArchive archive(kName);
    EXPECT_FALSE(archive.writeObject(1, 1, "first"));
  }
  EXPECT_EQ(trace.count("cannot store clsId:1 objId:1 in " + root_.file(kName) +
                        ": No space left on device"),
            1u);
  EXPECT_FALSE(root_.exists(kName)) << "not even empty";
  CFlashFileArchive archive(kName);
  EXPECT_TRUE(archive.writeObject(1, 1, "first"));
  EXPECT_EQ(file(), record(1, 1, "first"));
}

TEST_F(FlashFileArchive, OnAFullVolumeWhatWasStoredStaysAndStoresGoOnOnceThereIsRoom) {
  vyxtest::CTraceCapture trace;
  CFlashFileArchive archive(kName);
  for (std::uint16_t id = 1; id <= 3; ++id) ASSERT_TRUE(archive.writeObject(1, id, payloadOf(id)));
  const std::string before = file();
  {
    // Room for 20 bytes is less than the 112 that a payload of 100 needs, so the first store
    // breaks off in the middle of its record.
    vyxtest::CFullVolume full(20);
    EXPECT_FALSE(archive.writeObject(1, 4, std::string(100, 'n')));
    EXPECT_FALSE(archive.writeObject(1, 2, std::string(100, 'n'))) << "nor replaced";
    // A compaction that cannot write its copy returns false. This differs from one skipped
    // beforehand for lack of free space, which returns true.
    EXPECT_FALSE(archive.collectGarbage(3));
  }
  EXPECT_EQ(trace.count("cannot store clsId:1 objId:4 in " + root_.file(kName) +
                        ": No space left on device"),
            1u);
  // The rewrite before the second store (the failed one left bytes that are
  // no record) and the compaction.
  EXPECT_EQ(trace.count("cannot be written: No space left on device; " + root_.file(kName) +
                        " stays as it is"),
            2u);
  EXPECT_EQ(trace.count("clsId:1 objId:2 is not stored"), 1u);
  // Only the front is compared, because the broken store may have left bytes behind the old
  // records.
  EXPECT_EQ(file().substr(0, before.size()), before);
  for (std::uint16_t id = 1; id <= 3; ++id) {
    EXPECT_EQ(readBack(archive, 1, id).substr(0, payloadOf(id).size()), payloadOf(id));
  }
  // The same archive object goes on after the failures. The reload below shows that the bytes of
  // the broken store hide neither the old objects nor the new one.
  ASSERT_TRUE(archive.writeObject(1, 4, "room again"));
  CFlashFileArchive reloaded(kName);
  EXPECT_EQ(reloaded.getObjectCount(), 4u);
  EXPECT_EQ(readBack(reloaded, 1, 2).substr(0, payloadOf(2).size()), payloadOf(2));
  EXPECT_EQ(readBack(reloaded, 1, 4).substr(0, 10), "room again");
}

TEST_F(FlashFileArchive, ADamagedArchiveIsNotWrittenAnewWithoutRoomForItsCopy) {
  vyxtest::CTraceCapture trace;
  const std::string damaged = record(1, 1, "kept") + std::string(8, '\xFF') + record(1, 2, "after it");
  root_.write(kName, damaged);
  {
    vyxtest::CFullVolume full;
    CFlashFileArchive archive(kName);
    EXPECT_FALSE(archive.writeObject(1, 3, "new"));
    // The archive refuses to write, but whatever can be read from the damaged file remains
    // available.
    EXPECT_EQ(readBack(archive, 1, 2).substr(0, 8), "after it");
  }
  EXPECT_EQ(file(), damaged);
  // The failed attempt must not leave part of a copy, which would take the name and look like a
  // kept file.
  EXPECT_FALSE(root_.exists(std::string(kName) + ".bad"));
  EXPECT_EQ(trace.count("its copy " + root_.file(std::string(kName) + ".bad") +
                        " cannot be made: No space left on device"),
            1u);
}

// --- a process killed between the steps of a store or a compaction ---

CFlashFileArchive::EStep gKillAt = CFlashFileArchive::eAppendHeaderWritten;

void killHere(CFlashFileArchive::EStep step) {
  // SIGKILL cannot be caught, so the process ends on the spot: no destructor runs and nothing
  // still held in memory reaches the file.
  if (step == gKillAt) ::raise(SIGKILL);
}

// Runs the work in a child process that dies at the step; answers whether it
// died there.
template <class Work>
bool killedAt(CFlashFileArchive::EStep step, Work work) {
  // Set before the fork, so the child starts with the right step in its own copy of the variable.
  gKillAt = step;
  const pid_t child = ::fork();
  if (child == 0) {
    // The hook is installed in the child alone, so archives used by the test process itself are
    // never killed.
    CFlashFileArchive::setStepHook(&killHere);
    work();
    ::_exit(3);
  }
  // A child that never reaches the step leaves with exit code 3, without running the test
  // framework's code a second time. That is no death by signal, so the answer is false and the
  // caller's assertion fails.
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(FlashFileArchive, AStoreKilledBeforeItsRecordIsWholeLeavesThePreviousObject) {
  {
    CFlashFileArchive archive(kName);
    ASSERT_TRUE(archive.writeObject(4, 4, std::string(100, 'o')));
    ASSERT_TRUE(archive.writeObject(4, 5, "neighbour"));
  }
  // The header for the 300 bytes is in the file but the record is not complete, and the old record
  // is not yet marked as deleted.
  ASSERT_TRUE(killedAt(CFlashFileArchive::eAppendHeaderWritten, [] {
    CFlashFileArchive(kName).writeObject(4, 4, std::string(300, 'n'));
  }));
  CFlashFileArchive archive(kName);
  EXPECT_EQ(readBack(archive, 4, 4).substr(0, 100), std::string(100, 'o'));
  // The two objects stored before are all there is: the torn record counts neither as an object of
  // its own nor as a replacement for 4/4.
  EXPECT_EQ(archive.getObjectCount(), 2u);
  // Stores go on; the torn record does not hide them.
  ASSERT_TRUE(archive.writeObject(4, 6, "later"));
  ASSERT_TRUE(archive.writeObject(4, 4, "newest"));
  CFlashFileArchive reloaded(kName);
  EXPECT_EQ(enumerated(reloaded), (std::vector<std::pair<int, int>>{{4, 4}, {5, 4}, {6, 4}}));
  EXPECT_EQ(readBack(reloaded, 4, 4).substr(0, 6), "newest");
  EXPECT_EQ(readBack(reloaded, 4, 6).substr(0, 5), "later");
}

TEST_F(FlashFileArchive, AStoreKilledBeforeTheOldRecordIsMarkedKeepsTheNewObject) {
  {
    CFlashFileArchive archive(kName);
    ASSERT_TRUE(archive.writeObject(4, 4, "old"));
  }
  // The new record is complete and the old one still carries its ids, so two records for 4/4 lie
  // in the file. The later one counts.
  ASSERT_TRUE(killedAt(CFlashFileArchive::eAppendComplete,
                       [] { CFlashFileArchive(kName).writeObject(4, 4, "new"); }));
  CFlashFileArchive archive(kName);
  EXPECT_EQ(readBack(archive, 4, 4).substr(0, 3), "new");
  EXPECT_EQ(archive.getUsedBytes(), 16u);
  // The earlier record is counted as garbage on loading although its header was never cleared, so
  // the next compaction removes it.
  EXPECT_EQ(archive.getGarbageBytes(), 16u);
  EXPECT_TRUE(archive.collectGarbage(9));
  EXPECT_EQ(file(), record(4, 4, "new"));
}

TEST(FlashFileArchiveCompaction, ACompactionKilledAtAnyStepLeavesTheWholeArchive) {
  // The first step comes when the copy is written and the archive is still in place. The second
  // comes when the archive has been moved aside and the copy has not yet taken its name.
  for (const auto step : {CFlashFileArchive::eCopyComplete, CFlashFileArchive::eArchiveAside}) {
    vyxtest::CDataRoot root;
    {
      CFlashFileArchive archive(kName);
      ASSERT_TRUE(archive.writeObject(1, 1, "kept"));
      ASSERT_TRUE(archive.writeObject(2, 1, "dropped"));
    }
    ASSERT_TRUE(killedAt(step, [] { CFlashFileArchive(kName).collectGarbage(2); }));
    // Only after the second step is the archive missing under its own name. It then exists as the
    // aside file.
    EXPECT_EQ(root.exists(kName), step == CFlashFileArchive::eCopyComplete);
    CFlashFileArchive archive(kName);
    // The object of class 2 is back as well. An interrupted compaction is undone and not finished,
    // so the caller has to ask again for the class to be dropped.
    EXPECT_EQ(enumerated(archive), (std::vector<std::pair<int, int>>{{1, 1}, {1, 2}})) << step;
    EXPECT_FALSE(root.exists(std::string("xx") + kName)) << step;
    EXPECT_FALSE(root.exists(std::string("yy") + kName)) << step;
    EXPECT_TRUE(archive.collectGarbage(2));
    EXPECT_EQ(root.read(kName), record(1, 1, "kept")) << step;
  }
}

}  // namespace
}  // namespace flash_file_archive_test
