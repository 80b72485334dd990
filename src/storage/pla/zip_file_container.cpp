/*
 * Answers member lookups from a sorted, lower-cased copy of the archive's central directory and
 * decodes members on demand. Every lookup first runs open(), which finds the end record, derives
 * the shift of all offsets from it and fills members_. openFile() then checks one member's local
 * header and sizes and builds a reader that holds its own reference to the archive. That reader
 * copies stored bytes or inflates packed ones, and sums them as they go out in order. Trouble with
 * the directory ends in refuse(), trouble with member data in fail(); both states last, the first
 * until close(), the second for the reader's life.
 */
#include "storage/pla/zip_file_container.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "serialization/seri/buffered_file.h"
#include "serialization/seri/utilities.h"
#include "storage/pla/internal/little_endian.h"
#include "storage/pla/pla_trace.h"
#include "system/tcsi/assertion.h"

namespace PLA {
namespace {

using internal::load16;
using internal::load32;

constexpr const char* kReaderSource = "pla/defaultconfig/czipfilereader";
// Starts with a space because fail() writes it straight after the member's name.
constexpr const char* kCrcMismatch = " is damaged: its CRC-32 does not match the directory";

// Read as little-endian, each signature is "PK" and two more bytes: this one stands in the file as
// 50 4B 05 06.
constexpr std::uint32_t kEndSignature = 0x06054B50;
constexpr std::uint32_t kCentralSignature = 0x02014B50;
constexpr std::uint32_t kLocalSignature = 0x04034B50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
constexpr std::int64_t kEndRecordSize = 22;
constexpr std::int64_t kZip64LocatorSize = 20;
// The comment length is a 16-bit field, so the end record starts at most 22 + 65535 = 65557 bytes
// before the end of the file.
constexpr std::int64_t kMaxComment = 0xFFFF;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::int32_t kLocalHeaderSize = 30;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
// No deflate stream packs more than this many bytes into one of its own.
constexpr std::int64_t kMostInflatedPerByte = 1032;

// A list of matching members, made at once.
class CMemberEnumerator final : public FSAI::IFileEnumerator {
 public:
  explicit CMemberEnumerator(std::vector<FSAI::CFileEnumEntry> items) : items_(std::move(items)) {}
  // Past the last item this gives a default entry and leaves next_ alone, so callers tell the end
  // by hasNext().
  FSAI::CFileEnumEntry getNext() override {
    return next_ < items_.size() ? items_[next_++] : FSAI::CFileEnumEntry();
  }
  bool hasNext() override { return next_ < items_.size(); }

