#include "storage/fsawin32/file_access_factory.h"

#include <unistd.h>

#include <cstdio>
#include <limits>
#include <string_view>

#include "platform/os/executable_folder.h"
#include "platform/os/host_files.h"
#include "platform/os/system_path.h"
#include "platform/os/temporary_folder.h"

namespace FSAWin32 {
namespace {

// One open host file, or none when it could not be opened.
class CHostFile {
 public:
  CHostFile(const std::string& path, const char* mode) {
    const osl::CHostPath host = osl::toHostPath(path);
    if (host.ok()) file_ = std::fopen(host.path.c_str(), mode);
    ok_ = file_ != nullptr;
  }
  ~CHostFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  CHostFile(const CHostFile&) = delete;
  CHostFile& operator=(const CHostFile&) = delete;

  bool seek(std::int32_t offset, std::int32_t origin) {
    if (file_ == nullptr) return false;
    const int whence = origin == FSAI::eSeekEnd ? SEEK_END : SEEK_SET;
    ok_ = std::fseek(file_, offset, whence) == 0;
    return ok_;
  }
  std::int32_t tell() {
    if (file_ == nullptr) return -1;
    const long position = std::ftell(file_);
    if (position < 0 || position > std::numeric_limits<std::int32_t>::max()) {
      ok_ = false;
      return -1;
    }
    return static_cast<std::int32_t>(position);
  }
  std::int32_t read(void* buffer, std::int32_t count) {
    if (file_ == nullptr || count <= 0) return 0;
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(count), file_);
    if (got < static_cast<std::size_t>(count)) ok_ = false;
    return static_cast<std::int32_t>(got);
  }
  std::int32_t write(const void* data, std::int32_t count) {
    if (file_ == nullptr || count <= 0) return 0;
    const std::size_t put = std::fwrite(data, 1, static_cast<std::size_t>(count), file_);
    if (put < static_cast<std::size_t>(count) || std::fflush(file_) != 0) ok_ = false;
    return static_cast<std::int32_t>(put);
  }
  bool isOk() const { return ok_; }
  bool isOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  bool ok_ = false;
};

class CFileReader final : public FSAI::IReader {
 public:
  explicit CFileReader(const std::string& path) : file_(path, "rb") {}
  bool seek(std::int32_t offset, std::int32_t origin) override { return file_.seek(offset, origin); }
  std::int32_t tell() override { return file_.tell(); }
  std::int32_t read(void* buffer, std::int32_t count) override { return file_.read(buffer, count); }
  bool isOk() const override { return file_.isOk(); }

 private:
  CHostFile file_;
};

class CFileWriter final : public FSAI::IWriter {
 public:
  CFileWriter(const std::string& path, const char* mode) : file_(path, mode) {}
  std::int32_t tell() override { return file_.tell(); }
  bool isOk() const override { return file_.isOk(); }
  bool seek(std::int32_t offset, std::int32_t origin) override { return file_.seek(offset, origin); }
  std::int32_t write(const void* data, std::int32_t count) override {
    return file_.write(data, count);
  }
  bool isOpen() const { return file_.isOpen(); }

 private:
  CHostFile file_;
};

// A new content for a file that replaces the old one when the writer is
// deleted, unless a write failed or the content was discarded.
// A path that ends in a separator names a folder, never a file (the path
// layer alone would take "x/" for "x").
bool namesAFolder(const std::string& path) {
  return !path.empty() && (path.back() == '/' || path.back() == '\\');
}

class CReplacingFileWriter final : public FSAI::IWriter {
 public:
  // A path that names a folder gives a writer that is not ok.
  explicit CReplacingFileWriter(const std::string& path) {
    if (namesAFolder(path)) return;
    const osl::CHostPath host = osl::toHostPath(path);
    ok_ = host.ok() && !file_.open(host.path);
  }
  ~CReplacingFileWriter() override {
    if (ok_) file_.commit();
  }
  std::int32_t tell() override {
    const std::int64_t position = file_.tell();
    if (position < 0 || position > std::numeric_limits<std::int32_t>::max()) {
      ok_ = false;
      return -1;
    }
    return static_cast<std::int32_t>(position);
  }
  bool isOk() const override { return ok_; }
  bool seek(std::int32_t offset, std::int32_t origin) override {
    if (!file_.isOpen()) return false;
    ok_ = ok_ && file_.seek(offset, origin == FSAI::eSeekEnd ? SEEK_END : SEEK_SET);
    return ok_;
  }
  std::int32_t write(const void* data, std::int32_t count) override {
    if (!ok_ || count <= 0) return 0;
    if (file_.write(std::string_view(static_cast<const char*>(data),
                                     static_cast<std::size_t>(count)))) {
      ok_ = false;
      return 0;
    }
    return count;
  }
  void discard() override {
    ok_ = false;
    file_.abandon();
  }
  bool commit() override {
    if (!ok_) return false;
    ok_ = false;
    return !file_.commit();
  }

