// ZIP archives, read only: scripts, user-interface resources, stored object
// archives and the emulator's configuration come in them, named as an
// archive and a member joined by "|" ("startupscripts.zip|start.xml").
//
// A container reads its archive's central directory once, when it is first
// used, and then answers member sizes, lists members by a simple pattern and
// hands out one reader per opened member. Member names are compared in lower
// case; the listing gives them in lower case, sorted by their bytes.
//
// An archive named without a folder is first imported: a copy of the same
// name under "PC_CARD\AppData\" (the external medium) replaces the one in
// the data root. The archive is looked for in the data root, then under "V:\".
//
// What is read: members stored (method 0) or deflated (method 8, raw deflate
// with a 32 KB window), in archives with anything in front of them (a
// self-extracting stub: every offset is shifted by its length). A member's
// data starts behind its own local header, whose name and extra field may
// differ in length from those of the central directory (common zip tools
// write them so). A member read whole, in order or after a move, is checked
// against the CRC-32 of the central directory; one that does not match is
// damaged (below).
//
// What is refused, with one error trace on "PLA" and no member: an archive
// without an end-of-directory record, one that spans several disks or needs
// the 64-bit extensions, one with an encrypted member, a member name of 64
// bytes or more (or with a NUL in it), and a central directory that is cut
// short or does not fit the file. A refused archive stays refused until the
// container is closed. A single member whose local header is damaged, whose
// data would run past the central directory, whose sizes cannot be right, or
// whose method is neither stored nor deflate gives no reader, with its own
// trace; the other members stay readable.
//
// Threads: neither containers nor member readers lock anything. The ZIP file
// handler (zip_file_handler.h) serialises all calls on its containers and
// holds its lock for the whole life of each member reader. All member readers
// of one archive share the archive's file reader and seek it before every
// read of archive bytes; they live on after their container is closed.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "serialization/seri/file_container.h"

namespace PLA {

// Reads the bytes of one member.
//
// A stored member is read where it is asked for. A deflated one streams from
// its start, 4096 packed bytes at a time; a read at another position than the
// one the stream has reached (after a seek) decodes it once, whole, into
// memory and serves every later read from there. Asking for the size by a
// move to the end and back to where the stream stands keeps it streaming. A read
// of the member's last bytes keeps the reader ok; one that asks for more than
// is left, or meets damaged data, turns it not ok, and it then reads nothing.
// Damaged data is also a member whose bytes, once all of them have been
// decoded, do not give the CRC-32 of the directory: the read that would
// complete it gives nothing.
class CZIPFileReader final : public FSAI::IReader {
 public:
  using TArchiveReader = MMU::CGenericRcPtr<FSAI::IReader>;
  static constexpr std::int32_t kInputSize = 4096;
  enum EMethod : std::uint16_t { eStored = 0, eDeflated = 8 };

  // The member's data lies at the absolute offset of the archive, `packed`
  // bytes long; `size` is its decoded length and `crc` the CRC-32 of the
  // decoded bytes. The caller has checked the method and that the data lies
  // inside the archive.
  CZIPFileReader(const TArchiveReader& archive, const std::string& memberName,
                 std::uint16_t method, std::int32_t size, std::int32_t packed,
                 std::int32_t dataOffset, std::uint32_t crc);
  ~CZIPFileReader() override;
  CZIPFileReader(const CZIPFileReader&) = delete;
  CZIPFileReader& operator=(const CZIPFileReader&) = delete;

  std::int32_t tell() override { return position_; }
  bool isOk() const override { return ok_; }
  std::int32_t read(void* buffer, std::int32_t count) override;
  // Origins 0 (start), 1 (current) and 2 (end), each plus the offset; false,
  // and no move, for another origin or a place outside the member.
  bool seek(std::int32_t offset, std::int32_t origin) override;

  // Whether the member is held whole in memory (after a read elsewhere than
  // where the stream stands).
  bool isRandomAccess() const noexcept { return whole_ != nullptr; }

