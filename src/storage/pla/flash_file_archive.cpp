#include "storage/pla/flash_file_archive.h"

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <vector>

#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "storage/pla/internal/little_endian.h"
#include "storage/pla/pla_trace.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

constexpr const char* kSource = "pla/defaultconfig/cflashfilearchive";

std::atomic<CFlashFileArchive::TStepHook> gStepHook{nullptr};

CObjectClass headerAt(const std::uint8_t* bytes) noexcept {
  return {internal::load16(bytes), internal::load16(bytes + 2), internal::load32(bytes + 4)};
}

FSAI::IAbstractFactory& files() {
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  TCSI::assertThat(factory != nullptr, kSource);
  return *factory;
}

void putHeader(std::uint8_t* bytes, const CObjectClass& header) noexcept {
  internal::store16(bytes, header.classId);
  internal::store16(bytes + 2, header.objectId);
  internal::store32(bytes + 4, header.length);
}

// How many records after a place must look whole for the walk to go on
// there after a damaged header (fewer when the file ends before).
constexpr int kResyncDepth = 4;

// Whether the header's length can be a record's.
bool hasRecordLength(const CObjectClass& header) noexcept {
  return header.length >= static_cast<std::uint32_t>(CObjectClass::kSize) &&
         header.length < CFlashFileArchive::kMaxRecordLength;
}

// Whether a header can open a record that the file holds whole; a record
// cut short at the end of the file does not.
bool isWholeRecord(const CObjectClass& header, std::uint32_t room) noexcept {
  return hasRecordLength(header) && header.length <= room;
}

// The record headers of a file, read through a window of one block: the
// walk over a damaged stretch looks at headers all over the file, and reads
// none of it whole, however large the file is.
class CHeaderWindow {
 public:
  CHeaderWindow(FSAI::IReader& reader, std::uint32_t fileSize)
      : reader_(reader), fileSize_(fileSize), block_(CFlashFileArchive::kBlockSize) {}

  // The header at the offset, which must leave room for one; false (for
  // good) when the file cannot be read there.
  bool read(std::uint32_t offset, CObjectClass& header) {
    if (failed_) return false;
    if (offset < start_ || offset + CObjectClass::kSize > start_ + fill_) {
      const auto want = static_cast<std::int32_t>(
          std::min<std::uint32_t>(CFlashFileArchive::kBlockSize, fileSize_ - offset));
      if (!reader_.seek(static_cast<std::int32_t>(offset), FSAI::eSeekStart) ||
          reader_.read(block_.data(), want) != want) {
        failed_ = true;
        return false;
      }
      start_ = offset;
      fill_ = static_cast<std::uint32_t>(want);
    }
    header = headerAt(block_.data() + (offset - start_));
    return true;
  }
  std::uint32_t getFileSize() const noexcept { return fileSize_; }
  bool hasFailed() const noexcept { return failed_; }

 private:
  FSAI::IReader& reader_;
  std::uint32_t fileSize_;
  std::vector<std::uint8_t> block_;
  std::uint32_t start_ = 0;
  std::uint32_t fill_ = 0;
  bool failed_ = false;
};

// Whether records that look whole follow each other from the offset for a
// while, up to the end or into a record cut short there. Ids that are
// neither both set nor both 0 are never written, so they tell payload
// bytes from a header. The headers after the first are read through their
// own window: the first one's window walks on over the file in steps.
bool recordsFollowFrom(CHeaderWindow& window, CHeaderWindow& following, std::uint32_t offset) {
  const std::uint32_t fileSize = window.getFileSize();
  for (int depth = 0; depth < kResyncDepth; ++depth) {
    if (offset == fileSize) return depth > 0;
    const std::uint32_t room = fileSize - offset;
    if (room < static_cast<std::uint32_t>(CObjectClass::kSize)) return depth > 0;
    CObjectClass header;
    if (!(depth == 0 ? window : following).read(offset, header)) return false;
    if ((header.classId == 0) != (header.objectId == 0)) return false;
    if (!isWholeRecord(header, room)) {
      // The last store cut short after records that look whole is no doubt.
      return depth > 0 && hasRecordLength(header);
    }
    offset += header.length;
  }
  return true;
}

