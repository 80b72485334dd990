#include "support/factory_dir.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "support/factory_install.h"

namespace vyxtest {

const std::string& factoryDir() {
  static const std::string dir = VYX_FACTORY_DIR;
  return dir;
}

const std::string& uiTestDataDir() {
  static const std::string dir = factoryDir() + "/../tests/ui_data";
  return dir;
}

namespace {

// CRC-32 (IEEE, reflected), as zlib computes it.
std::uint32_t crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

}  // namespace

std::uint32_t uiTestColour(const std::string& name) {
  // As the generator's test mode picks it: each channel of the name's
  // CRC-32 scaled into 130 to 240, a light colour that is never white.
  const std::uint32_t value = crc32(name) & 0xFFFFFFu;
  const auto channel = [&](int shift) { return (((value >> shift) & 0xFFu) * 110u / 255u + 130u) << shift; };
  return channel(16) | channel(8) | channel(0);
}

void installFactoryUiFiles(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(factoryDir())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("ui_", 0) == 0) std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / name);
  }
}

void installUiTestData(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(uiTestDataDir())) {
    std::filesystem::copy_file(entry.path(), std::filesystem::path(folder) / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
}

std::string installedCopyName(const std::string& factory, const std::string& script) {
  std::vector<std::string> entries;
  // A folder by its path alone: its time changes with every file made or
  // removed in it, which its files' own lines show.
  const auto add = [&entries](const std::filesystem::path& path, const std::string& name) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      entries.push_back(name + "/");
      return;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    const auto changed = std::filesystem::last_write_time(path, error).time_since_epoch().count();
    entries.push_back(name + '\t' + std::to_string(size) + '\t' + std::to_string(changed));
  };
  std::error_code error;
  for (auto it = std::filesystem::recursive_directory_iterator(factory, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    add(it->path(), it->path().lexically_relative(factory).string());
  }
  std::sort(entries.begin(), entries.end());
  add(script, "\tthe install step");
  // FNV-1a over the lines, 64 bits.
  std::uint64_t hash = 14695981039346656037u;
  for (const std::string& entry : entries) {
    for (const char c : entry + '\n') hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211u;
  }
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  return name;
}

namespace {

// The install step as the run command makes it.
std::string runInstallStep(const std::string& root) {
  const std::string install = "bash '" + factoryDir() + "/../scripts/install_factory.sh' '" + factoryDir() + "' '" +
                              root + "'";
  return std::system(install.c_str()) == 0 ? std::string() : "the install step failed: " + install;
}

// The build's one install on a new data root for the factory data as it is
// now, shared by every test process of the build: made once, into a folder
// of its own that appears under its name only when whole, so that processes
// started together make it at most once each and take whichever came first.
class CInstalledFactory {
 public:
  CInstalledFactory() {
    const std::filesystem::path copies = VYX_INSTALLED_FACTORY_DIR;
    const std::string script = factoryDir() + "/../scripts/install_factory.sh";
    folder_ = (copies / installedCopyName(factoryDir(), script)).string();
    if (whole()) return;
    std::error_code error;
    std::filesystem::create_directories(copies, error);
    std::string pattern = (copies / "new-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr) {
      fault_ = "no folder for the installed factory data in " + copies.string();
      return;
    }
    fault_ = runInstallStep(pattern + "/root");
    if (fault_.empty()) std::ofstream(pattern + "/whole") << "installed\n";
    if (fault_.empty()) std::filesystem::rename(pattern, folder_, error);
    // Another process's copy came first (or this one failed): this one goes.
    if (!fault_.empty() || error) std::filesystem::remove_all(pattern, error);
    if (fault_.empty() && !whole()) fault_ = "the installed factory data did not appear in " + folder_;
  }

  std::string root() const { return folder_ + "/root"; }
  const std::string& fault() const { return fault_; }

 private:
  bool whole() const {
    std::error_code error;
    return std::filesystem::exists(folder_ + "/whole", error);
  }

  std::string folder_;
  std::string fault_;
};

}  // namespace

std::string installFactoryData(const std::string& root) {
  std::error_code error;
  const bool fresh = !std::filesystem::exists(root, error) || std::filesystem::is_empty(root, error);
  if (error || !fresh) return runInstallStep(root);
  static const CInstalledFactory installed;
  if (!installed.fault().empty()) return installed.fault();
  std::filesystem::copy(installed.root(), root, std::filesystem::copy_options::recursive, error);
  return error ? "copying the installed factory data to " + root + " failed: " + error.message() : std::string();
}

}  // namespace vyxtest