 private:
  // Stored bytes from the position on.
  bool readStored(std::uint8_t* target, std::int32_t count);
  // The next bytes of the deflate stream; false on damaged or missing data.
  bool inflateNext(std::uint8_t* target, std::int32_t count);
  // The next input block of a deflated member.
  bool refill();
  // Starts the raw inflate from the member's first byte.
  bool restart();
  bool decodeWhole();
  // Adds bytes handed out in order from the start to the running CRC-32;
  // false when they complete the member and the sum is not the directory's.
  bool sumInOrder(const std::uint8_t* bytes, std::int32_t count);
  void fail(const char* what = " is damaged or cut short");

  std::int32_t size_;
  std::uint16_t method_;
  std::int32_t position_ = 0;
  // Where the deflate stream stands in the decoded member.
  std::int32_t streamed_ = 0;
  // Packed bytes taken from the archive so far.
  std::int32_t consumed_ = 0;
  std::int32_t packed_;
  std::int32_t dataOffset_;
  std::uint32_t expectedCrc_;
  std::uint32_t crc_ = 0;
  // Bytes summed into crc_, all of them from the member's start on.
  std::int32_t summed_ = 0;
  bool ok_ = true;
  bool inflating_ = false;
  bool streamEnded_ = false;
  std::uint8_t input_[kInputSize];
  std::unique_ptr<std::uint8_t[]> whole_;
  TArchiveReader archive_;
  z_stream stream_{};
  std::string memberName_;
};

class CZIPFileContainer final : public SERI::IFileContainer {
 public:
  // Names are lower-cased and at most this long.
  static constexpr std::size_t kMaxNameLength = 63;

  // Nothing is read before the first use.
  explicit CZIPFileContainer(const std::string& archiveName);
  // Closes.
  ~CZIPFileContainer() override;
  CZIPFileContainer(const CZIPFileContainer&) = delete;
  CZIPFileContainer& operator=(const CZIPFileContainer&) = delete;

  // Forgets the members and lets the archive file go (member readers keep
  // it); the next use reads the directory again.
  void close() override;
  // Opens; the decoded size of the member, 0 when there is none.
  std::int32_t getFileSize(const std::string& memberName) override;
  // Opens; the members whose lower-cased names match the pattern, in name
  // order; none when the archive has no members. The pattern is lower-cased;
  // without "*" it is a whole name; before a "*" it is a prefix, otherwise
  // (a leading "*") what follows the "*" is a suffix; "*" alone matches all.
  TEnumeratorPtr getEnumerator(const std::string& pattern) override;
  // Opens; a reader of the member, none when there is no such member or it
  // cannot be read (traced).
  TReaderPtr openFile(const std::string& memberName) override;
  // Reads the directory unless it is read; whether the archive is open.
  bool open() override;

  const std::string& getArchiveName() const noexcept { return archiveName_; }
  std::int32_t getMemberCount() const noexcept { return static_cast<std::int32_t>(members_.size()); }

 private:
  struct SMember {
    std::uint16_t method;
    std::uint32_t size;
    std::uint32_t packed;
    std::uint32_t crc;
    // Of the local header, shifted by the adjustment.
    std::int64_t localHeader;
    std::string name;
  };

  void importFromExternalMedium();
  void obtainArchiveReader();
  // Fills the members; false (traced) when the archive is refused.
  bool readDirectory();
  bool findEndRecord(std::int64_t fileSize, std::int64_t& position, std::uint8_t* record);
  bool readCentralDirectory(const std::vector<std::uint8_t>& directory);
  bool readAt(std::int64_t offset, void* buffer, std::int32_t count);
  bool refuse(const std::string& reason);
  void traceMember(const std::string& name, const std::string& reason) const;
  const SMember* find(std::string name) const;

  std::int64_t endRecordPosition_ = 0;
  std::vector<SMember> members_;
  bool open_ = false;
  bool refused_ = false;
  // Length of whatever stands in front of the archive.
  std::int64_t adjustment_ = 0;
  std::uint16_t entryCount_ = 0;
  std::uint32_t directoryOffset_ = 0;
  CZIPFileReader::TArchiveReader archive_;
  std::uint32_t directorySize_ = 0;
  std::string archiveName_;
};

}  // namespace PLA