// The host's reason of a writer's failure, or the text given when it has
// none.
std::string reasonOf(const FSAI::IWriter& writer, const char* otherwise) {
  const std::error_code error = writer.getError();
  return error ? error.message() : otherwise;
}

}  // namespace

void CFlashFileArchive::setStepHook(TStepHook hook) noexcept { gStepHook.store(hook); }

void CFlashFileArchive::reach(EStep step) {
  if (const TStepHook hook = gStepHook.load()) hook(step);
}

CFlashFileArchive::CFlashFileArchive(const std::string& archiveName, EAccess access)
    : archiveName_(archiveName), access_(access) {}

FSAI::IArchiveAccess* CFlashFileArchive::create(const std::string& archiveName) {
  return new CFlashFileArchive(archiveName);
}

// ---- files ----

CFlashFileArchive::TReader CFlashFileArchive::openReader(const std::string& path) {
  return TReader(files().createReader(false, path));
}

CFlashFileArchive::TWriter CFlashFileArchive::openWriter(const std::string& path, bool truncate) {
  TCSI::assertThat(access_ == eReadWrite, kSource);
  return TWriter(files().createWriter(false, path, truncate));
}

bool CFlashFileArchive::exists(const std::string& path) {
  const TReader reader = openReader(path);
  return reader != nullptr && reader->isOk();
}

// ---- the index ----

void CFlashFileArchive::recoverCompaction() {
  const std::string aside = "yy" + archiveName_;
  const std::string copy = "xx" + archiveName_;
  if (exists(aside)) {
    if (!exists(archiveName_)) {
      // Cut short between its two renames: the old archive is whole.
      if (!files().renameFile(aside, archiveName_)) {
        traceLine(TCSI::eTraceError, "CFlashFileArchive: cannot restore " + archiveName_ +
                                         " from " + aside);
      }
    } else {
      // Cut short after the copy took the archive's place.
      (void)files().deleteFile(aside);
    }
  }
  if (exists(copy)) (void)files().deleteFile(copy);
}

void CFlashFileArchive::reopen() {
  loaded_ = false;
  lostRecords_.clear();
  index_.clear();
  usedBytes_ = 0;
  garbageBytes_ = 0;
  needsRewrite_ = false;
  lostBytes_ = 0;
  damage_.clear();
}

void CFlashFileArchive::loadIndex() {
  if (loaded_) return;
  loaded_ = true;
  if (access_ == eReadWrite) recoverCompaction();
  index_.clear();
  usedBytes_ = 0;
  garbageBytes_ = 0;
  needsRewrite_ = false;
  lostBytes_ = 0;
  damage_.clear();
  keptDamaged_.clear();
  const TReader reader = openReader(archiveName_);
  if (reader != nullptr && reader->isOk() && reader->seek(0, FSAI::eSeekEnd)) {
    const std::int32_t size = reader->tell();
    if (size > 0) walkRecords(*reader, static_cast<std::uint32_t>(size));
  }
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceInfo)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceInfo, TCSI::eKindDefault)
      ->writeCString("Archive ")
      .writeString(archiveName_)
      .writeCString("(used, garbage): ")
      .writeULong(usedBytes_)
      .writeCString(", ")
      .writeULong(garbageBytes_);
}

