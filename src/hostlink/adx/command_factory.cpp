#include "hostlink/adx/command_factory.h"

#include <array>
#include <string>
#include <string_view>

#include "hostlink/adx/adx_message.h"
#include "hostlink/adx/adx_trace.h"
#include "hostlink/adx/cmd_delete.h"
#include "hostlink/adx/cmd_directory.h"
#include "hostlink/adx/cmd_load.h"
#include "hostlink/adx/cmd_machine.h"
#include "hostlink/adx/cmd_parameter.h"
#include "hostlink/adx/cmd_rename.h"
#include "hostlink/adx/cmd_store.h"
#include "hostlink/adx/cmd_store_object.h"

namespace ADX {
namespace {

using FMake = TCommandPtr (*)(BTI::ITypedReader&, std::int64_t, CADXMsgBusClient*);

struct SCommandRow {
  std::string_view name;
  FMake make;
};

// The command set in the order in which names are compared.
constexpr std::array<SCommandRow, 16> kCommands{{
    {"ChangeParameter",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient* c) -> TCommandPtr {
       return std::make_shared<CCmdChangeParameter>(r, m, c);
     }},
    {"StoreObject",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdStoreObject>(r, m);
     }},
    {"StoreFile",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient* c) -> TCommandPtr {
       return std::make_shared<CCmdStoreFile>(r, m, c);
     }},
    {"StoreFolder",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdStoreFolder>(r, m);
     }},
    {"DeleteFile",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdDeleteFile>(r, m);
     }},
    {"DeleteFolder",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdDeleteFolder>(r, m);
     }},
    {"ParameterRequest",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient* c) -> TCommandPtr {
       return std::make_shared<CCmdParameterRequest>(r, m, c);
     }},
    {"Status",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdHostAcknowledge>(r, m);
     }},
    {"GetDeviceList",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdGetDeviceList>(r, m);
     }},
    {"DirectoryRequest",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdGetDirectory>(r, m);
     }},
    {"LoadObject",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdLoadObject>(r, m);
     }},
    {"LoadFile",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdLoadFile>(r, m);
     }},
    {"RenameFile",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdRenameFile>(r, m);
     }},
    {"LoadIcon",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdLoadIcon>(r, m);
     }},
    {"FileExist",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdFileExist>(r, m);
     }},
    {"GetMachineMode",
     [](BTI::ITypedReader& r, std::int64_t m, CADXMsgBusClient*) -> TCommandPtr {
       return std::make_shared<CCmdGetMachineMode>(r, m);
     }},
}};

// A u32 of the request; false when fewer than 4 bytes are left.
bool readLength(BTI::ITypedReader& reader, std::uint32_t& value) {
  char bytes[4];
  if (reader.getRemaining() < 4 || reader.readRaw(bytes, 4) != 4) return false;
  value = decodeUInt32(bytes);
  return true;
}

}  // namespace

TCommandPtr CCommandFactory::createCommand(BTI::ITypedReader& reader, std::uint32_t size) {
  std::uint32_t nameLength = 0;
  if (!readLength(reader, nameLength) || nameLength > static_cast<std::uint32_t>(reader.getRemaining())) {
    traceError("CCommandFactory::createCommand: the request of " + std::to_string(size) +
               " bytes holds no whole command name.");
    return nullptr;
  }
  std::string name(nameLength, '\0');
  (void)reader.readRaw(name.data(), static_cast<std::int32_t>(nameLength));
  std::uint32_t blockLength = 0;
  if (!readLength(reader, blockLength) || blockLength > static_cast<std::uint32_t>(reader.getRemaining())) {
    traceError("CCommandFactory::createCommand: the tag block of <" + name + "> runs past the request of " +
               std::to_string(size) + " bytes.");
    return nullptr;
  }
  traceInfo("CCommandFactory::createCommand: <" + name + "> - message size = " + std::to_string(size));
  for (const SCommandRow& row : kCommands) {
    if (row.name != name) continue;
    TCommandPtr command = row.make(reader, blockLength, busClient_);
    command->setRequestSize(size);
    return command;
  }
  traceError("Invalid command received: " + name);
  reader.setPosition(reader.getPosition() + static_cast<std::int32_t>(blockLength));
  return nullptr;
}

}  // namespace ADX
