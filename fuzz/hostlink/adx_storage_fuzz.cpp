// Takes arbitrary bytes as the fields of one storage request of the host on
// port 4: the first byte chooses the command ("DeleteFile", "DeleteFolder",
// "DirectoryRequest", "FileExist", "LoadFile", "LoadIcon", "LoadObject"),
// the rest is its tag block. The command runs against the directory devices
// ("PC_CARD", "EBY_PC_CARD") on a data root of its own, laid out afresh
// after every input that may have changed it, with the storage device
// manager on its thread. Whatever the input, none of it may crash, assert,
// leak or hang; every command must end;
// every reply must be a whole message, a response stream the same bytes each
// time it is written; and nothing beside the data root may be touched: the
// folder that holds it keeps exactly its files and their content.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host_user_rig.h"
#include "adx_message_check.h"
#include "hostlink/adx/adx_input_stream.h"
#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/command_factory.h"
#include "hostlink/spdi/protokoll_port.h"
#include "platform/os/system_path.h"
#include "serialization/seri/buffer_writers.h"
#include "storage/fsai/file_access.h"
#include "storage/fsawin32/file_access_factory.h"
#include "storage/sdd/device_mgr.h"
#include "storage/sddwin32/win32_fs_device.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kCommands[] = {"DeleteFile", "DeleteFolder", "DirectoryRequest", "FileExist",
                                          "LoadFile",   "LoadIcon",     "LoadObject"};

// What the data root holds before every input, and what lies beside it.
const std::vector<std::pair<std::string, std::string>> kRootFiles{
    {"PC_CARD/a.txt", "text"},
    {"PC_CARD/Designs/Tulip.EXP", std::string(3000, 'd')},
    {"PC_CARD/AppData/autorun.xml", "<root/>"},
    {"EBY_PC_CARD/x.exp", "stitches"},
    {"EBY_PC_CARD/x.inf", "colours"},
    {"EBY_PC_CARD/FULL/a.exp", "a"},
};
const std::vector<std::string> kRootFolders{"PC_CARD/Empty", "EBY_PC_CARD/OLD", "EBY_PC_CARD/a/B"};
const std::vector<std::pair<std::string, std::string>> kBesideFiles{
    {"outside.txt", "keep"},
    {"PC_CARD/secret.txt", "keep too"},
    {"EEPROM/image.bin", "eeprom"},
};

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file below the folder, with its content, and every folder.
std::vector<std::pair<std::string, std::string>> snapshot(const fs::path& folder, const fs::path& skip) {
  std::vector<std::pair<std::string, std::string>> found;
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

struct CRig {
  CRig() {
    vyxfuzz::setUpRuntime();
    ADX::getTraceSource().setLevel(TCSI::eTraceOff);
    std::string pattern = (fs::temp_directory_path() / "vyx-storage-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    beside = pattern;
    root = beside / "root";
    for (const auto& [name, bytes] : kBesideFiles) writeFile(beside / name, bytes);
    lay();
    osl::setDataRoot(root.string());
    FSAI::setFileAccessFactory(new FSAWin32::CFileAccessFactory());
    SDDI::IDeviceMGR::install(new SDD::CDeviceMGR());
    SDDWin32::createStorageDevices();
    before = snapshot(beside, root);
  }
  // The data root as every input finds it.
  void lay() const {
    std::error_code ignored;
    fs::remove_all(root, ignored);
    for (const auto& [name, bytes] : kRootFiles) writeFile(root / name, bytes);
    for (const std::string& name : kRootFolders) fs::create_directories(root / name);
  }

  fs::path beside;
  fs::path root;
  std::vector<std::pair<std::string, std::string>> before;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static CRig rig;
  // Only the delete commands change the data root.
  static bool changed = false;
  if (size == 0) return 0;
  if (std::exchange(changed, false)) rig.lay();
  const std::string_view name = kCommands[data[0] % std::size(kCommands)];
  changed = name.rfind("Delete", 0) == 0;
  std::string payload;
  ADX::appendText(payload, name);
  ADX::appendText(payload, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  SPDI::CSpdReader reader(payload);
  ADX::TCommandPtr command = ADX::CCommandFactory(nullptr).createCommand(reader, static_cast<std::uint32_t>(payload.size()));
  if (command == nullptr || command->getName() != name) std::abort();
  auto done = std::make_shared<CDone>();
  command->setDoneCallback(done);
  const bool started = command->execute();
  if (started && command->isAsynchronous() && !done->wait()) std::abort();
  if (started && command->hasResponseStream() && command->getResultCode() == ADX::eResultOk) {
    vyxfuzz::checkMessage(command->getResponseHeader());
    ADX::CADXOutputStreamCounter counter;
    command->writeResponseStream(counter);
    std::string bytes;
    {
      SERI::CBinaryBufferWriter writer(bytes);
      command->writeResponseStream(writer);
      writer.flush();
    }
    if (static_cast<std::int32_t>(bytes.size()) != counter.getPosition()) std::abort();
  } else {
    vyxfuzz::checkMessage(command->getReply());
  }
  command.reset();
  if (snapshot(rig.beside, rig.root) != rig.before) std::abort();
  return 0;
}