void CFlashFileArchive::walkRecords(FSAI::IReader& reader, std::uint32_t fileSize) {
  std::vector<std::uint8_t> block(kBlockSize);
  std::uint32_t blockStart = 0;
  std::uint32_t blockFill = 0;
  std::uint32_t start = 0;
  while (start < fileSize) {
    if (fileSize - start < CObjectClass::kSize) {
      // A header cut short: the last store was stopped in the middle.
      garbageBytes_ += fileSize - start;
      needsRewrite_ = true;
      noteDamage("the file ends inside a record header at offset " + std::to_string(start));
      return;
    }
    if (start < blockStart || start + CObjectClass::kSize > blockStart + blockFill) {
      blockStart = start;
      const auto want = static_cast<std::int32_t>(std::min<std::uint32_t>(kBlockSize, fileSize - start));
      if (!reader.seek(static_cast<std::int32_t>(start), FSAI::eSeekStart) ||
          reader.read(block.data(), want) != want) {
        traceLine(TCSI::eTraceError, "CFlashFileArchive: cannot read " + archiveName_);
        needsRewrite_ = true;
        noteDamage("it cannot be read at offset " + std::to_string(start));
        return;
      }
      blockFill = static_cast<std::uint32_t>(want);
    }
    const CObjectClass header = headerAt(block.data() + (start - blockStart));
    if (header.length == 0) {
      // No record: only the header is stepped over.
      start += CObjectClass::kSize;
      continue;
    }
    if (!isWholeRecord(header, fileSize - start)) {
      const std::uint32_t next = passOver(reader, start, fileSize, header);
      if (next >= fileSize) return;
      start = next;
      continue;
    }
    if (header.isLive()) {
      const auto [found, added] = index_.try_emplace(keyOf(header.classId, header.objectId),
                                                     SRecord{start, header.length});
      if (!added) {
        // Stored again behind it: the earlier record is superseded.
        usedBytes_ -= found->second.length;
        garbageBytes_ += found->second.length;
        found->second = SRecord{start, header.length};
      }
      usedBytes_ += header.length;
    } else {
      garbageBytes_ += header.length;
    }
    start += header.length;
  }
}

std::uint32_t CFlashFileArchive::passOver(FSAI::IReader& reader, std::uint32_t start,
                                          std::uint32_t fileSize, const CObjectClass& header) {
  // The rest of the file is searched for the next place where records
  // follow each other again, in steps of 8 bytes: every record the archive
  // writes is a multiple of 8 bytes long.
  CHeaderWindow window(reader, fileSize);
  CHeaderWindow following(reader, fileSize);
  std::uint32_t next = fileSize;
  for (std::uint32_t offset = start + CObjectClass::kSize;
       offset < fileSize && !window.hasFailed() && !following.hasFailed(); offset += CObjectClass::kSize) {
    if (recordsFollowFrom(window, following, offset)) {
      next = offset;
      break;
    }
  }
  garbageBytes_ += next - start;
  needsRewrite_ = true;
  // The last store stopped before its record was whole lost nothing stored.
  if (next == fileSize && hasRecordLength(header)) {
    noteDamage("the record at offset " + std::to_string(start) + " is cut short by the end of the file");
    return next;
  }
  noteDamage("the record header at offset " + std::to_string(start) + " opens no whole record");
  if (lostRecords_.empty()) {
    lostRecords_ = "the record header at offset " + std::to_string(start) + " of " + archiveName_ +
                   " opens no whole record, and " + std::to_string(next - start) + " bytes behind it cannot be read";
  }
  lostBytes_ += next - start;
  traceLine(TCSI::eTraceError,
            "CFlashFileArchive: damaged record in " + archiveName_ + " at offset " +
                std::to_string(start) + ": " + std::to_string(next - start) +
                " bytes cannot be read" +
                (next < fileSize ? "; the records go on at offset " + std::to_string(next)
                                 : "; no record follows"));
  return next;
}

std::uint32_t CFlashFileArchive::getUsedBytes() {
  loadIndex();
  return usedBytes_;
}

std::uint32_t CFlashFileArchive::getGarbageBytes() {
  loadIndex();
  return garbageBytes_;
}

std::size_t CFlashFileArchive::getObjectCount() {
  loadIndex();
  return index_.size();
}

std::string CFlashFileArchive::getDamage() {
  loadIndex();
  return damage_;
}

std::string CFlashFileArchive::describeLostRecords() {
  loadIndex();
  return lostRecords_;
}

void CFlashFileArchive::noteDamage(const std::string& what) {
  if (damage_.empty()) damage_ = what;
}

// ---- records ----

