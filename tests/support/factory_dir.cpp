#include "support/factory_dir.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>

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

namespace {

// The install step as the run command makes it.
std::string runInstallStep(const std::string& root) {
  const std::string install = "bash '" + factoryDir() + "/../scripts/install_factory.sh' '" + factoryDir() + "' '" +
                              root + "'";
  return std::system(install.c_str()) == 0 ? std::string() : "the install step failed: " + install;
}

// The process's one install on a new data root, removed with the process.
class CInstalledFactory {
 public:
  CInstalledFactory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vyx-factory-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
      fault_ = "no folder for the installed factory data in " + std::filesystem::temp_directory_path().string();
      return;
    }
    folder_ = pattern;
    fault_ = runInstallStep(root());
  }
  ~CInstalledFactory() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  CInstalledFactory(const CInstalledFactory&) = delete;
  CInstalledFactory& operator=(const CInstalledFactory&) = delete;

  std::string root() const { return folder_ + "/root"; }
  const std::string& fault() const { return fault_; }

 private:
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
