// What the data exchange's storage fuzz targets share: a data root of their
// own beside files that must never be touched, the directory devices
// ("PC_CARD", "EBY_PC_CARD") on it with the storage device manager on its
// thread, the wait for a command's end, and the wait for that thread to
// finish what the command left on it.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "host_user_rig.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/cmd_base.h"
#include "platform/os/system_path.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"

namespace vyxfuzz {

namespace fs = std::filesystem;

using TFiles = std::vector<std::pair<std::string, std::string>>;

inline void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below the folder, with its content, and every folder; the
// folder `skip` is left out.
inline TFiles snapshot(const fs::path& folder, const fs::path& skip) {
  TFiles found;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    found.emplace_back(it->path().string(), it->is_regular_file() ? readFile(it->path()) : std::string("/"));
  }
  std::sort(found.begin(), found.end());
  return found;
}

class CDone final : public ADX::IAdxDoneCallback {
 public:
  void commandDone(bool) override {
    std::lock_guard lk(m_);
    done_ = true;
    cv_.notify_all();
  }
  bool wait() {
    std::unique_lock lk(m_);
    return cv_.wait_for(lk, std::chrono::seconds(20), [this] { return done_; });
  }

 private:
  std::mutex m_;
  std::condition_variable cv_;
  bool done_ = false;
};

// Outside files must stay as they are.
inline const TFiles kBesideFiles{
    {"outside.txt", "keep"},
    {"PC_CARD/secret.txt", "keep too"},
    {"EEPROM/image.bin", "eeprom"},
};

class CStorageRig {
 public:
  // Lays the data root with the files and folders in a new temporary
  // folder named after the target, and starts the devices on it.
  CStorageRig(const char* name, TFiles files, std::vector<std::string> folders)
      : files_(std::move(files)), folders_(std::move(folders)) {
    setUpRuntime();
    ADX::getTraceSource().setLevel(TCSI::eTraceOff);
    std::string pattern = (fs::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    beside = pattern;
    root = beside / "root";
    for (const auto& [file, bytes] : kBesideFiles) writeFile(beside / file, bytes);
    lay();
    osl::setDataRoot(root.string());
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SDDWin32::createStorageDevices();
    deviceThread_ = new CThreadRunner(SDDI::IDeviceMGR::getInstance()->getThread());
    before = snapshot(beside, root);
  }
  // The data root as every input finds it.
  void lay() const {
    std::error_code ignored;
    fs::remove_all(root, ignored);
    for (const auto& [file, bytes] : files_) writeFile(root / file, bytes);
    for (const std::string& folder : folders_) fs::create_directories(root / folder);
  }
  // Waits until the storage device manager's thread has finished everything
  // queued on it: a command tells it is done from within an event of that
  // thread, which lets go of what it holds (pooled blocks among them) only
  // after that. Left running, it could outlast the pools at exit.
  void settle() const {
    deviceThread_->run([] {});
  }
  // Aborts when anything beside the data root changed.
  void checkBeside() const {
    if (snapshot(beside, root) != before) std::abort();
  }

  fs::path beside;
  fs::path root;
  TFiles before;

 private:
  TFiles files_;
  std::vector<std::string> folders_;
  CThreadRunner* deviceThread_ = nullptr;
};

}  // namespace vyxfuzz