void CFlashFileArchive::traceFindFailed(std::uint16_t classId, std::uint16_t objectId) {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
      ->writeCString("CFlashFileArchive::findObject clsId:")
      .writeULong(classId)
      .writeCString(" objId:")
      .writeULong(objectId)
      .writeCString(" failed");
}

bool CFlashFileArchive::readRecord(const SRecord& where, std::uint16_t classId,
                                   std::uint16_t objectId, std::string& record) {
  const TReader reader = openReader(archiveName_);
  record.assign(where.length, '\0');
  const auto length = static_cast<std::int32_t>(where.length);
  if (!reader->isOk() || !reader->seek(static_cast<std::int32_t>(where.offset), FSAI::eSeekStart) ||
      reader->read(record.data(), length) != length) {
    return false;
  }
  const CObjectClass header = headerAt(reinterpret_cast<const std::uint8_t*>(record.data()));
  return header.classId == classId && header.objectId == objectId && header.length == where.length;
}

bool CFlashFileArchive::findObject(std::uint16_t classId, std::uint16_t objectId,
                                   std::string& record) {
  const auto found = index_.find(keyOf(classId, objectId));
  if (found == index_.end()) return false;
  if (readRecord(found->second, classId, objectId, record)) return true;
  // The file changed under the index: load it anew next time.
  traceFindFailed(classId, objectId);
  loaded_ = false;
  return false;
}

bool CFlashFileArchive::writeHeader(FSAI::IWriter& writer, std::uint32_t offset,
                                    const CObjectClass& header) {
  std::uint8_t bytes[CObjectClass::kSize];
  putHeader(bytes, header);
  return writer.isOk() && writer.seek(static_cast<std::int32_t>(offset), FSAI::eSeekStart) &&
         writer.write(bytes, CObjectClass::kSize) == CObjectClass::kSize;
}

bool CFlashFileArchive::markDeleted(const SRecord& record) {
  const TWriter writer = openWriter(archiveName_, false);
  return writeHeader(*writer, record.offset, {0, 0, record.length});
}

bool CFlashFileArchive::appendRecord(std::uint16_t classId, std::uint16_t objectId,
                                     const std::string& data, SRecord& appended) {
  const std::uint32_t length = recordLength(static_cast<std::uint32_t>(data.size()));
  {
    // The first record makes the file whole or not at all: an archive that
    // could not be written leaves no empty file behind.
    const TWriter writer = openWriter(archiveName_, !exists(archiveName_));
    if (!writer->isOk() || !writer->seek(0, FSAI::eSeekEnd)) {
      traceStoreFailed(classId, objectId, reasonOf(*writer, "it cannot be opened"));
      return false;
    }
    const std::int32_t offset = writer->tell();
    if (offset < 0) {
      traceStoreFailed(classId, objectId, reasonOf(*writer, "its size cannot be had"));
      return false;
    }
    appended = {static_cast<std::uint32_t>(offset), length};
    if (!writeHeader(*writer, appended.offset, {classId, objectId, length})) {
      traceStoreFailed(classId, objectId, reasonOf(*writer, "the header cannot be written"));
      return false;
    }
    reach(eAppendHeaderWritten);
    const std::string padding(length - CObjectClass::kSize - data.size(), '\0');
    const auto size = static_cast<std::int32_t>(data.size());
    const auto padded = static_cast<std::int32_t>(padding.size());
    if ((size > 0 && writer->write(data.data(), size) != size) ||
        writer->write(padding.data(), padded) != padded || !writer->commit()) {
      traceStoreFailed(classId, objectId, reasonOf(*writer, "the record cannot be written"));
      writer->discard();
      return false;
    }
  }
  // Only a record that reads back whole counts as stored.
  std::string record;
  if (readRecord(appended, classId, objectId, record) &&
      record.compare(CObjectClass::kSize, data.size(), data) == 0) {
    return true;
  }
  traceStoreFailed(classId, objectId, "the record does not read back as written");
  return false;
}

