// A bitmap stream factory over one folder of image files, for the tests and
// the demonstration program: the image "name" is the file name.png, name.gif
// or name.bmp of the folder (in that order); blocks come from a table the
// user fills. It counts what it is asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/host_files.h"
#include "ui/framework/uif/bitmap_stream_factory.h"

namespace vyxtest {

// Reads a byte string; its type is given.
class MemoryStreamReader : public UIF::CUIFStreamedBitmapProvider::IStreamReader {
 public:
  MemoryStreamReader(std::string bytes, std::string type, std::size_t* largestRead = nullptr)
      : bytes_(std::move(bytes)), type_(std::move(type)), largestRead_(largestRead) {}
  std::size_t getSize() override { return bytes_.size(); }
  std::string getType() override { return type_; }
  std::size_t read(std::uint8_t* buffer, std::size_t count) override {
    if (largestRead_ != nullptr && count > *largestRead_) *largestRead_ = count;
    const std::size_t n = std::min(count, bytes_.size() - at_);
    std::copy_n(bytes_.data() + at_, n, buffer);
    at_ += n;
    return n;
  }

 private:
  std::string bytes_;
  std::string type_;
  std::size_t at_ = 0;
  std::size_t* largestRead_;
};

class FolderImageFactory : public UIF::IUIFBitmapStreamFactory {
 public:
  explicit FolderImageFactory(std::string folder) : folder_(std::move(folder)) {}

  UIF::CUIFModel* createLanguagesModel() override { return nullptr; }
  UIF::CUIFModel* createThemesModel() override { return nullptr; }
  UIF::CUIFModel* createTexturesModel() override { return nullptr; }

  const std::uint8_t* getImageData(std::string_view name, std::size_t& size) override {
    ++blockRequests;
    const auto it = blocks.find(std::string(name));
    if (it == blocks.end()) {
      size = 0;
      return nullptr;
    }
    size = it->second.size();
    return it->second.data();
  }
  UIF::CUIFStreamedBitmapProvider::IStreamReader* openStream(std::string_view name) override {
    ++streamRequests[std::string(name)];
    for (const char* type : {"png", "gif", "bmp"}) {
      std::string bytes;
      if (!osl::readWholeFile(pathOf(name, type), bytes)) return new MemoryStreamReader(std::move(bytes), type);
    }
    return nullptr;
  }
  bool exists(std::string_view name) override {
    for (const char* type : {"png", "gif", "bmp"}) {
      if (std::filesystem::exists(pathOf(name, type))) return true;
    }
    return false;
  }
  void setLanguage(std::string_view) override {}

  std::string pathOf(std::string_view name, const char* type) const {
    return folder_ + "/" + std::string(name) + "." + type;
  }

  std::map<std::string, std::vector<std::uint8_t>> blocks;
  std::map<std::string, int> streamRequests;
  int blockRequests = 0;

 private:
  std::string folder_;
};

}  // namespace vyxtest
