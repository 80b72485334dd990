// The flash file archive: the object archive of the persistence layer. One
// file in the data root holds any number of stored objects, each addressed by
// a 16-bit class id and a 16-bit object id, as records one after the other:
//
//   offset 0  u16 class id   } 0 and 0 in a deleted record
//          2  u16 object id  }
//          4  u32 length of the whole record, this header included
//          8  the object's bytes, then zero bytes up to the length
//
// (little-endian). A record's length is the object's size plus 8, rounded up
// to 16; it is below 1 MiB (so an object is at most 1 MiB - 24 bytes: a
// larger length reads as a damaged header). The file has no header of its
// own; a compacted archive without objects is the single header {0, 0, 8}.
//
// An index (object id, then class id, to the record's offset) holds the live
// records; it is loaded from the file by the first operation. Storing an
// object always appends a new record, checks it, and only then marks the old
// record of the same ids deleted, so a store cut short anywhere (the process
// killed) leaves the previous object readable: a record cut short at the end
// of the file is passed over when the index is loaded and turned into
// garbage, and of two live records with the same ids the later one counts.
// A header that opens no whole record (a length below 8 but not 0, of
// 1 MiB or more, or beyond the file) hides nothing behind it: the walk goes
// on at the next place, in steps of 8 bytes, where records that look whole
// follow each other, and traces the bytes it passed over; it reads the
// headers it looks at through windows of one block, never the file whole,
// so a file of any size is walked in bounded memory. Before a rewrite
// drops those bytes, the damaged file is copied beside it under the first
// free kept-copy name ("<name>.bad", "<name>.bad.2", ...); without the copy
// there is no rewrite. Only a record cut short at the end of the file (the
// last store stopped in the middle), which held nothing stored yet, is
// dropped without a copy. The first store into a missing archive makes the
// file whole or not at all; every store that fails traces the file and the
// host's reason.
// Deleting marks a record deleted. Appends and deletions end with a
// compaction once 5000 garbage bytes have gathered and they are at least a
// quarter of the live bytes: the live records are copied into "xx" + the
// archive name, the archive is renamed to "yy" + its name, the copy takes its
// place and the old file is deleted. A compaction cut short is finished or
// undone by the next index load: an archive found only under its "yy" name is
// put back; a "yy" or "xx" file beside a complete archive is deleted.
//
// Enumeration goes by the index's order (object id, then class id) and goes
// on where it was after the index changed under it (a store or a compaction
// while a class walks over its objects).
//
// A read-only archive (a copy from outside, looked at before it may take an
// archive's place) loads its index the same way but writes, renames and
// deletes nothing, and tells what damage the load found.
//
// Every operation opens its own reader or writer through the file-access
// factory and releases it before it returns. The archive is used on the
// storage handler's thread only; it has no locks. Files from outside go
// through the path layer, so the archive name cannot leave the data root.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "storage/fsai/archive_access.h"
#include "storage/fsai/file_access.h"

namespace PLA {

// A record's header.
struct CObjectClass {
  static constexpr std::int32_t kSize = 8;
  std::uint16_t classId = 0;
  std::uint16_t objectId = 0;
  std::uint32_t length = 0;

  bool isLive() const noexcept { return classId != 0 && objectId != 0; }
};

class CFlashFileArchive final : public FSAI::IArchiveAccess {
 public:
  static constexpr std::uint32_t kMaxRecordLength = 1024 * 1024;
  static constexpr std::uint32_t kGarbageThreshold = 5000;
  static constexpr std::uint64_t kSpareSpace = 1000000;
  static constexpr std::int32_t kBlockSize = 8192;

  // The record length of an object of the size: size + 8 rounded up to 16.
  static constexpr std::uint32_t recordLength(std::uint32_t size) noexcept {
    return (size + 23) & ~std::uint32_t{15};
  }

  // Points between the steps of a store and a compaction, for tests that
  // stop the process there to see what the archive looks like afterwards.
  enum EStep {
    eAppendHeaderWritten,  // the new record's header is in the file, its bytes not yet
    eAppendComplete,       // the new record is whole; the old one is still live
    eCopyComplete,         // "xx" holds the live records
    eArchiveAside,         // the archive is under its "yy" name
  };
  using TStepHook = void (*)(EStep step);
  // Installs the hook (none removes it); every archive calls it.
  static void setStepHook(TStepHook hook) noexcept;

  // How an archive may touch its file: a read-only one (a copy from outside
  // that is only looked at) never writes, renames or deletes anything, also
  // not what a compaction cut short left beside it.
  enum EAccess { eReadWrite, eReadOnly };

  // Nothing is read before the first operation.
  explicit CFlashFileArchive(const std::string& archiveName, EAccess access = eReadWrite);
  // The creator of the archive-creator registry (kind 1).
  static FSAI::IArchiveAccess* create(const std::string& archiveName);