void CFlashFileArchive::traceStoreFailed(std::uint16_t classId, std::uint16_t objectId,
                                         const std::string& reason) {
  traceLine(TCSI::eTraceError, "CFlashFileArchive: cannot store clsId:" + std::to_string(classId) +
                                   " objId:" + std::to_string(objectId) + " in " +
                                   osl::reportedPath(archiveName_) + ": " + reason);
}

// ---- operations ----

bool CFlashFileArchive::readObject(std::uint16_t classId, std::uint16_t objectId,
                                   std::string& data) {
  loadIndex();
  std::string record;
  if (!findObject(classId, objectId, record)) return false;
  data.assign(record, CObjectClass::kSize);
  return true;
}

bool CFlashFileArchive::writeObject(std::uint16_t classId, std::uint16_t objectId,
                                    const std::string& data) {
  TCSI::assertThat(classId != 0 && objectId != 0, kSource);
  loadIndex();
  if (data.size() + 23 >= kMaxRecordLength) {
    traceLine(TCSI::eTraceError, "CFlashFileArchive::writeObject: object of " +
                                     std::to_string(data.size()) + " bytes too large for " +
                                     archiveName_);
    return false;
  }
  if (needsRewrite_ && !(hasRoomForCopy() && rewrite(0))) {
    // What it holds stays readable; nothing is appended behind bytes that
    // are no record.
    traceLine(TCSI::eTraceError,
              "CFlashFileArchive::writeObject: " + osl::reportedPath(archiveName_) +
                  " holds bytes that are no record and cannot be written anew; clsId:" +
                  std::to_string(classId) + " objId:" + std::to_string(objectId) +
                  " is not stored");
    return false;
  }
  SRecord appended{};
  if (!appendRecord(classId, objectId, data, appended)) {
    // Whatever reached the file is passed over by the next load.
    loaded_ = false;
    return false;
  }
  reach(eAppendComplete);
  const std::uint32_t key = keyOf(classId, objectId);
  const auto found = index_.find(key);
  if (found != index_.end()) {
    // Garbage now, marked or not: the record behind it counts.
    (void)markDeleted(found->second);
    usedBytes_ -= found->second.length;
    garbageBytes_ += found->second.length;
  }
  index_[key] = appended;
  usedBytes_ += appended.length;
  (void)collectGarbageOf(0, false);
  return true;
}

bool CFlashFileArchive::deleteObject(std::uint16_t classId, std::uint16_t objectId) {
  loadIndex();
  const auto found = index_.find(keyOf(classId, objectId));
  if (found == index_.end() || !markDeleted(found->second)) return false;
  usedBytes_ -= found->second.length;
  garbageBytes_ += found->second.length;
  index_.erase(found);
  return collectGarbageOf(0, false);
}

bool CFlashFileArchive::patchObjectIds(std::uint16_t classId, const FSAI::TObjectIdPairs& pairs) {
  loaded_ = false;
  loadIndex();
  if (pairs.empty()) return false;
  // Every record is looked up before any is renumbered, so that pairs that
  // exchange ids do so.
  std::vector<std::pair<const SRecord*, std::uint16_t>> found;
  for (const auto& [from, to] : pairs) {
    const auto record = index_.find(keyOf(classId, static_cast<std::uint16_t>(from)));
    found.emplace_back(record != index_.end() && to != 0 ? &record->second : nullptr,
                       static_cast<std::uint16_t>(to));
  }
  {
    const TWriter writer = openWriter(archiveName_, false);
    for (const auto& [record, to] : found) {
      if (record == nullptr) {
        traceLine(TCSI::eTraceWarning, "CFlashFileArchive::patchObjectIds object id not found");
      } else if (!writeHeader(*writer, record->offset, {classId, to, record->length})) {
        traceLine(TCSI::eTraceWarning,
                  "CFlashFileArchive::patchObjectIds failed to write CObjectClass");
      }
    }
  }
  loaded_ = false;
  return true;
}

