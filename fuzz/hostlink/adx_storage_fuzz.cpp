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
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "adx_message_check.h"
#include "fuzz_target.h"
#include "hostlink/adx/adx_input_stream.h"
#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/command_factory.h"
#include "hostlink/spdi/protokoll_port.h"
#include "serialization/seri/buffer_writers.h"
#include "storage_rig.h"

namespace adx_storage_fuzz {

namespace {

constexpr std::string_view kCommands[] = {"DeleteFile", "DeleteFolder", "DirectoryRequest", "FileExist",
                                          "LoadFile",   "LoadIcon",     "LoadObject"};

// What the data root holds before every input.
const vyxfuzz::TFiles kRootFiles{
    {"PC_CARD/a.txt", "text"},
    {"PC_CARD/Designs/Tulip.EXP", std::string(3000, 'd')},
    {"PC_CARD/AppData/autorun.xml", "<root/>"},
    {"EBY_PC_CARD/x.exp", "stitches"},
    {"EBY_PC_CARD/x.inf", "colours"},
    {"EBY_PC_CARD/FULL/a.exp", "a"},
};
const std::vector<std::string> kRootFolders{"PC_CARD/Empty", "EBY_PC_CARD/OLD", "EBY_PC_CARD/a/B"};

}  // namespace

static int fuzzOneInput(const std::uint8_t* data, std::size_t size) {
  static vyxfuzz::CStorageRig rig("vyx-storage-fuzz", kRootFiles, kRootFolders);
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
  auto done = std::make_shared<vyxfuzz::CDone>();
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
  rig.settle();
  rig.checkBeside();
  return 0;
}

VYX_FUZZ_TARGET(adx_storage_fuzz, fuzzOneInput, nullptr);

}  // namespace adx_storage_fuzz