 private:
  osl::CReplacementFile file_;
  bool ok_ = false;
};

std::string executableName() {
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
  if (n <= 0) return {};
  const std::string full(path, static_cast<std::size_t>(n));
  const auto slash = full.find_last_of('/');
  return slash == std::string::npos ? full : full.substr(slash + 1);
}

// The name without its extension; a name without a dot stays whole (Linux
// executables have none).
std::string stem(const std::string& name) {
  const auto dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Creates (or empties) the probe file; it stays in place.
bool canWriteProbe(const std::string& folder) {
  std::FILE* probe = std::fopen((folder + "/checkreadwrite.txt").c_str(), "wb");
  if (probe == nullptr) return false;
  std::fclose(probe);
  return true;
}

}  // namespace

CDataRootPlaces getProcessDataRootPlaces() {
  return {osl::executableFolder(), executableName(), "/var/lib", osl::temporaryFolder()};
}

std::string chooseDataRoot(const CDataRootPlaces& places) {
  const std::string appData = places.executableFolder + "/AppData";
  if (!osl::isDirectory(appData)) {
    const std::string name = stem(places.executableName);
    const std::string common = places.commonAppDataFolder + "/" + name;
    if (!places.commonAppDataFolder.empty() && !name.empty() && osl::isDirectory(common)) {
      return common;
    }
    (void)osl::createDirectories(appData);
  }
  if (osl::isDirectory(appData) && canWriteProbe(appData)) return appData;
  // A folder that cannot be written (or made): work on copies of its files.
  if (places.temporaryFolder.empty()) return {};
  (void)osl::createDirectories(places.temporaryFolder);
  std::error_code error;
  for (const osl::CDirectoryEntry& entry : osl::listDirectory(appData, error)) {
    if (entry.isDirectory) continue;
    std::string bytes;
    if (!osl::readWholeFile(appData + "/" + entry.name, bytes)) {
      (void)osl::writeFileAtomically(places.temporaryFolder + "/" + entry.name, bytes);
    }
  }
  return places.temporaryFolder;
}

CFileAccessFactory::CFileAccessFactory(const CDataRootPlaces& places)
    : dataRoot_(chooseDataRoot(places)) {
  // Relative paths anywhere in the system resolve against the data root.
  if (dataRoot_.empty() || ::chdir(dataRoot_.c_str()) != 0) {
    char cwd[4096];
    dataRoot_ = ::getcwd(cwd, sizeof(cwd)) != nullptr ? cwd : ".";
  }
  osl::setDataRoot(dataRoot_);
}

FSAI::IReader* CFileAccessFactory::createFileReader(std::int32_t, const std::string& path) {
  return new CFileReader(path);
}

FSAI::IWriter* CFileAccessFactory::createFileWriter(std::int32_t, const std::string& path,
                                                    bool truncate) {
  if (truncate || namesAFolder(path)) return new CReplacingFileWriter(path);
  auto* writer = new CFileWriter(path, "r+b");
  if (writer->isOpen()) return writer;
  delete writer;
  return new CFileWriter(path, "w+b");
}

bool CFileAccessFactory::deleteFile(const std::string& path) {
  const osl::CHostPath host = osl::toHostPath(path);
  return host.ok() && !osl::removeFile(host.path);
}

bool CFileAccessFactory::renameFile(const std::string& oldPath, const std::string& newPath) {
  const osl::CHostPath from = osl::toHostPath(oldPath);
  const osl::CHostPath to = osl::toHostPath(newPath);
  return from.ok() && to.ok() && !osl::renameNoReplace(from.path, to.path);
}

}  // namespace FSAWin32