bool CFlashFileArchive::getFirstObject(std::uint16_t& objectId, std::uint16_t& classId) {
  loadIndex();
  enumerating_ = false;
  if (index_.empty()) return false;
  lastKey_ = index_.begin()->first;
  enumerating_ = true;
  objectId = static_cast<std::uint16_t>(lastKey_ >> 16);
  classId = static_cast<std::uint16_t>(lastKey_ & 0xFFFF);
  return true;
}

bool CFlashFileArchive::getNextObject(std::uint16_t& objectId, std::uint16_t& classId) {
  loadIndex();
  if (!enumerating_) return false;
  // By key, not by position: the index may have been replaced meanwhile.
  const auto next = index_.upper_bound(lastKey_);
  if (next == index_.end()) return false;
  lastKey_ = next->first;
  objectId = static_cast<std::uint16_t>(lastKey_ >> 16);
  classId = static_cast<std::uint16_t>(lastKey_ & 0xFFFF);
  return true;
}

// ---- compaction ----

bool CFlashFileArchive::collectGarbage(std::uint16_t classId) {
  loadIndex();
  return collectGarbageOf(classId, classId != 0);
}

bool CFlashFileArchive::hasRoomForCopy() {
  if (files().getFreeSpace(archiveName_) >= usedBytes_ + kSpareSpace) {
    return true;
  }
  traceLine(TCSI::eTraceWarning,
            "CFlashFileArchive::collectGarbage: not enough space on flash to make garbage file!");
  return false;
}

bool CFlashFileArchive::collectGarbageOf(std::uint16_t classId, bool forced) {
  if (!forced && (garbageBytes_ < kGarbageThreshold || usedBytes_ > 4 * garbageBytes_)) {
    return true;
  }
  // Nothing stored yet: nothing to drop.
  if (!exists(archiveName_)) return true;
  if (!hasRoomForCopy()) return true;
  return rewrite(classId);
}

bool CFlashFileArchive::copyLiveRecords(FSAI::IReader& reader, FSAI::IWriter& writer,
                                        std::uint16_t droppedClassId, TIndex& index,
                                        std::uint32_t& used) {
  // In file order, so that the archive is read front to back.
  std::vector<std::pair<SRecord, std::uint32_t>> live;
  for (const auto& [key, record] : index_) {
    if ((key & 0xFFFF) != droppedClassId) live.emplace_back(record, key);
  }
  std::sort(live.begin(), live.end(),
            [](const auto& a, const auto& b) { return a.first.offset < b.first.offset; });
  std::string bytes;
  for (const auto& [record, key] : live) {
    bytes.resize(record.length);
    const auto length = static_cast<std::int32_t>(record.length);
    const std::int32_t position = writer.tell();
    if (!reader.seek(static_cast<std::int32_t>(record.offset), FSAI::eSeekStart) ||
        reader.read(bytes.data(), length) != length || position < 0 ||
        writer.write(bytes.data(), length) != length) {
      return false;
    }
    index[key] = SRecord{static_cast<std::uint32_t>(position), record.length};
    used += record.length;
  }
  if (index.empty()) {
    std::uint8_t empty[CObjectClass::kSize];
    putHeader(empty, {0, 0, CObjectClass::kSize});
    return writer.write(empty, CObjectClass::kSize) == CObjectClass::kSize;
  }
  return true;
}

std::string CFlashFileArchive::copyToKeptName(std::string& failure) {
  std::string aside;
  for (unsigned n = 1; n <= osl::kMaxKeptCopies && aside.empty(); ++n) {
    const std::string name = osl::keptCopyName(archiveName_, n);
    if (!files().exists(name)) aside = name;
  }
  if (aside.empty()) {
    failure = osl::reportedPath(osl::keptCopyName(archiveName_, 1)) + " up to " +
              std::to_string(osl::kMaxKeptCopies) + " kept copies are all taken";
    return {};
  }
  {
    const TReader reader = openReader(archiveName_);
    const TWriter writer = openWriter(aside, true);
    std::vector<char> piece(kBlockSize);
    while (failure.empty() && reader->isOk()) {
      const std::int32_t got = reader->read(piece.data(), kBlockSize);
      if (got > 0 && writer->write(piece.data(), got) != got) {
        failure = reasonOf(*writer, "it cannot be written");
      }
      if (got < kBlockSize) break;
    }
    if (failure.empty() && !writer->commit()) failure = reasonOf(*writer, "it cannot be written");
    if (!failure.empty()) writer->discard();
  }
  if (!failure.empty()) {
    failure = "its copy " + osl::reportedPath(aside) + " cannot be made: " + failure;
    return {};
  }
  return aside;
}

