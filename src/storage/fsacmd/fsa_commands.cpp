#include "storage/fsacmd/fsa_commands.h"

#include <memory>

#include "serialization/seri/buffered_file.h"
#include "serialization/seri/collections.h"
#include "storage/fsai/eeprom_device.h"
#include "storage/fsai/file_access.h"

namespace FSACmd {
namespace {

constexpr std::int32_t kChunk = 4096;
constexpr std::int32_t kLastHeaderWord = 62;

bool isHeaderWord(std::int32_t address) { return address >= 0 && address <= kLastHeaderWord; }

// The operation's answer on the installed EEPROM device, under the device's
// lock from before the first call to the end; false without a device.
template <class TOperation>
bool onEeprom(TOperation operation) {
  const FSAI::IEepromDevice::CAcquire acquire;
  return FSAI::IEepromDevice::isInstalled() && operation(*FSAI::IEepromDevice::getInstance());
}

void describePath(SERI::ISerContext& context, std::string& path) {
  SERI::CSimpleAttribute<std::string> attribute("Path", &path);
  context.addSimple(attribute);
}

void describeFlash(SERI::ISerContext& context, bool& flash) {
  SERI::CSimpleAttribute<bool> attribute("Flash", &flash);
  context.addSimple(attribute);
}

// Ends the command's execution with its outcome.
void finish(CMDI::ICmd& command, bool succeeded) {
  if (succeeded) {
    command.notifySuccessful();
  } else {
    command.notifyFailed();
  }
}

template <class TCommand>
void enter(CMDI::ICmdFactory& factory) {
  factory.registerCreator(TCommand().getClassName(), []() -> CMDI::ICmd* { return new TCommand(); });
}

}  // namespace

// ---- write a file ----

void CCmdFSAWriteFile::describe(SERI::ISerContext& context) {
  describePath(context, path_);
  describeFlash(context, flash_);
  SERI::CSimpleCollection<std::vector<std::uint32_t>> data("Data", &data_);
  context.addCollection(data);
  SERI::CSimpleOptionalAttribute<bool> truncate("Truncate", &truncate_, true);
  context.addSimple(truncate);
}

void CCmdFSAWriteFile::doExecute() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  const std::unique_ptr<FSAI::IWriter> file(
      files != nullptr ? files->createWriter(!flash_, path_, truncate_) : nullptr);
  if (file == nullptr || !file->isOk()) {
    notifyFailed();
    return;
  }
  char chunk[kChunk];
  std::int32_t filled = 0;
  bool written = true;
  const auto writeOut = [&] {
    written = written && file->write(chunk, filled) == filled;
    filled = 0;
  };
  for (const std::uint32_t value : data_) {
    chunk[filled++] = static_cast<char>(value & 0xFF);
    if (filled == kChunk) writeOut();
  }
  if (filled > 0) writeOut();
  // A byte that did not reach the file is a failure, not a success: a file
  // written anew then keeps its old content.
  if (!written) file->discard();
  finish(*this, written && file->commit());
}

// ---- make a folder ----

void CCmdFSADirectoryMake::describe(SERI::ISerContext& context) { describePath(context, path_); }

void CCmdFSADirectoryMake::doExecute() {
  FSAI::IAbstractFactory* files = FSAI::getFileAccessFactory();
  finish(*this, files != nullptr && files->createDirectory(path_));
}

// ---- EEPROM backup and restore ----

void CCmdFSAEEpromBackupRestore::describe(SERI::ISerContext& context) {
  describePath(context, path_);
  describeFlash(context, flash_);
}

void CCmdFSAEEpromBackupRestore::doExecute() {
  const bool restored = onEeprom([this](FSAI::IEepromDevice& device) {
    const std::int32_t size = device.getSize();
    if (size <= 0) return false;
    std::string image(static_cast<std::size_t>(size), '\0');
    SERI::CBufferedFileReader file(path_, "", SERI::eFormatBinary, false);
    return file.isGood() && file.readRaw(image.data(), size) == size &&
           device.writeRaw(0, image.data(), static_cast<std::uint32_t>(size));
  });
  finish(*this, restored);
}

void CCmdFSAEEpromBackupSave::describe(SERI::ISerContext& context) {
  describePath(context, path_);
  describeFlash(context, flash_);
}

void CCmdFSAEEpromBackupSave::doExecute() {
  const bool saved = onEeprom([this](FSAI::IEepromDevice& device) {
    const std::int32_t size = device.getSize();
    if (size <= 0 || FSAI::getFileAccessFactory() == nullptr) return false;
    std::string image(static_cast<std::size_t>(size), '\0');
    if (!device.readRaw(0, image.data(), static_cast<std::uint32_t>(size))) return false;
    SERI::CBufferedFileWriter file(!flash_, path_, true);
    const bool taken = file.isGood() && file.writeRaw(image.data(), size) == size;
    file.flush();
    return taken && file.isGood();
  });
  finish(*this, saved);
}

// ---- format and header words ----

void CCmdFSAFormatEeprom::describe(SERI::ISerContext&) {}

void CCmdFSAFormatEeprom::doExecute() {
  finish(*this, onEeprom([](FSAI::IEepromDevice& device) { return device.format(); }));
}

void CCmdFSAEepromWriteFixedData::describe(SERI::ISerContext& context) {
  describeValue(context, "Address", address_);
  describeValue(context, "Data", data_);
}

void CCmdFSAEepromWriteFixedData::doExecute() {
  const bool written = isHeaderWord(address_) && onEeprom([this](FSAI::IEepromDevice& device) {
    return device.writeHeaderWord(address_, data_);
  });
  finish(*this, written);
}

void CCmdFSAEepromReadFixedData::describe(SERI::ISerContext& context) {
  describeValue(context, "Address", address_);
  describeValue(context, "Variable", variable_);
}

void CCmdFSAEepromReadFixedData::doExecute() {
  std::int32_t value = 0;
  const bool read = isHeaderWord(address_) && onEeprom([&](FSAI::IEepromDevice& device) {
    return device.readHeaderWord(address_, value);
  });
  if (read) getVariableContext(true)->setValue(variable_, static_cast<double>(value));
  finish(*this, read);
}

void registerCommands() {
  CMDI::ICmdFactory& factory = CMDI::getCmdFactory();
  enter<CCmdFSAWriteFile>(factory);
  enter<CCmdFSADirectoryMake>(factory);
  enter<CCmdFSAEEpromBackupRestore>(factory);
  enter<CCmdFSAEEpromBackupSave>(factory);
  enter<CCmdFSAFormatEeprom>(factory);
  enter<CCmdFSAEepromWriteFixedData>(factory);
  enter<CCmdFSAEepromReadFixedData>(factory);
}

}  // namespace FSACmd