  // With class id 0 only past the thresholds; any other class id always,
  // dropping every record of that class. True when the archive holds what
  // it should afterwards (also when the compaction was skipped, or the
  // archive has no file).
  bool collectGarbage(std::uint16_t classId) override;
  bool getFirstObject(std::uint16_t& objectId, std::uint16_t& classId) override;
  bool getNextObject(std::uint16_t& objectId, std::uint16_t& classId) override;
  bool deleteObject(std::uint16_t classId, std::uint16_t objectId) override;
  // Gives each object of the class whose id is a pair's first the pair's
  // second, in place; false for no pairs. An id that is not there is traced.
  bool patchObjectIds(std::uint16_t classId, const FSAI::TObjectIdPairs& pairs) override;
  // The record's whole payload area: the object's bytes and what follows
  // them up to the record's end.
  bool readObject(std::uint16_t classId, std::uint16_t objectId, std::string& data) override;
  // Ids of 0 are an assertion failure; an object of 1 MiB or more (with its
  // header) is refused with a trace.
  bool writeObject(std::uint16_t classId, std::uint16_t objectId,
                   const std::string& data) override;
  // Drops the index; the next operation loads it from the file as it is.
  void reopen() override;
  // A read-only archive writes no copy: it answers empty.
  std::string keepCopy() override;
  // Loads the index when it is not loaded; the first damaged header that
  // hid bytes, kept until the file is replaced from outside (`reopen`).
  std::string describeLostRecords() override;

  const std::string& getArchiveName() const noexcept { return archiveName_; }
  // Loads the index when it is not loaded.
  std::uint32_t getUsedBytes();
  std::uint32_t getGarbageBytes();
  std::size_t getObjectCount();
  // Loads the index when it is not loaded; empty when the file read whole,
  // else what kept it from it (the first damaged header or the record cut
  // short at the end, with its offset, or a read error).
  std::string getDamage();

 private:
  // Where a live record lies: its header's offset and its length.
  struct SRecord {
    std::uint32_t offset;
    std::uint32_t length;
  };
  using TIndex = std::map<std::uint32_t, SRecord>;
  using TReader = std::unique_ptr<FSAI::IReader>;
  using TWriter = std::unique_ptr<FSAI::IWriter>;

  static std::uint32_t keyOf(std::uint16_t classId, std::uint16_t objectId) noexcept {
    return (std::uint32_t{objectId} << 16) | classId;
  }

  void loadIndex();
  // Walks the records of the file into the index.
  void walkRecords(FSAI::IReader& reader, std::uint32_t fileSize);
  // Passes over the bytes from a header that opens no whole record to the
  // next place where records follow each other again, or to the end;
  // answers that place. A record cut short at the end of the file (a store
  // stopped in the middle) loses nothing; anything else is traced as lost.
  std::uint32_t passOver(FSAI::IReader& reader, std::uint32_t start, std::uint32_t fileSize,
                         const CObjectClass& header);
  // Copies the file to the first free kept-copy name beside it: that name,
  // or empty with the reason (every kept-copy name taken, or the copy
  // cannot be written).
  std::string copyToKeptName(std::string& failure);
  // Copies the damaged file to the first free kept-copy name beside it;
  // false (traced) when that cannot be done.
  bool keepDamagedCopy();
  // Keeps the first damage the index load meets.
  void noteDamage(const std::string& what);
  // Puts back an archive that a compaction left aside; removes what one
  // left over beside a complete archive.
  void recoverCompaction();
  // The record there, read whole; whether its header is the one expected.
  bool readRecord(const SRecord& where, std::uint16_t classId, std::uint16_t objectId,
                  std::string& record);
  // The live record of the ids, read whole and checked.
  bool findObject(std::uint16_t classId, std::uint16_t objectId, std::string& record);
  bool markDeleted(const SRecord& record);
  // Appends a record and checks it; answers where it lies.
  bool appendRecord(std::uint16_t classId, std::uint16_t objectId, const std::string& data,
                    SRecord& appended);
  bool writeHeader(FSAI::IWriter& writer, std::uint32_t offset, const CObjectClass& header);
  // The thresholds of class 0; for a class, whether there is a file.
  bool collectGarbageOf(std::uint16_t classId, bool forced);
  bool hasRoomForCopy();
  // Copies the live records but those of the class into a new file that
  // replaces the archive.
  bool rewrite(std::uint16_t droppedClassId);
  bool copyLiveRecords(FSAI::IReader& reader, FSAI::IWriter& writer, std::uint16_t droppedClassId,
                       TIndex& index, std::uint32_t& used);
  bool exists(const std::string& path);
  TReader openReader(const std::string& path);
  TWriter openWriter(const std::string& path, bool truncate);
  void traceFindFailed(std::uint16_t classId, std::uint16_t objectId);
  void traceStoreFailed(std::uint16_t classId, std::uint16_t objectId, const std::string& reason);
  static void reach(EStep step);

  TIndex index_;
  // The key last answered by the enumeration; none before the first.
  std::uint32_t lastKey_ = 0;
  bool enumerating_ = false;
  std::string archiveName_;
  std::uint32_t garbageBytes_ = 0;
  bool loaded_ = false;
  std::uint32_t usedBytes_ = 0;
  // The file ends in a record cut short, or holds a damaged header: nothing
  // may be appended until the archive was written anew.
  bool needsRewrite_ = false;
  // Bytes passed over at damaged headers: the file is kept aside before a
  // rewrite drops them.
  std::uint32_t lostBytes_ = 0;
  // The first thing the index load found that is not a whole record.
  std::string damage_;
  // The first damaged header that hid bytes of the file.
  std::string lostRecords_;
  // The copy kept of the file while it must be written anew; empty when
  // none was kept since the index was loaded.
  std::string keptDamaged_;
  EAccess access_ = eReadWrite;
};

}  // namespace PLA