 private:
  std::size_t next_ = 0;
  std::vector<FSAI::CFileEnumEntry> items_;
};

// Both strings must already be lower case. Only the first "*" counts: "start*.xml" tests the
// prefix "start" alone and so matches "startup.txt", while "*.xml" tests the last four characters.
bool matchesPattern(const std::string& name, const std::string& pattern) {
  const std::size_t star = pattern.find('*');
  if (star == std::string::npos) return name == pattern;
  if (star > 0) return name.compare(0, star, pattern, 0, star) == 0;
  const std::string suffix = pattern.substr(1);
  // The length test comes first because the unsigned subtraction below would wrap for a name
  // shorter than the suffix.
  return name.size() >= suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

// ---- member reader ----

CZIPFileReader::CZIPFileReader(const TArchiveReader& archive, const std::string& memberName,
                               std::uint16_t method, std::int32_t size, std::int32_t packed,
                               std::int32_t dataOffset, std::uint32_t crc)
    : size_(size),
      method_(method),
      packed_(packed),
      dataOffset_(dataOffset),
      expectedCrc_(crc),
      archive_(archive),
      memberName_(memberName) {
  if (method_ == eDeflated) {
    // Negative window bits make zlib expect bare deflate data without header or trailer, so zlib
    // verifies no checksum here; sumInOrder() and decodeWhole() do that.
    inflating_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK;
    if (!inflating_) fail();
  }
}

CZIPFileReader::~CZIPFileReader() {
  if (inflating_) inflateEnd(&stream_);
}

// Only the first failure is traced. Nothing sets ok_ back to true, so a reader that failed stays
// failed, even after a seek.
void CZIPFileReader::fail(const char* what) {
  if (!ok_) return;
  ok_ = false;
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
      ->writeCString("CZIPFileReader: the data of member ")
      .writeString(memberName_)
      .writeCString(what);
}

// Bytes count only when they start exactly where the sum ends. With 60 of 100 bytes summed, going
// back to 0 to read 10 changes nothing; a later read of 40 bytes at 60 completes the sum and
// triggers the comparison. position_ must still be the start of these bytes.
bool CZIPFileReader::sumInOrder(const std::uint8_t* bytes, std::int32_t count) {
  if (position_ != summed_) return true;
  crc_ = static_cast<std::uint32_t>(crc32(crc_, bytes, static_cast<uInt>(count)));
  summed_ += count;
  return summed_ < size_ || crc_ == expectedCrc_;
}

bool CZIPFileReader::readStored(std::uint8_t* target, std::int32_t count) {
  return archive_->seek(dataOffset_ + position_, FSAI::eSeekStart) &&
         archive_->read(target, count) == count;
}

// Call it only with avail_in at 0, since it overwrites input_. A member of 10000 packed bytes
// arrives in blocks of 4096, 4096 and 1808.
bool CZIPFileReader::refill() {
  const std::int32_t count = std::min(kInputSize, packed_ - consumed_);
  if (count <= 0) return false;
  if (!archive_->seek(dataOffset_ + consumed_, FSAI::eSeekStart) ||
      archive_->read(input_, count) != count) {
    return false;
  }
  // Advanced only after a complete read, so consumed_ counts just the bytes that were really
  // handed to the stream.
  consumed_ += count;
  stream_.next_in = input_;
  stream_.avail_in = static_cast<uInt>(count);
  return true;
}

// Either fills the target with exactly count bytes or returns false. Input left over in input_
// stays in the stream for the next call.
bool CZIPFileReader::inflateNext(std::uint8_t* target, std::int32_t count) {
  stream_.next_out = target;
  stream_.avail_out = static_cast<uInt>(count);
  while (stream_.avail_out > 0) {
    // The stream ended before the size the directory gives: data is missing.
    if (streamEnded_) return false;
    // Inflate may still hold decoded bytes when it has taken in the last
    // packed one: with no input left it is called on until it has nothing
    // more to give (no progress is Z_BUF_ERROR).
    if (stream_.avail_in == 0 && consumed_ < packed_ && !refill()) return false;
    const int result = inflate(&stream_, Z_SYNC_FLUSH);
    // The end of the stream is no error by itself: if the target has just become full, the loop
    // ends with true; otherwise the next pass returns false.
    if (result == Z_STREAM_END) {
      streamEnded_ = true;
    } else if (result != Z_OK) {
      return false;
    }
  }
  return true;
}

bool CZIPFileReader::restart() {
  if (inflateReset(&stream_) != Z_OK) return false;
  // Drops the rest of the old input block; without this, inflate would continue with bytes from
  // the middle of the member instead of refilling from its start.
  stream_.avail_in = 0;
  consumed_ = 0;
  streamed_ = 0;
  streamEnded_ = false;
  return true;
}

bool CZIPFileReader::decodeWhole() {
  // The size comes from the directory, but openFile() accepts a deflated member only up to 1032
  // times its packed length, which bounds this buffer. Lack of memory becomes a failed read, not
  // an exception.
  whole_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(std::max(size_, 1))]);
  if (whole_ == nullptr || !restart() || !inflateNext(whole_.get(), size_)) return false;
  streamed_ = size_;
  // Sums from 0 again, because the running sum may cover only the part that was streamed before
  // the move.
  crc_ = static_cast<std::uint32_t>(crc32(0, whole_.get(), static_cast<uInt>(size_)));
  // Every later read comes from the member checked here.
  summed_ = size_;
  if (crc_ == expectedCrc_) return true;
  fail(kCrcMismatch);
  return false;
}

// Returns the number of bytes delivered. With size 10 and position 8, a request for 4 copies 2
// bytes, moves to 10, returns 2 and leaves the reader not ok; a request for exactly 2 leaves it
// ok.
std::int32_t CZIPFileReader::read(void* buffer, std::int32_t count) {
  TCSI::assertThat(buffer != nullptr, kReaderSource);
  if (!ok_ || count <= 0) return 0;
  const std::int32_t left = size_ - position_;
  const std::int32_t n = std::min(count, left);
  auto* target = static_cast<std::uint8_t*>(buffer);
  if (n > 0) {
    bool decoded = false;
    if (method_ == eStored) {
      decoded = readStored(target, n);
    } else {
      // A read elsewhere than where the stream stands needs the whole member.
      if (whole_ == nullptr && position_ != streamed_ && !decodeWhole()) whole_.reset();
      if (whole_ != nullptr) {
        std::memcpy(target, whole_.get() + position_, static_cast<std::size_t>(n));
        decoded = true;
      } else if (position_ == streamed_ && inflateNext(target, n)) {
        // Moves together with position_ below, so the next read in order finds both equal and goes
        // on streaming.
        streamed_ += n;
        decoded = true;
      }
    }
    if (!decoded) {
      fail();
      return 0;
    }
    // Must run before position_ advances, because it compares that position with the end of the
    // sum. On a mismatch the target already holds the bytes, but the caller is told 0.
    if (!sumInOrder(target, n)) {
      fail(kCrcMismatch);
      return 0;
    }
    position_ += n;
  }
  // Fewer bytes than asked for: the member has ended.
  if (n < count) ok_ = false;
  return std::max(n, 0);
}

// Only the position changes; archive and stream are left alone until the next read. The sum is
// formed in 64 bits so that extreme offsets cannot overflow. The place just behind the last byte
// is allowed: size 100 accepts targets 0 to 100.
bool CZIPFileReader::seek(std::int32_t offset, std::int32_t origin) {
  std::int64_t target = 0;
  switch (origin) {
    case FSAI::eSeekStart:
      target = offset;
      break;
    case FSAI::eSeekCurrent:
      target = std::int64_t{position_} + offset;
      break;
    case FSAI::eSeekEnd:
      target = std::int64_t{size_} + offset;
      break;
    default:
      return false;
  }
  if (target < 0 || target > size_) return false;
  position_ = static_cast<std::int32_t>(target);
  return true;
}

// ---- container ----

CZIPFileContainer::CZIPFileContainer(const std::string& archiveName) : archiveName_(archiveName) {}

CZIPFileContainer::~CZIPFileContainer() { close(); }

void CZIPFileContainer::close() {
  members_.clear();
  entryCount_ = 0;
  open_ = false;
  refused_ = false;
  archive_ = TReaderPtr();
}

// Returns false in every case so that callers can end with "return refuse(...)". The members are
// cleared because the directory may have been partly taken over when the damage shows.
bool CZIPFileContainer::refuse(const std::string& reason) {
  if (TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) {
    TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
        ->writeCString("CZIPFileContainer: archive ")
        .writeString(archiveName_)
        .writeCString(" refused: ")
        .writeString(reason);
  }
  members_.clear();
  entryCount_ = 0;
  refused_ = true;
  archive_ = TReaderPtr();
  return false;
}

void CZIPFileContainer::traceMember(const std::string& name, const std::string& reason) const {
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
      ->writeCString("CZIPFileContainer: member ")
      .writeString(name)
      .writeCString(" of ")
      .writeString(archiveName_)
      .writeCString(": ")
      .writeString(reason);
}

void CZIPFileContainer::importFromExternalMedium() {
  // The container lets go of its own reader first, since the copy replaces the file it would be
  // reading. If the copy fails, open() simply carries on with the archive that is there.
  archive_ = TReaderPtr();
  if (SERI::copyFile("PC_CARD\\AppData\\" + archiveName_, archiveName_)) {
    traceLine(TCSI::eTraceWarning,
              "File: " + archiveName_ + " successfully imported from USB-Stick");
  }
}

// Keeps a reader it already has; otherwise the first path that gives a working reader wins, and
// one that is not ok is deleted by its unique_ptr.
void CZIPFileContainer::obtainArchiveReader() {
  if (!archive_.isNull() || archiveName_.empty()) return;
  FSAI::IAbstractFactory* factory = FSAI::getFileAccessFactory();
  TCSI::assertThat(factory != nullptr, "pla/defaultconfig/czipfilecontainer");
  for (const std::string& path : {archiveName_, "V:\\" + archiveName_}) {
    std::unique_ptr<FSAI::IReader> reader(factory->createReader(false, path));
    if (reader != nullptr && reader->isOk()) {
      archive_.reset(reader.release());
      return;
    }
  }
}

bool CZIPFileContainer::open() {
  if (open_) return true;
  if (refused_) return false;
  if (archiveName_.find_first_of("/\\") == std::string::npos &&
      SERI::isExternalMediaImportEnabled()) {
    importFromExternalMedium();
  }
  members_.clear();
  entryCount_ = 0;
  obtainArchiveReader();
  // An archive that cannot be opened is not marked as refused, so the next use tries again, import
  // included.
  if (archive_.isNull() || !archive_->isOk()) return false;
  open_ = readDirectory();
  return open_;
}

// The file reader takes 32-bit offsets, so anything beyond that range is turned down before the
// cast. A short read counts as a failure.
bool CZIPFileContainer::readAt(std::int64_t offset, void* buffer, std::int32_t count) {
  return offset >= 0 && offset <= std::numeric_limits<std::int32_t>::max() &&
         archive_->seek(static_cast<std::int32_t>(offset), FSAI::eSeekStart) &&
         archive_->read(buffer, count) == count;
}

// The caller guarantees at least 22 bytes of file and room for 22 bytes in record.
bool CZIPFileContainer::findEndRecord(std::int64_t fileSize, std::int64_t& position,
                                      std::uint8_t* record) {
  // The record is the last thing in the file but for its comment.
  const std::int64_t window = std::min(fileSize, kEndRecordSize + kMaxComment);
  std::vector<std::uint8_t> tail(static_cast<std::size_t>(window));
  if (!readAt(fileSize - window, tail.data(), static_cast<std::int32_t>(window))) return false;
  // The one whose comment ends the file is the archive's own; bytes in a
  // comment may look like one too. Without such a record (bytes appended
  // to the archive), the last one whose comment fits in the file counts.
  std::int64_t found = -1;
  for (std::int64_t i = window - kEndRecordSize; i >= 0; --i) {
    const std::uint8_t* at = tail.data() + i;
    if (load32(at) != kEndSignature) continue;
    const std::int64_t end = i + kEndRecordSize + load16(at + 20);
    if (end > window) continue;
    if (found < 0) found = i;
    if (end == window) {
      found = i;
      break;
    }
  }
  if (found < 0) return false;
  // Turns the place in the window into one in the file: for 100000 bytes the window starts at
  // 34443, so a record found at 65535 lies at 99978.
  position = fileSize - window + found;
  std::memcpy(record, tail.data() + found, kEndRecordSize);
  return true;
}

bool CZIPFileContainer::readDirectory() {
  // Stays -1 when the seek fails, which the size check below then refuses.
  std::int64_t fileSize = -1;
  if (archive_->seek(0, FSAI::eSeekEnd)) fileSize = archive_->tell();
  if (fileSize < kEndRecordSize) return refuse("no end of central directory record");
  std::uint8_t end[kEndRecordSize];
  if (!findEndRecord(fileSize, endRecordPosition_, end)) {
    return refuse("no end of central directory record");
  }
  const std::uint16_t disk = load16(end + 4);
  const std::uint16_t directoryDisk = load16(end + 6);
  entryCount_ = load16(end + 8);
  const std::uint16_t totalEntries = load16(end + 10);
  directorySize_ = load32(end + 12);
  directoryOffset_ = load32(end + 16);
  std::uint8_t locator[4] = {};
  // Fields filled with ones say that the real value stands in a 64-bit record. The locator, if
  // present, lies directly in front of the end record, hence the look 20 bytes back.
  const bool zip64 =
      entryCount_ == 0xFFFF || directorySize_ == 0xFFFFFFFF || directoryOffset_ == 0xFFFFFFFF ||
      (endRecordPosition_ >= kZip64LocatorSize &&
       readAt(endRecordPosition_ - kZip64LocatorSize, locator, 4) &&
       load32(locator) == kZip64LocatorSignature);
  if (zip64) return refuse("64-bit extensions are not supported");
  if (disk != 0 || directoryDisk != 0 || entryCount_ != totalEntries) {
    return refuse("archives on several disks are not supported");
  }
  // The directory must end where the end record begins. With the record at 1500, a size of 300 and
  // a stated offset of 1000, the shift is 200 and the directory really starts at 1200.
  adjustment_ = endRecordPosition_ - directoryOffset_ - directorySize_;
  if (adjustment_ < 0) return refuse("the central directory does not fit in the file");
  // The shift is not negative here, so the directory size cannot exceed the end record's position,
  // and the buffer stays smaller than the file.
  std::vector<std::uint8_t> directory(directorySize_);
  if (directorySize_ > 0 &&
      !readAt(directoryOffset_ + adjustment_, directory.data(),
              static_cast<std::int32_t>(directorySize_))) {
    return refuse("the central directory is cut short");
  }
  return readCentralDirectory(directory);
}

bool CZIPFileContainer::readCentralDirectory(const std::vector<std::uint8_t>& directory) {
  const std::int64_t directoryStart = std::int64_t{directoryOffset_} + adjustment_;
  std::size_t at = 0;
  members_.reserve(entryCount_);
  for (std::uint16_t i = 0; i < entryCount_; ++i) {
    // The subtraction cannot wrap, because at grows only by record sizes that were checked to fit.
    if (directory.size() - at < kCentralHeaderSize) {
      return refuse("the central directory is cut short");
    }
    const std::uint8_t* header = directory.data() + at;
    if (load32(header) != kCentralSignature) return refuse("a central file header is damaged");
    const std::uint16_t flags = load16(header + 8);
    const std::uint16_t nameLength = load16(header + 28);
    const std::uint16_t extraLength = load16(header + 30);
    const std::uint16_t commentLength = load16(header + 32);
    const std::size_t recordSize = kCentralHeaderSize + nameLength + extraLength + commentLength;
    if (directory.size() - at < recordSize) return refuse("the central directory is cut short");
    // The values follow the order of SMember's fields, not that of the header, where the CRC-32
    // comes first, then the packed size, then the decoded one.
    SMember member{load16(header + 10), load32(header + 24), load32(header + 20),
                   load32(header + 16), std::int64_t{load32(header + 42)} + adjustment_,
                   std::string(reinterpret_cast<const char*>(header + kCentralHeaderSize),
                               nameLength)};
    if ((flags & kEncryptedFlag) != 0) return refuse("member " + member.name + " is encrypted");
    if (member.size == 0xFFFFFFFF || member.packed == 0xFFFFFFFF ||
        load32(header + 42) == 0xFFFFFFFF) {
      return refuse("64-bit extensions are not supported");
    }
    if (nameLength > kMaxNameLength) {
      return refuse("a member name is longer than 63 characters");
    }
    if (member.name.find('\0') != std::string::npos) return refuse("a member name holds a NUL");
    if (member.localHeader + kLocalHeaderSize > directoryStart) {
      return refuse("member " + member.name + " lies outside the archive");
    }
    SERI::toLowerCase(member.name);
    members_.push_back(std::move(member));
    at += recordSize;
  }
  // find() needs this order for its binary search. Being stable, the sort keeps names that differ
  // only in case in directory order, so of "A.xml" and "a.xml" the one listed first is found.
  std::stable_sort(members_.begin(), members_.end(),
                   [](const SMember& a, const SMember& b) { return a.name < b.name; });
  return true;
}

// The pointer leads into members_ and is valid only until the container is closed.
const CZIPFileContainer::SMember* CZIPFileContainer::find(std::string name) const {
  if (name.size() > kMaxNameLength) return nullptr;
  SERI::toLowerCase(name);
  const auto found = std::lower_bound(
      members_.begin(), members_.end(), name,
      [](const SMember& member, const std::string& key) { return member.name < key; });
  return found != members_.end() && found->name == name ? &*found : nullptr;
}

std::int32_t CZIPFileContainer::getFileSize(const std::string& memberName) {
  // The result can be ignored: after a failed open members_ is empty, and find() returns null.
  open();
  const SMember* member = find(memberName);
  if (member == nullptr) return 0;
  return static_cast<std::int32_t>(
      std::min<std::uint32_t>(member->size, std::numeric_limits<std::int32_t>::max()));
}

CZIPFileContainer::TEnumeratorPtr CZIPFileContainer::getEnumerator(const std::string& pattern) {
  open();
  // No members gives a null pointer, but a pattern that matches nothing gives an enumerator
  // without items. Callers have to handle both.
  if (members_.empty()) return TEnumeratorPtr();
  std::string lower = pattern;
  SERI::toLowerCase(lower);
  std::vector<FSAI::CFileEnumEntry> items;
  for (const SMember& member : members_) {
    if (!matchesPattern(member.name, lower)) continue;
    items.push_back({FSAI::CFileEnumEntry::eReadOnly, member.name,
                     static_cast<std::int32_t>(member.size)});
  }
  return TEnumeratorPtr(new CMemberEnumerator(std::move(items)));
}

CZIPFileContainer::TReaderPtr CZIPFileContainer::openFile(const std::string& memberName) {
  open();
  const SMember* member = find(memberName);
  if (member == nullptr) return TReaderPtr();
  // Checked here because the reader treats every method other than stored as deflate.
  if (member->method != CZIPFileReader::eStored && member->method != CZIPFileReader::eDeflated) {
    traceMember(member->name, "compression method " + std::to_string(member->method) +
                                  " is not supported");
    return TReaderPtr();
  }
  std::uint8_t local[kLocalHeaderSize];
  if (!readAt(member->localHeader, local, kLocalHeaderSize) || load32(local) != kLocalSignature) {
    traceMember(member->name, "the local file header is damaged");
    return TReaderPtr();
  }
  // Both lengths come from the local header. With the header at 200, a name of 9 bytes and an
  // extra field of 28, the data starts at 200 + 30 + 9 + 28 = 267.
  const std::int64_t dataOffset =
      member->localHeader + kLocalHeaderSize + load16(local + 26) + load16(local + 28);
  const std::int64_t directoryStart = std::int64_t{directoryOffset_} + adjustment_;
  const bool sizesAgree =
      member->method == CZIPFileReader::eStored
          ? member->size == member->packed
          : member->size <= std::int64_t{member->packed} * kMostInflatedPerByte;
  if (dataOffset + member->packed > directoryStart || !sizesAgree ||
      member->size > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    traceMember(member->name, "the data runs past the end of the archive or its sizes are wrong");
    return TReaderPtr();
  }
  // The casts to 32 bits fit: the directory's start passed the range check of readAt(), and the
  // data ends no later than that.
  return TReaderPtr(new CZIPFileReader(archive_, member->name, member->method,
                                       static_cast<std::int32_t>(member->size),
                                       static_cast<std::int32_t>(member->packed),
                                       static_cast<std::int32_t>(dataOffset), member->crc));
}

}  // namespace PLA
