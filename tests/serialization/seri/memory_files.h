// Test support: a file-access factory over files held in memory, which
// records every reader and writer asked of it and every read and write, so
// that tests can see where a file was looked for and in what pieces it went
// out. Writers made with truncate replace their file when they are committed
// or go, unless discarded or failed, as the system's factory does.
#pragma once

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "storage/fsai/file_access.h"

namespace seritest {

class CMemoryFiles final : public FSAI::IAbstractFactory {
 public:
  struct CRequest {
    bool external;
    std::string path;
    bool operator==(const CRequest&) const = default;
  };

  std::map<std::string, std::string> files;
  std::vector<CRequest> readers;
  std::vector<CRequest> writers;
  // The largest count asked of one read, and the sizes of all writes.
  std::int32_t largestRead = 0;
  std::vector<std::int32_t> writes;
  // Reads of this path deliver this many bytes fewer than asked.
  std::string shortPath;
  std::int32_t shortBy = 0;
  // Writers of this path cannot be opened.
  std::string failingPath;

  FSAI::IReader* createReader(bool external, const std::string& path) override {
    readers.push_back({external, path});
    const auto found = files.find(path);
    return new CReader(*this, found != files.end() ? &found->second : nullptr,
                       path == shortPath ? shortBy : 0);
  }
  FSAI::IWriter* createWriter(bool external, const std::string& path, bool truncate) override {
    writers.push_back({external, path});
    return new CWriter(*this, path, truncate ? std::string() : files[path]);
  }
  bool deleteFile(const std::string& path) override { return files.erase(path) > 0; }
  bool renameFile(const std::string&, const std::string&) override { return false; }
  // No folders, no space and no listing in memory.
  bool createDirectory(const std::string&) override { return false; }
  bool removeDirectory(const std::string&) override { return false; }
  std::uint64_t getFreeSpace(const std::string&) override { return 0; }
  std::uint64_t getTotalSpace(const std::string&) override { return 0; }
  FSAI::TFileEnumeratorPtr createEnumerator(const std::string&) override {
    return FSAI::TFileEnumeratorPtr(new CNoNames);
  }

  // Bytes handed to writers so far.
  std::int32_t writtenBytes() const {
    std::int32_t total = 0;
    for (std::int32_t n : writes) total += n;
    return total;
  }

 private:
  class CNoNames final : public FSAI::IFileEnumerator {
   public:
    FSAI::CFileEnumEntry getNext() override { return {}; }
    bool hasNext() override { return false; }
  };

  class CReader final : public FSAI::IReader {
   public:
    CReader(CMemoryFiles& owner, const std::string* data, std::int32_t shortBy)
        : owner_(owner),
          data_(data != nullptr ? *data : std::string()),
          ok_(data != nullptr),
          shortBy_(shortBy) {}
    bool seek(std::int32_t offset, std::int32_t origin) override {
      const std::int32_t size = static_cast<std::int32_t>(data_.size());
      position_ = origin == FSAI::eSeekEnd ? size + offset : offset;
      ok_ = ok_ && position_ >= 0 && position_ <= size;
      return ok_;
    }
    std::int32_t tell() override { return position_; }
    std::int32_t read(void* buffer, std::int32_t count) override {
      owner_.largestRead = std::max(owner_.largestRead, count);
      const std::int32_t left = static_cast<std::int32_t>(data_.size()) - position_;
      std::int32_t n = std::max(0, std::min(count, left) - shortBy_);
      std::memcpy(buffer, data_.data() + position_, static_cast<std::size_t>(n));
      position_ += n;
      if (n < count) ok_ = false;
      return n;
    }
    bool isOk() const override { return ok_; }

   private:
    CMemoryFiles& owner_;
    std::string data_;
    bool ok_;
    std::int32_t shortBy_;
    std::int32_t position_ = 0;
  };

  class CWriter final : public FSAI::IWriter {
   public:
    CWriter(CMemoryFiles& owner, const std::string& path, std::string start)
        : owner_(owner), path_(path), data_(std::move(start)), ok_(path != owner.failingPath) {}
    ~CWriter() override {
      if (ok_) owner_.files[path_] = data_;
    }
    std::int32_t tell() override { return position_; }
    bool isOk() const override { return ok_; }
    bool seek(std::int32_t offset, std::int32_t origin) override {
      position_ =
          origin == FSAI::eSeekEnd ? static_cast<std::int32_t>(data_.size()) + offset : offset;
      return ok_;
    }
    std::int32_t write(const void* data, std::int32_t count) override {
      if (!ok_) return 0;
      owner_.writes.push_back(count);
      const std::size_t end = static_cast<std::size_t>(position_) + static_cast<std::size_t>(count);
      if (data_.size() < end) data_.resize(end);
      std::memcpy(data_.data() + position_, data, static_cast<std::size_t>(count));
      position_ += count;
      return count;
    }
    void discard() override { ok_ = false; }
    bool commit() override {
      if (!ok_) return false;
      owner_.files[path_] = data_;
      ok_ = false;
      return true;
    }

   private:
    CMemoryFiles& owner_;
    std::string path_;
    std::string data_;
    bool ok_;
    std::int32_t position_ = 0;
  };
};

}  // namespace seritest
