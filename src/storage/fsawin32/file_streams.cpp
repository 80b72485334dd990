#include "storage/fsawin32/file_streams.h"

#include <limits>
#include <mutex>
#include <set>
#include <utility>
#include <string_view>

#include "platform/os/system_path.h"
#include "storage/fsawin32/fsawin32_trace.h"
#include "storage/fsawin32/stick_temporaries.h"
#include "system/tcsi/assertion.h"

namespace FSAWin32 {
namespace {

constexpr const char* kReaderSource = "fsawin32/defaultconfig/cfilereader";

int whenceOf(std::int32_t origin) noexcept {
  switch (origin) {
    case FSAI::eSeekCurrent: return SEEK_CUR;
    case FSAI::eSeekEnd: return SEEK_END;
    default: return SEEK_SET;
  }
}

// A path that ends in a separator names a folder, never a file (the path
// layer alone would take "x/" for "x").
bool namesAFolder(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

// Stored files are regular files only: anything else under a stored file's
// name (a folder, a FIFO that would stop the reader for ever, a device) is
// not opened, and said so with the host path, since the caller only sees a
// file that did not open. Once for each path: its users try again and again
// (the log on every write), and each line would only repeat the first; a
// path that becomes the other kind is named again.
void reportNotAFile(const std::string& hostPath, const std::error_code& error) {
  const bool folder = error == std::errc::is_a_directory;
  if (!folder && error != std::errc::invalid_argument) return;
  {
    static std::mutex lock;
    static std::set<std::pair<std::string, bool>> reported;
    const std::lock_guard guard(lock);
    if (!reported.emplace(hostPath, folder).second) return;
  }
  if (!TCSI::isTraceEnabled(traceSource(), TCSI::eTraceError)) return;
  TCSI::openTraceLine(traceSource(), TCSI::eTraceError, TCSI::eKindDefault)
      ->writeString(hostPath + " is not a regular file (" +
                    (folder ? "a folder" : "a FIFO, device or socket") + "); it is not opened");
}

// Opens the file for reading, or for update in place (a missing one is
// then created).
std::FILE* openHostFile(const std::string& path, bool update) {
  if (namesAFolder(path)) return nullptr;
  const osl::CHostPath host = osl::toHostPath(path);
  if (!host.ok()) return nullptr;
  std::error_code error;
  std::FILE* file = osl::openRegularFile(host.path, update ? "r+b" : "rb", error);
  if (file == nullptr && update && error == std::errc::no_such_file_or_directory) {
    file = osl::openRegularFile(host.path, "w+b", error);
  }
  if (file == nullptr) reportNotAFile(host.path, error);
  return file;
}

// The position of a stream as a 32-bit offset; -1 when it has none or it
// lies beyond that range.
std::int32_t positionOf(std::int64_t position) noexcept {
  if (position < 0 || position > std::numeric_limits<std::int32_t>::max()) return -1;
  return static_cast<std::int32_t>(position);
}

}  // namespace

// ---- reader ----

CFileReader::CFileReader(const std::string& path) : file_(openHostFile(path, false)) {
  ok_ = file_ != nullptr;
}

CFileReader::~CFileReader() {
  if (file_ != nullptr) std::fclose(file_);
}

std::int32_t CFileReader::tell() {
  const std::int32_t position = file_ != nullptr ? positionOf(std::ftell(file_)) : -1;
  if (position < 0) ok_ = false;
  return position;
}

std::int32_t CFileReader::read(void* buffer, std::int32_t count) {
  TCSI::assertThat(buffer != nullptr, kReaderSource);
  if (file_ == nullptr || count <= 0) return 0;
  const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(count), file_);
  ok_ = std::ferror(file_) == 0 && std::feof(file_) == 0;
  return static_cast<std::int32_t>(got);
}

bool CFileReader::seek(std::int32_t offset, std::int32_t origin) {
  ok_ = file_ != nullptr && std::fseek(file_, offset, whenceOf(origin)) == 0;
  return ok_;
}

// ---- writer ----

CFileWriter::CFileWriter(const std::string& path, bool truncate) : truncate_(truncate) {
  if (namesAFolder(path)) {
    error_ = std::make_error_code(std::errc::is_a_directory);
    return;
  }
  const osl::CHostPath host = osl::toHostPath(path);
  if (!host.ok()) {
    error_ = std::make_error_code(std::errc::permission_denied);
    return;
  }
  error_ = truncate_ ? replacement_.open(host.path) : file_.open(host.path);
  if (truncate_ && !error_ && isOnTheStick(osl::dataRoot(), host.path)) {
    noteStickTemporary(osl::dataRoot(), replacement_.temporaryPath());
  }
  reportNotAFile(host.path, error_);
  opened_ = !error_;
  ok_ = opened_;
}

CFileWriter::~CFileWriter() {
  if (truncate_ && ok_) (void)replacement_.commit();
}

void CFileWriter::fail(std::error_code error) noexcept {
  ok_ = false;
  if (!error_) error_ = error;
}

std::int32_t CFileWriter::tell() {
  if (!opened_) return -1;
  const std::int32_t position = positionOf(truncate_ ? replacement_.tell() : file_.tell());
  if (position < 0) fail(std::make_error_code(std::errc::value_too_large));
  return position;
}

bool CFileWriter::seek(std::int32_t offset, std::int32_t origin) {
  if (!opened_) return false;
  const bool moved = truncate_ ? ok_ && replacement_.seek(offset, whenceOf(origin))
                               : file_.seek(offset, whenceOf(origin));
  if (moved) {
    // An update in place may go on after a failure: the next write tells.
    if (!truncate_) {
      ok_ = true;
      error_.clear();
    }
  } else {
    fail(std::make_error_code(std::errc::invalid_seek));
  }
  return ok_;
}

std::int32_t CFileWriter::write(const void* data, std::int32_t count) {
  if (!ok_ || count <= 0) return 0;
  const std::string_view bytes(static_cast<const char*>(data), static_cast<std::size_t>(count));
  if (truncate_) {
    if (const auto error = replacement_.write(bytes)) {
      fail(error);
      return 0;
    }
    return count;
  }
  const std::int64_t before = file_.tell();
  if (const auto error = file_.write(bytes)) {
    fail(error);
    const std::int64_t after = file_.tell();
    return before >= 0 && after >= before ? static_cast<std::int32_t>(after - before) : 0;
  }
  return count;
}

void CFileWriter::discard() {
  ok_ = false;
  if (truncate_) replacement_.abandon();
}

bool CFileWriter::commit() {
  if (!ok_) return false;
  ok_ = false;
  if (!truncate_) return true;
  if (const auto error = replacement_.commit()) {
    error_ = error;
    return false;
  }
  return true;
}

}  // namespace FSAWin32
