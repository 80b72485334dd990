#include "platform/peg/peg_screenshot.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/oxf/clock.h"
#include "platform/peg/peg_png.h"

namespace peg {

namespace {

// The folder the process started in. A picture named relative to it lands
// where the user started the machine, not in the data root the machine
// changes into as it starts; taken before main, ahead of that change.
const std::filesystem::path& startFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code error;
    std::filesystem::path at = std::filesystem::current_path(error);
    return error ? std::filesystem::path() : at;
  }();
  return folder;
}
const bool kStartFolderTaken = !startFolder().empty();

}  // namespace

PegScreenshot::PegScreenshot(std::string path, const std::uint32_t* pixels, int pitch, int width,
                             int height)
    : path_(std::move(path)), pixels_(pixels), pitch_(pitch), width_(width), height_(height) {}

PegScreenshot::~PegScreenshot() { flush(); }

std::unique_ptr<PegScreenshot> PegScreenshot::fromEnvironment(const std::uint32_t* pixels,
                                                              int pitch, int width, int height,
                                                              const char* variable) {
  (void)kStartFolderTaken;
  const char* path = std::getenv(variable);
  if (!path || !*path) return nullptr;
  std::filesystem::path file(path);
  if (file.is_relative()) file = startFolder() / file;
  auto writer = std::make_unique<PegScreenshot>(file.string(), pixels, pitch, width, height);
  writer->variable_ = variable;
  return writer;
}

void PegScreenshot::shown() {
  if (kept_) return;
  held_ = true;
  service();
}

std::int32_t PegScreenshot::service() {
  if (!held_) return -1;
  const std::uint64_t now = oxf::clock::nowUs();
  const std::uint64_t due = lastWriteUs_ + kMinIntervalMs * 1000;
  if (!everWritten_ || now >= due) {
    write();
    return -1;
  }
  return static_cast<std::int32_t>((due - now + 999) / 1000);
}

void PegScreenshot::flush() {
  if (held_) write();
}

void PegScreenshot::keep() {
  flush();
  kept_ = true;
}

void PegScreenshot::write() {
  held_ = false;
  everWritten_ = true;
  lastWriteUs_ = oxf::clock::nowUs();
  error_.clear();
  if (!writePngFile(path_, pixels_, width_, height_, pitch_, error_)) {
    // A user's picture is no reason to stop the machine: say so once a write.
    std::fprintf(stderr, "%s: %s\n", variable_.c_str(), error_.c_str());
    return;
  }
  ++writes_;
}

}  // namespace peg
