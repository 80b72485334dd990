// Test support: ZIP archives written with zlib directly, byte by byte, so
// that a test can give every member the layout it needs (stored or
// deflated, local and central extra fields of different lengths, data
// descriptors, flags) and then damage what it wants to see refused.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace vyxtest {

struct CZipMember {
  CZipMember(std::string memberName, std::string bytes, std::uint16_t how = 8,
             std::string local = {}, std::string centralOnly = {}, bool descriptor = false,
             std::uint16_t extraFlags = 0)
      : name(std::move(memberName)),
        data(std::move(bytes)),
        method(how),
        localExtra(std::move(local)),
        centralExtra(std::move(centralOnly)),
        dataDescriptor(descriptor),
        flags(extraFlags) {}

  std::string name;
  std::string data;
  // 0 stored, 8 deflated.
  std::uint16_t method;
  std::string localExtra;
  std::string centralExtra;
  // Sizes and checksum behind the data instead of in the local header.
  bool dataDescriptor;
  std::uint16_t flags;
};

// The raw deflate stream (no zlib header) of the bytes.
inline std::string rawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION) {
  z_stream stream{};
  deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16, '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

inline void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// The archive: `prefix` in front (its offsets then count from the archive's
// own start, as a stub put in front by `cat` leaves them), the members, the
// central directory and the end record with its comment.
inline std::string makeZip(const std::vector<CZipMember>& members, const std::string& prefix = "",
                           const std::string& comment = "") {
  std::string archive;
  std::string central;
  for (const CZipMember& m : members) {
    const std::string packed = m.method == 8 ? rawDeflate(m.data) : m.data;
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(m.data.data()), static_cast<uInt>(m.data.size())));
    const auto offset = static_cast<std::uint32_t>(archive.size());
    const std::uint16_t flags = static_cast<std::uint16_t>(m.flags | (m.dataDescriptor ? 8 : 0));
    archive += "PK\x03\x04";
    put16(archive, 20);
    put16(archive, flags);
    put16(archive, m.method);
    put32(archive, 0);  // time and date
    put32(archive, m.dataDescriptor ? 0 : crc);
    put32(archive, m.dataDescriptor ? 0 : static_cast<std::uint32_t>(packed.size()));
    put32(archive, m.dataDescriptor ? 0 : static_cast<std::uint32_t>(m.data.size()));
    put16(archive, static_cast<std::uint32_t>(m.name.size()));
    put16(archive, static_cast<std::uint32_t>(m.localExtra.size()));
    archive += m.name + m.localExtra + packed;
    if (m.dataDescriptor) {
      archive += "PK\x07\x08";
      put32(archive, crc);
      put32(archive, static_cast<std::uint32_t>(packed.size()));
      put32(archive, static_cast<std::uint32_t>(m.data.size()));
    }
    central += "PK\x01\x02";
    put16(central, 20);
    put16(central, 20);
    put16(central, flags);
    put16(central, m.method);
    put32(central, 0);
    put32(central, crc);
    put32(central, static_cast<std::uint32_t>(packed.size()));
    put32(central, static_cast<std::uint32_t>(m.data.size()));
    put16(central, static_cast<std::uint32_t>(m.name.size()));
    put16(central, static_cast<std::uint32_t>(m.centralExtra.size()));
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    put32(central, 0);  // external attributes
    put32(central, offset);
    central += m.name + m.centralExtra;
  }
  const auto directoryOffset = static_cast<std::uint32_t>(archive.size());
  archive += central;
  archive += "PK\x05\x06";
  put16(archive, 0);
  put16(archive, 0);
  put16(archive, static_cast<std::uint32_t>(members.size()));
  put16(archive, static_cast<std::uint32_t>(members.size()));
  put32(archive, static_cast<std::uint32_t>(central.size()));
  put32(archive, directoryOffset);
  put16(archive, static_cast<std::uint32_t>(comment.size()));
  archive += comment;
  return prefix + archive;
}

// Where the end record starts in an archive without a comment.
inline std::size_t endRecordOf(const std::string& archive) { return archive.size() - 22; }

}  // namespace vyxtest