bool CFlashFileArchive::keepDamagedCopy() {
  std::string failure;
  // Nothing was appended since a copy was kept: that copy is the file.
  const std::string aside = keptDamaged_.empty() ? copyToKeptName(failure) : keptDamaged_;
  if (aside.empty()) {
    traceLine(TCSI::eTraceError, "CFlashFileArchive: " + osl::reportedPath(archiveName_) +
                                     " is damaged and is not written anew: " + failure);
    return false;
  }
  keptDamaged_ = aside;
  traceLine(TCSI::eTraceError, "CFlashFileArchive: " + osl::reportedPath(archiveName_) +
                                   " is written anew without the " + std::to_string(lostBytes_) +
                                   " bytes that cannot be read; the damaged file is kept as " +
                                   osl::reportedPath(aside));
  return true;
}

std::string CFlashFileArchive::keepCopy() {
  if (access_ == eReadOnly || !exists(archiveName_)) return {};
  loadIndex();
  // A file that must be written anew takes no appends before: a copy kept
  // of it stays the file as it is until then.
  if (needsRewrite_ && !keptDamaged_.empty()) return keptDamaged_;
  std::string failure;
  const std::string aside = copyToKeptName(failure);
  if (aside.empty()) {
    traceLine(TCSI::eTraceError,
              "CFlashFileArchive: " + osl::reportedPath(archiveName_) + " is not kept before its change: " + failure);
  }
  if (needsRewrite_) keptDamaged_ = aside;
  return aside;
}

bool CFlashFileArchive::rewrite(std::uint16_t droppedClassId) {
  // What cannot be read now may still be had by hand from the copy.
  if (lostBytes_ > 0 && !keepDamagedCopy()) return false;
  traceLine(TCSI::eTraceInfo, "collecting garbage space from archive" + archiveName_);
  const std::string aside = "yy" + archiveName_;
  const std::string copy = "xx" + archiveName_;
  TIndex index;
  std::uint32_t used = 0;
  bool copied = false;
  bool readerGood = false;
  std::string failure;
  {
    const TReader reader = openReader(archiveName_);
    const TWriter writer = openWriter(copy, true);
    readerGood = reader->isOk();
    copied = readerGood && writer->isOk() &&
             copyLiveRecords(*reader, *writer, droppedClassId, index, used) && writer->commit();
    if (!copied) {
      failure = reasonOf(*writer, "the archive cannot be read");
      writer->discard();
    }
  }
  bool moved = false;
  if (copied) {
    reach(eCopyComplete);
    if (files().renameFile(archiveName_, aside)) {
      reach(eArchiveAside);
      moved = files().renameFile(copy, archiveName_);
      if (!moved) (void)files().renameFile(aside, archiveName_);
    }
  }
  if (!moved) {
    (void)files().deleteFile(copy);
    if (readerGood) traceLine(TCSI::eTraceError, "garbage collection failed for file: " + archiveName_);
    if (!failure.empty()) {
      traceLine(TCSI::eTraceError, "CFlashFileArchive: " + osl::reportedPath(copy) +
                                       " cannot be written: " + failure + "; " +
                                       osl::reportedPath(archiveName_) + " stays as it is");
    }
    return false;
  }
  // Should the old file stay, the next load removes it.
  (void)files().deleteFile(aside);
  traceLine(TCSI::eTraceInfo, "garbage collection completed successfully");
  index_ = std::move(index);
  usedBytes_ = used;
  garbageBytes_ = 0;
  needsRewrite_ = false;
  lostBytes_ = 0;
  keptDamaged_.clear();
  return true;
}

}  // namespace PLA
