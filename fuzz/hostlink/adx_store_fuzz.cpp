// Takes arbitrary bytes as one writing storage request of the host on port
// 4: the first byte chooses the command ("StoreFolder", "StoreFile",
// "RenameFile", "StoreObject"), the next two the length of its tag block
// (little-endian, cut to what is left), the rest is the tag block and the
// data after it (the uploaded file, the stored object's document). The
// command runs against the directory devices ("PC_CARD", "EBY_PC_CARD") on a
// data root of its own, laid out afresh after every input, with the
// storage device manager on its thread. Whatever the input, none of it may
// crash, assert, leak or hang; every command must end; every reply must be
// a whole message; nothing beside the data root may be touched, and no file
// the devices list may lose its content (an upload never replaces one, a
// rename never lands on one): each is where it was, or a rename moved it,
// whole, to a name of its own in its folder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adx_message_check.h"
#include "fuzz_target.h"
#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/command_factory.h"
#include "hostlink/spdi/protokoll_port.h"
#include "storage_rig.h"

namespace adx_store_fuzz {

namespace {

constexpr std::string_view kCommands[] = {"StoreFolder", "StoreFile", "RenameFile", "StoreObject"};

// What the data root holds before every input; the colour companion of a
// design is not listed on the embroidery card and is left out of the check.
const vyxfuzz::TFiles kRootFiles{
    {"PC_CARD/a.txt", "text"},
    {"PC_CARD/Designs/Tulip.EXP", std::string(3000, 'd')},
    {"EBY_PC_CARD/x.exp", "stitches"},
    {"EBY_PC_CARD/TULIPS/rose.exp", "rose"},
};
const vyxfuzz::TFiles kUnlisted{{"EBY_PC_CARD/x.inf", "colours"}};
const std::vector<std::string> kRootFolders{"PC_CARD/Empty", "EBY_PC_CARD/OLD"};

vyxfuzz::TFiles allFiles() {
  vyxfuzz::TFiles files = kRootFiles;
  files.insert(files.end(), kUnlisted.begin(), kUnlisted.end());
  return files;
}

// Whether a file of the path's folder that the data root was not laid with
// holds the bytes: where a rename took the file at the path.
bool movedWhole(const std::filesystem::path& root, const std::filesystem::path& path, const std::string& bytes) {
  const vyxfuzz::TFiles laid = allFiles();
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path(), error)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = entry.path().lexically_relative(root).generic_string();
    const bool wasLaid = std::any_of(laid.begin(), laid.end(), [&](const auto& file) { return file.first == name; });
    if (!wasLaid && vyxfuzz::readFile(entry.path()) == bytes) return true;
  }
  return false;
}

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static vyxfuzz::CStorageRig rig("vyx-store-fuzz", allFiles(), kRootFolders);
  if (size < 3) return 0;
  rig.lay();
  const std::string_view name = kCommands[data[0] % std::size(kCommands)];
  const std::string_view rest(reinterpret_cast<const char*>(data + 3), size - 3);
  const std::size_t blockLength = std::min<std::size_t>(rest.size(), data[1] | (std::size_t{data[2]} << 8));
  std::string payload;
  ADX::appendText(payload, name);
  ADX::appendText(payload, rest.substr(0, blockLength));
  payload.append(rest.substr(blockLength));
  SPDI::CSpdReader reader(payload);
  ADX::TCommandPtr command =
      ADX::CCommandFactory(nullptr).createCommand(reader, static_cast<std::uint32_t>(payload.size()));
  if (command == nullptr || command->getName() != name) std::abort();
  auto done = std::make_shared<vyxfuzz::CDone>();
  command->setDoneCallback(done);
  const bool started = command->execute();
  if (started && command->isAsynchronous() && !done->wait()) std::abort();
  vyxfuzz::checkMessage(command->getReply());
  command.reset();
  rig.settle();
  rig.checkBeside();
  for (const auto& [file, bytes] : kRootFiles) {
    const std::filesystem::path path = rig.root / file;
    if (std::filesystem::exists(path)) {
      if (vyxfuzz::readFile(path) != bytes) std::abort();
      continue;
    }
    if (name != "RenameFile" || !movedWhole(rig.root, path, bytes)) std::abort();
  }
  return 0;
}

VYX_FUZZ_TARGET(adx_store_fuzz, fuzzOneInput, nullptr);

}  // namespace adx_store_fuzz
